/*
 * Checks how Settings_Application builds its list of editor parameter templates. init loads an
 * embedded set, then merges the user's win32_exeparms.xml from a temporary configuration,
 * replacing entries of the same name in place and appending new ones. findExeParm looks a template
 * up by the file name in an executable path. The registry's exeParmParameters, exeParmIconPath and
 * exeParmCheckout are checked against that list. Each test gets a fresh config and registry,
 * writes a user file if it needs one, then calls init.
 */
#include "settings/settings_application.h"
#include "settings/settings_registry.h"
#include "settings/support/temp_config.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Wraps the given entries in an XML declaration and the exeparms root element that the loader
// expects.
QByteArray exeparmsDocument(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<exeparms>" + body + "</exeparms>\n";
}

class ExeParmsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        // A new registry for each test, so no template list carries over from an earlier test.
        registry = std::make_unique<Settings_Registry>();
    }

    // The templates as init loads them, after the user's file (if any) was written.
    Settings_Application &initialised()
    {
        // Each call rebuilds the list: the loops below reinitialise the same registry once per
        // case and still see the embedded count, not a growing one.
        registry->application.init();
        return registry->application;
    }

    void writeUserFile(const QByteArray &text)
    {
        ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("win32_exeparms.xml")), text));
    }

    TempConfig config;
    std::unique_ptr<Settings_Registry> registry;
};

TEST_F(ExeParmsTest, EmbeddedTemplates)
{
    const Settings_Application &app = initialised();
    // The Windows set first, in its order, then the set for this platform's editors.
    ASSERT_EQ(app.exeparms.size(), 39u);
    EXPECT_EQ(app.exeparms.front().name, QStringLiteral("explorer.exe"));
    EXPECT_EQ(app.exeparms.front().parms, QStringLiteral("/select,%FILE%"));
    EXPECT_EQ(app.exeparms[26].name, QStringLiteral("emacs.exe"));
    EXPECT_EQ(app.exeparms[27].name, QStringLiteral("gvim"));
    for (const Settings_Application::exeparm_t &parm : app.exeparms) {
        EXPECT_FALSE(parm.checkout) << parm.name.toStdString();
        EXPECT_TRUE(parm.parms.contains(QLatin1String("%FILE%"))) << parm.name.toStdString();
    }
    const Settings_Application::exeparm_t *p4v = app.findExeParm(QStringLiteral("p4v.exe"));
    ASSERT_NE(p4v, nullptr);
    EXPECT_EQ(p4v->parms, QStringLiteral("-cmd \\\"open %FILE%\\\""));
}

