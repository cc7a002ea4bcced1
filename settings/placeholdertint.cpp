#include "settings/placeholdertint.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>

namespace {

const char kTintName[] = "placeholderTint";

bool hasPlaceholder(const QObject *object)
{
    // Text edits draw their placeholder on the viewport with the edit's palette.
    return qobject_cast<const QLineEdit *>(object) || object->inherits("QPlainTextEdit") ||
           object->inherits("QTextEdit");
}

void tint(QWidget *field)
{
    QPalette palette = field->palette();
    bool changed = false;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = palette.color(group, QPalette::Text);
        if (palette.color(group, QPalette::PlaceholderText) != text)
            continue;
        QColor hint = text;
        hint.setAlpha(text.alpha() / 2);
        palette.setColor(group, QPalette::PlaceholderText, hint);
        changed = true;
    }
    // The new palette has a placeholder apart from the text: its own change ends here.
    if (changed)
        field->setPalette(palette);
}

class PlaceholderTint : public QObject
{
public:
    explicit PlaceholderTint(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(kTintName)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The style sheet sets a field's palette while polishing it and whenever it changes.
        if (event->type() == QEvent::PaletteChange && watched->isWidgetType() && hasPlaceholder(watched))
            tint(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void installPlaceholderTint(QApplication *app)
{
    if (!app || app->findChild<QObject *>(QLatin1String(kTintName), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new PlaceholderTint(app));
}
