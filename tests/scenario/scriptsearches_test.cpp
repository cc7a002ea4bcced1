// Searches of the real client program against the open window, compared with grep over the same
// files: lines longer than a line record, terms outside the index's 8-bit text, many clients at
// once and clients while the user types; and the window's own use of the lines after long ones.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"

#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "editor/sourcedocument2.h"
#include "mainwindow/multireplace.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextCodec>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

using namespace daysteps;

namespace {

// exitCode stays -1 when the client did not end within the wait, failed to start or crashed; out
// and err hold whatever it wrote.
struct ClientRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program at TARNELO_PATH without waiting. The caller owns the process and must pass it
// to finishClient, which lets several clients run at once.
std::unique_ptr<QProcess> startClient(const QStringList &args)
{
    auto client = std::make_unique<QProcess>();
    client->start(QStringLiteral(TARNELO_PATH), args);
    return client;
}

// Lets this thread's event loop run, so that the window answers, until the client has ended.
ClientRun finishClient(QProcess &client)
{
    ClientRun run;
    // A client may have ended already, while the event loop ran for another.
    if (!QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 90000)
        || client.error() == QProcess::FailedToStart)
        return run;
    // A crash counts as -1 whatever exitCode() holds; the streams are read only after the end, so
    // they hold the whole output.
    run.exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    run.out = client.readAllStandardOutput();
    run.err = client.readAllStandardError();
    return run;
}

// One client started and waited for; the process is deleted when the unique_ptr goes out of scope,
// after the result has been copied out.
ClientRun runClient(const QStringList &args)
{
    const std::unique_ptr<QProcess> client = startClient(args);
    return finishClient(*client);
}

// "path:line" (1-based) of every line grep finds holding term, paths relative to folder.
QSet<QString> grepLines(const QString &folder, const QString &term)
{
    // grep serves as the reference answer for every search compared here.
    QProcess grep;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL=C makes grep match the term's UTF-8 bytes as plain bytes, whatever the user's locale.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    grep.setProcessEnvironment(environment);
    grep.setWorkingDirectory(folder);
    // -r walks the tree, -n prints line numbers and -F takes the term literally. "--" keeps a term
    // starting with '-' from being read as an option, and "." makes every path start with "./",
    // which the row pattern expects.
    grep.start(QStringLiteral("grep"), {QStringLiteral("-rnF"), QStringLiteral("--"), term, QStringLiteral(".")});
    grep.waitForFinished(30000);
    QSet<QString> lines;
    // The lazy path group stops at the first ":digits:", so "./sub/a.txt:12:text" gives
    // "sub/a.txt" and "12"; lines not in this form are ignored.
    const QRegularExpression row(QStringLiteral("^\\./(.*?):(\\d+):"));
    for (const QString &line : QString::fromUtf8(grep.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch())
            lines.insert(match.captured(1) + QLatin1Char(':') + match.captured(2));
    }
    return lines;
}

// The client's hits as "path:line" (line 0 for a hit on the path), paths relative to folder.
QSet<QString> clientHits(const ClientRun &run, const QString &folder)
{
    QSet<QString> hits;
    // Each entry of the answer's FoundHits array is an object with File and Line; an answer that
    // is empty or not JSON gives an empty set.
    const QJsonArray found = QJsonDocument::fromJson(run.out).object().value(QStringLiteral("FoundHits")).toArray();
    for (const QJsonValue &value : found) {
        const QJsonObject hit = value.toObject();
        // File is made relative to folder, so it compares with grep's paths.
        const QString file = QDir(folder).relativeFilePath(hit.value(QStringLiteral("File")).toString());
        // toInt(0) turns an absent or non-numeric Line into 0.
        hits.insert(file + QLatin1Char(':') + QString::number(hit.value(QStringLiteral("Line")).toInt(0)));
    }
    return hits;
}

// Sorted and space-joined, so two sets compare as strings and a failure prints them readably.
QString joined(const QSet<QString> &set)
{
    QStringList list = set.values();
    list.sort();
    return list.join(QLatin1Char(' '));
}

QStringList searchArgs(const QString &term)
{
    // The limit of 1000 lies well above the hits these trees hold, so the limit never cuts an
    // answer that is compared with grep.
    return {QStringLiteral("--searchraw"), term, QStringLiteral("--groups"),
            QStringLiteral("[%1]").arg(g_settings.groupMaskIndex(0)), QStringLiteral("--limit"), QStringLiteral("1000")};
}

QByteArray repeat(char c, int n)
{
    return QByteArray(n, c);
}

} // namespace

