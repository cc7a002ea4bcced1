/*
 * Turns the program's arguments into a JSON request for the running instance. Each option in the
 * table sets the request's "op", a keyed value or both, and the toolkit's window options are
 * skipped together with their values. Parsing stops at the first argument that cannot be read.
 * Afterwards, shaping options given without an op are refused, and relative paths in group data
 * are made absolute against the current folder. commandLineOptions lists the same table for
 * --help.
 */
#include "app/commandline.h"

#include "app/setupgroupsdata.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QString>
#include <QTextCodec>

namespace {

// Arguments arrive in the locale's encoding, UTF-8 here; bytes that are no UTF-8 are taken one
// character per byte, as they always were.
QString argumentText(const char *argument)
{
    // ConvertInvalidToNull makes the converter count bad bytes instead of dropping them silently,
    // so the check below can see them.
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(argument, int(qstrlen(argument)), &state);
    // Text ending in an incomplete sequence also counts as not UTF-8.
    return state.invalidChars == 0 && state.remainingChars == 0 ? text : QString::fromLatin1(argument);
}

// One entry of the options table. op and key may be null, and flag points at the CommandLine
// member that the option sets.
struct Option
{
    const char *name;
    const char *value; // how --help shows the value
    const char *what;
    // The request's "op"; null for options that only shape a search.
    const char *op;
    // The request key that holds the value; null when the value is dropped.
    const char *key;
    // When set, the value must be a whole number and is sent as a JSON number.
    bool isInt;
    bool CommandLine::*flag;
};

// Every option here takes the next argument as its value, even --getgroups, whose value is then
// dropped.
const Option options[] = {
    {"--search", "BASE64", "search, the query Base64-encoded, and print the hits", "search", "query", false,
     &CommandLine::printSearchReplies},
    {"--searchraw", "QUERY", "search, the query as it is, and print the hits", "searchraw", "query", false,
     &CommandLine::printSearchReplies},
    {"--guisearch", "BASE64", "open the query, Base64-encoded, in a new tab of the window", "guisearch", "query",
     false, nullptr},
    {"--guisearchraw", "QUERY", "open the query in a new tab of the window", "guisearchraw", "query", false, nullptr},
    {"--getgroups", "-", "print the groups and their numbers", "getgroups", nullptr, false,
     &CommandLine::printGroupReplies},
    {"--setupgroups", "JSON", "add groups: {Projects:[{\"Name\":..,\"Locations\":[{\"Path\":..,\"Include\":[..]}]}]}",
     "setupgroups", "data", false, nullptr},
    {"--addgroupdata", "JSON", "add folders as a new group the user names in the window, or, with \"actionIndex\":2, to a group the "
     "user picks there: {\"folders\":[..]}",
     "addgroupdata", "data", false, nullptr},
    {"--action", "reload|rescan", "reload changed files, or rescan every folder", "action", "data", false, nullptr},
    {"--limit", "N", "a search sends at most N hits (63 when not given)", nullptr, "limit", true, nullptr},
    {"--groups", "[N,..]", "the groups a search looks in, by the numbers --getgroups prints", nullptr, "groups",
     false, nullptr},
    {"--casesens", "0|1|2", "case: 0 matched when a term holds a capital letter (the default), 1 matched, 2 ignored", nullptr,
     "casesens", true, nullptr},
    {"--files", "0|1", "1: one entry per file, searching the paths only", nullptr, "files", true, nullptr},
};

const char helpOption[] = "--help";

// Options the window's toolkit takes when the program starts with its window, with one dash or
// two; those marked take the next argument as their value.
struct WindowOption
{
    const char *name;
    bool takesValue;
};

const WindowOption windowOptions[] = {
    {"platform", true},  {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowtitle", true}, {"qwindowicon", true},   {"geometry", true},
    {"title", true},     {"icon", true},               {"display", true},       {"name", true},
    {"session", true},   {"style", true},              {"stylesheet", true},    {"reverse", false},
    {"widgetcount", false}, {"nograb", false},         {"dograb", false},       {"testability", false},
    {"sync", false},
};

// Matches "-name", "--name" and, for options that take a value, "-name=value". For example,
// "--platform=xcb" matches with the value inside, while "-platform" means the next argument is the
// value.
const WindowOption *windowOption(const QString &arg, bool *withValueInside)
{
    const QString bare = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
    for (const WindowOption &option : windowOptions) {
        if (bare == QLatin1String(option.name)) {
            *withValueInside = false;
            return &option;
        }
        if (option.takesValue && bare.startsWith(QLatin1String(option.name) + QLatin1Char('='))) {
            *withValueInside = true;
            return &option;
        }
    }
    return nullptr;
}

// A whole decimal number of 0 or more, sent as a JSON number; the window judges how large it
// may be. No option takes a negative one, and the window would take a limit of -1 for none given.
bool readWholeNumber(const QString &text, QJsonValue *number)
{
    // The pattern rejects signs, blanks and an empty text, so toLongLong only fails on numbers too
    // large for qint64.
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return false;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (ok)
        *number = double(value);
    return ok;
}

// An empty path stays empty and an absolute one stays as it is. A relative one is joined to base
// and cleaned: "a/../b" against "/work" gives "/work/b".
QString absolutePath(const QJsonValue &path, const QDir &base)
{
    const QString text = path.toString();
    return text.isEmpty() || QDir::isAbsolutePath(text) ? text : QDir::cleanPath(base.absoluteFilePath(text));
}

// The data with every relative path made absolute against base; unreadable data stays as it
// is, for the window to refuse.
QString withAbsolutePaths(const QString &op, const QString &data, const QDir &base)
{
    // Data that is not a JSON object parses to an empty object, which has no "folders", so the
    // data goes back unchanged.
    if (op == QLatin1String("addgroupdata")) {
        QJsonObject object = QJsonDocument::fromJson(data.toUtf8()).object();
        const QJsonValue folders = object.value(QStringLiteral("folders"));
        if (!folders.isArray())
            return data;
        QJsonArray absolute;
        for (const QJsonValue &folder : folders.toArray())
            absolute.append(folder.isString() ? QJsonValue(absolutePath(folder, base)) : folder);
        object.insert(QStringLiteral("folders"), absolute);
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    // Group data is read through readSetupGroupsData rather than parsed here, so both sides read
    // it the same way.
    QJsonObject object = readSetupGroupsData(data);
    const QJsonValue projects = object.value(QStringLiteral("Projects"));
    if (!projects.isArray())
        return data;
    QJsonArray absoluteProjects;
    for (const QJsonValue &projectValue : projects.toArray()) {
        QJsonObject project = projectValue.toObject();
        const QJsonValue locations = project.value(QStringLiteral("Locations"));
        // Projects that are not objects, or that have no "Locations" array, are put back
        // untouched, which keeps their order and count.
        if (projectValue.isObject() && locations.isArray()) {
            QJsonArray absoluteLocations;
            for (const QJsonValue &locationValue : locations.toArray()) {
                QJsonObject location = locationValue.toObject();
                const QJsonValue path = location.value(QStringLiteral("Path"));
                // Only a "Path" that is a string is rewritten; every other field of the location
                // is kept.
                if (locationValue.isObject() && path.isString())
                    location.insert(QStringLiteral("Path"), absolutePath(path, base));
                absoluteLocations.append(locationValue.isObject() ? QJsonValue(location) : locationValue);
            }
            project.insert(QStringLiteral("Locations"), absoluteLocations);
        }
        absoluteProjects.append(projectValue.isObject() ? QJsonValue(project) : projectValue);
    }
    object.insert(QStringLiteral("Projects"), absoluteProjects);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// Each option takes two lines, its name and value on the first and its description indented below,
// with --help added last.
QString commandLineOptions()
{
    QString text;
    for (const Option &option : options)
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(QLatin1String(option.name), QLatin1String(option.value), QString::fromUtf8(option.what));
    text += QStringLiteral("  %1\n      list these options\n").arg(QLatin1String(helpOption));
    return text;
}

CommandLine parseCommandLine(int argc, const char *const *argv)
{
    CommandLine result;
    // The loop ends at the first error, so later arguments are never read.
    for (int i = 1; i < argc && result.error.isEmpty(); ++i) {
        const QString arg = argumentText(argv[i]);
        const Option *match = nullptr;
        // Names match only whole arguments; "--search=x" falls through to the window-option and
        // unknown-option checks.
        for (const Option &option : options)
            if (arg == QLatin1String(option.name))
                match = &option;
        if (!match) {
            bool valueInside = false;
            if (arg == QLatin1String(helpOption))
                result.help = true;
            else if (const WindowOption *window = windowOption(arg, &valueInside))
                i += window->takesValue && !valueInside ? 1 : 0;
            else if (arg.startsWith(QLatin1Char('-')))
                result.error = QStringLiteral("unknown option \"%1\".").arg(arg);
            else
                result.error = QStringLiteral("\"%1\" belongs to no option: a value of several words is one "
                                              "argument, in quotes.")
                                   .arg(arg);
            continue;
        }
        // The option's value is the next argument, or empty when it is the last.
        const bool hasValue = i + 1 < argc;
        const QString value = hasValue ? argumentText(argv[i + 1]) : QString();
        // When the option was the last argument, i now passes argc and the loop ends.
        ++i;
        // A later option with an op replaces the op of an earlier one, and a repeated key keeps
        // the last value.
        if (match->op)
            result.request.insert(QStringLiteral("op"), QLatin1String(match->op));
        if (match->key && match->isInt) {
            QJsonValue number;
            if (!readWholeNumber(value, &number)) {
                result.error = hasValue ? QStringLiteral("%1 \"%2\" is not a whole number of 0 or more: expected %1 %3.")
                                              .arg(QLatin1String(match->name), value, QLatin1String(match->value))
                                        : QStringLiteral("%1 needs a value: %1 %2.")
                                              .arg(QLatin1String(match->name), QLatin1String(match->value));
                continue;
            }
            result.request.insert(QLatin1String(match->key), number);
        } else if (match->key) {
            // A string option without a value sends an empty string.
            result.request.insert(QLatin1String(match->key), value);
        }
        if (match->flag)
            result.*(match->flag) = true;
    }
    // Help and errors skip the checks below; a help request sends nothing, so its request is never
    // examined.
    if (!result.error.isEmpty() || result.help)
        return result;
    const QString op = result.request.value(QStringLiteral("op")).toString();
    // A request with keys but no op holds only shaping options, for example "--limit 5" on its
    // own.
    if (!result.request.isEmpty() && op.isEmpty())
        result.error = QStringLiteral("nothing to do: --limit, --groups, --casesens and --files shape a search made "
                                      "with --search or --searchraw.");
    // Paths are resolved here because the process's working folder belongs to the calling script,
    // and the window cannot know it.
    if (op == QLatin1String("setupgroups") || op == QLatin1String("addgroupdata")) {
        const QString data = result.request.value(QStringLiteral("data")).toString();
        result.request.insert(QStringLiteral("data"), withAbsolutePaths(op, data, QDir::current()));
    }
    return result;
}