TEST_F(ExeParmsTest, LookUpByExecutable)
{
    const Settings_Application &app = initialised();
    struct Case {
        const char *path;
        const char *found; // template name, null for none
    };
    // The file name after the last slash or backslash is matched whole, ignoring case. vim.basic
    // is not vim, a trailing slash leaves no name at all, and a folder name such as code.d is
    // ignored. A path ending in sublime text.exe still finds the template named sublimetext.exe.
    const Case cases[] = {
        {"C:\\Program Files\\Notepad++\\notepad++.exe", "notepad++.exe"},
        {"C:/Tools/Sublime Text/sublime text.exe", "sublimetext.exe"},
        {"C:\\Windows\\EXPLORER.EXE", "explorer.exe"},
        {"notepad.exe", "notepad.exe"},
        {"/usr/bin/gvim", "gvim"},
        {"/usr/bin/code", "code"},
        {"/usr/local/bin/subl", "subl"},
        {"/usr/bin/kate", "kate"},
        {"/usr/bin/gedit", "gedit"},
        {"/opt/Qt/Tools/QtCreator/bin/qtcreator", "qtcreator"},
        {"/usr/bin/emacs", "emacs"},
        {"/usr/bin/vim", "vim"},
        {"/usr/bin/vim.basic", nullptr},
        {"/usr/bin/gvim/", nullptr},
        {"/home/u/code.d/other", nullptr},
        // The last backslash wins over slashes after it.
        {"C:\\dir/sub\\kate", "kate"},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        const Settings_Application::exeparm_t *parm = app.findExeParm(QString::fromUtf8(c.path));
        if (!c.found) {
            EXPECT_EQ(parm, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(parm, nullptr) << c.path;
        EXPECT_EQ(parm->name, QString::fromLatin1(c.found)) << c.path;
    }
}

TEST_F(ExeParmsTest, UserFileReplacesInPlaceAndAdds)
{
    // The first entry has spaces around its name and parameters and replaces notepad++.exe where
    // it stands. The second differs only in case, so it is appended, as is mytool. Unknown tags
    // are ignored, and the wrongly named element adds nothing.
    writeUserFile(exeparmsDocument(R"(
        <exeparm><name> notepad++.exe </name><parms> -multiInst %FILE% </parms><checkout>1</checkout></exeparm>
        <exeparm><name>Notepad++.exe</name><parms>other</parms></exeparm>
        <exeparm><name>mytool</name><parms>%FILE%</parms><icon>mytool.png</icon><checkout>2</checkout><colour>x</colour></exeparm>
        <notexeparm><name>skipped</name></notexeparm>)"));
    const Settings_Application &app = initialised();
    ASSERT_EQ(app.exeparms.size(), 41u);
    // Index one is where the embedded notepad++.exe stood, so the user's entry took its place
    // there.
    EXPECT_EQ(app.exeparms[1].name, QStringLiteral("notepad++.exe"));
    EXPECT_EQ(app.exeparms[1].parms, QStringLiteral("-multiInst %FILE%"));
    EXPECT_TRUE(app.exeparms[1].checkout);
    // The template of the other case comes later, so the look-up still finds the first.
    const Settings_Application::exeparm_t *found = app.findExeParm(QStringLiteral("NOTEPAD++.EXE"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->parms, QStringLiteral("-multiInst %FILE%"));
    EXPECT_EQ(app.findExeParm(QStringLiteral("skipped")), nullptr);

    // The icon named in the user file is looked for in the executable's own folder.
    EXPECT_EQ(registry->exeParmIconPath(QStringLiteral("/opt/t/mytool")), QStringLiteral("/opt/t/mytool.png"));
    // A checkout value of 2 does not count as set.
    EXPECT_FALSE(registry->exeParmCheckout(QStringLiteral("/opt/t/mytool")));
    EXPECT_TRUE(registry->exeParmCheckout(QStringLiteral("/x/notepad++.exe")));
}

TEST_F(ExeParmsTest, CheckoutFlagText)
{
    struct Case {
        const char *text;
        bool checkout;
    };
    // The text is trimmed and must read as the number one. Anything else, words included, gives
    // false.
    const Case cases[] = {{"1", true}, {" 1 ", true}, {"01", true}, {"2", false}, {"true", false}, {"", false}, {"0", false}};
    for (const Case &c : cases) {
        writeUserFile(exeparmsDocument("<exeparm><name>t</name><checkout>" + QByteArray(c.text) + "</checkout></exeparm>"));
        const Settings_Application::exeparm_t *parm = initialised().findExeParm(QStringLiteral("t"));
        ASSERT_NE(parm, nullptr) << c.text;
        EXPECT_EQ(parm->checkout, c.checkout) << c.text;
    }
}

TEST_F(ExeParmsTest, BadUserFilesAddWhatWasReadBeforeTheFault)
{
    struct Case {
        const char *name;
        QByteArray text;
        size_t count;
    };
    // An empty file, or one with another root, adds nothing. When parsing fails, each entry closed
    // before the fault is added, which is why a gives 40. The entry the fault interrupts is
    // dropped, so the broken explorer.exe entry never changes the embedded one.
    const Case cases[] = {
        {"empty", "", 39},
        {"other root", "<settings><exeparm><name>a</name></exeparm></settings>", 39},
        {"truncated", "<exeparms><exeparm><name>a</name></exeparm><exeparm><name>b</name><parms>x", 40},
        {"mismatched", "<exeparms><exeparm><name>a</name></exeparm><exeparm><name>explorer.exe</parms></exeparm></exeparms>", 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeUserFile(c.text);
        const Settings_Application &app = initialised();
        EXPECT_EQ(app.exeparms.size(), c.count);
        // A template cut short by the fault never replaces an embedded one.
        EXPECT_EQ(app.exeparms[0].parms, QStringLiteral("/select,%FILE%"));
    }
}

TEST_F(ExeParmsTest, RegistryLookUps)
{
    initialised();
    struct Case {
        const char *path;
        const char *parameters;
        const char *iconPath;
    };
    // The p4.exe template points the icon to p4v.exe in the same folder, keeping the path's own
    // separators. notepad.exe and unknown programs use the executable itself as the icon, and an
    // unknown program gets empty parameters.
    const Case cases[] = {
        {"C:/Perforce/p4.exe", "edit %FILE%", "C:/Perforce/p4v.exe"},
        {"C:\\Perforce\\p4.exe", "edit %FILE%", "C:\\Perforce\\p4v.exe"},
        {"p4.exe", "edit %FILE%", "p4v.exe"},
        {"C:/Windows/notepad.exe", "%FILE%", "C:/Windows/notepad.exe"},
        {"/usr/bin/unknown", "", "/usr/bin/unknown"},
    };
    for (const Case &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(registry->exeParmParameters(path), QString::fromUtf8(c.parameters)) << c.path;
        EXPECT_EQ(registry->exeParmIconPath(path), QString::fromUtf8(c.iconPath)) << c.path;
        // None of the embedded templates asks for checkout.
        EXPECT_FALSE(registry->exeParmCheckout(path)) << c.path;
    }
}

} // namespace
