#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// A file written in place has mixed content while the write runs: its old bytes are kept in
// the cache folder until the new ones are whole, with a record naming the file, so that a
// write cut off (the program killed, the machine down) can be named at the next start and
// undone.
//
// In "saving" of the cache folder, "<name>-XXXXXX.old" holds the old bytes, "<name>-XXXXXX.new"
// the new ones and "<name>-XXXXXX.saving" the record: the file's path and the size and digest
// of the new content. The record is made first and stays locked (flock) while its write runs,
// so another instance leaves it alone; it is filled once the copies are whole and synced, and
// it goes after them once the file holds whole content again. So a record that is unlocked and
// filled belongs to a save that did not end, unless the file holds the new content whole (the
// program ended between the last byte and the clean-up) or the old content untouched.
//
// The write goes from the file's start on, and only a whole write cuts the file to its new
// length: until then the file holds the new content's start and the old content's rest (zeros
// past the old end where room was made for more). A file holding anything else was changed
// after the write was cut off; it is named as changed and never written over. So is any file
// of a record whose new content found no room: there is nothing to tell the two apart by.
class SaveJournal
{
public:
    SaveJournal() = default;
    // The record is unlocked; whatever end() did not remove stays for the next start.
    ~SaveJournal();
    SaveJournal(const SaveJournal &) = delete;
    SaveJournal &operator=(const SaveJournal &) = delete;

    // Keeps old, the content of the file at target, until next is written over it. False
    // when no copy could be kept; nothing is left behind then.
    bool begin(const QByteArray &target, const QByteArray &old, const QByteArray &next);
    QString copyPath() const { return m_copyPath; }
    // The file holds whole content again (the new or the old): the copy and the record go.
    void end();

private:
    int m_record = -1;
    QString m_recordPath;
    QString m_copyPath;
};

struct InterruptedSave {
    QString file;   // the file that was being written
    QString copy;   // its old content
    QString record;
    // The file no longer holds what the cut write left (or is gone): it is kept as it is.
    bool changedSince = false;
};

// The saves that did not end, by the time their records were made. Records of saves that
// ended after all, and records the program left unfilled before it changed a byte, are removed
// on the way; records a running save holds are left alone.
QVector<InterruptedSave> findInterruptedSaves();
// Puts the old content back into the file, then removes the copies and the record; only while the
// file still holds what the cut write left. Empty, or why the content was not put back (the
// copies then stay).
QString restoreInterruptedSave(const InterruptedSave &save);
// Leaves the file as it is and removes the copies and the record.
void dropInterruptedSave(const InterruptedSave &save);
// The file (its path as the records hold it) was written whole: the records of its earlier
// saves that did not end go with their copies, but for those a running save holds.
void forgetInterruptedSaves(const QByteArray &file);
