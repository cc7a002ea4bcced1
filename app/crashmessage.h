#pragma once

// The option that restarts the program only to show the message of a crash:
// `tarnelo --show-crash-message <text>`.
extern const char kCrashMessageOption[];

// When the arguments are exactly that option and a text: shows the text in a warning box
// (with an application object of its own when none exists), waits until it is closed and
// returns true; the caller then ends. Otherwise false, and nothing was touched.
bool runCrashMessageMode(int argc, char **argv);
