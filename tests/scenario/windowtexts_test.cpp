// Texts of the started window as a user reads them: the search line's hint, the status bar's
// caret position across tabs, and the settings window after a language switch made in it.
#include "scenario/support/daysteps.h"

#include "dialogs/aboutdialog.h"
#include "dialogs/locationdialog.h"
#include "editor/sourcedocument2.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/support/languageswitch.h"
#include "mainwindow/support/windowsandbox.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace daysteps;

namespace {

// The current tab's search field, found by its object name; it changes with the current tab, so
// callers fetch it again after a switch.
QLineEdit *searchLine(WorkWindow *window)
{
    return window->currentSearchTab()->findChild<QLineEdit *>(QStringLiteral("searchInput"));
}

} // namespace

TEST(WindowTexts, TheSearchLineKeepsItsHintWhenAllHitsAreShown)
{
    const struct {
        const char *code;
        const char *hint;
    } cases[] = {{"en", "Enter text here..."}, {"sv", "Skriv text här..."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        WindowSandbox box;
        box.writeFile(QStringLiteral("a.txt"), "needle one\nneedle two\n");
        // The assertion below stops the case when no window came up.
        WorkWindow *window = startActive(box, c.code);
        ASSERT_TRUE(window);
        QLineEdit *input = searchLine(window);
        EXPECT_EQ(input->placeholderText(), QString::fromUtf8(c.hint));
        ASSERT_TRUE(typeQuery(window, QStringLiteral("needle")));
        // Enter shows every hit, which puts the hint back: in the same words.
        QTest::keyClick(input, Qt::Key_Return);
        // Waits for the worker to go idle, then turns the event loop once more so the field's hint
        // is updated before it is read.
        ASSERT_TRUE(waitWorkerIdle());
        QCoreApplication::processEvents();
        EXPECT_EQ(input->placeholderText(), QString::fromUtf8(c.hint));
    }
}

TEST(WindowTexts, ASwitchToAnotherTabDropsTheCaretPositionOfTheTabLeft)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "first line\nneedle in the second line\n");
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    // A second tab, left again for the first one.
    QTest::keyClick(searchLine(window), Qt::Key_T, Qt::ControlModifier);
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    const int second = tabs->currentIndex();
    ASSERT_GT(second, 0);
    // Clicking the first tab's rectangle in the bar goes back to it, so the search runs in the tab
    // that is left later.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(0).center());
    ASSERT_EQ(tabs->currentIndex(), 0);
    ASSERT_TRUE(typeQuery(window, QStringLiteral("needle")));
    SearchTab *first = window->currentSearchTab();
    // Double-clicking the line that holds the hit opens its file in the first tab's source view;
    // the wait below lasts until the text appears.
    doubleClickHit(first, hitLine(first, QStringLiteral("needle")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sourceText(first).contains(QStringLiteral("needle")); }, 10000));

    // The hit's first word, selected with the keys.
    auto *position = window->findChild<QLabel *>(QStringLiteral("editorInfo"));
    SourceDocument2 *view = first->sourceView();
    const long start = view->send(QsciScintillaBase::SCI_POSITIONFROMLINE, 1);
    // Pixel point of that position plus four pixels each way, so the click lands inside the first
    // character.
    const QPoint word(int(view->send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, start)) + 4,
                      int(view->send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, start)) + 4);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, word);
    // Home, then six Shift+Right, selects six characters, the word needle, which the status label
    // reports as Characters 6.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return position->isVisible() && position->text() == QStringLiteral("Characters 6"); }, 3000))
        << position->text().toStdString();

    // Back to the second tab: the label must hide, since the caret it described belongs to the tab
    // that was left.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(second).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->currentSearchTab() != first; }, 3000));
    EXPECT_FALSE(position->isVisible()) << position->text().toStdString();
}

TEST(WindowTexts, TheSettingsWindowFollowsALanguageSwitchMadeInIt)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "x\n");
    // A stored editor entry, so the settings window opens with an editor listed.
    box.storeSettings([] { g_settings.user.editors.push_back({QStringLiteral("/usr/bin/true"), QString(), {}, 0, 0}); });
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    QString header;
    QStringList bindings;
    ASSERT_TRUE(inSettingsWindow(window, [&](QWidget *dialog) {
        auto *languages = dialog->findChild<QComboBox *>(QStringLiteral("combo_lang"));
        // Typing S into the focused language box selects the entry that starts with S, switching
        // the dialog's language while it stays open.
        languages->setFocus();
        QTest::keyClicks(languages, QStringLiteral("S"));
        QTest::qWait(50);
        // Reads the third header of the three-column tree, which must be the Swedish word once the
        // switch has taken effect.
        for (QTreeWidget *tree : dialog->findChildren<QTreeWidget *>()) {
            if (tree->columnCount() == 3)
                header = tree->headerItem()->text(2);
        }
        auto *shortcuts = dialog->findChild<QTreeWidget *>(QStringLiteral("shortcuts"));
        // Names in the shortcuts tree as the dialog shows them after its own switch, compared
        // later with a freshly opened dialog.
        for (int row = 0; row < shortcuts->topLevelItemCount(); ++row)
            bindings << shortcuts->topLevelItem(row)->text(0);
        // Left with Cancel; the window's language is switched separately below.
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }));
    EXPECT_EQ(header, QStringLiteral("Utcheckning"));
    // The page's names are those the Swedish window gives when it is opened anew.
    QStringList reopened;
    ASSERT_TRUE(switchLanguage(window, QStringLiteral("S")));
    ASSERT_TRUE(inSettingsWindow(window, [&](QWidget *dialog) {
        auto *shortcuts = dialog->findChild<QTreeWidget *>(QStringLiteral("shortcuts"));
        for (int row = 0; row < shortcuts->topLevelItemCount(); ++row)
            reopened << shortcuts->topLevelItem(row)->text(0);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }));
    // If both visits found no rows, the equality check below would pass with nothing compared, so
    // rows are required.
    ASSERT_FALSE(reopened.isEmpty());
    // Joining with | lets one search find the Swedish word in any entry, and the failure message
    // shows every entry.
    EXPECT_NE(reopened.join(QLatin1Char('|')).indexOf(QStringLiteral("Nästa")), -1) << reopened.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(bindings, reopened);
}

