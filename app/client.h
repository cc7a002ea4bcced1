#pragma once

#include "app/answerdocuments.h"
#include "app/commandline.h"

#include <QJsonObject>

#include <cstdio>

class QLocalSocket;

// How long the client waits for the request to be written, and how long the running instance
// may stay silent while it answers. A search that waits its turn is not silence: the instance
// sends blanks meanwhile.
constexpr int clientWaitMs = 30000;

void connectToRunningInstance(QLocalSocket &socket);
// Writes the request as one indented JSON document; false when the socket is not open or the
// bytes were not written in time.
bool sendRequest(QLocalSocket &socket, const QJsonObject &request, int waitMs = clientWaitMs);
// What came back for a request.
struct ReplyCopy
{
    qint64 bytes = 0;
    AnswerDocuments answer;
    bool closed = false; // the server closed the connection (else it stayed silent)
    int writeError = 0;  // errno of a failed write or flush of out; 0 when it was written
};

// Reads what the server sends until it closes the connection or stays silent for waitMs, then
// copies it to out unchanged, but for the blanks the server sends before its first document
// while the request waits. Reading all first keeps a slow reader of out from holding up the
// server.
ReplyCopy copyReplies(QLocalSocket &socket, std::FILE *out, int waitMs = clientWaitMs);
bool printSearchReplies(QLocalSocket &socket, const QJsonObject &request, std::FILE *out, int waitMs = clientWaitMs);
bool printGroupsReplies(QLocalSocket &socket, const QJsonObject &request, std::FILE *out, int waitMs = clientWaitMs);

// Exit statuses of the client.
enum ClientExit {
    CLIENT_ANSWERED = 0,  // the instance answered, or took a request for the window
    CLIENT_NO_ANSWER = 1, // none running, the request not written, no answer in time, an answer cut off, or
                          // the answer not written to the output
    CLIENT_REFUSED = 2,   // the answer carries a message instead of what was asked
};

// Sends the command line's request to the running instance and copies every answer to out.
// Every status but CLIENT_ANSWERED comes with a line on err.
int runClient(const CommandLine &commandLine, std::FILE *out, std::FILE *err, int waitMs = clientWaitMs);
// The line that tells what was printed did not reach the output, with the errno of the failure.
QString outputFailure(int error);
