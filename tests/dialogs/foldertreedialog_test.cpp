/*
 * Tests the folder tree dialog, which shows the folders under a root with tick boxes for
 * exclusion. It starts from an exclude text of names separated by "; " and gives back the topmost
 * ticked folders in selectedFolders. The fixture builds a tree with a dotted name, a hidden .git
 * folder and a symbolic link loop. The tree fills only after a timer tick, so tests first wait for
 * the root item. Folders read their children only when opened, so the helpers open each folder
 * with the "+" key before looking inside it.
 */
#include "dialogs/foldertreedialog.h"
#include "support/dialog_support.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class FolderTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QStringLiteral("/root");
        // makeTree creates each listed path with its parents, giving build, obj, src, lib.old,
        // .git and a under the root.
        ASSERT_TRUE(makeTree(root, {QStringLiteral("build/x/deep"), QStringLiteral("obj/y"), QStringLiteral("src/gen/g1"),
                                    QStringLiteral("src/main"), QStringLiteral("lib.old/z"), QStringLiteral(".git/objects"),
                                    QStringLiteral("a")}));
        // A loop: a/b leads back to a.
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/a"), root + QStringLiteral("/a/b")));
    }

    // Waits for the walk of the first timer tick.
    static QTreeWidgetItem *loadedRoot(FolderTreeDialog &dialog)
    {
        auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        // Waits up to 3 seconds while events run. A null return lets the caller ASSERT_NE with a
        // clear failure instead of crashing.
        if (!QTest::qWaitFor([&] { return tree->topLevelItemCount() > 0; }, 3000))
            return nullptr;
        return tree->topLevelItem(0);
    }

    // Opens a folder as the user does, with the "+" key on it.
    static void open(QTreeWidgetItem *folder)
    {
        QTreeWidget *tree = folder->treeWidget();
        // The key goes to the current item, so the folder is made current first.
        tree->setCurrentItem(folder);
        QTest::keyClick(tree, Qt::Key_Plus);
    }

    // The item at a path of labels, opening the folders on the way when asked to.
    static QTreeWidgetItem *item(QTreeWidgetItem *from, const QString &path, bool opening = true)
    {
        // A missing label makes at null, and it stays null for the rest of the path, so the caller
        // sees null rather than a wrong item.
        QTreeWidgetItem *at = from;
        for (const QString &name : path.split(QLatin1Char('/'))) {
            // Each folder on the way is opened before its children are searched, since unopened
            // folders have none. With opening false, only folders already read are found.
            if (opening && at)
                open(at);
            QTreeWidgetItem *next = nullptr;
            for (int i = 0; at && i < at->childCount() && !next; ++i)
                if (at->child(i)->text(0) == name)
                    next = at->child(i);
            at = next;
        }
        return at;
    }

    static QString accept(FolderTreeDialog &dialog)
    {
        // The result is read right after the click. With Ok disabled it would not be Accepted and
        // the EXPECT reports it.
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.selectedFolders;
    }

    QTemporaryDir dir;
    QString root;
};

struct ExcludeCase {
    const char *name;
    const char *exclude;
    // Paths are separated by spaces, and each path uses '/' between labels.
    const char *ticked;   // item paths ticked afterwards, by their labels
    const char *unticked;
    const char *expanded;
    const char *result;
};

class Excludes : public FolderTree, public ::testing::WithParamInterface<ExcludeCase>
{
};

TEST_P(Excludes, TickTheNamedFoldersAndGiveTheTopmostBack)
{
    const ExcludeCase &c = GetParam();
    FolderTreeDialog dialog(root, QString::fromUtf8(c.exclude));
    dialog.show();
    QTreeWidgetItem *top = loadedRoot(dialog);
    ASSERT_NE(top, nullptr);
    // The top item shows the root as an absolute path.
    EXPECT_EQ(top->text(0), QDir(root).absolutePath());
    // The loading label must be gone once the tree is filled.
    EXPECT_FALSE(dialog.findChild<QLabel *>(QStringLiteral("lblLoading"))->isVisible());
    auto names = [](const char *list) { return QString::fromUtf8(list).split(QLatin1Char(' '), Qt::SkipEmptyParts); };
    for (const QString &path : names(c.expanded)) {
        // Looked up without opening, so only folders the dialog expanded and read by itself are
        // found.
        ASSERT_NE(item(top, path, false), nullptr) << path.toStdString();
        EXPECT_TRUE(item(top, path, false)->isExpanded()) << path.toStdString();
    }
    for (const QString &path : names(c.ticked)) {
        ASSERT_NE(item(top, path), nullptr) << path.toStdString();
        EXPECT_EQ(item(top, path)->checkState(0), Qt::Checked) << path.toStdString();
    }
    for (const QString &path : names(c.unticked))
        EXPECT_EQ(item(top, path)->checkState(0), Qt::Unchecked) << path.toStdString();
    EXPECT_EQ(accept(dialog), QString::fromUtf8(c.result));
}

