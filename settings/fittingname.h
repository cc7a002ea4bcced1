#pragma once

#include <QByteArray>

// The longest start of name that, with tailBytes more bytes after it, is still one file name
// the file system of folder takes: its limit counts bytes, not characters. Cut between UTF-8
// characters, never inside one. The name itself when it fits.
//
// For the names of the copies the program makes of a user's file (the name of the file and a
// suffix of ours), so that a long name costs the copy the end of its name, not the copy.
QByteArray nameCutToFit(const QByteArray &name, const QByteArray &folder, int tailBytes);
