// Takes the help pages' pictures from the real window: for each language, each page of the help
// data gets its picture, at exactly its width and height, in the folder given (resources/help
// when none is).
#include "app/helppictures/helpfixture.h"
#include "app/helppictures/helpscenes.h"
#include "app/helppictures/pictureconditions.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

// The language's settings are stored before HelpScenes makes its fresh window, which reads them;
// each language thus gets its own window and index.
bool takeLanguage(const HelpFixture &fixture, const QString &code, const QDir &out)
{
    fixture.storeSettings(code);
    HelpScenes scenes(fixture);
    if (!scenes.open()) {
        std::fprintf(stderr, "helppictures: the window did not finish scanning the fixture (%s)\n", qPrintable(code));
        return false;
    }
    bool ok = true;
    // Pairs of member-function pointers let the tutorial and how-to pages share one loop over
    // count and page.
    const struct {
        int (Settings_Registry::*count)() const;
        const Settings_Application::helpPage_t *(Settings_Registry::*page)(int) const;
    } sections[] = {{&Settings_Registry::tutorialCount, &Settings_Registry::tutorial},
                    {&Settings_Registry::howtoCount, &Settings_Registry::howto}};
    for (const auto &section : sections) {
        for (int i = 0; i < (g_settings.*section.count)(); ++i) {
            const Settings_Application::helpPage_t *page = (g_settings.*section.page)(i);
            const QImage picture = scenes.take(page->image, QSize(page->width, page->height));
            const QString file = out.filePath(page->image);
            // A null image, from an unknown scene or a failed search, and a failed save both count
            // as failure, yet the loop goes on so every other page still gets its picture.
            if (picture.isNull() || !picture.save(file, "PNG")) {
                std::fprintf(stderr, "helppictures: no picture for %s\n", qPrintable(file));
                ok = false;
                continue;
            }
            // Each written file is listed on standard output; failures go to standard error.
            std::printf("%s\n", qPrintable(file));
        }
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Made before the QApplication, whose construction reads the environment this sets.
    PictureConditions conditions;
    if (!conditions.valid()) {
        std::fprintf(stderr, "helppictures: no temporary home\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnelo"));
    // A caret that blinks would be caught at either phase.
    QApplication::setCursorFlashTime(0);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/help"));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "helppictures: cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    initAppPaths();
    if (!installStyleFiles()) {
        std::fprintf(stderr, "helppictures: the style files could not be installed\n");
        return 1;
    }
    HelpFixture fixture;
    if (!fixture.valid()) {
        std::fprintf(stderr, "helppictures: the fixture could not be written\n");
        return 1;
    }
    bool ok = true;
    for (const char *code : {"en", "sv"})
        ok = takeLanguage(fixture, QString::fromLatin1(code), out) && ok;
    return ok ? 0 : 1;
}
