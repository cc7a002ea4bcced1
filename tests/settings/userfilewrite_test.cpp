// Writing a user's file: the new content arrives whole or not at all, the file stays the same
// file (link, mode), a failure says why, and the only files left behind are the user's own. A
// write cut off is offered for restoring only while the file holds what it left.
#include "settings/userfilewrite.h"

#include "mainwindow/support/unprivileged.h"
#include "settings/apppaths.h"
#include "settings/support/posixacl.h"
#include "settings/savejournal.h"
#include "support/inodeflag.h"
#include "support/temp_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct FailureCase {
    const char *name;
    // Makes the situation from the file's path; returns the path to write.
    std::function<QString(const QString &path)> prepare;
    const char *reason; // a part of the failure text
};

} // namespace

class UserFileWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        folder = config.path(QStringLiteral("tree"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    TempConfig config;
    QString folder;
};

TEST_F(UserFileWrite, AFailureSaysWhyAndLeavesTheFileAsItWas)
{
    const QByteArray old("old content\n");
    const QByteArray longer(4096, 'n');
    const std::vector<FailureCase> cases = {
        {"missing", [](const QString &path) { return path + QStringLiteral(".missing"); }, "No such file"},
        {"a folder",
         [](const QString &path) {
             QDir().mkdir(path + QStringLiteral(".d"));
             return path + QStringLiteral(".d");
         },
         "not a regular file"},
        {"over the size limit", [](const QString &path) { return path; }, "File too large"},
        {"over the size limit, written in place for its second name",
         [](const QString &path) {
             EXPECT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".second").constData()), 0);
             return path;
         },
         "File too large"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const FailureCase &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString path = folder + QStringLiteral("/case%1.txt").arg(i);
        ASSERT_TRUE(writeAll(path, old));
        const QString target = c.prepare(path);
        const QStringList before = entries(folder);
        QString failure;
        {
            const FileSizeLimit limit(1024);
            failure = writeUserFile(target, longer);
        }
        EXPECT_TRUE(failure.contains(QLatin1String(c.reason))) << failure.toStdString();
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(entries(folder), before);
        // The copy of the old content made for an in-place write is gone again.
        EXPECT_EQ(entries(g_appPaths[APPPATH_CACHE] + QStringLiteral("/saving")), QStringList());
    }
}

TEST_F(UserFileWrite, ALinkStaysALinkAndItsTargetTakesTheContent)
{
    const QString target = folder + QStringLiteral("/target.txt");
    const QString link = folder + QStringLiteral("/link.txt");
    ASSERT_TRUE(writeAll(target, "old\n"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(writeUserFile(link, "new\n"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), QByteArray("new\n"));
    EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("link.txt"), QStringLiteral("target.txt")}));
}

TEST_F(UserFileWrite, OnlyCutOffLeftoversOfOursAreRemoved)
{
    const QString path = folder + QStringLiteral("/file.txt");
    ASSERT_TRUE(writeAll(path, "old\n"));
    // Files of the folder that look-alike names may seem to belong to.
    for (const char *name : {"mixed.txt", "Plan", "x"})
        ASSERT_TRUE(writeAll(folder + QLatin1Char('/') + QLatin1String(name), "the user's\n"));
    const time_t now = ::time(nullptr);
    struct Leftover {
        const char *name;
        time_t age;
        mode_t mode; // a write of ours keeps mode 0 until the content is whole
        bool removed;
    };
    const std::vector<Leftover> leftovers = {
        {".file.txt.tarnelo-save-a1B2c3", 3600, 0, true},
        {".mixed.txt.tarnelo-save-Q9w8E7", kUserFileTempStaleSeconds + 5, 0, true},
        {".file.txt.tarnelo-save-R5t6Y7", 5, 0, false},            // perhaps still being written
        {".file.txt.tarnelo-save-W8o1e2", 3600, 0644, false},      // whole: perhaps the only copy of a save
        {".file.txt.tarnelo-save-V3s4x5", 3600, 0600, false},      // whole, not yet the file's mode
        {".gone.txt.tarnelo-save-a1B2c3", 3600, 0, false},          // for no file of the folder
        {".mixed.txt.tarnelo-save-backup", 3600, 0644, false},     // the user's own
        {".Plan.TARNELO-SAVE-v2.txt", 3600, 0, false},              // another case, another form
        {".x.Tarnelo-Save-2024Q1", 3600, 0, false},                 // another case
        {".file.txt.tarnelo-save-a1-2c3", 3600, 0, false},          // a character mkostemp never writes
        {".file.txt.tarnelo-save-toolong", 3600, 0, false},         // not a name we make
        {"file.txt.tarnelo-save-a1B2c3", 3600, 0, false},           // not hidden: not ours
        {".file.txt.u7I8o9", 3600, 0, false},
    };
    for (const Leftover &l : leftovers) {
        const QByteArray leftover = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(l.name));
        ASSERT_TRUE(writeAll(QFile::decodeName(leftover), "half"));
        ASSERT_EQ(::chmod(leftover.constData(), l.mode), 0);
        const struct timespec times[2] = {{now - l.age, 0}, {now - l.age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, leftover.constData(), times, 0), 0);
    }
    EXPECT_EQ(writeUserFile(path, "new\n"), QString());
    for (const Leftover &l : leftovers)
        EXPECT_EQ(QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(l.name)), !l.removed) << l.name;
}

