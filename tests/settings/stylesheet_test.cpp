#include "settings/settings_style.h"

#include "settings/styleinstall.h"

#include "support/temp_config.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// QSS_02 is missing; QSS_07 is stored as "#FF0000" (red) and must come out in lower case.
const QByteArray kTheme =
    "<Tarnelo><LexerStyles><LexerType name=\"global\">"
    "<WordsStyle name=\"QSS_01\" bgColor=\"#111111\"/><WordsStyle name=\"QSS_03\" bgColor=\"#333333\"/>"
    "<WordsStyle name=\"QSS_04\" bgColor=\"#444444\"/><WordsStyle name=\"QSS_05\" bgColor=\"#555555\"/>"
    "<WordsStyle name=\"QSS_06\" bgColor=\"#666666\"/><WordsStyle name=\"QSS_07\" bgColor=\"#FF0000\"/>"
    "</LexerType></LexerStyles></Tarnelo>";

// Each test gets its own temporary configuration folder and a Settings_Style that has read the
// theme file t.xml.
class StyleSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/t.xml")), kTheme));
        ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/bare.xml")),
                                   "<Tarnelo><LexerType name=\"cpp\"/></Tarnelo>"));
        // The order matters: init, then the chosen file, then read; the assertion below shows the
        // current name is "t", the file name without ".xml".
        store.init();
        store.selectedFile = QStringLiteral("t.xml");
        store.read();
        ASSERT_EQ(store.currentName, QStringLiteral("t"));
        // A known marker: tests compare against it to prove applyQss did not replace the sheet.
        qApp->setStyleSheet(QStringLiteral("/* before */"));
    }
    // Cleared so a sheet set here does not reach later tests in the same process.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // For theme "t" the template is styles/qss/basestyle_t.qss and the output, below,
    // styles/qss/t.qss, both under the configuration folder.
    QString templatePath() const { return config.path(QStringLiteral("styles/qss/basestyle_") + store.currentName + QStringLiteral(".qss")); }
    QString outputPath() const { return config.path(QStringLiteral("styles/qss/") + store.currentName + QStringLiteral(".qss")); }

    // Writes the template, prepares, applies and returns what was written; EXPECT rather than
    // ASSERT because gtest's ASSERT macros only work in functions returning void.
    QByteArray fill(const QByteArray &text)
    {
        EXPECT_TRUE(writeFileBytes(templatePath(), text));
        store.prepareQss();
        store.applyQss();
        return readFileBytes(outputPath());
    }

    TempConfig config;
    Settings_Style store;
};

struct FillCase {
    const char *name;
    QByteArray text;
    QByteArray expected;
};

class FillTest : public StyleSheetTest, public ::testing::WithParamInterface<FillCase>
{
};

// The output file and the sheet applied to qApp must both equal the expected bytes.
TEST_P(FillTest, ReplacesOnlyPlaceholders)
{
    const FillCase c = GetParam();
    const QByteArray out = fill(c.text);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(c.expected));
}

// Only exactly "<0" plus a digit 1–7 plus ">" counts. For example, "<0<01>" keeps the leading "<0"
// and gives "<0#111111". <02>, missing from the theme, disappears. <07>'s "#FF0000" comes out
// "#ff0000". Other bytes, UTF-8 included, pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Templates, FillTest, ::testing::Values(
    FillCase{"NoPlaceholders", "QWidget { color: red; }\n", "QWidget { color: red; }\n"},
    FillCase{"Empty", "", ""},
    FillCase{"ByPosition", "<03> <01> <03>", "#333333 #111111 #333333"},
    FillCase{"MissingStyleRemoves", "a<02>b<02>", "ab"},
    FillCase{"LowerCase", "x: <07>;", "x: #ff0000;"},
    FillCase{"Adjacent", "<01><01><04>", "#111111#111111#444444"},
    FillCase{"Nested", "<<01>>", "<#111111>"},
    FillCase{"Overlap", "<0<01>", "<0#111111"},
    FillCase{"NotPlaceholders", "<08> <00> <1> < 01> <0A> <01 >", "<08> <00> <1> < 01> <0A> <01 >"},
    FillCase{"AllSeven", "<01><02><03><04><05><06><07>", "#111111#333333#444444#555555#666666#ff0000"},
    FillCase{"Utf8Around", "\xc3\xa9<05>\xc3\xbc", "\xc3\xa9#555555\xc3\xbc"},
    FillCase{"AtEnd", "end<06>", "end#666666"}),
    [](const auto &info) { return std::string(info.param.name); });

