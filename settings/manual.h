#pragma once

// Opens "Manual.chm" of the program folder with the desktop's handler for that file.
void openManual();
