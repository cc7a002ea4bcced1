/*
 * Checks ScintillaContainer by reading Scintilla state back through send after calling its helpers
 * on a shown 600x400 editor. Covered are the initial margin, indicator, tab, line-end, code-page
 * and fold state, and the line-number margin width. Also covered are font clamping, marker
 * movement, whole-word marking into an indicator, setText on a read-only editor, the folding
 * setting and brace partners.
 */
#include "editor/scintillacontainer.h"
#include "settings/settings_registry.h"
#include "support/editor_env.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

using SB = QsciScintillaBase;

class ContainerTest : public EditorSettingsTest
{
protected:
    void SetUp() override
    {
        ensureEditorSettings();
        editor.resize(600, 400);
        editor.show();
    }
    // Wraps send with zero defaults so one-argument queries stay short.
    long sci(unsigned msg, unsigned long w = 0, long l = 0) { return editor.send(msg, w, l); }
    ScintillaContainer editor;
};

TEST_F(ContainerTest, SetUpState)
{
    EXPECT_EQ(sci(SB::SCI_GETMARGINTYPEN, 1), SB::SC_MARGIN_NUMBER);
    EXPECT_EQ(sci(SB::SCI_INDICGETSTYLE, 6), SB::INDIC_ROUNDBOX);
    EXPECT_EQ(sci(SB::SCI_INDICGETALPHA, 6), 100);
    EXPECT_EQ(sci(SB::SCI_GETTABWIDTH), 4);
    EXPECT_EQ(sci(SB::SCI_GETEOLMODE), SB::SC_EOL_LF);
    EXPECT_EQ(sci(SB::SCI_GETCODEPAGE), SB::SC_CP_UTF8);
    EXPECT_EQ(sci(SB::SCI_AUTOCGETSEPARATOR), ',');
    EXPECT_EQ(sci(SB::SCI_GETFOLDLEVEL, 0), SB::SC_FOLDLEVELHEADERFLAG);
    // -1 in markerLine and braceMatchPos means no line is marked and no partner is known.
    EXPECT_EQ(editor.markerLine, -1);
    EXPECT_EQ(editor.braceMatchPos, -1);
    EXPECT_TRUE(editor.notifyChanges);
    EXPECT_NE(editor.cmdsSet, nullptr);
}

TEST_F(ContainerTest, LineNumberWidthFollowsThePowersOfTen)
{
    editor.setLineNumberFont(10);
    const struct {
        int lines;
        const char *sample;
    } cases[] = {{1, "_99"}, {10, "_99"}, {11, "_999"}, {100, "_999"}, {101, "_9999"}, {10000000, "_99999999"}};
    for (const auto &c : cases) {
        editor.setText(QByteArray(c.lines - 1, '\n'));
        editor.updateLineNumberWidth();
        // The expected width is the sample's width in style 33, the line-number style, plus the
        // font size of the default style 32.
        const long expected = editor.sends(SB::SCI_TEXTWIDTH, 33, c.sample) + sci(SB::SCI_STYLEGETSIZE, 32);
        EXPECT_EQ(sci(SB::SCI_GETMARGINWIDTHN, 1), expected) << c.lines;
    }
    // Past ten million lines only a lower bound is checked: the margin must be wider than eight
    // nines alone.
    editor.setText(QByteArray(10000001, '\n'));
    editor.updateLineNumberWidth();
    EXPECT_GT(sci(SB::SCI_GETMARGINWIDTHN, 1), editor.sends(SB::SCI_TEXTWIDTH, 33, "_99999999"));
}

TEST_F(ContainerTest, FontSizesAreClampedAndAnEmptyNameIsTheDefault)
{
    const struct {
        int size;
        int applied;
    } cases[] = {{4, 6}, {6, 6}, {12, 12}, {22, 22}, {30, 22}};
    for (const auto &c : cases) {
        editor.setStyleFont(40, QString(), c.size, true, false);
        EXPECT_EQ(sci(SB::SCI_STYLEGETSIZE, 40), c.applied);
    }
    EXPECT_EQ(sci(SB::SCI_STYLEGETBOLD, 40), 1);
    EXPECT_EQ(sci(SB::SCI_STYLEGETITALIC, 40), 0);
    char empty[256] = {};
    char named[256] = {};
    editor.SendScintilla(SB::SCI_STYLEGETFONT, 40ul, static_cast<void *>(empty));
    editor.setStyleFont(41, QStringLiteral("consolas"), 10, false, true);
    editor.SendScintilla(SB::SCI_STYLEGETFONT, 41ul, static_cast<void *>(named));
    // The face stored for an empty name matches the one stored for "consolas". Both buffers start
    // zeroed, so the read-back strings are terminated.
    EXPECT_STREQ(empty, named);
    EXPECT_EQ(sci(SB::SCI_STYLEGETITALIC, 41), 1);
}

