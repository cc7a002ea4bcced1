/*
 * Checks toScintillaKey against a table, then checks the key map that ScintillaContainer builds
 * from the global key bindings. KeyMapTest places the editor beside a QLineEdit in an active
 * window. It snapshots every binding in SetUp and copies them back in TearDown, because tests
 * rebind keys in the shared g_settings. Each test that rebinds calls applyKeyBindings before
 * pressing keys.
 */
#include "editor/scintillacmdsset.h"
#include "editor/scintillacontainer.h"
#include "settings/settings_registry.h"
#include "support/editor_env.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using SB = QsciScintillaBase;

// A Qt key code with its modifier flags ORed in, and the expected Scintilla code with the key in
// the low 16 bits and modifier bits from bit 16 up.
struct keyCase_t {
    int qtKey;
    int sciKey;
};

TEST(ToScintillaKey, MapsKeysAndModifiers)
{
    // Worked from the rows: Shift adds 1 << 16 and Ctrl 2 << 16, so Ctrl+Shift+A is 'A' + (3 <<
    // 16), and Alt+Meta gives 20 << 16. Backtab yields the Tab code plus Shift even without a
    // Shift flag. The keypad flag is dropped, and Enter and Return share 13. Keys with no mapping,
    // or modifiers alone, give 0 whatever modifiers are held.
    const keyCase_t cases[] = {
        {Qt::Key_Backtab | Qt::ShiftModifier, 9 + (1 << 16)},
        {Qt::Key_Backtab, 9 + (1 << 16)},
        {Qt::Key_Home | Qt::ControlModifier, 304 + (2 << 16)},
        {Qt::Key_A | Qt::ControlModifier | Qt::ShiftModifier, 'A' + (3 << 16)},
        {Qt::Key_X | Qt::AltModifier | Qt::MetaModifier, 'X' + (20 << 16)},
        {Qt::Key_5 | Qt::KeypadModifier | Qt::ControlModifier, '5' + (2 << 16)},
        {Qt::Key_Escape, 7},
        {Qt::Key_Return, 13},
        {Qt::Key_Enter | Qt::ShiftModifier, 13 + (1 << 16)},
        {Qt::Key_PageDown, 307},
        {Qt::Key_Menu, 315},
        {Qt::Key_Super_R | Qt::ControlModifier, 314 + (2 << 16)},
        {Qt::Key_F5, 0},
        {Qt::Key_F5 | Qt::ControlModifier, 0},
        {0 | Qt::ControlModifier, 0},
        {Qt::Key_Adiaeresis, 0},
    };
    for (const keyCase_t &c : cases)
        EXPECT_EQ(toScintillaKey(c.qtKey), c.sciKey) << std::hex << c.qtKey;
}

class KeyMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureEditorSettings();
        saved.assign(std::begin(g_settings.keyBinds.binds), std::end(g_settings.keyBinds.binds));
        window.setLayout(new QVBoxLayout);
        editor = new ScintillaContainer(&window);
        // A second focusable widget lets the Tab check tell whether Tab moved focus out of the
        // editor.
        other = new QLineEdit(&window);
        window.layout()->addWidget(editor);
        window.layout()->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        editor->setFocus();
    }
    void TearDown() override
    {
        std::copy(saved.begin(), saved.end(), std::begin(g_settings.keyBinds.binds));
    }
    QByteArray text() const { return editor->textRange(0, static_cast<int>(editor->send(SB::SCI_GETTEXTLENGTH))); }
    void setText(const char *t)
    {
        editor->setText(t);
        editor->send(SB::SCI_GOTOPOS, 0);
    }

    std::vector<Settings_KeyBinds::bind_t> saved;
    QWidget window;
    ScintillaContainer *editor = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(KeyMapTest, UnassignedCtrlAndAltKeysTypeNothing)
{
    setText("abc");
    // None of these Ctrl or Alt combinations is bound, so each must insert nothing. The plain Q
    // afterwards shows the editor still types, at the caret left at 0.
    for (int key : {Qt::Key_Q, Qt::Key_1, Qt::Key_M}) {
        QTest::keyClick(editor, static_cast<Qt::Key>(key), Qt::ControlModifier);
        QTest::keyClick(editor, static_cast<Qt::Key>(key), Qt::AltModifier);
    }
    EXPECT_EQ(text(), QByteArray("abc"));
    QTest::keyClick(editor, Qt::Key_Q);
    EXPECT_EQ(text(), QByteArray("qabc"));
}

