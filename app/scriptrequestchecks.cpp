/*
 * Checks scripts' JSON requests before they run and turns each problem into one sentence that
 * names the value as it was sent; an empty string means no problem. Each helper checks one field
 * and returns empty or a message. The public functions run the helpers, drop the empty results and
 * join the rest with spaces. Group numbers and free search bits are read from g_settings, so the
 * same request can pass or fail depending on the current groups. A missing group list ends a
 * search check at once, while all other problems are collected together.
 */
#include "app/scriptrequestchecks.h"

#include "app/base64query.h"
#include "app/setupgroupsdata.h"
#include "settings/settings_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>

#include <cmath>

namespace {

// searchRefusal compares against this exact text to tell a missing group list from other problems,
// so both returns of it below must keep this string.
const char noGroups[] = "No Groups specified, please set active groups and search again";

// A value as the script wrote it: text in quotes, numbers without a fraction as whole numbers.
QString shown(const QJsonValue &value)
{
    if (value.isString())
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    // Whole numbers below 1e18 in size print without a fraction, e.g. 3.0 shows as 3; the bound
    // keeps the cast to qint64 in range.
    if (value.isDouble() && std::abs(value.toDouble()) < 1e18 && value.toDouble() == std::floor(value.toDouble()))
        return QString::number(qint64(value.toDouble()));
    // Any other value is wrapped in a one-element array, written compactly and stripped of its
    // brackets, e.g. true gives "[true]" and then "true".
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

bool isWholeNumber(const QJsonValue &value)
{
    return value.isDouble() && value.toDouble() == std::floor(value.toDouble()) && std::abs(value.toDouble()) < 1e18;
}

QString groupsProblem(const QJsonValue &value)
{
    const QString text = value.toString();
    // A missing value or blank text counts as no groups, not as unreadable.
    if (value.isUndefined() || (value.isString() && text.trimmed().isEmpty()))
        return QLatin1String(noGroups);
    const QString unreadable =
        QStringLiteral("The groups %1 cannot be read: expected a JSON array of group numbers as --getgroups prints "
                       "them, such as [0,2].")
            .arg(shown(value));
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Groups arrive as a string that holds JSON, e.g. "[0,2]"; an array sent directly is not a
    // string and is refused as unreadable.
    if (!value.isString() || !document.isArray())
        return unreadable;
    const QJsonArray numbers = document.array();
    if (numbers.isEmpty())
        return QLatin1String(noGroups);
    QStringList problems;
    for (const QJsonValue &number : numbers) {
        // One entry that is not a whole number makes the whole list unreadable, and problems
        // already found for earlier entries are dropped.
        if (!isWholeNumber(number))
            return unreadable;
        const auto &groups = g_settings.groups();
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const Settings_User::group_t &g) {
            // A negative maskIndex never matches, so a group without a search bit cannot be named
            // by number.
            return g.maskIndex >= 0 && g.maskIndex == number.toDouble();
        });
        if (group == groups.end())
            problems << QStringLiteral("No group has the number %1: --getgroups prints the groups and their numbers.")
                            .arg(shown(number));
        else if (!group->active)
            problems << QStringLiteral("The group \"%1\" (number %2) is switched off: none of its files are in the index.")
                            .arg(group->name, shown(number));
    }
    // Empty when every number names an active group.
    return problems.join(QLatin1Char(' '));
}

QString limitProblem(const QJsonValue &value, int maxHits)
{
    // Left out or -1: the default of 63.
    if (value.isUndefined() || (isWholeNumber(value) && value.toDouble() == -1))
        return QString();
    // Fractions and negatives other than -1 land here, e.g. 2.5 or -3.
    if (!isWholeNumber(value) || value.toDouble() < 0)
        return QStringLiteral("The limit %1 is not a number of hits: expected a whole number from 0 to %2.")
            .arg(shown(value))
            .arg(maxHits);
    if (value.toDouble() > maxHits)
        return QStringLiteral("The limit %1 is more than Tarnelo sends: at most %2 hits.").arg(shown(value)).arg(maxHits);
    return QString();
}

