// Marks that must read in both themes: the bookmark bar's buttons, the menus' marks, empty check
// boxes and the selected entry of a list, each grabbed from the window as main() builds it.
#include "mainwindow/support/windowsandbox.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

double luminance(QRgb rgb)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The most common colour of the picture stands for its background; the answer is how far the
// most different pixel lies from it in luminance (0 to 1).
double markContrast(const QImage &picture, QRgb *background = nullptr)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb common = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    }
    if (background)
        *background = common;
    double far = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        far = std::max(far, std::abs(luminance(it.key()) - luminance(common)));
    return far;
}

// The drawn pixels of an icon against a colour it is shown on.
double iconContrast(const QIcon &icon, QRgb background)
{
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    double far = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 200)
                far = std::max(far, std::abs(luminance(image.pixel(x, y)) - luminance(background)));
    return far;
}

// Enough for a mark to be seen at a glance: dark grey on the dark window is about 0.05.
constexpr double kReadable = 0.3;

} // namespace

TEST(ThemeContrast, EveryMarkReadsInBothThemes)
{
    for (const char *theme : {"default.xml", "dark.xml"}) {
        SCOPED_TRACE(theme);
        WindowSandbox box;
        box.writeFile(QStringLiteral("a.txt"), "x\n");
        box.storeSettings([theme] { g_settings.setAppString(APP_STYLE_SET, QLatin1String(theme)); });
        WorkWindow *window = box.start();
        ASSERT_TRUE(window);
        QTest::qWait(50);

        for (const char *name : {"btnSearchNew", "btnDelete"}) {
            SCOPED_TRACE(name);
            auto *button = window->findChild<QPushButton *>(QLatin1String(name));
            ASSERT_TRUE(button);
            EXPECT_GE(markContrast(button->grab().toImage()), kReadable);
        }

        // The menus are drawn on the window's colour.
        QRgb menuColour = 0;
        markContrast(window->grab(QRect(0, 0, 4, 4)).toImage(), &menuColour);
        for (const char *name : {"actionSettings", "actionRescan"}) {
            SCOPED_TRACE(name);
            auto *action = window->findChild<QAction *>(QLatin1String(name));
            ASSERT_TRUE(action);
            EXPECT_GE(iconContrast(action->icon(), menuColour), kReadable);
        }

        // An empty box, alone and in a tree, and the selected entry of a list.
        // Children of the window, so that its style sheet draws them; the window deletes them.
        auto *empty = new QCheckBox(window);
        empty->setGeometry(0, 0, 24, 24);
        empty->show();
        EXPECT_GE(markContrast(empty->grab().toImage()), kReadable);

        auto *tree = new QTreeWidget(window);
        tree->setHeaderHidden(true);
        auto *row = new QTreeWidgetItem(tree);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
        tree->setGeometry(0, 0, 60, 40);
        tree->show();
        QTest::qWait(20);
        const QRect rowRect = tree->visualItemRect(row);
        EXPECT_GE(markContrast(tree->viewport()->grab(QRect(rowRect.topLeft(), QSize(24, rowRect.height()))).toImage()),
                  kReadable);

        auto *list = new QListWidget(window);
        list->addItems({QStringLiteral("English"), QStringLiteral("Svenska")});
        list->setGeometry(0, 0, 160, 60);
        list->show();
        list->setCurrentRow(1);
        QTest::qWait(20);
        EXPECT_GE(markContrast(list->viewport()->grab(list->visualItemRect(list->item(1))).toImage()), kReadable);
        box.close();
    }
}