TEST_F(KeyMapTest, EditingKeysOfTheTable)
{
    // Cases share one buffer and run in order from the caret at 7. Backspace drops the o, Delete
    // drops the following space, Ctrl+Backspace removes tw, Ctrl+Home only moves to 0, and A types
    // there.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QByteArray after;
    } cases[] = {
        {Qt::Key_Backspace, Qt::NoModifier, "one tw three"},
        {Qt::Key_Delete, Qt::NoModifier, "one twthree"},
        {Qt::Key_Backspace, Qt::ControlModifier, "one three"},
        {Qt::Key_Home, Qt::ControlModifier, "one three"},
        {Qt::Key_A, Qt::NoModifier, "aone three"},
    };
    setText("one two three");
    editor->send(SB::SCI_GOTOPOS, 7);
    for (const auto &c : cases) {
        QTest::keyClick(editor, static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(text(), c.after) << c.key;
    }
}

TEST_F(KeyMapTest, CtrlXCutsAndTabStaysInTheEditor)
{
    setText("hello world");
    editor->send(SB::SCI_SETSEL, 0, 5);
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(text(), QByteArray(" world"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));

    ASSERT_EQ(QApplication::focusWidget(), editor);
    editor->send(SB::SCI_GOTOPOS, 3);
    QTest::keyClick(editor, Qt::Key_Tab);
    // After the cut, position 3 lies after " wo", so the tab character lands there instead of
    // focus moving to the line edit.
    EXPECT_EQ(text(), QByteArray(" wo\trld"));
    EXPECT_EQ(QApplication::focusWidget(), editor);
}

TEST_F(KeyMapTest, RebindingUndoMovesItToTheNewKey)
{
    setText("");
    QTest::keyClicks(editor, "ab");
    ASSERT_EQ(text(), QByteArray("ab"));
    g_settings.setKeySequence(KB_UNDO, QKeySequence(QStringLiteral("Alt+U")));
    editor->applyKeyBindings();

    // After applyKeyBindings, Ctrl+Z no longer undoes and Alt+U does; the stored record pairs U
    // with Alt as 4 << 16.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QByteArray("ab"));
    QTest::keyClick(editor, Qt::Key_U, Qt::AltModifier);
    EXPECT_NE(text(), QByteArray("ab"));

    const ScintillaCmdsSet::command_t *undo = editor->cmdsSet->findByBindingIndex(KB_UNDO);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->qtKey, static_cast<int>(Qt::AltModifier | Qt::Key_U));
    EXPECT_EQ(undo->sciKey, 'U' + (4 << 16));
    EXPECT_EQ(undo->sciCommand, SB::SCI_UNDO);
}

TEST_F(KeyMapTest, RecordsForEveryEditorCommandEvenWithoutAKey)
{
    g_settings.setKeySequence(KB_LINE_DELETE, QKeySequence());
    g_settings.setKeySequence(KB_LINE_COPY, QKeySequence(Qt::Key_F5));
    editor->applyKeyBindings();
    // There is one record per binding index from KB_FIRST_EDITOR up to KB_COUNT. This holds even
    // for an empty sequence, whose codes are both 0, and for F5, which keeps its Qt key but has no
    // Scintilla code. KB_SAVE_FILE gets no record.
    EXPECT_EQ(editor->cmdsSet->commands.size(), static_cast<size_t>(KB_COUNT - KB_FIRST_EDITOR));
    const auto *empty = editor->cmdsSet->findByBindingIndex(KB_LINE_DELETE);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->qtKey, 0);
    EXPECT_EQ(empty->sciKey, 0);
    const auto *f5 = editor->cmdsSet->findByBindingIndex(KB_LINE_COPY);
    ASSERT_NE(f5, nullptr);
    EXPECT_EQ(f5->qtKey, static_cast<int>(Qt::Key_F5));
    EXPECT_EQ(f5->sciKey, 0);
    EXPECT_EQ(editor->cmdsSet->findByBindingIndex(KB_SAVE_FILE), nullptr);
}

TEST_F(KeyMapTest, LaterEntryWinsForTheSameKey)
{
    g_settings.setKeySequence(KB_WORDPART_LEFT, QKeySequence(QStringLiteral("Ctrl+/")));
    g_settings.setKeySequence(KB_WORDPART_RIGHT, QKeySequence(QStringLiteral("Ctrl+/")));
    editor->applyKeyBindings();
    setText("fooBar baz");
    QTest::keyClick(editor, Qt::Key_Slash, Qt::ControlModifier);
    // Both commands take Ctrl+/. From 0 in fooBar, word-part right stops at 3 while word-part left
    // would not move, so the binding set later wins.
    EXPECT_EQ(editor->send(SB::SCI_GETCURRENTPOS), 3);
}

} // namespace
