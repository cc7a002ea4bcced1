/*
 * Tests readZipEntry on archives built on disk, checking that it returns the whole entry or
 * nothing. Each parameterised case writes its file into a fresh temporary folder. It then reads
 * one entry under a size limit into a buffer that already holds an allocation. On failure the
 * buffer must come back empty. On success it must hold exactly the entry's bytes plus a trailing
 * zero. A separate test uses a highly compressible archive to show that the limit applies to the
 * inflated size.
 */
#include "engine/zipentry.h"
#include "engine/support/zipfixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <string>

namespace {

// Builds n lowercase letters by stepping 7 through the alphabet, with one extra letter of shift
// every 251 bytes so the text does not simply repeat every 26. For example, positions 0 to 4 give
// "ahovc".
std::string pattern(size_t n)
{
    std::string s(n, 0);
    for (size_t i = 0; i < n; ++i)
        s[i] = char('a' + (i * 7 + i / 251) % 26);
    return s;
}

// Just over 3 MiB, so the limit cases can sit exactly at its size and one byte below it.
const std::string kBig = pattern(3 * 1024 * 1024 + 17);

// One row of the table: how to make the file, which entry to ask for, under which limit, and what
// must come back.
struct Case {
    const char* name;
    // Makes the file at the path; false when the fixture could not be made.
    std::function<bool(const std::string&)> make;
    // Looked up by name; the cases show that the whole name must match but letter case is ignored.
    const char* entry;
    uint64_t maxSize;
    // When false, expected is unused and the buffer must come back empty.
    bool ok;
    std::string expected;
};

// Three entries: a short document part, a zero-length entry and the large patterned one. Several
// cases damage this archive after writing it.
bool simple(const std::string& path)
{
    return writeZipFixture(path, {{"word/document.xml", "<w:document/>"}, {"empty.xml", ""}, {"big.xml", kBig}});
}

// Googletest prints a parameter through this overload, so failure messages show the case name.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ZipEntryRead : public ::testing::TestWithParam<Case> {};

TEST_P(ZipEntryRead, ReadsTheEntryOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path is new for each run, so the NoFile case gets a missing file just by making nothing.
    const std::string path = dir.filePath(QStringLiteral("archive.zip")).toStdString();
    ASSERT_TRUE(GetParam().make(path));
    ByteBuffer out;
    ASSERT_TRUE(out.allocate(5)); // whatever the buffer held before must go
    const bool ok = readZipEntry(path.c_str(), GetParam().entry, &out, GetParam().maxSize);
    ASSERT_EQ(ok, GetParam().ok);
    if (!ok) {
        // A failed read must release the earlier allocation as well as return false.
        EXPECT_EQ(out.data, nullptr);
        EXPECT_EQ(out.length, 0u);
        return;
    }
    ASSERT_EQ(out.length, GetParam().expected.size());
    ASSERT_NE(out.data, nullptr);
    EXPECT_EQ(std::string(out.data, out.length), GetParam().expected);
    // A successful read puts a zero one byte past the length, even for the empty entry, where it
    // is the only byte.
    EXPECT_EQ(out.data[out.length], 0);
}

const Case kCases[] = {
    {"ExactName", simple, "word/document.xml", kMaxZipEntrySize, true, "<w:document/>"},
    {"NameInOtherCase", simple, "WORD/Document.XML", kMaxZipEntrySize, true, "<w:document/>"},
    {"EmptyEntry", simple, "empty.xml", kMaxZipEntrySize, true, ""},
    {"EntryGrowingPastTheFirstChunk", simple, "big.xml", kMaxZipEntrySize, true, kBig},
    {"EntryOfExactlyTheLimit", simple, "big.xml", kBig.size(), true, kBig},
    {"EntryAboveTheLimit", simple, "big.xml", kBig.size() - 1, false, ""},
    {"MissingEntry", simple, "word/theme/theme1.xml", kMaxZipEntrySize, false, ""},
    {"PrefixOfAName", simple, "word/document", kMaxZipEntrySize, false, ""},
    {"NoFile", [](const std::string&) { return true; }, "word/document.xml", kMaxZipEntrySize, false, ""},
    {"NotAZip", [](const std::string& p) { return writeWholeFile(p, "just some text, not an archive\n"); },
     "word/document.xml", kMaxZipEntrySize, false, ""},
    {"EmptyFile", [](const std::string& p) { return writeWholeFile(p, ""); }, "word/document.xml",
     kMaxZipEntrySize, false, ""},
    {"TruncatedArchive",
     [](const std::string& p) {
         // Rewrites the archive with only its first half.
         return simple(p) && writeWholeFile(p, readWholeFile(p).substr(0, readWholeFile(p).size() / 2));
     },
     "word/document.xml", kMaxZipEntrySize, false, ""},
    {"ClaimsGigabytes",
     [](const std::string& p) { return simple(p) && forgeZipEntrySize(p, "word/document.xml", 0xF0000000u); },
     "word/document.xml", kMaxZipEntrySize, false, ""},
    {"ClaimsMoreThanItHolds",
     [](const std::string& p) { return simple(p) && forgeZipEntrySize(p, "word/document.xml", 4096); },
     "word/document.xml", kMaxZipEntrySize, false, ""},
    {"ClaimsLessThanItHolds",
     [](const std::string& p) { return simple(p) && forgeZipEntrySize(p, "big.xml", 1000); }, "big.xml",
     kMaxZipEntrySize, false, ""},
    {"ForgedNeighbourLeavesOthersReadable",
     [](const std::string& p) { return simple(p) && forgeZipEntrySize(p, "big.xml", 0xF0000000u); },
     "word/document.xml", kMaxZipEntrySize, true, "<w:document/>"},
};

// The generator uses each case's name as the test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Archives, ZipEntryRead, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ZipEntry, RealBombIsRefusedAtTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("bomb.zip")).toStdString();
    // 64 MiB of zeros deflate to a few dozen kilobytes.
    const std::string zeros(64u << 20, '\0');
    ASSERT_TRUE(writeZipFixture(path, {{"xl/worksheets/sheet1.xml", zeros}}));
    // The compressed file is under 1 MiB, so a refusal at a 1 MiB limit shows the check is made on
    // the inflated size.
    ASSERT_LT(readWholeFile(path).size(), 1u << 20);
    ByteBuffer out;
    EXPECT_FALSE(readZipEntry(path.c_str(), "xl/worksheets/sheet1.xml", &out, 1u << 20));
    EXPECT_EQ(out.data, nullptr);
    // With the limit equal to the inflated size the entry is read in full, and the same buffer is
    // reused after the refusal above.
    ASSERT_TRUE(readZipEntry(path.c_str(), "xl/worksheets/sheet1.xml", &out, 64u << 20));
    EXPECT_EQ(out.length, zeros.size());
}

} // namespace
