#include "app/localserver.h"

#include "app/base64query.h"
#include "app/enginecodec.h"
#include "app/localserverconnection.h"
#include "app/localserverpeer.h"
#include "app/localsocketname.h"
#include "app/peercredentials.h"
#include "app/scriptrequestchecks.h"
#include "app/setupgroupsdata.h"
#include "app/textindexworker.h"
#include "engine/searchquery.h"
#include "engine/textindex.h"
#include "settings/settings_registry.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QTextCodec>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int maxEntriesPerDocument = 8192;
constexpr int maxResultCharacters = 1024;
const char version[] = "1.0.1";

using ConnectionList = QList<QPointer<LocalServerConnection>>;

// A client connects and then sends its request at once; one that has sent nothing for this
// long may be an idle one that holds a place.
constexpr qint64 idleAfterMs = 1000;

// The connection of the list that has been silent longest, at least minMs; end() when none.
ConnectionList::iterator oldestSilent(ConnectionList &list, qint64 minMs)
{
    auto oldest = list.end();
    qint64 longest = minMs - 1;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const qint64 silent = *it ? (*it)->silentForMs() : -1;
        if (silent > longest) {
            longest = silent;
            oldest = it;
        }
    }
    return oldest;
}

bool dropOldestSilent(ConnectionList &list, qint64 minMs)
{
    const auto silent = oldestSilent(list, minMs);
    if (silent == list.end())
        return false;
    (*silent)->drop();
    list.erase(silent);
    return true;
}

} // namespace

LocalServer::LocalServer(QObject *parent) : QLocalServer(parent), m_stillQueuedTimer(new QTimer(this))
{
    setSocketOptions(QLocalServer::UserAccessOption);
    m_stillQueuedTimer->setInterval(stillQueuedMs);
    connect(m_stillQueuedTimer, &QTimer::timeout, this, &LocalServer::sendStillQueued);
}

LocalServer::~LocalServer()
{
    close();
    if (m_reserveDescriptor >= 0)
        ::close(m_reserveDescriptor);
}

void LocalServer::setRequestLimits(int timeoutMs, qint64 maxBytes)
{
    m_timeoutMs = timeoutMs;
    m_maxRequestBytes = maxBytes;
}

bool LocalServer::start()
{
    const QString name = localServerName();
    if (name.isEmpty())
        return false;
    // Another instance answering there keeps its socket; a file nobody answers on was left by
    // an instance that is gone.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(1000)) {
        probe.abort();
        return false;
    }
    // Only a refusal shows that nobody listens there any more; a full queue of a live
    // instance that does not accept (it hangs, or shows its crash box) is no such sign.
    if (probe.error() != QLocalSocket::ServerNotFoundError && probe.error() != QLocalSocket::ConnectionRefusedError)
        return false;
    QLocalServer::removeServer(name);
    if (!listen(name))
        return false;
    takeOverAccepting();
    return true;
}

void LocalServer::startWhenFree(int retryMs)
{
    if (start() || localServerName().isEmpty())
        return;
    // The instance there may be stuck on its way out: the socket is taken over once it is gone.
    if (!m_retryTimer) {
        m_retryTimer = new QTimer(this);
        connect(m_retryTimer, &QTimer::timeout, this, [this] {
            if (start())
                m_retryTimer->stop();
        });
    }
    m_retryTimer->start(retryMs);
}

void LocalServer::takeOverAccepting()
{
    delete m_acceptNotifier;
    m_acceptNotifier = nullptr;
    const qintptr listening = socketDescriptor();
    QSocketNotifier *qtNotifier = nullptr;
    for (QSocketNotifier *notifier : findChildren<QSocketNotifier *>(QString(), Qt::FindDirectChildrenOnly))
        if (notifier->socket() == listening)
            qtNotifier = notifier;
    if (listening < 0 || !qtNotifier)
        return; // Qt accepts, through incomingConnection
    qtNotifier->setEnabled(false);
    ::fcntl(static_cast<int>(listening), F_SETFL, ::fcntl(static_cast<int>(listening), F_GETFL) | O_NONBLOCK);
    if (m_reserveDescriptor < 0)
        m_reserveDescriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    m_acceptNotifier = new QSocketNotifier(listening, QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &LocalServer::acceptPending);
    // Qt lets go of its notifier when the server is closed; the socket is gone then.
    connect(qtNotifier, &QObject::destroyed, this, [this] {
        delete m_acceptNotifier;
        m_acceptNotifier = nullptr;
    });
}

