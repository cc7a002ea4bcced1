/*
 * Tests decodeTextInPlace and its helpers. Each case copies its input into an exactly sized
 * buffer, decodes it in place, and compares the printable forms of the output and the expected
 * bytes. The cases fix how a byte-order mark chooses between UTF-8 and the two UTF-16 byte orders,
 * and how CR and CRLF become LF. They also fix how code points map to Windows-1252, with '?' for
 * the rest, and how binary mode keeps only long enough runs of text. Sweeps push each byte that
 * needs work across every offset of the decoder's block loops. The last tests call detectBom, the
 * single-sequence decoders and toWindows1252 directly, checking the last against Qt's Windows-1252
 * codec.
 */
#include "engine/chartables.h"
#include "engine/textdecoder.h"

#include <gtest/gtest.h>

#include <QTextCodec>

#include <string>
#include <vector>

namespace {

// Builds a byte string from ints so that high bytes and embedded NULs can be written inline; each
// int is narrowed to char, so only 0 to 255 are meaningful.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(char(b));
    return s;
}

// Decodes a copy of input in a block of exactly input.size() + 1 bytes, so that any read or
// write past the end is caught by the address sanitizer.
std::string decode(const std::string& input, bool binary = true)
{
    std::vector<uint8_t> block(input.begin(), input.end());
    block.push_back(0xEE); // overwritten by the terminating NUL
    // shrink_to_fit asks for capacity equal to size, so the allocation ends right after the NUL
    // slot; the standard makes this a non-binding request.
    block.shrink_to_fit();
    // The length passed excludes the extra slot. The returned length is the decoded size, which
    // the checks below require to be no longer than the input and followed by a NUL.
    const uint64_t length = decodeTextInPlace(block.data(), input.size(), binary);
    EXPECT_LE(length, input.size());
    EXPECT_EQ(block[length], 0) << "no NUL after the text";
    // Only the first length bytes are text; whatever is left past the NUL is leftover input and
    // ignored.
    return std::string(reinterpret_cast<const char*>(block.data()), length);
}

// Renders bytes outside printable ASCII as <XX> hex so a failing comparison shows NULs, control
// bytes and high bytes readably; 'A' followed by 0x0D prints as "A<0D>".
std::string printable(const std::string& s)
{
    std::string out;
    char buf[8];
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(char(c));
        } else {
            // "<XX>" and its NUL take five of the eight bytes of buf.
            std::snprintf(buf, sizeof buf, "<%02X>", c);
            out += buf;
        }
    }
    return out;
}

class TextDecoderTest : public ::testing::Test {
protected:
    // The decoder's mapping tables are filled once for the whole suite before any case runs.
    static void SetUpTestSuite() { initCharTables(); }
};

