/*
 * Builds the opener's fixed eight-place argument list, with any files after it, and starts the
 * opener either detached or as a child this process keeps. Without a full watch,
 * QProcess::startDetached runs it and only the start itself is reported. With one, the QProcess
 * lives until it finishes and then deletes itself; a failed or abnormal exit hands the opener's
 * stderr text, without its name prefix, to the watch's callback. Each public function only fills
 * in its mode and the places that mode leaves unused.
 */
#include "app/programlauncher.h"

#include "settings/envexpand.h"

#include <QCoreApplication>
#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

namespace {

enum OpenerMode { MODE_OPEN = 0, MODE_CHECKOUT = 1, MODE_SHOW_IN_FOLDER = 2 };

QString flagText(bool flag)
{
    // The opener takes only the exact text "true" as a set flag.
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

// The opener's reason: its own line on stderr without its name.
QString openerReason(QProcess *process)
{
    // Only the opener's own words arrive here; the started program's messages go to the copied
    // descriptor instead.
    QString text = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
    const QString prefix = QStringLiteral("programopener: ");
    if (text.startsWith(prefix))
        text = text.mid(prefix.size());
    // An opener that failed without a word still gets a reason, e.g. "The program opener ended
    // with status 1."
    if (text.isEmpty())
        text = QCoreApplication::translate("ProgramLauncher", "The program opener ended with status %1.")
                   .arg(process->exitCode());
    return text;
}

// The opener's own stderr is read for the reason of a failure; what the program it starts says
// goes to this program's stderr through a descriptor of its own, also once the opener ended.
class OpenerProcess : public QProcess
{
public:
    // Copies stderr onto the lowest free descriptor from 3 up, closed on exec so that no other
    // program this process starts inherits it.
    OpenerProcess() : m_messages(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3))
    {
        // Without the copy no variable is set, and the started program's messages stay on the
        // opener's stderr.
        if (m_messages < 0)
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TARNELO_MESSAGES_FD"), QString::number(m_messages));
        setProcessEnvironment(environment);
    }
    ~OpenerProcess() override
    {
        if (m_messages >= 0)
            ::close(m_messages);
    }
    OpenerProcess(const OpenerProcess &) = delete;
    OpenerProcess &operator=(const OpenerProcess &) = delete;

protected:
    // In the child before exec: only the child's own copy of the descriptor stays open.
    void setupChildProcess() override
    {
        // Clearing close-on-exec here touches only the child's copy, so the opener inherits the
        // descriptor its variable names.
        if (m_messages >= 0)
            ::fcntl(m_messages, F_SETFD, 0);
    }

private:
    const int m_messages;
};

bool startWatched(const QString &opener, const QStringList &arguments, const LaunchWatch &watch)
{
    auto *process = new OpenerProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // Copied by value: the lambda runs long after this call returns, when the caller's watch may
    // be gone.
    const std::function<void(const QString &)> failed = watch.failed;
    // deleteLater only queues the deletion, so the failure handler connected next can still read
    // the process's stderr.
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     &QObject::deleteLater);
    // Tied to the watch's context: once that object is destroyed the failure is no longer handed
    // on.
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), watch.context,
                     [process, failed](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed(openerReason(process));
                     });
    process->start(opener, arguments);
    // When the start fails or times out, the failure is reported here and the process deleted at
    // once.
    if (process->waitForStarted())
        return true;
    failed(QCoreApplication::translate("ProgramLauncher", "The program opener %1 could not be started: %2")
               .arg(opener, process->errorString()));
    delete process;
    return false;
}

bool startOpener(const QString &opener, OpenerMode mode, const QString &program, const QString &argumentTemplate,
                 const QString &file, int line, int column, bool flag, bool secondFlag,
                 const QStringList &files = QStringList(), const LaunchWatch &watch = {})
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
    // Both a context and a callback are needed; otherwise nothing would hear of a later failure,
    // so the opener runs detached.
    if (watch.context && watch.failed)
        return startWatched(opener, arguments, watch);
    return QProcess::startDetached(opener, arguments);
}

} // namespace

QString programOpenerPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/programopener");
}

bool launchProgramOpener(const QString &program, const QString &argumentTemplate, const QString &file, int line,
                         int column, bool flag, bool developerMode, const QString &opener, const LaunchWatch &watch)
{
    return startOpener(opener, MODE_OPEN, program, argumentTemplate, file, line, column, flag, developerMode, {},
                       watch);
}

bool launchProgramOpenerCheckout(const QString &program, const QString &argumentTemplate, const QStringList &files,
                                 bool flag, const QString &opener, const LaunchWatch &watch)
{
    return startOpener(opener, MODE_CHECKOUT, program, argumentTemplate, QString(), 0, 0, false, flag, files, watch);
}

bool launchProgramOpenerShowInFolder(const QString &file, bool developerMode, const QString &opener,
                                     const LaunchWatch &watch)
{
    return startOpener(opener, MODE_SHOW_IN_FOLDER, QString(), QString(), file, 1, 1, false, developerMode, {},
                       watch);
}
