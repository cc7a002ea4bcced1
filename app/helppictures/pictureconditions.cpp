/*
 * Fixes the process environment inside a temporary home: the per-user and runtime folders point
 * into it, a fonts folder there links only the listed font files, and a fontconfig file limited to
 * that folder and a cache beside it is named by FONTCONFIG_FILE. Scale, font resolution, time zone
 * and locale get fixed values, and desktop theme and style variables are removed. When the
 * temporary folder cannot be made, nothing is set and valid() reports false. Everything goes
 * through the environment, so it must run before the application object reads it.
 */
#include "app/helppictures/pictureconditions.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// The fonts of the two packages the pictures are taken with (fonts-dejavu-core and
// fonts-crosextra-carlito), and no other: other fonts in the same folders are left out.
const char *const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-Italic.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-BoldItalic.ttf",
};

// The interface resolves to DejaVu Sans, fixed-width text to DejaVu Sans Mono, and Carlito
// stands in for the documents' Calibri. A family that is not there falls back to the
// sans-serif one, as the system's own configuration does.
const char kFontConfig[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>%1</dir>
  <cachedir>%2</cachedir>
  <alias binding="strong"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="strong"><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias binding="strong"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <alias binding="strong"><family>Calibri</family><prefer><family>Carlito</family></prefer></alias>
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <config><rescan><int>0</int></rescan></config>
</fontconfig>
)";

} // namespace

PictureConditions::PictureConditions()
{
    if (!m_home.isValid())
        return;
    const QString root = m_home.path();
    const struct {
        const char *variable;
        const char *folder;
    } homes[] = {{"HOME", "home"},
                 {"XDG_CONFIG_HOME", "home/.config"},
                 {"XDG_CACHE_HOME", "home/.cache"},
                 {"XDG_DATA_HOME", "home/.local/share"},
                 {"XDG_RUNTIME_DIR", "runtime"}};
    // Each variable names a folder inside the temporary home, e.g. XDG_CONFIG_HOME becomes
    // <home>/home/.config, so settings and caches stay out of the real home.
    for (const auto &h : homes) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(h.folder);
        QDir().mkpath(folder);
        qputenv(h.variable, QFile::encodeName(folder));
    }
    ::chmod(QFile::encodeName(root + QStringLiteral("/runtime")).constData(), 0700);

    const QString fonts = root + QStringLiteral("/fonts");
    QDir().mkpath(fonts);
    // Each font is linked under its file name alone: ".../dejavu/DejaVuSans.ttf" becomes
    // fonts/DejaVuSans.ttf.
    for (const char *font : kFonts) {
        const QString path = QString::fromLatin1(font);
        QFile::link(path, fonts + QLatin1Char('/') + path.section(QLatin1Char('/'), -1));
    }
    const QString fontConfig = root + QStringLiteral("/fonts.conf");
    QFile file(fontConfig);
    if (file.open(QIODevice::WriteOnly))
        file.write(QString::fromLatin1(kFontConfig).arg(fonts, root + QStringLiteral("/fontcache")).toUtf8());
    qputenv("FONTCONFIG_FILE", QFile::encodeName(fontConfig));

    // Scale 1 and 96 DPI fix the pixel size of text and widgets whatever screen the run has.
    qputenv("QT_SCALE_FACTOR", "1");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "0");
    qputenv("TARNELO_NO_QT_HIGHDPI", "1");
    // UTC, an emptied LANGUAGE and C.UTF-8 keep the host's time zone and locale out of the
    // pictures.
    qputenv("TZ", "UTC");
    qputenv("LANGUAGE", "");
    qputenv("LC_ALL", "C.UTF-8");
    // With the theme, style and desktop variables unset, the desktop session's theme and scaling
    // are not picked up.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("QT_STYLE_OVERRIDE");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");
}
