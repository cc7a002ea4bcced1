#pragma once

class QWidget;

// At the start: the writes of the user's files that an earlier run did not end are named in one
// box over the window, each with the copy of its old content; a file changed or saved since, or
// one whose content cannot be checked, is named as such. The user restores the old content of
// the others, lets the copies go, or leaves the choice to the next start (any other end of the
// box).
void noticeInterruptedSaves(QWidget *window);
