#include "settings/messageboxes.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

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

// QMessageBox sizes itself from its grid and ignores a minimum width; a spacer row widens it.
void widen(QMessageBox &box)
{
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        grid->addItem(new QSpacerItem(kMinimumBoxWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

int runBox(QMessageBox::Icon icon, const QString &title, const QString &text, const QString &informative,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton, bool wide)
{
    QMessageBox box(icon, title, text, buttons);
    box.setInformativeText(informative);
    box.setDefaultButton(defaultButton);
    if (wide)
        widen(box);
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
