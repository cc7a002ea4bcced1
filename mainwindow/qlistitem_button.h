#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

// One row of the tab stepper: a close button and the title of the search tab it stands for.
class QListItem_Button : public QWidget
{
    Q_OBJECT

public:
    QListItem_Button(const QString &title, int tabId, int width, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // Sets an integer property on the row's text, such as "chosen", and restyles it.
    static void setTextProperty(QListItem_Button *row, const char *name, int value);

    int tabId;
    QHBoxLayout *layout;
    QPushButton *closeButton;
    QLabel *textLabel;
};
