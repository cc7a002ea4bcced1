// A group bound to a path identifier in the settings window: its locations show the identifier,
// and the scan still reads their real folders.
#include "mainwindow/support/windowsandbox.h"
#include "settings/support/modal_answerer.h"

#include "app/textindexworker.h"
#include "dialogs/settingsdialog.h"
#include "engine/textindex.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

void click(QWidget *window, const char *button)
{
    QTest::mouseClick(window->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
}

// The centre of a cell of a tree's row, for the mouse.
QPoint cellCentre(QTreeWidget *tree, QTreeWidgetItem *row, int column)
{
    const QRect rowRect = tree->visualItemRect(row);
    const int x = tree->header()->sectionViewportPosition(column) + tree->header()->sectionSize(column) / 2;
    return {x, rowRect.center().y()};
}

// The settings window on its Groups page, chosen by a click on its entry.
QTreeWidget *showGroupsPage(QWidget *settings)
{
    auto *contents = settings->findChild<QListWidget *>(QStringLiteral("contents"));
    for (int i = 0; i < contents->count(); ++i)
        if (contents->item(i)->data(Qt::UserRole).toInt() == SettingsDialog::PageGroups)
            QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                              contents->visualItemRect(contents->item(i)).center());
    return settings->findChild<QTreeWidget *>(QStringLiteral("groups"));
}

TEST(PathIdentifiers, AGroupAdjustedToAnIdentifierStillScansItsFolder)
{
    struct Case {
        const char *name;
        bool identifierIsTheTree; // else the folder that holds it
        QString shown;            // the location as the group tree shows it afterwards
    };
    const Case cases[] = {
        {"the identifier's folder is the location", true, QStringLiteral("LINUX")},
        {"the location lies inside the identifier's folder", false, QStringLiteral("LINUX/tree")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        box.writeFile(QStringLiteral("a.txt"), "alpha\n");
        const QString folder = c.identifierIsTheTree ? box.tree() : box.sandbox.root();
        box.storeSettings([&] {
            g_settings.user.pathIdentifiers.clear(); // the last case's are still in memory
            g_settings.addPathIdentifier(QStringLiteral("LINUX"), folder);
        });
        WorkWindow *window = box.start();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(g_textIndex.fileCount(), 1);

        Qt::CheckState ticked = Qt::Unchecked;
        QString shownInTree;
        QPointer<QWidget> paths;
        ModalAnswerer answerer({
            [](QWidget *settings) {
                QTreeWidget *groups = showGroupsPage(settings);
                // Adjust Path: a double click on the group's identifier column.
                const QPoint at = cellCentre(groups, groups->topLevelItem(0), 1);
                QTimer::singleShot(0, groups, [groups, at] {
                    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(groups->viewport(), Qt::LeftButton, {}, at);
                });
            },
            [&](QWidget *dialog) {
                paths = dialog;
                auto *rows = paths->findChild<QTreeWidget *>(QStringLiteral("treeItems"));
                rows->setFocus();
                rows->setCurrentItem(rows->topLevelItem(0), 2);
                QTest::keyClick(rows, Qt::Key_Space);
                ticked = rows->topLevelItem(0)->checkState(2);
                QTimer::singleShot(0, dialog, [dialog] { click(dialog, "btnOk"); });
            },
            [&](QWidget *settings) {
                // Adjust Path goes on once its dialog has gone; the user clicks OK after that.
                auto *wait = new QTimer(settings);
                QObject::connect(wait, &QTimer::timeout, settings, [&, settings, wait] {
                    if (paths)
                        return;
                    wait->stop();
                    auto *groups = settings->findChild<QTreeWidget *>(QStringLiteral("groups"));
                    shownInTree = groups->topLevelItem(0)->child(0)->text(0);
                    QTest::mouseClick(settings->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                });
                wait->start(5);
            },
        });
        QSignalSpy loaded(TextIndexWorker::instance(), &TextIndexWorker::filesLoaded);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("settings")), Qt::LeftButton);
        ASSERT_GE(answerer.answered(), 3);
        EXPECT_EQ(ticked, Qt::Checked);
        EXPECT_EQ(shownInTree, c.shown);

        // What the next start reads: the identifier is shown, the folder is scanned.
        Settings_Registry next;
        next.loadAll(true);
        ASSERT_EQ(next.groups().size(), 1u);
        ASSERT_EQ(next.groups()[0].locations.size(), 1u);
        EXPECT_EQ(next.groups()[0].idname, QStringLiteral("LINUX"));
        EXPECT_EQ(next.groups()[0].locations[0].path, box.tree());
        EXPECT_EQ(next.groups()[0].locations[0].uipath, c.shown);

        // The changed group is scanned again as the settings window closes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() > 0; }, 30000));
        QCoreApplication::processEvents(); // the window hears of the end of the scan
        EXPECT_EQ(g_textIndex.fileCount(), 1);
        EXPECT_FALSE(box.message().contains(QLatin1String("No files were found"))) << box.message().toStdString();
        EXPECT_TRUE(box.close());
    }
}

} // namespace
