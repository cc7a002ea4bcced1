/*
 * Exercises Settings_Style with gtest against a temporary configuration folder. The tests cover
 * installing the theme files, parsing theme XML and the shared keyword file into StyleSet_t maps
 * of lexers and styles, reading the styles folder and choosing the current set, writing and saving
 * themes, and the look-up helpers. Input is either built in memory with theme() and keywords() and
 * fed to readStyleFile through readTheme, or written under the TempConfig and read through load().
 * Parameterised suites derive from the StyleTest fixture to run tables of colour texts, broken
 * files and save cases. Dialogs raised while reading are answered by ModalAnswerer, so no test
 * waits on a modal box.
 */
#include "settings/settings_style.h"

#include "settings/apppaths.h"
#include "settings/colors.h"
#include "settings/styleinstall.h"

#include "support/modal_answerer.h"
#include "support/temp_config.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

using Lexer_t = Settings_Style::Lexer_t;
using Style_t = Settings_Style::Lexer_t::Style_t;
using StyleSet_t = Settings_Style::StyleSet_t;

// Wraps lexer markup in an XML declaration, the given root element and a LexerStyles element. The
// root parameter lets a test show that the reader accepts any root name. The parts are joined as
// raw bytes, so callers pass markup, not escaped text.
QByteArray theme(const QByteArray &lexers, const QByteArray &root = "Tarnelo")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + "><LexerStyles>" + lexers + "</LexerStyles></" + root
        + ">\n";
}

// Builds a keyword file whose Languages element holds the given markup. Its declaration carries no
// encoding, unlike theme().
QByteArray keywords(const QByteArray &languages)
{
    return "<?xml version=\"1.0\"?>\n<Tarnelo><Languages>" + languages + "</Languages></Tarnelo>\n";
}

// Reads bytes as one theme file (the keyword file of the configuration folder applies).
StyleSet_t readTheme(Settings_Style &store, const QByteArray &bytes, bool *keywordError = nullptr)
{
    // QBuffer is built from a pointer to a non-const QByteArray, so the bytes are copied first.
    // The copy and the buffer are both locals, so they outlive the read.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    // Text mode has Qt translate line endings during the read, as it would for a theme file opened
    // from disk in the same mode.
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    StyleSet_t set;
    // The set is named before the read, as a set taken from the folder would be.
    set.fileName = QStringLiteral("t.xml");
    // The result reports trouble with the keyword file, as the keyword tests check. A broken theme
    // does not set it; it only leaves fewer lexers in the set.
    const bool error = store.readStyleFile(&buffer, set);
    if (keywordError)
        *keywordError = error;
    return set;
}

// Matches lexers by name look-up and styles by position. Index, keyword lists, pending edits and
// the extension map are not compared, so only what a theme file carries is checked.
void expectSameStyles(const StyleSet_t &a, const StyleSet_t &b)
{
    // A failed ASSERT returns from this helper only, so the calling test's later checks still run
    // after a size mismatch.
    ASSERT_EQ(a.lexers.size(), b.lexers.size());
    for (const auto &entry : a.lexers) {
        // Names the lexer in any failure below, since the lexer loop alone would not show which
        // one differed.
        SCOPED_TRACE(entry.first.toStdString());
        auto it = b.lexers.find(entry.first);
        ASSERT_NE(it, b.lexers.end());
        const Lexer_t &x = entry.second;
        const Lexer_t &y = it->second;
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.desc, y.desc);
        EXPECT_EQ(x.lexer, y.lexer);
        EXPECT_EQ(x.ext, y.ext);
        EXPECT_EQ(x.preprocessor, y.preprocessor);
        ASSERT_EQ(x.styles.size(), y.styles.size());
        for (size_t i = 0; i < x.styles.size(); ++i) {
            const Style_t &s = x.styles[i];
            const Style_t &t = y.styles[i];
            EXPECT_EQ(s.name, t.name);
            EXPECT_EQ(s.styleID, t.styleID);
            EXPECT_EQ(s.fontName, t.fontName);
            EXPECT_EQ(s.fontStyle, t.fontStyle);
            EXPECT_EQ(s.fontSize, t.fontSize);
            EXPECT_EQ(s.fgColor, t.fgColor);
            EXPECT_EQ(s.bgColor, t.bgColor);
            EXPECT_EQ(s.keywordClass, t.keywordClass);
        }
    }
}

// Base fixture for every test here, including the parameterised ones, which take their config and
// store from it.
class StyleTest : public ::testing::Test
{
protected:
    // A fatal failure here skips both store.init() and the test body, so no test runs against a
    // config that failed to set up.
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        store.init();
    }

    // The registry's load: flags 2, the chosen file, then read.
    bool load(const QString &selected = QStringLiteral("default.xml"))
    {
        // The flags are assigned, not or-ed in, so a second load in the same test starts from the
        // same state as the first.
        store.flags = Settings_Style::FLAG_READ_PENDING;
        store.selectedFile = selected;
        // read() returns false when the read failed and showed an error (no themes, broken keyword
        // file, folder that cannot be made). It returns true otherwise, even when selectedFile
        // names no set.
        return store.read();
    }

    // config is declared before store, so the temporary folder exists before the store is built
    // and is destroyed after it.
    TempConfig config;
    Settings_Style store;
};

// ---- the installed themes -------------------------------------------------------------------

