#include "app/programlauncher.h"

#include "settings/envexpand.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

enum OpenerMode { MODE_OPEN = 0, MODE_CHECKOUT = 1, MODE_SHOW_IN_FOLDER = 2 };

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

bool startOpener(const QString &opener, OpenerMode mode, const QString &program, const QString &argumentTemplate,
                 const QString &file, int line, int column, bool flag, bool secondFlag,
                 const QStringList &files = QStringList())
{
    QStringList arguments{QString::number(mode),
                          expandEnvironmentStrings(program),
                          argumentTemplate,
                          file,
                          QString::number(line),
                          QString::number(column),
                          flagText(flag),
                          flagText(secondFlag)};
    arguments += files;
    return QProcess::startDetached(opener, arguments);
}

} // namespace

QString programOpenerPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/programopener");
}

bool launchProgramOpener(const QString &program, const QString &argumentTemplate, const QString &file, int line,
                         int column, bool flag, bool developerMode, const QString &opener)
{
    return startOpener(opener, MODE_OPEN, program, argumentTemplate, file, line, column, flag, developerMode);
}

bool launchProgramOpenerCheckout(const QString &program, const QString &argumentTemplate, const QStringList &files,
                                 bool flag, const QString &opener)
{
    return startOpener(opener, MODE_CHECKOUT, program, argumentTemplate, QString(), 0, 0, false, flag, files);
}

bool launchProgramOpenerShowInFolder(const QString &file, bool developerMode, const QString &opener)
{
    return startOpener(opener, MODE_SHOW_IN_FOLDER, QString(), QString(), file, 1, 1, false, developerMode);
}
