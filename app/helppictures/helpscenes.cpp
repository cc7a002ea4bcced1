/*
 * Produces each help picture by driving the real work window, or a settings dialog, as a user
 * would, then passing the widget, the size and a lambda of numbered marks to badgedShot. open()
 * shows the window and waits until the first scan is loaded and the index worker is idle; take()
 * then picks a scene from the image name. The search scenes share one chain: searchFor types the
 * query and waits for settled results, showFirstHit double-clicks the first hit, and
 * showFirstHitOf puts the focus back and strips the timings. Mark rectangles are given in the root
 * widget's terms through placeIn.
 */
#include "app/helppictures/helpscenes.h"

#include "app/textindexworker.h"
#include "dialogs/settingsdialog.h"
#include "editor/source_fileinformation.h"
#include "editor/sourcedocument2.h"
#include "engine/textindex.h"
#include "app/helppictures/badgedshot.h"
#include "app/helppictures/helpfixture.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/searchtextinputprogress.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_keybinds.h"
#include "settings/settings_registry.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

namespace {

// Limit for every wait here (the first scan, settled results, a selected hit, a visible button);
// on timeout the scene yields a null image or open() fails.
constexpr int kWaitMs = 30000;

// Callers use the result unchecked, so every object name asked for must exist with that type under
// root.
template <typename T>
T *named(const QWidget *root, const char *name)
{
    return root->findChild<T *>(QLatin1String(name));
}

// The middle band of a settings page's entry in the window's page list, so that the mark sits
// beside that entry's picture.
QRect pageEntry(const QWidget *root, const QListWidget *list, int row)
{
    // The row's rectangle is in viewport coordinates; the band is 16 pixels high across the full
    // row width, so a row centred at y 40 gives y 32 to 47.
    const QRect entry = list->visualItemRect(list->item(row));
    return placeIn(root, list->viewport(), QRect(entry.left(), entry.center().y() - 8, entry.width(), 16));
}

QRect treeCell(const QWidget *root, const QTreeWidget *tree, QTreeWidgetItem *item, int column)
{
    // The row's rectangle is cut by the column's strip, leaving one cell: a column at x 120 and
    // 200 wide, crossing a row at y 20 to 39, gives x 120 to 319 and y 20 to 39.
    return placeIn(root, tree->viewport(), tree->visualItemRect(item).intersected(
                                               QRect(tree->columnViewportPosition(column), 0,
                                                     tree->columnWidth(column), tree->viewport()->height())));
}

// Where text shows the part that starts at from and is length long.
QRect textPart(const QWidget *root, const QLineEdit *edit, int from, int length)
{
    const QFontMetrics metrics(edit->font());
    const QString text = edit->text();
    const QRect contents = edit->contentsRect().marginsRemoved(edit->textMargins());
    // Measured with the edit's font from the contents' left plus 2 pixels, so the place is right
    // only while the text is not scrolled sideways.
    const int left = contents.left() + 2 + metrics.horizontalAdvance(text.left(from));
    return placeIn(root, edit, QRect(left, contents.top(), metrics.horizontalAdvance(text.mid(from, length)),
                                     contents.height()));
}

// The settings window as the window opens it, on one page; texts in the installed language.
std::unique_ptr<SettingsDialog> openSettings(int page)
{
    auto dialog = std::make_unique<SettingsDialog>();
    dialog->show();
    dialog->setCurrentPage(page);
    // Made the active window so it is drawn focused; the 50 ms wait lets pending layout and paint
    // events run before any mark is measured.
    QApplication::setActiveWindow(dialog.get());
    QTest::qWait(50);
    return dialog;
}

} // namespace

HelpScenes::HelpScenes(const HelpFixture &fixture) : m_fixture(fixture)
{
}

HelpScenes::~HelpScenes()
{
    // The event filter comes off before the window is finished and destroyed, so the application
    // no longer routes its events to it.
    if (m_window) {
        qApp->removeEventFilter(m_window.get());
        m_window->finish();
        m_window.reset();
    }
    // The index is global: it is emptied so that the next language's HelpScenes, which main makes
    // anew, scans the fixture from nothing.
    g_textIndex.resetScan();
    g_textIndex.clear();
}

bool HelpScenes::open()
{
    m_window = std::make_unique<WorkWindow>();
    qApp->installEventFilter(m_window.get());
    // The spy exists before show(), so a filesLoaded sent while the window opens is still
    // recorded.
    QSignalSpy loaded(TextIndexWorker::instance(), &TextIndexWorker::filesLoaded);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // wait() reports only an emission during the wait; a non-empty spy means the signal came
    // earlier, and that counts as loaded too.
    if (!loaded.wait(kWaitMs) && loaded.isEmpty())
        return false;
    // Delivers queued slot calls so the window takes in the loaded files before the worker's state
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return QTest::qWaitFor([] { return TextIndexWorker::instance()->state() == TextIndexWorker::Idle; }, kWaitMs);
}

