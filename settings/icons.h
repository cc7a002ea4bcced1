#pragma once

#include <QIcon>
#include <QString>

// The icon of a file: ".png"/".xpm" paths as pixmaps, ".svg"/".svgz" as scalable icons (suffixes
// compared with case), the generic file icon for an empty path; any other path gives the image
// it holds, the Icon= of a .desktop file, the theme icon of its base name or, last, the icon the
// platform shows for that file.
QIcon iconFromFile(const QString &path);