// A file mounted over itself (as a container gets single files) is busy for a rename: it takes
// the text in place, and the temporary file made for the rename goes again. The mount lives in
// a child's own mount namespace, so it ends with the child whatever happens.
TEST_F(UserFileWrite, AFileNoRenameMayReplaceIsWrittenInPlace)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/mounted.txt"));
    ASSERT_TRUE(writeAll(QFile::decodeName(path), "old content\n"));
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(answer[0]);
        QByteArray said = "skip: no mount namespace of its own for this user here";
        if (::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0)
            said = writeUserFile(QFile::decodeName(path), "new content\n").toUtf8();
        (void)!::write(answer[1], said.constData(), size_t(said.size()));
        ::_exit(0);
    }
    ::close(answer[1]);
    QByteArray said;
    char chunk[512];
    for (ssize_t n; (n = ::read(answer[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, int(n));
    ::close(answer[0]);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    if (said.startsWith("skip: "))
        GTEST_SKIP() << said.mid(6).toStdString();
    EXPECT_EQ(said, QByteArray());
    EXPECT_EQ(readAll(QFile::decodeName(path)), QByteArray("new content\n"));
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("mounted.txt")});
}

namespace {

// Everything a file carries besides its content, as the kernel reports it.
struct Carried {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::map<std::string, std::string> extended;
    int flags = 0;

    bool operator==(const Carried &other) const
    {
        return owner == other.owner && group == other.group && mode == other.mode && extended == other.extended
               && flags == other.flags;
    }
};

std::ostream &operator<<(std::ostream &os, const Carried &c)
{
    os << "owner " << c.owner << ", group " << c.group << ", mode " << std::oct << c.mode << ", flags " << std::hex
       << c.flags << std::dec << ", attributes";
    for (const auto &[name, value] : c.extended)
        os << ' ' << name << " (" << value.size() << " bytes)";
    return os;
}

// The flags a user sets with chattr that the cases use.
constexpr int kCaseFlags = FS_NODUMP_FL | FS_NOATIME_FL;

Carried carriedBy(const QString &path)
{
    Carried carried;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    EXPECT_EQ(::stat(name.constData(), &st), 0);
    carried.owner = st.st_uid;
    carried.group = st.st_gid;
    carried.mode = st.st_mode & 07777;
    char names[4096];
    const ssize_t length = ::listxattr(name.constData(), names, sizeof names);
    for (ssize_t at = 0; at < length; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t size = ::getxattr(name.constData(), names + at, value, sizeof value);
        EXPECT_GE(size, 0) << names + at;
        carried.extended[names + at] = std::string(value, size_t(std::max<ssize_t>(size, 0)));
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &carried.flags) == 0)
        carried.flags &= kCaseFlags;
    else
        carried.flags = 0;
    if (fd >= 0)
        ::close(fd);
    return carried;
}

// Empty when set, else why the case cannot be tried here.
QString setAttribute(const QString &path, const char *name, const std::string &value)
{
    if (::setxattr(QFile::encodeName(path).constData(), name, value.data(), value.size(), 0) == 0)
        return QString();
    return QStringLiteral("%1 cannot be set here: %2").arg(QLatin1String(name), QString::fromLocal8Bit(std::strerror(errno)));
}