void LocalServer::acceptPending()
{
    const int listening = static_cast<int>(socketDescriptor());
    if (!m_acceptNotifier || m_acceptNotifier->socket() != listening) {
        // Closed since: the descriptor may already name another socket.
        if (m_acceptNotifier)
            m_acceptNotifier->setEnabled(false);
        return;
    }
    for (;;) {
        const int descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor >= 0) {
            accept(descriptor, false);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if ((errno != EMFILE && errno != ENFILE) || m_reserveDescriptor < 0)
            return; // nothing pending, or a failure that leaves the socket as it is
        // Out of descriptors: the reserve lets this client in, to stay if an idle one makes room.
        ::close(m_reserveDescriptor);
        const int client = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            accept(client, true);
        m_reserveDescriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (client < 0)
            return;
    }
}

void LocalServer::incomingConnection(quintptr socketDescriptor)
{
    m_incoming.append(static_cast<int>(socketDescriptor));
    onNewConnection();
}

void LocalServer::onNewConnection()
{
    const QVector<int> incoming = std::move(m_incoming);
    m_incoming.clear();
    for (int descriptor : incoming)
        accept(descriptor, false);
}

void LocalServer::accept(int descriptor, bool outOfDescriptors)
{
    if (!peerIsSameUser(descriptor)) {
        ::close(descriptor);
        return;
    }
    m_connections.removeAll(nullptr);
    m_turnedAway.removeAll(nullptr);
    // One script that opens connections and says nothing must not lock the others out; a
    // connection whose request waits unread is never dropped.
    if (outOfDescriptors && !dropOldestSilent(m_turnedAway, 0) && !dropOldestSilent(m_connections, 0)) {
        ::close(descriptor);
        return;
    }
    auto *connection = new LocalServerConnection(descriptor, m_timeoutMs, m_maxRequestBytes, this);
    if (m_connections.size() >= maxConnections) {
        // It is told it is turned away, should it ask after all.
        const auto silent = oldestSilent(m_connections, 0);
        if (silent != m_connections.end()) {
            turnAway(*silent);
            m_connections.erase(silent);
        }
    }
    if (m_connections.size() < maxConnections) {
        connect(connection, &LocalServerConnection::requestReady, this, &LocalServer::onRequest);
        m_connections.append(connection);
    } else {
        turnAway(connection);
    }
    // Past the bound only idle ones go: each that asked is told it is turned away.
    while (m_turnedAway.size() > maxConnections && dropOldestSilent(m_turnedAway, idleAfterMs)) {
    }
}

void LocalServer::turnAway(LocalServerConnection *connection)
{
    // The client is told once its request is in: closing on an unread request would reset the
    // connection before the answer is read.
    disconnect(connection, &LocalServerConnection::requestReady, this, &LocalServer::onRequest);
    connect(connection, &LocalServerConnection::requestReady, this, [](LocalServerConnection *c) {
        QJsonObject reply;
        reply.insert(QStringLiteral("Message"), QStringLiteral("Tarnelo is busy with other connections, please try again"));
        reply.insert(QStringLiteral("Version"), QLatin1String(version));
        c->writeJsonReply(reply);
        c->finish();
    });
    m_turnedAway.append(connection);
}

