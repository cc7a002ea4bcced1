// A text file with a NUL byte past its first 256 bytes: a script and the window both give each
// hit after the NUL's line its own line number and text, and the source view shows it there.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/clientrun.h"
#include "scenario/support/daysteps.h"

#include "editor/sourcedocument2.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace daysteps;

namespace {

QByteArray nulFile()
{
    QByteArray text;
    for (int i = 0; i < 6; ++i)
        text += "filler line " + QByteArray::number(i) + ' ' + QByteArray(40, char('a' + i)) + '\n';
    // The NUL is appended as a single char, since inside a string literal it would end the
    // literal.
    text += QByteArray("before ") + '\0' + QByteArray(" the nul nulday\n");
    text += "nulday alpha\n";
    text += "\n";
    text += "nulday beta\n";
    return text;
}

// Every line (1-based, cut at each LF) that holds term, with its text.
std::map<int, QString> linesHolding(const QByteArray &text, const QByteArray &term)
{
    std::map<int, QString> out;
    const QList<QByteArray> lines = text.split('\n');
    // After the split, index i is line i + 1; the final LF leaves a last empty element, which
    // holds no term.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(term))
            out[i + 1] = QString::fromLatin1(lines[i].constData(), lines[i].size()); // NULs included
    }
    return out;
}

} // namespace

TEST(NulByte, AHitAfterTheNulLineHasItsOwnLineAndText)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("nul.txt"), nulFile());
    WorkWindow *window = box.start();
    const std::map<int, QString> expected = linesHolding(nulFile(), "nulday");
    ASSERT_EQ(expected.size(), 3u);

    // The client searches only the group whose mask index is that of group 0.
    const QString groups = QStringLiteral("[%1]").arg(g_settings.groupMaskIndex(0));
    const ClientRun run =
        runClient({QStringLiteral("--search"), base64(QStringLiteral("nulday")), QStringLiteral("--groups"), groups});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    std::map<int, QString> answered;
    // Each found hit's Line and Result go into a map keyed by line, so one comparison with
    // expected checks line numbers and texts together.
    const QJsonArray found = QJsonDocument::fromJson(run.out).object().value(QStringLiteral("FoundHits")).toArray();
    for (const QJsonValue &value : found)
        answered[value.toObject().value(QStringLiteral("Line")).toInt()] =
            value.toObject().value(QStringLiteral("Result")).toString();
    EXPECT_EQ(answered, expected) << run.out.constData();

    ASSERT_TRUE(typeQuery(window, QStringLiteral("nulday")));
    SearchTab *tab = window->currentSearchTab();
    SourceDocument2 *doc = tab->sourceView();
    // Only the two hits on the lines after the NUL's line are checked in the window.
    for (const char *text : {"nulday alpha", "nulday beta"}) {
        SCOPED_TRACE(text);
        const auto hit = std::find_if(expected.begin(), expected.end(),
                                      [text](const auto &line) { return line.second == QLatin1String(text); });
        ASSERT_NE(hit, expected.end());
        const int row = hitLine(tab, QLatin1String(text));
        ASSERT_GE(row, 0) << hitLines(tab).join(QLatin1Char('|')).toStdString();
        // The result row must end with the line number and text, for example "8: nulday alpha".
        EXPECT_TRUE(hitLines(tab).at(row).endsWith(QString::number(hit->first) + QStringLiteral(": ") + text))
            << hitLines(tab).at(row).toStdString();
        doubleClickHit(tab, row);
        QCoreApplication::processEvents();
        EXPECT_EQ(doc->caretLine(), hit->first - 1);
        const int start = int(doc->send(SourceDocument2::SCI_POSITIONFROMLINE, hit->first - 1));
        const int end = int(doc->send(SourceDocument2::SCI_GETLINEENDPOSITION, hit->first - 1));
        // The text from the line's start up to its end, without the LF, must be exactly the hit's
        // text.
        EXPECT_EQ(doc->textRange(start, end), QByteArray(text));
    }
    // The view holds the whole file, the NUL one character of its line.
    EXPECT_EQ(doc->lineCount(), nulFile().count('\n') + 1);
}