// A name matches only when entries are split by "; ". "build;obj" is one name and ticks nothing.
// "src/gen" ticks that sub-folder and its children and expands src. "lib.old" ticks the folder
// shown as "lib". ".git" and "*.o" match nothing shown. "Build" does not match "build".
INSTANTIATE_TEST_SUITE_P(
    Table, Excludes,
    ::testing::Values(ExcludeCase{"twoEntries", "build; obj", "build build/x build/x/deep obj obj/y", "src lib a", "",
                                  "build; obj"},
                      ExcludeCase{"semicolonAlone", "build;obj", "", "build obj", "", ""},
                      ExcludeCase{"subFolder", "src/gen", "src/gen src/gen/g1", "src src/main", "src", "src/gen"},
                      ExcludeCase{"dotNameAndFullName", "lib.old; .git; *.o", "lib lib/z", "", "", "lib.old"},
                      ExcludeCase{"otherCase", "Build", "", "build", "", ""}),
    [](const ::testing::TestParamInfo<ExcludeCase> &info) { return std::string(info.param.name); });

TEST_F(FolderTree, HiddenDotFoldersAndSymlinkLoopsAreNotWalked)
{
    FolderTreeDialog dialog(root, QString());
    QTreeWidgetItem *top = loadedRoot(dialog);
    ASSERT_NE(top, nullptr);
    QStringList labels;
    for (int i = 0; i < top->childCount(); ++i)
        labels << top->child(i)->text(0);
    // The .git folder is left out, and the children are sorted by label.
    EXPECT_EQ(labels, (QStringList{"a", "build", "lib", "obj", "src"}));
    // Opening "a" shows no "b", so the link back to "a" is not followed.
    EXPECT_EQ(item(top, QStringLiteral("a"))->childCount(), 0);
    // The label differs from the folder name, which is kept in the UserRole data.
    EXPECT_EQ(item(top, QStringLiteral("lib"))->data(0, Qt::UserRole).toString(), QStringLiteral("lib.old"));
}

TEST_F(FolderTree, TicksSpreadDownAndTheResultNamesOnlyTopmostFolders)
{
    FolderTreeDialog dialog(root, QStringLiteral("build"));
    QTreeWidgetItem *top = loadedRoot(dialog);
    ASSERT_NE(top, nullptr);
    // Unticking a sub-folder of a ticked folder keeps the parent in the result.
    item(top, QStringLiteral("build/x"))->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(item(top, QStringLiteral("build/x/deep"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(item(top, QStringLiteral("build"))->checkState(0), Qt::Checked);
    item(top, QStringLiteral("src/gen"))->setCheckState(0, Qt::Checked);
    // Ticking src after its child src/gen spreads down to src/main. The result names only the
    // topmost ticked folders, so src/gen and the folders under build are not listed.
    item(top, QStringLiteral("src"))->setCheckState(0, Qt::Checked);
    EXPECT_EQ(item(top, QStringLiteral("src/main"))->checkState(0), Qt::Checked);
    EXPECT_EQ(accept(dialog), QStringLiteral("build; src"));
}

TEST_F(FolderTree, FoldersAreReadWhenOpenedNotBefore)
{
    FolderTreeDialog dialog(root, QString());
    dialog.show();
    QTreeWidgetItem *top = loadedRoot(dialog);
    ASSERT_NE(top, nullptr);
    QTreeWidgetItem *build = item(top, QStringLiteral("build"));
    ASSERT_NE(build, nullptr);
    // Before it is opened the folder has no child items, yet it shows an expand indicator.
    EXPECT_EQ(build->childCount(), 0);
    EXPECT_EQ(build->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // Made after the dialog came up: a walk done at the start would not know it.
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("build/later")));
    open(build);
    QStringList labels;
    for (int i = 0; i < build->childCount(); ++i)
        labels << build->child(i)->text(0);
    // The folder made after the dialog appeared is listed, which proves the read happens on
    // opening.
    EXPECT_EQ(labels, (QStringList{"later", "x"}));
    QTreeWidgetItem *later = item(top, QStringLiteral("build/later"));
    ASSERT_NE(later, nullptr);
    open(later);
    EXPECT_EQ(later->childCount(), 0);
    // Once an opened folder proves empty, its indicator goes away.
    EXPECT_EQ(later->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

TEST_F(FolderTree, AMissingOrEmptyRootSaysSoAndCannotEmptyTheList)
{
    const struct {
        QString root;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("The location has no folder yet.")},
        {root + QStringLiteral("/nothing"), QStringLiteral("The folder %1/nothing does not exist.").arg(root)},
    };
    for (const auto &c : cases) {
        // Each case starts from the exclude text "build", which an accepted empty tree would
        // replace with nothing.
        FolderTreeDialog dialog(c.root, QStringLiteral("build"));
        dialog.show();
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblLoading"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == c.message; }, 3000)) << label->text().toStdString();
        EXPECT_EQ(dialog.findChild<QTreeWidget *>()->topLevelItemCount(), 0);
        EXPECT_TRUE(label->isVisible());
        QPushButton *acceptButton = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // Ok is disabled, so the click below neither closes nor accepts the dialog.
        EXPECT_FALSE(acceptButton->isEnabled());
        QTest::mouseClick(acceptButton, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
}

} // namespace
