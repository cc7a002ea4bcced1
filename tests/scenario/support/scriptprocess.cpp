/*
 * Starts the program with standard input from the null device and with output and error written
 * into the given files, which out and err read back whole.
 */
#include "scenario/support/scriptprocess.h"

#include "app/support/appsandbox.h"

#include <QTest>

ScriptProcess::ScriptProcess(const QStringList &args, const QString &outPath, const QString &errPath)
    : m_outPath(outPath), m_errPath(errPath)
{
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(outPath);
    m_process.setStandardErrorFile(errPath);
    m_process.start(QStringLiteral(TARNELO_PATH), args);
}

int ScriptProcess::wait(int timeoutMs)
{
    // A failed start also makes running false at once, so the error is checked after the wait and
    // reported as -1.
    if (!QTest::qWaitFor([this] { return !running(); }, timeoutMs) || m_process.error() == QProcess::FailedToStart)
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QByteArray ScriptProcess::out() const
{
    return readWholeFile(m_outPath);
}

QByteArray ScriptProcess::err() const
{
    return readWholeFile(m_errPath);
}
