/*
 * Editor-test helpers: settings loaded once, the spans a Scintilla indicator covers, and whether
 * the process runs as root.
 */
#include "editor_env.h"

#include "settings/settings_registry.h"
#include "settings/styleinstall.h"

#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>
#include <unistd.h>

void ensureEditorSettings()
{
    loadSettingsOnce();
}

std::vector<std::pair<int, int>> indicatorRanges(const QsciScintillaBase &editor, int indicator)
{
    std::vector<std::pair<int, int>> out;
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH);
    long pos = 0;
    while (pos < length) {
        // SCI_INDICATOREND gives where the run containing pos ends, and only runs whose value at
        // pos is nonzero are kept.
        const long end = editor.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, static_cast<unsigned long>(indicator), pos);
        if (editor.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, static_cast<unsigned long>(indicator), pos) != 0)
            out.emplace_back(static_cast<int>(pos), static_cast<int>(end));
        // Stops when the end fails to advance, so the loop cannot spin forever.
        if (end <= pos)
            break;
        pos = end;
    }
    return out;
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}
