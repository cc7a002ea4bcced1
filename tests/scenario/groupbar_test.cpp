// The group bar beside the current tab: its buttons show the groups the tab searches, also
// after a dropped folder rebuilt them, and a search over no group says so.
#include "mainwindow/support/languageswitch.h"
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"

#include "mainwindow/folderdroprequests.h"
#include "mainwindow/groupboxscrollable_dragdrop.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace daysteps;

namespace {

// Looks the group bar's button row up by object name on every call, so it also finds the row that
// a rebuild put in place.
QHBoxLayout *groupRow(WorkWindow *window)
{
    return window->findChild<QHBoxLayout *>(QStringLiteral("group_horizontal"));
}

// The group index is used as the layout item index, and qobject_cast yields null when that item's
// widget is not a QPushButton.
QPushButton *groupButton(WorkWindow *window, int group)
{
    return qobject_cast<QPushButton *>(groupRow(window)->itemAt(group)->widget());
}

// Each group's button as the user reads it and whether the tab searches that group.
QStringList buttonsAndSearched(WorkWindow *window)
{
    QStringList states;
    const groupMask_t mask = window->currentSearchTab()->groupMask();
    for (int i = 0; i < groupRow(window)->count(); ++i) {
        // groupMaskIndex maps the button's place to its bit, and & 63 keeps the shift count in
        // 0..63; a group with mask index 1 counts as searched when bit 1 (value 2) of the tab's
        // mask is set.
        const bool searched = mask & (groupMask_t(1) << (g_settings.groupMaskIndex(i) & 63));
        states << QStringLiteral("%1 %2 %3")
                      .arg(groupButton(window, i)->text(), groupButton(window, i)->isChecked() ? "pressed" : "up",
                           searched ? "searched" : "not searched");
    }
    return states;
}

bool dropFolder(WorkWindow *window, const QString &folder, QWidget *target)
{
    auto *bar = window->findChild<GroupBoxScrollable_DragDrop *>(QStringLiteral("group_groups"));
    // Maps the target button's centre into the bar's coordinates, so the drop lands on that button
    // as the bar sees it.
    const QPoint at = target->mapTo(bar, target->rect().center());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder)});
    // The enter event goes to the bar first, as in a real drag, and the drop follows at the same
    // point with the same data.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &drop);
    // This tells only whether the bar took the drop; the caller still waits for the folder request
    // to finish.
    return drop.isAccepted();
}

// Pixels of the hit list's page that differ from its first one: what is written there.
int writtenPixels(SearchTab *tab)
{
    // Grabs the viewport as painted, so text shown only as a placeholder also counts; the top-left
    // pixel is taken as the background, so an empty page gives 0.
    const QImage page = tab->resultsView()->viewport()->grab().toImage();
    int written = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            written += page.pixel(x, y) != page.pixel(0, 0);
    return written;
}

} // namespace

TEST(GroupBar, ButtonsShowTheGroupsOfTheTabAfterAFolderDrop)
{
    WindowSandbox box;
    for (const char *folder : {"a", "b", "c"})
        box.writeFile(QLatin1String(folder) + QStringLiteral("/hit.txt"), "needle\n");
    box.storeSettings([&box] {
        // Group 0 searches folder a, and a second group "b" gets folder b, so folder c belongs to
        // no group until it is dropped.
        g_settings.location(0, 0)->path = box.tree() + QStringLiteral("/a");
        const int b = g_settings.addGroup(QStringLiteral("b"), -1, true, nullptr);
        g_settings.addLocationFields(b, box.tree() + QStringLiteral("/b"), QString(), QString(), true, true, false,
                                     false, 0);
    });
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("needle")));
    SearchTab *tab = window->currentSearchTab();
    // Unpresses group 0's button; the a hit leaving the list shows that the tab no longer searches
    // that group.
    QTest::mouseClick(groupButton(window, 0), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hitLine(tab, QStringLiteral("/a/hit.txt")) < 0; }, 10000));
    ASSERT_TRUE(waitWorkerIdle());

    // A folder dropped on "b" joins it through the location dialog; the bar is built anew.
    ModalAnswerer answerer({[](QWidget *dialog) {
        // Closes the location dialog that the drop opens, using its done button.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
    }});
    // Button 1 is group "b".
    ASSERT_TRUE(dropFolder(window, box.tree() + QStringLiteral("/c"), groupButton(window, 1)));
    auto *requests = window->findChild<FolderDropRequests *>();
    // Waits for the dialog's single answer and for the drop requests to go idle before the bar is
    // read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == 1 && !requests->isBusy(); }, 20000));
    EXPECT_EQ(buttonsAndSearched(window),
              (QStringList{QStringLiteral("tree up not searched"), QStringLiteral("b pressed searched")}));

    // Pressing "tree" again searches it.
    QTest::mouseClick(groupButton(window, 0), Qt::LeftButton);
    EXPECT_EQ(buttonsAndSearched(window),
              (QStringList{QStringLiteral("tree pressed searched"), QStringLiteral("b pressed searched")}));
    // On failure, the hit lines are printed joined by "|".
    EXPECT_TRUE(QTest::qWaitFor([&] { return hitLine(tab, QStringLiteral("/a/hit.txt")) >= 0; }, 10000))
        << hitLines(tab).join(QLatin1Char('|')).toStdString();
}

TEST(GroupBar, ASearchOverNoGroupSaysSoWhereTheHitsWouldBe)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("hit.txt"), "needle\n");
    // Starts in English, so the notice below is compared with its English text.
    WorkWindow *window = startActive(box, "en");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(typeQuery(window, QStringLiteral("needle")));
    SearchTab *tab = window->currentSearchTab();
    SearchResults *hits = tab->resultsView();
    const QString notice = QStringLiteral("No Groups specified, please set active groups and search again");
    // While a group is still searched, the placeholder is not the notice.
    EXPECT_NE(hits->placeholderText(), notice);

    // Unpressing group 0 leaves the tab searching no group, so the list empties and the notice
    // takes its place.
    QTest::mouseClick(groupButton(window, 0), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hits->toPlainText().isEmpty(); }, 10000));
    ASSERT_TRUE(waitWorkerIdle());
    EXPECT_EQ(hits->placeholderText(), notice);
    // More than 50 pixels off the background means the notice is drawn on the page, not only set
    // as text.
    EXPECT_GT(writtenPixels(tab), 50);
    // The notice follows a language switch as every other text does.
    ASSERT_TRUE(switchLanguage(window, QStringLiteral("S")));
    EXPECT_EQ(hits->placeholderText(), QStringLiteral("Inga grupper angivna, aktivera grupper och sök igen"));

    // Pressing the button again searches the group, brings the hit back and clears the
    // placeholder.
    QTest::mouseClick(groupButton(window, 0), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hitLine(tab, QStringLiteral("hit.txt")) >= 0; }, 10000));
    EXPECT_TRUE(hits->placeholderText().isEmpty());
}
