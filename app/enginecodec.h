#pragma once

class QTextCodec;

// The one codec of the engine's text (file contents, lines, queries, completion words):
// Windows-1252, whatever the locale says.
QTextCodec *engineCodec();
