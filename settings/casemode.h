#pragma once

#include <QString>

// Case sensitivity of searches and word marking (setting check_casesens): 0 automatic (a term
// with an upper-case letter matches case-sensitively), 1 always, 2 never.
enum CaseMode : int { CASE_AUTO = 0, CASE_ON = 1, CASE_OFF = 2 };

// The mode a stored text stands for. A text that is not a whole number, or a number outside
// 0..2 (a hand-edited file, the old default "true"), reads as automatic, so every reader agrees.
int caseModeFromText(const QString &text);

// The mode of the current settings.
int caseMode();
