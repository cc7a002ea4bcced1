/*
 * At startup, lists saves that were cut off and offers to restore them, discard the copies, or
 * wait. show gets the records from findInterruptedSaves, builds one translated paragraph per
 * record by its Since state, and also logs each record to stderr. It then opens a warning box that
 * deletes itself when closed. The Restore button is offered only when at least one record is Cut.
 * restoreAll then restores only Cut records and reports any failures, while Discard drops every
 * record.
 */
#include "mainwindow/interruptedsaves.h"

#include "settings/messageboxes.h"
#include "settings/savejournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <cstdio>

namespace {

// With an average character width of 7 pixels, the spacer row below is 560 pixels wide.
constexpr int kPathCharacters = 80;

class InterruptedSavesNotice
{
    Q_DECLARE_TR_FUNCTIONS(InterruptedSavesNotice)

public:
    static void show(QWidget *window);

private:
    static void restoreAll(const QVector<InterruptedSave> &saves);
};

void InterruptedSavesNotice::restoreAll(const QVector<InterruptedSave> &saves)
{
    QStringList failures;
    // keptAll turns false as soon as any restore reports that its record was ended, which selects
    // the second failure text.
    bool keptAll = true;
    for (const InterruptedSave &save : saves) {
        if (save.since != InterruptedSave::Since::Cut)
            continue;
        bool ended = false;
        // An empty string from restoreInterruptedSave means the restore succeeded.
        const QString failure = restoreInterruptedSave(save, &ended);
        if (!failure.isEmpty())
            failures << QDir::toNativeSeparators(save.file) + QStringLiteral(": ") + failure;
        keptAll = keptAll && !ended;
    }
    // A record ended elsewhere has nothing left to keep.
    if (!failures.isEmpty())
        showInformation(tr("Restore failed"),
                        keptAll ? tr("The old content could not be put back into these files; it stays kept for the next start.")
                                : tr("The old content was not put back into these files."),
                        failures.join(QLatin1Char('\n')));
}

void InterruptedSavesNotice::show(QWidget *window)
{
    const QVector<InterruptedSave> saves = findInterruptedSaves();
    if (saves.isEmpty())
        return;
    QStringList lines;
    bool restorable = false;
    for (const InterruptedSave &save : saves) {
        const QString file = QDir::toNativeSeparators(save.file);
        const QString copy = QDir::toNativeSeparators(save.copy);
        // said is untranslated text for the stderr log only; the box uses the translated lines.
        const char *said = "";
        switch (save.since) {
        case InterruptedSave::Since::Cut:
            said = "did not end";
            lines << tr("%1\nIt may hold part new and part old text. Its old content is kept in:\n%2").arg(file, copy);
            restorable = true;
            break;
        case InterruptedSave::Since::Changed:
            said = "did not end, and the file was changed since";
            lines << tr("%1\nChanged since, so it is left as it is. Its old content is kept in:\n%2").arg(file, copy);
            break;
        case InterruptedSave::Since::Saved:
            said = "did not end, and the file was saved since";
            lines << tr("%1\nSaved since, so it is left as it is. Its old content is kept in:\n%2").arg(file, copy);
            break;
        case InterruptedSave::Since::Unchecked:
            said = "did not end, and what the file holds could not be checked";
            lines << tr("%1\nWhat it holds could not be checked, so it is left as it is. Its old content is kept in:\n%2")
                         .arg(file, copy);
            break;
        }
        std::fprintf(stderr, "Tarnelo: the save of %s %s; its old content is kept in %s.\n", qUtf8Printable(save.file), said,
                     qUtf8Printable(save.copy));
    }
    // open() below shows the box without waiting, so show returns before the user chooses.
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Interrupted saves"),
                                tr("The program ended while it wrote these files. Their old content was kept."),
                                QMessageBox::NoButton, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    const QString buttons = tr("Discard Copies leaves the files as they are and removes the copies. Later asks again at the next start.");
    box->setInformativeText(lines.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n")
                            + (restorable ? tr("Restore puts the old content back into each file that may hold part new and "
                                               "part old text; the copies of the others stay for the next start.")
                                                + QLatin1Char(' ') + buttons
                                          : buttons));
    // Only a file as the cut write left it is ever restored.
    QPushButton *restore = restorable ? box->addButton(tr("Restore"), QMessageBox::AcceptRole) : nullptr;
    QPushButton *discard = box->addButton(tr("Discard Copies"), QMessageBox::DestructiveRole);
    QPushButton *later = box->addButton(tr("Later"), QMessageBox::RejectRole);
    // Room for a path on one line: the box sizes itself from its grid, so a spacer row widens it.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        grid->addItem(new QSpacerItem(box->fontMetrics().averageCharWidth() * kPathCharacters, 0), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box->setDefaultButton(later);
    box->setEscapeButton(later);
    // Only a button the user chose acts; a box closed any other way leaves everything for later.
    QObject::connect(box, &QMessageBox::buttonClicked, box, [saves, restore, discard](QAbstractButton *button) {
        if (button == restore) {
            restoreAll(saves);
        } else if (button == discard) {
            // Discard drops every record, including those that were changed or saved since, or
            // could not be checked.
            for (const InterruptedSave &save : saves)
                dropInterruptedSave(save);
        }
    });
    box->open();
}

} // namespace

// The only entry point; the notice class itself stays in the anonymous namespace.
void noticeInterruptedSaves(QWidget *window)
{
    InterruptedSavesNotice::show(window);
}
