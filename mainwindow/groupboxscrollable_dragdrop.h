#pragma once

#include "mainwindow/groupbox_dragdrop.h"

class QAbstractButton;
class QLayout;
class QScrollBar;

// Set when the program starts; the first Evaluate of the process only clears it, since the bar
// has no final size yet then.
extern bool g_skipFirstEvaluate;

// The group bar: a drop bar whose row of buttons scrolls sideways, by the arrow buttons, the
// wheel or (as the group bar) by dragging with the left button.
class GroupBoxScrollable_DragDrop : public GroupBox_DragDrop
{
    Q_OBJECT
public:
    explicit GroupBoxScrollable_DragDrop(QWidget *parent = nullptr);
    ~GroupBoxScrollable_DragDrop() override;

    // Remembers the row's layout, the scroll area's horizontal bar and the two arrows; hides
    // the arrows until the next evaluation.
    void setScrollControls(QLayout *content, QScrollBar *bar, QAbstractButton *left, QAbstractButton *right);
    // Evaluate without the first-call skip.
    void forceEvaluate();

public slots:
    // Shows an arrow, enabled while there is room to scroll its way, when the row is wider than
    // the box; hides and disables both otherwise.
    void Evaluate();
    void scrollLeft();
    void scrollRight();
    void scrollbarChanged(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void evaluateArrows();
    void showFocused(QWidget *focus);
    void scrollBy(int steps);

    QScrollBar *scrollBar = nullptr;
    QAbstractButton *leftArrow = nullptr;
    QAbstractButton *rightArrow = nullptr;
    QLayout *contentLayout = nullptr;
    int pressScrollValue = 0;
    bool evaluating = false;
    QMetaObject::Connection m_focusWatch;
};
