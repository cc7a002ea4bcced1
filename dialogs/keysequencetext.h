#pragma once

#include <QKeySequence>
#include <QString>

// The key sequence a binding text names, read in the native text format with the blanks around
// it removed. Empty when the text is blank or holds a key the toolkit does not know ("Ctrl+Foo"
// reads as Qt::Key_unknown), so such a text never replaces a binding.
QKeySequence keySequenceFromText(const QString &text);