TEST_F(StyleTest, InstalledThemesHoldEveryNamedStyleAndCommonLexers)
{
    // Installing into the empty config folder gives the two themes that load() then reads,
    // choosing default.xml.
    ASSERT_TRUE(installStyleFiles());
    ASSERT_TRUE(load());
    // The two sets come in file-name order, and currentSet points at the chosen element of
    // styleSets. currentName is the file name without ".xml".
    ASSERT_EQ(store.styleSets.size(), 2u);
    EXPECT_EQ(store.styleSets[0].fileName, QStringLiteral("dark.xml"));
    EXPECT_EQ(store.styleSets[1].fileName, QStringLiteral("default.xml"));
    ASSERT_EQ(store.currentSet, &store.styleSets[1]);
    EXPECT_EQ(store.currentName, QStringLiteral("default"));

    // Every installed theme must define each of these global styles under exactly this name.
    // findWordsStyleConst matches case-sensitively, as LookupsAndColourNames shows for
    // findWordsStyle.
    const char *const named[] = {
        "SOURCE", "SOURCE_EDITABLE", "SOURCE_NON_EDITABLE", "SOURCE_DRAG_HIGHLIGHT", "SOURCE_BRACELIGHT",
        "SOURCE_BRACEBAD", "SOURCE_CURRENT", "SOURCE_OVERRIDESTYLE", "SOURCE_MARGIN", "SOURCE_HIGHLIGHT",
        "SOURCE_ARROW", "SOURCE_HIGHLIGHT_LINE", "SOURCE_FOLDER", "RESULTS", "RESULTS_HIGHLIGHT",
        "RESULTS_HIGHLIGHT_LINE", "MULTI_SEARCH", "MULTI_REPLACE", "MULTI_REMOVE", "MULTI_SELECT",
        "MULTI_STEPVIEW", "MULTI_STEPSOURCE", "QSS_01", "QSS_02", "QSS_03", "QSS_04", "QSS_05", "QSS_06", "QSS_07"};
    // A named font must be installed on the machine running the test. An empty font name is always
    // accepted.
    const QStringList families = QFontDatabase().families();
    for (const StyleSet_t &set : store.styleSets) {
        SCOPED_TRACE(set.fileName.toStdString());
        // globalLexer yields the lexer named "global", or null when the set has none.
        const Lexer_t *global = Settings_Style::globalLexer(&set);
        ASSERT_NE(global, nullptr);
        for (const char *name : named)
            EXPECT_NE(Settings_Style::findWordsStyleConst(global, QLatin1String(name)), nullptr) << name;
        // The lexers map holds each name at most once, so count() is 0 or 1, and 1 means the lexer
        // is present.
        for (const char *lexer : {"cpp", "python", "html", "xml", "css", "bash", "cmake", "java", "javascript"})
            EXPECT_EQ(set.lexers.count(QLatin1String(lexer)), 1u) << lexer;
        // The map key and the lexer field can differ: the html entry is drawn by the hypertext
        // lexer.
        EXPECT_EQ(set.lexers.at(QStringLiteral("html")).lexer, QStringLiteral("hypertext"));
        EXPECT_TRUE(set.lexers.at(QStringLiteral("cpp")).preprocessor);
        // extensionMap maps a file suffix to a lexer name, so both "cpp" and "h" lead to the cpp
        // lexer.
        EXPECT_EQ(set.extensionMap.at(QStringLiteral("cpp")), QStringLiteral("cpp"));
        EXPECT_EQ(set.extensionMap.at(QStringLiteral("h")), QStringLiteral("cpp"));
        EXPECT_EQ(set.extensionMap.at(QStringLiteral("py")), QStringLiteral("python"));
        EXPECT_EQ(set.extensionMap.at(QStringLiteral("htm")), QStringLiteral("html"));
        EXPECT_FALSE(set.lexers.at(QStringLiteral("cpp")).language.keywords.empty());
        for (const auto &entry : set.lexers) {
            // Every keyword list a style names is one its lexer has.
            for (const Style_t &style : entry.second.styles) {
                EXPECT_TRUE(style.fontName.isEmpty() || families.contains(style.fontName)) << style.fontName.toStdString();
                if (style.keywordClass.isEmpty())
                    continue;
                // Each keyword entry pairs a word list with its class name, so a style's
                // keywordClass is matched against the second member.
                const auto &lists = entry.second.language.keywords;
                EXPECT_TRUE(std::any_of(lists.begin(), lists.end(),
                                        [&](const auto &p) { return p.second == style.keywordClass; }))
                    << entry.first.toStdString() << " " << style.keywordClass.toStdString();
            }
        }
    }
    // Both themes style the same lexers with the same styles.
    ASSERT_EQ(store.styleSets[0].lexers.size(), store.styleSets[1].lexers.size());
    // Style counts are compared lexer by lexer, looked up by name, so a lexer that only one theme
    // has makes at() throw.
    for (const auto &entry : store.styleSets[0].lexers)
        EXPECT_EQ(entry.second.styles.size(), store.styleSets[1].lexers.at(entry.first).styles.size());
}

// Once a styles folder exists, install writes no theme into it and no keyword file beside it, and
// still reports success.
TEST_F(StyleTest, InstallLeavesAnExistingStylesFolderAlone)
{
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/mine.xml")), theme("")));
    ASSERT_TRUE(installStyleFiles());
    EXPECT_EQ(QDir(config.path(QStringLiteral("styles"))).entryList(QDir::Files), QStringList{QStringLiteral("mine.xml")});
    EXPECT_FALSE(QFileInfo::exists(config.path(QStringLiteral("styles_keywords.xml"))));

    // A fresh folder whose place is taken by a file: nothing installed, failure reported.
    TempConfig other;
    // A plain file at the application's config folder in the second temporary root makes every
    // folder below it impossible to create, so install must fail.
    ASSERT_TRUE(writeFileBytes(other.root() + QStringLiteral("/config/Tarnelo"), "file"));
    EXPECT_FALSE(installStyleFiles());
}

