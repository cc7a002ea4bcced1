// The focused replace as the user drives it from the window: every byte the user did not ask to
// change stays as it is on disk, and what was left alone is said once.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "scenario/support/immutableflag.h"

#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "mainwindow/clickablelabel.h"
#include "mainwindow/multiactiondialog.h"
#include "mainwindow/multireplace.h"
#include "mainwindow/multiresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/searchtextinput.h"
#include "mainwindow/support/unprivileged.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_application.h"
#include "settings/settings_registry.h"
#include "settings/settings_user.h"
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace daysteps;

namespace {

QByteArray utf16le(const QString &text)
{
    QByteArray out("\xFF\xFE", 2);
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

void press(MultiReplace *dialog, const char *name)
{
    auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Empties the replace field and types text into it.
void typeReplacement(MultiReplace *dialog, const QString &text)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"));
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// A click on the replace field's message switches between replacing hits and clearing lines.
void switchMode(MultiReplace *dialog)
{
    auto *field = dialog->findChild<SearchTextInput *>(QStringLiteral("lineEdit_replacewords"));
    auto *message = field->findChild<ClickableLabel *>();
    ASSERT_NE(message, nullptr);
    QTest::mouseClick(message, Qt::LeftButton);
}

QString paneLine(MultiReplace *dialog, const char *pane, int line)
{
    auto *view = dialog->findChild<MultiResults *>(QLatin1String(pane));
    return view->document()->findBlockByNumber(line).text();
}

// The first line of a pane that holds text; -1 for none.
int paneLineHolding(MultiReplace *dialog, const char *pane, const QString &text)
{
    const QStringList lines = dialog->findChild<MultiResults *>(QLatin1String(pane))->toPlainText().split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

void doubleClickPaneLine(MultiReplace *dialog, const char *pane, int line)
{
    auto *view = dialog->findChild<MultiResults *>(QLatin1String(pane));
    const QTextCursor cursor(view->document()->findBlockByNumber(line));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->cursorRect(cursor).center() + QPoint(2, 0));
}

// The texts a pane marks on one of its lines, in order.
QStringList markedTexts(MultiReplace *dialog, const char *pane, int line)
{
    const QTextBlock block = dialog->findChild<MultiResults *>(QLatin1String(pane))->document()->findBlockByNumber(line);
    QStringList out;
    for (const QTextLayout::FormatRange &range : block.layout()->formats())
        if (range.format.background().style() != Qt::NoBrush)
            out << block.text().mid(range.start, range.length);
    return out;
}

QString counterText(MultiReplace *dialog)
{
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblReplacedResults"));
    return label->isVisible() ? label->text() : QString();
}

// The texts of the lines a pane bars full width (the step's line, the lines clear-line mode
// removes), in order.
QStringList barredLines(MultiReplace *dialog, const char *pane)
{
    QStringList out;
    for (const QTextEdit::ExtraSelection &selection : dialog->findChild<MultiResults *>(QLatin1String(pane))->extraSelections())
        out << selection.cursor.block().text();
    return out;
}

QString modeLabel(MultiReplace *dialog)
{
    return dialog->findChild<SearchTextInput *>(QStringLiteral("lineEdit_replacewords"))->findChild<ClickableLabel *>()->text();
}

struct Said {
    QStringList titles;
    QStringList boxTexts; // each box's main text
    QStringList texts; // informative and detailed texts, line by line
    QStringList previews; // the dialog's preview pane as each box came up
};

// Opens the focused replace with its key binding and runs inDialog once it is up; the dialog is
// left through OK or Exit when inDialog left it open. The write-protection dialog goes to
// inProtection (by default its Ok), other windows are closed, and message boxes are recorded
// and answered with their default button.
Said focusedReplace(WorkWindow *window, const std::function<void(MultiReplace *)> &inDialog,
                    const std::function<void(multiactiondialog *)> &inProtection = {})
{
    Said said;
    bool dialogSeen = false;
    const ModalAnswerer::Step answer = [&](QWidget *modal) {
        if (auto *dialog = qobject_cast<MultiReplace *>(modal)) {
            dialogSeen = true;
            QTimer::singleShot(0, dialog, [&, dialog] {
                inDialog(dialog);
                if (!dialog->isVisible())
                    return;
                auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btnOk"));
                QTest::mouseClick(ok->isVisible() ? ok : dialog->findChild<QPushButton *>(QStringLiteral("btnExit")),
                                  Qt::LeftButton);
            });
            return;
        }
        if (auto *protection = qobject_cast<multiactiondialog *>(modal)) {
            if (inProtection)
                inProtection(protection);
            else
                QTest::mouseClick(protection->findChild<QPushButton *>(QStringLiteral("btnAccept")), Qt::LeftButton);
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        said.titles << box->windowTitle();
        said.boxTexts << box->text();
        const auto *shown = qobject_cast<MultiReplace *>(box->parentWidget());
        said.previews << (shown ? shown->findChild<MultiResults *>(QStringLiteral("pte_replace"))->toPlainText() : QString());
        said.texts << box->informativeText().split(QLatin1Char('\n')) << box->detailedText().split(QLatin1Char('\n'));
        QAbstractButton *button = box->defaultButton();
        (button ? button : box->buttons().value(0))->click();
    };
    ModalAnswerer answerer(std::deque<ModalAnswerer::Step>(40, answer));
    EXPECT_TRUE(pressInWindow(window, KB_SHOW_FOCUSED_REPLACE));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogSeen && !QApplication::activeModalWidget(); }, 60000))
        << said.titles.join(QLatin1String(", ")).toStdString();
    return said;
}

struct EndCase {
    const char *name;
    QByteArray in;
    QByteArray out;
};

TEST(FocusedReplaceScenario, OnlyTheReplacedBytesChangeWhateverTheLineEnds)
{
    WindowSandbox box;
    const std::vector<EndCase> cases = {
        {"crlf", "keep one\r\nsierra here\r\nkeep two\r\n", "keep one\r\ntango here\r\nkeep two\r\n"},
        {"lf", "keep\nsierra here\nkeep\n", "keep\ntango here\nkeep\n"},
        {"cr", "keep\rsierra here\rkeep\r", "keep\rtango here\rkeep\r"},
        {"mixed", "a\r\nsierra one\nb\rSIERRA two\r\nc\n\r", "a\r\ntango one\nb\rtango two\r\nc\n\r"},
        {"no final end", "keep\r\nsierra last", "keep\r\ntango last"},
        {"mark", "\xEF\xBB\xBFkeep\r\nsierra here\r\n\r\n", "\xEF\xBB\xBFkeep\r\ntango here\r\n\r\n"},
        {"utf-16 with mark", utf16le(QStringLiteral("keep\r\nsierra here\rend\r\n")),
         utf16le(QStringLiteral("keep\r\ntango here\rend\r\n"))},
    };
    QStringList paths;
    for (const EndCase &c : cases)
        paths << box.writeFile(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')) + ".txt", c.in);
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("sierra")));

