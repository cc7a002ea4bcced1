#pragma once

#include "mainwindow/searchtextinput.h"

class QProgressBar;

// The query field with a busy bar that covers its notice while a search runs.
class SearchTextInputProgress : public SearchTextInput
{
    Q_OBJECT

public:
    explicit SearchTextInputProgress(QWidget *parent = nullptr);
    ~SearchTextInputProgress() override;

    // The bar takes the notice's size and place (its last ones when the notice is hidden).
    void showBusy(bool on);

private:
    QProgressBar *busy;
};
