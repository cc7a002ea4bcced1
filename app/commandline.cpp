#include "app/commandline.h"

#include <QString>
#include <QTextCodec>

namespace {

// Arguments arrive in the locale's encoding, UTF-8 here; bytes that are no UTF-8 are taken one
// character per byte, as they always were.
QString argumentText(const char *argument)
{
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(argument, int(qstrlen(argument)), &state);
    return state.invalidChars == 0 && state.remainingChars == 0 ? text : QString::fromLatin1(argument);
}

} // namespace

CommandLine parseCommandLine(int argc, const char *const *argv)
{
    struct Entry
    {
        const char *name;
        const char *op;
        const char *key;
        bool isInt;
        bool CommandLine::*flag;
    };
    static const Entry table[] = {
        {"--search", "search", "query", false, &CommandLine::printSearchReplies},
        {"--searchraw", "searchraw", "query", false, &CommandLine::printSearchReplies},
        {"--guisearch", "guisearch", "query", false, nullptr},
        {"--guisearchraw", "guisearchraw", "query", false, nullptr},
        {"--getgroups", "getgroups", nullptr, false, &CommandLine::printGroupReplies},
        {"--setupgroups", "setupgroups", "data", false, nullptr},
        {"--addgroupdata", "addgroupdata", "data", false, nullptr},
        {"--action", "action", "data", false, nullptr},
        {"--limit", nullptr, "limit", true, nullptr},
        {"--groups", nullptr, "groups", false, nullptr},
        {"--casesens", nullptr, "casesens", true, nullptr},
        {"--files", nullptr, "files", true, nullptr},
    };

    CommandLine result;
    for (int i = 1; i < argc; ++i) {
        const QString arg = argumentText(argv[i]);
        const Entry *match = nullptr;
        for (const Entry &e : table)
            if (arg == QLatin1String(e.name))
                match = &e;
        if (!match)
            continue;
        // The option's value is the next argument, or empty when it is the last.
        const QString value = i + 1 < argc ? argumentText(argv[i + 1]) : QString();
        ++i;
        if (match->op)
            result.request.insert(QStringLiteral("op"), QLatin1String(match->op));
        if (match->key) {
            if (match->isInt)
                result.request.insert(QLatin1String(match->key), value.toInt(nullptr, 10));
            else
                result.request.insert(QLatin1String(match->key), value);
        }
        if (match->flag)
            result.*(match->flag) = true;
    }
    return result;
}
