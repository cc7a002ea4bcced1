/*
 * Turns a path into an icon, with cheap suffix checks first and then a chain of fallbacks in
 * iconOfOtherFile. That chain tries the picture the file itself holds, then an icon named by a
 * .desktop entry or by the entry that launches an installed program, then a theme icon of the
 * file's base name, and last the platform's icon for the file. An icon name that is an absolute
 * path is loaded as an image; any other name is taken only from the theme.
 */
#include "settings/icons.h"

#include "settings/desktopentry.h"
#include "settings/desktopprograms.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace {

QIcon iconOfOtherFile(const QString &path)
{
    const QFileInfo info(path);
    QImageReader reader(path);
    if (info.isFile() && reader.canRead()) {
        const QImage image = reader.read();
        if (!image.isNull())
            return QIcon(QPixmap::fromImage(image));
    }
    QString icon;
    if (info.suffix() == QLatin1String("desktop")) {
        icon = readDesktopEntry(path).value(QStringLiteral("Icon"));
    } else if (const QString program = installedProgram(path);
               !program.isEmpty() && !QIcon::hasThemeIcon(info.completeBaseName())) {
        // A program carries no picture of its own here: the desktop entry that starts it does.
        // Every entry is read for it, so only when the theme has no icon of the program's name.
        for (const DesktopProgram &entry : desktopPrograms()) {
            if (entry.program == program && !entry.icon.isEmpty()) {
                icon = entry.icon;
                break;
            }
        }
    }
    // An absolute icon path that cannot be read as an image drops through to the base-name theme
    // lookup.
    if (QFileInfo(icon).isAbsolute()) {
        QImageReader iconReader(icon);
        const QImage image = iconReader.read();
        if (!image.isNull())
            return QIcon(QPixmap::fromImage(image));
    } else if (!icon.isEmpty() && QIcon::hasThemeIcon(icon)) {
        return QIcon::fromTheme(icon);
    }
    if (QIcon::hasThemeIcon(info.completeBaseName()))
        return QIcon::fromTheme(info.completeBaseName());
    // A path that does not exist gets a null icon, not the platform's generic one.
    if (!info.exists())
        return QIcon();
    return QFileIconProvider().icon(info);
}

} // namespace

QIcon iconFromFile(const QString &path)
{
    if (path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".xpm")))
        return QIcon(QPixmap(path));
    if (path.endsWith(QLatin1String(".svg")) || path.endsWith(QLatin1String(".svgz")))
        return QIcon(path);
    if (path.isEmpty())
        return QFileIconProvider().icon(QFileIconProvider::File);
    return iconOfOtherFile(path);
}