QString choiceProblem(const QJsonValue &value, const char *what, int highest, const char *meaning)
{
    // With highest 2, the accepted values are 0, 1 and 2; a missing field is accepted as well.
    if (value.isUndefined() || (isWholeNumber(value) && value.toDouble() >= 0 && value.toDouble() <= highest))
        return QString();
    return QStringLiteral("The %1 setting %2 is not one of %3.").arg(QLatin1String(what), shown(value), QLatin1String(meaning));
}

// A folder a script names: an existing folder given by its absolute path.
bool isAbsoluteFolder(const QJsonValue &value)
{
    const QString path = value.toString();
    return value.isString() && QDir::isAbsolutePath(path) && QFileInfo(path).isDir();
}

QString locationProblem(const QJsonValue &value)
{
    const QJsonObject location = value.toObject();
    const QJsonValue path = location.value(QStringLiteral("Path"));
    // A location that is not an object reads as an empty object, so it is reported as having no
    // Path.
    if (!value.isObject() || !path.isString() || path.toString().isEmpty())
        return QStringLiteral("it has no Path.");
    if (!isAbsoluteFolder(path))
        return QStringLiteral("the Path %1 is not an existing folder given by its absolute path.").arg(shown(path));
    const QJsonValue include = location.value(QStringLiteral("Include"));
    // Include may be missing; otherwise it must be an array whose entries are all strings, and an
    // empty array passes.
    bool strings = include.isUndefined() || include.isArray();
    for (const QJsonValue &ending : include.toArray())
        strings = strings && ending.isString();
    if (!strings)
        return QStringLiteral("the Include %1 is not an array of file endings such as [\".cpp\",\".h\"].")
            .arg(shown(include));
    return QString();
}

} // namespace

// Distinct indices from 0 to MaxMaskIndex count as taken; duplicates count once and out-of-range
// ones not at all, e.g. indices 0, 2, 2 and -1 take two bits.
int freeGroupBits()
{
    QSet<int> taken;
    for (const Settings_User::group_t &group : g_settings.groups())
        if (group.maskIndex >= 0 && group.maskIndex <= Settings_User::MaxMaskIndex)
            taken.insert(group.maskIndex);
    return Settings_User::MaxMaskIndex + 1 - taken.size();
}

QString base64QueryRefusal(const QString &query)
{
    if (isBase64(query))
        return QString();
    return QStringLiteral("The query %1 is not Base64: --search and --guisearch take the query Base64-encoded, "
                          "--searchraw and --guisearchraw take it as it is.")
        .arg(shown(query));
}

QString searchRefusal(const QJsonObject &request, bool base64Query, int maxHits)
{
    // The groups are checked first; when none are given, only that message is returned.
    const QString groups = groupsProblem(request.value(QStringLiteral("groups")));
    if (groups == QLatin1String(noGroups))
        return groups;
    QStringList problems{groups, limitProblem(request.value(QStringLiteral("limit")), maxHits),
                         choiceProblem(request.value(QStringLiteral("casesens")), "case", 2,
                                       "0 (matched when a term holds a capital letter), 1 (matched) or 2 (ignored)"),
                         choiceProblem(request.value(QStringLiteral("files")), "files", 1,
                                       "0 (every hit) or 1 (one entry per file, paths only)")};
    // The Base64 check runs only when the caller says the query comes encoded.
    if (base64Query)
        problems << base64QueryRefusal(request.value(QStringLiteral("query")).toString());
    // Checks that passed return empty strings; removing them keeps the join from leaving stray
    // spaces.
    problems.removeAll(QString());
    return problems.join(QLatin1Char(' '));
}

QString addFoldersRefusal(const QJsonValue &folders, bool newGroup)
{
    // These shape errors return at once, without the "Nothing was added." ending.
    if (!folders.isArray())
        return QStringLiteral("Invalid json specified, folders is not valid please add json array folders.");
    if (folders.toArray().isEmpty())
        return QStringLiteral("Invalid json specified, not enough folders please add one or more.");
    QStringList wrong;
    // Every wrong folder is collected, so one message lists them all, separated by commas.
    for (const QJsonValue &folder : folders.toArray())
        if (!isAbsoluteFolder(folder))
            wrong << shown(folder);
    QStringList problems;
    if (!wrong.isEmpty())
        problems << QStringLiteral("Not existing folders given by their absolute paths: %1.").arg(wrong.join(QStringLiteral(", ")));
    // Only a new group needs a free bit; adding to an existing group passes even when all bits are
    // taken.
    if (newGroup && freeGroupBits() == 0)
        problems << QStringLiteral("Tarnelo holds at most %1 groups and has no room for a new one.")
                        .arg(Settings_User::MaxMaskIndex + 1);
    if (problems.isEmpty())
        return QString();
    return problems.join(QLatin1Char(' ')) + QStringLiteral(" Nothing was added.");
}

