// The hit list and the source view beside it as the user walks them: a save keeps the list on
// the user's hit, a long list scrolls to its end and jumps to its first and last hit, and an edit
// that is refused leaves the view as it showed the file.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"

#include "app/support/workerfixture.h"
#include "editor/sourcedocument2.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace daysteps;

namespace {

// A line of a file, 0-based, as the view and the list's records count them.
int lineHolding(const QByteArray &content, const QByteArray &text)
{
    return content.left(content.indexOf(text)).count('\n');
}

// The list's row that stands for a hit on line of the open file, or -1.
int rowOfLine(SearchTab *tab, int line)
{
    const SearchResults *list = tab->resultsView();
    for (int row = 0; row < list->count(); ++row)
        if (list->fileIndexAt(row) == tab->openFile() && list->lineAt(row) == line)
            return row;
    return -1;
}

void pressBinding(QWidget *widget, int binding)
{
    QTest::keySequence(widget, g_settings.keySequence(binding));
    QCoreApplication::processEvents();
}

// The caret to the start of a line of the view, by keys.
void caretToLine(SourceDocument2 *doc, int line)
{
    QTest::keyClick(doc->viewport(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < line; ++i)
        QTest::keyClick(doc->viewport(), Qt::Key_Down);
}

struct SaveCase {
    const char *name;
    const char *selected; // the hit shown before Edit
    const char *edited;   // the line the edit is typed at the end of
    const char *typed;
    const char *keptOn;   // the hit the list stays on after the save
    const char *next;     // the hit F4 shows then
};

} // namespace

TEST(ResultList, ASaveKeepsTheListOnTheUsersHitSoTheNextStepGoesForward)
{
    const QByteArray content("hit one marker\n"
                             "plain a\n"
                             "hit two marker\n"
                             "plain b\n"
                             "hit three marker\n"
                             "plain c\n"
                             "plain d\n"
                             "hit four marker\n"
                             "plain e\n");
    const std::vector<SaveCase> cases = {
        {"edit on a line after the selected hit", "hit three", "plain d", " changed", "hit three", "hit four"},
        {"edit on a line before the selected hit", "hit three", "plain a", " changed", "hit three", "hit four"},
        {"the selected hit's term removed", "hit three", "hit three", "\b\b\b\b\b\b", "hit two", "hit four"},
        {"the term typed onto a plain line", "hit two", "plain c", " marker", "hit two", "hit three"},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        const QString path = box.writeFile(QStringLiteral("walk.txt"), content);
        WorkWindow *window = box.start();
        ASSERT_TRUE(typeQuery(window, QStringLiteral("marker")));
        SearchTab *tab = window->currentSearchTab();
        SourceDocument2 *doc = tab->sourceView();
        doubleClickHit(tab, hitLine(tab, QLatin1String(c.selected)));
        ASSERT_EQ(doc->caretLine(), lineHolding(content, c.selected));

        QTest::mouseClick(fileBarButton(tab, "btnEdit"), Qt::LeftButton);
        ASSERT_TRUE(doc->state & SourceDocument2::STATE_EDIT);
        caretToLine(doc, lineHolding(content, c.edited));
        QTest::keyClick(doc->viewport(), Qt::Key_End);
        for (const char ch : std::string(c.typed)) {
            if (ch == '\b')
                QTest::keyClick(doc->viewport(), Qt::Key_Backspace);
            else
                QTest::keyClick(doc->viewport(), ch);
        }
        // The list's block of the file is written again once the saved file was searched.
        QSignalSpy rewritten(tab->resultsView()->document(), &QTextDocument::contentsChanged);
        pressBinding(doc->viewport(), KB_SAVE_FILE);
        const QByteArray saved = readWholeFile(path);
        ASSERT_NE(saved, content);
        ASSERT_TRUE(waitForSignal(rewritten, 20000));
        ASSERT_TRUE(waitWorkerIdle());
        QCoreApplication::processEvents();

        EXPECT_EQ(tab->resultsView()->selectedLine(), rowOfLine(tab, lineHolding(saved, c.keptOn)))
            << hitLines(tab).join(QLatin1Char('|')).toStdString();
        pressBinding(doc->viewport(), KB_NEXT_RESULT);
        EXPECT_EQ(tab->resultsView()->selectedLine(), rowOfLine(tab, lineHolding(saved, c.next)));
        EXPECT_EQ(doc->caretLine(), lineHolding(saved, c.next));
    }
}

TEST(ResultList, ALongListScrollsToItsEndAndJumpsToItsFirstAndLastHit)
{
    WindowSandbox box;
    // Many files of many hits: thousands of lines in the list, as a common word gives.
    const int files = 40;
    const int hitsPerFile = 200;
    for (int f = 0; f < files; ++f) {
        QByteArray text;
        for (int h = 0; h < hitsPerFile; ++h)
            text += "common word " + QByteArray::number(f) + "_" + QByteArray::number(h) + "\n";
        box.writeFile(QStringLiteral("many%1.txt").arg(f, 2, 10, QLatin1Char('0')), text);
    }
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("common")));
    SearchTab *tab = window->currentSearchTab();
    SearchResults *list = tab->resultsView();
    // Enter shows them all.
    auto *input = tab->findChild<QLineEdit *>(QStringLiteral("searchInput"));
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->resultCount() == files * hitsPerFile && list->count() > files * hitsPerFile; },
                                30000));
    ASSERT_TRUE(waitWorkerIdle());
    QCoreApplication::processEvents();
    const int rows = list->count();
    const int lastRow = rows - 1;
    ASSERT_EQ(list->document()->blockCount(), rows);

    // The handle is large enough to be taken and moved.
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    EXPECT_GE(handle.height(), bar->width()) << "handle " << handle.height() << " px on a bar " << bar->width()
                                             << " px wide";

    // Dragging the handle to the bar's end shows the list's last line.
    const QPoint grip = handle.center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
    for (int y = grip.y(); y < bar->height(); y += 8) {
        QMouseEvent move(QEvent::MouseMove, QPointF(grip.x(), y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
    }
    QMouseEvent end(QEvent::MouseMove, QPointF(grip.x(), bar->height() - 1), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &end);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(grip.x(), bar->height() - 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());
    const QTextBlock lastBlock = list->document()->findBlockByNumber(lastRow);
    EXPECT_TRUE(list->viewport()->rect().contains(list->cursorRect(QTextCursor(lastBlock)).center()))
        << "the last line is not on screen";

    // Ctrl+End and Ctrl+Home go to the last and the first hit and show them.
    const struct {
        Qt::Key key;
        int row;
    } jumps[] = {{Qt::Key_End, lastRow}, {Qt::Key_Home, list->fileIndexAt(0) == list->fileIndexAt(1) ? 1 : 0}};
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    for (const auto &jump : jumps) {
        SCOPED_TRACE(jump.row);
        QTest::keyClick(list, jump.key, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(list->selectedLine(), jump.row);
        EXPECT_EQ(tab->selectedLine(), jump.row);
        EXPECT_EQ(tab->openFile(), list->fileIndexAt(jump.row));
        EXPECT_EQ(tab->sourceView()->caretLine(), list->lineAt(jump.row));
        const QTextBlock block = list->document()->findBlockByNumber(jump.row);
        EXPECT_TRUE(list->viewport()->rect().contains(list->cursorRect(QTextCursor(block)).center()));
    }
}

TEST(ResultList, ARefusedEditLeavesTheViewAsItWas)
{
    WindowSandbox box;
    // Latin-1 bytes are no UTF-8: the file cannot be edited without damaging it.
    const QByteArray latin1("K\xF6ln stra\xDF" "e refused_edit\n\xC4rger\n");
    const QString path = box.writeFile(QStringLiteral("latin1.txt"), latin1);
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("refused_edit")));
    SearchTab *tab = window->currentSearchTab();
    SourceDocument2 *doc = tab->sourceView();
    doubleClickHit(tab, hitLine(tab, QStringLiteral("refused_edit")));
    ASSERT_EQ(QFile::decodeName(tab->openFilePath()), path);
    const QString shown = sourceText(tab);
    ASSERT_TRUE(shown.startsWith(QString::fromUtf8("K\xC3\xB6ln stra\xC3\x9F" "e")));
    const uint32_t state = doc->state;
    const long background = long(doc->send(SourceDocument2::SCI_STYLEGETBACK, 32));
    const int caret = doc->caretLine();

    QStringList titles;
    ModalAnswerer answerer({[&](QWidget *modal) {
        titles << modal->windowTitle();
        modal->close();
    }});
    QPushButton *edit = fileBarButton(tab, "btnEdit");
    QTest::mouseClick(edit, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Editing refused")});
    EXPECT_EQ(sourceText(tab), shown);
    EXPECT_EQ(doc->state, state);
    EXPECT_EQ(long(doc->send(SourceDocument2::SCI_STYLEGETBACK, 32)), background);
    EXPECT_EQ(doc->caretLine(), caret);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(fileBarButton(tab, "btnSave")->isVisible());
    EXPECT_EQ(readWholeFile(path), latin1);
}
