#pragma once

#include <QPushButton>

// A push button that leaves its mouse presses to its parent bar, which turns them into clicks
// or drags. Its keyboard shortcut still clicks it.
class QButton_DragDrop : public QPushButton
{
    Q_OBJECT

public:
    QButton_DragDrop(const QIcon &icon, const QString &text, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
