// The help pages as the started window shows them, in each language: what they say must be
// what the program does.
#include "mainwindow/support/windowsandbox.h"

#include "dialogs/tutorialdialog.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Opens a help entry through the Help menu with the mouse and reads every page by its Next
// button; the pages' descriptions as plain text.
QStringList readPages(WorkWindow *window, const char *actionName)
{
    QMenu *help = window->findChild<QMenu *>(QStringLiteral("menuHelp"));
    QMenuBar *bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(help->menuAction()).center());
    if (!QTest::qWaitFor([help] { return help->isVisible(); }, 5000))
        return {};
    QAction *entry = window->findChild<QAction *>(QLatin1String(actionName));
    QTest::mouseClick(help, Qt::LeftButton, Qt::NoModifier, help->actionGeometry(entry).center());
    auto *dialog = window->findChild<TutorialDialog *>();
    if (!dialog)
        return {};
    QStringList pages;
    for (int page = 0; page < dialog->pageCount; ++page) {
        QTextDocument document;
        document.setHtml(dialog->findChild<QLabel *>(QStringLiteral("lblDescription"))->text());
        pages << document.toPlainText();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnNext")), Qt::LeftButton);
    }
    dialog->close();
    delete dialog;
    return pages;
}

} // namespace

TEST(WorkWindowHelpTexts, PagesSayWhatTheProgramDoes)
{
    ASSERT_FALSE(builtProgramFolder().isEmpty());
    const struct {
        const char *language;
        const char *minusLeavesOut; // what the search leaves out for a negated term
    } cases[] = {
        {"en", "A leading minus leaves out lines that hold a term"},
        {"sv", "Ett inledande minustecken utesluter rader som innehåller ordet"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        WindowSandbox box;
        box.storeSettings([&] { g_settings.setAppString(APP_SELECTED_LANG, QLatin1String(c.language)); });
        WorkWindow *window = box.start();
        const QStringList pages = readPages(window, "actionIntroduction") + readPages(window, "actionHowTo");
        ASSERT_FALSE(pages.isEmpty());
        const QString all = pages.join(QLatin1Char('\n'));
        // A menu entry's three dots followed by the sentence's full stop.
        EXPECT_FALSE(all.contains(QStringLiteral("....")));
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.minusLeavesOut))) << all.toStdString();
    }
}
