#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// Sends the bytes on a fresh connection to the local server (which runs on this thread) and
// collects what comes back until the server closes the connection.
struct Exchange
{
    bool connected = false;
    bool closed = false; // the server closed the connection in time
    QByteArray bytes;
    QList<QJsonObject> documents; // bytes split into JSON documents
    bool wellFormed = true;        // bytes held nothing but whole documents
};

Exchange exchange(const QByteArray &request, int timeoutMs = 30000);
QByteArray requestBytes(const QJsonObject &request);
QList<QJsonObject> splitDocuments(const QByteArray &bytes, bool *wellFormed);
