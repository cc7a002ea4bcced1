/*
 * Tests the bookmark bar against the global settings it reads its stored list from and writes back
 * to. SetUp saves the stored list and the show-bookmarks setting, then switches bookmarks on;
 * TearDown destroys the bar before restoring both. build() must run after SetUp: it stores a list,
 * constructs a new bar, and finds the combo box and the two buttons by object name. It also
 * attaches signal spies and shows the bar. Calling build() again replaces the bar together with
 * its spies and child pointers, so a test can start over with another list.
 */
#include "mainwindow/bookmarkwidget.h"

#include "settings/apppaths.h"
#include "settings/settings_registry.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives "query 0" up to "query count-1", used to fill the list past ten entries.
QStringList numbered(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("query %1").arg(i);
    return texts;
}

// A bar built from a given stored list, shown, with the stored list and the bookmark setting
// put back afterwards.
class BookmarkTest : public ::testing::Test
{
protected:
    // initAppPaths runs before any bar is built, since the bar is made from application settings.
    void SetUp() override
    {
        initAppPaths();
        savedList = g_settings.user.bookmarks;
        savedShow = g_settings.appString(APP_SHOW_BOOKMARKS);
        g_settings.setAppString(APP_SHOW_BOOKMARKS, QStringLiteral("true"));
    }
    // The bar goes first so that nothing it does while being destroyed lands in the restored
    // settings.
    void TearDown() override
    {
        bar.reset();
        g_settings.user.bookmarks = savedList;
        g_settings.setAppString(APP_SHOW_BOOKMARKS, savedShow);
    }

    void build(const QStringList &stored)
    {
        g_settings.user.bookmarks = stored;
        bar = std::make_unique<bookmarkwidget>();
        // Each pointer is owned by the bar and becomes dangling when build() or TearDown replaces
        // it.
        list = bar->findChild<QComboBox *>(QStringLiteral("comboBookmark"));
        searchButton = bar->findChild<QPushButton *>(QStringLiteral("btnSearchNew"));
        deleteButton = bar->findChild<QPushButton *>(QStringLiteral("btnDelete"));
        ASSERT_TRUE(list && searchButton && deleteButton);
        // The spies are attached after construction, so signals emitted while the bar loads its
        // list are not counted.
        tabSearches = std::make_unique<QSignalSpy>(bar.get(), &bookmarkwidget::requestChangeTabLabel);
        newTabSearches = std::make_unique<QSignalSpy>(bar.get(), &bookmarkwidget::requestSearch);
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    }

    // The combo box's items, top first, for comparing with a whole expected list.
    QStringList shown() const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }

    QStringList savedList;
    QString savedShow;
    std::unique_ptr<bookmarkwidget> bar;
    QComboBox *list = nullptr;
    QPushButton *searchButton = nullptr;
    QPushButton *deleteButton = nullptr;
    std::unique_ptr<QSignalSpy> tabSearches;
    std::unique_ptr<QSignalSpy> newTabSearches;
};

TEST_F(BookmarkTest, AddingPutsANewExactTextOnTopWithoutSearching)
{
    const QStringList ten = numbered(10);
    const QStringList twelve = numbered(12);
    // Each row starts from its own stored list, added text and the list the bar must then show.
    const struct {
        const char *name;
        QStringList stored;
        QString added;
        QStringList expected;
    } cases[] = {
        {"trimmed duplicate", {"foo", "bar"}, " foo\t", {"foo", "bar"}},
        {"other case is new", {"foo", "bar"}, "Foo", {"Foo", "foo", "bar"}},
        {"into an empty list", {}, "  a b  ", {"a b"}},
        {"ten drop the bottom", ten, "new", QStringList{"new"} + ten.mid(0, 9)},
        {"twelve read drop only one", twelve, "new", QStringList{"new"} + twelve.mid(0, 11)},
        {"empty text", {"foo"}, "   ", {"", "foo"}},
    };
    // Rebuilding inside the loop gives each row a fresh bar, so rows do not affect one another.
    for (const auto &c : cases) {
        build(c.stored);
        bar->addText(c.added);
        EXPECT_EQ(shown(), c.expected) << c.name;
        // The current item is checked only where the text was added. An unchanged list, as in
        // "trimmed duplicate", may keep its old selection.
        if (c.expected != c.stored) {
            EXPECT_EQ(list->currentIndex(), 0) << c.name;
        }
        EXPECT_EQ(tabSearches->count(), 0) << c.name;
    }
}