// One case: a label printed on failure, the raw input bytes, and the bytes the decoder must leave.
struct DecodeCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST_F(TextDecoderTest, DecodesTextInPlace)
{
    const std::string u8 = bytes({0xEF, 0xBB, 0xBF});
    const std::string be = bytes({0xFE, 0xFF});
    const std::string le = bytes({0xFF, 0xFE});
    const std::string longAscii = "0123456789abcdefghijKLMNOPQRST";
    // In binary mode a run of text ended by a control byte survives only if it holds at least five
    // bytes, so "abcde" stays and "abcd" goes. The run at the end of the input is kept at any
    // length, as "xyz" and "gh" show. A kept run that ends in a control byte gets one LF however
    // many control bytes follow. Marked inputs skip the run filter, so UTF-16 and UTF-8 with a
    // mark keep control bytes and NULs. Invalid UTF-8 stays as raw bytes, and a surrogate pair
    // gives one '?' per unit.
    const std::vector<DecodeCase> cases = {
        {"empty", "", ""},
        {"utf8 mark alone", u8, ""},
        {"utf16be mark alone", be, ""},
        {"utf16le mark alone", le, ""},
        {"plain ascii", "hello world", "hello world"},
        {"cr", "A\rB", "A\nB"},
        {"crlf", "A\r\nB", "A\nB"},
        {"lfcr", "A\n\rB", "A\n\nB"},
        {"cr cr lf", "A\r\r\nB", "A\n\nB"},
        {"cr at end", "A\r", "A\n"},
        {"utf8 mark cr", u8 + "A\rB", "A\nB"},
        {"utf8 mark crlf", u8 + "A\r\nB", "A\nB"},
        {"utf8 mark lfcr", u8 + "A\n\rB", "A\n\nB"},
        {"utf16le crlf", le + bytes({0x41, 0, 0x0D, 0, 0x0A, 0, 0x42, 0}), "A\nB"},
        {"utf16le cr", le + bytes({0x41, 0, 0x0D, 0, 0x42, 0}), "A\nB"},
        {"utf16le lfcr", le + bytes({0x41, 0, 0x0A, 0, 0x0D, 0, 0x42, 0}), "A\n\nB"},
        {"utf16le ends in cr", le + bytes({0x41, 0, 0x0D, 0}), "A\n"},
        {"utf16le ends in cr and a stray byte", le + bytes({0x41, 0, 0x0D, 0, 0x42}), "A\nB"},
        {"utf16be crlf", be + bytes({0, 0x41, 0, 0x0D, 0, 0x0A, 0, 0x42}), "A\nB"},
        {"utf16be cr then letter", be + bytes({0, 0x0D, 0, 0x41}), "\nA"},
        {"utf16be lfcr", be + bytes({0, 0x41, 0, 0x0A, 0, 0x0D, 0, 0x42}), "A\n\nB"},
        {"utf16be ends in cr", be + bytes({0, 0x41, 0, 0x0D}), "A\n"},
        {"utf16be odd byte count", be + bytes({0, 0x41, 0x7A}), "Az"},
        {"utf16le euro and cjk", le + bytes({0xAC, 0x20, 0x00, 0x4E, 0xE9, 0x00}), bytes({0x80, '?', 0xE9})},
        {"utf16le surrogate pair", le + bytes({0x3D, 0xD8, 0x00, 0xDE}), "??"},
        {"utf16le nul in the middle", le + bytes({0x41, 0, 0, 0, 0x42, 0}), bytes({'A', 0, 'B'})},
        {"utf16 keeps control characters", le + bytes({0x01, 0, 0x41, 0}), bytes({0x01, 'A'})},
        {"utf8 e acute", bytes({0xC3, 0xA9}), bytes({0xE9})},
        {"utf8 em dash", bytes({0xE2, 0x80, 0x94}), bytes({0x97})},
        {"utf8 cjk", bytes({0xE4, 0xB8, 0x80}), "?"},
        {"utf8 four bytes", bytes({0xF0, 0x9F, 0x98, 0x80}), "?"},
        {"utf8 lone lead then letter", bytes({0xC3, 'A'}), bytes({0xC3, 'A'})},
        {"windows-1252 bytes stay", bytes({0x63, 0x61, 0x66, 0xE9, 0x20}), bytes({0x63, 0x61, 0x66, 0xE9, 0x20})},
        {"lone continuation byte", bytes({'a', 'b', 0x80, 'c'}), bytes({'a', 'b', 0x80, 'c'})},
        {"sequence cut by the end", bytes({'a', 'b', 0xE2, 0x82}), bytes({'a', 'b', 0xE2, 0x82})},
        {"five-byte form", bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), "?"},
        {"utf8 mark euro", u8 + bytes({0xE2, 0x82, 0xAC}), bytes({0x80})},
        {"utf8 mark keeps control characters", u8 + bytes({0x01, 'a'}), bytes({0x01, 'a'})},
        {"binary runs", bytes({0, 1}) + "abcdefg" + bytes({2}) + "hi" + bytes({3}) + "jklmnop", "abcdefg\njklmnop"},
        {"run of exactly five", bytes({1}) + "abcde" + bytes({1}), "abcde\n"},
        {"run of four dropped", bytes({1}) + "abcd" + bytes({1}) + "xyz", "xyz"},
        {"lf counts in a run", "ab\ncde" + bytes({1}), "ab\ncde\n"},
        {"lf from cr does not count", bytes({1}) + "ab\rc" + bytes({1}), ""},
        {"form feed after text", "first line\nsecond" + bytes({0x0C}) + "x", "first line\nsecond\nx"},
        {"nul in the middle of text", bytes({'h', 'e', 'l', 'l', 'o', 0, 'w', 'o', 'r', 'l', 'd'}), "hello\nworld"},
        {"encoded control character", "abcdef" + bytes({0xC2, 0x81}) + "gh", "abcdef\ngh"},
        {"long text after a dropped run", "ab" + bytes({1}) + longAscii, longAscii},
        {"long text after crlf", "x\r\n" + longAscii + "\r\n" + longAscii, "x\n" + longAscii + "\n" + longAscii},
        {"del is a control byte", longAscii + bytes({0x7F}) + "ab", longAscii + "\nab"},
    };
    // Both sides go through printable so a mismatch in a NUL or high byte reads as hex in the
    // failure message.
    for (const DecodeCase& c : cases)
        EXPECT_EQ(printable(decode(c.input)), printable(c.expected)) << c.name;
}

