#pragma once

#include <QString>

// True when the trimmed text is a whole number of Base64 quads of the standard alphabet with
// at most two "=" at its end; an empty text passes.
bool isBase64(const QString &text);
// The text's UTF-8 bytes Base64-decoded and read as UTF-8.
QString decodeBase64Query(const QString &text);