    const Said said = focusedReplace(window, [](MultiReplace *dialog) {
        typeReplacement(dialog, QStringLiteral("tango"));
        press(dialog, "btnAll");
    });
    EXPECT_TRUE(said.titles.isEmpty()) << said.titles.join(QLatin1String(", ")).toStdString();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(readWholeFile(paths[int(i)]).toHex(' ').toStdString(), cases[i].out.toHex(' ').toStdString())
            << cases[i].name;
}

struct StaleCase {
    const char *name;
    bool clearLines;
};

TEST(FocusedReplaceScenario, ALineChangedSinceTheSearchIsSkippedAndNamed)
{
    const QByteArray indexed = "top\nwhiskey one\nwhiskey two\n";
    const QByteArray changed = "a line put on top\ntop\nwhiskey one\nwhiskey two\n";
    for (const StaleCase &c : {StaleCase{"replace hits", false}, StaleCase{"clear lines", true}}) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        const QString stale = box.writeFile(QStringLiteral("stale.txt"), indexed);
        const QString kept = box.writeFile(QStringLiteral("kept.txt"), "above\nwhiskey three\n");
        WorkWindow *window = box.start();
        ASSERT_TRUE(typeQuery(window, QStringLiteral("whiskey")));
        // Another program changes the file after the search.
        writeWholeFile(stale, changed);

        QString counter;
        const Said said = focusedReplace(window, [&](MultiReplace *dialog) {
            if (c.clearLines)
                switchMode(dialog);
            else
                typeReplacement(dialog, QStringLiteral("xray"));
            press(dialog, "btnAll");
            counter = dialog->findChild<QLabel *>(QStringLiteral("lblReplacedResults"))->text();
        });
        EXPECT_EQ(readWholeFile(stale), changed);
        EXPECT_EQ(readWholeFile(kept), c.clearLines ? QByteArray("above\n") : QByteArray("above\nxray three\n"));
        EXPECT_EQ(counter, QStringLiteral("Replaced 1 Skipped 2 results"));
        // One box says what was left alone and the counter, in either mode (clearing lines closes
        // the dialog with it).
        EXPECT_EQ(said.titles, QStringList{QStringLiteral("Not every file was changed")});
        EXPECT_TRUE(said.texts.contains(QStringLiteral("Replaced 1 Skipped 2 results")))
            << said.texts.join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(said.texts.contains(QStringLiteral("Changed since the search, hits skipped: ") + stale))
            << said.texts.join(QLatin1String(" | ")).toStdString();
    }
}

TEST(FocusedReplaceScenario, HitsAreReadOnlyOnceTheReloadOfAShrunkFileHasEnded)
{
    WindowSandbox box;
    ASSERT_TRUE(placeBesideTest(QStringLiteral(PROGRAMOPENER_PATH), QStringLiteral("programopener")));
    // Many lines, so that reading the file again takes the worker a while.
    QByteArray old;
    for (int i = 0; i < 40; ++i)
        old += "zulu old " + QByteArray::number(i) + "\n";
    for (int i = 0; i < 60000; ++i)
        old += "filler line number " + QByteArray::number(i) + " without the term\n";
    const QString path = box.writeFile(QStringLiteral("shrinks.txt"), old);
    Immutable locked(path);
    if (!locked.holds())
        GTEST_SKIP() << "no way to write-protect a file for this user here (immutable flag refused)";
    box.storeSettings([] {
        g_settings.addEditor(QStringLiteral("/bin/true"), {}, QString(), Settings_User::EDITOR_CHECKOUT, 0);
    });
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("zulu")));

    QString hits;
    focusedReplace(
        window, [&](MultiReplace *dialog) { hits = dialog->findChild<MultiResults *>(QStringLiteral("pte_hits"))->toPlainText(); },
        [&](multiactiondialog *protection) {
            // The checkout makes the file writable and leaves it much shorter.
            QTest::mouseClick(protection->findChild<QPushButton *>(QStringLiteral("btnCheckoutMulti")), Qt::LeftButton);
            locked.lift();
            writeWholeFile(path, "zulu new\n");
            auto *reload = protection->findChild<QPushButton *>(QStringLiteral("btnReloadMulti"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return reload->isEnabled(); }, 10000));
            QTest::mouseClick(reload, Qt::LeftButton);
        });
    EXPECT_FALSE(hits.contains(QStringLiteral("old"))) << hits.left(300).toStdString();
    EXPECT_TRUE(hits.contains(path)) << hits.left(300).toStdString();
}

TEST(FocusedReplaceScenario, ReplaceAndGoToNextWalksAFlatListFromItsFirstHit)
{
    WindowSandbox box;
    box.storeSettings([] { g_settings.setAppBool(APP_GROUP_RESULTS, false); });
    const QString first = box.writeFile(QStringLiteral("a.txt"), "top\nyankee 1\nyankee 2\n");
    const QString second = box.writeFile(QStringLiteral("b.txt"), "top\nyankee 3\n");
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("yankee")));

    std::vector<int> positions;
    QStringList counters;
    QString untouchedPreview;
    focusedReplace(window, [&](MultiReplace *dialog) {
        positions.push_back(dialog->current);
        // Before any step the edited source shows the line as the replace field would make it.
        press(dialog, "srcButton");
        untouchedPreview = paneLine(dialog, "pte_source_edited", 1);
        typeReplacement(dialog, QStringLiteral("zulu"));
        const QString typedPreview = paneLine(dialog, "pte_source_edited", 1);
        EXPECT_EQ(typedPreview, QStringLiteral("zulu 1"));
        for (int i = 0; i < 3; ++i) {
            press(dialog, "btnReplaceNext");
            positions.push_back(dialog->current);
            counters << dialog->findChild<QLabel *>(QStringLiteral("lblReplacedResults"))->text();
        }
    });
    EXPECT_EQ(untouchedPreview, QStringLiteral("yankee 1"));
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(counters, QStringList({QStringLiteral("Replaced 1 Skipped 0 results"),
                                     QStringLiteral("Replaced 2 Skipped 0 results"),
                                     QStringLiteral("Replaced 3 Skipped 0 results")}));
    EXPECT_EQ(readWholeFile(first), QByteArray("top\nzulu 1\nzulu 2\n"));
    EXPECT_EQ(readWholeFile(second), QByteArray("top\nzulu 3\n"));
}

TEST(FocusedReplaceScenario, AFileNameThatIsNotUtf8IsNamedNotTakenForReadOnly)
{
    WindowSandbox box;
    const QByteArray oddName = QFile::encodeName(box.tree()) + "/caf\xE9.txt";
    const int fd = ::open(oddName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "victor odd\n", 11), 11);
    ::close(fd);
    const QString plain = box.writeFile(QStringLiteral("plain.txt"), "victor plain\n");
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("victor")));

    const Said said = focusedReplace(window, [](MultiReplace *dialog) {
        typeReplacement(dialog, QStringLiteral("whiskey"));
        press(dialog, "btnAll");
    });
    EXPECT_EQ(said.titles, QStringList{QStringLiteral("Files left out")});
    EXPECT_TRUE(said.texts.contains(QFile::decodeName(oddName))) << said.texts.join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(readWholeFile(plain), QByteArray("whiskey plain\n"));
    const int readFd = ::open(oddName.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readFd, 0);
    char bytes[32] = {};
    EXPECT_EQ(::read(readFd, bytes, sizeof bytes), 11);
    ::close(readFd);
    EXPECT_EQ(QByteArray(bytes), QByteArray("victor odd\n"));
}

