#pragma once

#include "app/commandline.h"

#include <QJsonObject>

#include <cstdio>

class QLocalSocket;

// How long the client waits for the request to be written and for each reply.
constexpr int clientWaitMs = 30000;

void connectToRunningInstance(QLocalSocket &socket);
// Writes the request as one indented JSON document; false when the socket is not open or the
// bytes were not written in time.
bool sendRequest(QLocalSocket &socket, const QJsonObject &request, int waitMs = clientWaitMs);
// Copies every byte the server sends to out, unchanged, until it closes the connection or
// stays silent for waitMs.
void copyReplies(QLocalSocket &socket, std::FILE *out, int waitMs = clientWaitMs);
bool printSearchReplies(QLocalSocket &socket, const QJsonObject &request, std::FILE *out, int waitMs = clientWaitMs);
bool printGroupsReplies(QLocalSocket &socket, const QJsonObject &request, std::FILE *out, int waitMs = clientWaitMs);

// Sends the command line's request to the running instance and prints what it answers. Exit
// code: 0 when the request was sent, 1 with a line on err when no instance answered or the
// request could not be written.
int runClient(const CommandLine &commandLine, std::FILE *out, std::FILE *err, int waitMs = clientWaitMs);