// Returns an empty set for any op other than setupgroups. The data goes through
// readSetupGroupsData, so an unquoted Projects key is read too, and a project that is not an
// object adds an empty name.
QSet<QString> groupNamesSetUpBy(const QJsonObject &request)
{
    QSet<QString> names;
    if (request.value(QStringLiteral("op")).toString() != QLatin1String("setupgroups"))
        return names;
    const QJsonValue projects = readSetupGroupsData(request.value(QStringLiteral("data")).toString()).value(QStringLiteral("Projects"));
    for (const QJsonValue &project : projects.toArray())
        names.insert(project.toObject().value(QStringLiteral("Name")).toString());
    return names;
}

QString setupGroupsRefusal(const QJsonValue &projectsValue, const QSet<QString> &heldNames)
{
    const QJsonArray projects = projectsValue.toArray();
    // A missing, non-array or empty value all land here, since toArray gives an empty array for
    // anything that is not an array.
    if (projects.isEmpty())
        return QStringLiteral("Invalid json specified, please send projects and filters needed.");
    QStringList problems;
    QSet<QString> names;
    int groupsMade = 0;
    for (int i = 0; i < projects.size(); ++i) {
        const QJsonObject project = projects.at(i).toObject();
        const QJsonValue name = project.value(QStringLiteral("Name"));
        const QString label = QStringLiteral("Project %1").arg(i + 1);
        // A project that is not an object, or has no Name, gets one message and is not counted in
        // groupsMade.
        if (!projects.at(i).isObject()) {
            problems << QStringLiteral("%1 is not an object with a Name and Locations.").arg(label);
            continue;
        }
        if (!name.isString() || name.toString().isEmpty()) {
            problems << QStringLiteral("%1 has no Name.").arg(label);
            continue;
        }
        const QString named = QStringLiteral("%1 (%2)").arg(label, shown(name));
        // Clashes are checked in order: an existing group, a name set up by a held-back request,
        // then an earlier project in this request; only the first that applies is reported.
        if (g_settings.hasGroupNamed(name.toString()))
            problems << QStringLiteral("%1: a group of this name exists already.").arg(named);
        else if (heldNames.contains(name.toString()))
            problems << QStringLiteral("%1: an earlier request held back sets up a group of this name.").arg(named);
        else if (names.contains(name.toString()))
            problems << QStringLiteral("%1: an earlier project has this name.").arg(named);
        // A project with a clashing name or bad locations is still counted, so the room check
        // covers every named project.
        names.insert(name.toString());
        const QJsonArray locations = project.value(QStringLiteral("Locations")).toArray();
        if (locations.isEmpty())
            problems << QStringLiteral("%1 has no Locations.").arg(named);
        for (int j = 0; j < locations.size(); ++j) {
            const QString problem = locationProblem(locations.at(j));
            if (!problem.isEmpty())
                problems << QStringLiteral("%1, location %2: %3").arg(named).arg(j + 1).arg(problem);
        }
        ++groupsMade;
    }
    const int room = freeGroupBits();
    // E.g. three named projects with room for two gives "room for 2 more, not 3".
    if (groupsMade > room)
        problems << QStringLiteral("Tarnelo holds at most %1 groups: there is room for %2 more, not %3.")
                        .arg(Settings_User::MaxMaskIndex + 1)
                        .arg(room)
                        .arg(groupsMade);
    if (problems.isEmpty())
        return QString();
    // Here the notice comes first, ahead of the problems.
    return QStringLiteral("Nothing was set up. ") + problems.join(QLatin1Char(' '));
}