QImage HelpScenes::take(const QString &imageName, const QSize &size)
{
    // The first two underscore-separated parts: "howto_search_sv.png" gives "howto_search".
    const QString scene = imageName.section(QLatin1Char('_'), 0, 1);
    if (scene == QLatin1String("tutorial_group"))
        return groupsPage(size);
    if (scene == QLatin1String("tutorial_program"))
        return editorsPage(size);
    if (scene == QLatin1String("tutorial_search"))
        return searching(size);
    if (scene == QLatin1String("howto_search"))
        return queryWords(size);
    if (scene == QLatin1String("howto_shortcuts"))
        return keys(size);
    if (scene == QLatin1String("howto_editing"))
        return editing(size);
    // main counts this null image as a page without a picture.
    return QImage();
}

QImage HelpScenes::groupsPage(const QSize &size)
{
    auto dialog = openSettings(SettingsDialog::PageGroups);
    QWidget *root = dialog.get();
    // Marks 1 to 4 are the Groups entry in the page list, the add-group and add-location buttons
    // and OK; the dialog stays alive until badgedShot has returned.
    return badgedShot(root, size, [root] {
        return QList<PictureMark>{
            {1, {pageEntry(root, named<QListWidget>(root, "contents"), SettingsDialog::PageGroups)}},
            {2, {placeIn(root, named<QPushButton>(root, "addGroupButton"))}},
            {3, {placeIn(root, named<QPushButton>(root, "addLocationButton"))}},
            {4, {placeIn(root, named<QDialogButtonBox>(root, "buttonBox")->button(QDialogButtonBox::Ok))}},
        };
    });
}

QImage HelpScenes::editorsPage(const QSize &size)
{
    auto dialog = openSettings(SettingsDialog::PageExternal);
    QWidget *root = dialog.get();
    return badgedShot(root, size, [root] {
        // The first row is the fixture's one editor; its column 1 cell gets mark 3, while mark 1
        // covers both the page entry and the add button.
        auto *editors = named<QTreeWidget>(root, "editors");
        return QList<PictureMark>{
            {1,
             {pageEntry(root, named<QListWidget>(root, "contents"), SettingsDialog::PageExternal),
              placeIn(root, named<QPushButton>(root, "addEditorButton"))}},
            {2, {placeIn(root, named<QPushButton>(root, "findInstalledButton"))}},
            {3, {treeCell(root, editors, editors->topLevelItem(0), 1)}},
        };
    });
}

SearchTab *HelpScenes::searchFor(const QString &query)
{
    SearchTab *tab = m_window->currentSearchTab();
    if (!tab)
        return nullptr;
    auto *input = named<SearchTextInputProgress>(tab, "searchInput");
    input->setFocus();
    // Ctrl+A then Delete empties whatever an earlier scene left in the line before the query is
    // typed key by key.
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_Delete);
    QTest::keyClicks(input, query);
    // Each keystroke searched, and answers to earlier ones may still come: the results count
    // once the worker is idle and they stay the same over several looks.
    QString last;
    // same counts consecutive 100 ms looks that find the worker idle and a non-empty text equal to
    // the last one; three are needed, so stable results take four looks, e.g. at 100, 200, 300 and
    // 400 ms. Empty results keep it at 0, so a query without hits ends in null after kWaitMs.
    int same = 0;
    QElapsedTimer clock;
    clock.start();
    while (same < 3 && clock.elapsed() < kWaitMs) {
        QTest::qWait(100);
        const QString shown = tab->resultsView()->toPlainText();
        const bool idle = TextIndexWorker::instance()->state() == TextIndexWorker::Idle;
        same = idle && !shown.isEmpty() && shown == last ? same + 1 : 0;
        last = shown;
    }
    return same >= 3 ? tab : nullptr;
}

bool HelpScenes::showFirstHit(SearchTab *tab)
{
    SearchResults *view = tab->resultsView();
    // Line 0 names the first file; its first hit follows.
    const QTextCursor cursor(view->document()->findBlockByNumber(1));
    // The double-click lands 2 pixels right of the caret rectangle's centre at the start of that
    // block, so it falls on the hit's line.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->cursorRect(cursor).center() + QPoint(2, 0));
    // The click counts once the tab reports a selected line.
    return QTest::qWaitFor([tab] { return tab->selectedLine() >= 0; }, kWaitMs);
}

SearchTab *HelpScenes::showFirstHitOf(const QString &query)
{
    SearchTab *tab = searchFor(query);
    if (!tab || !showFirstHit(tab))
        return nullptr;
    // The focus goes back to the search line so the picture shows the query as the active field;
    // the timings are stripped last, right before the shot.
    named<QWidget>(tab, "searchInput")->setFocus();
    hideTimings();
    return tab;
}

