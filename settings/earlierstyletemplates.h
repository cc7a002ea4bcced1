#pragma once

class QByteArray;

// True when a style-sheet template holds exactly the text that an earlier version installed:
// nobody edited it, so the current template may take its place.
bool isEarlierStyleTemplate(const QByteArray &content);