QString setFlags(const QString &path, int flags)
{
    if (setInodeFlag(QFile::encodeName(path), flags, true))
        return QString();
    return QStringLiteral("inode flags cannot be set here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

QString setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0 ? QString() : QStringLiteral("chmod refused");
}

std::string capabilityValue()
{
    vfs_cap_data data {};
    data.magic_etc = VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE;
    data.data[0].permitted = 1u << CAP_NET_BIND_SERVICE;
    return std::string(reinterpret_cast<const char *>(&data), sizeof data);
}

struct CarriedCase {
    const char *name;
    bool needsRoot;
    // Gives the file (and its folder) what the case is about; empty, or why it cannot be done here.
    std::function<QString(const QString &path)> prepare;
};

} // namespace

// What the file carries is carried over to the new content, through the temporary file (one
// name) and in place (two names); the kernel's own clearing of set-id bits on a write only
// shows for a user without root's rights, so the cases run again as such a one.
TEST_F(UserFileWrite, ASaveKeepsWhatTheFileCarries)
{
    const std::vector<CarriedCase> cases = {
        {"an ACL naming another user", false,
         [](const QString &path) { return setAttribute(path, "system.posix_acl_access", aclValue(6, 1234, 6, 4, 6, 4)); }},
        {"a folder's default ACL the file does not have", false,
         [](const QString &path) {
             return setAttribute(QFileInfo(path).path(), "system.posix_acl_default", aclValue(7, 1234, 7, 5, 7, 5));
         }},
        {"a user attribute", false, [](const QString &path) { return setAttribute(path, "user.origin", "kept"); }},
        {"a file capability", true,
         [](const QString &path) { return setAttribute(path, "security.capability", capabilityValue()); }},
        {"no-dump and no-atime flags", false, [](const QString &path) { return setFlags(path, kCaseFlags); }},
        {"set-user-id", false, [](const QString &path) { return setMode(path, 04755); }},
        {"set-group-id", false, [](const QString &path) { return setMode(path, 02775); }},
        {"set-user-id and a capability", true,
         [](const QString &path) {
             const QString failed = setMode(path, 04755);
             return failed.isEmpty() ? setAttribute(path, "security.capability", capabilityValue()) : failed;
         }},
    };
    const bool root = ::geteuid() == 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        for (const bool secondName : {false, true}) {
            const CarriedCase &c = cases[i];
            SCOPED_TRACE(std::string(c.name) + (secondName ? ", written in place" : ", through a new file"));
            if (c.needsRoot && !root)
                continue;
            const QString caseFolder = folder + QStringLiteral("/%1-%2").arg(i).arg(int(secondName));
            ASSERT_TRUE(QDir().mkpath(caseFolder));
            const QString path = caseFolder + QStringLiteral("/carried.txt");
            ASSERT_TRUE(writeAll(path, "old content\n"));
            if (secondName) {
                ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".second").constData()), 0);
            }
            const QString unsupported = c.prepare(path);
            if (!unsupported.isEmpty()) {
                std::cout << "[ SKIPPED  ] " << c.name << ": " << unsupported.toStdString() << '\n';
                continue;
            }
            const Carried before = carriedBy(path);
            EXPECT_EQ(writeUserFile(path, "new content\n"), QString());
            EXPECT_EQ(readAll(path), QByteArray("new content\n"));
            EXPECT_EQ(carriedBy(path), before);
            EXPECT_EQ(entries(caseFolder).size(), secondName ? 2 : 1) << entries(caseFolder).join(' ').toStdString();
        }
    }
    if (root)
        rerunAsNobody();
}

