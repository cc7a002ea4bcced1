/*
 * Holds a file for replacement as decoded text cut into line spans, with edited lines kept as
 * separate strings. load records the raw bytes and a size-and-time stamp. diskStatus compares the
 * file on disk against both. save joins the spans, writes them, then rebases every member onto
 * what was written. setLine and removeLine touch only m_lines and m_changed.
 */
#include "mainwindow/replacefile.h"

#include "editor/textfileload.h"
#include "settings/userfilewrite.h"

#include <QFile>

#include <cstring>

#include <sys/stat.h>

// The modification time is kept in nanoseconds, so two writes within one second still differ: 10 s
// and 5 ns give 10000000005.
bool ReplaceFile::readStamp(const QString &path, stamp_t &stamp)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    stamp.size = st.st_size;
    stamp.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

void ReplaceFile::clear()
{
    problem.clear();
    m_text.clear();
    m_bytes.clear();
    m_lines.clear();
    m_original.clear();
    m_changed.clear();
}

ReplaceFile::LoadStatus ReplaceFile::load(const QString &filePath, int64_t cap)
{
    path = filePath;
    clear();
    stamp_t stamp;
    if (!readStamp(filePath, stamp))
        return LOAD_FAILED;
    // The cap is checked against the stat size, so an oversized file is never read.
    if (stamp.size > cap)
        return TOO_LARGE;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return LOAD_FAILED;
    // One byte more than expected tells a file that grew since; the buffer is sized by the read.
    QByteArray bytes = file.read(stamp.size + 1);
    // A file of exactly cap bytes that grew by one reads cap + 1 bytes here and counts as too
    // large.
    if (bytes.size() > cap)
        return TOO_LARGE;
    // A read shorter or longer than the stat size means the file changed in between.
    if (bytes.size() != stamp.size)
        return LOAD_FAILED;
    decodedText_t decoded = decodeTextWithBom(bytes);
    if (!decoded.whole) {
        problem = decoded.problem;
        return NOT_DECODABLE;
    }
    // Members are set only after every check has passed; a failed load leaves the record cleared.
    m_stamp = stamp;
    m_bytes = std::move(bytes);
    bomRow = decoded.bomRow;
    m_text = std::move(decoded.text);
    m_lines = lineSpans(m_text);
    m_original = m_lines;
    return LOADED;
}

ReplaceFile::DiskStatus ReplaceFile::diskStatus() const
{
    stamp_t now;
    // Size and time come first: one stat settles most changes without reading the file.
    if (!readStamp(path, now))
        return MISSING;
    if (now.size != m_stamp.size || now.mtimeNs != m_stamp.mtimeNs)
        return CHANGED;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return MISSING;
    // Compared piece by piece as it is read: no second copy of the file, and a change found
    // early ends the read.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    int64_t at = 0;
    for (;;) {
        const int64_t n = file.read(chunk.data(), chunk.size());
        if (n < 0)
            return CHANGED;
        if (n == 0)
            break;
        // More bytes on disk than were kept, or any byte that differs, counts as a change.
        if (at + n > m_bytes.size() || std::memcmp(chunk.constData(), m_bytes.constData() + at, size_t(n)) != 0)
            return CHANGED;
        at += n;
    }
    return at == m_bytes.size() ? UNCHANGED : CHANGED;
}

QString ReplaceFile::line(int index) const
{
    return textOf(m_lines.at(index));
}

QString ReplaceFile::textOf(const span_t &span) const
{
    return span.changed >= 0 ? m_changed.at(span.changed) : m_text.mid(span.start, span.length);
}

// A line's first edit appends a string and points its span there; later edits overwrite that slot.
// Strings of removed lines stay until save clears them.
void ReplaceFile::setLine(int index, const QString &text)
{
    span_t &span = m_lines[index];
    if (span.changed < 0) {
        span.changed = m_changed.size();
        m_changed.append(text);
    } else {
        m_changed[span.changed] = text;
    }
}

void ReplaceFile::removeLine(int index)
{
    m_lines.remove(index);
}

QStringList ReplaceFile::linesOf(const QVector<span_t> &spans) const
{
    QStringList out;
    out.reserve(spans.size());
    for (const span_t &span : spans)
        out.append(textOf(span));
    return out;
}

QStringList ReplaceFile::lines() const
{
    return linesOf(m_lines);
}

QStringList ReplaceFile::originalLines() const
{
    return linesOf(m_original);
}

