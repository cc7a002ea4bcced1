/*
 * Splits the bytes of an answer into consecutive JSON objects with a JsonObjectFramer, parses each
 * one, counts the documents and their "FoundHits" entries, and keeps the first document. Reading
 * stops at the first object that cannot be framed or parsed, and a flag records why. hitsMissing
 * then compares the counted hits with the first document's "Total".
 */
#include "app/answerdocuments.h"

#include "app/jsonobjectframer.h"

#include <QJsonArray>
#include <QJsonDocument>

bool AnswerDocuments::hitsMissing() const
{
    // A "Total" that is absent means no check. A "Total" that is not a number reads as -1 and so
    // never equals a count. For example, a "Total" of 3 with 2 hits counted makes this true.
    const QJsonValue total = first.value(QStringLiteral("Total"));
    return !total.isUndefined() && total.toInt(-1) != hits;
}

AnswerDocuments readAnswerDocuments(const QByteArray &bytes)
{
    AnswerDocuments answer;
    int offset = 0;
    while (offset < bytes.size()) {
        // A new framer for each document, fed only the bytes from offset on.
        JsonObjectFramer framer;
        const JsonObjectFramer::Status status =
            framer.feed(QByteArray::fromRawData(bytes.constData() + offset, bytes.size() - offset));
        if (status == JsonObjectFramer::NeedMore) {
            // Blanks after the last document end the answer; anything else is a document cut off.
            answer.cutInside = !bytes.mid(offset).trimmed().isEmpty();
            break;
        }
        if (status == JsonObjectFramer::NotAnObject) {
            answer.notJson = true;
            break;
        }
        const QByteArray object = framer.object();
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(object, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            answer.notJson = true;
            break;
        }
        // Counts the documents and keeps only the first one.
        if (answer.documents++ == 0)
            answer.first = document.object();
        answer.hits += document.object().value(QStringLiteral("FoundHits")).toArray().size();
        // The next document starts right after this one's bytes.
        offset += object.size();
    }
    return answer;
}
