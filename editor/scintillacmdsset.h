#pragma once
#include <cstdint>
#include <vector>

class QsciScintillaBase;

// Qt key code with modifier bits -> Scintilla key definition (key + (modifiers << 16)); 0 when
// the key has no Scintilla equivalent.
int32_t toScintillaKey(int32_t qtKey);

// The editor commands of the key-binding table as Scintilla key assignments of one editor.
class ScintillaCmdsSet
{
public:
    struct command_t {
        QsciScintillaBase *editor = nullptr;
        int32_t secondQtKey = 0;
        int32_t qtKey = 0;
        int32_t sciKey = 0;
        int32_t secondSciKey = 0;
        int32_t sciCommand = 0;
        int32_t bindingIndex = 0;
        const char *description = nullptr;
    };

    ScintillaCmdsSet() = default;
    virtual ~ScintillaCmdsSet();
    ScintillaCmdsSet(const ScintillaCmdsSet &) = delete;
    ScintillaCmdsSet &operator=(const ScintillaCmdsSet &) = delete;

    // Replaces the editor's whole key map by the table's editor commands.
    void assignKeys(QsciScintillaBase *editor);
    const command_t *findByBindingIndex(int index) const;

    std::vector<command_t *> commands;

private:
    void clear();
};
