/*
 * Tests four small widgets: a three-state button, a button that passes presses to its parent, a
 * list row of a close button and a title, and a widget that signals its resizes. Each test builds
 * the widget, shows it and waits for it to be exposed before sending real mouse or key events
 * through QTest. The checks look at state, dynamic properties, tooltips and the signals counted by
 * spies.
 */
#include "mainwindow/qbutton_dragdrop.h"
#include "mainwindow/qbuttontristate.h"
#include "mainwindow/qlistitem_button.h"
#include "mainwindow/qwidgetresizesender.h"

#include "settings/apppaths.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Tooltips in state order 0, 1 and 2, so a state can index this list directly.
const QStringList kTips{QStringLiteral("Casesensitivity Auto"), QStringLiteral("Casesensitivity On"),
                        QStringLiteral("Casesensitivity Off")};

TEST(QButtonTriStateTest, ClicksStepThroughTheThreeStatesWithPropertyAndTooltip)
{
    QWidget bar;
    // The button starts in state 1, and setToolTips applies that state's text at once.
    auto *button = new QButtonTriState(1, &bar);
    button->setObjectName(QStringLiteral("casesens"));
    button->setCheckable(true);
    button->setToolTips(kTips[0], kTips[1], kTips[2]);
    EXPECT_EQ(button->toolTip(), kTips[1]);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy clicked(button, &QPushButton::clicked);
    // From state 1 each click advances one state and wraps: 1 goes to 2, 2 to 0, and 0 back to 1.
    for (int expected : {2, 0, 1}) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(button->state, expected);
        EXPECT_EQ(button->property("tristate").toInt(), expected);
        EXPECT_EQ(button->toolTip(), kTips[expected]);
        // The state replaces Qt's checked flag, which stays off even though the button is
        // checkable.
        EXPECT_FALSE(button->isChecked());
    }
    EXPECT_EQ(clicked.count(), 3);
}

TEST(QButtonTriStateTest, NotCheckableKeepsItsState)
{
    // Not made checkable, so a click leaves the state where it was.
    QButtonTriState button(2);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.state, 2);
    EXPECT_EQ(button.property("tristate").toInt(), 2);
}

TEST(QButtonTriStateTest, StateOutsideTheThreeStartsAutomatic)
{
    // Any starting value outside 0 to 2, including the int extremes, becomes state 0.
    for (int initial : {7, 3, -1, INT_MIN, INT_MAX}) {
        QButtonTriState button(initial);
        button.setToolTips(kTips[0], kTips[1], kTips[2]);
        EXPECT_EQ(button.state, 0) << initial;
        EXPECT_EQ(button.property("tristate").toInt(), 0);
        EXPECT_EQ(button.toolTip(), kTips[0]);
    }
}

// Records the presses that reach it.
class PressRecorder : public QWidget
{
public:
    // Positions in the recorder's own coordinates.
    std::vector<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent *event) override { presses.push_back(event->pos()); }
};

TEST(QButton_DragDropTest, PressGoesToTheParentAtTheMappedPlace)
{
    PressRecorder bar;
    bar.resize(200, 100);
    auto *button = new QButton_DragDrop(QIcon(), QStringLiteral("editor"), &bar);
    // The button sits at (30, 40) in the parent, so a press inside it arrives shifted by that
    // offset.
    button->setGeometry(30, 40, 80, 30);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy clicked(button, &QPushButton::clicked);

    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    // The button does not take the press itself, so it is never shown down and never emits
    // clicked.
    EXPECT_FALSE(button->isDown());
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    ASSERT_EQ(bar.presses.size(), 1u);
    // The press at (5, 6) on the button reaches the parent at (5 + 30, 6 + 40).
    EXPECT_EQ(bar.presses[0], QPoint(35, 46));
    EXPECT_EQ(clicked.count(), 0);

    // The keyboard still clicks it.
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    // The window must be active before the shortcut is sent, or the key event would not reach it.
    button->setShortcut(QKeySequence(QStringLiteral("Alt+E")));
    QTest::keyClick(&bar, Qt::Key_E, Qt::AltModifier);
    // A shortcut clicks through the button's short press animation.
    EXPECT_TRUE(clicked.count() == 1 || clicked.wait(2000));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(QListItem_ButtonTest, RowHoldsCloseButtonAndTitleAtItsSize)
{
    initAppPaths();
    // Built with title "foo bar", tab id 42 and width 180; the height comes out as 26 for both
    // size and size hint.
    QListItem_Button row(QStringLiteral("foo bar"), 42, 180);
    EXPECT_EQ(row.tabId, 42);
    EXPECT_EQ(row.size(), QSize(180, 26));
    EXPECT_EQ(row.sizeHint(), QSize(180, 26));
    EXPECT_EQ(row.closeButton->objectName(), QStringLiteral("stepCloseBtn"));
    EXPECT_FALSE(row.closeButton->icon().isNull());
    EXPECT_TRUE(row.closeButton->isFlat());
    EXPECT_TRUE(row.closeButton->text().isEmpty());
    EXPECT_EQ(row.textLabel->objectName(), QStringLiteral("stepText"));
    EXPECT_EQ(row.textLabel->text(), QStringLiteral("foo bar"));
    EXPECT_EQ(row.textLabel->property("chosen").toInt(), 0);
}

TEST(QListItem_ButtonTest, TextPropertyRestylesOnlyTheRowsNamed)
{
    QWidget list;
    // The style sheet makes a title bold only when its chosen property is "1". The bold font shows
    // whether the new property value was applied to the style.
    list.setStyleSheet(QStringLiteral("QLabel#stepText[chosen=\"1\"] { font-weight: bold; }"));
    std::vector<QListItem_Button *> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(new QListItem_Button(QStringLiteral("tab %1").arg(i), i, 150, &list));
        rows.back()->move(0, i * 26);
    }
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Set through the static helper; the font check below shows the row was restyled.
    QListItem_Button::setTextProperty(rows[0], "chosen", 1);
    QListItem_Button::setTextProperty(rows[1], "chosen", 0);
    EXPECT_EQ(rows[0]->textLabel->property("chosen").toInt(), 1);
    // Only row 0 carries the mark; row 2 was never touched and must stay plain like row 1.
    EXPECT_TRUE(rows[0]->textLabel->font().bold());
    for (int i : {1, 2}) {
        EXPECT_EQ(rows[i]->textLabel->property("chosen").toInt(), 0);
        EXPECT_FALSE(rows[i]->textLabel->font().bold());
    }
    // Moving the mark restyles both rows.
    QListItem_Button::setTextProperty(rows[0], "chosen", 0);
    QListItem_Button::setTextProperty(rows[2], "chosen", 1);
    EXPECT_FALSE(rows[0]->textLabel->font().bold());
    EXPECT_TRUE(rows[2]->textLabel->font().bold());
}

TEST(QWidgetResizeSenderTest, ReportsEachResizeAfterItHappened)
{
    QWidgetResizeSender content;
    std::vector<QSize> seen;
    // The handler reads the widget's size at the moment of the signal, so it records whether the
    // signal came after the resize.
    QObject::connect(&content, &QWidgetResizeSender::onResize, [&] { seen.push_back(content.size()); });
    content.resize(120, 80);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    content.resize(300, 90);
    ASSERT_FALSE(seen.empty());
    // The newest signal must already show the new size, not the old one.
    EXPECT_EQ(seen.back(), QSize(300, 90));
}

} // namespace
