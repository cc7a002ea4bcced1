/*
 * Starts the program at TARNELO_PATH through a QProcess kept out of the header, optionally in a
 * given working folder. wait() turns the event loop until the program ends, then collects its exit
 * code and both outputs. The destructor kills a run that is still going and waits for it to end.
 * runClient does the start and the wait in one call.
 */
#include "clientrun.h"

#include <QProcess>
#include <QTest>

struct StartedClient::Process
{
    QProcess process;
};

StartedClient::StartedClient(const QStringList &args, const QString &workingFolder) : m_process(new Process)
{
    if (!workingFolder.isEmpty())
        m_process->process.setWorkingDirectory(workingFolder);
    m_process->process.start(QStringLiteral(TARNELO_PATH), args);
}

StartedClient::~StartedClient()
{
    if (m_process->process.state() != QProcess::NotRunning) {
        m_process->process.kill();
        m_process->process.waitForFinished(10000);
    }
    delete m_process;
}

ClientRun StartedClient::wait()
{
    QProcess &client = m_process->process;
    ClientRun run;
    // A client may have ended already (waitForStarted then says false): only one still starting is waited for.
    if (client.state() == QProcess::Starting)
        client.waitForStarted(10000);
    if (client.error() == QProcess::FailedToStart
        || !QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 60000))
        return run;
    // A crash or kill gives -1 instead of whatever exit code QProcess holds, so callers see the
    // same -1 as for a timeout.
    run.exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    run.out = client.readAllStandardOutput();
    run.err = client.readAllStandardError();
    return run;
}

ClientRun runClient(const QStringList &args, const QString &workingFolder)
{
    return StartedClient(args, workingFolder).wait();
}

QString base64(const QString &query)
{
    return QString::fromLatin1(query.toUtf8().toBase64());
}
