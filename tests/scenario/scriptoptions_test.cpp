// What a script types is read exactly: a mistyped option or a value the program cannot read is
// an error that names it, exit status 2, never a silent success or a second window.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/clientrun.h"

#include "app/textindexworker.h"
#include "settings/settings_registry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// One case: the client's arguments, the exit status expected from them, and the texts that must
// appear in what the run shows.
struct OptionCase
{
    QStringList args;
    // 0 for a run that should succeed and 2 for one that should be refused; the loops check it
    // before anything else and use it to choose between stdout and stderr.
    int status;
    QStringList named; // texts the line on stderr (or, for --help, standard output) holds
};

// The first line on stderr without the program's prefix.
QString errorLine(const ClientRun &run)
{
    // Takes err up to its first newline; with no newline indexOf gives -1 and left(-1) keeps the
    // whole array, so a one-line error still works. remove() then drops every occurrence of the
    // prefix, not just the leading one.
    return QString::fromUtf8(run.err.left(run.err.indexOf('\n'))).remove(QStringLiteral("tarnelo: "));
}

} // namespace

// Each case is a command line that is wrong in one way only. The checks are that the bad argument
// is quoted in the error, the status is 2, and the usage follows.
TEST(Scenario, AMistypedOptionIsAnErrorThatNamesIt)
{
    // One file and a started window, so a command line that passes option parsing has an instance
    // to answer it, as the last case needs.
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.cpp"), "int option_day = 1;\n");
    box.start();
    // The --groups value is a JSON array holding the mask index the settings give for the first
    // group; an index of 3 would give "[3]".
    const QString group = QStringLiteral("[%1]").arg(g_settings.groupMaskIndex(0));
    const QString searchraw = QStringLiteral("--searchraw");
    // The cases are a misspelling, a wrong case, the "=" form, a single dash, an unknown option
    // and a stray word. Also included are --limit without --searchraw, --help (status 0, usage on
    // stdout) and the toolkit's -style, which must pass through to a real search.
    const OptionCase cases[] = {
        {{QStringLiteral("--serchraw"), QStringLiteral("option_day"), QStringLiteral("--groups"), group}, 2,
         {QStringLiteral("\"--serchraw\"")}},
        {{QStringLiteral("--Searchraw"), QStringLiteral("option_day"), QStringLiteral("--groups"), group}, 2,
         {QStringLiteral("\"--Searchraw\"")}},
        {{QStringLiteral("--searchraw=option_day"), QStringLiteral("--groups"), group}, 2,
         {QStringLiteral("\"--searchraw=option_day\"")}},
        {{QStringLiteral("-searchraw"), QStringLiteral("option_day"), QStringLiteral("--groups"), group}, 2,
         {QStringLiteral("\"-searchraw\"")}},
        {{QStringLiteral("--bogus")}, 2, {QStringLiteral("\"--bogus\"")}},
        // A query of two words left unquoted: the second belongs to no option.
        {{searchraw, QStringLiteral("option_day"), QStringLiteral("int"), QStringLiteral("--groups"), group}, 2,
         {QStringLiteral("\"int\" belongs to no option")}},
        {{QStringLiteral("stray"), searchraw, QStringLiteral("option_day"), QStringLiteral("--groups"), group}, 2,
         {QStringLiteral("\"stray\"")}},
        {{QStringLiteral("--limit"), QStringLiteral("5")}, 2, {QStringLiteral("--searchraw")}},
        {{QStringLiteral("--help")}, 0, {QStringLiteral("--searchraw QUERY"), QStringLiteral("--getgroups")}},
        // The toolkit's own options are no typos.
        {{searchraw, QStringLiteral("option_day"), QStringLiteral("-style"), QStringLiteral("fusion"),
          QStringLiteral("--groups"), group},
         0, {QStringLiteral("int option_day = 1;")}},
    };
    for (const OptionCase &c : cases) {
        // Tags every failure inside this iteration with the command line, so a failing case can be
        // told from the others.
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ClientRun run = runClient(c.args);
        // ASSERT returns from the whole test, so a wrong status also stops the cases after it;
        // stderr is printed to show why.
        ASSERT_EQ(run.exitCode, c.status) << run.err.constData();
        // Successful runs are searched in stdout (the help text or the hit line), refused ones in
        // all of stderr.
        const QString shown = QString::fromUtf8(c.status == 0 ? run.out : run.err);
        for (const QString &named : c.named)
            EXPECT_TRUE(shown.contains(named)) << shown.toStdString();
        if (c.status == 2) {
            // The error, then the options to choose from; nothing sent, nothing printed.
            EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
            // A refusal must start with the program's prefix and go on to list the usage,
            // recognised by its "--searchraw QUERY" line.
            EXPECT_TRUE(run.err.startsWith("tarnelo: ")) << run.err.constData();
            EXPECT_TRUE(run.err.contains("--searchraw QUERY")) << run.err.constData();
        }
    }
}

