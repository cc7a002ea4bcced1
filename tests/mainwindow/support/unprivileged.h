#pragma once

#include <QString>

// File permissions do not hold for root, and the tests run as root. A test of a refusal that
// needs a file or folder the user cannot write starts with:
//
//     if (runningAsRoot()) {
//         rerunAsNobody();
//         return;
//     }
//
// As root this runs the same test again in a child process as the user "nobody", with a home
// and temporary folder of its own, and fails when the child fails. It skips when the machine
// has no setpriv or no such user.
void rerunAsNobody();

// Puts a link to the built program next to the running test program, where the program
// launcher looks for it (done as root: the build folder is not nobody's to write).
bool placeBesideTest(const QString &program, const QString &name);
