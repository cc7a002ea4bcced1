#pragma once

#include <QWidget>

namespace Ui {
class statusWidget;
}

// The main window's status bar: a message, a progress bar with its text while the window scans
// and loads, and the source view's caret position or selection size.
class statusWidget : public QWidget
{
    Q_OBJECT

public:
    explicit statusWidget(QWidget *parent = nullptr);
    ~statusWidget() override;

    // Starts a phase such as "Scanning...": maximum -1 shows the bar busy, 0 or less hides it.
    void startProgress(const QString &text, int maximum);
    void setProgress(const QString &text, int value);
    void setMessage(const QString &text);
    // Without a selection first and second are the caret's 0-based line and column; with one,
    // the line breaks it spans and the characters it holds. A negative first hides the position.
    void showEditorPosition(int first, int second, bool selection);

private:
    Ui::statusWidget *ui;
    bool busy = false;
};
