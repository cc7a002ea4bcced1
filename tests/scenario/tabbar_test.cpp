// The tab bar as the user meets it: close and new-tab marks in both themes, and the Ctrl+Tab
// stepper, which lists the tabs by last use and opens over them.
#include "mainwindow/support/windowsandbox.h"

#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/tabstepwidget.h"
#include "mainwindow/tabwidget_custom.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

const char *const kThemes[] = {"default.xml", "dark.xml"};

TabWidget_Custom *tabsOf(WorkWindow *window)
{
    return window->findChild<TabWidget_Custom *>(QStringLiteral("tabWidget"));
}

WorkWindow *startWithTheme(WindowSandbox &box, const char *theme)
{
    box.storeSettings([theme] { g_settings.setAppString(APP_STYLE_SET, QString::fromLatin1(theme)); });
    return box.start();
}

// Pixels of a widget's picture that differ from its corner: what is drawn over the fill.
int drawnPixels(const QImage &image)
{
    const QRgb fill = image.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != fill;
    return drawn;
}

// The smallest part of the picture that holds every drawn pixel.
QImage drawnPart(const QImage &image)
{
    const QRgb fill = image.pixel(0, 0);
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != fill)
                drawn |= QRect(x, y, 1, 1);
    return image.copy(drawn);
}

} // namespace

TEST(TabBar, TabButtonsShowTheirMarksInBothThemes)
{
    for (const char *theme : kThemes) {
        SCOPED_TRACE(theme);
        WindowSandbox box;
        WorkWindow *window = startWithTheme(box, theme);
        QTabBar *bar = tabsOf(window)->tabBar();
        QWidget *close = bar->tabButton(0, QTabBar::RightSide);
        ASSERT_TRUE(close);
        EXPECT_GT(drawnPixels(close->grab().toImage()), 20);
        // From elsewhere in this window: the pointer may rest where the last window had its button.
        QTest::mouseMove(window, QPoint(2, 2));
        QTest::mouseMove(close);
        ASSERT_TRUE(QTest::qWaitFor([close] { return close->underMouse(); }, 2000));
        EXPECT_GT(drawnPixels(close->grab().toImage()), 20) << "hovered";

        // The new-tab mark is a plus: the same mirrored either way, unlike an arrow.
        QWidget *newTab = bar->tabButton(bar->count() - 1, QTabBar::LeftSide);
        ASSERT_TRUE(newTab);
        const QImage plus = drawnPart(newTab->grab().toImage());
        EXPECT_GT(drawnPixels(plus), 20);
        EXPECT_EQ(plus, plus.mirrored(true, false));
        EXPECT_EQ(plus, plus.mirrored(false, true));
    }
}

TEST(TabBar, TheBookmarkBoxDrawsNoCornerOfItsOwn)
{
    for (const char *theme : kThemes) {
        SCOPED_TRACE(theme);
        WindowSandbox box;
        WorkWindow *window = startWithTheme(box, theme);
        const QImage image = window->findChild<QWidget *>(QStringLiteral("comboBookmark"))->grab().toImage();
        // Just inside the border, along the bottom and the right edge, is the box's own fill.
        const int right = image.width() - 3;
        const int bottom = image.height() - 3;
        const QRgb fill = image.pixel(3, bottom);
        for (int x = 3; x <= right; ++x)
            EXPECT_EQ(image.pixel(x, bottom), fill) << "x " << x;
        for (int y = 3; y <= bottom; ++y)
            EXPECT_EQ(image.pixel(right, y), fill) << "y " << y;
    }
}

TEST(TabBar, CtrlTabStepsByLastUseOverTheTabs)
{
    WindowSandbox box;
    WorkWindow *window = box.start();
    TabWidget_Custom *tabs = tabsOf(window);
    for (int i = 0; i < 2; ++i)
        QTest::keySequence(window->focusWidget(), g_settings.keySequence(KB_NEW_TAB));
    ASSERT_EQ(tabs->tabCount(), 3);
    auto *stepper = window->findChild<TabStepWidget *>();
    ASSERT_TRUE(stepper);
    // A tab is used by choosing it in the bar and clicking into its hit list; uses are at least
    // a few milliseconds apart, as a user's are.
    const auto use = [tabs](int position) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(position).center());
        QTest::mouseClick(tabs->searchTabAt(position)->resultsView()->viewport(), Qt::LeftButton);
        QTest::qWait(5);
    };
    const struct {
        const char *name;
        std::vector<int> used; // oldest first
        int steps;
        bool forward;
        int chosen;
    } cases[] = {
        {"one step: the tab used before the current one", {1, 0, 2}, 1, true, 0},
        {"two steps: the one before that", {1, 0, 2}, 2, true, 1},
        {"one step back: the least recently used", {1, 0, 2}, 1, false, 1},
        {"another order", {0, 2, 1}, 1, true, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int position : c.used)
            use(position);
        // Ctrl stays held down between the steps: its release chooses.
        const Qt::Key key = c.forward ? Qt::Key_Tab : Qt::Key_Backtab;
        const Qt::KeyboardModifiers held = c.forward ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier;
        for (int k = 0; k < c.steps; ++k) {
            QTest::keyPress(window->focusWidget(), key, held);
            QTest::keyRelease(window->focusWidget(), key, Qt::NoModifier);
        }
        ASSERT_TRUE(stepper->isVisible());
        // Over the tabs' pages, not over the boxes above the tab bar.
        const QRect pages(tabs->mapTo(window, QPoint(0, tabs->tabBar()->height())), tabs->size());
        EXPECT_TRUE(pages.contains(stepper->geometry().topLeft()));
        if (!c.forward)
            QTest::keyRelease(window->focusWidget(), Qt::Key_Shift);
        QTest::keyRelease(window->focusWidget(), Qt::Key_Control);
        EXPECT_FALSE(stepper->isVisible());
        EXPECT_EQ(tabs->currentIndex(), c.chosen);
    }
}
