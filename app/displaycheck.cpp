/*
 * Decides whether Qt can create its window. The platform given on the command line is looked at
 * first, QT_QPA_PLATFORM only when none is given, and then the display variables.
 */
#include "app/displaycheck.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

namespace {

QByteArray requestedPlatform(int argc, const char *const *argv)
{
    // The test i + 1 < argc keeps the option's value inside argv, and the first platform option
    // found wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return QByteArray(argv[i + 1]);
    }
    return qgetenv("QT_QPA_PLATFORM");
}

bool needsNoDisplay(const QByteArray &platform)
{
    // "offscreen:fontengine=..." carries options after the name.
    const int colon = platform.indexOf(':');
    const QByteArray name = colon < 0 ? platform : platform.left(colon);
    return name == "offscreen" || name == "minimal";
}

} // namespace

bool displayAvailable(int argc, const char *const *argv)
{
    if (needsNoDisplay(requestedPlatform(argc, argv)))
        return true;
    // Either an X11 or a Wayland display is enough.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
