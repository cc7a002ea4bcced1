#pragma once

#include <QColor>

// Style files and the toolkit hold colours as 0x00RRGGBB, Scintilla and the styles in memory as
// 0x00BBGGRR. Exchanges bytes 0 and 2; the top byte of the result is 0.
int swapRgbBgr(int colour);

// The opaque toolkit colour of a 0x00BBGGRR value.
QColor colorFromBgr(int colour);
