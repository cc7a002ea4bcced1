/*
 * Creates actions whose text comes from the toolkit's translator, and stores each action's
 * untranslated text and context as dynamic properties so the text can be translated again after a
 * language change. createAction and createActionWithToolTip both build their action through
 * makeAction. makeAction sets the text through setTranslatedText with the context "QWidget", then
 * connects the slot and sets the shortcut. retranslateActions later walks every action below a
 * root object and translates it again from those two properties.
 */
#include "settings/actions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QVariant>

namespace {

// setTranslatedText writes these two property names and retranslateActions reads them, so the two
// functions must keep using the same names.
const char *const kTextContext = "translationContext";
const char *const kTextSource = "translationSource";

QAction *makeAction(QObject *parent, const char *text, const char *slot, const QKeySequence &shortcut)
{
    auto *action = new QAction(parent);
    setTranslatedText(action, "QWidget", text);
    if (slot)
        QObject::connect(action, SIGNAL(triggered()), parent, slot);
    action->setShortcut(shortcut);
    return action;
}

} // namespace

void setTranslatedText(QAction *action, const char *context, const char *text)
{
    // The property is stored as a QByteArray so that retranslateActions can pass its constData()
    // straight back to translate() as a char pointer.
    action->setProperty(kTextContext, QByteArray(context));
    action->setProperty(kTextSource, QByteArray(text));
    action->setText(QCoreApplication::translate(context, text));
}

void retranslateActions(QObject *root)
{
    // findChildren searches recursively, so actions owned by nested children are translated too.
    for (QAction *action : root->findChildren<QAction *>()) {
        const QByteArray source = action->property(kTextSource).toByteArray();
        // An action whose text was never set through setTranslatedText has no source property,
        // which reads as an empty array, so its text is left untouched.
        if (source.isEmpty())
            continue;
        const QByteArray context = action->property(kTextContext).toByteArray();
        action->setText(QCoreApplication::translate(context.constData(), source.constData()));
    }
}

QAction *createAction(QObject *parent, const char *text, const char *slot, const QKeySequence &shortcut,
                      QWidget *addTo)
{
    QAction *action = makeAction(parent, text, slot, shortcut);
    if (addTo) {
        // The shortcut is shown in context menus only when the action is added to a widget here.
        action->setShortcutVisibleInContextMenu(true);
        addTo->addAction(action);
    }
    return action;
}

QAction *createActionWithToolTip(QObject *parent, const char *text, const char *slot, const QKeySequence &shortcut,
                                 QMenu *menu, const char *toolTip)
{
    QAction *action = makeAction(parent, text, slot, shortcut);
    action->setToolTip(QString::fromUtf8(toolTip));
    if (menu) {
        action->setShortcutVisibleInContextMenu(true);
        menu->addAction(action);
        // A menu does not show tool tips unless this is set, so the tool tip given above would
        // otherwise never appear.
        menu->setToolTipsVisible(true);
    }
    return action;
}
