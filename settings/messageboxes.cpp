#include "settings/messageboxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>

const fileQuestion_t g_fileQuestions[FILEQUESTION_COUNT] = {
    {QT_TRANSLATE_NOOP("QMessageBox", "Tarnelo"),
     QT_TRANSLATE_NOOP("QMessageBox", "File is going to be reloaded by the current operation.\nDo you want to reload the file and lose the changes made in Tarnelo?")},
    {"", ""},
    {"", ""},
    {QT_TRANSLATE_NOOP("QMessageBox", "Overwrite"),
     QT_TRANSLATE_NOOP("QMessageBox", "You are about to overwrite a newer version on disc.\nDo you want to overwrite with the changes made in Tarnelo?")},
};

namespace {

constexpr int kMinimumBoxWidth = 250;
// What a title bar takes beside its text: the window's icon and its buttons.
constexpr int kTitleBarRoom = 120;

// The width the box's title needs in a title bar, which draws it in bold.
int titleWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

// QMessageBox sizes itself from its grid and ignores a minimum width; a spacer row widens it.
void widen(QMessageBox &box, int width)
{
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

int runBox(QMessageBox::Icon icon, const QString &title, const QString &text, const QString &informative,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton, bool wide)
{
    QMessageBox box(icon, title, text, buttons);
    box.setInformativeText(informative);
    box.setDefaultButton(defaultButton);
    // A narrow box would cut its own title short.
    widen(box, std::max(wide ? kMinimumBoxWidth : 0, titleWidth(title)));
    return box.exec();
}

} // namespace

void showInformation(const QString &title, const QString &text, const QString &informative)
{
    runBox(QMessageBox::Information, title, text, informative, QMessageBox::Ok, QMessageBox::Ok, true);
}

bool askYesNo(const QString &title, const QString &text, const QString &informative)
{
    return runBox(QMessageBox::Question, title, text, informative, QMessageBox::Yes | QMessageBox::No,
                  QMessageBox::Yes, false)
        == QMessageBox::Yes;
}

bool askFileQuestion(int index, const QString &text)
{
    const fileQuestion_t &row = g_fileQuestions[(index >= 0 && index < FILEQUESTION_COUNT) ? index : 1];
    return runBox(QMessageBox::Question, QCoreApplication::translate("QMessageBox", row.title), text,
                  QCoreApplication::translate("QMessageBox", row.informative), QMessageBox::Yes | QMessageBox::No,
                  QMessageBox::Yes, false)
        == QMessageBox::Yes;
}
