/*
 * Turns a file's bytes into editor text by their byte-order mark and back again, and runs the
 * checks before a file is replaced. decodeTextWithBom finds the mark with markedRow and strips it.
 * It then decodes the rest with that row's codec, or with UTF-8 when there is no mark, and records
 * any loss in the result. loadTextWithBom reads a device and hands the result to a view through
 * loadDecodedText, or to two panes. encodeTextWithBom is the reverse step for saving, and
 * checkWritePermission guards the replacement.
 */
#include "editor/textfileload.h"

#include "editor/sourcedocument2.h"
#include "settings/bomtable.h"
#include "settings/filechecks.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTextCodec>

#include <cstring>

namespace {

// Looks messages up under the SourceDocument2 translation context, so these free functions
// translate as that class does.
QString tr(const char *text)
{
    return QCoreApplication::translate("SourceDocument2", text);
}

int markedRow(const QByteArray &bytes)
{
    // Rows from BOM_UTF8 up to BOM_ROWS are tried in table order and the first row whose mark
    // prefixes the bytes wins; bytes shorter than a mark never match that row.
    for (int row = BOM_UTF8; row < BOM_ROWS; ++row) {
        const bomEntry_t &e = g_bomTable[row];
        if (bytes.size() >= e.bomLength && std::memcmp(bytes.constData(), e.bom, static_cast<size_t>(e.bomLength)) == 0)
            return row;
    }
    return BOM_NONE;
}

// Qt's UTF-16 decoders pass unpaired surrogates through without counting them.
bool hasUnpairedSurrogate(const QString &text)
{
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one is a pair and both are skipped; a high one at the
        // end or before anything else, or a low one on its own, counts as unpaired.
        if (c.isHighSurrogate()) {
            if (i + 1 >= n || !text.at(i + 1).isLowSurrogate())
                return true;
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

} // namespace

decodedText_t decodeTextWithBom(const QByteArray &bytes)
{
    decodedText_t out;
    out.bomRow = markedRow(bytes);
    // skip is the mark's length, so the codec never sees the mark itself.
    const int skip = out.bomRow == BOM_NONE ? 0 : g_bomTable[out.bomRow].bomLength;
    // fromRawData does not copy: body points into bytes, which outlives it in this function.
    QByteArray body = QByteArray::fromRawData(bytes.constData() + skip, bytes.size() - skip);
    // Only unmarked text is cut at a raw zero byte; in a marked file zero bytes can belong to
    // wider code units, so there a NUL is looked for after decoding.
    const int nul = out.bomRow == BOM_NONE ? body.indexOf('\0') : -1;
    if (nul >= 0)
        body.truncate(nul);
    const char *codecName = out.bomRow == BOM_NONE ? "UTF-8" : g_bomTable[out.bomRow].codecName;
    QTextCodec *codec = QTextCodec::codecForName(codecName);
    // The mark is already gone: a second one belongs to the text and must survive a save.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    out.text = codec->toUnicode(body.constData(), body.size(), &state);
    const int textNul = out.text.indexOf(QChar(0));
    if (textNul >= 0)
        out.text.truncate(textNul);
    // A NUL is reported in place of any decoding error, so only one problem is given;
    // remainingChars counts a sequence cut off at the end of the bytes.
    if (nul >= 0 || textNul >= 0) {
        out.whole = false;
        out.problem = tr("The file holds a NUL character.");
    } else if (state.invalidChars > 0 || state.remainingChars > 0 || hasUnpairedSurrogate(out.text)) {
        out.whole = false;
        out.problem = out.bomRow == BOM_NONE ? tr("The file is not valid UTF-8 text.")
                                             : tr("The file holds sequences that are not valid %1.")
                                                   .arg(QString::fromLatin1(codecName));
    }
    return out;
}

QByteArray encodeTextWithBom(const QByteArray &utf8, int bomRow)
{
    // BOM_NONE and any row outside the table give the UTF-8 bytes back as they are, with no mark.
    if (bomRow <= BOM_NONE || bomRow >= BOM_ROWS)
        return utf8;
    const bomEntry_t &e = g_bomTable[bomRow];
    // The view's text carries no mark of its own: a leading U+FEFF is text and must be kept.
    QTextCodec::ConverterState decodeState(QTextCodec::IgnoreHeader);
    // The UTF-8 is decoded once and re-encoded with the row's codec; the mark is taken from the
    // table, not produced by the codec.
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(utf8.constData(), utf8.size(), &decodeState);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QByteArray out(reinterpret_cast<const char *>(e.bom), e.bomLength);
    out += QTextCodec::codecForName(e.codecName)->fromUnicode(text.constData(), text.size(), &state);
    return out;
}

void loadDecodedText(const QByteArray &bytes, const decodedText_t &decoded, SourceDocument2 *view)
{
    view->setText(decoded.text.toUtf8());
    view->bomRow = decoded.bomRow;
    view->setDecodeProblem(decoded.problem);
    // The bytes recorded are the raw ones read, mark included, not the decoded text.
    view->recordLoadedBytes(bytes);
}

void loadTextWithBom(QIODevice *device, SourceDocument2 *view, BomTextPane *first, BomTextPane *second)
{
    const QByteArray bytes = device->readAll();
    const decodedText_t decoded = decodeTextWithBom(bytes);
    // A view takes precedence. The panes are filled only when there is no view and both are given;
    // otherwise the bytes are read and dropped.
    if (view) {
        loadDecodedText(bytes, decoded, view);
        return;
    }
    if (first && second) {
        first->setBomText(decoded.text, decoded.bomRow, !decoded.whole);
        second->setBomText(decoded.text, decoded.bomRow, !decoded.whole);
    }
}

bool checkWritePermission(QWidget *parent, const QFile &file)
{
    const QFileInfo info(file.fileName());
    // Writability is checked only once the file is found to exist, so at most one box is shown.
    if (!checkFileExists(parent, info, tr("File doesnt exist"),
                         tr("The document inside Tarnelo seems to have been removed from disc"), QMessageBox::Ok,
                         QMessageBox::NoButton))
        return false;
    return checkFileWritable(parent, info, tr("Permission denied"),
                             tr("Check permissions and save again to not lose any progress"), QMessageBox::Ok,
                             QMessageBox::NoButton);
}
