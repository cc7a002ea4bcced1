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
// after the write was cut off; it is named as changed and never written over. Where that shape
// cannot be checked (no room was left for the new content's copy, or a crash of the machine
// wrote the file's pages out of order) the file is named as such, and never written over either.
// A whole save of the file since (after the user left the choice for later) leaves the copies
// to the user's choice, "<name>-XXXXXX.since" marking it.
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
    enum class Since {
        Cut,       // the file holds what the cut write left: its old content may be put back
        Changed,   // it holds other content, or is gone
        Saved,     // the program saved it whole since
        Unchecked, // whether it holds what the cut write left cannot be told
    };
    QString file;   // the file that was being written
    QString copy;   // its old content
    QString record;
    Since since = Since::Changed;
};

// The saves that did not end, by the time their records were made. Records of saves that
// ended after all, and records the program left unfilled before it changed a byte, are removed
// on the way; records a running save holds are left alone.
QVector<InterruptedSave> findInterruptedSaves();
// Puts the old content back into the file, then removes the copies and the record; only while the
// file still holds what the cut write left. Empty, or why the content was not put back; the
// copies then stay, unless the record was ended elsewhere meanwhile (ended is set then).
QString restoreInterruptedSave(const InterruptedSave &save, bool *ended = nullptr);
// Leaves the file as it is and removes the copies and the record.
void dropInterruptedSave(const InterruptedSave &save);
// The file (its path as the records hold it) was written whole: the records of its earlier
// saves that did not end are marked as saved since, but for those a running save holds. Their
// copies stay until the user chooses.
void noteWholeSave(const QByteArray &file);
// The program's own files, every file inside folder or linked to from there, are put back
// without asking, as a journal is rolled back: whatever a cut write left, or may have left, is
// never read. The records of those holding other content stay for the user to choose.
void putBackInterruptedSaves(const QString &folder);
