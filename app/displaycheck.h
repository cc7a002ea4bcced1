#pragma once

// Whether the window has somewhere to appear: a platform that needs no display (offscreen,
// minimal), given by -platform or QT_QPA_PLATFORM, or a DISPLAY or WAYLAND_DISPLAY to reach.
// Without one Qt would abort while making the application object.
bool displayAvailable(int argc, const char *const *argv);
