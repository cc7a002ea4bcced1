/*
 * Translates the key-binding table into Scintilla key assignments for one editor, keeping a
 * heap-allocated command_t per bound editor command so that callers can look a binding up by its
 * index. toScintillaKey packs a Qt key with modifier bits into Scintilla's key-plus-modifiers
 * form. assignKeys wipes the editor's key map first, so it can be called again after the bindings
 * change.
 */
#include "editor/scintillacmdsset.h"

#include "settings/settings_registry.h"

#include <Qsci/qsciscintillabase.h>

namespace {

struct specialKey_t {
    int32_t qt;
    int32_t sci;
};

constexpr specialKey_t kSpecialKeys[] = {
    {Qt::Key_Escape, QsciScintillaBase::SCK_ESCAPE},   {Qt::Key_Tab, QsciScintillaBase::SCK_TAB},
    {Qt::Key_Backtab, QsciScintillaBase::SCK_TAB},     {Qt::Key_Backspace, QsciScintillaBase::SCK_BACK},
    {Qt::Key_Return, QsciScintillaBase::SCK_RETURN},   {Qt::Key_Enter, QsciScintillaBase::SCK_RETURN},
    {Qt::Key_Insert, QsciScintillaBase::SCK_INSERT},   {Qt::Key_Delete, QsciScintillaBase::SCK_DELETE},
    {Qt::Key_Home, QsciScintillaBase::SCK_HOME},       {Qt::Key_End, QsciScintillaBase::SCK_END},
    {Qt::Key_Left, QsciScintillaBase::SCK_LEFT},       {Qt::Key_Up, QsciScintillaBase::SCK_UP},
    {Qt::Key_Right, QsciScintillaBase::SCK_RIGHT},     {Qt::Key_Down, QsciScintillaBase::SCK_DOWN},
    {Qt::Key_PageUp, QsciScintillaBase::SCK_PRIOR},    {Qt::Key_PageDown, QsciScintillaBase::SCK_NEXT},
    {Qt::Key_Super_L, QsciScintillaBase::SCK_WIN},     {Qt::Key_Super_R, QsciScintillaBase::SCK_RWIN},
    {Qt::Key_Menu, QsciScintillaBase::SCK_MENU},
};

// Scintilla's modifier flags, which go above the key, from bit 16 up.
constexpr int32_t kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 16;

} // namespace

int32_t toScintillaKey(int32_t k)
{
    const uint32_t bits = static_cast<uint32_t>(k);
    int32_t m = 0;
    if (bits & Qt::ShiftModifier)
        m += kShift;
    if (bits & Qt::ControlModifier)
        m += kCtrl;
    if (bits & Qt::AltModifier)
        m += kAlt;
    if (bits & Qt::MetaModifier)
        m += kMeta;
    // Strips the modifier bits, leaving only the key code.
    const int32_t key = static_cast<int32_t>(bits & 0x01FFFFFFu);
    for (const specialKey_t &s : kSpecialKeys) {
        if (s.qt != key)
            continue;
        // Backtab is Shift+Tab, so the shift flag is added even when Qt did not report it.
        if (key == Qt::Key_Backtab)
            m |= kShift;
        // E.g. Ctrl+Shift+Left: m is 3, giving SCK_LEFT + (3 << 16).
        return s.sci + (m << 16);
    }
    // Other keys pass only as plain ASCII codes; e.g. Ctrl+A is 65 + (2 << 16) = 131137, while
    // function keys and non-ASCII keys give 0.
    if (key <= 0 || key >= 128)
        return 0;
    return key + (m << 16);
}

ScintillaCmdsSet::~ScintillaCmdsSet()
{
    clear();
}

void ScintillaCmdsSet::clear()
{
    for (command_t *c : commands)
        delete c;
    commands.clear();
}

void ScintillaCmdsSet::assignKeys(QsciScintillaBase *editor)
{
    clear();
    editor->SendScintilla(QsciScintillaBase::SCI_CLEARALLCMDKEYS);
    // Ctrl with any letter is mapped to SCI_NULL, so it does nothing unless a binding below
    // assigns it.
    for (int letter = 'A'; letter <= 'Z'; ++letter)
        editor->SendScintilla(QsciScintillaBase::SCI_ASSIGNCMDKEY, static_cast<unsigned long>((kCtrl << 16) + letter),
                              static_cast<long>(QsciScintillaBase::SCI_NULL));
    for (int i = 0; i < KB_COUNT; ++i) {
        const Settings_KeyBinds::bind_t &bind = g_settings.keyBinds.binds[i];
        if (bind.sciCommand == 0)
            continue;
        uint32_t sum = 0; // wraps: a sequence of several keys matches no real key
        for (int k = 0; k < bind.activeSeq.count(); ++k)
            sum += static_cast<uint32_t>(bind.activeSeq[static_cast<uint>(k)]);
        auto *c = new command_t;
        c->editor = editor;
        c->qtKey = static_cast<int32_t>(sum);
        c->sciCommand = bind.sciCommand;
        c->bindingIndex = i;
        c->description = bind.description;
        c->sciKey = toScintillaKey(c->qtKey);
        // A command whose key has no Scintilla form is still kept in commands; it is just not
        // assigned.
        if (c->sciKey > 0)
            editor->SendScintilla(QsciScintillaBase::SCI_ASSIGNCMDKEY, static_cast<unsigned long>(c->sciKey),
                                  static_cast<long>(c->sciCommand));
        commands.push_back(c);
    }
}

const ScintillaCmdsSet::command_t *ScintillaCmdsSet::findByBindingIndex(int index) const
{
    for (const command_t *c : commands)
        if (c->bindingIndex == index)
            return c;
    return nullptr;
}
