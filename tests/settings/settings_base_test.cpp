/*
 * Tests the helpers that Settings_Base shares with the stores. It covers writing an XML document
 * through a caller-supplied body, building paths in the configuration folder, and saving a damaged
 * file's text beside it under a free name. Output goes to in-memory QBuffer devices, and paths on
 * disk come from a TempConfig.
 */
#include "settings/settings_base.h"

#include "settings/apppaths.h"
#include "settings/support/temp_config.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The text x<y needs escaping. bodyResult is what the body callback returns, which lets a case
// make the body report failure.
bool writeRoot(QIODevice *device, bool bodyResult = true)
{
    return Settings_Base::writeXmlDocument(device, [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("root"));
        xml.writeTextElement(QStringLiteral("value"), QStringLiteral("x<y"));
        xml.writeEndElement();
        return bodyResult;
    });
}

TEST(SettingsBaseXml, WritesDeclarationTabsAndBody)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(writeRoot(&buffer));
    // Shows the whole format: the declaration, a newline, one tab per nesting level, the escaped
    // <, and a trailing newline.
    EXPECT_EQ(bytes, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n\t<value>x&lt;y</value>\n</root>\n"));
}

TEST(SettingsBaseXml, FailuresAreReported)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    EXPECT_FALSE(writeRoot(&buffer, false)); // the body gave up

    QBuffer readOnly(&bytes);
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    // A device opened read-only and a null device are both reported as failures.
    EXPECT_FALSE(writeRoot(&readOnly));
    EXPECT_FALSE(writeRoot(nullptr));

    // A device that stops taking bytes part-way: a full disk, as far as the writer can tell.
    TempConfig config;
    ASSERT_TRUE(config.isValid());
    QFile file(config.root() + QStringLiteral("/limited.xml"));
    // Unbuffered, so each write reaches the file at once; with a 16-byte limit the failure shows
    // up during writing rather than at a later flush.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    {
        FileSizeLimit limit(16);
        EXPECT_FALSE(writeRoot(&file));
    }
}

// With false, configFilePath only builds the path and leaves the folder uncreated; with true it
// also creates the folder.
TEST(SettingsBasePaths, ConfigFilePathNeedsTheFolderTable)
{
    TempConfig config;
    ASSERT_TRUE(config.isValid());
    const QString inConfig = Settings_Base::configFilePath(false, QStringLiteral("a.settings"));
    EXPECT_EQ(inConfig, config.configDir() + QStringLiteral("/a.settings"));
    EXPECT_FALSE(QDir(config.configDir()).exists()); // readers never create the folder
    Settings_Base::configFilePath(true, QStringLiteral("a.settings"));
    EXPECT_TRUE(QDir(config.configDir()).exists());

    // Without a configuration folder there is no path, rather than one relative to the
    // working folder.
    const QString saved = g_appPaths[APPPATH_CONFIG];
    g_appPaths[APPPATH_CONFIG].clear();
    // An empty table entry gives an empty path for both modes.
    EXPECT_TRUE(Settings_Base::configFilePath(false, QStringLiteral("a.settings")).isEmpty());
    EXPECT_TRUE(Settings_Base::configFilePath(true, QStringLiteral("a.settings")).isEmpty());
    g_appPaths[APPPATH_CONFIG] = saved;
}

// The copy goes to name.bad, or if that is taken, to the lowest free name.N.bad counting from 2,
// and its path is returned. An existing copy with the same bytes is reused rather than duplicated.
// Earlier copies and the original file stay untouched.
TEST(SettingsBasePaths, MalformedCopiesKeepEveryEarlierCopy)
{
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, QByteArray>> earlier; // suffix, text
        const char *made;                                           // suffix of the copy
    };
    const QByteArray text = "<settings><gro";
    const Case cases[] = {
        {"no copy yet", {}, ".bad"},
        {"an older copy", {{".bad", "older"}}, ".2.bad"},
        {"two older copies", {{".bad", "older"}, {".2.bad", "old"}}, ".3.bad"},
        {"a gap is filled", {{".bad", "older"}, {".3.bad", "old"}}, ".2.bad"},
        {"the same text is kept once", {{".bad", "older"}, {".2.bad", text}}, ".2.bad"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempConfig config;
        ASSERT_TRUE(config.isValid());
        const QString path = config.root() + QStringLiteral("/user.settings");
        for (const auto &copy : c.earlier)
            ASSERT_TRUE(writeFileBytes(path + QLatin1String(copy.first), copy.second));
        ASSERT_TRUE(writeFileBytes(path, text));
        EXPECT_EQ(Settings_Base::keepMalformedCopy(path), path + QLatin1String(c.made));
        EXPECT_EQ(readFileBytes(path + QLatin1String(c.made)), text);
        for (const auto &copy : c.earlier)
            EXPECT_EQ(readFileBytes(path + QLatin1String(copy.first)), copy.second) << copy.first;
        EXPECT_EQ(readFileBytes(path), text);
    }
}

} // namespace