// A styles folder made by an earlier version: the templates nobody edited are renewed, so the
// window gets this version's look; an edited one stays as the user left it.
TEST_F(StyleTest, InstallRenewsOnlyTemplatesThatAnEarlierVersionInstalledUnedited)
{
    // Reads a template as built into the resources. It is empty when the resource is absent, which
    // the guard loop below rejects.
    const auto shipped = [](const char *name) {
        QFile file(QStringLiteral(":/stylefiles/styles/qss/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Reads the fixture copy of a template as first installed: "basestyle_dark.qss" becomes
    // "basestyle_dark_first.qss" in the fixture folder.
    const auto first = [](const char *name) {
        return readFileBytes(QStringLiteral(STYLE_FIXTURES "/") + QString::fromLatin1(name).replace(
                                 QStringLiteral(".qss"), QStringLiteral("_first.qss")));
    };
    ASSERT_TRUE(installStyleFiles());
    // A first-install template with one extra rule no longer matches an unedited install, so
    // install must leave it alone.
    const QByteArray edited = first("basestyle_dark.qss") + "\nQPushButton { font-weight: bold; }\n";
    const struct {
        const char *name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"basestyle_default.qss", first("basestyle_default.qss"), shipped("basestyle_default.qss")},
        {"basestyle_dark.qss", edited, edited},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Guards against an empty resource or fixture, which would let the byte comparison below
        // pass vacuously.
        ASSERT_FALSE(c.before.isEmpty());
        ASSERT_FALSE(c.after.isEmpty());
        // Replaces the freshly installed templates with the old or edited content, imitating a
        // folder left by an earlier install.
        ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/qss/") + QLatin1String(c.name)), c.before));
    }
    // The styles folder exists now, so this second install can only renew templates, not install
    // from scratch.
    ASSERT_TRUE(installStyleFiles());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readFileBytes(config.path(QStringLiteral("styles/qss/") + QLatin1String(c.name))), c.after);
    }
}

// A keyword file without a styles folder: install creates the folder, keeps the keyword file byte
// for byte and adds nothing else at the config root.
TEST_F(StyleTest, InstallKeepsAnExistingKeywordFile)
{
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles_keywords.xml")), keywords("")));
    ASSERT_TRUE(installStyleFiles());
    EXPECT_EQ(readFileBytes(config.path(QStringLiteral("styles_keywords.xml"))), keywords(""));
    EXPECT_TRUE(QFileInfo::exists(config.path(QStringLiteral("styles/qss/basestyle_dark.qss"))));
    // Listing every entry, not just files, also catches any stray folder install might leave.
    const QStringList entries = QDir(config.configDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("styles"), QStringLiteral("styles_keywords.xml")}));
}

// ---- reading theme files --------------------------------------------------------------------

struct ColorCase {
    const char *text;
    // Expected value with red in the low byte. For example, "#123456" reads red 0x12, green 0x34
    // and blue 0x56, giving 0x563412.
    unsigned bgr;
};

// Inherits StyleTest for its config and store, and adds the ColorCase parameter.
class ColorTextTest : public StyleTest, public ::testing::WithParamInterface<ColorCase>
{
};

TEST_P(ColorTextTest, ColourTextsReadAsScintillaOrder)
{
    const ColorCase c = GetParam();
    // The same text goes into fgColor and bgColor, so both attributes are checked through one
    // case.
    const StyleSet_t set = readTheme(store, theme("<LexerType name=\"a\"><WordsStyle name=\"s\" fgColor=\"" + QByteArray(c.text)
                                                  + "\" bgColor=\"" + QByteArray(c.text) + "\"/></LexerType>"));
    ASSERT_EQ(set.lexers.at(QStringLiteral("a")).styles.size(), 1u);
    const Style_t &s = set.lexers.at(QStringLiteral("a")).styles[0];
    EXPECT_EQ(static_cast<unsigned>(s.fgColor), c.bgr);
    EXPECT_EQ(static_cast<unsigned>(s.bgColor), c.bgr);
}

// A text that starts with '#' has every '#' dropped, so "#FF#0000" reads as FF0000, while
// "1#23456" keeps its '#' and reads as 0. Empty, non-hex, negative and over-long texts give 0. So
// does a value at or above 0x80000000. A value that fits keeps only its low three bytes, so
// "#7F123456" reads like "#123456".
INSTANTIATE_TEST_SUITE_P(Texts, ColorTextTest, ::testing::Values(
    ColorCase{"#FF0000", 0x0000FFu},
    ColorCase{"FF0000", 0x0000FFu},
    ColorCase{"#FF#0000", 0x0000FFu},
    ColorCase{"#ff0000", 0x0000FFu},
    ColorCase{"#0000ff", 0xFF0000u},
    ColorCase{"#123456", 0x563412u},
    ColorCase{"1#23456", 0u},          // "#" removed only when the text starts with one
    ColorCase{"", 0u},
    ColorCase{"#", 0u},
    ColorCase{"#zz0000", 0u},
    ColorCase{"-FF", 0u},
    ColorCase{"#80000000", 0u},        // does not fit in 31 bits
    ColorCase{"#7F123456", 0x563412u}, // fits: the top byte is dropped
    ColorCase{"#FFFFFFFFFFFFFFFFFFFF", 0u}));

