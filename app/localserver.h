#pragma once

#include "engine/searchresult.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QLocalServer>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>

class LocalServerConnection;
class QSocketNotifier;
class QTimer;
class SearchQuery;

// Answers the JSON requests of scripts and other tools on the local socket "tarnelo": searches
// through the text index worker, the group list, and requests for the window, which it hands
// on as signals. Only processes of the same user are served; each connection carries one
// request and gets its replies in an object of its own.
class LocalServer : public QLocalServer
{
    Q_OBJECT
public:
    explicit LocalServer(QObject *parent = nullptr);
    ~LocalServer() override;

    // Listens on the socket; a socket file left by an instance that is gone is replaced.
    bool start();
    // Starts, or, while another instance holds the socket, tries again every retryMs until it
    // has gone.
    void startWhenFree(int retryMs = 3000);
    // How long a client may take to send its request, and how large it may be.
    void setRequestLimits(int timeoutMs, qint64 maxBytes);
    // While held (the settings window is open and refers into the group list), requests that
    // change the group list wait; releasing answers them, or leaves them to a pending scan.
    void setGroupChangesHeld(bool held);
    // Requests served at once; past it a connection is told the server is busy. One that has
    // sent nothing yet gives its place up to a newer one.
    static constexpr int maxConnections = 64;
    // How often a client whose search waits its turn is told it still does.
    static constexpr int stillQueuedMs = 2000;

signals:
    void guiSearch(QString query);
    void command(QJsonObject args, QIODevice *reply);
    void rescan();
    void reload();
    void newGroupAdded(QVector<int> groupIndex, QVector<int> groupMaskIndex);
    void addNewGroupAndLocation(int groupMaskIndex, QStringList locations);
    // A request held back, whose script was told it would be carried out, could not be: the
    // message says why. Only the window can tell the user now.
    void heldRequestFailed(QString message);

public slots:
    // Takes the connections accepted so far.
    void onNewConnection();

protected:
    void incomingConnection(quintptr socketDescriptor) override;

private slots:
    void onRequest(LocalServerConnection *connection, const QJsonObject &request);
    void onSearchResults(const SearchQuery *q, const TextIndexSearchResult *results, int num);
    void onScanEnded();

private:
    struct PendingSearch
    {
        QPointer<LocalServerConnection> connection;
        quint64 id = 0;
        bool filesOnly = false;
        QJsonObject reply;
    };
    struct DeferredRequest
    {
        QPointer<LocalServerConnection> connection;
        QJsonObject request;
    };

    void dispatch(LocalServerConnection *connection, const QJsonObject &request);
    void search(LocalServerConnection *connection, const QJsonObject &request, const QString &query);
    void replyGroups(LocalServerConnection *connection);
    void setupGroups(LocalServerConnection *connection, const QString &data);
    void addGroupData(LocalServerConnection *connection, const QString &data);
    void action(LocalServerConnection *connection, const QString &data);
    static QString groupChangeRefusal(const QString &op, const QString &data, const QSet<QString> &heldNames = {});
    // The answer to a request for the window: taken (no message), held back to be carried out
    // later (held, with the reason), or refused (the message says why).
    static void answer(LocalServerConnection *connection, const QString &arrayKey, const QString &message, bool held);
    void replyHits(PendingSearch &pending, const TextIndexSearchResult *results, int num);
    void connectWorker();
    // Accepts here instead of in QLocalServer, which closes its socket for good when an
    // accept fails (descriptors run out).
    void takeOverAccepting();
    void acceptPending();
    // outOfDescriptors: the connection can only stay when an idle one makes room.
    void accept(int descriptor, bool outOfDescriptors);
    // A connection there is no room for: it gets the busy answer instead of its request's.
    void turnAway(LocalServerConnection *connection);
    void sendStillQueued();
    static QJsonObject resetReply(const QString &arrayKey);
    static void replyMessage(LocalServerConnection *connection, const QString &arrayKey, const QString &message);
    // The refusal of a request that changes the groups: to its script, or, once it was held
    // back, to the window.
    void refuse(LocalServerConnection *connection, const QString &arrayKey, const QString &message);
    static void finish(LocalServerConnection *connection);

    int m_timeoutMs = 30000;
    qint64 m_maxRequestBytes = 8 * 1024 * 1024;
    QList<PendingSearch> m_pending;
    QList<DeferredRequest> m_deferred;
    bool m_workerConnected = false;
    bool m_groupChangesHeld = false;
    QVector<int> m_incoming;
    QList<QPointer<LocalServerConnection>> m_connections;
    QList<QPointer<LocalServerConnection>> m_turnedAway;
    QSocketNotifier *m_acceptNotifier = nullptr;
    QTimer *m_retryTimer = nullptr;
    QTimer *m_stillQueuedTimer;
    int m_reserveDescriptor = -1; // given up for a moment to accept when descriptors run out
};
