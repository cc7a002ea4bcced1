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
        if (!QTest::qWaitFor([&] { return tree->topLevelItemCount() > 0; }, 3000))
            return nullptr;
        return tree->topLevelItem(0);
    }

    static QTreeWidgetItem *item(QTreeWidgetItem *from, const QString &path)
    {
        QTreeWidgetItem *at = from;
        for (const QString &name : path.split(QLatin1Char('/'))) {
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
    EXPECT_EQ(top->text(0), QDir(root).absolutePath());
    EXPECT_FALSE(dialog.findChild<QLabel *>(QStringLiteral("lblLoading"))->isVisible());
    auto names = [](const char *list) { return QString::fromUtf8(list).split(QLatin1Char(' '), Qt::SkipEmptyParts); };
    for (const QString &path : names(c.ticked)) {
        ASSERT_NE(item(top, path), nullptr) << path.toStdString();
        EXPECT_EQ(item(top, path)->checkState(0), Qt::Checked) << path.toStdString();
    }
    for (const QString &path : names(c.unticked))
        EXPECT_EQ(item(top, path)->checkState(0), Qt::Unchecked) << path.toStdString();
    for (const QString &path : names(c.expanded))
        EXPECT_TRUE(item(top, path)->isExpanded()) << path.toStdString();
    EXPECT_EQ(accept(dialog), QString::fromUtf8(c.result));
}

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
    EXPECT_EQ(labels, (QStringList{"a", "build", "lib", "obj", "src"}));
    EXPECT_EQ(item(top, QStringLiteral("a"))->childCount(), 0);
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
    item(top, QStringLiteral("src"))->setCheckState(0, Qt::Checked);
    EXPECT_EQ(item(top, QStringLiteral("src/main"))->checkState(0), Qt::Checked);
    EXPECT_EQ(accept(dialog), QStringLiteral("build; src"));
}

TEST_F(FolderTree, AMissingOrEmptyRootLeavesTheTreeEmpty)
{
    for (const QString &missing : {QString(), root + QStringLiteral("/nothing")}) {
        FolderTreeDialog dialog(missing, QStringLiteral("build"));
        dialog.show();
        QTest::qWait(400);
        EXPECT_EQ(dialog.findChild<QTreeWidget *>()->topLevelItemCount(), 0);
        EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("lblLoading"))->isVisible());
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lblLoading"))->text(), QStringLiteral("Loading - ") + missing);
        EXPECT_EQ(accept(dialog), QString());
    }
}

} // namespace