// Checks that each attribute is read and that a missing or unusable one falls back to 0 or empty.
TEST_F(StyleTest, ThemeFileFieldsAndDefaults)
{
    // Holds one fully specified style, one bare style, a nested Comment, a style with unusable
    // numbers, and styleIDs just outside 0 to 255. It ends with lexers whose preprocessor is "2"
    // or missing.
    const StyleSet_t set = readTheme(store, theme(
        "<LexerType name=\"cpp\" desc=\"C\" lexer=\"cpp\" ext=\"c h\" preprocessor=\"1\">"
        "<WordsStyle name=\"KW\" styleID=\"5\" fontName=\"DejaVu Sans Mono\" fontStyle=\"3\" fontSize=\"11\""
        " fgColor=\"#0000FF\" bgColor=\"#FFFFFF\" keywordClass=\"instre1\"/>"
        "<WordsStyle name=\"BARE\"/>"
        "<Comment><WordsStyle name=\"NESTED\"/></Comment>"
        "<WordsStyle name=\"HUGE\" styleID=\"7\" fontSize=\"99999999\" fontStyle=\"x\"/>"
        "<WordsStyle name=\"OUTSIDE\" styleID=\"256\"/><WordsStyle name=\"NEGATIVE\" styleID=\"-1\"/>"
        "</LexerType>"
        "<LexerType name=\"p2\" preprocessor=\"2\"/><LexerType name=\"p0\"/>"));
    const Lexer_t &cpp = set.lexers.at(QStringLiteral("cpp"));
    EXPECT_EQ(cpp.desc, QStringLiteral("C"));
    EXPECT_EQ(cpp.lexer, QStringLiteral("cpp"));
    EXPECT_EQ(cpp.ext, QStringLiteral("c h"));
    // index counts LexerType elements in document order: cpp is 0, p2 is 1 and p0 is 2.
    EXPECT_EQ(cpp.index, 0);
    EXPECT_TRUE(cpp.preprocessor);
    // Only the text "1" turns preprocessor on; "2" and a missing attribute both leave it off.
    EXPECT_FALSE(set.lexers.at(QStringLiteral("p2")).preprocessor);
    EXPECT_FALSE(set.lexers.at(QStringLiteral("p0")).preprocessor);
    EXPECT_EQ(set.lexers.at(QStringLiteral("p0")).index, 2);
    ASSERT_EQ(cpp.styles.size(), 3u); // NESTED is skipped with its parent, OUTSIDE and NEGATIVE dropped
    const Style_t &kw = cpp.styles[0];
    EXPECT_EQ(kw.name, QStringLiteral("KW"));
    EXPECT_EQ(kw.styleID, 5);
    EXPECT_EQ(kw.fontName, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(kw.fontStyle, 3);
    EXPECT_EQ(kw.fontSize, 11);
    // "#0000FF" has blue in the last pair, which lands in the high byte after the swap, giving
    // 0xFF0000.
    EXPECT_EQ(kw.fgColor, 0xFF0000);
    EXPECT_EQ(kw.bgColor, 0xFFFFFF);
    EXPECT_EQ(kw.keywordClass, QStringLiteral("instre1"));
    // A freshly read style has no pending edits: newFontSize -1 means no new size, and
    // pendingColors holds no flags.
    EXPECT_EQ(kw.newFontSize, -1);
    EXPECT_EQ(kw.pendingColors, 0);
    const Style_t &bare = cpp.styles[1];
    EXPECT_EQ(bare.styleID, 0);
    EXPECT_EQ(bare.fontSize, 0);
    EXPECT_EQ(bare.fontStyle, 0);
    EXPECT_EQ(bare.fgColor, 0);
    EXPECT_TRUE(bare.fontName.isEmpty());
    // A fontSize too big to read and a non-numeric fontStyle both fall back to 0, yet the style is
    // kept because its styleID is in range.
    EXPECT_EQ(cpp.styles[2].name, QStringLiteral("HUGE"));
    EXPECT_EQ(cpp.styles[2].fontSize, 0);
    EXPECT_EQ(cpp.styles[2].fontStyle, 0);
}

// Lexers are found at any depth inside LexerStyles, and the root name is not checked.
TEST_F(StyleTest, RootsDepthAndRepeatedLexers)
{
    const StyleSet_t set = readTheme(store, theme(
        "<Group><Deeper><LexerType name=\"a\" desc=\"first\"><WordsStyle name=\"x\"/></LexerType></Deeper></Group>"
        "<LexerType name=\"b\"/>"
        "<LexerType name=\"a\" desc=\"second\"/>", "Vellodrimax"));
    // A repeated name replaces the earlier entry whole: desc, styles and index all come from the
    // second "a". Its index is 2 because "b" was counted in between.
    ASSERT_EQ(set.lexers.size(), 2u);
    const Lexer_t &a = set.lexers.at(QStringLiteral("a"));
    EXPECT_EQ(a.desc, QStringLiteral("second"));
    EXPECT_EQ(a.index, 2);
    EXPECT_TRUE(a.styles.empty());

    // Without a LexerStyles element no LexerType is read, even one directly under the root.
    EXPECT_TRUE(readTheme(store, "<Other><LexerType name=\"a\"/></Other>").lexers.empty());
}

// One theme file that may be empty, not XML, cut short or mismatched, with the number of lexers
// that must survive it.
struct BrokenThemeCase {
    const char *name;
    QByteArray bytes;
    size_t lexers; // lexers that survive
};

class BrokenThemeTest : public StyleTest, public ::testing::WithParamInterface<BrokenThemeCase>
{
};

// Lexers completed or begun before the parse error are kept, and nothing after it is read.
TEST_P(BrokenThemeTest, KeepsWhatWasReadBeforeTheError)
{
    const BrokenThemeCase c = GetParam();
    const StyleSet_t set = readTheme(store, c.bytes);
    EXPECT_EQ(set.lexers.size(), c.lexers);
}

// Two small lexers, each with one style, as the base for the cut cases below.
const QByteArray kTwoLexers = theme("<LexerType name=\"a\"><WordsStyle name=\"s\" styleID=\"1\"/></LexerType>"
                                    "<LexerType name=\"b\"><WordsStyle name=\"t\" styleID=\"2\"/></LexerType>");

// "CutInSecondLexer" stops five bytes into b's style, after b's start tag, so b already counts.
// "CutAfterFirstLexer" stops just before b's start tag, leaving one lexer. A wrong closing tag
// still keeps "a", whose start tag was read. The final lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Files, BrokenThemeTest, ::testing::Values(
    BrokenThemeCase{"Empty", QByteArray(), 0},
    BrokenThemeCase{"Garbage", QByteArray("\x01\x02 not xml"), 0},
    BrokenThemeCase{"CutInSecondLexer", kTwoLexers.left(kTwoLexers.indexOf("<WordsStyle name=\"t\"") + 5), 2},
    BrokenThemeCase{"CutAfterFirstLexer", kTwoLexers.left(kTwoLexers.indexOf("<LexerType name=\"b\"")), 1},
    BrokenThemeCase{"Mismatched", theme("<LexerType name=\"a\"></Wrong>"), 1},
    BrokenThemeCase{"Complete", kTwoLexers, 2}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- keyword file ---------------------------------------------------------------------------

TEST_F(StyleTest, KeywordListsAndSuffixMap)
{
    // The keyword file mixes a doubled space in ext, a stray element between Keywords, a Language
    // nested in a Group, a Language no theme lexer has, and a second "a" after it.
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles_keywords.xml")), keywords(
        "<Language name=\"a\" ext=\"c  h\"><Keywords name=\"k1\">int long</Keywords><Other/><Keywords name=\"k2\">x</Keywords></Language>"
        "<Group><Language name=\"b\" ext=\"h py\"/></Group>"
        "<Language name=\"missing\" ext=\"zz\"/>"
        "<Language name=\"a\" ext=\"after\"><Keywords name=\"k3\">y</Keywords></Language>")));
    // Starts at true, so a false afterwards shows that readStyleFile wrote the flag.
    bool keywordError = true;
    const StyleSet_t set = readTheme(store, theme("<LexerType name=\"a\"/><LexerType name=\"b\"/>"), &keywordError);
    EXPECT_FALSE(keywordError);
    const auto &lists = set.lexers.at(QStringLiteral("a")).language.keywords;
    // Keyword lists keep file order, and elements other than Keywords are skipped.
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0], std::make_pair(QStringLiteral("int long"), QStringLiteral("k1")));
    EXPECT_EQ(lists[1], std::make_pair(QStringLiteral("x"), QStringLiteral("k2")));
    // The empty part between the two spaces of "c  h" is dropped. "h" ends up with "b" because the
    // later language overwrites the earlier suffix entry.
    const std::map<QString, QString> expected = {
        {QStringLiteral("c"), QStringLiteral("a")}, {QStringLiteral("h"), QStringLiteral("b")},
        {QStringLiteral("py"), QStringLiteral("b")}};
    EXPECT_EQ(set.extensionMap, expected); // "missing" ended the reading: no zz, no after
}

