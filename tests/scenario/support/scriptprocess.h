#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The real program run as a script runs it, its standard output and error going to files (or
// to a pipe the test reads itself), so that hundreds can run at once on few descriptors of the
// test's process.
class ScriptProcess
{
public:
    ScriptProcess(const QStringList &args, const QString &outPath, const QString &errPath);
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Waits, this thread's event loop turning, for the program to end: its exit code, or -1 when
    // it did not end in time or crashed.
    int wait(int timeoutMs = 60000);
    QByteArray out() const;
    QByteArray err() const;

private:
    QProcess m_process;
    QString m_outPath;
    QString m_errPath;
};