void LocalServer::onRequest(LocalServerConnection *connection, const QJsonObject &request)
{
    const QString op = request.value(QStringLiteral("op")).toString();
    TextIndexWorker *worker = TextIndexWorker::instance();
    const bool changesGroups = op == QLatin1String("setupgroups") || op == QLatin1String("addgroupdata");
    if (changesGroups && (m_groupChangesHeld || (worker && worker->scanPending()))) {
        const QString key = op == QLatin1String("setupgroups") ? QStringLiteral("Setup Group") : QStringLiteral("Add group");
        // Held requests are carried out in turn: a name an earlier one takes would be refused then, unheard.
        QSet<QString> heldNames;
        for (const DeferredRequest &held : qAsConst(m_deferred))
            heldNames += groupNamesSetUpBy(held.request);
        const QString refusal = groupChangeRefusal(op, request.value(QStringLiteral("data")).toString(), heldNames);
        if (!refusal.isEmpty()) {
            replyMessage(connection, key, refusal);
            finish(connection);
            return;
        }
        // The worker reads the group list while it scans; it is changed once the scan ended.
        // The script is told at once instead of waiting for that.
        const QString what = op == QLatin1String("setupgroups") ? QStringLiteral("the groups are set up")
                                                                : QStringLiteral("the folders are offered in the window");
        answer(connection, key,
               m_groupChangesHeld ? QStringLiteral("The settings window is open in Tarnelo: %1 once it is closed.").arg(what)
                                  : QStringLiteral("Tarnelo is scanning: %1 once the scan has ended.").arg(what),
               true);
        finish(connection);
        connectWorker();
        m_deferred.append({nullptr, request});
        return;
    }
    dispatch(connection, request);
}

QString LocalServer::groupChangeRefusal(const QString &op, const QString &data, const QSet<QString> &heldNames)
{
    if (op == QLatin1String("setupgroups"))
        return setupGroupsRefusal(readSetupGroupsData(data).value(QStringLiteral("Projects")), heldNames);
    const QJsonObject object = QJsonDocument::fromJson(data.toUtf8()).object();
    return addFoldersRefusal(object.value(QStringLiteral("folders")),
                             object.value(QStringLiteral("actionIndex")).toInt(0) != 2);
}

void LocalServer::dispatch(LocalServerConnection *connection, const QJsonObject &request)
{
    const QString op = request.value(QStringLiteral("op")).toString();
    const QString query = request.value(QStringLiteral("query")).toString();
    const QString data = request.value(QStringLiteral("data")).toString();
    if (op == QLatin1String("search") || op == QLatin1String("searchraw")) {
        const bool base64 = op == QLatin1String("search");
        const QString refusal = searchRefusal(request, base64, TextIndexWorker::resultCapacity());
        if (!refusal.isEmpty()) {
            replyMessage(connection, QStringLiteral("FoundHits"), refusal);
            finish(connection);
            return;
        }
        search(connection, request, base64 ? decodeBase64Query(query) : query);
        return; // the search finishes the connection
    }
    if (op == QLatin1String("guisearch") || op == QLatin1String("guisearchraw")) {
        const QString refusal = op == QLatin1String("guisearch") ? base64QueryRefusal(query) : QString();
        if (refusal.isEmpty())
            emit guiSearch(op == QLatin1String("guisearch") ? decodeBase64Query(query) : query);
        answer(connection, QString(), refusal, false);
    } else if (op == QLatin1String("getgroups")) {
        replyGroups(connection);
    } else if (op == QLatin1String("setupgroups")) {
        setupGroups(connection, data);
    } else if (op == QLatin1String("addgroupdata")) {
        addGroupData(connection, data);
    } else if (op == QLatin1String("action")) {
        action(connection, data);
    } else {
        emit command(request, connection ? connection->socket() : nullptr);
        answer(connection, QString(),
               QStringLiteral("Unknown request %1: expected an \"op\" of search, searchraw, guisearch, guisearchraw, "
                              "getgroups, setupgroups, addgroupdata or action.")
                   .arg(op.isEmpty() ? QStringLiteral("without an \"op\"") : QLatin1Char('"') + op + QLatin1Char('"')),
               false);
    }
    finish(connection);
}

