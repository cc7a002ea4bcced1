#pragma once

// Ends the topmost modal window or open popup menu, as a quit that nobody can answer needs: the
// focused replace writes what the user confirmed and closes as its OK does, any other dialog is
// rejected, any other window closed. The ending is posted, so that a box it opens in turn is
// ended by a later call. False when nothing was left to end.
bool endTopModalWindow();
