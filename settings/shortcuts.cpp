/*
 * Turns a shortcut path into the program it leads to: a symbolic link is followed with environment
 * references expanded, and a desktop entry, reached directly or through a link, is read for
 * TryExec or the first word of Exec. Exec is read in two passes: unescapeValue undoes the entry's
 * string escapes, then execWords splits by its quoting rules, and withoutEnvPrefix skips an env
 * wrapper.
 */
#include "settings/shortcuts.h"

#include "settings/desktopentry.h"
#include "settings/envexpand.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The string escapes of desktop-entry values (\s \n \t \r \\).
QString unescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept as is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value[++i];
        switch (n.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        // For example \" keeps its backslash here, so execWords later reads it as an escaped
        // quote.
        default: out += QLatin1Char('\\'); out += n; break; // left for the Exec quoting rules
        }
    }
    return out;
}

// Splits an Exec= command line into its words: double quotes group, a backslash inside them
// escapes the next character, field codes (%f, %U, ...) are dropped and %% is a percent sign.
QStringList execWords(const QString &exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    bool hadFieldCode = false;
    auto finish = [&] {
        // A word made only of a dropped field code is not kept: "%f" alone gives no word, an empty
        // quoted "" gives an empty word, and a%fb gives ab.
        if (inWord && !(hadFieldCode && word.isEmpty()))
            words << word;
        word.clear();
        inWord = false;
        hadFieldCode = false;
    };
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && i + 1 < exec.size())
                word += exec[++i];
            else
                word += c;
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            finish();
            continue;
        }
        inWord = true;
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            const QChar code = exec[++i];
            if (code == QLatin1Char('%'))
                word += code;
            else
                hadFieldCode = true;
        } else {
            word += c;
        }
    }
    finish();
    return words;
}

// "env NAME=value ... program args" runs program; env itself is not the program.
QStringList withoutEnvPrefix(QStringList words)
{
    if (words.isEmpty() || QFileInfo(words.first()).fileName() != QLatin1String("env"))
        return words;
    words.removeFirst();
    // Only words with '=' after their first character count as assignments; "env A=1 B=2 foo -x"
    // gives foo and -x.
    while (!words.isEmpty() && words.first().indexOf(QLatin1Char('=')) > 0)
        words.removeFirst();
    return words;
}

QString desktopEntryProgram(const QString &path)
{
    const QHash<QString, QString> entry = readDesktopEntry(path);
    const QString exec = entry.value(QStringLiteral("Exec"));
    const QString tryExec = entry.value(QStringLiteral("TryExec"));
    // TryExec, when set, is taken whole with no word splitting; only without it is Exec parsed.
    QString program = unescapeValue(tryExec);
    if (program.isEmpty()) {
        const QStringList words = withoutEnvPrefix(execWords(unescapeValue(exec)));
        if (!words.isEmpty())
            program = words.first();
    }
    if (program.isEmpty())
        return QString();
    program = expandEnvironmentStrings(program);
    // A name with no slash is searched on PATH; when nothing is found, the bare name is returned.
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            return found;
    }
    return program;
}

} // namespace

QString resolveShortcutTarget(const QString &linkPath)
{
    const QFileInfo info(linkPath);
    QString path = linkPath;
    if (info.isSymLink()) {
        path = expandEnvironmentStrings(info.symLinkTarget());
        // A link to a desktop entry leads to the entry's program.
        if (!path.endsWith(QLatin1String(".desktop")))
            return path;
    }
    const QFileInfo target(path);
    if (target.suffix() == QLatin1String("desktop") && target.isFile())
        return desktopEntryProgram(path);
    // A link to a .desktop path that is not a file gives that path; a plain file that is not a
    // desktop entry gives "".
    return info.isSymLink() ? path : QString();
}