// The client's hits, the results list and the line a double click shows are all checked against
// grep's line numbers for files whose long lines sit before, around or under the term.
TEST(ScriptSearches, LinesLongerThanARecordAreNumberedAsGrepNumbersThem)
{
    const QByteArray term = "needleword";
    struct LongLineFile {
        const char *name;
        QByteArray content;
    };
    // grep's lines here are one_cut:2 and :4, two_cuts:2, cut_line_with_hit:1 and :2,
    // hit_in_continuation:1 and :3, and term_across_the_cut:1, where the term starts 9995 bytes
    // into the line. That makes eight in all.
    const LongLineFile files[] = {
        {"one_cut.txt", repeat('a', 15000) + "\nfirst " + term + " here\n" + repeat('x', 25000) + "\nsecond " + term + "\n"},
        {"two_cuts.txt", repeat('b', 25000) + "\n" + term + "\n"},
        {"cut_line_with_hit.txt", term + repeat('c', 15000) + "\ntail " + term + "\n"},
        {"hit_in_continuation.txt", repeat('d', 12000) + " " + term + "\nafter\n" + term + " at the end\n"},
        {"term_across_the_cut.txt", repeat('e', 9995) + term + repeat('e', 5000) + "\n"},
    };
    WindowSandbox box;
    for (const LongLineFile &file : files)
        box.writeFile(QString::fromLatin1(file.name), file.content);
    WorkWindow *window = box.start();
    const QSet<QString> expected = grepLines(box.tree(), QString::fromLatin1(term));
    // A non-empty reference keeps an empty answer from passing against an empty grep result.
    ASSERT_FALSE(expected.isEmpty());

    const ClientRun run = runClient(searchArgs(QString::fromLatin1(term)));
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(joined(clientHits(run, box.tree())), joined(expected));

    // The results list shows the same numbers, and a double click shows the file at that line.
    ASSERT_TRUE(typeQuery(window, QString::fromLatin1(term)));
    SearchTab *tab = window->currentSearchTab();
    const QStringList lines = hitLines(tab);
    // Grouped rows are " N: text" under their path, flat ones "path(N): text".
    QSet<QString> listed;
    QString file;
    // The first branch takes a flat row: "a.txt(4): text" gives captured(1) "a.txt" and
    // captured(2) "4". The second takes a grouped row: " 4: text" gives only captured(3) "4".
    const QRegularExpression hitRow(QStringLiteral("^(.*)\\((\\d+)\\): |^ (\\d+): "));
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = hitRow.match(line);
        if (match.hasMatch() && !match.captured(2).isEmpty())
            listed.insert(QDir(box.tree()).relativeFilePath(match.captured(1)) + QLatin1Char(':') + match.captured(2));
        else if (match.hasMatch())
            listed.insert(file + QLatin1Char(':') + match.captured(3));
        else if (!line.isEmpty())
            file = QDir(box.tree()).relativeFilePath(line);
    }
    EXPECT_EQ(joined(listed), joined(expected));
    for (int row = 0; row < lines.size(); ++row) {
        const QRegularExpressionMatch match = hitRow.match(lines[row]);
        // Header rows have no line to show.
        if (!match.hasMatch())
            continue;
        doubleClickHit(tab, row);
        const int wanted = (match.captured(2) + match.captured(3)).toInt() - 1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return tab->sourceView()->caretLine() == wanted; }, 10000))
            << lines[row].left(40).toStdString() << " shown at " << tab->sourceView()->caretLine();
    }
}