// The status bar tells how long the scan took: the count stays, the seconds go.
void HelpScenes::hideTimings()
{
    // Only labels under the window are scanned; "1204 files (0.37s)" becomes "1204 files", the
    // spaces before the parenthesis going too, so the run's times never enter the picture.
    for (QLabel *label : m_window->findChildren<QLabel *>()) {
        QString text = label->text();
        if (text.contains(QRegularExpression(QStringLiteral("\\([0-9.]+s\\)"))))
            label->setText(text.remove(QRegularExpression(QStringLiteral(" *\\([0-9.]+s\\)"))));
    }
}

QImage HelpScenes::searching(const QSize &size)
{
    // Marks the search line, the group_groups widget and the results view.
    SearchTab *tab = showFirstHitOf(QStringLiteral("loader open"));
    if (!tab)
        return QImage();
    QWidget *root = m_window.get();
    return badgedShot(root, size, [root, tab] {
        return QList<PictureMark>{
            {1, {placeIn(root, named<QWidget>(tab, "searchInput"))}},
            {2, {placeIn(root, named<QWidget>(root, "group_groups"))}},
            {3, {placeIn(root, tab->resultsView())}},
        };
    });
}

QImage HelpScenes::queryWords(const QSize &size)
{
    // minus is 12 here, so mark 1 spans characters 0 to 10, the quoted phrase without the space
    // after it, and mark 2 the 5 characters of "-test" at the end of the 17.
    const QString query = QStringLiteral("\"open file\" -test");
    SearchTab *tab = showFirstHitOf(query);
    if (!tab)
        return QImage();
    QWidget *root = m_window.get();
    return badgedShot(root, size, [root, tab, query] {
        auto *input = named<QLineEdit>(tab, "searchInput");
        const int minus = query.indexOf(QLatin1Char('-'));
        return QList<PictureMark>{
            {1, {textPart(root, input, 0, minus - 1)}},
            {2, {textPart(root, input, minus, query.size() - minus)}},
            {3, {placeIn(root, named<QWidget>(root, "casesens"))}},
        };
    });
}

QImage HelpScenes::keys(const QSize &size)
{
    SearchTab *tab = showFirstHitOf(QStringLiteral("render"));
    if (!tab)
        return QImage();
    QWidget *root = m_window.get();
    return badgedShot(root, size, [root, tab] {
        // Mark 3 is the menu bar's rectangle for the action of the menu named menuSettings, held
        // in file.
        auto *menus = named<QMenuBar>(root, "menuBar");
        // The menu that holds Settings...
        QAction *file = named<QMenu>(root, "menuSettings")->menuAction();
        return QList<PictureMark>{
            {1, {placeIn(root, named<QWidget>(tab, "searchInput"))}},
            {2, {placeIn(root, named<QWidget>(root, "group_external"))}},
            {3, {placeIn(root, menus, menus->actionGeometry(file))}},
        };
    });
}

QImage HelpScenes::editing(const QSize &size)
{
    SearchTab *tab = showFirstHitOf(QStringLiteral("loader open"));
    if (!tab)
        return QImage();
    // The tab's file information bar holds btnEdit, btnSave, btnReload and the path field
    // lineSourceFile used for marks 2 and 3.
    auto *bar = tab->findChild<Source_FileInformation *>();
    QTest::mouseClick(named<QPushButton>(bar, "btnEdit"), Qt::LeftButton);
    SourceDocument2 *source = tab->sourceView();
    source->setFocus();
    // At the start of the hit's line, so that the view does not scroll sideways.
    QTest::keyClick(source->viewport(), Qt::Key_Home);
    QTest::keyClicks(source->viewport(), QStringLiteral("/* checked */ "));
    // btnSave becoming visible shows the typed text was taken as a change; without it the scene
    // gives a null image.
    if (!QTest::qWaitFor([bar] { return named<QPushButton>(bar, "btnSave")->isVisible(); }, kWaitMs))
        return QImage();
    // No caret in the picture: the results hold the focus.
    tab->resultsView()->setFocus();
    QWidget *root = m_window.get();
    // Marks the text container, the file path line, and save and reload together under one number.
    QImage picture = badgedShot(root, size, [root, tab, bar] {
        return QList<PictureMark>{
            {1, {placeIn(root, named<QWidget>(tab, "textFileContainer"))}},
            {2, {placeIn(root, named<QWidget>(bar, "lineSourceFile"))}},
            {3, {placeIn(root, named<QWidget>(bar, "btnSave")), placeIn(root, named<QWidget>(bar, "btnReload"))}},
        };
    });
    // The edit is not kept: the window may close without asking.
    source->setFocus();
    QTest::keyClick(source->viewport(), Qt::Key_Z, Qt::ControlModifier);
    return picture;
}
