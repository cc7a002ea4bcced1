/*
 * Drives the work window as a user would: it types a query key by key, reads the results view's
 * lines, double-clicks a hit, and reads the Scintilla source view's text and indicator runs. Every
 * wait goes through QTest::qWaitFor, so the event loop turns meanwhile; typeQuery and
 * waitWorkerIdle both wait for the TextIndexWorker singleton to return to Idle.
 */
#include "scenario/support/daysteps.h"

#include "app/textindexworker.h"
#include "editor/source_fileinformation.h"
#include "editor/sourcedocument2.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/activewindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <Qsci/qsciscintillabase.h>

namespace daysteps {

bool waitWorkerIdle(int timeoutMs)
{
    return QTest::qWaitFor([] { return TextIndexWorker::instance()->state() == TextIndexWorker::Idle; }, timeoutMs);
}

bool typeQuery(WorkWindow *window, const QString &text)
{
    SearchTab *tab = window->currentSearchTab();
    auto *input = tab->findChild<QLineEdit *>(QStringLiteral("searchInput"));
    QTest::mouseClick(input, Qt::LeftButton);
    // Select-all, then Delete, empties whatever text the field held before the new keys are typed.
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_Delete);
    // Created after the field is emptied, so results emitted for the clearing keys are not
    // counted.
    QSignalSpy shown(tab, &SearchTab::resultsReady);
    QTest::keyClicks(input, text);
    // Every key sent a search; the last one answered is the one on screen.
    if (!QTest::qWaitFor([&] { return !shown.isEmpty() && tab->title() == text; }, 30000) || !waitWorkerIdle())
        return false;
    // Delivers what was posted before the worker went idle, then checks again that the title still
    // shows the whole text and not a prefix answered late.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return tab->title() == text;
}

QStringList hitLines(SearchTab *tab)
{
    return tab->resultsView()->toPlainText().split(QLatin1Char('\n'));
}

int hitLine(SearchTab *tab, const QString &text)
{
    const QStringList lines = hitLines(tab);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

void doubleClickHit(SearchTab *tab, int line)
{
    SearchResults *view = tab->resultsView();
    const QTextCursor cursor(view->document()->findBlockByNumber(line));
    // The click lands two pixels right of the line's start, inside the block's text rather than on
    // its left edge.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->cursorRect(cursor).center() + QPoint(2, 0));
}

QPushButton *fileBarButton(SearchTab *tab, const char *name)
{
    return tab->findChild<Source_FileInformation *>()->findChild<QPushButton *>(QString::fromLatin1(name));
}

QString sourceText(SearchTab *tab)
{
    SourceDocument2 *doc = tab->sourceView();
    // Reads from 0 up to SCI_GETLENGTH, the document's length in bytes, and decodes those bytes as
    // UTF-8.
    return QString::fromUtf8(doc->textRange(0, int(doc->send(QsciScintillaBase::SCI_GETLENGTH))));
}

QStringList markedTexts(SearchTab *tab)
{
    SourceDocument2 *doc = tab->sourceView();
    const auto indicator = static_cast<unsigned long>(SourceDocument2::kIndicator);
    const long length = doc->send(QsciScintillaBase::SCI_GETLENGTH);
    QStringList texts;
    for (long at = 0; at < length;) {
        // SCI_INDICATOREND gives where the run of equal indicator value that starts at at ends, so
        // each pass covers one marked or unmarked run; a nonzero value marks the run.
        const long end = doc->send(QsciScintillaBase::SCI_INDICATOREND, indicator, at);
        if (doc->send(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, at) != 0)
            texts << QString::fromUtf8(doc->textRange(int(at), int(end)));
        // A run that does not move forward ends the loop instead of spinning on the same position.
        if (end <= at)
            break;
        at = end;
    }
    return texts;
}

bool pressInWindow(WorkWindow *window, int binding)
{
    window->activateWindow();
    if (!waitUntilActive(window))
        return false;
    QTest::keySequence(window, g_settings.keySequence(binding));
    return true;
}

} // namespace daysteps