// Terms in scripts outside Windows-1252 may match file names but never lines. A term the codec can
// hold is expected on the lines grep finds, and --files 1 limits every answer to name hits.
TEST(ScriptSearches, TermsOutsideTheIndexTextMatchNamesOnly)
{
    struct NamedFile {
        QString name;
        QByteArray content;
    };
    // The names are QStrings in several scripts; the contents are raw bytes written as they stand.
    const std::vector<NamedFile> files = {
        {QStringLiteral("na\u00efve_\u65e5\u672c.txt"), "plain marker\n\xE6\x97\xA5\xE6\x9C\xAC in a line\n"},
        {QStringLiteral("qmarks.c"), "/* ??? */\n/* ? */ x\nint q;\n"},
        {QStringLiteral("\u0391\u03b8\u03ae\u03bd\u03b1_notes.txt"), "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 harbour\n"},
        {QStringLiteral("\u041c\u043e\u0441\u043a\u0432\u0430.md"), "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n"},
        {QStringLiteral("smile_\U0001F600.txt"), "\xF0\x9F\x98\x80 here\n"},
        {QStringLiteral("latin.txt"), "na\xC3\xAFve caf\xC3\xA9\n"},
    };
    struct TermCase {
        const char *script;
        QString term;
    };
    const TermCase terms[] = {
        {"CJK", QStringLiteral("\u65e5\u672c")},
        {"Greek", QStringLiteral("\u0391\u03b8\u03ae\u03bd\u03b1")},
        {"Cyrillic", QStringLiteral("\u041c\u043e\u0441\u043a\u0432\u0430")},
        {"an emoji", QStringLiteral("\U0001F600")},
        {"Latin letters the index holds", QStringLiteral("na\u00efve")},
    };
    WindowSandbox box;
    for (const NamedFile &file : files)
        box.writeFile(file.name, file.content);
    box.start();
    // Windows-1252 is the test's model of what the index's 8-bit text can hold.
    QTextCodec *windows1252 = QTextCodec::codecForName("Windows-1252");
    for (const TermCase &c : terms) {
        // Lines: what grep finds, where the index's 8-bit text can hold the term at all; a file
        // whose name holds the term and no line is a hit on its path.
        const QSet<QString> grep = grepLines(box.tree(), c.term);
        // A term this codec cannot encode is expected on no line even where grep finds it; for the
        // Latin term grep's lines stand.
        QSet<QString> expected = windows1252->canEncode(c.term) ? grep : QSet<QString>();
        QSet<QString> names;
        // Every file whose name holds the term adds path:0 to names. It adds path:0 to expected
        // only when no expected line hit lies in that file. For the CJK term, expected starts
        // empty and ends with the one name holding it.
        for (const NamedFile &file : files) {
            if (!file.name.contains(c.term))
                continue;
            names.insert(file.name + QStringLiteral(":0"));
            bool lineHit = false;
            for (const QString &hit : expected)
                lineHit = lineHit || hit.startsWith(file.name + QLatin1Char(':'));
            if (!lineHit)
                expected.insert(file.name + QStringLiteral(":0"));
        }
        // Every term must appear in some file name, or the --files check below would compare two
        // empty sets.
        ASSERT_FALSE(names.isEmpty()) << c.script;

        const ClientRun lines = runClient(searchArgs(c.term));
        EXPECT_EQ(lines.exitCode, 0) << c.script << ": " << lines.err.constData();
        EXPECT_EQ(joined(clientHits(lines, box.tree())), joined(expected)) << c.script;

        const ClientRun named = runClient(searchArgs(c.term) + QStringList{QStringLiteral("--files"), QStringLiteral("1")});
        EXPECT_EQ(named.exitCode, 0) << c.script << ": " << named.err.constData();
        EXPECT_EQ(joined(clientHits(named, box.tree())), joined(names)) << c.script;
    }
}

// Files f0..f(n-1), each with its own word on a line of its own, and a word they all share.
class ManyScripts : public ::testing::Test {
protected:
    // 24 files, one per client in the tests below.
    static constexpr int kFiles = 24;

    void SetUp() override
    {
        for (int i = 0; i < kFiles; ++i) {
            QByteArray content;
            for (int line = 0; line < 1 + i % 5; ++line)
                content += "shared filler line " + QByteArray::number(line) + "\n";
            content += "own_word_" + QByteArray::number(i) + "_end shared\n";
            box.writeFile(QStringLiteral("f%1.txt").arg(i), content);
        }
        window = box.start();
    }

    QString term(int i) const { return QStringLiteral("own_word_%1_end").arg(i); }

    // grep finds one line for term(i), so a hit from another client's search shows up as an extra
    // entry in the comparison.
    void expectAnsweredAlone(const ClientRun &run, int i)
    {
        EXPECT_EQ(run.exitCode, 0) << term(i).toStdString() << ": " << run.err.constData();
        EXPECT_EQ(joined(clientHits(run, box.tree())), joined(grepLines(box.tree(), term(i)))) << term(i).toStdString();
    }

    WindowSandbox box;
    WorkWindow *window = nullptr;
};

TEST_F(ManyScripts, ClientsAtOnceAreEachAnsweredWithTheirOwnHits)
{
    TextIndexWorker *worker = TextIndexWorker::instance();
    // The processes must live until finishClient has read them.
    std::vector<std::unique_ptr<QProcess>> clients;
    {
        // The worker is held while every client's search is queued, so that they all wait at once.
        WorkerGate gate(worker);
        // The block ends only once the worker's counter has risen by 24, so every client's request
        // is known to be queued before any is answered.
        const uint64_t before = worker->requestCounter();
        for (int i = 0; i < kFiles; ++i)
            clients.push_back(startClient(searchArgs(term(i))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return worker->requestCounter() == before + kFiles; }, 60000))
            << worker->requestCounter() - before << " of " << kFiles << " searches queued";
    }
    // Clients are finished in start order; while one is waited for, the event loop also runs for
    // the others.
    for (int i = 0; i < kFiles; ++i)
        expectAnsweredAlone(finishClient(*clients[size_t(i)]), i);
}

