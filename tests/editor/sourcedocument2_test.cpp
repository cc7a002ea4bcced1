/*
 * Checks SourceDocument2 through its state flags, slots and signals on a shown, focused 600x400
 * view. SetUp snapshots the key bindings and three app settings as strings. TearDown deletes the
 * view and then writes them all back, since tests rebind keys and switch case sensitivity,
 * completion and folding. show() loads text the way a file is opened: it clears with a styling
 * reset, optionally sets STATE_EDIT, names the file so its suffix picks a lexer, sets the text and
 * moves the caret to 0. Results are read back through send, indicatorRanges and QSignalSpy.
 */
#include "editor/sourcedocument2.h"
#include "settings/settings_registry.h"
#include "support/editor_env.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using SB = QsciScintillaBase;
using R = std::vector<std::pair<int, int>>;

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureEditorSettings();
        savedBinds.assign(std::begin(g_settings.keyBinds.binds), std::end(g_settings.keyBinds.binds));
        // Values are kept as strings so either kind, a bool or a mode text, goes back unchanged;
        // tests write both kinds.
        savedApp = QStringList{g_settings.appString(APP_CHECK_CASESENS),
                               g_settings.appString(APP_EDITOR_AUTOCOMPLETE_ENABLED),
                               g_settings.appString(APP_EDITOR_FOLDING_ENABLED)};
        doc = new SourceDocument2;
        doc->resize(600, 400);
        doc->show();
        // An active window plus focus lets QTest key clicks reach the view.
        QApplication::setActiveWindow(doc);
        doc->setFocus();
    }
    void TearDown() override
    {
        delete doc;
        std::copy(savedBinds.begin(), savedBinds.end(), std::begin(g_settings.keyBinds.binds));
        g_settings.setAppString(APP_CHECK_CASESENS, savedApp[0]);
        g_settings.setAppString(APP_EDITOR_AUTOCOMPLETE_ENABLED, savedApp[1]);
        g_settings.setAppString(APP_EDITOR_FOLDING_ENABLED, savedApp[2]);
    }
    // What the search tab does to show a file, in edit mode when edit is true.
    void show(const QByteArray &text, bool edit = true, const QString &path = QStringLiteral("/tmp/shown.cpp"))
    {
        // The second true resets styling, so each show starts from the lexer's own colours rather
        // than ones a test set.
        doc->clearDocument(true, true);
        if (edit)
            doc->setStateFlags(SourceDocument2::STATE_EDIT, true);
        // The file name's suffix picks the lexer.
        doc->setFileName(path, 0);
        doc->setText(text);
        doc->send(SB::SCI_GOTOPOS, 0);
    }
    QByteArray text() const { return doc->textRange(0, static_cast<int>(doc->send(SB::SCI_GETTEXTLENGTH))); }
    void select(int s, int e) { doc->send(SB::SCI_SETSEL, static_cast<unsigned long>(s), e); }
    std::pair<int, int> selection() const
    {
        return {static_cast<int>(doc->send(SB::SCI_GETSELECTIONSTART)), static_cast<int>(doc->send(SB::SCI_GETSELECTIONEND))};
    }

    std::vector<Settings_KeyBinds::bind_t> savedBinds;
    QStringList savedApp;
    SourceDocument2 *doc = nullptr;
};

TEST_F(DocumentTest, NewViewIsEditableAndEmptyUntilCleared)
{
    EXPECT_EQ(doc->state, SourceDocument2::STATE_EDIT);
    EXPECT_FALSE(doc->isReadOnly());
    EXPECT_EQ(doc->appliedLexerIndex, -1);
    EXPECT_EQ(doc->shortcuts.size(), 15);
    QSignalSpy status(doc, &SourceDocument2::statusUpdateEdit);
    doc->clearDocument(true, false);
    EXPECT_EQ(doc->state, 0u);
    EXPECT_TRUE(doc->isReadOnly());
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.at(0).at(0).toInt(), -1);
}

