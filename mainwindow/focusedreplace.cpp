#include "mainwindow/focusedreplace.h"

#include "app/textindexworker.h"
#include "engine/platform_file.h"
#include "engine/textindex.h"
#include "mainwindow/multiactiondialog.h"
#include "mainwindow/multireplace.h"
#include "mainwindow/replacemodel.h"
#include "settings/casemode.h"
#include "settings/messageboxes.h"
#include "settings/settings_application.h"
#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// The table changes while a scan or a reload runs; the hits are read from it only when it holds
// still.
bool tableSettled(const TextIndexWorker *worker)
{
    if (!worker || (!worker->scanPending() && worker->state() != TextIndexWorker::Loading))
        return true;
    showInformation(QCoreApplication::translate("WorkWindow", "Index update running"),
                    QCoreApplication::translate("WorkWindow", "Start the focused replace again once the index update has ended."),
                    QString());
    return false;
}

// One name a line; a long list ends with the count of the names left unsaid, so that the box
// still fits the screen.
QString listedNames(const QStringList &names)
{
    constexpr int kShown = 10;
    QStringList shown = names.mid(0, kShown);
    if (names.size() > kShown)
        shown.append(QCoreApplication::translate("WorkWindow", "and %1 more").arg(names.size() - kShown));
    return shown.join(QLatin1Char('\n'));
}

void nameLeftOut(const QString &why, const QStringList &names)
{
    if (!names.isEmpty())
        showInformation(QCoreApplication::translate("WorkWindow", "Files left out"), why, listedNames(names));
}

// False when the user gave up the focused replace.
bool dealWithReadOnly(replaceModel_t &model, const QStringList &readOnlyNames, TextIndexWorker *worker,
                      const std::function<void()> &openCheckoutSettings)
{
    if (g_settings.checkoutEditorIndex() == -1) {
        const int readOnly = model.readOnlyFiles.size();
        const int writable = model.writableFiles.size();
        // The files are named above what the answers do.
        QString informative = listedNames(readOnlyNames) + QStringLiteral("\n\n")
                              + QCoreApplication::translate("WorkWindow", "Press Yes to choose checkout program");
        if (writable > 0)
            informative += QCoreApplication::translate("WorkWindow", "\nPress No to open %1 & ignore %2 file(s)")
                               .arg(writable)
                               .arg(readOnly);
        else
            informative += QCoreApplication::translate("WorkWindow", "\nPress No to go back");
        const QString title =
            QCoreApplication::translate("WorkWindow", "Attention - %1 file(s) is readonly").arg(readOnly);
        if (!askYesNo(title, QCoreApplication::translate("WorkWindow", "Checkout program not chosen"), informative))
            return true;
        openCheckoutSettings();
        if (g_settings.checkoutEditorIndex() == -1) {
            showInformation(QStringLiteral("Information"), QStringLiteral("No checkout program chosen"), QString());
            return true;
        }
    }
    multiactiondialog dialog(nullptr);
    dialog.setWindowTitle(QCoreApplication::translate("WorkWindow", "Multi Action"));
    dialog.setTitleText(QCoreApplication::translate("WorkWindow", "File(s) arent writable"));
    dialog.setWorker(worker);
    dialog.setFileList(readOnlyNames, &model.writableFiles, &model.readOnlyFiles);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Ok with every file still write-protected leaves nothing to replace in: that is said.
    if (model.writableFiles.isEmpty()) {
        showInformation(QCoreApplication::translate("WorkWindow", "Nothing to replace"),
                        QCoreApplication::translate("WorkWindow", "Every file of the results is still write-protected."),
                        listedNames(readOnlyNames));
        return false;
    }
    return true;
}

} // namespace

bool runFocusedReplace(QWidget *window, const QString &title, const std::vector<resultLine_t> &tabLines,
                       TextIndexWorker *worker, const std::function<void()> &openCheckoutSettings)
{
    if (!tableSettled(worker))
        return false;
    // The tab may search again while the dialogs below wait for the user.
    const std::vector<resultLine_t> lines = tabLines;
    replaceModel_t model;
    QStringList readOnlyNames;
    QVector<int> unnamable;
    QStringList unnamableNames;
    QVector<int> missing;
    QStringList missingNames;
    int previous = -1;
    for (const resultLine_t &entry : lines) {
        if (entry.fileIndex != -1 && entry.fileIndex != previous && g_textIndex.isValidFile(entry.fileIndex)) {
            const QByteArray bytes = indexFilePathBytes(entry.fileIndex);
            const QString path = QFile::decodeName(bytes);
            // Files are written by their decoded name: one that names another file is left out.
            if (QFile::encodeName(path) != bytes) {
                unnamable.append(entry.fileIndex);
                unnamableNames.append(path);
            } else if (!QFileInfo::exists(path)) {
                // Gone since the search: no checkout makes it writable.
                missing.append(entry.fileIndex);
                missingNames.append(path);
            } else if (!isPathReadOnly(bytes.constData())) {
                model.writableFiles.append(entry.fileIndex);
            } else {
                model.readOnlyFiles.append(entry.fileIndex);
                readOnlyNames.append(path);
            }
        }
        previous = entry.fileIndex;
    }
    const bool grouped = g_settings.appBool(APP_GROUP_RESULTS);
    if (grouped && size_t(model.writableFiles.size()) == lines.size()) {
        showInformation(QCoreApplication::translate("WorkWindow", "Attention"),
                        QCoreApplication::translate("WorkWindow", "Only filenames"),
                        QCoreApplication::translate("WorkWindow", "Search for results within the file(s) to continue"));
        return false;
    }
    nameLeftOut(QCoreApplication::translate("WorkWindow", "These files no longer exist; their hits are left out."),
                missingNames);
    nameLeftOut(QCoreApplication::translate("WorkWindow",
                                            "These file names cannot be written back unchanged; their hits are left out."),
                unnamableNames);
    if (!readOnlyNames.isEmpty() && !dealWithReadOnly(model, readOnlyNames, worker, openCheckoutSettings))
        return false;
    if (!tableSettled(worker))
        return false;
    model.readOnlyFiles += missing;
    model.readOnlyFiles += unnamable;
    // The tab searches again at once when the case mode changes: its list was found with this one.
    model.searchCaseMode = caseMode();
    model.makeSearchTermVariants(title);
    // A list of file names holds no hit: its line 0 names a file, it is not the file's first line.
    if (!g_settings.appBool(APP_HITS_ONLY_FILENAMES))
        model.buildHits(lines, grouped);
    if (model.hits.isEmpty())
        return false;
    MultiReplace dialog(window);
    dialog.show();
    dialog.setModel(&model);
    if (const Settings_Style::Lexer_t *global = Settings_Style::globalLexer(g_settings.style.currentSet))
        dialog.applyColors(global);
    dialog.showHits();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return accepted || dialog.wroteFiles();
}