QString ReplaceFile::joined(QVector<span_t> &spans) const
{
    // The first pass adds up line and line-end lengths, so out is allocated once.
    const int count = m_lines.size();
    int size = 0;
    for (const span_t &span : m_lines)
        size += (span.changed >= 0 ? m_changed.at(span.changed).size() : span.length) + span.end;
    QString out;
    out.reserve(size);
    spans.resize(count);
    for (int i = 0; i < count;) {
        const span_t &first = m_lines.at(i);
        if (first.changed >= 0) {
            const QString &text = m_changed.at(first.changed);
            spans[i] = {out.size(), text.size(), -1, first.end};
            out += text;
            // A changed line keeps the line end it was read with: abc CR LF changed to xy gives xy
            // CR LF, span length 2, end 2.
            out += QStringRef(&m_text, first.start + first.length, first.end);
            ++i;
            continue;
        }
        // Unchanged lines that still follow each other in the text are copied in one piece,
        // line ends included.
        int last = i;
        while (last + 1 < count) {
            const span_t &here = m_lines.at(last);
            const span_t &next = m_lines.at(last + 1);
            // A removed line or an edited one breaks the run. Lines at 0 (length 3, end 1) and at
            // 4 are adjacent because 0 + 3 + 1 = 4.
            if (next.changed >= 0 || next.start != here.start + here.length + here.end)
                break;
            ++last;
        }
        const span_t &tail = m_lines.at(last);
        // Maps an old offset to its place in out: each span's new start is base plus its old
        // start.
        const int base = out.size() - first.start;
        out += QStringRef(&m_text, first.start, tail.start + tail.length + tail.end - first.start);
        for (int k = i; k <= last; ++k)
            spans[k] = {base + m_lines.at(k).start, m_lines.at(k).length, -1, m_lines.at(k).end};
        i = last + 1;
    }
    return out;
}

bool ReplaceFile::save()
{
    // The lines keep their numbers and their line ends even when a replacement brought a line
    // break of its own.
    QVector<span_t> spans;
    QString text = joined(spans);
    QByteArray bytes = encodeTextWithBom(text.toUtf8(), bomRow);
    problem = writeUserFile(path, bytes);
    if (!problem.isEmpty())
        return false;
    // Left unknown when it cannot be read: a later write is then refused, never made blindly.
    stamp_t written;
    // If this stat fails, the stamp keeps size -1, which no real file matches, so diskStatus
    // reports CHANGED or MISSING.
    readStamp(path, written);
    m_stamp = written;
    m_bytes = std::move(bytes);
    m_text = std::move(text);
    // The joined spans point into the new text, so every line counts as unchanged again and
    // m_changed can be emptied.
    m_lines = std::move(spans);
    m_original = m_lines;
    m_changed.clear();
    return true;
}

QByteArray ReplaceFile::encoded() const
{
    QVector<span_t> spans;
    return encodeTextWithBom(joined(spans).toUtf8(), bomRow);
}

QVector<ReplaceFile::span_t> ReplaceFile::lineSpans(const QString &text)
{
    // Every text yields one span more than it has line ends, and the last span has end 0. Empty
    // text gives one empty span.
    QVector<span_t> out;
    const int n = text.size();
    int start = 0;
    if (!text.contains(QLatin1Char('\r'))) {
        // Most files end their lines with LF alone; the toolkit's search for one character is fast.
        for (int at = text.indexOf(QLatin1Char('\n')); at >= 0; at = text.indexOf(QLatin1Char('\n'), start)) {
            out.append({start, at - start, -1, 1});
            start = at + 1;
        }
        out.append({start, n - start, -1, 0});
        return out;
    }
    const QChar *data = text.constData();
    for (int i = 0; i < n; ++i) {
        const ushort c = data[i].unicode();
        if (c != '\n' && c != '\r')
            continue;
        // CR LF counts as one line end of length 2. The text a CR LF b CR c yields spans (0,1,end
        // 2), (3,1,end 1) and (5,1,end 0).
        const int crlf = c == '\r' && i + 1 < n && data[i + 1].unicode() == '\n' ? 1 : 0;
        out.append({start, i - start, -1, 1 + crlf});
        i += crlf;
        start = i + 1;
    }
    out.append({start, n - start, -1, 0});
    return out;
}

QStringList ReplaceFile::splitLines(const QString &text)
{
    QStringList out;
    const QVector<span_t> spans = lineSpans(text);
    out.reserve(spans.size());
    for (const span_t &span : spans)
        out.append(text.mid(span.start, span.length));
    return out;
}