// A missing keyword file is not an error and leaves the extension map empty.
TEST_F(StyleTest, MissingOrBrokenKeywordFile)
{
    bool keywordError = true;
    StyleSet_t set = readTheme(store, theme("<LexerType name=\"a\"/>"), &keywordError);
    EXPECT_FALSE(keywordError);
    EXPECT_TRUE(set.extensionMap.empty());

    // The keyword file is cut to its first 90 bytes, so the parse breaks after the Language start
    // tag.
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles_keywords.xml")),
                               keywords("<Language name=\"a\" ext=\"c\"><Keywords name=\"k\">int</Keywords>").left(90)));
    set = readTheme(store, theme("<LexerType name=\"a\"/>"), &keywordError);
    EXPECT_TRUE(keywordError);
    // The error is reported, yet the suffix map read before the break is kept.
    EXPECT_EQ(set.extensionMap.at(QStringLiteral("c")), QStringLiteral("a"));
}

// ---- reading the folder ---------------------------------------------------------------------

TEST_F(StyleTest, NoThemesShowsTheBoxAndKeepsTheCurrentTheme)
{
    // Creates a styles folder that holds only the qss subfolder and no theme, so the read finds
    // nothing to load.
    QDir().mkpath(config.path(QStringLiteral("styles/qss")));
    QStringList seen;
    // The handler runs for each modal widget shown. It records the box's title and text, then
    // presses Ok so load() can return.
    ModalAnswerer answer({[&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        seen << box->windowTitle() << box->text();
        box->button(QMessageBox::Ok)->click();
    }});
    EXPECT_FALSE(load());
    EXPECT_EQ(answer.answered(), 1);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("Error"));
    // The message quotes the absolute path of the styles folder.
    EXPECT_EQ(seen[1], QStringLiteral("No styles found within '%1' reinstall Tarnelo version 0.9.0 or higher")
                           .arg(QDir(config.path(QStringLiteral("styles"))).absolutePath()));
    // A failed read leaves no current set and an empty current name.
    EXPECT_EQ(store.currentSet, nullptr);
    EXPECT_TRUE(store.currentName.isEmpty());
}

