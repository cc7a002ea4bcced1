/*
 * Puts bytes that could not be saved into a copy through keepUnsavedCopy and reports the result on
 * stderr.
 */
#include "mainwindow/quitcopy.h"

#include "mainwindow/unsavedcopy.h"

#include <cstdio>

QString keepOnQuit(const QString &filePath, const QByteArray &bytes, const char *what)
{
    const QString copy = keepUnsavedCopy(filePath, bytes);
    // An empty path from keepUnsavedCopy means that no copy could be written.
    if (copy.isEmpty())
        std::fprintf(stderr, "Tarnelo: ended by a signal; %s of %s could not be written anywhere and are lost. The "
                             "file is unchanged.\n",
                     what, qUtf8Printable(filePath));
    else
        std::fprintf(stderr, "Tarnelo: ended by a signal; %s of %s are kept in %s. The file is unchanged.\n", what,
                     qUtf8Printable(filePath), qUtf8Printable(copy));
    return copy;
}
