/*
 * Runs the crashchild program, copied under kChildName, in a child process and checks what its
 * installed crash handler leaves behind. That is the message on stderr, the words handed to a
 * message program, a JSON report and a binary dump in the crash folder, and an end by the same
 * signal. The message program is a shell script, the box, that records its arguments. Further
 * tests cover a second crash during a report, a normal end after threads, a crash folder that
 * cannot be made, and runCrashMessageMode's warning box.
 */
#include "app/crashdump.h"
#include "app/crashmessage.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// The crashing program runs under a name holding a quote and a backslash, which the report
// must escape.
const QString kChildName = QStringLiteral("crash\"child\\");

// One crash kind: the word passed to crashchild and the signal expected both as the end of the
// process and as exceptioncode.
struct CrashCase {
    const char *kind;
    int signal;
    bool functionFrame;  // the child printed the function the first frame lies in
    bool faultAddress;   // the report carries exceptionsegfaultaddr
};

struct Outcome {
    bool crashed = false;
    int status = 0; // the signal after a crash, else the exit code
    QByteArray out;
    QByteArray err;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a shell script readable, writable and runnable by its owner only; false when writing or
// setting permissions fails.
bool writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + body);
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The build-id of a file as readelf prints it; empty when readelf is missing.
QByteArray buildIdOf(const QString &path)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-n"), path});
    if (!readelf.waitForFinished(30000))
        return QByteArray();
    const QRegularExpression id(QStringLiteral("Build ID: ([0-9a-f]+)"));
    return id.match(QString::fromLatin1(readelf.readAllStandardOutput())).captured(1).toLatin1();
}

// Takes the first 32 hex digits of the build ID in upper case, pads a shorter one with '0' to 32
// and groups them 8-4-4-4-12 in braces; a 40-digit ID loses its last 8 digits.
QString guidText(const QByteArray &buildIdHex)
{
    const QString hex = QString::fromLatin1(buildIdHex.left(32)).toUpper().leftJustified(32, QLatin1Char('0'));
    return QStringLiteral("{%1-%2-%3-%4-%5}")
        .arg(hex.mid(0, 8), hex.mid(8, 4), hex.mid(12, 4), hex.mid(16, 4), hex.mid(20, 12));
}