TEST_F(StyleTest, AStylesFolderThatCannotBeMadeSaysWhatIsInTheWay)
{
    // A file stands where the configuration folder belongs: not even root can make it.
    const QString plain = config.root() + QStringLiteral("/plain");
    ASSERT_TRUE(writeFileBytes(plain, "x"));
    // g_appPaths is global and shared by every test, so its entry is saved here and put back right
    // after load().
    const QString saved = g_appPaths[APPPATH_STYLES];
    g_appPaths[APPPATH_STYLES] = plain + QStringLiteral("/Tarnelo");
    QString seen;
    ModalAnswerer answer({[&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        seen = box->text();
        box->button(QMessageBox::Ok)->click();
    }});
    EXPECT_FALSE(load());
    // Restored before the checks, so a failed EXPECT below cannot leave the bad path for later
    // tests.
    g_appPaths[APPPATH_STYLES] = saved;
    EXPECT_EQ(answer.answered(), 1);
    // %1 stands for the plain file in both places: once in the full folder path and once as the
    // part that cannot be written.
    EXPECT_EQ(seen, QStringLiteral("The style files could not be installed in '%1/Tarnelo/styles': %1 cannot be written "
                                   "(Not a directory). The window is shown without styles until the folder can be written.")
                        .arg(plain));
}

// Checks that currentSet stays valid across reads and bad selections.
TEST_F(StyleTest, ReadingAgainKeepsTheCurrentThemeValid)
{
    ASSERT_TRUE(installStyleFiles());
    // A selected file that does not exist still gives a successful read, but no current set.
    ASSERT_TRUE(load(QStringLiteral("nosuch.xml")));
    EXPECT_EQ(store.currentSet, nullptr);
    EXPECT_TRUE(store.currentName.isEmpty());

    // selectStyle returns false both when it switches and when the name is unknown. An unknown
    // name leaves the current set as it was.
    EXPECT_FALSE(store.selectStyle(QStringLiteral("dark.xml")));
    ASSERT_NE(store.currentSet, nullptr);
    EXPECT_EQ(store.currentName, QStringLiteral("dark"));
    EXPECT_FALSE(store.selectStyle(QStringLiteral("gone.xml")));
    EXPECT_EQ(store.currentName, QStringLiteral("dark"));

    // More themes make the list grow; the current one must point into the new list.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/t%1.xml").arg(i)), theme("<LexerType name=\"x\"/>")));
    // Twenty more themes make styleSets grow, so the elements may move. The current set must be
    // found again by name rather than kept as the old pointer.
    ASSERT_TRUE(load(QStringLiteral("nosuch.xml")));
    ASSERT_NE(store.currentSet, nullptr);
    EXPECT_EQ(store.currentSet->fileName, QStringLiteral("dark.xml"));
    EXPECT_NE(Settings_Style::globalLexer(store.currentSet), nullptr);
    // 22 is the 20 added themes plus the two installed ones.
    EXPECT_EQ(store.styleSets.size(), 22u);
}

// The keyword file is read with each theme, so a broken one makes the read stop after the first
// theme in name order. That theme is still loaded and becomes current.
TEST_F(StyleTest, BrokenKeywordFileStopsTheFolderAfterThatTheme)
{
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/a.xml")), theme("<LexerType name=\"x\"/>")));
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/b.xml")), theme("<LexerType name=\"x\"/>")));
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles_keywords.xml")), "<Tarnelo><Language name=\"x\""));
    EXPECT_FALSE(load(QStringLiteral("a.xml")));
    ASSERT_EQ(store.styleSets.size(), 1u);
    EXPECT_EQ(store.currentSet, &store.styleSets[0]);
}

// ---- saving ---------------------------------------------------------------------------------

TEST_F(StyleTest, ThemeRoundTripsThroughTheWriter)
{
    ASSERT_TRUE(installStyleFiles());
    for (const char *file : {"default.xml", "dark.xml"}) {
        const QByteArray original = readFileBytes(config.path(QStringLiteral("styles/") + QLatin1String(file)));
        StyleSet_t first = readTheme(store, original);
        QByteArray written;
        QBuffer out(&written);
        out.open(QIODevice::WriteOnly);
        // writeStyleFile returns true when the whole set was written to the device.
        ASSERT_TRUE(store.writeStyleFile(&out, first));
        const StyleSet_t second = readTheme(store, written);
        expectSameStyles(first, second);
        EXPECT_EQ(second.lexers.size(), first.lexers.size());
        EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tarnelo>\n\t<LexerStyles>\n\t\t<LexerType name="));
    }
}

// Queues edits on SOURCE as a dialog would, then saves under a new name, which must write and
// commit them.
TEST_F(StyleTest, SaveUnderANewNameCommitsPendingEdits)
{
    ASSERT_TRUE(installStyleFiles());
    ASSERT_TRUE(load());
    Lexer_t *global = Settings_Style::globalLexer(store.findStyleSet(QStringLiteral("default.xml")));
    ASSERT_NE(global, nullptr);
    Style_t *source = Settings_Style::findWordsStyle(global, QStringLiteral("SOURCE"));
    ASSERT_NE(source, nullptr);
    // fontStyleSet bits are or-ed in and fontStyleClear bits are taken out, so 2 with set 1 and
    // clear 2 gives (2 | 1) & ~2 = 1. That is the value expected in the file and in memory.
    source->fontStyle = 2;
    source->newFontName = QStringLiteral("Carlito");
    source->newFontSize = 14;
    source->fontStyleSet = 1;
    source->fontStyleClear = 2;
    // Colours are held swapped, so the pending background is given in stored order and must be
    // written back as "#102030".
    source->newBgColor = swapRgbBgr(0x102030);
    source->pendingColors = Style_t::PENDING_BG;

    // The base is default.xml, so its set's pending edits are written to mine.xml and committed
    // into the base set in memory.
    ASSERT_TRUE(store.saveStyleAs(QStringLiteral("mine"), QStringLiteral("default.xml")));
    const QByteArray text = readFileBytes(config.path(QStringLiteral("styles/mine.xml")));
    EXPECT_TRUE(text.contains("<WordsStyle name=\"SOURCE\" styleID=\"32\" fontName=\"Carlito\" fontStyle=\"1\" fontSize=\"14\""
                              " fgColor=\"#1e1e1e\" bgColor=\"#102030\"/>"))
        << text.left(600).constData();
    // Memory holds the committed values, the pending marks are gone.
    EXPECT_EQ(source->fontName, QStringLiteral("Carlito"));
    EXPECT_EQ(source->fontSize, 14);
    EXPECT_EQ(source->fontStyle, 1);
    EXPECT_TRUE(source->newFontName.isEmpty());
    EXPECT_EQ(source->newFontSize, -1);
    EXPECT_EQ(source->fontStyleSet | source->fontStyleClear | source->pendingColors, 0);
    EXPECT_EQ(source->bgColor, swapRgbBgr(0x102030));
    // Not listed until the folder is read again; then it equals its base as saved.
    EXPECT_EQ(store.indexOfStyleSet(QStringLiteral("mine.xml")), -1);
    // Copied before load() replaces styleSets, which would leave any pointer into the old list
    // dangling.
    const StyleSet_t committed = *store.findStyleSet(QStringLiteral("default.xml"));
    ASSERT_TRUE(load());
    expectSameStyles(*store.findStyleSet(QStringLiteral("mine.xml")), committed);
}

