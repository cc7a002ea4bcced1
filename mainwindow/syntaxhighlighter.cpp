/*
 * Lets a highlighter's highlightBlock mark either the current block of an attached document or,
 * through formatsFor, a loose text with no document. markRange is the path every mark takes: with
 * no collection running it sets the format on the block; while formatsFor runs, it records for
 * each character which collected format applies. formatsFor then joins neighbouring characters of
 * equal format into ranges.
 */
#include "mainwindow/syntaxhighlighter.h"

SyntaxHighlighter::SyntaxHighlighter(QObject *parent)
    : QSyntaxHighlighter(parent)
{
}

void SyntaxHighlighter::markRange(int start, int count, const QTextCharFormat &format)
{
    if (!m_collectedIndex) {
        setFormat(start, count, format);
        return;
    }
    QVector<int> &index = *m_collectedIndex;
    // A start outside the text or an empty count marks nothing, and the count is clipped at the
    // end: on 10 characters, start 8 with count 5 marks only 8 and 9.
    if (start < 0 || start >= index.size() || count <= 0)
        return;
    const int end = start + qMin(count, index.size() - start);
    // Equal formats share one slot, so that their characters join into one range below.
    int slot = m_collectedFormats.indexOf(format);
    if (slot < 0) {
        slot = m_collectedFormats.size();
        m_collectedFormats.append(format);
    }
    for (int i = start; i < end; ++i)
        index[i] = slot;
}

QVector<QTextLayout::FormatRange> SyntaxHighlighter::formatsFor(const QString &text)
{
    QVector<int> index(text.size(), -1);
    m_collectedFormats.clear();
    // The pointer to this local vector is set only while highlightBlock runs, so later marks go to
    // the document again.
    m_collectedIndex = &index;
    highlightBlock(text);
    m_collectedIndex = nullptr;

    QVector<QTextLayout::FormatRange> ranges;
    const QTextCharFormat empty;
    // Runs of equal slots become ranges: slots -1,-1,0,0,1 give {2,2} in format 0 and {4,1} in
    // format 1, and the unmarked run is dropped.
    for (int i = 0; i < index.size();) {
        const int slot = index[i];
        int end = i + 1;
        while (end < index.size() && index[end] == slot)
            ++end;
        // An empty format shows nothing, so it is left out as an attached highlighter does.
        if (slot >= 0 && m_collectedFormats[slot] != empty)
            ranges.append(QTextLayout::FormatRange{i, end - i, m_collectedFormats[slot]});
        i = end;
    }
    return ranges;
}