void LocalServer::action(LocalServerConnection *connection, const QString &data)
{
    const bool reloading = data == QLatin1String("reload");
    if (!reloading && data != QLatin1String("rescan")) {
        answer(connection, QString(),
               QStringLiteral("Unknown action \"%1\": expected reload or rescan.").arg(data), false);
        return;
    }
    // The window starts no scan while one runs: the script is told, not left to think it did.
    TextIndexWorker *worker = TextIndexWorker::instance();
    if (!worker || worker->scanPending()) {
        answer(connection, QString(),
               QStringLiteral("Tarnelo is busy. Please wait until scanning and loading is done then ask again"), false);
        return;
    }
    if (reloading)
        emit reload();
    else
        emit rescan();
    answer(connection, QString(), QString(), false);
}

void LocalServer::answer(LocalServerConnection *connection, const QString &arrayKey, const QString &message, bool held)
{
    if (!connection)
        return;
    QJsonObject reply;
    if (held)
        reply.insert(QStringLiteral("Held"), true);
    reply.insert(QStringLiteral("Message"), message);
    reply.insert(QStringLiteral("Version"), QLatin1String(version));
    if (!arrayKey.isEmpty())
        reply.insert(arrayKey, QJsonArray());
    connection->writeJsonReply(reply);
}

void LocalServer::finish(LocalServerConnection *connection)
{
    if (connection)
        connection->finish();
}

QJsonObject LocalServer::resetReply(const QString &arrayKey)
{
    QJsonObject reply;
    reply.insert(QStringLiteral("Message"), QString());
    reply.insert(QStringLiteral("Version"), QLatin1String(version));
    reply.insert(QStringLiteral("Files"), g_textIndex.fileCount());
    reply.insert(arrayKey, QJsonArray());
    return reply;
}

void LocalServer::replyMessage(LocalServerConnection *connection, const QString &arrayKey, const QString &message)
{
    QJsonObject reply;
    reply.insert(QStringLiteral("Message"), message);
    reply.insert(QStringLiteral("Version"), QLatin1String(version));
    reply.insert(arrayKey, QJsonArray());
    if (connection)
        connection->writeJsonReply(reply);
}

void LocalServer::refuse(LocalServerConnection *connection, const QString &arrayKey, const QString &message)
{
    // A request carried out after it was held back has no connection: its script has gone.
    if (connection)
        replyMessage(connection, arrayKey, message);
    else
        emit heldRequestFailed(message);
}

void LocalServer::connectWorker()
{
    if (m_workerConnected)
        return;
    TextIndexWorker *worker = TextIndexWorker::instance();
    if (!worker)
        return;
    m_workerConnected = true;
    // Only the server takes script answers, so a search tab's search never takes them away.
    connect(worker, &TextIndexWorker::scriptSearchResults, this, &LocalServer::onSearchResults,
            Qt::BlockingQueuedConnection);
    connect(worker, &TextIndexWorker::filesLoaded, this, &LocalServer::onScanEnded);
    connect(worker, &TextIndexWorker::scanAborted, this, &LocalServer::onScanEnded);
    connect(worker, &QObject::destroyed, this, [this] { m_workerConnected = false; });
}