TEST_F(ContainerTest, MarkLineMovesTheMarkersAndDoesNothingForTheSameLine)
{
    editor.setText(QByteArray(300, '\n'));
    editor.markLine(150);
    EXPECT_EQ(editor.markerLine, 150);
    // Both marker 1 and marker 2 go on the marked line.
    EXPECT_EQ(sci(SB::SCI_MARKERGET, 150), (1 << 1) | (1 << 2));
    const long first = sci(SB::SCI_GETFIRSTVISIBLELINE);
    EXPECT_LE(first, 150);
    EXPECT_GT(first, 100);
    sci(SB::SCI_SETFIRSTVISIBLELINE, 0);
    editor.markLine(150);
    EXPECT_EQ(sci(SB::SCI_GETFIRSTVISIBLELINE), 0);
    editor.markLine(20);
    EXPECT_EQ(sci(SB::SCI_MARKERGET, 150), 0);
    EXPECT_EQ(sci(SB::SCI_MARKERGET, 20), (1 << 1) | (1 << 2));
}

TEST_F(ContainerTest, MarkTermsMarksWholeWordsByCase)
{
    const QByteArray text = "foo Foo FOO food afoo f\xC3\xB6\xC3\xB6 F\xC3\xB6\xC3\xB6 f\xC3\xB6\xC3\xB6x";
    editor.setText(text);
    using R = std::vector<std::pair<int, int>>;
    // Ranges are in bytes, and each accented word takes five, starting at 22 and 28. No mark goes
    // on food, afoo, the oo fragment, the empty term or the accented word followed by x.
    const struct {
        searchTerm_t term;
        R ranges;
    } cases[] = {
        {{QStringLiteral("foo"), false}, R{{0, 3}, {4, 7}, {8, 11}}},
        {{QStringLiteral("Foo"), true}, R{{4, 7}}},
        {{QStringLiteral("f\u00f6\u00f6"), false}, R{{22, 27}, {28, 33}}},
        {{QStringLiteral("f\u00f6\u00f6"), true}, R{{22, 27}}},
        {{QString(), false}, R{}},
        {{QStringLiteral("oo"), false}, R{}},
    };
    for (const auto &c : cases) {
        editor.clearIndicator(6);
        editor.markTerms({c.term}, 6);
        EXPECT_EQ(indicatorRanges(editor, 6), c.ranges) << c.term.text.toStdString();
    }
    // Earlier marks stay: callers clear first.
    editor.clearIndicator(6);
    editor.markTerms({{QStringLiteral("Foo"), true}}, 6);
    editor.markTerms({{QStringLiteral("FOO"), true}}, 6);
    EXPECT_EQ(indicatorRanges(editor, 6), (R{{4, 7}, {8, 11}}));
}

TEST_F(ContainerTest, SetTextOnAReadOnlyEditorKeepsItReadOnlyAndAtTheSavePoint)
{
    editor.setText("one");
    // Appending creates undo history, so the test can see setText drop it.
    sci(SB::SCI_APPENDTEXT, 3, reinterpret_cast<long>("two"));
    ASSERT_TRUE(editor.canUndo());
    editor.setReadOnly(true);
    editor.setText("three");
    EXPECT_TRUE(editor.isReadOnly());
    EXPECT_EQ(editor.textRange(0, 5), QByteArray("three"));
    EXPECT_FALSE(editor.canUndo());
    EXPECT_EQ(sci(SB::SCI_GETMODIFY), 0);
    EXPECT_TRUE(editor.notifyChanges);
}

TEST_F(ContainerTest, FoldingFollowsTheSetting)
{
    const bool before = g_settings.appBool(APP_EDITOR_FOLDING_ENABLED);
    for (bool on : {true, false}) {
        g_settings.setAppBool(APP_EDITOR_FOLDING_ENABLED, on);
        editor.setLexerLanguage("cpp");
        editor.setText("int f()\n{\n    a;\n}\n");
        sci(SB::SCI_COLOURISE, 0, -1);
        EXPECT_EQ(sci(SB::SCI_GETMARGINWIDTHN, 2), on ? 20 : 0);
        EXPECT_EQ(sci(SB::SCI_GETMARGINSENSITIVEN, 2), on ? 1 : 0);
        EXPECT_EQ((sci(SB::SCI_GETFOLDLEVEL, 1) & SB::SC_FOLDLEVELHEADERFLAG) != 0, on);
    }
    g_settings.setAppBool(APP_EDITOR_FOLDING_ENABLED, before);
}

TEST_F(ContainerTest, BraceHighlightRemembersThePartner)
{
    editor.setText("a(b[c]d)e");
    // In a(b[c]d)e the ( at 1 pairs with ) at 7, and [ at 3 pairs with ] at 5. A lone ( gives -1.
    editor.highlightBraceAt(1);
    EXPECT_EQ(editor.braceMatchPos, 7);
    editor.highlightBraceAt(3);
    EXPECT_EQ(editor.braceMatchPos, 5);
    editor.setText("a(b");
    editor.highlightBraceAt(1);
    EXPECT_EQ(editor.braceMatchPos, -1);
}

} // namespace
