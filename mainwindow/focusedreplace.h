#pragma once

#include "mainwindow/resultline.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;
class TextIndexWorker;

// The focused replace over a search tab's result list, as the tab shows it, with its title as
// the search text: files that are not writable are offered to the checkout program first.
// openCheckoutSettings opens the settings on the external-editors page. True when files on
// disk may now differ from the index (the dialog was accepted or wrote a file).
bool runFocusedReplace(QWidget *window, const QString &title, const std::vector<resultLine_t> &lines,
                       TextIndexWorker *worker, const std::function<void()> &openCheckoutSettings);