// Reads 8 bytes at the offset in host byte order; the offset plus 8 must lie within the bytes.
uint64_t number64(const QByteArray &bytes, int at)
{
    uint64_t value = 0;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

uint32_t number32(const QByteArray &bytes, int at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

class CrashHandlerTest : public ::testing::Test
{
protected:
    // A core limit of 0 keeps the crashes from leaving core files. The crash folder,
    // config/crashinfo in the temporary folder, is not made here.
    void SetUp() override
    {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        ASSERT_TRUE(m_dir.isValid());
        m_child = m_dir.filePath(kChildName);
        ASSERT_TRUE(QFile::copy(QStringLiteral(CRASHCHILD_PATH), m_child));
        QFile(m_child).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        m_folder = m_dir.filePath(QStringLiteral("config/crashinfo"));
    }

    // Starts the child with the folder, message program and kind, the three arguments crashchild
    // takes.
    Outcome run(const QString &folder, const QString &messageProgram, const char *kind)
    {
        QProcess process;
        process.start(m_child, {folder, messageProgram, QString::fromLatin1(kind)});
        Outcome outcome;
        // A child still running after 120 s is killed and the default Outcome returned, so crashed
        // is false and the crash tests fail.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return outcome;
        }
        outcome.crashed = process.exitStatus() == QProcess::CrashExit;
        outcome.status = process.exitCode();
        outcome.out = process.readAllStandardOutput();
        outcome.err = process.readAllStandardError();
        return outcome;
    }

    QString reportPath() const { return m_folder + QStringLiteral("/crashinfo.json"); }
    QString dumpPath() const { return m_folder + QStringLiteral("/crashdump.dmp"); }
    // The text the handler prints on stderr and passes to the message program, with the report
    // path in file-name encoding.
    QByteArray writtenMessage() const
    {
        return "Tarnelo crashed\nCrash report and crash dump written to:\n" + QFile::encodeName(reportPath()) +
               "\nPlease include report in bug reports.";
    }

    QTemporaryDir m_dir;
    QString m_child;
    QString m_folder;
};

class CrashCases : public CrashHandlerTest, public ::testing::WithParamInterface<CrashCase>
{
};

TEST_P(CrashCases, WritesReportAndDumpThenEndsWithTheSignal)
{
    const CrashCase &c = GetParam();
    // A report of an earlier crash, longer than any new one, is replaced whole.
    ASSERT_TRUE(QDir().mkpath(m_folder));
    {
        // 1 MiB of 'x' in both files: any leftover byte would break the fixed start, end and
        // parsing of the report and the exact size of the dump.
        QFile old(reportPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1 << 20, 'x'));
        QFile oldDump(dumpPath());
        ASSERT_TRUE(oldDump.open(QIODevice::WriteOnly));
        oldDump.write(QByteArray(1 << 20, 'x'));
    }
    const QString record = m_dir.filePath(QStringLiteral("box-arguments"));
    const QString box = m_dir.filePath(QStringLiteral("box"));
    // The box writes each argument followed by a NUL byte into the record, so the record must hold
    // the option, a NUL, the message and a NUL.
    ASSERT_TRUE(writeScript(box, "printf '%s\\0' \"$@\" > '" + QFile::encodeName(record) + "'\n"));

    const Outcome outcome = run(m_folder, box, c.kind);
    ASSERT_TRUE(outcome.crashed) << outcome.err.constData();
    EXPECT_EQ(outcome.status, c.signal);
    EXPECT_TRUE(outcome.err.contains(writtenMessage() + "\n")) << outcome.err.constData();
    EXPECT_EQ(readAll(record), QByteArray(kCrashMessageOption) + '\0' + writtenMessage() + '\0');

    const QByteArray text = readAll(reportPath());
    EXPECT_TRUE(text.startsWith("{\n\t\"comment\" : \"Tarnel crash info file."));
    EXPECT_TRUE(text.endsWith("\t\"tarnelversion\" : \"1.0.0.1\",\n\t\"infoversion\" : 2\n}\n"));
    QJsonParseError error{};
    const QJsonObject report = QJsonDocument::fromJson(text, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.left(2000).constData();
    EXPECT_EQ(report.value(QStringLiteral("exceptioncode")).toInt(), c.signal);
    // The fault address key appears only for the kinds marked for it.
    EXPECT_EQ(report.contains(QStringLiteral("exceptionsegfaultaddr")), c.faultAddress);

    const QJsonArray stack = report.value(QStringLiteral("stack")).toArray();
    const QJsonArray modules = report.value(QStringLiteral("modules")).toArray();
    ASSERT_FALSE(stack.isEmpty());
    QSet<QString> names;
    QSet<qint64> bases;
    qint64 childBase = -1;
    QString childGuid;
    // Each module's base must be unique, and the entry named kChildName gives the child's load
    // base and guid.
    for (const QJsonValue &value : modules) {
        const QJsonObject module = value.toObject();
        const qint64 base = module.value(QStringLiteral("base")).toVariant().toLongLong();
        EXPECT_FALSE(bases.contains(base)) << "module listed twice";
        bases.insert(base);
        names.insert(module.value(QStringLiteral("name")).toString());
        if (module.value(QStringLiteral("name")).toString() == kChildName) {
            childBase = base;
            childGuid = module.value(QStringLiteral("guid")).toString();
        }
    }
    bool childFrame = false;
    for (const QJsonValue &value : stack) {
        const QString name = value.toObject().value(QStringLiteral("m")).toString();
        // Each frame's module name is empty or one of the listed modules, and at least one frame
        // lies in the child.
        EXPECT_TRUE(name.isEmpty() || names.contains(name)) << name.toStdString();
        childFrame = childFrame || name == kChildName;
    }
    EXPECT_TRUE(childFrame);
    const QByteArray buildId = buildIdOf(m_child);
    if (!buildId.isEmpty()) {
        EXPECT_EQ(childGuid, guidText(buildId));
    }

    const QJsonObject first = stack.first().toObject();
    // The first frame must lie in the printed function: for a line "4096 256 B", its offset runs
    // from 4096 to 4351, B is the child's base, and exceptionaddr is B plus the offset.
    if (c.functionFrame) {
        // "<function offset> <size> <load base>" from the child.
        const QList<QByteArray> printed = outcome.out.split('\n').first().split(' ');
        ASSERT_EQ(printed.size(), 3) << outcome.out.constData();
        EXPECT_EQ(childBase, printed[2].toLongLong());
        EXPECT_EQ(first.value(QStringLiteral("m")).toString(), kChildName);
        const qint64 offset = first.value(QStringLiteral("offset")).toVariant().toLongLong();
        EXPECT_GE(offset, printed[0].toLongLong());
        EXPECT_LT(offset, printed[0].toLongLong() + printed[1].toLongLong());
        EXPECT_EQ(report.value(QStringLiteral("exceptionaddr")).toVariant().toULongLong(),
                  static_cast<qulonglong>(childBase + offset));
    }
    if (std::strcmp(c.kind, "segv") == 0) {
        // The child stores to address 16, so that is the fault address.
        EXPECT_EQ(report.value(QStringLiteral("exceptionsegfaultaddr")).toVariant().toULongLong(), 16u);
    }
    if (std::strcmp(c.kind, "bus") == 0) {
        // For bus, the second stdout line gives the mapped address, which must be the fault
        // address, since the child reads the first byte of a mapping of an empty file.
        const QByteArray mapped = outcome.out.split('\n').value(1);
        EXPECT_EQ(QByteArray("bus ") + QByteArray::number(
                      report.value(QStringLiteral("exceptionsegfaultaddr")).toVariant().toULongLong()),
                  mapped);
    }

    const QByteArray dump = readAll(dumpPath());
    // The header is 40 bytes of fixed fields, 23 saved registers of 8 bytes and 16 bytes giving
    // the stack copy's start and length: 40 + 184 + 16 = 240 bytes.
    constexpr int kRegisters = 23;
    constexpr int kHeader = 40 + 8 * kRegisters + 16;
    ASSERT_GE(dump.size(), kHeader);
    // Eight bytes of magic: seven letters and a NUL. The version follows at 8, the signal at 12,
    // the fault address at 24 and the register count at 32.
    EXPECT_EQ(dump.left(8), QByteArray("TNCRASH", 8));
    EXPECT_EQ(number32(dump, 8), kCrashDumpVersion);
    EXPECT_EQ(number32(dump, 12), static_cast<uint32_t>(c.signal));
    EXPECT_EQ(number32(dump, 32), static_cast<uint32_t>(kRegisters));
    // Registers are indexed by the ucontext indices REG_RIP and REG_RSP; the saved instruction
    // pointer is exceptionaddr.
    EXPECT_EQ(number64(dump, 40 + 8 * REG_RIP),
              report.value(QStringLiteral("exceptionaddr")).toVariant().toULongLong());
    // The stack starts at the stack pointer; after an overflow, at the first page above it.
    const uint64_t stackPointer = number64(dump, 40 + 8 * REG_RSP);
    const uint64_t stackStart = number64(dump, 40 + 8 * kRegisters);
    const uint64_t stackBytes = number64(dump, 40 + 8 * kRegisters + 8);
    if (std::strcmp(c.kind, "overflow") == 0) {
        EXPECT_GT(stackStart, stackPointer);
    } else {
        EXPECT_EQ(stackStart, stackPointer);
    }
    EXPECT_GT(stackBytes, 0u);
    // The copy, measured from the stack pointer to its end, fits in kCrashDumpStackBytes.
    EXPECT_LE(stackStart - stackPointer + stackBytes, kCrashDumpStackBytes);
    // Nothing follows the copied stack, so no byte of the old dump remains.
    EXPECT_EQ(static_cast<uint64_t>(dump.size()), kHeader + stackBytes);
    if (c.faultAddress) {
        EXPECT_EQ(number64(dump, 24), report.value(QStringLiteral("exceptionsegfaultaddr")).toVariant().toULongLong());
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashCases,
                         ::testing::Values(CrashCase{"segv", SIGSEGV, true, true},
                                           CrashCase{"bus", SIGBUS, true, true},
                                           CrashCase{"ill", SIGILL, true, false},
                                           CrashCase{"fpe", SIGFPE, true, false},
                                           CrashCase{"abort", SIGABRT, false, false},
                                           // An engine thread's stack overflow, reported on its signal stack.
                                           CrashCase{"overflow", SIGSEGV, true, true}),
                         [](const ::testing::TestParamInfo<CrashCase> &info) { return std::string(info.param.kind); });

TEST_F(CrashHandlerTest, ASecondCrashWhileTheFirstIsReportedWritesNothing)
{
    // The box program crashes another thread of the process while the first crash waits for it.
    const QString box = m_dir.filePath(QStringLiteral("box"));
    const QString record = m_dir.filePath(QStringLiteral("box-arguments"));
    // The box sends SIGSEGV to its parent process, then after half a second records its arguments.
    ASSERT_TRUE(writeScript(box, "kill -SEGV $PPID\nsleep 0.5\nprintf '%s\\0' \"$@\" > '" +
                                     QFile::encodeName(record) + "'\n"));
    const Outcome outcome = run(m_folder, box, "second");
    ASSERT_TRUE(outcome.crashed);
    // The process ends with the first crash's signal and prints the message once, and the box
    // still finished; report and dump both hold SIGABRT.
    EXPECT_EQ(outcome.status, SIGABRT);
    EXPECT_EQ(outcome.err.count("Tarnelo crashed"), 1) << outcome.err.constData();
    EXPECT_TRUE(QFile::exists(record));
    const QJsonObject report = QJsonDocument::fromJson(readAll(reportPath())).object();
    EXPECT_EQ(report.value(QStringLiteral("exceptioncode")).toInt(), SIGABRT);
    EXPECT_EQ(number32(readAll(dumpPath()), 12), static_cast<uint32_t>(SIGABRT));
}

TEST_F(CrashHandlerTest, ThreadsEndingWithTheirSignalStacksLeaveANormalEnd)
{
    // Four rounds of eight threads start and end; with no crash the process exits 0 and the crash
    // folder is never made.
    const Outcome outcome = run(m_folder, QString(), "none");
    EXPECT_FALSE(outcome.crashed) << outcome.err.constData();
    EXPECT_EQ(outcome.status, 0) << outcome.err.constData();
    EXPECT_FALSE(QFile::exists(m_folder));
}

TEST_F(CrashHandlerTest, AFolderThatCannotBeMadeIsReportedOnStderrWithoutBox)
{
    // A plain file where the folder's parent should be makes the crash folder impossible to
    // create.
    const QString blocker = m_dir.filePath(QStringLiteral("file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    m_folder = blocker + QStringLiteral("/crashinfo");
    const Outcome outcome = run(m_folder, QString(), "segv");
    ASSERT_TRUE(outcome.crashed);
    EXPECT_EQ(outcome.status, SIGSEGV);
    EXPECT_TRUE(outcome.err.contains("Tarnelo crashed\nCould not write Crash report to:\n" +
                                     QFile::encodeName(reportPath()) + "\n"))
        << outcome.err.constData();
}

TEST(CrashMessageMode, ShowsTheTextInAWarningBoxOnlyWhenAskedExactly)
{
    // Only the program, the option and exactly one text ask for the box; without text, with an
    // extra word or with another first word it returns false.
    char program[] = "tarnelo";
    char option[] = "--show-crash-message";
    char text[] = "Tarnelo crashed\nCrash report written to:\n/x/crashinfo.json";
    char extra[] = "more";
    char *plain[] = {program, nullptr};
    char *noText[] = {program, option, nullptr};
    char *tooMany[] = {program, option, text, extra, nullptr};
    char *other[] = {program, extra, text, nullptr};
    EXPECT_FALSE(runCrashMessageMode(1, plain));
    EXPECT_FALSE(runCrashMessageMode(2, noText));
    EXPECT_FALSE(runCrashMessageMode(4, tooMany));
    EXPECT_FALSE(runCrashMessageMode(3, other));

    QString title;
    QString shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Polls every 20 ms for the active modal message box, records its title, text and icon, and
    // accepts it so runCrashMessageMode returns.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            shown = box->text();
            icon = box->icon();
            box->accept();
        }
    });
    closer.start();
    char *asked[] = {program, option, text, nullptr};
    EXPECT_TRUE(runCrashMessageMode(3, asked));
    EXPECT_EQ(title, QStringLiteral("Tarnelo Crashed"));
    EXPECT_EQ(shown, QString::fromLatin1(text));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

} // namespace