TEST(WindowTexts, BuiltInFilterPresetsShowInTheUsersLanguageAndAreStoredAsBefore)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "x\n");
    WorkWindow *window = startActive(box, "sv");
    ASSERT_TRUE(window);
    // A copy of the stored filter boxes, used to compare titles after the presets dialog is
    // accepted.
    const QList<Settings_User::filterBox_t> before = g_settings.user.filterBoxes;
    ASSERT_FALSE(before.isEmpty());
    locationdialog dialog;
    dialog.show();
    // Runs onTimerPostSetup directly, so the check boxes are read only after it has run.
    dialog.onTimerPostSetup();
    QStringList shown;
    for (QCheckBox *preset : dialog.findChildren<QCheckBox *>())
        shown << preset->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Källkod"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Source code")));

    // The presets dialog accepted as it came keeps the stored names.
    ModalAnswerer answerer({[](QWidget *presets) {
        QTest::mouseClick(presets->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    }});
    // addBtn opens the presets dialog, which the answerer accepts unchanged with btnOk.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addBtn")), Qt::LeftButton);
    ASSERT_EQ(answerer.answered(), 1);
    // Same count and the same titles in order: accepting must neither add presets nor store the
    // shown translations in place of the stored names.
    ASSERT_EQ(g_settings.user.filterBoxes.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(g_settings.user.filterBoxes[i].title, before[i].title);
}

TEST(WindowTexts, DialogButtonsUnderTheStyleSheetKeepTheirRoomAndOrder)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "x\n");
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);

    // A file dialog's icon buttons (back, up, new folder, views) show their icons whole.
    QFileDialog files(window);
    // Qt's own dialog, not the platform's, so its tool buttons are widgets that the style sheet
    // draws and that this test can find.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&files));
    const QList<QToolButton *> tools = files.findChildren<QToolButton *>();
    ASSERT_FALSE(tools.isEmpty());
    for (QToolButton *tool : tools) {
        // Hidden buttons and buttons without an icon are skipped, since only a drawn icon can be
        // cut off.
        if (!tool->isVisible() || tool->icon().isNull())
            continue;
        SCOPED_TRACE(tool->objectName().toStdString());
        // At least two pixels more than the icon in each direction, so the icon fits inside the
        // button.
        EXPECT_GE(tool->width(), tool->iconSize().width() + 2);
        EXPECT_GE(tool->height(), tool->iconSize().height() + 2);
    }
    files.close();

    // About: the links stand above the button that closes the box, and read as links.
    AboutDialog about(window);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QPushButton *ok = about.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    for (const char *name : {"pushHome", "pushLicense"}) {
        SCOPED_TRACE(name);
        auto *link = about.findChild<QPushButton *>(QLatin1String(name));
        // The bottom edge of each link, in the dialog's coordinates, must lie above the top of OK.
        EXPECT_LT(link->mapTo(&about, QPoint(0, link->height())).y(), ok->mapTo(&about, QPoint(0, 0)).y());
        // The pointing-hand cursor is what marks the button as a link.
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST(WindowTexts, EveryPageEntryOfTheSettingsWindowShowsWholeAtItsSmallestSize)
{
    for (const char *code : {"en", "sv"}) {
        SCOPED_TRACE(code);
        WindowSandbox box;
        box.writeFile(QStringLiteral("a.txt"), "x\n");
        WorkWindow *window = startActive(box, code);
        ASSERT_TRUE(window);
        QStringList cut;
        ASSERT_TRUE(inSettingsWindow(window, [&](QWidget *dialog) {
            // Shrunk to its minimum size, then given a moment to lay out again before the entries
            // are measured.
            dialog->resize(dialog->minimumSize());
            QTest::qWait(50);
            auto *pages = dialog->findChild<QListWidget *>(QStringLiteral("contents"));
            for (int i = 0; i < pages->count(); ++i) {
                // An entry counts as cut when its rectangle is not wholly inside the list's
                // viewport.
                if (!pages->viewport()->rect().contains(pages->visualItemRect(pages->item(i))))
                    cut << pages->item(i)->text();
            }
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        }));
        // The names of cut entries are collected, so a failure shows which entries did not fit.
        EXPECT_EQ(cut, QStringList());
    }
}