// bare.xml holds only a cpp lexer, so no QSS_nn value exists and each placeholder is dropped;
// templatePath follows the new current name.
TEST_F(StyleSheetTest, ThemeWithoutGlobalLexerRemovesEveryPlaceholder)
{
    store.selectStyle(QStringLiteral("bare.xml"));
    EXPECT_EQ(fill("a<01>b<07>c"), QByteArray("abc"));
}

// Prepared once, then the template is rewritten without preparing again; each apply must still
// replace only real placeholders in the new bytes, shown by comparing with a plain text replace.
TEST_F(StyleSheetTest, ChangedTemplateNeverGetsOrdinaryBytesReplaced)
{
    ASSERT_TRUE(writeFileBytes(templatePath(), "QWidget { color: <01>; background: <04>; }"));
    store.prepareQss();
    // The template changes without a new prepare: records now point at other bytes or past the end.
    for (const QByteArray &next : {QByteArray("<03>"), QByteArray("0123456789012345678901234567890123456789<05>"),
                                   QByteArray("short"), QByteArray("QWidget { color: <04>; background: <01>; }")}) {
        ASSERT_TRUE(writeFileBytes(templatePath(), next));
        store.applyQss();
        QByteArray expected = next;
        expected.replace("<01>", "#111111").replace("<03>", "#333333").replace("<04>", "#444444").replace("<05>", "#555555");
        EXPECT_EQ(readFileBytes(outputPath()), expected) << next.constData();
    }
}

// applyQss rewrites the output from the template both after it was deleted and after it was
// overwritten with other bytes.
TEST_F(StyleSheetTest, OutputIsRewrittenAtEveryApply)
{
    fill("a<01>");
    ASSERT_TRUE(QFile::remove(outputPath()));
    store.applyQss();
    EXPECT_EQ(readFileBytes(outputPath()), QByteArray("a#111111"));
    ASSERT_TRUE(writeFileBytes(outputPath(), "stale"));
    store.applyQss();
    EXPECT_EQ(readFileBytes(outputPath()), QByteArray("a#111111"));
}

TEST_F(StyleSheetTest, MissingTemplateOrUnwritableOutputLeaveTheSheetAlone)
{
    store.prepareQss(); // no template: nothing happens
    store.applyQss();
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("/* before */"));
    EXPECT_FALSE(QFileInfo::exists(outputPath()));

    ASSERT_TRUE(writeFileBytes(templatePath(), "a<01>"));
    ASSERT_TRUE(QDir().mkpath(outputPath())); // the output's place is taken by a folder
    store.prepareQss();
    store.applyQss();
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("/* before */"));
    EXPECT_TRUE(QFileInfo(outputPath()).isDir());

    Settings_Style none;
    none.init();
    none.applyQss(); // no current theme name
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("/* before */"));
}

// Filled by captureMessage while a widget is polished, then searched for parse warnings.
QStringList g_messages;
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}

// Installs the shipped style files. For default.xml and dark.xml it then checks that placeholders
// were found and none is left in the sheet. Polishing a widget must log no parse message, and
// every url(:...) must name an existing resource, with at least one present.
TEST(InstalledStyleSheets, FillWholeParseAndNameExistingImages)
{
    TempConfig config;
    ASSERT_TRUE(installStyleFiles());
    for (const char *themeFile : {"default.xml", "dark.xml"}) {
        SCOPED_TRACE(themeFile);
        Settings_Style store;
        store.init();
        store.selectedFile = QLatin1String(themeFile);
        store.read();
        store.prepareQss();
        EXPECT_FALSE(store.qssPlaceholders.empty());
        store.applyQss();
        const QString sheet = qApp->styleSheet();
        ASSERT_FALSE(sheet.isEmpty());
        EXPECT_FALSE(sheet.contains(QRegularExpression(QStringLiteral("<0[1-7]>"))));

        g_messages.clear();
        // The handler is installed only around polishing, so only messages caused by parsing the
        // sheet are caught; the previous one is put back right after.
        QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("x"), &window);
        button->setObjectName(QStringLiteral("rescan"));
        // Polishing applies the application sheet to the widgets, which makes Qt parse it.
        window.ensurePolished();
        button->ensurePolished();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_messages.filter(QStringLiteral("parse")).isEmpty()) << g_messages.join(QLatin1Char('\n')).toStdString();

        // Captures the path inside url(...) when it starts with ":", the prefix of Qt resource
        // paths.
        const QRegularExpression url(QStringLiteral("url\\((:[^)]+)\\)"));
        int images = 0;
        // images is counted in the loop's increment, once per match.
        for (auto it = url.globalMatch(sheet); it.hasNext(); ++images) {
            const QString resource = it.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(resource)) << resource.toStdString();
        }
        EXPECT_GT(images, 0);
    }
    // Leaves no installed sheet behind for later tests.
    qApp->setStyleSheet(QString());
}

} // namespace