namespace {

// count times the character, then the end.
QByteArray repeated(const QByteArray &character, int count, const QByteArray &end = QByteArray())
{
    QByteArray name;
    for (int i = 0; i < count; ++i)
        name += character;
    return name + end;
}

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

// A name that takes nearly all the bytes a name may have: the save's temporary file and the
// copy of the old bytes kept while it writes in place take names that fit, and a cut-off
// temporary file of such a name is still cleared away.
TEST_F(UserFileWrite, ALongNameIsSavedThroughCopiesWhoseNamesFit)
{
    if (::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX) != 255)
        GTEST_SKIP() << "the cases are made for names of at most 255 bytes";
    const QByteArray cjk("\xE8\xAA\x9E"); // three bytes in UTF-8
    if (QFile::decodeName(cjk) != QString::fromUtf8(cjk))
        GTEST_SKIP() << "file names are not read as UTF-8 here";
    const struct {
        const char *name;
        QByteArray fileName;
    } names[] = {
        {"246 letters and .txt", repeated("l", 246, ".txt")},
        {"81 CJK characters", repeated(cjk, 81)},
        {"83 CJK characters", repeated(cjk, 83)},
        {"85 CJK characters", repeated(cjk, 85)},
    };
    // A temporary name holds "." before the name and 20 bytes after it: 234 are left for it.
    constexpr int kTempNameRoom = 234;
    const QByteArray random("a1B2c3");
    for (size_t i = 0; i < std::size(names); ++i) {
        for (const bool secondName : {false, true}) {
            SCOPED_TRACE(std::string(names[i].name) + (secondName ? ", written in place" : ", through a new file"));
            const QString caseFolder = folder + QStringLiteral("/%1-%2").arg(i).arg(int(secondName));
            ASSERT_TRUE(QDir().mkpath(caseFolder));
            const QString path = caseFolder + QLatin1Char('/') + QFile::decodeName(names[i].fileName);
            ASSERT_TRUE(writeAll(path, "old content\n"));
            if (secondName) {
                ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(caseFolder + "/second").constData()), 0);
            }
            // What killed saves left: one of this file, its name cut; one of a name no file here
            // begins with.
            const QString killed = QFile::decodeName("." + names[i].fileName.left(kTempNameRoom) + kUserFileTempMark + random);
            const QString foreign = QFile::decodeName("." + repeated("k", kTempNameRoom) + kUserFileTempMark + random);
            const time_t old = ::time(nullptr) - 3600;
            for (const QString &leftover : {killed, foreign}) {
                const QByteArray leftoverPath = QFile::encodeName(caseFolder + QLatin1Char('/') + leftover);
                ASSERT_TRUE(writeAll(QFile::decodeName(leftoverPath), "half"));
                ASSERT_EQ(::chmod(leftoverPath.constData(), 0), 0);
                const struct timespec times[2] = {{old, 0}, {old, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, leftoverPath.constData(), times, 0), 0);
            }
            const ino_t before = inodeOf(path);

            EXPECT_EQ(writeUserFile(path, "new content\n"), QString());
            EXPECT_EQ(readAll(path), QByteArray("new content\n"));
            // One name: the content came through a new file; two: it was written in place.
            EXPECT_EQ(inodeOf(path) == before, secondName);
            QStringList expected{QFileInfo(path).fileName(), foreign};
            if (secondName)
                expected << QStringLiteral("second");
            expected.sort();
            QStringList present = entries(caseFolder);
            present.sort();
            EXPECT_EQ(present, expected) << present.join(' ').toStdString();
            EXPECT_EQ(entries(g_appPaths[APPPATH_CACHE] + QStringLiteral("/saving")), QStringList());
        }
    }
}