void LocalServer::search(LocalServerConnection *connection, const QJsonObject &request, const QString &query)
{
    const QString foundHits = QStringLiteral("FoundHits");
    int limit = request.value(QStringLiteral("limit")).toInt(-1);
    if (limit == -1)
        limit = 63;
    const int caseSensitivity = request.value(QStringLiteral("casesens")).toInt(0);
    const bool filesOnly = request.value(QStringLiteral("files")).toInt(0) == 1;
    const QByteArray groupsText = "{ \"groupData\":" + request.value(QStringLiteral("groups")).toString().toUtf8() + "}";
    const QJsonArray groups = QJsonDocument::fromJson(groupsText).object().value(QStringLiteral("groupData")).toArray();
    if (groups.isEmpty()) {
        replyMessage(connection, foundHits, QStringLiteral("No Groups specified, please set active groups and search again"));
        finish(connection);
        return;
    }
    groupMask_t mask = 0;
    for (const QJsonValue &group : groups)
        mask |= groupMask_t(1) << (group.toInt(0) & 63);

    QJsonObject reply = resetReply(foundHits);
    TextIndexWorker *worker = TextIndexWorker::instance();
    const int state = worker ? worker->state() : TextIndexWorker::Idle;
    if (!worker || state == TextIndexWorker::Scanning || state == TextIndexWorker::Loading) {
        reply.insert(QStringLiteral("Message"),
                     QStringLiteral("Tarnelo is busy. Please wait until scanning and loading is done then search again"));
        connection->writeJsonReply(reply);
        finish(connection);
        return;
    }
    SearchQuery parsed;
    if (!TextIndexWorker::parseQuery(&parsed, query, caseSensitivity)) {
        // Nothing to search: answered at once rather than in turn.
        PendingSearch answered{connection, 0, filesOnly, reply};
        replyHits(answered, nullptr, 0);
        finish(connection);
        return;
    }
    connectWorker();
    // Script searches are answered in turn: neither another script's nor the window's overtakes one.
    const quint64 id = worker->searchForScript(query, limit, caseSensitivity,
                                               filesOnly ? SearchQuery::MatchPaths
                                                         : SearchQuery::MatchPaths | SearchQuery::MatchContents,
                                               mask);
    m_pending.append({connection, id, filesOnly, reply});
    // A script waits for its turn as long as the queue takes, not only as long as silence.
    if (!m_stillQueuedTimer->isActive())
        m_stillQueuedTimer->start();
}

void LocalServer::sendStillQueued()
{
    if (m_pending.isEmpty())
        m_stillQueuedTimer->stop();
    for (const PendingSearch &pending : qAsConst(m_pending))
        if (pending.connection)
            pending.connection->sendStillQueued();
}

void LocalServer::onSearchResults(const SearchQuery *q, const TextIndexSearchResult *results, int num)
{
    if (!q)
        return;
    int index = -1;
    for (int i = 0; i < m_pending.size(); ++i)
        if (m_pending[i].id == q->requestId)
            index = i;
    if (index < 0)
        return;
    PendingSearch pending = m_pending.takeAt(index);
    replyHits(pending, results, num);
    finish(pending.connection);
}

void LocalServer::replyHits(PendingSearch &pending, const TextIndexSearchResult *results, int num)
{
    const QString foundHits = QStringLiteral("FoundHits");
    QJsonObject &reply = pending.reply;
    LocalServerConnection *connection = pending.connection;
    reply.insert(QStringLiteral("Total"), num);
    QJsonArray entries;
    auto write = [&] {
        reply.insert(foundHits, entries);
        if (connection)
            connection->writeJsonReply(reply);
        else
            reply = QJsonObject();
        entries = QJsonArray();
    };
    QTextCodec *codec = engineCodec();
    for (int i = 0; i < num && connection; ++i) {
        const TextIndexSearchResult &hit = results[i];
        if (pending.filesOnly && i > 0 && results[i - 1].fileIndex == hit.fileIndex)
            continue;
        QJsonObject entry;
        const TextSpan path = g_textIndex.filePath(hit.fileIndex);
        entry.insert(QStringLiteral("File"), QFile::decodeName(QByteArray::fromRawData(path.data, path.length)));
        if (hit.line >= 0) {
            const auto hold = g_textIndex.holdRecords();
            const TextSpan line = g_textIndex.lineText(hit.fileIndex, hit.line);
            entry.insert(QStringLiteral("Line"), hit.line + 1);
            // One character a byte: a line of megabytes (minified code) is not decoded whole.
            entry.insert(QStringLiteral("Result"), codec->toUnicode(line.data, std::min(line.length, maxResultCharacters)));
        }
        entries.append(entry);
        if (entries.size() == maxEntriesPerDocument)
            write();
    }
    if (!entries.isEmpty() || num == 0)
        write();
}

