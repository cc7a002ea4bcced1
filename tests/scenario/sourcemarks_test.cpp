// The source view beside the hit list: every hit shown marks the query's terms, and a save
// leaves the list on the line the view stays on.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"

#include "editor/sourcedocument2.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace daysteps;

namespace {

// Four lines hold both terms; they start with a word, a tab, spaces and a parenthesis.
const QByteArray kHeader("#ifndef MMU_H\n"
                         "struct task_struct;\n"
                         "\n"
                         "static inline void switch_mm(void)\n"
                         "{\n"
                         "\tstruct task_struct *prev = current;\n"
                         "    struct task_struct *next = prev;\n"
                         "(struct task_struct *)0;\n"
                         "}\n");

QStringList everyTerm()
{
    QStringList terms;
    for (int line = 0; line < 4; ++line)
        terms << QStringLiteral("struct") << QStringLiteral("task_struct");
    return terms;
}

// The point of a position in the source view's viewport.
QPoint pointOf(SourceDocument2 *doc, int position)
{
    // The SCI messages give the x of the position and the top y of its line; 2 pixels down puts
    // the point inside the line.
    return QPoint(int(doc->send(SourceDocument2::SCI_POINTXFROMPOSITION, 0, position)),
                  int(doc->send(SourceDocument2::SCI_POINTYFROMPOSITION, 0, position)) + 2);
}

} // namespace

TEST(SourceMarks, EveryHitShownMarksTheQueryTerms)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("mmu.h"), kHeader);
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("struct task_struct")));
    SearchTab *tab = window->currentSearchTab();
    SourceDocument2 *doc = tab->sourceView();
    // Texts that pick out each of the four hit rows in the list.
    const char *hits[] = {"struct task_struct;", "*prev", "*next", "*)0"};
    for (const char *hit : hits) {
        SCOPED_TRACE(hit);
        const int line = hitLine(tab, QLatin1String(hit));
        // hitLine gives -1 when no row holds the text; the list is printed to show what it held.
        ASSERT_GE(line, 0) << hitLines(tab).join(QLatin1Char('|')).toStdString();
        doubleClickHit(tab, line);
        // Lets the view apply its marks before they are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(markedTexts(tab), everyTerm());
        // A click on the indentation selects nothing: the marks stay.
        const int indented = int(doc->send(SourceDocument2::SCI_POSITIONFROMLINE, 6)) + 1;
        QTest::mouseClick(doc->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(doc, indented));
        QCoreApplication::processEvents();
        // The caret moved there, so the click reached the view.
        EXPECT_EQ(doc->send(SourceDocument2::SCI_GETCURRENTPOS), indented);
        EXPECT_EQ(markedTexts(tab), everyTerm());
    }
}

// Runs once for the first hit and once for the last, each in a fresh sandbox. Every run edits and
// saves the shown line, then checks that the view stays on it and the list selects the saved row.
TEST(SourceMarks, ASaveKeepsTheListOnTheLineTheViewShows)
{
    for (const char *hit : {"int a = needle;", "int c = needle;"}) {
        SCOPED_TRACE(hit);
        WindowSandbox box;
        box.writeFile(QStringLiteral("saved.c"), "int a = needle;\nint b = 0;\nint c = needle;\n");
        WorkWindow *window = box.start();
        ASSERT_TRUE(typeQuery(window, QStringLiteral("needle")));
        SearchTab *tab = window->currentSearchTab();
        SourceDocument2 *doc = tab->sourceView();
        doubleClickHit(tab, hitLine(tab, QLatin1String(hit)));
        // The line the double click brought into view, which must survive the save.
        const int shownLine = doc->caretLine();
        // Editing needs edit mode first, which the next line asserts.
        QTest::mouseClick(fileBarButton(tab, "btnEdit"), Qt::LeftButton);
        ASSERT_TRUE(doc->state & SourceDocument2::STATE_EDIT);
        QTest::keyClick(doc->viewport(), Qt::Key_End);
        QTest::keyClicks(doc->viewport(), QStringLiteral(" // saved"));
        // The save uses the key the settings hold for KB_SAVE_FILE.
        QTest::keySequence(doc->viewport(), g_settings.keySequence(KB_SAVE_FILE));
        const QString saved = QLatin1String(hit) + QStringLiteral(" // saved");
        // The list shows the edited text only after the saved file has been searched again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return hitLine(tab, saved) >= 0; }, 20000))
            << hitLines(tab).join(QLatin1Char('|')).toStdString();
        // With the worker idle and events handled, no later update can move the caret or the
        // selection before the checks.
        ASSERT_TRUE(waitWorkerIdle());
        QCoreApplication::processEvents();
        EXPECT_EQ(doc->caretLine(), shownLine);
        EXPECT_EQ(tab->resultsView()->selectedLine(), hitLine(tab, saved))
            << hitLines(tab).join(QLatin1Char('|')).toStdString();
    }
}