TEST_F(BookmarkTest, ADuplicateStaysWhereItIs)
{
    build({"foo", "bar", "baz"});
    // The existing entry is not moved to the top, and the selection on index 0 is kept.
    list->setCurrentIndex(0);
    bar->addText(QStringLiteral("baz"));
    EXPECT_EQ(shown(), (QStringList{"foo", "bar", "baz"}));
    EXPECT_EQ(list->currentIndex(), 0);
    // An empty query is kept once.
    bar->addText(QString());
    // A null string and a lone space both trim to "", which is added once and then counts as a
    // duplicate.
    bar->addText(QStringLiteral(" "));
    EXPECT_EQ(shown(), (QStringList{"", "foo", "bar", "baz"}));
}

TEST_F(BookmarkTest, OffAddsNothingAndStoresTheListUnchanged)
{
    build({"foo", "bar"});
    // Switched off after the bar was built: adding is ignored, but the list the bar already shows
    // is still what store() writes.
    g_settings.setAppString(APP_SHOW_BOOKMARKS, QStringLiteral("false"));
    bar->addText(QStringLiteral("new"));
    EXPECT_EQ(shown(), (QStringList{"foo", "bar"}));
    // Clearing the stored list first shows that store() writes the bar's own items rather than
    // leaving the old value.
    g_settings.user.bookmarks.clear();
    bar->store();
    EXPECT_EQ(g_settings.user.bookmarks, (QStringList{"foo", "bar"}));
}

TEST_F(BookmarkTest, StoreWritesTheBarsListTopFirst)
{
    build({"foo", "bar"});
    bar->addText(QStringLiteral("Foo"));
    bar->store();
    EXPECT_EQ(g_settings.user.bookmarks, (QStringList{"Foo", "foo", "bar"}));
}

TEST_F(BookmarkTest, ChoosingAQuerySearchesItInTheCurrentTab)
{
    build({"foo", "bar"});
    list->setFocus();
    // Moving down from "foo" selects "bar", which asks the current tab to search it.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(tabSearches->count(), 1);
    EXPECT_EQ(tabSearches->at(0).at(0).toString(), QStringLiteral("bar"));
}

TEST_F(BookmarkTest, SearchButtonOpensANewTabOnlyForAQuery)
{
    build({});
    // With no items there is no query, so the button emits nothing.
    QTest::mouseClick(searchButton, Qt::LeftButton);
    EXPECT_EQ(newTabSearches->count(), 0);

    build({"foo", "bar"});
    // The search button sends the selected item, not the top one.
    list->setCurrentIndex(1);
    QTest::mouseClick(searchButton, Qt::LeftButton);
    ASSERT_EQ(newTabSearches->count(), 1);
    EXPECT_EQ(newTabSearches->at(0).at(0).toString(), QStringLiteral("bar"));
}

TEST_F(BookmarkTest, DeletingDoesNotSearchTheNextItem)
{
    build({"foo", "bar", "baz"});
    list->setCurrentIndex(1);
    // Signals from the setCurrentIndex call above are dropped, so only the delete's own are
    // counted.
    tabSearches->clear();
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    EXPECT_EQ(shown(), (QStringList{"foo", "baz"}));
    EXPECT_EQ(tabSearches->count(), 0);
    // The delete must not leave the combo box's signals blocked, or later choices would never
    // search.
    EXPECT_FALSE(list->signalsBlocked());
    // Choosing by hand still searches afterwards.
    list->setCurrentIndex(0);
    EXPECT_EQ(tabSearches->count(), 1);

    // Three clicks on two items: the extra click on an empty list removes nothing and emits
    // nothing.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(deleteButton, Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(tabSearches->count(), 1);
}

TEST_F(BookmarkTest, AddBookmarkAsksForTheCurrentTabsQuery)
{
    build({});
    QSignalSpy asked(bar.get(), &bookmarkwidget::requestAddBookmark);
    // addBookmark only asks for the current tab's query; the bar adds nothing until the text comes
    // back.
    bar->addBookmark();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(list->count(), 0);
}

} // namespace