// What one press of the focused replace's key brought up: the boxes' titles, and the dialog's
// hit list when it opened (it is left at once through Exit).
struct Opened {
    QStringList titles;
    bool dialog = false;
    QString hits;
};

Opened pressFocusedReplace(WorkWindow *window)
{
    Opened opened;
    const ModalAnswerer::Step answer = [&](QWidget *modal) {
        if (auto *dialog = qobject_cast<MultiReplace *>(modal)) {
            opened.dialog = true;
            opened.hits = dialog->findChild<MultiResults *>(QStringLiteral("pte_hits"))->toPlainText();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnExit")), Qt::LeftButton);
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            opened.titles << box->windowTitle();
            QAbstractButton *button = box->defaultButton();
            (button ? button : box->buttons().value(0))->click();
            return;
        }
        modal->close();
    };
    ModalAnswerer answerer(std::deque<ModalAnswerer::Step>(4, answer));
    EXPECT_TRUE(pressInWindow(window, KB_SHOW_FOCUSED_REPLACE));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (opened.dialog || !opened.titles.isEmpty()) && !QApplication::activeModalWidget(); }, 60000));
    return opened;
}

struct RunningSearchCase {
    const char *name;
    const char *answered; // the text whose hits the list shows when the search starts; none: empty
    bool rescan;          // the running search is the one a rescan sets off for the tab's text
};

TEST(FocusedReplaceScenario, WhileTheTabsSearchRunsItsListIsNotTakenForTheAnswer)
{
    const std::vector<RunningSearchCase> cases = {
        {"an earlier answer on screen", "kil", false},
        {"nothing on screen yet", nullptr, false},
        {"the search after a rescan", "kilo", true},
    };
    for (const RunningSearchCase &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        box.writeFile(QStringLiteral("k.txt"), "kilo here\nkilt only\n");
        WorkWindow *window = box.start();
        SearchTab *tab = window->currentSearchTab();
        if (c.answered) {
            ASSERT_TRUE(typeQuery(window, QLatin1String(c.answered)));
        }
        TextIndexWorker *worker = TextIndexWorker::instance();
        const uint64_t answeredId = tab->searchId();
        // The worker is held before the search that answers "kilo" can run.
        std::unique_ptr<WorkerGate> gate;
        if (c.rescan) {
            // Held from the end of the walk on: the search the rescan sets off waits behind it.
            const QMetaObject::Connection hold =
                QObject::connect(worker, &TextIndexWorker::scanComplete, window, [&gate, worker] {
                    if (!gate)
                        gate = std::make_unique<WorkerGate>(worker);
                });
            ASSERT_TRUE(pressInWindow(window, KB_RESCAN_ALL_FILES));
            ASSERT_TRUE(QTest::qWaitFor([&] { return gate != nullptr; }, 60000));
            QObject::disconnect(hold);
        } else {
            gate = std::make_unique<WorkerGate>(worker);
            auto *input = tab->findChild<QLineEdit *>(QStringLiteral("searchInput"));
            QTest::mouseClick(input, Qt::LeftButton);
            QTest::keyClick(input, Qt::Key_End);
            QTest::keyClicks(input, QStringLiteral("kilo").mid(c.answered ? int(qstrlen(c.answered)) : 0));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab->searchId() > answeredId; }, 60000));

        const Opened running = pressFocusedReplace(window);
        EXPECT_EQ(running.titles, QStringList{QStringLiteral("Search running")});
        EXPECT_FALSE(running.dialog);

        QSignalSpy answered(tab, &SearchTab::resultsReady);
        gate->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answered.isEmpty(); }, 60000));
        const Opened ended = pressFocusedReplace(window);
        EXPECT_TRUE(ended.titles.isEmpty()) << ended.titles.join(QLatin1String(", ")).toStdString();
        EXPECT_TRUE(ended.dialog);
        EXPECT_TRUE(ended.hits.contains(QStringLiteral("kilo here"))) << ended.hits.toStdString();
        EXPECT_FALSE(ended.hits.contains(QStringLiteral("kilt"))) << ended.hits.toStdString();
    }
}

TEST(FocusedReplaceScenario, WritesThatFailForManyFilesGiveOneSummary)
{
    WindowSandbox box;
    // One line per file, so that the first page of the list holds every file.
    box.storeSettings([] { g_settings.setAppBool(APP_GROUP_RESULTS, false); });
    QStringList paths;
    for (int i = 0; i < 15; ++i)
        paths << box.writeFile(QStringLiteral("full%1.txt").arg(i, 2, 10, QLatin1Char('0')), "top\nhotel\n");
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("hotel")));

    const Said said = focusedReplace(window, [](MultiReplace *dialog) {
        typeReplacement(dialog, QString(200, QLatin1Char('h')));
        // No file may grow past a few bytes while the replacements are written, as on a full disk.
        const FileSizeLimit full(64);
        press(dialog, "btnAll");
    });
    EXPECT_EQ(said.titles, QStringList{QStringLiteral("Not every file was changed")});
    for (const QString &path : paths) {
        EXPECT_TRUE(said.texts.contains(QStringLiteral("Save failed (File too large): ") + path)) << said.texts.join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(readWholeFile(path), QByteArray("top\nhotel\n"));
    }
}

struct UndecodableCase {
    const char *name;
    int undecodable;    // files that are not UTF-8, two hits each, beside one good file of two hits
    const char *button; // pressed `presses` times; a step starts on the first hit of such a file
    int presses;
    bool goodReplaced;
    QString counter;    // empty while no replacing step ran
};

