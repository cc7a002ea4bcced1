#pragma once

#include <QWidget>

#include <functional>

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

    // Makes a text in the language in force; the bar makes it again when the language changes.
    using Text = std::function<QString()>;

    // Starts a phase such as "Scanning...": maximum -1 shows the bar busy, 0 or less hides it.
    void startProgress(const Text &text, int maximum);
    void startProgress(const QString &text, int maximum);
    void setProgress(const Text &text, int value);
    void setProgress(const QString &text, int value);
    void setMessage(const Text &text);
    void setMessage(const QString &text);
    // A message that a search's result count does not replace: the count is shown before it,
    // until the next message.
    void setNotice(const Text &text);
    // The result count of a search as the message ("0 results" included); preview: the list was
    // cut short. A negative count (nothing was searched) clears only an earlier count, so what a
    // scan or clear reported stays.
    void showResults(int count, bool preview);
    // Without a selection first and second are the caret's 0-based line and column; with one,
    // the line breaks it spans and the characters it holds. A negative first hides the position.
    void showEditorPosition(int first, int second, bool selection);

protected:
    void changeEvent(QEvent *event) override;

private:
    void writeResults();
    void writeEditorPosition();

    static Text fixedText(const QString &text);

    Ui::statusWidget *ui;
    bool busy = false;
    Text message;
    Text notice;
    Text progressText;
    // What the message and the position show, so they can be written again in a new language.
    bool resultsShown = false;
    int resultCount = 0;
    bool resultPreview = false;
    int positionFirst = -1;
    int positionSecond = 0;
    bool positionSelection = false;
};
