#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

// What a script's request asks that the window cannot do, as the message of its refusal; empty
// when the request can be carried out. Values are named as they were sent, with what was
// expected instead.

// A search: its groups, limit (at most maxHits), case and files settings, and for "search" a
// Base64 query.
QString searchRefusal(const QJsonObject &request, bool base64Query, int maxHits);
// The query of a "guisearch" request.
QString base64QueryRefusal(const QString &query);
// The folders of an "addgroupdata" request; a new group needs a free search bit.
QString addFoldersRefusal(const QJsonValue &folders, bool newGroup);
// The projects of a "setupgroups" request; nothing is set up unless every one can be. A name
// that requests held back will set up is as taken as one a group has.
QString setupGroupsRefusal(const QJsonValue &projects, const QSet<QString> &heldNames = {});
// The names of the groups a held-back request sets up once it is carried out.
QSet<QString> groupNamesSetUpBy(const QJsonObject &request);

// How many more groups can each get a search bit of their own.
int freeGroupBits();