TEST(FocusedReplaceScenario, FilesThatCannotBeDecodedAreSkippedCountedAndNamedOnce)
{
    const std::vector<UndecodableCase> cases = {
        {"replace steps", 1, "btnReplaceNext", 3, true, QStringLiteral("Replaced 2 Skipped 2 results")},
        {"skip steps", 1, "btnSkip", 3, false, QString()},
        {"replace all", 5, "btnAll", 1, true, QStringLiteral("Replaced 2 Skipped 10 results")},
    };
    for (const UndecodableCase &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        box.storeSettings([] { g_settings.setAppBool(APP_GROUP_RESULTS, false); });
        const QByteArray latin1 = "top\nmike one caf\xE9\nmike two\n";
        QStringList bad;
        for (int i = 0; i < c.undecodable; ++i)
            bad << box.writeFile(QStringLiteral("bad%1.txt").arg(i), latin1);
        const QString good = box.writeFile(QStringLiteral("good.txt"), "top\nmike three\nmike four\n");
        WorkWindow *window = box.start();
        ASSERT_TRUE(typeQuery(window, QStringLiteral("mike")));

        bool firstIsBad = false;
        int start = -1;
        std::vector<int> positions;
        QString counter;
        const Said said = focusedReplace(window, [&](MultiReplace *dialog) {
            firstIsBad = paneLine(dialog, "pte_hits", 0).contains(QStringLiteral("/bad"));
            typeReplacement(dialog, QStringLiteral("oscar"));
            if (c.presses > 1) {
                start = paneLineHolding(dialog, "pte_hits", QStringLiteral("/bad"));
                doubleClickPaneLine(dialog, "pte_hits", start);
            }
            for (int i = 0; i < c.presses; ++i) {
                press(dialog, c.button);
                positions.push_back(dialog->current);
            }
            counter = counterText(dialog);
        });
        EXPECT_EQ(readWholeFile(good), c.goodReplaced ? QByteArray("top\noscar three\noscar four\n")
                                                      : QByteArray("top\nmike three\nmike four\n"));
        for (const QString &path : bad)
            EXPECT_EQ(readWholeFile(path), latin1) << path.toStdString();
        EXPECT_EQ(counter, c.counter);
        if (start >= 0) {
            EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [&](int at) { return at != start; }))
                << "the step stayed on the file it cannot change";
        }
        // One box for the pass; Replace all adds one when opening the dialog already met such a file.
        const int boxes = c.presses == 1 && firstIsBad ? 2 : 1;
        QStringList titles;
        for (int i = 0; i < boxes; ++i)
            titles << QStringLiteral("Not every file was changed");
        EXPECT_EQ(said.titles, titles);
        for (const QString &path : bad) {
            const QStringList naming = said.texts.filter(QStringLiteral(": ") + path);
            ASSERT_EQ(naming.size(), 1) << said.texts.join(QLatin1String(" | ")).toStdString();
            EXPECT_TRUE(naming[0].startsWith(QStringLiteral("File not changed"))) << naming[0].toStdString();
        }
    }
}

struct CaseModeCase {
    const char *name;
    const char *mode; // setting check_casesens: 0 automatic, 1 on, 2 off
    QString query;
    QStringList marked; // in the hit list
    QString line;     // the hit's line once replaced, in the preview and in the file
};

TEST(FocusedReplaceScenario, ATermIsReplacedWithTheCaseItWasSearchedWith)
{
    const std::vector<CaseModeCase> cases = {
        {"sensitive", "1", QStringLiteral("Config"), {"Config"}, QStringLiteral("Settings config // CONFIG")},
        {"automatic with a capital", "0", QStringLiteral("Config"), {"Config"}, QStringLiteral("Settings config // CONFIG")},
        {"automatic in lower case", "0", QStringLiteral("config"), {"Config", "config", "CONFIG"},
         QStringLiteral("Settings Settings // Settings")},
        {"insensitive", "2", QStringLiteral("Config"), {"Config", "config", "CONFIG"},
         QStringLiteral("Settings Settings // Settings")},
    };
    for (const CaseModeCase &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        box.storeSettings([&] {
            g_settings.setAppBool(APP_GROUP_RESULTS, false);
            g_settings.setAppString(APP_CHECK_CASESENS, QString::fromLatin1(c.mode));
        });
        const QString path = box.writeFile(QStringLiteral("case.txt"), "top\nConfig config // CONFIG\n");
        WorkWindow *window = box.start();
        ASSERT_TRUE(typeQuery(window, c.query));

        QString preview;
        QStringList marked;
        focusedReplace(window, [&](MultiReplace *dialog) {
            marked = markedTexts(dialog, "pte_hits", 0);
            typeReplacement(dialog, QStringLiteral("Settings"));
            preview = paneLine(dialog, "pte_replace", 0);
            press(dialog, "btnAll");
        });
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(preview, path + QStringLiteral("(2): ") + c.line);
        EXPECT_EQ(readWholeFile(path), "top\n" + c.line.toUtf8() + "\n");
    }
}

struct LongLineCase {
    const char *name;
    int changedAt; // byte of the hit's line another program changes after the search; -1 none
};

TEST(FocusedReplaceScenario, ALongLineChangedAnywhereSinceTheSearchIsLeftAlone)
{
    const std::vector<LongLineCase> cases = {
        {"unchanged", -1},
        {"changed near its start", 100},
        {"changed past its first kilobyte", 2500},
    };
    WindowSandbox box;
    const QByteArray line = "kilo " + QByteArray(3000, 'x');
    QStringList paths;
    for (size_t i = 0; i < cases.size(); ++i)
        paths << box.writeFile(QStringLiteral("long%1.txt").arg(i), "top\n" + line + "\n");
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("kilo")));
    std::vector<QByteArray> expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        QByteArray changed = line;
        if (cases[i].changedAt >= 0) {
            changed[cases[i].changedAt] = 'y';
            ASSERT_TRUE(writeWholeFile(paths[int(i)], "top\n" + changed + "\n"));
            expected.push_back("top\n" + changed + "\n");
        } else {
            expected.push_back("top\nlima " + QByteArray(3000, 'x') + "\n");
        }
    }

    const Said said = focusedReplace(window, [](MultiReplace *dialog) {
        typeReplacement(dialog, QStringLiteral("lima"));
        press(dialog, "btnAll");
    });
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(readWholeFile(paths[int(i)]), expected[i]);
        EXPECT_EQ(said.texts.contains(QStringLiteral("Changed since the search, hits skipped: ") + paths[int(i)]),
                  cases[i].changedAt >= 0)
            << said.texts.join(QLatin1String(" | ")).toStdString();
    }
}

struct FarHitCase {
    const char *name;
    int before; // bytes on the second hit's line before its term
};

TEST(FocusedReplaceScenario, StepsReachAHitAnywhereInItsLine)
{
    const std::vector<FarHitCase> cases = {
        {"near the start", 10},
        {"past the first kilobyte", 2000},
    };
    for (const FarHitCase &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        box.storeSettings([] { g_settings.setAppBool(APP_GROUP_RESULTS, false); });
        const QByteArray filler(c.before, 'x');
        const QString path = box.writeFile(QStringLiteral("far.txt"), "top\nkilo near\n" + filler + " kilo far\n");
        WorkWindow *window = box.start();
        ASSERT_TRUE(typeQuery(window, QStringLiteral("kilo")));

        focusedReplace(window, [](MultiReplace *dialog) {
            typeReplacement(dialog, QStringLiteral("lima"));
            press(dialog, "btnReplaceNext");
            press(dialog, "btnReplaceNext");
        });
        EXPECT_EQ(readWholeFile(path), "top\nlima near\n" + filler + " lima far\n");
    }
}

struct ModeKeyCase {
    const char *name;
    int presses;
    QString message; // the replace field's message afterwards
    QByteArray out;
};

