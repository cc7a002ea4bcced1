/*
 * Declares the find/replace bar: a form_t of raw widget pointers created in setupForm, the cached
 * field texts, and the signals the bar raises for its owner.
 */
#pragma once
#include <QString>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// The bar under the source view with the find field and, in edit mode, the replace field.
class FindReplaceWidget : public QWidget
{
    Q_OBJECT
public:
    // Filled once by setupForm; the widgets belong to the bar as its children, not to this struct.
    struct form_t {
        QGridLayout *gridLayout = nullptr;
        QHBoxLayout *findReplaceLayout = nullptr;
        QPushButton *btnFind = nullptr;
        QLineEdit *lineFind = nullptr;
        QPushButton *btnReplace = nullptr;
        QLineEdit *lineReplace = nullptr;
        QPushButton *btnAll = nullptr;
    };

    explicit FindReplaceWidget(QWidget *parent = nullptr);
    ~FindReplaceWidget() override;

    QString text(bool replaceField);
    void setReplaceMode(bool editMode);
    void focusField(int n);
    void setText(int n, const QByteArray &utf8);

    // Set by text(), so it stays stale until the next text() call or replace emission.
    QString findText;
    QString replaceText;
    form_t *form = nullptr;

signals:
    void clickedFindBtn();
    void clickedReplaceBtn(QString, QString, bool);
    void gotoNext();

public slots:
    void onClickedReplaceBtn();
    void onClickedReplaceAllBtn();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setupForm();
    void retranslate();
    void emitReplace(bool all);
};
