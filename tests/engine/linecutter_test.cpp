#include "engine/chartables.h"
#include "engine/linecutter.h"
#include "engine/support/linepiece.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* name(LineCutter cutter)
{
    return cutter == LineCutter::Portable ? "portable" : "avx2";
}

std::vector<LineCutter> availableCutters()
{
    std::vector<LineCutter> cutters;
    for (LineCutter c : {LineCutter::Portable, LineCutter::Avx2}) {
        if (lineCutterAvailable(c))
            cutters.push_back(c);
    }
    return cutters;
}

// Cuts a copy of content held in a block of exactly its size, so that the address sanitizer
// catches any read past the end; checks every mask against charClassMask and the content mask
// against the masks, and returns the pieces.
std::vector<Piece> cut(LineCutter cutter, const std::string& content)
{
    auto block = std::make_unique<char[]>(content.size());
    std::copy(content.begin(), content.end(), block.get());
    std::vector<TextIndexLine> lines;
    uint32_t contentMask = 0;
    EXPECT_TRUE(cutLinesWith(cutter, block.get(), content.size(), lines, contentMask));
    std::vector<Piece> pieces;
    uint32_t all = 0;
    for (const TextIndexLine& line : lines) {
        pieces.push_back({line.offset, line.length});
        EXPECT_EQ(line.mask, charClassMask(content.data() + line.offset, line.length))
            << name(cutter) << " line at " << line.offset;
        all |= line.mask;
    }
    EXPECT_EQ(contentMask, all) << name(cutter);
    return pieces;
}

TEST(LineCutterTest, PortableIsAlwaysThere)
{
    EXPECT_TRUE(lineCutterAvailable(LineCutter::Portable));
}

// Each byte value other than LF and NUL, at every lane of a 32-byte block and past it.
TEST(LineCutterTest, EveryByteValueGivesItsClass)
{
    for (LineCutter cutter : availableCutters()) {
        for (int b = 1; b < 256; ++b) {
            if (b == '\n')
                continue;
            for (size_t at = 0; at < 40; at += 3) {
                const std::string line = std::string(at, 'q') + char(b) + "1";
                const std::vector<Piece> expected = {{0, uint32_t(line.size())}, {int32_t(line.size() + 1), 1}};
                ASSERT_EQ(cut(cutter, line + "\nz"), expected)
                    << name(cutter) << " byte " << b << " at " << at;
            }
        }
    }
}

// Lines of every length from 0 to 70 one after another, so that their ends fall on every lane
// of a block, with and without an LF at the end of the buffer.
TEST(LineCutterTest, LineEndsOnEveryLane)
{
    for (LineCutter cutter : availableCutters()) {
        for (bool lastLf : {true, false}) {
            std::string content;
            std::vector<Piece> expected;
            for (int k = 0; k < 300; ++k) {
                const uint32_t length = uint32_t((k * 7) % 71);
                expected.push_back({int32_t(content.size()), length});
                for (uint32_t i = 0; i < length; ++i)
                    content += char(" aB9{_~\xC5" [(i + uint32_t(k)) % 8] + (i % 3 == 0 && i > 0 ? 1 : 0));
                content += '\n';
            }
            if (!lastLf) {
                content.pop_back();
                if (expected.back().length == 0)
                    expected.pop_back();
            }
            EXPECT_EQ(cut(cutter, content), expected) << name(cutter) << (lastLf ? " lf at end" : " no lf at end");
        }
    }
}

// NULs at every lane of a block and lines around the 10000-byte cut give the same pieces on
// every cutter as on the portable one (whose rules the load tests pin down).
TEST(LineCutterTest, NulsAndLongLinesCutAlike)
{
    const std::string nul(1, '\0');
    std::vector<std::string> contents;
    for (size_t at = 0; at < 70; ++at) {
        std::string s = "ab\ncd" + std::string(at, 'x') + nul + "ef\ngh\n";
        contents.push_back(s);
        contents.push_back(std::string(at, 'y') + nul);
        contents.push_back(std::string(at, 'y') + "\n" + nul + nul + "Q\n");
    }
    for (size_t length = 9960; length <= 10040; ++length) {
        contents.push_back(std::string(length, 'w') + "\nnext");
        contents.push_back(std::string(length, 'w'));
        contents.push_back("a\n" + std::string(length, 'W') + "\n");
        contents.push_back(std::string(length, 'v') + nul + std::string(40, 'u') + "\nend");
        std::string mixed = std::string(length, 'm') + std::string(30, '5');
        mixed[length / 3] = '\0';
        contents.push_back(mixed + "\n" + mixed);
    }
    contents.push_back(std::string(25000, '\0'));
    contents.push_back(std::string(30001, 'k') + "\n" + std::string(20000, 'K'));
    for (LineCutter cutter : availableCutters()) {
        for (size_t i = 0; i < contents.size(); ++i)
            ASSERT_EQ(cut(cutter, contents[i]), cut(LineCutter::Portable, contents[i]))
                << name(cutter) << " content " << i;
    }
}

TEST(LineCutterTest, EmptyContentHasNoLines)
{
    for (LineCutter cutter : availableCutters())
        EXPECT_TRUE(cut(cutter, "").empty()) << name(cutter);
}

} // namespace