TEST_F(ManyScripts, ClientsAreAnsweredWhileTheUserTypes)
{
    TextIndexWorker *worker = TextIndexWorker::instance();
    SearchTab *tab = window->currentSearchTab();
    // The search field is found by its object name; the click gives it focus for the key clicks.
    auto *input = tab->findChild<QLineEdit *>(QStringLiteral("searchInput"));
    QTest::mouseClick(input, Qt::LeftButton);
    // Every third file, i = 0, 3, …, 21: eight rounds.
    for (int i = 0; i < kFiles; i += 3) {
        std::unique_ptr<QProcess> client;
        {
            WorkerGate gate(worker);
            const uint64_t before = worker->requestCounter();
            client = startClient(searchArgs(term(i)));
            // The script's one request is counted before any key, so the window's own searches
            // queue behind it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return worker->requestCounter() == before + 1; }, 30000));
            // Every key asks for a search of the window's own, behind the script's.
            QTest::keyClicks(input, QStringLiteral("sh"));
            // "sh" then Backspace leaves one more 's' in the field each round.
            QTest::keyClick(input, Qt::Key_Backspace);
        }
        expectAnsweredAlone(finishClient(*client), i);
    }
    // The window's own search went on to its last text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->title() == input->text(); }, 30000));
    // Eight rounds, each leaving one 's', give eight of them.
    EXPECT_EQ(input->text(), QStringLiteral("ssssssss"));
}

TEST(ScriptSearches, FocusedReplaceFindsTheLinesAfterLongLines)
{
    struct ReplaceFile {
        const char *name;
        QByteArray content;
    };
    const ReplaceFile files[] = {
        {"after_cuts.txt", repeat('a', 15000) + "\nfirst zulu_cut here\n" + repeat('x', 25000) + "\nsecond zulu_cut\n"},
        {"on_the_cut_line.txt", "zulu_cut" + repeat('c', 15000) + "\nzulu_cut again\n"},
    };
    WindowSandbox box;
    QStringList paths;
    for (const ReplaceFile &file : files)
        paths << box.writeFile(QString::fromLatin1(file.name), file.content);
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("zulu_cut")));

    QStringList boxes;
    // The replace dialog is filled in and confirmed. Any other modal must be a message box, which
    // is recorded in boxes and closed with its default button, or Ok when it has none.
    const ModalAnswerer::Step answer = [&](QWidget *modal) {
        if (auto *dialog = qobject_cast<MultiReplace *>(modal)) {
            // Queued on the event loop instead of run inside the step.
            QTimer::singleShot(0, dialog, [dialog] {
                auto *replacement = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"));
                QTest::mouseClick(replacement, Qt::LeftButton);
                // Ctrl+A selects whatever the field holds, so the typed text replaces it.
                QTest::keyClick(replacement, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(replacement, QStringLiteral("yankee_cut"));
                dialog->findChild<QAbstractButton *>(QStringLiteral("btnAll"))->click();
                dialog->findChild<QAbstractButton *>(QStringLiteral("btnOk"))->click();
            });
            return;
        }
        auto *question = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(question) << modal->metaObject()->className();
        boxes << question->windowTitle() + QLatin1String(": ") + question->text();
        question->button(question->defaultButton() ? question->standardButton(question->defaultButton())
                                                   : QMessageBox::Ok)->click();
    };
    // Six copies of the same step cover the dialog and up to five message boxes.
    ModalAnswerer answerer(std::deque<ModalAnswerer::Step>(6, answer));
    ASSERT_TRUE(pressInWindow(window, KB_SHOW_FOCUSED_REPLACE));
    // Waits until at least one modal has been answered and none is left open; on timeout the
    // recorded boxes are printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.answered() >= 1 && !QApplication::activeModalWidget(); }, 30000))
        << boxes.join(QLatin1String(", ")).toStdString();

    for (int i = 0; i < paths.size(); ++i) {
        // Each file's original content with every occurrence replaced.
        const QByteArray expected = QByteArray(files[i].content).replace("zulu_cut", "yankee_cut");
        const QByteArray written = readWholeFile(paths[i]);
        // The counts are compared first for a readable failure; the whole-file comparison uses
        // EXPECT_TRUE so that 40 KB of content is not printed.
        EXPECT_EQ(written.count("yankee_cut"), expected.count("yankee_cut")) << files[i].name;
        EXPECT_TRUE(written == expected) << files[i].name;
    }
    // Any message box on the way counts as a failure and is listed.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1String(", ")).toStdString();
}
