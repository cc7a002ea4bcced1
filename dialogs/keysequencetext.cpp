/*
 * Rejects the parsed sequence as a whole when any of its keys, with modifiers masked off, is
 * Qt::Key_unknown.
 */
#include "dialogs/keysequencetext.h"

QKeySequence keySequenceFromText(const QString &text)
{
    const QKeySequence sequence = QKeySequence::fromString(text.trimmed(), QKeySequence::NativeText);
    for (int i = 0; i < sequence.count(); ++i) {
        if ((sequence[static_cast<uint>(i)] & ~Qt::KeyboardModifierMask) == Qt::Key_unknown)
            return QKeySequence();
    }
    return sequence;
}
