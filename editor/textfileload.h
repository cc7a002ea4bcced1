#pragma once
#include <QByteArray>
#include <QString>

class QFile;
class QIODevice;
class QWidget;
class SourceDocument2;

// A text decoded by its byte-order mark. `whole` is false when it could not be decoded without
// loss (invalid or cut sequences, an unpaired surrogate, not UTF-8 without a mark, or a NUL that
// ended it); such a text must never be written back. `problem` then says why, for the user.
struct decodedText_t {
    QString text;
    int bomRow = 0;
    bool whole = true;
    QString problem;
};

decodedText_t decodeTextWithBom(const QByteArray &bytes);
// The file bytes of an editor's UTF-8 text in the encoding of a g_bomTable row, mark first.
QByteArray encodeTextWithBom(const QByteArray &utf8, int bomRow);

// A plain text pane that receives a decoded file (the focused replace keeps two of them).
class BomTextPane
{
public:
    virtual ~BomTextPane() = default;
    // invalidCharacters: the text was not decoded whole and must not be written back.
    virtual void setBomText(const QString &text, int bomRow, bool invalidCharacters) = 0;
};

// Reads the whole device and gives the decoded text to the view, or else to both panes. A view
// in edit mode keeps a record of the bytes read, which its saves compare the disk with.
// A view that was asked to edit a text that was not decoded whole refuses and says why.
void loadTextWithBom(QIODevice *device, SourceDocument2 *view, BomTextPane *first, BomTextPane *second);
// The view's part of loadTextWithBom, for bytes already read and decoded.
void loadDecodedText(const QByteArray &bytes, const decodedText_t &decoded, SourceDocument2 *view);

// The last check before a file is replaced: it must exist and be writable; otherwise a box
// over parent says why and the result is false. The file itself is left untouched: writing goes
// through a temporary file and a rename.
bool checkWritePermission(QWidget *parent, const QFile &file);
