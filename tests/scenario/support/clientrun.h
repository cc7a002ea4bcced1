#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of the real program as a script starts it, with these options.
struct ClientRun
{
    int exitCode = -1; // -1: it did not end within a minute, or crashed
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end while this thread's event loop turns, so a window of this process
// can answer it; workingFolder is the script's own (empty: this process's).
ClientRun runClient(const QStringList &args, const QString &workingFolder = QString());
// The same, as a process that runs beside the caller: the caller waits for it.
class StartedClient
{
public:
    explicit StartedClient(const QStringList &args, const QString &workingFolder = QString());
    ~StartedClient();
    // Waits (the event loop turning) for the program to end; its run.
    ClientRun wait();

private:
    struct Process;
    Process *m_process;
};

// --search and --guisearch take the query in Base64.
QString base64(const QString &query);
