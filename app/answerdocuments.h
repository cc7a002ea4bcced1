#pragma once

#include <QByteArray>
#include <QJsonObject>

// The JSON documents of one answer of the running instance, read from its bytes, and whether
// they make the answer whole: every document a JSON object, none cut off, and as many hits as
// the first document's "Total" promises.
struct AnswerDocuments
{
    QJsonObject first;
    int documents = 0;
    int hits = 0;           // entries of every document's "FoundHits"
    bool notJson = false;   // bytes that are no JSON object
    bool cutInside = false; // the bytes end inside a document

    // The hits fall short of (or exceed) the "Total" of a search answer.
    bool hitsMissing() const;
    bool whole() const { return documents > 0 && !notJson && !cutInside && !hitsMissing(); }
};

AnswerDocuments readAnswerDocuments(const QByteArray &bytes);