TEST_F(DocumentTest, StateFlagsDriveTheReadOnlyStateAndThePackedState)
{
    const struct {
        uint32_t bits;
        bool on;
        bool readOnly;
    } cases[] = {
        {9, true, true},
        // Outside edit mode the view holds no file read from disk: a writable file changes nothing.
        {9, false, true},
        {8, false, true},
        {1, false, true},
        {1, true, false},
        {16, true, false},
        {8, true, true},
    };
    // Cases run in sequence on one state, starting from STATE_EDIT. In these cases the view is
    // writable when 1 is set and 8 is not: 9 makes it read-only, 1 alone makes it writable, and
    // adding 16 changes nothing.
    for (const auto &c : cases) {
        doc->setStateFlags(c.bits, c.on);
        EXPECT_EQ(doc->isReadOnly(), c.readOnly) << c.bits << c.on;
    }
    doc->state = 0;
    // The return value is the state after the change: setting 1|2 on 0 gives 3.
    EXPECT_EQ(doc->setStateFlags(1 | 2, true), 3u);
    EXPECT_EQ(doc->setStateFlags(2, false), 3u);
    doc->state = 1 | 2 | 4 | 8 | 16;
    // Packing is not a copy of the bits: all five give 4|8|16|32, while 4 alone packs to 0.
    EXPECT_EQ(doc->packedState(), 4 | 8 | 16 | 32);
    doc->state = 4;
    EXPECT_EQ(doc->packedState(), 0);
}

TEST_F(DocumentTest, LexerBySuffixAndCopiesOfCpp)
{
    Settings_Style::StyleSet_t *set = g_settings.style.currentSet;
    ASSERT_NE(set->extensionMap.count(QStringLiteral("cpp")), 0u);
    show("int x;", false, QStringLiteral("/src/a.cpp"));
    EXPECT_EQ(doc->appliedLexerName, set->extensionMap.at(QStringLiteral("cpp")));
    EXPECT_NE(doc->send(SB::SCI_GETLEXER), 1); // not the null lexer

    // These names have a suffix with no lexer: makefile has an empty suffix, and X.CPP keeps its
    // upper-case CPP. A name whose suffix the set already knows is skipped. Otherwise opening it
    // adds an entry under that suffix that shares the cpp lexer.
    for (const QString &name : {QStringLiteral("makefile"), QStringLiteral("X.CPP")}) {
        const QString suffix = name.contains('.') ? name.section('.', -1) : QString();
        if (set->extensionMap.count(suffix) || set->lexers.count(suffix))
            continue;
        show("x", false, QStringLiteral("/src/") + name);
        ASSERT_EQ(set->lexers.count(suffix), 1u) << name.toStdString();
        EXPECT_EQ(set->lexers.at(suffix).lexer, set->lexers.at(QStringLiteral("cpp")).lexer);
    }
}

TEST_F(DocumentTest, SameLexerIsNotStyledAgainUnlessReset)
{
    show("int x;", false, QStringLiteral("/src/a.cpp"));
    const long original = doc->send(SB::SCI_STYLEGETFORE, 5);
    // The custom colour survives opening another .cpp file after a clear without a styling reset,
    // so the same lexer is not restyled. After a clear with the reset, the original colour
    // returns.
    doc->setStyleForeground(5, 0x123456);
    doc->clearDocument(true, false);
    doc->setFileName(QStringLiteral("/src/b.cpp"), 0);
    EXPECT_EQ(doc->send(SB::SCI_STYLEGETFORE, 5), 0x123456);
    doc->clearDocument(true, true);
    doc->setFileName(QStringLiteral("/src/b.cpp"), 0);
    EXPECT_EQ(doc->send(SB::SCI_STYLEGETFORE, 5), original);
}

TEST_F(DocumentTest, TheThemesBoldAndItalicReachTheViewsStyles)
{
    // The shipped theme's shell styles: keywords bold, comments italic, strings plain, all in
    // the source font's face and size.
    const struct {
        int style;
        bool bold;
        bool italic;
    } cases[] = {{4, true, false}, {2, false, true}, {5, false, false}};
    show("# note\necho \"x\"\n", false, QStringLiteral("/src/run.sh"));
    // The default style 32's size is the source font size that each theme style must share.
    const long size = doc->send(SB::SCI_STYLEGETSIZE, 32);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(doc->send(SB::SCI_STYLEGETBOLD, c.style) != 0, c.bold);
        EXPECT_EQ(doc->send(SB::SCI_STYLEGETITALIC, c.style) != 0, c.italic);
        EXPECT_EQ(doc->send(SB::SCI_STYLEGETSIZE, c.style), size);
    }
}

