#pragma once

#include <QLabel>

// A label that acts as a button: a press reports clicked() and goes no further, so a label
// lying over a text field never moves the field's cursor.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget *parent = nullptr);
    ~ClickableLabel() override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
