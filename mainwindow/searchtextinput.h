#pragma once

#include <QLineEdit>

class ClickableLabel;
class QToolButton;

// The one-line query field. At its right end it carries a notice that acts as a button (such as
// "Press enter to see all results") and, where the owner allows it through the dynamic property
// "allowInputHint", a button that shows the query syntax as a tool tip.
class SearchTextInput : public QLineEdit
{
    Q_OBJECT

public:
    explicit SearchTextInput(QWidget *parent = nullptr);
    ~SearchTextInput() override;

    void showMessage(const QString &text);
    // Also sets the field's placeholder text; called whenever a new search is sent.
    void clearMessage();
    bool isMessageVisible() const;

signals:
    void messageClicked();

public slots:
    void showHintHelp(bool show);
    void hintPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    ClickableLabel *message;

private:
    void fitMessage();
    void placeMessage();
    void placeHint();
    void keepTextClear();

    QToolButton *hint;
    // The notice as the owner gave it; the label may show it shortened.
    QString messageText;
    bool tipShown = false;
    // Room kept free for the hint button at the right end; 0 for good once hints are refused.
    int hintWidth = 26;
    bool hintsAllowed = true;
};
