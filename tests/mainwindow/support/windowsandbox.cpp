/*
 * Sets up the main window for tests over a fresh tree and fresh settings, and tears it down
 * afterwards. The constructor resets the global settings stores to one group over the sandbox tree
 * and saves them. open or start then build the window, which reads those stores, and close or the
 * destructor finish it. start points the program folder at the build folder. The destructor
 * restores the earlier value and empties the global text index, so one sandbox's state does not
 * carry into the next in the same process.
 */
#include "mainwindow/support/windowsandbox.h"

#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "engine/textindex.h"
#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

WindowSandbox::WindowSandbox()
{
    // The tree folder must exist before the group's location points at it.
    QDir().mkpath(tree());
    installStyleFiles();
    // The stores keep what an earlier sandbox of this process left when a file is missing.
    g_settings.loadAll(true);
    g_settings.groups().clear();
    g_settings.user.tabs.clear();
    g_settings.user.bookmarks.clear();
    const int group = g_settings.addGroup(QStringLiteral("tree"), -1, true, nullptr);
    g_settings.addLocationFields(group, tree(), QString(), QString(), true, true, false, false, 0);
    g_settings.setAppBool(APP_STATECACHE_ENABLE, false);
    g_settings.setAppBool(APP_FIRSTTIME_TUTORIAL, false);
    g_settings.saveAll();
}

WindowSandbox::~WindowSandbox()
{
    close();
    if (!m_programFolder.isEmpty())
        g_appPaths[APPPATH_PROGRAM] = m_programFolder;
    // The index is process-wide, so without this, what the window's scans added would remain for
    // later tests.
    g_textIndex.resetScan();
    g_textIndex.clear();
}

QString WindowSandbox::writeFile(const QString &relative, const QByteArray &content)
{
    const QString path = tree() + QLatin1Char('/') + relative;
    writeWholeFile(path, content);
    return path;
}

void WindowSandbox::storeSettings(const std::function<void()> &adjust)
{
    // adjust sees the stores as they are on disk, and its changes are saved for the window to
    // read; call this before open or start.
    g_settings.loadAll(true);
    adjust();
    g_settings.saveAll();
}

WorkWindow *WindowSandbox::open(bool waitForFirstScan)
{
    m_window = std::make_unique<WorkWindow>();
    // close removes this filter before the window is destroyed.
    qApp->installEventFilter(m_window.get());
    QSignalSpy loaded(TextIndexWorker::instance(), &TextIndexWorker::filesLoaded);
    m_window->showWithSavedGeometry();
    // The window's queued slot was posted before the spy saw the signal on the worker's thread.
    if (waitForFirstScan && waitForSignal(loaded, 60000))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return m_window.get();
}

WorkWindow *WindowSandbox::start(bool waitForFirstScan)
{
    // Only the first start saves the original folder, so after repeated starts the destructor
    // still restores the real one.
    if (m_programFolder.isEmpty())
        m_programFolder = g_appPaths[APPPATH_PROGRAM];
    g_appPaths[APPPATH_PROGRAM] = builtProgramFolder();
    WorkWindow *window = open(waitForFirstScan);
    // If the window never shows, the event rounds are skipped.
    if (!QTest::qWaitForWindowExposed(window))
        return window;
    // The language change the translator posted, and whatever it posts in turn.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QTest::qWait(20);
    }
    return window;
}

QString builtProgramFolder()
{
    // The walk stops before the root, so the root folder itself is never checked.
    for (QDir dir(QCoreApplication::applicationDirPath()); !dir.isRoot(); dir.cdUp()) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("languages/orvel_en.qm"))))
            return dir.path();
    }
    return QString();
}

bool WindowSandbox::close()
{
    if (!m_window)
        return true;
    qApp->removeEventFilter(m_window.get());
    // finish runs while the window is still alive; its result becomes close's result.
    const bool saved = m_window->finish();
    m_window.reset();
    return saved;
}

QLabel *WindowSandbox::statusLabel(const char *name) const
{
    // Null before open and after close.
    return m_window ? m_window->findChild<QLabel *>(QLatin1String(name)) : nullptr;
}

QString WindowSandbox::message() const
{
    const QLabel *label = statusLabel("searchResults");
    return label ? label->text() : QString();
}

QString WindowSandbox::countText() const
{
    const QLabel *label = statusLabel("progressLabel");
    return label ? label->text() : QString();
}