TEST(FocusedReplaceScenario, AKeySwitchesBetweenReplacingHitsAndClearingLines)
{
    const std::vector<ModeKeyCase> cases = {
        {"once", 1, QStringLiteral("Clear line"), "top\nkeep\n"},
        {"twice", 2, QStringLiteral("Replace hit"), "top\nnew one\nkeep\n"},
    };
    for (const ModeKeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        const QString path = box.writeFile(QStringLiteral("mode.txt"), "top\nlima one\nkeep\n");
        WorkWindow *window = box.start();
        ASSERT_TRUE(typeQuery(window, QStringLiteral("lima")));

        QString message;
        QStringList tips;
        focusedReplace(window, [&](MultiReplace *dialog) {
            typeReplacement(dialog, QStringLiteral("new"));
            auto *field = dialog->findChild<SearchTextInput *>(QStringLiteral("lineEdit_replacewords"));
            auto *label = field->findChild<ClickableLabel *>();
            tips << label->toolTip();
            for (int i = 0; i < c.presses; ++i) {
                QTest::keySequence(field, MultiReplace::modeKey());
                tips << label->toolTip();
            }
            message = label->text();
            press(dialog, "btnAll");
        });
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(readWholeFile(path), c.out);
        // Where the mode is shown, its key is named.
        const QString key = MultiReplace::modeKey().toString(QKeySequence::NativeText);
        for (const QString &tip : tips)
            EXPECT_TRUE(!key.isEmpty() && tip.contains(key)) << tip.toStdString();
    }
}

struct CounterCase {
    const char *name;
    std::vector<const char *> buttons;
    int skipped; // the first hits, left as they were for the rest of the run
};

TEST(FocusedReplaceScenario, TheCounterCountsEveryHitOnce)
{
    const std::vector<CounterCase> cases = {
        {"replace one, then all", {"btnReplaceNext", "btnAll"}, 0},
        {"skip one, then all", {"btnSkip", "btnAll"}, 1},
        {"replace two, abort, then all", {"btnReplaceNext", "btnReplaceNext", "btnEnd", "btnAll"}, 0},
        {"skip one, abort, then all", {"btnSkip", "btnEnd", "btnAll"}, 1},
    };
    constexpr int kHits = 7;
    for (const CounterCase &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        box.storeSettings([] { g_settings.setAppBool(APP_GROUP_RESULTS, false); });
        QByteArray in = "top\n";
        QByteArray out = "top\n";
        for (int i = 1; i <= kHits; ++i) {
            in += "november " + QByteArray::number(i) + "\n";
            out += (i <= c.skipped ? "november " : "oscar ") + QByteArray::number(i) + "\n";
        }
        const QString path = box.writeFile(QStringLiteral("seven.txt"), in);
        WorkWindow *window = box.start();
        ASSERT_TRUE(typeQuery(window, QStringLiteral("november")));

        QString counter;
        focusedReplace(window, [&](MultiReplace *dialog) {
            typeReplacement(dialog, QStringLiteral("oscar"));
            for (const char *button : c.buttons)
                press(dialog, button);
            counter = counterText(dialog);
        });
        EXPECT_EQ(readWholeFile(path), out);
        EXPECT_EQ(counter, QStringLiteral("Replaced %1 Skipped %2 results").arg(kHits - c.skipped).arg(c.skipped));
    }
}

// What the step shows after a press: the line it bars in the list, and the file as the edited
// source shows it.
struct StepSeen {
    QString barred;
    QString edited;
    QString counter;
    bool operator==(const StepSeen &o) const { return barred == o.barred && edited == o.edited && counter == o.counter; }
};

void PrintTo(const StepSeen &seen, std::ostream *os)
{
    *os << '{' << seen.barred.toStdString() << " | " << seen.edited.toStdString() << " | " << seen.counter.toStdString()
        << '}';
}

// How the step position comes back to the first hit before the steps: it stays where the dialog
// opened, or the step key moves it on and a double click on the file's heading selects it again
// (a heading stands for its file's first hit), the source then shown on it.
enum HeadingSelection { HEADING_UNUSED, HEADING_CLICKED, HEADING_CLICKED_THEN_SOURCE };

struct ListFormCase {
    const char *name;
    bool grouped;
    // A file listed before the others by its path alone (no line of it is a hit), with text that
    // cannot be written back.
    bool pathEntryFirst = false;
    HeadingSelection heading = HEADING_UNUSED;
};

// A file whose name holds the term and whose lines do not; it sorts before the other files.
QString writePathOnlyFile(WindowSandbox &box, const char *term)
{
    return box.writeFile(QStringLiteral("0%1.txt").arg(QLatin1String(term)), "caf\xE9 keep\n");
}

// A hit as the focused replace lists it: under its file's header, or behind its path.
QString listedHit(bool grouped, const QString &path, int line, const char *text)
{
    return grouped ? QStringLiteral(" %1: %2").arg(line).arg(QLatin1String(text))
                   : QStringLiteral("%1(%2): %3").arg(path).arg(line).arg(QLatin1String(text));
}

TEST(FocusedReplaceScenario, ReplaceWritesAndSkipSkipsTheChangeThePreviewShows)
{
    // A hit on each file's first line; the middle file has no other hit.
    const std::vector<ListFormCase> cases = {{"grouped", true},
                                             {"flat", false},
                                             {"flat, a path entry first", false, true},
                                             {"grouped, the first heading clicked", true, false, HEADING_CLICKED},
                                             {"grouped, the source shown on the first heading", true, false,
                                              HEADING_CLICKED_THEN_SOURCE}};
    for (const ListFormCase &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        box.storeSettings([&] { g_settings.setAppBool(APP_GROUP_RESULTS, c.grouped); });
        const QString pathOnly = c.pathEntryFirst ? writePathOnlyFile(box, "romeo") : QString();
        const QByteArray in = "romeo one\nromeo two\n";
        const QString a = box.writeFile(QStringLiteral("a.txt"), in);
        const QString b = box.writeFile(QStringLiteral("b.txt"), "romeo only\nkeep\n");
        const QString cFile = box.writeFile(QStringLiteral("c.txt"), in);
        WorkWindow *window = box.start();
        ASSERT_TRUE(typeQuery(window, QStringLiteral("romeo")));

        QString listed;
        std::vector<StepSeen> seen;
        const Said said = focusedReplace(window, [&](MultiReplace *dialog) {
            listed = dialog->findChild<MultiResults *>(QStringLiteral("pte_hits"))->toPlainText();
            typeReplacement(dialog, QStringLiteral("sierra"));
            auto *edited = dialog->findChild<MultiResults *>(QStringLiteral("pte_source_edited"));
            if (c.heading != HEADING_UNUSED) {
                QTest::keySequence(dialog->findChild<MultiResults *>(QStringLiteral("pte_hits")),
                                   g_settings.keySequence(KB_NEXT_RESULT));
                doubleClickPaneLine(dialog, "pte_hits", 0);
                if (c.heading == HEADING_CLICKED_THEN_SOURCE)
                    press(dialog, "srcButton");
            }
            // The entry the dialog opens on, barred in the list; the source, when shown, previews it.
            seen.push_back({barredLines(dialog, "pte_hits").join(QLatin1Char('|')),
                            edited->isVisible() ? edited->toPlainText() : QString(), counterText(dialog)});
            for (const char *button : {"btnReplaceNext", "btnReplaceNext", "btnReplaceNext", "btnSkip", "btnReplaceNext"}) {
                press(dialog, button);
                const bool stepping = dialog->findChild<MultiResults *>(QStringLiteral("pte_fullview"))->isVisible();
                seen.push_back({stepping ? barredLines(dialog, "pte_fullview").join(QLatin1Char('|')) : QString(),
                                stepping ? dialog->findChild<MultiResults *>(QStringLiteral("pte_source_edited"))->toPlainText()
                                         : QString(),
                                counterText(dialog)});
            }
        });
        // The files are listed in path order.
        ASSERT_TRUE(listed.startsWith(c.pathEntryFirst ? pathOnly : a)) << listed.toStdString();
        // The edited source shows the file's lines; the last one is empty after the final line end.
        const std::vector<StepSeen> expected = {
            // A path entry has nothing to replace: the dialog opens on the first hit.
            {listedHit(c.grouped, a, 1, "romeo one"),
             c.heading == HEADING_CLICKED_THEN_SOURCE ? "sierra one\nromeo two\n" : "", ""},
            {listedHit(c.grouped, a, 2, "romeo two"), "sierra one\nsierra two\n", "Replaced 1 Skipped 0 results"},
            // The next file's only hit, on its first line, not its header.
            {listedHit(c.grouped, b, 1, "romeo only"), "sierra only\nkeep\n", "Replaced 2 Skipped 0 results"},
            {listedHit(c.grouped, cFile, 1, "romeo one"), "sierra one\nromeo two\n", "Replaced 3 Skipped 0 results"},
            {listedHit(c.grouped, cFile, 2, "romeo two"), "romeo one\nsierra two\n", "Replaced 3 Skipped 1 results"},
            // The last hit: the steps wrap back to the overview.
            {"", "", "Replaced 4 Skipped 1 results"},
        };
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(readWholeFile(a), QByteArray("sierra one\nsierra two\n"));
        EXPECT_EQ(readWholeFile(b), QByteArray("sierra only\nkeep\n"));
        EXPECT_EQ(readWholeFile(cFile), QByteArray("romeo one\nsierra two\n"));
        // Nothing was to be written to the path entry's file: it is neither read nor named.
        EXPECT_TRUE(said.titles.isEmpty()) << said.texts.join(QLatin1String(" | ")).toStdString();
    }
}