// Text keeps its control bytes, so that line N of the index is line N of the file; only
// binary content is cut into runs.
TEST_F(TextDecoderTest, TextKeepsControlBytesInTheirLines)
{
    // With binary false, NULs, form feeds and short runs stay where they are, while CR folding and
    // UTF-8 decoding still apply.
    const std::vector<DecodeCase> cases = {
        {"form feed after text", "first line\nsecond" + bytes({0x0C}) + "x", "first line\nsecond" + bytes({0x0C}) + "x"},
        {"short run before a form feed", "ab" + bytes({0x0C}) + "cd\ne", "ab" + bytes({0x0C}) + "cd\ne"},
        {"nul in the middle", bytes({'h', 'i', 0, '!'}), bytes({'h', 'i', 0, '!'})},
        {"crlf still made lf", "a" + bytes({0x1B}) + "\r\nb\rc", "a" + bytes({0x1B}) + "\nb\nc"},
        {"utf8 still decoded", bytes({0x01, 0xC3, 0xA9}), bytes({0x01, 0xE9})},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(printable(decode(c.input, false)), printable(c.expected)) << c.name;
}

// The line is longer than any block the decoder could use; every seventh byte varies, so a block
// copied to the wrong place would show.
TEST_F(TextDecoderTest, LongLineDecodesWhole)
{
    std::string line(25000, 'x');
    for (size_t i = 0; i < line.size(); i += 7)
        line[i] = char('a' + i % 26);
    EXPECT_EQ(decode(line), line);
    // The CRLF after 10000 bytes checks that folding still works deep into a long line.
    EXPECT_EQ(decode(std::string(10000, 'q') + "\r\n"), std::string(10000, 'q') + "\n");
}

// Plain text is taken a block at a time: a byte that needs work at every offset of a block,
// with the output 0 to 17 bytes behind the input, before tails of every length.
TEST_F(TextDecoderTest, WorkAtEveryBlockOffset)
{
    // Each special needs work or a decision: CR and CRLF shrink, multi-byte UTF-8 shrinks to one
    // byte, and a lone Windows-1252 byte or lone lead byte is kept as it is.
    const std::vector<DecodeCase> specials = {
        {"cr", "\r", "\n"},
        {"crlf", "\r\n", "\n"},
        {"e acute", bytes({0xC3, 0xA9}), bytes({0xE9})},
        {"euro", bytes({0xE2, 0x82, 0xAC}), bytes({0x80})},
        {"windows-1252 byte", bytes({0xE9}), bytes({0xE9})},
        {"lone lead", bytes({0xC3}), bytes({0xC3})},
    };
    std::string pattern;
    // The repeated pattern is printable ASCII with a tab and an LF and is at least 80 bytes long,
    // so heads of up to 33 bytes and tails of up to 40 can be cut from it.
    while (pattern.size() < 80)
        pattern += "abc\tdef\nGHI ~}|{xyz0123456789-_=+;:'\"<>,./?!@#$%^&*()";
    // Every placement runs both without a mark and after the three-byte UTF-8 mark.
    for (const std::string& mark : {std::string(), bytes({0xEF, 0xBB, 0xBF})}) {
        // Each leading CRLF shrinks by one byte, so behind pairs leave the output that many bytes
        // behind the input when the special is reached.
        for (size_t behind : {0, 1, 5, 15, 16, 17}) {
            for (size_t before = 0; before <= 33; ++before) {
                for (size_t after : {0, 1, 15, 16, 17, 40}) {
                    for (const DecodeCase& c : specials) {
                        const std::string head = pattern.substr(0, before);
                        const std::string tail = pattern.substr(0, after);
                        std::string input = mark, expected;
                        for (size_t i = 0; i < behind; ++i) {
                            input += "\r\n";
                            expected += "\n";
                        }
                        input += head + c.input + tail;
                        expected += head + c.expected + tail;
                        // ASSERT stops at the first failure, so a broken offset reports one
                        // combination rather than thousands.
                        ASSERT_EQ(printable(decode(input)), printable(expected))
                            << c.name << " mark " << mark.size() << " behind " << behind << " before " << before
                            << " after " << after;
                    }
                }
            }
        }
    }
}

// UTF-16 units below 0x100 are taken eight at a time: a unit that needs the decoder at every
// offset of a block, with the output behind the input, before tails of every length, in both
// byte orders and with a stray last byte.
TEST_F(TextDecoderTest, Utf16UnitsAtEveryBlockOffset)
{
    // A special given as UTF-16 code units with the single bytes it must decode to.
    struct Special {
        const char* name;
        std::vector<int> units;
        std::string expected;
    };
    const std::vector<Special> specials = {
        {"cr", {0x0D}, "\n"},
        {"crlf", {0x0D, 0x0A}, "\n"},
        {"e acute", {0xE9}, bytes({0xE9})},
        {"euro", {0x20AC}, bytes({0x80})},
        {"cjk", {0x4E00}, "?"},
        {"just above latin-1", {0x0100}, "?"},
        {"nul", {0x00}, std::string(1, '\0')},
    };
    const std::string pattern = "abc\tdef\nGHI ~}|{xyz0123456789-_=+;:'\"<>,./?!@#";
    for (bool bigEndian : {false, true}) {
        // Widens each ASCII byte to one UTF-16 unit in the current byte order.
        auto wide = [bigEndian](const std::string& text) {
            std::string out;
            for (unsigned char c : text)
                out += bigEndian ? bytes({0, c}) : bytes({c, 0});
            return out;
        };
        // Encodes one unit in the current order: 0x20AC gives 0x20, 0xAC big-endian and 0xAC, 0x20
        // little-endian.
        auto unit = [bigEndian](int u) { return bigEndian ? bytes({u >> 8, u & 0xFF}) : bytes({u & 0xFF, u >> 8}); };
        const std::string mark = bigEndian ? bytes({0xFE, 0xFF}) : bytes({0xFF, 0xFE});
        // Each CR LF unit pair is four input bytes and one output byte, so every pair puts the
        // output three more bytes behind.
        for (size_t behind : {0, 1, 8, 9}) {
            for (size_t before = 0; before <= 17; ++before) {
                for (size_t after : {0, 1, 7, 8, 9, 20}) {
                    for (const Special& c : specials) {
                        for (bool stray : {false, true}) {
                            const std::string head = pattern.substr(0, before);
                            const std::string tail = pattern.substr(0, after);
                            std::string input = mark, expected;
                            for (size_t i = 0; i < behind; ++i) {
                                input += unit(0x0D) + unit(0x0A);
                                expected += "\n";
                            }
                            input += wide(head);
                            for (int u : c.units)
                                input += unit(u);
                            input += wide(tail);
                            expected += head + c.expected + tail;
                            // A final odd byte is kept as one byte, matching the stray-byte cases
                            // in the main table.
                            if (stray) {
                                input += "z";
                                expected += "z";
                            }
                            ASSERT_EQ(printable(decode(input)), printable(expected))
                                << c.name << (bigEndian ? " big-endian" : " little-endian") << " behind " << behind
                                << " before " << before << " after " << after << (stray ? " stray byte" : "");
                        }
                    }
                }
            }
        }
    }
}

// NULs after a control byte are skipped in blocks; runs of every length around a block.
TEST_F(TextDecoderTest, NulRunsOfEveryLength)
{
    // For 1 to 40 NULs: NULs alone give nothing; NULs after text give a single LF; NULs after a
    // leading control byte give none; and the three bytes before the NULs are dropped as too
    // short.
    for (size_t k = 1; k <= 40; ++k) {
        const std::string nuls(k, '\0');
        EXPECT_EQ(decode(nuls), "") << k;
        EXPECT_EQ(decode("abcdef" + nuls + "gh"), "abcdef\ngh") << k;
        EXPECT_EQ(decode(bytes({1}) + nuls + "abcdefgh"), "abcdefgh") << k;
        EXPECT_EQ(decode("abc" + nuls + "defgh" + bytes({1})), "defgh\n") << k;
    }
}

TEST_F(TextDecoderTest, DetectsMarks)
{
    // An input with the mark kind and mark length detectBom must report.
    struct Case {
        std::string input;
        int32_t kind;
        int32_t length;
    };
    // Only a complete mark counts. A truncated UTF-8 mark, a single 0xFE or two 0xFF give BomNone
    // with length 0, and a mark followed by text reports only the mark's own length.
    const std::vector<Case> cases = {
        {bytes({0xEF, 0xBB, 0xBF}), BomUtf8, 3},
        {bytes({0xEF, 0xBB, 0xBF, 'a'}), BomUtf8, 3},
        {bytes({0xFE, 0xFF}), BomUtf16BE, 2},
        {bytes({0xFF, 0xFE, 0x41, 0x00}), BomUtf16LE, 2},
        {bytes({0xEF, 0xBB}), BomNone, 0},
        {bytes({0xFE}), BomNone, 0},
        {bytes({0xFF, 0xFF}), BomNone, 0},
        {"", BomNone, 0},
        {"plain", BomNone, 0},
    };
    for (const Case& c : cases) {
        // length starts at -1 so the check proves detectBom writes 0 when it finds no mark.
        int32_t length = -1;
        const auto* p = reinterpret_cast<const uint8_t*>(c.input.data());
        EXPECT_EQ(detectBom(p, c.input.size(), &length), c.kind) << printable(c.input);
        EXPECT_EQ(length, c.length) << printable(c.input);
        // A null length pointer must be accepted and give the same kind.
        EXPECT_EQ(detectBom(p, c.input.size(), nullptr), c.kind);
    }
    // Without a mark, text is read as UTF-8.
    EXPECT_EQ(decoderForBom(BomNone), &decodeUtf8);
    EXPECT_EQ(decoderForBom(BomUtf8), &decodeUtf8);
    EXPECT_EQ(decoderForBom(BomUtf16BE), &decodeUtf16BE);
    EXPECT_EQ(decoderForBom(BomUtf16LE), &decodeUtf16LE);
}

TEST_F(TextDecoderTest, DecodesUtf8Sequences)
{
    struct Case {
        std::string input;
        int32_t used;
        int32_t codePoint;
    };
    // used is the number of bytes taken, and 0 means no sequence was taken. Overlong forms,
    // surrogates and five-byte leads are accepted. A lone continuation, a continuation replaced by
    // ASCII, or a sequence cut short gives 0.
    const std::vector<Case> cases = {
        {"A", 1, 0x41},
        {bytes({0x7F}), 1, 0x7F},
        {bytes({0xC3, 0xA9}), 2, 0xE9},
        {bytes({0xE2, 0x82, 0xAC}), 3, 0x20AC},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), 4, 0x1F600},
        {bytes({0xC0, 0x80}), 2, 0},            // overlong forms are taken as they are
        {bytes({0xED, 0xA0, 0x80}), 3, 0xD800}, // so are surrogates
        {bytes({0xFC, 0x80, 0x80, 0x80, 0x80}), 5, 0},
        {bytes({0x80}), 0, -1},
        {bytes({0xBF, 0x80}), 0, -1},
        {bytes({0xC3, 0x41}), 0, -1},
        {bytes({0xE2, 0x82, 0x41}), 0, -1},
        {bytes({0xC3}), 0, -1},
        {bytes({0xF0, 0x9F, 0x98}), 0, -1},
    };
    for (const Case& c : cases) {
        int32_t codePoint = -1;
        const auto* p = reinterpret_cast<const uint8_t*>(c.input.data());
        EXPECT_EQ(decodeUtf8(p, c.input.size(), &codePoint), c.used) << printable(c.input);
        // The code point is checked only when a sequence was taken; on failure its value is not
        // part of what this test requires.
        if (c.used > 0) {
            EXPECT_EQ(codePoint, c.codePoint) << printable(c.input);
        }
    }
    // The UTF-16 decoders take two bytes: 0x12, 0x34 reads as 0x1234 big-endian and 0x3412
    // little-endian, and a single byte is too few and gives 0.
    const uint8_t pair[] = {0x12, 0x34};
    int32_t codePoint = 0;
    EXPECT_EQ(decodeUtf16BE(pair, 2, &codePoint), 2);
    EXPECT_EQ(codePoint, 0x1234);
    EXPECT_EQ(decodeUtf16LE(pair, 2, &codePoint), 2);
    EXPECT_EQ(codePoint, 0x3412);
    EXPECT_EQ(decodeUtf16BE(pair, 1, &codePoint), 0);
    EXPECT_EQ(decodeUtf16LE(pair, 1, &codePoint), 0);
}