// One call to saveStyleAs: the name to save as, the base set, the expected result, and the only
// file that may change.
struct SaveCase {
    const char *name;
    const char *saveAs;
    const char *base;
    bool result;
    const char *writtenFile; // "" when nothing may be written
};

class SaveStyleTest : public StyleTest, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(SaveStyleTest, WritesOnlyWhatItShould)
{
    const SaveCase c = GetParam();
    ASSERT_TRUE(installStyleFiles());
    ASSERT_TRUE(load());
    const QStringList before = QDir(config.path(QStringLiteral("styles"))).entryList(QDir::Files);
    const QByteArray darkBefore = readFileBytes(config.path(QStringLiteral("styles/dark.xml")));
    // Overwrites dark.xml on disk with text no writer produces, so any rewrite of it shows.
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/dark.xml")), "edited by hand"));

    EXPECT_EQ(store.saveStyleAs(QString::fromUtf8(c.saveAs), QString::fromUtf8(c.base)), c.result);
    QStringList after = QDir(config.path(QStringLiteral("styles"))).entryList(QDir::Files);
    // Takes a newly written file out of the listing, so the comparison shows that nothing else
    // appeared or vanished.
    if (*c.writtenFile && !before.contains(QLatin1String(c.writtenFile)))
        after.removeOne(QLatin1String(c.writtenFile));
    EXPECT_EQ(after, before);
    const QByteArray dark = readFileBytes(config.path(QStringLiteral("styles/dark.xml")));
    // dark.xml keeps its hand edit exactly when the case is not meant to write it.
    EXPECT_EQ(dark == "edited by hand", QByteArray(c.writtenFile) != "dark.xml");
    if (QByteArray(c.writtenFile) == "dark.xml") {
        // When dark.xml is rewritten it must hold the same number of styles as the installed file.
        EXPECT_EQ(dark.count("<WordsStyle"), darkBefore.count("<WordsStyle"));
    }
}

