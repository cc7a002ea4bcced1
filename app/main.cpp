#include "app/client.h"
#include "app/commandline.h"
#include "app/crashhandler.h"
#include "app/crashmessage.h"
#include "app/displaycheck.h"
#include "app/quitsignals.h"
#include "engine/platform_heap.h"
#include "mainwindow/signalquit.h"
#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/styleinstall.h"

#include <QApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

void onFileSizeSignal(int) {}

// A write past the file-size limit then fails with EFBIG and is reported like any other failed
// write, instead of ending the process with every unsaved edit. A handler rather than SIG_IGN:
// the programs the window starts (editors, the opener) keep the default action.
void ignoreFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = onFileSizeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
}

// A reader of the output that has gone (a pipe into head) is a failed write to report, not a
// signal that ends the client silently.
void ignoreBrokenPipe()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

// Some file systems report a failed write only when the file is closed. A status that already
// says the answer did not come whole, or was not written, has its line.
int closeOutput(int status)
{
    errno = 0;
    if (std::fclose(stdout) != 0 && status != CLIENT_NO_ANSWER) {
        std::fprintf(stderr, "tarnelo: %s\n", qUtf8Printable(outputFailure(errno != 0 ? errno : EIO)));
        return CLIENT_NO_ANSWER;
    }
    return status;
}

int runWindow(QApplication &app)
{
    QuitSignals quitSignals;
    SignalQuit signalQuit(quitSignals);
    WorkWindow window;
    app.installEventFilter(&window);
    window.showWithSavedGeometry();
    signalQuit.attach(&window);
    int status = QApplication::exec();
    app.removeEventFilter(&window);
    if (!window.finish()) {
        std::fprintf(stderr, "Tarnelo: the settings could not be saved in %s.\n",
                     qUtf8Printable(appPath(APPPATH_CONFIG)));
        status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    ignoreFileSizeSignal();
    if (runCrashMessageMode(argc, argv))
        return 0;
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "tarnelo: %s\nThe options are:\n%s", qUtf8Printable(commandLine.error),
                     qUtf8Printable(commandLineOptions()));
        return CLIENT_REFUSED;
    }
    if (commandLine.help) {
        ignoreBrokenPipe();
        std::fprintf(stdout, "A start with options asks the running window and prints its answers.\n"
                             "The options are:\n%s", qUtf8Printable(commandLineOptions()));
        return closeOutput(CLIENT_ANSWERED);
    }
    if (!commandLine.request.isEmpty()) {
        ignoreBrokenPipe();
        return closeOutput(runClient(commandLine, stdout, stderr));
    }
    applyHeapPagePolicy(argv);

    if (!displayAvailable(argc, argv)) {
        std::fprintf(stderr, "Tarnelo: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n");
        return 1;
    }
    if (qEnvironmentVariable("TARNELO_NO_QT_HIGHDPI", QStringLiteral("0")) != QLatin1String("1"))
        QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnelo"));
    // After the application object, so that Qt's own abort on a bad display is no crash report;
    // the name decides the folder the report goes to.
    installCrashHandler();

    initAppPaths();
    if (!installStyleFiles())
        std::fprintf(stderr, "Tarnelo: the style files could not be installed in %s; the window is unstyled.\n",
                     qUtf8Printable(appPath(APPPATH_STYLES)));
    return runWindow(app);
}
