#pragma once

#include <QJsonObject>
#include <QString>

// The object of a "setupgroups" request's data. The key Projects may come with or without
// quotes: the documented form leaves them out, JSON writers put them in.
QJsonObject readSetupGroupsData(const QString &data);