// An empty base, or one starting with a line feed, saves the named set to its own file, and ".xml"
// is added when missing. An unknown set or base returns true but writes nothing. A path, a
// subfolder or an empty name is refused with false.
INSTANTIATE_TEST_SUITE_P(Cases, SaveStyleTest, ::testing::Values(
    SaveCase{"OwnSet", "dark.xml", "", true, "dark.xml"},
    SaveCase{"OwnSetWithoutSuffix", "dark", "", true, "dark.xml"},
    SaveCase{"LineFeedBaseMeansOwn", "dark.xml", "\nx", true, "dark.xml"},
    SaveCase{"CopyOfBase", "copy", "dark.xml", true, "copy.xml"},
    SaveCase{"UnknownOwnSet", "nosuch.xml", "", true, ""},
    SaveCase{"UnknownBase", "copy", "nosuch.xml", true, ""},
    SaveCase{"PathIsRefused", "../escape", "dark.xml", false, ""},
    SaveCase{"SubfolderIsRefused", "qss/x.xml", "dark.xml", false, ""},
    SaveCase{"EmptyName", "", "dark.xml", false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A save cut short by a file-size limit must keep the old file and the pending edit.
TEST_F(StyleTest, FailedSaveKeepsThePreviousFile)
{
    ASSERT_TRUE(installStyleFiles());
    ASSERT_TRUE(load());
    const QString path = config.path(QStringLiteral("styles/dark.xml"));
    const QByteArray before = readFileBytes(path);
    // The first style of the first lexer in name order. The reference stays valid because saving
    // does not re-read the folder.
    Style_t &edited = store.findStyleSet(QStringLiteral("dark.xml"))->lexers.begin()->second.styles.front();
    const int32_t size = edited.fontSize;
    edited.newFontSize = size + 3;
    {
        // The limit is half the current file, so writing the full theme must fail. It lasts only
        // for this block.
        FileSizeLimit limit(before.size() / 2);
        EXPECT_FALSE(store.saveStyleAs(QStringLiteral("dark.xml"), QString()));
    }
    EXPECT_EQ(readFileBytes(path), before);
    // The edit stays pending, as the file does not hold it; a later save writes it.
    EXPECT_EQ(edited.fontSize, size);
    EXPECT_EQ(edited.newFontSize, size + 3);
    // With the limit gone, the same save writes the file and commits the pending size.
    EXPECT_TRUE(store.saveStyleAs(QStringLiteral("dark.xml"), QString()));
    EXPECT_EQ(edited.fontSize, size + 3);
    EXPECT_EQ(edited.newFontSize, -1);
    ASSERT_TRUE(writeFileBytes(path, before));
    // Two files remain, so the failed save left no partial or extra file in the folder.
    EXPECT_EQ(QDir(config.path(QStringLiteral("styles"))).entryList(QDir::Files).size(), 2);

    // A missing styles folder is not created by a save.
    ASSERT_TRUE(QDir(config.path(QStringLiteral("styles"))).removeRecursively());
    // Without the folder the save fails, and it does not create the folder.
    EXPECT_FALSE(store.saveStyleAs(QStringLiteral("dark.xml"), QString()));
    EXPECT_FALSE(QFileInfo::exists(config.path(QStringLiteral("styles"))));
}

// ---- look-ups and the cpp copy --------------------------------------------------------------

TEST_F(StyleTest, LookupsAndColourNames)
{
    // A null set gives a null global lexer rather than a crash.
    EXPECT_EQ(Settings_Style::globalLexer(static_cast<StyleSet_t *>(nullptr)), nullptr);
    // Two styles share the name "A", so the look-ups must return the first.
    StyleSet_t set = readTheme(store, theme("<LexerType name=\"global\"><WordsStyle name=\"A\" fontStyle=\"2\" bgColor=\"#FF0000\"/>"
                                            "<WordsStyle name=\"A\" bgColor=\"#00FF00\"/></LexerType>"));
    Lexer_t *global = Settings_Style::globalLexer(&set);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(Settings_Style::findWordsStyle(global, QStringLiteral("A")), &global->styles[0]);
    // Style names match case-sensitively, so "a" finds nothing.
    EXPECT_EQ(Settings_Style::findWordsStyle(global, QStringLiteral("a")), nullptr);
    EXPECT_EQ(Settings_Style::findWordsStyle(static_cast<Lexer_t *>(nullptr), QStringLiteral("A")), nullptr);
    // hasFontStyle is true when any bit is shared: fontStyle 2 meets 2 and 3, but 2 & 1 is 0.
    EXPECT_TRUE(Settings_Style::hasFontStyle(&global->styles[0], 2));
    EXPECT_TRUE(Settings_Style::hasFontStyle(&global->styles[0], 3));
    EXPECT_FALSE(Settings_Style::hasFontStyle(&global->styles[0], 1));

    QString out = QStringLiteral("unchanged");
    // An unknown style name leaves the output string untouched.
    Settings_Style::styleColorName(out, QStringLiteral("B"), global);
    EXPECT_EQ(out, QStringLiteral("unchanged"));
    // The background colour is written out as lower-case "#rrggbb": the stored 0x0000FF becomes
    // "#ff0000".
    Settings_Style::styleColorName(out, QStringLiteral("A"), global);
    EXPECT_EQ(out, QStringLiteral("#ff0000"));
    EXPECT_EQ(global->styles[0].bgColor, 0x0000FF);

    const StyleSet_t none = readTheme(store, theme("<LexerType name=\"cpp\"/>"));
    EXPECT_EQ(Settings_Style::globalLexer(&none), nullptr);
}

// cppLexer adds a lexer under a new name to the current set, copied from the cpp lexer.
TEST_F(StyleTest, CppLexerCopiesTheCppSet)
{
    // With no current set, nothing can be added and null is returned.
    EXPECT_EQ(store.cppLexer(QStringLiteral("rust")), nullptr); // no current theme
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles_keywords.xml")),
                               keywords("<Language name=\"cpp\" ext=\"c\"><Keywords name=\"k\">int</Keywords></Language>")));
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/t.xml")), theme(
        "<LexerType name=\"cpp\" desc=\"C\" lexer=\"cpp\" ext=\"c\" preprocessor=\"1\"><WordsStyle name=\"S\" styleID=\"4\"/></LexerType>"
        "<LexerType name=\"global\"/><LexerType name=\"zz\"/>")));
    ASSERT_TRUE(load(QStringLiteral("t.xml")));
    Lexer_t *added = store.cppLexer(QStringLiteral("rust"));
    ASSERT_NE(added, nullptr);
    // The new lexer lives in the current set's map, and the returned pointer is that entry.
    EXPECT_EQ(added, &store.currentSet->lexers.at(QStringLiteral("rust")));
    // Only the lexer field stays "cpp". name, desc and ext all take the new name, and preprocessor
    // is off even though the source set had it on.
    EXPECT_EQ(added->lexer, QStringLiteral("cpp"));
    EXPECT_EQ(added->name, QStringLiteral("rust"));
    EXPECT_EQ(added->desc, QStringLiteral("rust"));
    EXPECT_EQ(added->ext, QStringLiteral("rust"));
    EXPECT_FALSE(added->preprocessor);
    EXPECT_EQ(added->index, 3); // "zz" (index 2) is last in name order
    // Styles and keyword lists are copied from the cpp set.
    ASSERT_EQ(added->styles.size(), 1u);
    EXPECT_EQ(added->styles[0].styleID, 4);
    ASSERT_EQ(added->language.keywords.size(), 1u);

    // Without a cpp set an empty one is made first.
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/t.xml")), theme("<LexerType name=\"global\"/>")));
    ASSERT_TRUE(load(QStringLiteral("t.xml")));
    // Without a cpp lexer, an empty one with index -1 is added first and then copied, so the new
    // lexer has no styles.
    Lexer_t *plain = store.cppLexer(QStringLiteral("go"));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->styles.empty());
    EXPECT_EQ(store.currentSet->lexers.at(QStringLiteral("cpp")).index, -1);
}

} // namespace