TEST_F(DocumentTest, SelectedWordMarksItsWholeWordOccurrences)
{
    g_settings.setAppString(APP_CHECK_CASESENS, QStringLiteral("0"));
    //                 0   4   8    13   18      26
    const QByteArray t = "foo bar foo food Foo f\xC3\xA9o F\xC3\xA9o";
    show(t, false);
    const struct {
        int s, e;
        R marks;
    } cases[] = {
        {0, 3, R{{0, 3}, {8, 11}, {17, 20}}},   // lower case: every case variant
        {17, 20, R{{17, 20}}},                  // upper case: exact case only
        {1, 3, R{{17, 20}}},                    // part of a word: marks unchanged
        {21, 25, R{{21, 25}}},                  // accented lower case counts as upper case
    };
    // Cases share the marks, so the part-of-a-word case still sees those left by the Foo case.
    // With setting 0, a lower-case selection marks foo at 0 and 8 and Foo at 17, but not food.
    for (const auto &c : cases) {
        select(c.s, c.e);
        doc->onSelectionChanged(false);
        EXPECT_EQ(indicatorRanges(*doc, 6), c.marks) << c.s;
    }
    // Off, and texts that are no mode at all: "true" (the stored default) and 5 read as automatic.
    const struct {
        const char *setting;
        R marks;
    } modes[] = {
        {"2", R{{0, 3}, {8, 11}, {17, 20}}},
        {"true", R{{17, 20}}},
        {"5", R{{17, 20}}},
    };
    for (const auto &m : modes) {
        g_settings.setAppString(APP_CHECK_CASESENS, QString::fromLatin1(m.setting));
        select(0, 0);
        doc->onSelectionChanged(false);
        select(17, 20);
        doc->onSelectionChanged(false);
        // With 2, the capitalised Foo marks all three case variants, so case is ignored.
        EXPECT_EQ(indicatorRanges(*doc, 6), m.marks) << m.setting;
    }
}

TEST_F(DocumentTest, BracesAreMatchedNextToTheCaret)
{
    show("f(a)bc", false);
    doc->send(SB::SCI_GOTOPOS, 4);
    doc->updateCaretState(false, true, false);
    // With the caret at 4, after the ), braceOrigin is that ) at 3 and its partner is at 1. From
    // 3, the ) after the caret is used, and the select variant takes the text inside, 2 to 3. At 5
    // no brace touches the caret, so nothing moves.
    EXPECT_EQ(doc->braceMatchPos, 1);
    EXPECT_EQ(doc->braceOrigin, 3);
    doc->findMatchingBrace();
    EXPECT_EQ(doc->send(SB::SCI_GETCURRENTPOS), 1);
    doc->send(SB::SCI_GOTOPOS, 3);
    doc->updateCaretState(false, true, false);
    doc->findMatchingBraceSelect();
    EXPECT_EQ(selection(), (std::pair<int, int>{2, 3}));
    doc->send(SB::SCI_GOTOPOS, 5);
    doc->updateCaretState(false, true, false);
    EXPECT_EQ(doc->braceMatchPos, -1);
    doc->findMatchingBrace();
    EXPECT_EQ(doc->send(SB::SCI_GETCURRENTPOS), 5);
}

