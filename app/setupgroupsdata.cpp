/*
 * Reads a setupgroups request's data as strict JSON first. If that fails or gives no object, it
 * quotes the first occurrence of Projects and parses again, and returns an empty object if that
 * also fails.
 */
#include "app/setupgroupsdata.h"

#include <QJsonDocument>

QJsonObject readSetupGroupsData(const QString &data)
{
    QJsonParseError error{};
    const QJsonDocument asWritten = QJsonDocument::fromJson(data.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && asWritten.isObject())
        return asWritten.object();
    QString text = data;
    const int at = text.indexOf(QLatin1String("Projects"));
    if (at >= 0)
        text.replace(at, 8, QStringLiteral("\"Projects\""));
    return QJsonDocument::fromJson(text.toUtf8()).object();
}