void LocalServer::replyGroups(LocalServerConnection *connection)
{
    const QString groupsKey = QStringLiteral("Groups");
    QJsonObject reply = resetReply(groupsKey);
    const auto &groups = g_settings.groups();
    if (groups.empty()) {
        reply.insert(QStringLiteral("Message"), QStringLiteral("No groups has been added inside Tarnelo"));
        connection->writeJsonReply(reply);
        return;
    }
    QJsonArray entries;
    auto write = [&] {
        reply.insert(groupsKey, entries);
        connection->writeJsonReply(reply);
        entries = QJsonArray();
    };
    for (const Settings_User::group_t &group : groups) {
        if (!group.active)
            continue;
        QJsonObject entry;
        entry.insert(QStringLiteral("Name"), group.name);
        entry.insert(QStringLiteral("Mask"), QString::number(group.maskIndex));
        entries.append(entry);
        if (entries.size() == maxEntriesPerDocument)
            write();
    }
    // Also when no group is active: the client is told the list is empty.
    if (!entries.isEmpty() || !reply.isEmpty())
        write();
}

void LocalServer::setupGroups(LocalServerConnection *connection, const QString &data)
{
    const QString setupGroup = QStringLiteral("Setup Group");
    // Checked again when it was held back: the group list, or the folders, may have changed meanwhile.
    const QString refusal = groupChangeRefusal(QStringLiteral("setupgroups"), data);
    if (!refusal.isEmpty()) {
        refuse(connection, setupGroup, refusal);
        return;
    }
    QVector<int> indices;
    QVector<int> masks;
    for (const QJsonValue &projectValue : readSetupGroupsData(data).value(QStringLiteral("Projects")).toArray()) {
        const QJsonObject project = projectValue.toObject();
        const int group = g_settings.addGroup(project.value(QStringLiteral("Name")).toString(), -1, true, nullptr);
        indices.append(group);
        masks.append(g_settings.groupMaskIndex(group));
        for (const QJsonValue &locationValue : project.value(QStringLiteral("Locations")).toArray()) {
            const QJsonObject location = locationValue.toObject();
            QString include;
            for (const QJsonValue &pattern : location.value(QStringLiteral("Include")).toArray())
                include += QLatin1Char('*') + pattern.toString() + QLatin1Char(';');
            const QString path = QDir::cleanPath(location.value(QStringLiteral("Path")).toString());
            g_settings.addLocationFields(group, path, include, QString(), true, true, false, false, 0);
        }
    }
    answer(connection, setupGroup, QString(), false);
    emit newGroupAdded(indices, masks);
}

void LocalServer::addGroupData(LocalServerConnection *connection, const QString &data)
{
    const QString refusal = groupChangeRefusal(QStringLiteral("addgroupdata"), data);
    if (!refusal.isEmpty()) {
        refuse(connection, QStringLiteral("Add group"), refusal);
        return;
    }
    const QJsonObject object = QJsonDocument::fromJson(data.toUtf8()).object();
    const int actionIndex = object.value(QStringLiteral("actionIndex")).toInt(0);
    QStringList locations;
    for (const QJsonValue &folder : object.value(QStringLiteral("folders")).toArray())
        locations.append(QDir::cleanPath(folder.toString()));
    // The user names the group or picks one, and confirms the location, in the window: the
    // script learns that now, not when (or whether) the user answers.
    answer(connection, QStringLiteral("Add group"),
           QStringLiteral("The folders wait for the user in the window: they are added once the user confirms them there."),
           true);
    emit addNewGroupAndLocation(actionIndex, locations);
}

void LocalServer::setGroupChangesHeld(bool held)
{
    m_groupChangesHeld = held;
    if (!held)
        onScanEnded();
}

void LocalServer::onScanEnded()
{
    TextIndexWorker *worker = TextIndexWorker::instance();
    if (m_groupChangesHeld || (worker && worker->scanPending()))
        return;
    const QList<DeferredRequest> deferred = std::move(m_deferred);
    m_deferred.clear();
    for (const DeferredRequest &request : deferred)
        dispatch(request.connection, request.request);
}