TEST(FocusedReplaceScenario, ClearLineModeMarksEveryLineReplaceAllRemoves)
{
    // One file whose only line is a hit.
    const std::vector<ListFormCase> cases = {{"grouped", true}, {"flat", false}, {"flat, a path entry first", false, true}};
    for (const ListFormCase &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        box.storeSettings([&] { g_settings.setAppBool(APP_GROUP_RESULTS, c.grouped); });
        if (c.pathEntryFirst)
            writePathOnlyFile(box, "frobnicate");
        const QString lines = box.writeFile(QStringLiteral("lines.txt"), "frobnicate one\nfrobnicate two\nkeep\n");
        const QString only = box.writeFile(QStringLiteral("only.txt"), "frobnicate only\n");
        WorkWindow *window = box.start();
        ASSERT_TRUE(typeQuery(window, QStringLiteral("frobnicate")));

        QStringList labels;
        QStringList marked;
        const Said said = focusedReplace(window, [&](MultiReplace *dialog) {
            labels << modeLabel(dialog);
            QTest::keySequence(dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords")), MultiReplace::modeKey());
            labels << modeLabel(dialog);
            marked = barredLines(dialog, "pte_replace");
            press(dialog, "btnAll");
        });
        QStringList expected = {listedHit(c.grouped, lines, 1, "frobnicate one"),
                                listedHit(c.grouped, lines, 2, "frobnicate two"),
                                listedHit(c.grouped, only, 1, "frobnicate only")};
        marked.sort();
        expected.sort();
        EXPECT_EQ(marked, expected);
        EXPECT_EQ(labels, QStringList({QStringLiteral("Replace hit"), QStringLiteral("Clear line")}));
        EXPECT_EQ(readWholeFile(lines), QByteArray("keep\n"));
        EXPECT_EQ(readWholeFile(only), QByteArray());
        // The same summary as Replace all gives in replace mode.
        EXPECT_EQ(said.titles, QStringList{QStringLiteral("Focused Replace")});
        EXPECT_EQ(said.boxTexts, QStringList{QStringLiteral("Replaced 3 Skipped 0 results")});
    }
}

// What became of a hit at the end of a row.
enum class Fate { Undecided, Skipped, Replaced, Cleared };

struct DecisionRow {
    std::string presses; // R Replace, S Skip, A All, in order
    bool grouped;
    bool clearLines;     // All clears lines: the mode is switched in the overview just before it
    int deleteAfter;     // the press after which the last file is deleted; 0 for none
};

void PrintTo(const DecisionRow &row, std::ostream *os)
{
    *os << row.presses << (row.grouped ? " grouped" : " flat") << (row.clearLines ? " clearing lines" : "")
        << (row.deleteAfter ? " last file deleted after press " + std::to_string(row.deleteAfter) : std::string());
}

// Three files whose hits are on lines 1; 1, 2; 1, 3, 6, and a file listed for its name alone.
struct DecisionFiles {
    static constexpr int kFiles = 3;
    QString term;
    QString replacement;
    QString paths[kFiles];
    QString pathEntry;
    std::vector<QStringList> lines; // each file's lines; the last is empty after the final line end
    std::vector<std::pair<int, int>> hits; // {file, line index}, in list order

    DecisionFiles(WindowSandbox &box, int row)
        : term(QStringLiteral("zq%1z").arg(row, 3, 10, QLatin1Char('0')))
        , replacement(QStringLiteral("rp%1").arg(row, 3, 10, QLatin1Char('0')))
    {
        const QString folder = QStringLiteral("r%1/").arg(row, 3, 10, QLatin1Char('0'));
        const std::vector<std::vector<int>> hitLines = {{0}, {0, 1}, {0, 2, 5}};
        const int lineCounts[kFiles] = {2, 3, 6};
        for (int f = 0; f < kFiles; ++f) {
            QStringList text;
            for (int line = 0; line < lineCounts[f]; ++line) {
                const bool hit = std::count(hitLines[size_t(f)].begin(), hitLines[size_t(f)].end(), line) > 0;
                text << (hit ? QStringLiteral("%1 %2%3").arg(term).arg(QChar('a' + f)).arg(line + 1)
                             : QStringLiteral("keep %1%2").arg(QChar('a' + f)).arg(line + 1));
                if (hit)
                    hits.emplace_back(f, line);
            }
            text << QString();
            lines.push_back(text);
            paths[f] = box.writeFile(folder + QChar('a' + f) + QStringLiteral(".txt"), text.join(QLatin1Char('\n')).toUtf8());
        }
        // Sorts first: its entry stands above the first hit.
        pathEntry = box.writeFile(folder + QStringLiteral("0") + term + QStringLiteral(".txt"), "nothing here\n");
    }

    QString replaced(const QString &line) const { return QString(line).replace(term, replacement); }

    // A file's bytes once each hit met its fate.
    QByteArray bytes(int file, const std::vector<Fate> &fates) const
    {
        QStringList out = lines[size_t(file)];
        for (int h = int(hits.size()) - 1; h >= 0; --h) {
            if (hits[size_t(h)].first != file)
                continue;
            const int line = hits[size_t(h)].second;
            if (fates[size_t(h)] == Fate::Replaced)
                out[line] = replaced(out[line]);
            else if (fates[size_t(h)] == Fate::Cleared)
                out.removeAt(line);
        }
        return out.join(QLatin1Char('\n')).toUtf8();
    }

    QString hitText(int h) const { return lines[size_t(hits[size_t(h)].first)][hits[size_t(h)].second]; }

    QString listed(bool grouped, int h, const QString &text) const
    {
        return grouped ? QStringLiteral(" %1: %2").arg(hits[size_t(h)].second + 1).arg(text)
                       : QStringLiteral("%1(%2): %3").arg(paths[hits[size_t(h)].first]).arg(hits[size_t(h)].second + 1).arg(text);
    }
};

// What the row's presses make of each hit, from the rule alone: Replace and Skip decide the
// first hit still undecided, All replaces (or clears) every hit still undecided, and nothing
// decided changes again. A file deleted before its first load leaves its hits skipped.
struct DecisionOracle {
    std::vector<Fate> fates;
    bool replacingPressed = false;
    bool lastFileGone = false;

    DecisionOracle(const DecisionRow &row, const DecisionFiles &files)
        : fates(files.hits.size(), Fate::Undecided)
    {
        const int lastFile = DecisionFiles::kFiles - 1;
        bool lastFileRead = false;
        auto firstUndecided = [&] {
            const auto at = std::find(fates.begin(), fates.end(), Fate::Undecided);
            return at == fates.end() ? -1 : int(at - fates.begin());
        };
        // The step reads the file of the hit it moves to.
        auto reach = [&](int h) {
            if (h < 0 || files.hits[size_t(h)].first != lastFile || lastFileRead)
                return;
            if (!lastFileGone) {
                lastFileRead = true;
                return;
            }
            for (size_t i = 0; i < fates.size(); ++i)
                if (files.hits[i].first == lastFile)
                    fates[i] = Fate::Skipped;
        };
        for (size_t p = 0; p < row.presses.size(); ++p) {
            const char press = row.presses[p];
            if (press != 'S')
                replacingPressed = true;
            if (press == 'A') {
                for (size_t h = 0; h < fates.size(); ++h) {
                    if (fates[h] != Fate::Undecided)
                        continue;
                    reach(int(h));
                    if (fates[h] == Fate::Undecided)
                        fates[h] = row.clearLines ? Fate::Cleared : Fate::Replaced;
                }
                if (row.clearLines)
                    break;
            } else if (const int h = firstUndecided(); h >= 0) {
                fates[size_t(h)] = press == 'R' ? Fate::Replaced : Fate::Skipped;
                reach(firstUndecided());
            }
            if (int(p) + 1 == row.deleteAfter)
                lastFileGone = true;
        }
    }

    QString counter() const
    {
        if (!replacingPressed)
            return QString();
        const auto replaced = std::count_if(fates.begin(), fates.end(), [](Fate f) { return f == Fate::Replaced || f == Fate::Cleared; });
        return QStringLiteral("Replaced %1 Skipped %2 results").arg(replaced).arg(std::count(fates.begin(), fates.end(), Fate::Skipped));
    }
};

// A button of the dialog pressed from the keyboard.
void pressKey(MultiReplace *dialog, const char *name)
{
    auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::keyClick(button, Qt::Key_Space);
}

bool stepping(MultiReplace *dialog)
{
    return dialog->findChild<MultiResults *>(QStringLiteral("pte_fullview"))->isVisible();
}

QStringList paneLines(MultiReplace *dialog, const char *pane)
{
    return dialog->findChild<MultiResults *>(QLatin1String(pane))->toPlainText().split(QLatin1Char('\n'));
}

// Clear-line mode, the source shown: for each hit's file, the edited source is the file as All
// will write it and the unedited one bars the lines All removes; the preview bars their list lines.
void checkClearPreview(MultiReplace *dialog, const DecisionFiles &files, const DecisionOracle &before, bool grouped)
{
    std::vector<Fate> after = before.fates;
    std::replace(after.begin(), after.end(), Fate::Undecided, Fate::Cleared);
    QStringList removedListLines;
    for (size_t h = 0; h < files.hits.size(); ++h)
        if (before.fates[h] == Fate::Undecided)
            removedListLines << files.listed(grouped, int(h), files.hitText(int(h)));
    EXPECT_EQ(barredLines(dialog, "pte_replace"), removedListLines);
    auto *loaded = dialog->findChild<QLineEdit *>(QStringLiteral("filename_hits"));
    for (size_t i = 0; i < files.hits.size(); ++i) {
        QTest::keySequence(dialog->findChild<MultiResults *>(QStringLiteral("pte_hits")), g_settings.keySequence(KB_NEXT_RESULT));
        const int file = int(std::find(std::begin(files.paths), std::end(files.paths), loaded->text()) - std::begin(files.paths));
        ASSERT_LT(file, DecisionFiles::kFiles) << loaded->text().toStdString();
        SCOPED_TRACE(loaded->text().toStdString());
        EXPECT_EQ(dialog->findChild<MultiResults *>(QStringLiteral("pte_source_edited"))->toPlainText().toUtf8(),
                  files.bytes(file, after));
        QStringList removed;
        for (size_t h = 0; h < files.hits.size(); ++h)
            if (files.hits[h].first == file && before.fates[h] == Fate::Undecided)
                removed << files.hitText(int(h));
        EXPECT_EQ(barredLines(dialog, "pte_source_unedited"), removed);
    }
}

std::vector<DecisionRow> decisionRows()
{
    std::vector<DecisionRow> rows;
    const char presses[] = "RSA";
    for (const bool grouped : {true, false}) {
        std::vector<std::string> clearing;
        for (int n = 0; n < 27; ++n) {
            const std::string order = {presses[n / 9], presses[n / 3 % 3], presses[n % 3]};
            rows.push_back({order, grouped, false, 0});
            // The same presses over a file deleted after the first of them; each list form
            // takes every other order.
            if (n % 2 == (grouped ? 0 : 1))
                rows.push_back({order, grouped, false, 1});
            // All ends the run in clear-line mode: the presses after it have nothing to do.
            const std::string untilAll = order.substr(0, order.find('A') + 1);
            if (untilAll.back() == 'A' && std::find(clearing.begin(), clearing.end(), untilAll) == clearing.end()) {
                clearing.push_back(untilAll);
                rows.push_back({untilAll, grouped, true, 0});
            }
        }
    }
    return rows;
}

TEST(FocusedReplaceScenario, AHitSkippedOrReplacedStaysSoWhateverIsPressedAfter)
{
    const std::vector<DecisionRow> rows = decisionRows();
    for (const bool grouped : {true, false}) {
        WindowSandbox box;
        box.storeSettings([&] { g_settings.setAppBool(APP_GROUP_RESULTS, grouped); });
        std::vector<DecisionFiles> files;
        for (size_t r = 0; r < rows.size(); ++r)
            files.emplace_back(box, int(r));
        WorkWindow *window = box.start();
        for (size_t r = 0; r < rows.size(); ++r) {
            const DecisionRow &row = rows[r];
            if (row.grouped != grouped)
                continue;
            SCOPED_TRACE(::testing::PrintToString(row));
            const DecisionFiles &f = files[r];
            const DecisionOracle oracle(row, f);
            ASSERT_TRUE(typeQuery(window, f.term));

            bool opened = false;
            QString counter;
            QStringList hitsPane;
            QStringList previewPane;
            focusedReplace(window, [&](MultiReplace *dialog) {
                opened = true;
                typeReplacement(dialog, f.replacement);
                DecisionRow upTo = row;
                for (size_t p = 0; p < row.presses.size(); ++p) {
                    const char press = row.presses[p];
                    if (press == 'A' && row.clearLines) {
                        if (stepping(dialog))
                            pressKey(dialog, "btnEnd");
                        QTest::keySequence(dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords")),
                                           MultiReplace::modeKey());
                        pressKey(dialog, "srcButton");
                        upTo.presses = row.presses.substr(0, p);
                        checkClearPreview(dialog, f, DecisionOracle(upTo, f), row.grouped);
                    }
                    pressKey(dialog, press == 'R' ? "btnReplaceNext" : press == 'S' ? "btnSkip" : "btnAll");
                    if (int(p) + 1 == row.deleteAfter) {
                        ASSERT_TRUE(QFile::remove(f.paths[DecisionFiles::kFiles - 1]));
                    }
                }
                auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblReplacedResults"));
                counter = label->isHidden() ? QString() : label->text();
                if (!dialog->isVisible())
                    return;
                if (stepping(dialog))
                    pressKey(dialog, "btnEnd");
                hitsPane = paneLines(dialog, "pte_hits");
                previewPane = paneLines(dialog, "pte_replace");
            });
            ASSERT_TRUE(opened);
            EXPECT_EQ(counter, oracle.counter());
            for (int file = 0; file < DecisionFiles::kFiles; ++file) {
                if (row.deleteAfter && file == DecisionFiles::kFiles - 1) {
                    EXPECT_FALSE(QFile::exists(f.paths[file]));
                } else {
                    EXPECT_EQ(readWholeFile(f.paths[file]), f.bytes(file, oracle.fates)) << f.paths[file].toStdString();
                }
            }
            EXPECT_EQ(readWholeFile(f.pathEntry), QByteArray("nothing here\n"));
            if (row.clearLines)
                continue;
            // The list shows each hit's line as it now is; the preview what All would make of it.
            for (size_t h = 0; h < f.hits.size(); ++h) {
                const QString before = f.hitText(int(h));
                const QString replaced = f.replaced(before);
                const Fate fate = oracle.fates[h];
                EXPECT_TRUE(hitsPane.contains(f.listed(row.grouped, int(h), fate == Fate::Replaced ? replaced : before)))
                    << h << ": " << hitsPane.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(previewPane.contains(f.listed(row.grouped, int(h), fate == Fate::Skipped ? before : replaced)))
                    << h << ": " << previewPane.join(QLatin1Char('|')).toStdString();
            }
        }
    }
}

struct LeftAloneCase {
    const char *name;
    QByteArray content;                                  // %1 stands for the term
    std::function<void(const QString &path)> afterOpen;  // what happens to the file once the dialog is open
    QString box;                                         // the box it brings while the pass runs, if any
    QString reason;                                      // its line in the summary, before ": " and its path
};

TEST(FocusedReplaceScenario, EveryFileLeftAloneIsNamedWithItsReason)
{
    WindowSandbox box;
    std::optional<Immutable> locked;
    std::vector<LeftAloneCase> cases = {
        {"deleted", "top\n%1 gone\n", [](const QString &path) { ASSERT_TRUE(QFile::remove(path)); },
         QStringLiteral("File doesnt exist"), QStringLiteral("File doesnt exist")},
        {"made immutable", "top\n%1 locked\n", [&](const QString &path) { locked.emplace(path); },
         QStringLiteral("Write protected"), QStringLiteral("Write protected")},
        {"changed since", "top\n%1 changed\n",
         [](const QString &path) { ASSERT_TRUE(writeWholeFile(path, "a line put on top\ntop\nhotel changed\n")); },
         QString(), QStringLiteral("Changed since the search, hits skipped")},
        {"not valid text", "top\n%1 caf\xE9\n", {}, QString(),
         QStringLiteral("File not changed (The file is not valid UTF-8 text)")},
        // Past the part the index sniffs for binary content.
        {"holds a NUL", "top\n%1 nul\n" + QByteArray(600, 'a') + QByteArray("\0y\n", 3), {}, QString(),
         QStringLiteral("File not changed (The file holds a NUL character)")},
    };
    {
        // Even root cannot write a file with the immutable flag; where the flag is refused (a
        // user's desktop) there is no way to write-protect a file for root, and the case goes.
        const Immutable probe(box.writeFile(QStringLiteral("probe"), "x"));
        if (!probe.holds())
            cases.erase(std::remove_if(cases.begin(), cases.end(),
                                       [](const LeftAloneCase &c) { return c.box == QStringLiteral("Write protected"); }),
                        cases.end());
    }
    // The file that is changed sorts first: the dialog opens on it.
    const QString changed = box.writeFile(QStringLiteral("0changed.txt"), "top\nhotel one\n");
    QStringList paths;
    for (size_t i = 0; i < cases.size(); ++i)
        paths << box.writeFile(QStringLiteral("%1.txt").arg(i + 1), QByteArray(cases[i].content).replace("%1", "hotel"));
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("hotel")));

    const Said said = focusedReplace(window, [&](MultiReplace *dialog) {
        for (size_t i = 0; i < cases.size(); ++i)
            if (cases[i].afterOpen)
                cases[i].afterOpen(paths[int(i)]);
        typeReplacement(dialog, QStringLiteral("india"));
        press(dialog, "btnAll");
    });
    locked.reset();
    EXPECT_EQ(readWholeFile(changed), QByteArray("top\nindia one\n"));
    const int summary = said.titles.indexOf(QStringLiteral("Not every file was changed"));
    ASSERT_GE(summary, 0) << said.titles.join(QLatin1String(", ")).toStdString();
    // Behind the summary the list shows the one line written, not the run's preview.
    EXPECT_EQ(said.previews[summary].count(QStringLiteral("india")), 1) << said.previews[summary].toStdString();
    for (size_t i = 0; i < cases.size(); ++i) {
        const LeftAloneCase &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString path = paths[int(i)];
        if (!c.box.isEmpty()) {
            // Its box names it, the path on a line of its own.
            const int at = said.titles.indexOf(c.box);
            ASSERT_GE(at, 0) << said.titles.join(QLatin1String(", ")).toStdString();
            EXPECT_EQ(said.boxTexts[at], path + QStringLiteral("\nNext file will be skipped"));
        }
        EXPECT_TRUE(said.texts.contains(c.reason + QStringLiteral(": ") + path))
            << said.texts.join(QLatin1String(" | ")).toStdString();
        if (QFile::exists(path)) {
            const QByteArray now = readWholeFile(path);
            EXPECT_FALSE(now.contains("india")) << now.toStdString();
        }
    }
}

} // namespace