// What a killed write in place leaves is told from what was written since and from what cannot
// be checked: only the first is offered for restoring; a whole write, under any name of the
// file, marks the record as saved since and keeps its copies.
TEST_F(UserFileWrite, ACutWriteIsToldFromAFileChangedSince)
{
    using Since = InterruptedSave::Since;
    enum Named { Nothing, Cut, Changed, Unchecked };
    const struct {
        const char *name;
        QByteArray old;
        QByteArray next;
        QByteArray now; // the file when the next start looks
        Named named;
    } cases[] = {
        {"untouched", "oooooo", "nnnnnn", "oooooo", Nothing},
        {"room made for more, nothing written", "ooo", "nnnnnn", QByteArray("ooo\0\0\0", 6), Cut},
        {"cut in the middle", "oooooo", "nnnnnn", "nnnooo", Cut},
        {"cut past the old end", "ooo", "nnnnnn", QByteArray("nnnn\0\0", 6), Cut},
        {"written whole, not yet cut to length", "oooooooo", "nnnn", "nnnnoooo", Cut},
        {"written whole", "oooooo", "nnnnnn", "nnnnnn", Nothing},
        {"rewritten shorter since", "oooooo", "nnnnnn", "x", Changed},
        {"its old part changed since", "oooooo", "nnnnnn", "nnnoxo", Changed},
        {"its new part changed since", "oooooo", "nnnnnn", "nxnooo", Changed},
        {"longer since", "oooooo", "nnnnnn", "nnnooooo", Changed},
        {"gone since", "oooooo", "nnnnnn", QByteArray(), Changed},
        // A crash of the machine may leave the written pages in any order.
        {"pages written out of order", QByteArray(4096, 'o') + QByteArray(4096, 'p'), QByteArray(4096, 'n') + QByteArray(4096, 'm'),
         QByteArray(4096, 'o') + QByteArray(4096, 'm'), Unchecked},
        {"pages out of order, room made for more", QByteArray(4096, 'o'), QByteArray(8192, 'n'),
         QByteArray(4096, 'o') + QByteArray(4096, 'n'), Unchecked},
        {"pages out of order, then one changed", QByteArray(4096, 'o') + QByteArray(4096, 'p'),
         QByteArray(4096, 'n') + QByteArray(4096, 'm'), QByteArray(4096, 'o') + QByteArray(4095, 'm') + 'x', Changed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QStringLiteral("/cut.txt");
        ASSERT_TRUE(writeAll(path, c.old));
        {
            SaveJournal journal;
            ASSERT_TRUE(journal.begin(QFile::encodeName(path), c.old, c.next));
        }
        if (c.now.isNull()) {
            ASSERT_TRUE(QFile::remove(path));
        } else {
            ASSERT_TRUE(writeAll(path, c.now));
        }
        const QVector<InterruptedSave> found = findInterruptedSaves();
        ASSERT_EQ(found.size(), c.named == Nothing ? 0 : 1);
        if (c.named == Nothing)
            continue;
        EXPECT_EQ(found[0].since, c.named == Cut ? Since::Cut : c.named == Changed ? Since::Changed : Since::Unchecked);
        const QString failure = restoreInterruptedSave(found[0]);
        if (c.named == Cut) {
            EXPECT_EQ(failure, QString());
            EXPECT_EQ(readAll(path), c.old);
        } else {
            EXPECT_EQ(failure.toStdString(), c.named == Changed ? "It was changed since the save was cut off, so it was left as it is."
                                                                : "What it holds could not be checked, so it was left as it is.");
            EXPECT_EQ(QFileInfo::exists(path) ? readAll(path) : QByteArray(), c.now);
        }
        dropInterruptedSave(found[0]);
        EXPECT_EQ(findInterruptedSaves().size(), 0);
    }

    // No room for the new content in the cache: a cut write cannot be told from a change, so it
    // is named as not checked.
    const QString path = folder + QStringLiteral("/roomless.txt");
    ASSERT_TRUE(writeAll(path, "oooo"));
    {
        const FileSizeLimit limit(1024);
        SaveJournal journal;
        ASSERT_TRUE(journal.begin(QFile::encodeName(path), "oooo", QByteArray(4096, 'n')));
    }
    ASSERT_TRUE(writeAll(path, QByteArray(2048, 'n')));
    QVector<InterruptedSave> found = findInterruptedSaves();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].since, Since::Unchecked);
    dropInterruptedSave(found[0]);

    // A whole write under the file's other name.
    ASSERT_TRUE(writeAll(path, "oooooo"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".second").constData()), 0);
    {
        SaveJournal journal;
        ASSERT_TRUE(journal.begin(QFile::encodeName(path), "oooooo", "nnnnnn"));
    }
    ASSERT_TRUE(writeAll(path, "nnnooo"));
    EXPECT_EQ(writeUserFile(path + ".second", "whole"), QString());
    found = findInterruptedSaves();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].since, Since::Saved);
    EXPECT_EQ(readAll(found[0].copy), QByteArray("oooooo"));
    EXPECT_EQ(restoreInterruptedSave(found[0]).toStdString(), "It was saved since the save was cut off, so it was left as it is.");
    EXPECT_EQ(readAll(path), QByteArray("whole"));
    dropInterruptedSave(found[0]);
    EXPECT_EQ(entries(g_appPaths[APPPATH_CACHE] + QStringLiteral("/saving")), QStringList());
}
