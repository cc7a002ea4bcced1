/*
 * Checks that bringWindowToFront, given a child widget, shows and activates its hidden top-level
 * window, can take activation back from another window, and tolerates null.
 */
#include "settings/windowfront.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(WindowFront, ShowsAndActivatesTheTopLevelWindowOfAChild)
{
    QWidget back;
    back.setWindowTitle(QStringLiteral("back"));
    QWidget front;
    auto *child = new QPushButton(QStringLiteral("x"), &front);
    // The window starts hidden, so visibility afterwards must come from the call.
    ASSERT_FALSE(front.isVisible());

    bringWindowToFront(child);
    EXPECT_TRUE(front.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&front));
    EXPECT_EQ(QApplication::activeWindow(), &front);

    // Activating back first forces the next call to switch activation.
    bringWindowToFront(&back);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&back));
    bringWindowToFront(child);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&front));
    EXPECT_EQ(QApplication::activeWindow(), &front);

    // Passing null must return without crashing.
    bringWindowToFront(nullptr);
}

} // namespace
