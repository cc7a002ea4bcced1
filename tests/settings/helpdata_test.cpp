/*
 * Tests reading the embedded help pages per language and reading help files directly. Pages are
 * compared field by field against a spec. The registry's counted accessors are checked at their
 * bounds. Odd or broken XML files show which image entries survive.
 */
#include "settings/settings_application.h"
#include "settings/settings_registry.h"
#include "settings/support/temp_config.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct PageSpec {
    const char *title;
    const char *image;
    int width;
    int height;
};

// Titles are expected wrapped in an h3 heading, and descriptions as rich text with a list.
void expectPages(const std::vector<Settings_Application::helpPage_t> &pages, const std::vector<PageSpec> &spec)
{
    ASSERT_EQ(pages.size(), spec.size());
    for (size_t i = 0; i < spec.size(); ++i) {
        SCOPED_TRACE(spec[i].image);
        EXPECT_EQ(pages[i].title, QStringLiteral("<h3>%1</h3>").arg(QString::fromUtf8(spec[i].title)));
        EXPECT_EQ(pages[i].image, QString::fromLatin1(spec[i].image));
        EXPECT_EQ(pages[i].width, spec[i].width);
        EXPECT_EQ(pages[i].height, spec[i].height);
        // Each description is a paragraph and a list of steps, as rich text.
        EXPECT_TRUE(pages[i].description.startsWith(QLatin1String("<p>")));
        EXPECT_TRUE(pages[i].description.contains(QLatin1String("<li>")));
    }
}

TEST(HelpPages, EmbeddedLanguages)
{
    struct Case {
        const char *language;
        std::vector<PageSpec> tutorials;
        std::vector<PageSpec> howtos;
    };
    const std::vector<PageSpec> englishTutorials = {{"Add groups", "tutorial_group_en.png", 917, 403},
                                                    {"Add programs", "tutorial_program_en.png", 881, 433},
                                                    {"Search", "tutorial_search_en.png", 895, 478}};
    const std::vector<PageSpec> englishHowtos = {{"Searches", "howto_search_en.png", 720, 402},
                                                 {"Shortcuts", "howto_shortcuts_en.png", 786, 452},
                                                 {"Editing", "howto_editing_en.png", 746, 615}};
    // Swedish pages share the English images' sizes but carry their own file names.
    const Case cases[] = {
        // No language chosen reads the English pages.
        {"", englishTutorials, englishHowtos},
        {"en", englishTutorials, englishHowtos},
        {"sv",
         {{"Lägg till grupper", "tutorial_group_sv.png", 917, 403},
          {"Lägg till program", "tutorial_program_sv.png", 881, 433},
          {"Sök", "tutorial_search_sv.png", 895, 478}},
         {{"Sökningar", "howto_search_sv.png", 720, 402},
          {"Kortkommandon", "howto_shortcuts_sv.png", 786, 452},
          {"Redigering", "howto_editing_sv.png", 746, 615}}},
        // No fallback for a language without help data.
        {"de", {}, {}},
        {"../en", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        Settings_Application app;
        // Loading Swedish first makes each case prove the old lists are replaced. After this, "de"
        // must still end with no pages at all.
        app.loadHelpPages(QStringLiteral("sv")); // whatever was there before is replaced
        app.loadHelpPages(QString::fromLatin1(c.language));
        expectPages(app.tutorials, c.tutorials);
        expectPages(app.howtos, c.howtos);
    }
}

TEST(HelpPages, RegistryAccessorsStopAtTheCount)
{
    auto registry = std::make_unique<Settings_Registry>();
    registry->application.loadHelpPages(QString());
    // Three tutorials and three how-tos, so valid indexes are 0 to 2.
    ASSERT_EQ(registry->tutorialCount(), 3);
    ASSERT_EQ(registry->howtoCount(), 3);
    ASSERT_NE(registry->tutorial(2), nullptr);
    EXPECT_EQ(registry->tutorial(2)->image, QStringLiteral("tutorial_search_en.png"));
    EXPECT_EQ(registry->howto(0)->image, QStringLiteral("howto_search_en.png"));
    // Past the end, negative and far-off indexes all give nullptr rather than a page.
    for (int index : {3, -1, 1000}) {
        EXPECT_EQ(registry->tutorial(index), nullptr) << index;
        EXPECT_EQ(registry->howto(index), nullptr) << index;
    }
}

TEST(HelpPages, FilesOfOtherShapes)
{
    TempConfig config;
    ASSERT_TRUE(config.isValid());
    struct Case {
        const char *name;
        QByteArray text;
        QStringList tutorialImages;
        QStringList howtoImages;
    };
    // The root element's name does not matter, and sections are found inside other elements. Only
    // howto and tutorial children count as pages; "other" is skipped. The image text " t1 " is
    // trimmed to "t1". A non-numeric width or an unknown element does not drop the page.
    const Case cases[] = {
        {"any root, sections at any depth",
         "<anything><wrap><howtos><howto><image>h1</image><width>x</width></howto><other><image>no</image></other></howtos></wrap>"
         "<tutorials><tutorial><image> t1 </image><unknown/></tutorial></tutorials></anything>",
         {"t1"}, {"h1"}},
        {"truncated inside a page",
         "<helpdata><tutorials><tutorial><image>t1</image></tutorial><tutorial><image>t2</ima", {"t1"}, {}},
        {"empty", "", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = config.root() + QStringLiteral("/help.xml");
        ASSERT_TRUE(writeFileBytes(path, c.text));
        Settings_Application app;
        app.readHelpPages(path);
        QStringList tutorials, howtos;
        for (const auto &page : app.tutorials)
            tutorials << page.image;
        for (const auto &page : app.howtos)
            howtos << page.image;
        EXPECT_EQ(tutorials, c.tutorialImages);
        EXPECT_EQ(howtos, c.howtoImages);
    }
    Settings_Application app;
    // A file that does not exist leaves the lists empty rather than failing.
    app.readHelpPages(config.root() + QStringLiteral("/missing.xml"));
    EXPECT_TRUE(app.tutorials.empty());
}

} // namespace