// Checked against the toolkit's own Windows-1252 codec.
TEST_F(TextDecoderTest, MapsCodePointsToWindows1252)
{
    QTextCodec* codec = QTextCodec::codecForName("windows-1252");
    // Without Qt's codec there is nothing to compare against, so the test stops.
    ASSERT_NE(codec, nullptr);
    int mapped = 0;
    // Bytes 0x80 to 0x9F that the codec maps above 0xFF must come back from toWindows1252. The
    // replacement character 0xFFFD, which marks undefined bytes, is skipped.
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        const char b = char(byte);
        const QString u = codec->toUnicode(&b, 1);
        ASSERT_EQ(u.size(), 1);
        const int32_t codePoint = u.at(0).unicode();
        if (codePoint > 0xFF && codePoint != 0xFFFD) {
            EXPECT_EQ(toWindows1252(codePoint), byte) << std::hex << codePoint;
            ++mapped;
        }
    }
    EXPECT_EQ(mapped, 27);
    // Code points up to 0xFF map to themselves, including 0x80 to 0x9F taken as code points.
    for (int32_t codePoint = 0; codePoint <= 0xFF; ++codePoint)
        EXPECT_EQ(toWindows1252(codePoint), codePoint);
    // Any other code point that the codec does not round-trip to a single byte in 0x80 to 0x9F
    // must give '?'. The round trip guards against the codec's own substitutions.
    for (int32_t codePoint = 0x100; codePoint <= 0xFFFF; ++codePoint) {
        const QString u = QString::fromUcs4(reinterpret_cast<const uint*>(&codePoint), 1);
        const QByteArray b = codec->fromUnicode(u);
        const bool inCodePage = b.size() == 1 && b[0] != '?' && uint8_t(b[0]) >= 0x80 && uint8_t(b[0]) <= 0x9F
                                && codec->toUnicode(b) == u;
        if (!inCodePage) {
            ASSERT_EQ(toWindows1252(codePoint), '?') << std::hex << codePoint;
        }
    }
    // Values far outside Unicode and negative values also give '?'.
    EXPECT_EQ(toWindows1252(0x7FFFFFFF), '?');
    EXPECT_EQ(toWindows1252(-1), '?');
}

} // namespace
