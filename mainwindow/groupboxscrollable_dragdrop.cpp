/*
 * Adds sideways scrolling to the drop bar. setScrollControls wires up the scroll bar, the arrows
 * and an application-wide focus watch. Evaluate runs on scroll value changes and on resizes, and
 * shows or hides the arrows by comparing the box's width with the row's size hint. Arrow clicks
 * and the wheel move the bar by four single steps. In folder mode a left-button drag moves the bar
 * by its horizontal distance from the press. When focus enters the row, the nearest enclosing
 * QScrollArea scrolls to the focused widget.
 */
#include "mainwindow/groupboxscrollable_dragdrop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

// One flag for the whole process: the first Evaluate of any instance uses it up.
bool g_skipFirstEvaluate = true;

namespace {

// With a single step of 20 this moves 80 pixels per click or wheel notch.
constexpr int scrollSteps = 4;

void showArrow(QAbstractButton *arrow, bool shown, bool enabled)
{
    if (!arrow)
        return;
    arrow->setEnabled(enabled);
    arrow->setVisible(shown);
}

} // namespace

GroupBoxScrollable_DragDrop::GroupBoxScrollable_DragDrop(QWidget *parent) : GroupBox_DragDrop(parent)
{
}

// The focus moves on while the widgets below are taken down; this object is no longer whole then.
GroupBoxScrollable_DragDrop::~GroupBoxScrollable_DragDrop()
{
    disconnect(m_focusWatch);
}

void GroupBoxScrollable_DragDrop::setScrollControls(QLayout *content, QScrollBar *bar, QAbstractButton *left,
                                                    QAbstractButton *right)
{
    contentLayout = content;
    scrollBar = bar;
    leftArrow = left;
    rightArrow = right;
    for (QAbstractButton *arrow : {leftArrow, rightArrow})
        if (arrow)
            arrow->hide();
    if (scrollBar)
        connect(scrollBar, &QScrollBar::valueChanged, this, &GroupBoxScrollable_DragDrop::scrollbarChanged);
    // Tab into the strip from outside it reaches an entry the strip may have scrolled away.
    disconnect(m_focusWatch);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showFocused(now); });
    if (leftArrow)
        connect(leftArrow, &QAbstractButton::clicked, this, &GroupBoxScrollable_DragDrop::scrollLeft);
    if (rightArrow)
        connect(rightArrow, &QAbstractButton::clicked, this, &GroupBoxScrollable_DragDrop::scrollRight);
}

void GroupBoxScrollable_DragDrop::Evaluate()
{
    if (g_skipFirstEvaluate) {
        g_skipFirstEvaluate = false;
        return;
    }
    // Blocks a nested Evaluate while the arrows are being shown or hidden.
    if (evaluating)
        return;
    evaluating = true;
    evaluateArrows();
    evaluating = false;
}

void GroupBoxScrollable_DragDrop::forceEvaluate()
{
    evaluateArrows();
}

void GroupBoxScrollable_DragDrop::evaluateArrows()
{
    // Arrows appear only when the row wants more width than the box has. For example, with a box
    // 300 wide and a row hint of 500 both show, and at scroll value 0 the left one is disabled.
    if (contentLayout && width() < contentLayout->sizeHint().width()) {
        const int value = scrollBar ? scrollBar->value() : 0;
        const int maximum = scrollBar ? scrollBar->maximum() : 0;
        showArrow(leftArrow, true, value > 0);
        showArrow(rightArrow, true, value < maximum);
    } else {
        showArrow(leftArrow, false, false);
        showArrow(rightArrow, false, false);
    }
}

void GroupBoxScrollable_DragDrop::scrollBy(int steps)
{
    // QScrollBar::setValue clamps to its range, so a step past either end stops there.
    if (scrollBar)
        scrollBar->setValue(scrollBar->value() + steps * scrollBar->singleStep());
}

void GroupBoxScrollable_DragDrop::scrollLeft()
{
    scrollBy(-scrollSteps);
}

void GroupBoxScrollable_DragDrop::scrollRight()
{
    scrollBy(scrollSteps);
}

void GroupBoxScrollable_DragDrop::scrollbarChanged(int)
{
    Evaluate();
}

void GroupBoxScrollable_DragDrop::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The base class handler is not called. Both pressPos and the scroll value at the press are
    // kept here for the drag-scroll below.
    pressPos = event->pos();
    if (scrollBar)
        pressScrollValue = scrollBar->value();
}

void GroupBoxScrollable_DragDrop::mouseMoveEvent(QMouseEvent *event)
{
    // In other modes the base handler's editor-button drag applies.
    if (mode != MODE_FOLDERS) {
        GroupBox_DragDrop::mouseMoveEvent(event);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton) || !scrollBar)
        return;
    if ((event->pos() - pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // The offset is taken from the press, not the last move. A press at x 100 with value 50,
    // dragged to x 130, sets the value to 80.
    scrollBar->setValue(pressScrollValue + (event->pos().x() - pressPos.x()));
}

void GroupBoxScrollable_DragDrop::wheelEvent(QWheelEvent *event)
{
    // Only the vertical wheel counts: turning it up scrolls left and down scrolls right, whatever
    // the size of the delta.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        scrollLeft();
    else if (delta < 0)
        scrollRight();
}

void GroupBoxScrollable_DragDrop::resizeEvent(QResizeEvent *)
{
    Evaluate();
}

void GroupBoxScrollable_DragDrop::showFocused(QWidget *focus)
{
    QWidget *content = contentLayout ? contentLayout->parentWidget() : nullptr;
    if (!focus || !content || !content->isAncestorOf(focus))
        return;
    // Scrolls the first QScrollArea above the row's widget. Focus outside the row is ignored.
    for (QWidget *w = content->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            // No margin: a click on an entry half in view moves the strip no further than needed.
            area->ensureWidgetVisible(focus, 0, 0);
            return;
        }
    }
}