// Each case passes a valid search and changes one value into something unreadable or out of range.
// It expects status 2 with the value named in the first error line.
TEST(Scenario, AValueThatCannotBeReadIsRefusedByName)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.cpp"), "int value_day = 1;\n");
    box.start();
    const int mask = g_settings.groupMaskIndex(0);
    const QString group = QStringLiteral("[%1]").arg(mask);
    // mask + 1 and, further below, mask + 64 are group numbers the cases expect the window to
    // refuse by number.
    const QString noGroup = QString::number(mask + 1);
    // The worker's result capacity is the largest limit accepted: both capacity + 1 and
    // 99999999999 must be refused with this bound named, and the last case searches with exactly
    // this limit.
    const QString most = QString::number(TextIndexWorker::resultCapacity());
    // A valid search with extra arguments appended, so only the extra option's value can make it
    // fail.
    auto search = [&](const QStringList &extra) {
        return QStringList{QStringLiteral("--searchraw"), QStringLiteral("value_day"), QStringLiteral("--groups"), group} + extra;
    };
    // Keeps the search fixed and varies only the --groups text.
    auto inGroups = [](const QString &groups) {
        return QStringList{QStringLiteral("--searchraw"), QStringLiteral("value_day"), QStringLiteral("--groups"), groups};
    };
    const OptionCase cases[] = {
        {search({QStringLiteral("--limit"), QStringLiteral("abc")}), 2, {QStringLiteral("\"abc\"")}},
        {search({QStringLiteral("--limit"), QStringLiteral("5x")}), 2, {QStringLiteral("\"5x\"")}},
        {search({QStringLiteral("--limit"), QString()}), 2, {QStringLiteral("\"\"")}},
        {search({QStringLiteral("--limit")}), 2, {QStringLiteral("--limit needs a value")}},
        {search({QStringLiteral("--limit"), QStringLiteral("99999999999")}), 2, {QStringLiteral("99999999999"), most}},
        {search({QStringLiteral("--limit"), QString::number(TextIndexWorker::resultCapacity() + 1)}), 2, {most}},
        {search({QStringLiteral("--limit"), QStringLiteral("-5")}), 2, {QStringLiteral("-5")}},
        // The window takes -1 for a limit left out.
        {search({QStringLiteral("--limit"), QStringLiteral("-1")}), 2, {QStringLiteral("\"-1\"")}},
        {search({QStringLiteral("--casesens"), QStringLiteral("7")}), 2, {QStringLiteral("7")}},
        {search({QStringLiteral("--files"), QStringLiteral("yes")}), 2, {QStringLiteral("\"yes\"")}},
        {inGroups(QStringLiteral("0")), 2, {QStringLiteral("\"0\"")}},
        {inGroups(QStringLiteral("[0")), 2, {QStringLiteral("\"[0\"")}},
        {inGroups(QStringLiteral("[\"x\"]")), 2, {QStringLiteral("[\"x\"]")}},
        {inGroups(QStringLiteral("[%1]").arg(noGroup)), 2, {QStringLiteral("number %1").arg(noGroup)}},
        {inGroups(QStringLiteral("[%1]").arg(mask + 64)), 2, {QStringLiteral("number %1").arg(mask + 64)}},
        {{QStringLiteral("--search"), QStringLiteral("not base64!"), QStringLiteral("--groups"), group}, 2,
         {QStringLiteral("\"not base64!\"")}},
        {{QStringLiteral("--guisearch"), QStringLiteral("not base64!")}, 2, {QStringLiteral("\"not base64!\"")}},
        {{QStringLiteral("--action"), QStringLiteral("refresh")}, 2, {QStringLiteral("\"refresh\"")}},
        // What can be read is searched.
        {search({QStringLiteral("--limit"), most, QStringLiteral("--casesens"), QStringLiteral("2"),
                 QStringLiteral("--files"), QStringLiteral("0")}),
         0, {QStringLiteral("int value_day = 1;")}},
    };
    for (const OptionCase &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ClientRun run = runClient(c.args);
        // Both streams are printed on a wrong status, since a refusal may come back on either.
        ASSERT_EQ(run.exitCode, c.status) << run.out.constData() << run.err.constData();
        // Refusals are checked against the first stderr line only, without the prefix, so a named
        // text must be in the error itself and not in the usage that follows.
        const QString shown = c.status == 0 ? QString::fromUtf8(run.out) : errorLine(run);
        for (const QString &named : c.named)
            EXPECT_TRUE(shown.contains(named)) << shown.toStdString();
        // A refusal of the window's is printed as its answer too, and the line repeats it; one
        // of the client's own is followed by the options to choose from.
        const QString message = QJsonDocument::fromJson(run.out).object().value(QStringLiteral("Message")).toString();
        // fromJson of an empty or unreadable stdout gives an empty object, so message is empty
        // then. A refusal with output came from the window: stdout is its JSON answer, and the
        // error line must be the fixed lead-in followed by that answer's Message.
        if (c.status == 2 && !run.out.isEmpty()) {
            EXPECT_EQ(errorLine(run), QStringLiteral("the running instance refused the request: ") + message);
        }
        // Nothing on stdout means the client refused the arguments itself, and then it must list
        // the options.
        if (c.status == 2 && run.out.isEmpty()) {
            EXPECT_TRUE(run.err.contains("--searchraw QUERY")) << run.err.constData();
        }
    }
}
