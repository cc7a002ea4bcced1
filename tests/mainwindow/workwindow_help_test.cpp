// The Help menu: the manual beside the program, the tutorial and how-to pages, and the tutorial
// of the first start.
#include "mainwindow/support/windowsandbox.h"
#include "settings/support/activewindow.h"
#include "settings/support/modal_answerer.h"

#include "dialogs/tutorialdialog.h"
#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// While a UrlCatcher exists, every file: URL given to QDesktopServices::openUrl is recorded in
// opened instead of being launched, and the destructor removes the handler so later tests open
// URLs normally; it must be created before the action that would open the manual is triggered.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // The handler is found by slot name, so open must stay under public slots, with Q_OBJECT and
    // the moc include at the end of the file.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

// Finds tutorials parented to the window at any depth; a closed dialog still counts until
// deleteClosed has run.
QList<TutorialDialog *> tutorials(WorkWindow *window)
{
    return window->findChildren<TutorialDialog *>();
}

// Looks the Help menu up by object name and returns its entry of that object name, or nullptr when
// none matches; it assumes menuHelp exists.
QAction *helpAction(WorkWindow *window, const char *name)
{
    auto *help = window->menuBar()->findChild<QMenu *>(QStringLiteral("menuHelp"));
    for (QAction *action : help->actions()) {
        if (action->objectName() == QLatin1String(name))
            return action;
    }
    return nullptr;
}

// Delivers pending DeferredDelete events so that dialogs that ended with deleteLater are really
// destroyed before the next findChildren count.
void deleteClosed()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Opening a manual that is there goes through the program opener (scenario launchfailures).
TEST(WorkWindowHelp, HelpSaysWhenTheManualIsMissing)
{
    // An empty folder as the program folder makes the manual path point at a file that is not
    // there.
    QTemporaryDir empty;
    WindowSandbox box;
    WorkWindow *window = box.start(false);
    // g_appPaths is global and read by other tests, so the old program path is kept and put back
    // at the end.
    const QString program = g_appPaths[APPPATH_PROGRAM];
    g_appPaths[APPPATH_PROGRAM] = empty.path();
    const QString manual = empty.path() + QStringLiteral("/Manual.html");
    UrlCatcher catcher;
    QString boxText;
    // Records the message box's text and accepts it, so the modal box ends and trigger can return.
    ModalAnswerer answerer({[&](QWidget *dialog) {
        boxText = static_cast<QMessageBox *>(dialog)->text();
        static_cast<QMessageBox *>(dialog)->accept();
    }});
    QAction *help = helpAction(window, "actionHelp");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    help->trigger();
    // No URL reached the opener: with the manual missing, only the message box appears.
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_TRUE(boxText.contains(manual)) << boxText.toStdString();
    g_appPaths[APPPATH_PROGRAM] = program;
    box.close();
}

TEST(WorkWindowHelp, IntroductionAndHowToOpenIndependentDialogsThatGoWhenClosed)
{
    WindowSandbox box;
    WorkWindow *window = box.open(false);
    struct Case {
        const char *action;
        int mode;
    };
    // Each case pairs a Help entry with the mode its dialogs must have: 0 pages through
    // tutorialCount pages, 1 through howtoCount.
    for (const Case &c : {Case{"actionIntroduction", 0}, Case{"actionHowTo", 1}}) {
        SCOPED_TRACE(c.action);
        QAction *action = helpAction(window, c.action);
        ASSERT_TRUE(action);
        // Triggering twice must give two separate dialogs rather than reuse the first one.
        action->trigger();
        action->trigger();
        const QList<TutorialDialog *> shown = tutorials(window);
        ASSERT_EQ(shown.size(), 2);
        for (TutorialDialog *dialog : shown) {
            EXPECT_EQ(dialog->mode, c.mode);
            EXPECT_EQ(dialog->page, 0);
            EXPECT_EQ(dialog->pageCount, c.mode == 0 ? g_settings.tutorialCount() : g_settings.howtoCount());
            EXPECT_TRUE(dialog->isVisible());
            // Non-modal, so both dialogs stay open side by side with the window usable.
            EXPECT_FALSE(dialog->isModal());
        }
        // Closing the first dialog destroys it once deferred deletes run, leaving only the second.
        QTest::mouseClick(shown[0]->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
        deleteClosed();
        EXPECT_EQ(tutorials(window), QList<TutorialDialog *>{shown[1]});
        // Escape removes the second dialog the same way as its Close button.
        QTest::keyClick(shown[1], Qt::Key_Escape);
        deleteClosed();
        EXPECT_TRUE(tutorials(window).isEmpty());
    }
    box.close();
}

TEST(WorkWindowHelp, TheFirstStartShowsTheTutorialOnce)
{
    WindowSandbox box;
    // Setting the first-time flag in the stored settings before opening makes the start show the
    // tutorial.
    box.storeSettings([] { g_settings.setAppBool(APP_FIRSTTIME_TUTORIAL, true); });
    WorkWindow *window = box.open();
    QList<TutorialDialog *> shown = tutorials(window);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->mode, 0);
    EXPECT_TRUE(shown[0]->isVisible());
    // A late firing of the start-up timer opens no second one.
    window->onTimerLoadSettings();
    EXPECT_EQ(tutorials(window).size(), 1);

    QTest::mouseClick(shown[0]->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    deleteClosed();
    // A close by the user clears the flag, so the next start must show no tutorial.
    EXPECT_FALSE(g_settings.appBool(APP_FIRSTTIME_TUTORIAL));
    box.close();

    window = box.open();
    EXPECT_TRUE(tutorials(window).isEmpty());
    box.close();
}

// The window can end while the tutorial is still up, in front and with the focus (the user
// quits from the window, or a signal ends it): the tutorial goes with it, nothing else.
TEST(WorkWindowHelp, TheWindowEndsWithTheTutorialStillOpenInFront)
{
    WindowSandbox box;
    box.storeSettings([] { g_settings.setAppBool(APP_FIRSTTIME_TUTORIAL, true); });
    // Waits up to ten seconds for the tutorial to appear, then for it to be active with the focus.
    WorkWindow *window = box.start();
    ASSERT_TRUE(QTest::qWaitFor([window] { return !tutorials(window).isEmpty(); }, 10000));
    TutorialDialog *tutorial = tutorials(window).value(0);
    ASSERT_TRUE(waitUntilActive(tutorial));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->window(), tutorial);
    // The box closes while the tutorial is still in front and has the focus.
    EXPECT_TRUE(box.close());
    // Ended with the window, not closed by the user: it comes again at the next start.
    EXPECT_TRUE(g_settings.appBool(APP_FIRSTTIME_TUTORIAL));
}

#include "workwindow_help_test.moc"
