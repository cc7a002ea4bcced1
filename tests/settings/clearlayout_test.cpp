/*
 * Checks that clearLayout removes every item of a layout, deleting its widgets and nested layouts
 * along with their widgets, while the emptied layout stays on its widget. Clearing an empty layout
 * or a null pointer must also pass without harm.
 */
#include "settings/clearlayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(ClearLayout, EmptiesNestedLayoutsAndDeletesTheirWidgets)
{
    QWidget host;
    auto *outer = new QVBoxLayout(&host);
    QPointer<QLabel> a = new QLabel(QStringLiteral("a"));
    outer->addWidget(a);
    auto *inner = new QHBoxLayout;
    QPointer<QLabel> b = new QLabel(QStringLiteral("b"));
    QPointer<QLabel> c = new QLabel(QStringLiteral("c"));
    inner->addWidget(b);
    inner->addSpacing(10);
    inner->addWidget(c);
    outer->addLayout(inner);
    outer->addStretch();
    // A QPointer turns null when its object is deleted, which is how the deletions are seen below.
    QPointer<QLayout> innerGuard = inner;

    clearLayout(outer);
    EXPECT_EQ(outer->count(), 0);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(c.isNull());
    EXPECT_TRUE(innerGuard.isNull());
    EXPECT_EQ(host.layout(), outer);
    clearLayout(outer);
    clearLayout(nullptr);
}

} // namespace
