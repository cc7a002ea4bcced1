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
    // As showMessage, with text translated in context: the notice follows a change of language.
    void showTranslatedMessage(const char *context, const char *text);
    // Said besides the notice's text when the mouse rests on it, until the notice is cleared.
    void setMessageToolTip(const QString &text);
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
    void changeEvent(QEvent *event) override;

    ClickableLabel *message = nullptr;

private:
    static QString placeholder();
    void setMessageText(const QString &text);
    void fitMessage();
    void placeMessage();
    void placeHint();
    void keepTextClear();

    QToolButton *hint = nullptr;
    // The notice as the owner gave it; the label may show it shortened.
    QString messageText;
    QString messageToolTip;
    // Where the notice came from when it is translated here; null for a text given whole.
    const char *messageContext = nullptr;
    const char *messageSource = nullptr;
    bool placeholderSet = false;
    bool tipShown = false;
    // Room kept free for the hint button at the right end; 0 for good once hints are refused.
    int hintWidth = 26;
    bool hintsAllowed = true;
};
