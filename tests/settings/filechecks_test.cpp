/*
 * Tests how the file checks judge a path and when they warn. isExecutable is checked against the
 * owner's execute bit, folders, links and dangling links. checkFileExists and checkFileWritable
 * are run under ModalAnswerer over a table of cases. Each check must return the expected answer
 * and show a warning box, parented to the given widget, only when it fails.
 */
#include "settings/filechecks.h"

#include "support/modal_answerer.h"
#include "support/temp_config.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(FileChecks, IsExecutableFollowsTheFileMode)
{
    TempConfig config;
    const QString script = config.root() + QStringLiteral("/tool.sh");
    ASSERT_TRUE(writeFileBytes(script, "#!/bin/sh\n"));
    // The file is written without an execute bit, so it must not count yet.
    EXPECT_FALSE(isExecutable(script));
    // Adding only the owner's execute bit is enough to flip the answer.
    ASSERT_TRUE(QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));
    EXPECT_TRUE(isExecutable(script));
    EXPECT_FALSE(isExecutable(config.root() + QStringLiteral("/missing")));
    // A searchable folder is no program; a link counts as what it leads to.
    EXPECT_FALSE(isExecutable(config.root()));
    const QString link = config.root() + QStringLiteral("/tool-link");
    ASSERT_TRUE(QFile::link(script, link));
    // The link itself is not what gets judged; the script it points to, now executable, is.
    EXPECT_TRUE(isExecutable(link));
    const QString dangling = config.root() + QStringLiteral("/dangling");
    ASSERT_TRUE(QFile::link(config.root() + QStringLiteral("/gone"), dangling));
    // A link whose target does not exist is not a program.
    EXPECT_FALSE(isExecutable(dangling));
}

// The first two flags build the file on disk; the last two are what each check should return for
// it.
struct CheckCase {
    const char *name;
    bool exists;
    bool readOnly;
    bool existsResult;
    bool writableResult;
};

class FileCheckTest : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(FileCheckTest, TellsOnlyWhenTheCheckFails)
{
    const CheckCase c = GetParam();
    // Under an effective user id of 0, permission bits do not stop writing, so the read-only case
    // could not fail there.
    if (c.readOnly && geteuid() == 0)
        GTEST_SKIP() << "root may write every file";
    TempConfig config;
    const QString path = config.root() + QStringLiteral("/file.txt");
    if (c.exists) {
        ASSERT_TRUE(writeFileBytes(path, "x"));
    }
    if (c.readOnly) {
        // Leaves only the owner's read bit, which removes every write bit.
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    }

    QWidget parent;
    QStringList seen;
    // Runs on each modal widget: it must be a message box on the given parent with only an Ok
    // button, and its title and text are logged as "title|text" before Ok is pressed.
    auto record = [&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), &parent);
        EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        seen << box->windowTitle() + QLatin1Char('|') + box->text();
        box->button(QMessageBox::Ok)->click();
    };
    {
        ModalAnswerer answer({record});
        EXPECT_EQ(checkFileExists(&parent, QFileInfo(path), QStringLiteral("Missing"), QStringLiteral("gone"),
                                  QMessageBox::Ok, QMessageBox::NoButton),
                  c.existsResult);
        // No box may appear when the check passes; exactly one appears when it fails.
        EXPECT_EQ(answer.answered(), c.existsResult ? 0 : 1);
    }
    {
        ModalAnswerer answer({record});
        EXPECT_EQ(checkFileWritable(&parent, QFileInfo(path), QStringLiteral("Locked"), QStringLiteral("ro"),
                                    QMessageBox::Ok, QMessageBox::NoButton),
                  c.writableResult);
        EXPECT_EQ(answer.answered(), c.writableResult ? 0 : 1);
    }
    // `seen` collects boxes from both blocks. The "Missing" case fails the writable check too, so
    // it must also log "Locked|ro".
    EXPECT_EQ(seen.contains(QStringLiteral("Locked|ro")), !c.writableResult);
}

INSTANTIATE_TEST_SUITE_P(Files, FileCheckTest, ::testing::Values(
    CheckCase{"Writable", true, false, true, true},
    CheckCase{"ReadOnly", true, true, true, false},
    CheckCase{"Missing", false, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