TEST_F(DocumentTest, ModifiedTrackingFollowsTypingAndUndo)
{
    show("abc");
    QSignalSpy status(doc, &SourceDocument2::updateLineEditStatus);
    EXPECT_EQ(doc->state & SourceDocument2::STATE_MODIFIED, 0u);
    QTest::keyClicks(doc, "xy");
    EXPECT_EQ(text(), QByteArray("xyabc"));
    EXPECT_NE(doc->state & SourceDocument2::STATE_MODIFIED, 0u);
    ASSERT_FALSE(status.isEmpty());
    // The packed state is 8|16 after typing in edit mode, and 8 once undo brings back the saved
    // text.
    EXPECT_EQ(status.last().at(0).toInt(), 8 | 16);
    QTest::keyClick(doc, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(doc, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QByteArray("abc"));
    EXPECT_EQ(doc->state & SourceDocument2::STATE_MODIFIED, 0u);
    EXPECT_EQ(status.last().at(0).toInt(), 8);
    QTest::keyClick(doc, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NE(doc->state & SourceDocument2::STATE_MODIFIED, 0u);
    // setText starts a new save point, so the redone change no longer counts as modified.
    doc->setText("new");
    EXPECT_EQ(doc->state & SourceDocument2::STATE_MODIFIED, 0u);
}

TEST_F(DocumentTest, ReturnKeepsTheIndentation)
{
    const struct {
        QByteArray text;
        int indent;
    } cases[] = {{"        x", 8}, {"x", 0}, {"\tx", 4}};
    for (const auto &c : cases) {
        show(c.text);
        doc->send(SB::SCI_DOCUMENTEND);
        QTest::keyClick(doc, Qt::Key_Return);
        EXPECT_EQ(doc->send(SB::SCI_GETLINEINDENTATION, 1), c.indent) << c.text.constData();
        // The caret lands at the end of the new line's indentation.
        EXPECT_EQ(doc->send(SB::SCI_GETCURRENTPOS), doc->send(SB::SCI_GETLINEINDENTPOSITION, 1));
    }
}

TEST_F(DocumentTest, CompletionIsAskedFromTheThirdCharacter)
{
    g_settings.setAppBool(APP_EDITOR_AUTOCOMPLETE_ENABLED, true);
    show("");
    QSignalSpy complete(doc, &SourceDocument2::autoComplete);
    // The signal waits for three characters and carries the word typed so far. The setting is read
    // at each key, since turning it off stops the D from asking.
    QTest::keyClicks(doc, "ab");
    EXPECT_TRUE(complete.isEmpty());
    QTest::keyClick(doc, Qt::Key_C);
    ASSERT_EQ(complete.size(), 1);
    EXPECT_EQ(complete.at(0).at(0).toString(), QStringLiteral("abc"));
    g_settings.setAppBool(APP_EDITOR_AUTOCOMPLETE_ENABLED, false);
    QTest::keyClick(doc, Qt::Key_D);
    EXPECT_EQ(complete.size(), 1);
}

TEST_F(DocumentTest, FindNextWrapsAndFindPreviousGoesBack)
{
    show("one two One two one");
    const struct {
        int s, e;
        QString find;
        bool forward;
        std::pair<int, int> result;
    } cases[] = {
        {16, 19, QStringLiteral("one"), true, {0, 3}},
        {0, 3, QStringLiteral("one"), true, {8, 11}},
        {8, 11, QStringLiteral("one"), false, {0, 3}},
        {0, 3, QStringLiteral("one"), false, {16, 19}},
        {4, 7, QStringLiteral("zzz"), true, {4, 4}},
    };
    // Each case sets its own selection. The search ignores case, so One at 8 is found, and it
    // wraps both ways at the ends. A missing term collapses the selection to its start. The text
    // never changes, so with the third argument false the call only moves the selection.
    for (const auto &c : cases) {
        select(c.s, c.e);
        doc->replaceAndFindNext(c.find, c.find, false, c.forward);
        EXPECT_EQ(selection(), c.result) << c.s << c.forward;
    }
    EXPECT_EQ(text(), QByteArray("one two One two one"));
}

TEST_F(DocumentTest, ReplaceAllIsOneUndoStep)
{
    const struct {
        QByteArray text;
        QString find, replacement;
        QByteArray result;
    } cases[] = {
        {"a b a", QStringLiteral("a"), QStringLiteral("aa"), "aa b aa"},
        {"Foo foo FOO x", QStringLiteral("foo"), QStringLiteral("bar"), "bar bar bar x"},
        {"caf\xC3\xA9 cafe caf\xC3\xA9", QStringLiteral("caf\u00e9"), QStringLiteral("tea"), "tea cafe tea"},
        {"word end word", QStringLiteral("word"), QStringLiteral("longerword"), "longerword end longerword"},
    };
    // Replace all ignores case but not accents, so cafe stays. It does not rescan its own output
    // when the replacement contains the term. One onUndo restores the original and leaves no undo
    // step.
    for (const auto &c : cases) {
        show(c.text);
        doc->onActionReplace(c.find, c.replacement, true);
        EXPECT_EQ(text(), c.result);
        doc->onUndo();
        EXPECT_EQ(text(), c.text);
        EXPECT_FALSE(doc->canUndo());
    }
    show("nothing here");
    select(3, 5);
    doc->onActionReplace(QStringLiteral("zzz"), QStringLiteral("y"), true);
    EXPECT_EQ(text(), QByteArray("nothing here"));
    EXPECT_FALSE(doc->canUndo());
    // Without a match neither the text nor the undo history changes, and the caret goes to 3, the
    // start of the previous selection.
    EXPECT_EQ(doc->send(SB::SCI_GETCURRENTPOS), 3);
}

TEST_F(DocumentTest, ReplaceAllOutsideEditModeChangesNothingAndEnds)
{
    for (const QString &replacement : {QString(), QStringLiteral("b"), QStringLiteral("aa")}) {
        // Outside edit mode nothing is replaced, whether the replacement is empty, the same length
        // or longer.
        show("a a a", false);
        doc->onActionReplace(QStringLiteral("a"), replacement, true);
        EXPECT_EQ(text(), QByteArray("a a a"));
    }
    show("aaa");
    doc->onActionReplace(QStringLiteral("a"), QString(), true);
    // In edit mode an empty replacement deletes every a, and the call ends with an empty text.
    EXPECT_EQ(text(), QByteArray());
}

TEST_F(DocumentTest, RestoringAPositionKeepsOrScrollsTheView)
{
    QByteArray t;
    for (int i = 0; i < 300; ++i)
        t += "line " + QByteArray::number(i) + "\n";
    show(t, false);
    const struct {
        int line, first, column;
        bool keepsFirst;
    } cases[] = {{20, 10, 3, true}, {250, 10, 2, false}, {5, 200, 0, false}};
    for (const auto &c : cases) {
        doc->send(SB::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(c.first));
        doc->gotoLineColumn(c.line, c.first, c.column, true, false);
        EXPECT_EQ(doc->send(SB::SCI_GETCURRENTPOS), doc->send(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(c.line)) + c.column);
        if (c.keepsFirst) {
            EXPECT_EQ(doc->firstVisibleLine(), c.first);
        } else {
            const long first = doc->firstVisibleLine();
            EXPECT_LE(first, c.line);
            EXPECT_GT(first + doc->send(SB::SCI_LINESONSCREEN), c.line);
        }
    }
}

TEST_F(DocumentTest, ThemeLooksFollowEditMode)
{
    show("x", false, QStringLiteral("/src/look.cpp"));
    const long plain = doc->send(SB::SCI_STYLEGETBACK, 32);
    // The default style's background follows the mode: the non-editable colour outside edit mode
    // and the editable one in it, also on lexer style 5. Style 34 takes the brace-highlight
    // foreground.
    EXPECT_EQ(plain, doc->colors[SourceDocument2::COLOR_NON_EDITABLE].back);
    show("x", true, QStringLiteral("/src/look.cpp"));
    EXPECT_EQ(doc->send(SB::SCI_STYLEGETBACK, 32), doc->colors[SourceDocument2::COLOR_EDITABLE].back);
    EXPECT_EQ(doc->send(SB::SCI_STYLEGETBACK, 5), doc->colors[SourceDocument2::COLOR_EDITABLE].back);
    EXPECT_EQ(doc->send(SB::SCI_STYLEGETFORE, 34), doc->colors[SourceDocument2::COLOR_BRACELIGHT].fore);
    EXPECT_NE(doc->colors[SourceDocument2::COLOR_EDITABLE].back, doc->colors[SourceDocument2::COLOR_NON_EDITABLE].back);
    doc->setStyleBackground(32, 0x010203);
    // In edit mode applyTheme puts the editable background back over the value just forced.
    doc->applyTheme(Settings_Style::globalLexer(g_settings.style.currentSet));
    EXPECT_EQ(doc->send(SB::SCI_STYLEGETBACK, 32), doc->colors[SourceDocument2::COLOR_EDITABLE].back);
}

TEST_F(DocumentTest, ReplaceOneReplacesTheSelectionAndFindsTheNext)
{
    show("x a x a");
    select(2, 3);
    doc->onActionReplace(QStringLiteral("a"), QStringLiteral("b"), false);
    EXPECT_EQ(text(), QByteArray("x b x a"));
    // The a at 2 becomes b, and the selection moves to the next a, at 6.
    EXPECT_EQ(selection(), (std::pair<int, int>{6, 7}));
}

TEST_F(DocumentTest, LineEndModeFromTheFirstLine)
{
    const struct {
        QByteArray text;
        int mode;
    } cases[] = {{"a\r\nb", SB::SC_EOL_CRLF}, {"a\rb", SB::SC_EOL_CR}, {"a\nb\r\n", SB::SC_EOL_LF}, {"abc", SB::SC_EOL_CRLF}};
    for (const auto &c : cases) {
        doc->send(SB::SCI_SETEOLMODE, SB::SC_EOL_LF);
        show(c.text);
        doc->detectEolMode();
        EXPECT_EQ(doc->send(SB::SCI_GETEOLMODE), c.mode) << c.text.constData();
    }
    doc->send(SB::SCI_SETEOLMODE, SB::SC_EOL_CR);
    show("");
    doc->detectEolMode();
    EXPECT_EQ(doc->send(SB::SCI_GETEOLMODE), SB::SC_EOL_CR);
}

TEST_F(DocumentTest, ContextMenuStates)
{
    using M = SourceDocument2;
    // In edit mode without a selection, copy, cut, delete, bookmark and find next/previous are
    // off. Read-only with a selection, copying, bookmarking and finding work, but cut, paste,
    // delete and save are off. The not-text flag also disables Edit. Undo and redo are off in
    // every case, as show leaves no history.
    const struct {
        bool edit, select, binary;
        std::vector<int> disabled;
    } cases[] = {
        {true, false, false, {M::MENU_UNDO, M::MENU_REDO, M::MENU_CUT, M::MENU_COPY, M::MENU_DELETE, M::MENU_BOOKMARK, M::MENU_FIND_NEXT, M::MENU_FIND_PREV}},
        {false, true, false, {M::MENU_UNDO, M::MENU_REDO, M::MENU_CUT, M::MENU_PASTE, M::MENU_DELETE, M::MENU_SAVE}},
        {false, true, true, {M::MENU_UNDO, M::MENU_REDO, M::MENU_CUT, M::MENU_PASTE, M::MENU_DELETE, M::MENU_SAVE, M::MENU_EDIT}},
    };
    // Clipboard text lets Paste be enabled in edit mode.
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    for (const auto &c : cases) {
        show("some text", c.edit);
        if (c.binary)
            doc->setStateFlags(M::STATE_NOT_TEXT, true);
        if (c.select)
            select(0, 4);
        // The menu holds MENU_COUNT actions in MENU_* order, separators included, so index i is
        // checked against that enum.
        const QList<QAction *> items = doc->buildContextMenu()->actions();
        ASSERT_EQ(items.size(), M::MENU_COUNT);
        for (int i = 0; i < M::MENU_COUNT; ++i) {
            if (items.at(i)->isSeparator())
                continue;
            const bool off = std::find(c.disabled.begin(), c.disabled.end(), i) != c.disabled.end();
            EXPECT_EQ(items.at(i)->isEnabled(), !off) << i << " " << items.at(i)->text().toStdString();
        }
    }
    EXPECT_EQ(doc->buildContextMenu()->actions().at(M::MENU_UNDO)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
}

TEST_F(DocumentTest, RebindingFindNextMovesTheShortcutAndTheMenuKey)
{
    show("x");
    // The menu is built before rebinding, so the check shows that applyKeyBindings updates the
    // existing contextMenu actions.
    doc->buildContextMenu();
    const QKeySequence old = g_settings.keySequence(KB_FIND_NEXT);
    ASSERT_FALSE(old.isEmpty());
    g_settings.setKeySequence(KB_FIND_NEXT, QKeySequence(Qt::Key_F9));
    doc->applyKeyBindings();
    EXPECT_EQ(doc->contextMenu->actions().at(SourceDocument2::MENU_FIND_NEXT)->shortcut(), QKeySequence(Qt::Key_F9));
    QSignalSpy next(doc, &SourceDocument2::findNext);
    // old[0] is the first combination as an int; the modifier mask splits it into key and
    // modifiers for keyClick.
    QTest::keyClick(doc, static_cast<Qt::Key>(old[0] & ~Qt::KeyboardModifierMask),
                    static_cast<Qt::KeyboardModifiers>(old[0] & Qt::KeyboardModifierMask));
    EXPECT_TRUE(next.isEmpty());
    QTest::keyClick(doc, Qt::Key_F9);
    EXPECT_EQ(next.size(), 1);
}

TEST_F(DocumentTest, SelectionIsReportedInLinesAndCharacters)
{
    show("a\xC3\xA9" "b\nsecond\nthird", false);
    QSignalSpy status(doc, &SourceDocument2::statusUpdateEdit);
    const struct {
        int s, e;
        int lines, characters;
    } cases[] = {{0, 4, 0, 3}, {1, 10, 1, 8}, {0, 17, 2, 16}};
    // Lines counts the line ends crossed, and characters counts characters, not bytes. 0 to 4 is 4
    // bytes holding 3 characters on one line. 1 to 10 crosses one line end for 8 characters. The
    // whole 17-byte text spans 2 more lines and 16 characters.
    for (const auto &c : cases) {
        status.clear();
        select(c.s, c.e);
        doc->updateCaretState(false, false, true);
        ASSERT_FALSE(status.isEmpty()) << c.s;
        EXPECT_EQ(status.last().at(0).toInt(), c.lines);
        EXPECT_EQ(status.last().at(1).toInt(), c.characters);
        EXPECT_TRUE(status.last().at(2).toBool());
    }
    status.clear();
    doc->send(SB::SCI_GOTOPOS, 11);
    doc->updateCaretState(false, false, true);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toInt(), 1);
    EXPECT_EQ(status.last().at(1).toInt(), 6);
    EXPECT_FALSE(status.last().at(2).toBool());
}

TEST_F(DocumentTest, BookmarksOnlyForOneLineSelections)
{
    show("first\nsecond");
    QSignalSpy bookmark(doc, &SourceDocument2::addSelectedToBookmarks);
    select(0, 5);
    doc->onActionAddBookmark();
    select(2, 9);
    doc->onActionAddBookmark();
    // Only the one-line selection, first, is sent; 2 to 9 crosses the line end and emits nothing.
    ASSERT_EQ(bookmark.size(), 1);
    EXPECT_EQ(bookmark.at(0).at(0).toString(), QStringLiteral("first"));
}

TEST_F(DocumentTest, FoldMarginClickTogglesTheFold)
{
    // Folding is switched on before setFileName sets up the lexer, and TearDown restores the
    // setting.
    g_settings.setAppBool(APP_EDITOR_FOLDING_ENABLED, true);
    doc->clearDocument(true, true);
    doc->setFileName(QStringLiteral("/src/fold.cpp"), 0);
    doc->setText("int f()\n{\n    a;\n}\n");
    doc->send(SB::SCI_COLOURISE, 0, -1);
    ASSERT_NE(doc->send(SB::SCI_GETFOLDLEVEL, 1) & SB::SC_FOLDLEVELHEADERFLAG, 0);
    const int x = static_cast<int>(doc->send(SB::SCI_GETMARGINWIDTHN, 0) + doc->send(SB::SCI_GETMARGINWIDTHN, 1) + 10);
    const int y = static_cast<int>(doc->send(SB::SCI_POINTYFROMPOSITION, 0, doc->send(SB::SCI_POSITIONFROMLINE, 1)) + 3);
    QTest::mouseClick(doc->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    EXPECT_EQ(doc->send(SB::SCI_GETFOLDEXPANDED, 1), 0);
    EXPECT_EQ(doc->send(SB::SCI_GETLINEVISIBLE, 2), 0);
    QTest::mouseClick(doc->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    EXPECT_EQ(doc->send(SB::SCI_GETLINEVISIBLE, 2), 1);
}

TEST_F(DocumentTest, HitLineIsMarkedAndTheCaretOnItsStart)
{
    QByteArray t;
    for (int i = 0; i < 100; ++i)
        t += "line " + QByteArray::number(i) + "\n";
    show(t, false);
    QSignalSpy status(doc, &SourceDocument2::statusUpdateEdit);
    // The hit line gets the marker, the caret moves to its first position, and statusUpdateEdit
    // reports 60.
    doc->gotoHitLine(60, true);
    EXPECT_EQ(doc->markerLine, 60);
    EXPECT_EQ(doc->send(SB::SCI_GETCURRENTPOS), doc->send(SB::SCI_POSITIONFROMLINE, 60));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toInt(), 60);
}

} // namespace
