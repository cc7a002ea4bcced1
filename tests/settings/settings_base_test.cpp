#include "settings/settings_base.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeRoot(const QString &path, const QString &text, bool bodyResult = true)
{
    return Settings_Base::saveXmlFile(path, [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("root"));
        xml.writeTextElement(QStringLiteral("value"), text);
        xml.writeEndElement();
        return bodyResult;
    });
}

TEST(SettingsBaseSaveXml, WritesDeclarationTabsAndBody)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/folder/a.settings"));
    ASSERT_TRUE(writeRoot(path, QStringLiteral("x<y")));
    const QByteArray text = readAll(path);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n\t<value>x&lt;y</value>\n</root>"))
        << text.constData();
}

TEST(SettingsBaseSaveXml, FailuresKeepThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.settings"));
    ASSERT_TRUE(writeRoot(path, QStringLiteral("first")));
    const QByteArray before = readAll(path);

    // The body gives up half-way: nothing of it may reach the file.
    EXPECT_FALSE(writeRoot(path, QStringLiteral("second"), false));
    EXPECT_EQ(readAll(path), before);

    // A folder that cannot exist (its parent is a regular file) fails, even for root.
    const QString blocked = dir.filePath(QStringLiteral("a.settings/inner.settings"));
    EXPECT_FALSE(writeRoot(blocked, QStringLiteral("x")));
    EXPECT_EQ(readAll(path), before);

    EXPECT_FALSE(writeRoot(QString(), QStringLiteral("x")));
}

} // namespace
