/*
 * Tests XmlTokenizer, a push parser fed one byte at a time through parse(), which returns 0 or an
 * event code and ends with finish(). trace() turns a whole input into a compact event string, with
 * each event's payload read from the tokenizer's element, attribute, piTarget and data fields at
 * the moment the event fires. The case table covers tags, attributes, references, CDATA, comments,
 * instructions, the declaration, the byte-order mark, line ends and overflow of the name stack.
 * Further tests check line and column counts, the fields left after an attribute, refusal after an
 * error, and init() starting over.
 */
#include "engine/xmltokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Escapes every byte outside 0x20–0x7E as a lowercase \xNN, so expected traces stay plain ASCII; a
// backslash is escaped too, so a literal one never looks like an escape.
std::string printable(const char* bytes)
{
    std::string out;
    for (const char* p = bytes; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Every event but 0 as "code:payload", separated by spaces. The payload is what a caller reads
// for that event: the element name for starts, the enclosing element for ends, the attribute
// name for attribute starts, the target for instruction starts, the data bytes otherwise.
// An error ends the trace as "code@offset"; otherwise "finish:<code>" closes it.
std::string trace(const std::string& input, size_t stackSize = 2000)
{
    // The caller provides the buffer the tokenizer keeps open element names in; its size caps
    // nesting depth and name length, as the stack cases use.
    std::vector<char> stack(stackSize);
    XmlTokenizer t;
    t.init(stack.data(), stack.size());
    std::string out;
    for (size_t i = 0; i < input.size(); ++i) {
        // Each byte is converted to uint8_t first, so high bytes reach the tokenizer as 128–255
        // rather than negative.
        const int e = t.parse(static_cast<uint8_t>(input[i]));
        // 0 means the byte was taken without an event, which is how most bytes of names and tags
        // pass.
        if (e == 0)
            continue;
        if (!out.empty())
            out += ' ';
        out += std::to_string(e);
        // A negative code is an error: the trace stops with the index of the byte that caused it.
        // For "<a></b>" that is 5, the 'b'.
        if (e < 0)
            return out + "@" + std::to_string(i);
        switch (e) {
        case XmlTokenizer::ElementStart:
        // At an end the element field already names the enclosing element, so the root's end shows
        // an empty payload, as "3:" in the traces.
        case XmlTokenizer::ElementEnd:
            out += ":" + printable(t.element);
            break;
        case XmlTokenizer::AttributeStart:
            // Printed as attribute/element, which shows the attribute is reported within its
            // element.
            out += ":" + printable(t.attribute) + "/" + printable(t.element);
            break;
        case XmlTokenizer::InstructionStart:
            out += ":" + printable(t.piTarget);
            break;
        case XmlTokenizer::InstructionEnd:
        // These ends carry no payload of their own.
        case XmlTokenizer::AttributeEnd:
            break;
        default:
            // Content and data events; one event may carry several bytes, as the CDATA case's "]x"
            // and "]]y" show.
            out += ":" + printable(t.data);
        }
    }
    if (!out.empty())
        out += ' ';
    // finish() reports whether the input formed a whole document. It gives 0 after a closed root
    // and -5 for empty, unclosed or half-written input in the cases below.
    return out + "finish:" + std::to_string(t.finish());
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct Case {
    const char* name;
    std::string input;
    std::string expected;
    // Only the stack cases set this; the rest use the default 2000 bytes.
    size_t stackSize = 2000;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class XmlTokenizerTrace : public ::testing::TestWithParam<Case> {};

TEST_P(XmlTokenizerTrace, GivesTheExpectedEvents)
{
    EXPECT_EQ(trace(GetParam().input, GetParam().stackSize), GetParam().expected);
}

// In the expected traces, 1 and 3 open and close elements and 2 carries content. 4, 5 and 6 are an
// attribute's start, value bytes and end, and 7, 8 and 9 an instruction's start, data and end.
// Errors seen are -1 for bytes not allowed there and -2 when the name stack is full. They also
// include -3 for an end tag naming another element and -4 for a bad character or entity reference.
// References come out as UTF-8 bytes, and a CR or CR LF becomes one line feed. Comments, the XML
// declaration and the document type give no events, but an instruction inside the document type
// does.
const Case kCases[] = {
    // Elements and their ends.
    {"SelfClosingRoot", "<a/>", "1:a 3: finish:0"},
    {"EmptyRoot", "<a></a>", "1:a 3: finish:0"},
    {"SpaceInEndTag", "<a></a >", "1:a 3: finish:0"},
    {"NestedEndNamesParent", "<a><b/><c></c></a>", "1:a 1:b 3:a 1:c 3:a 3: finish:0"},
    {"SpaceAfterName", "<a ><b\t/></a>", "1:a 1:b 3:a 3: finish:0"},
    {"NameCharacters", "<w:p_x-1.2 />", "1:w:p_x-1.2 3: finish:0"},
    {"HighBytesInNames", "<\xC3\xA9t\xC3\xA9/>", "1:\\xc3\\xa9t\\xc3\\xa9 3: finish:0"},
    {"EndTagMismatch", "<a></b>", "1:a -3@5"},
    {"EndTagTooShort", "<abc></ab>", "1:abc -3@9"},
    {"EndTagTooLong", "<ab></abc>", "1:ab -3@8"},
    {"EndTagTooShortBeforeSpace", "<abc></ab >", "1:abc -3@9"},
    {"SecondRoot", "<a/><b/>", "1:a 3: -1@5"},
    {"TextAfterRoot", "<a/>x", "1:a 3: -1@4"},
    {"TextBeforeRoot", "x<a/>", "-1@0"},
    {"UnclosedRoot", "<a>", "1:a finish:-5"},
    {"OpenStartTag", "<a", "finish:-5"},
    {"EmptyInput", "", "finish:-5"},
    {"NulByte", std::string("<a>\0</a>", 8), "1:a -1@3"},
    {"DigitStartsName", "<1a/>", "-1@1"},
    {"BadByteInName", "<a!/>", "-1@2"},
    {"SlashWithoutGreater", "<a/ >", "1:a -1@3"},

    // Attributes.
    {"AttributeWithReference", "<a x='1&amp;2'/>", "1:a 4:x/a 5:1 5:& 5:2 6 3: finish:0"},
    {"AttributeSpacesAroundEquals", "<a x = \"v\" y='w'/>", "1:a 4:x/a 5:v 6 4:y/a 5:w 6 3: finish:0"},
    {"AttributeOtherQuoteInside", "<a x=\"'\"/>", "1:a 4:x/a 5:' 6 3: finish:0"},
    {"AttributeWhiteSpaceBecomesSpace", "<a x='\t\n'/>", "1:a 4:x/a 5:  5:  6 3: finish:0"},
    {"AttributeCrLfIsOneSpace", "<a x='\r\n'/>", "1:a 4:x/a 5:  6 3: finish:0"},
    {"AttributeEmptyValue", "<a x=''/>", "1:a 4:x/a 6 3: finish:0"},
    {"AttributeWithLess", "<a x='<'/>", "1:a 4:x/a -1@6"},
    {"AttributeUnquoted", "<a x=1/>", "1:a 4:x/a -1@5"},
    {"AttributeWithoutValue", "<a x/>", "1:a -1@4"},
    {"AttributeNoSpaceBetween", "<a x='1'y='2'/>", "1:a 4:x/a 5:1 6 -1@8"},

    // Content and references.
    {"ContentBytes", "<a>hi</a>", "1:a 2:h 2:i 3: finish:0"},
    {"GreaterInContent", "<a>></a>", "1:a 2:> 3: finish:0"},
    {"NumericReferences", "<a>&#x41;&#66;</a>", "1:a 2:A 2:B 3: finish:0"},
    {"PredefinedEntities", "<a>&lt;&gt;&amp;&apos;&quot;</a>", "1:a 2:< 2:> 2:& 2:' 2:\" 3: finish:0"},
    {"TwoByteReference", "<a>&#xE9;</a>", "1:a 2:\\xc3\\xa9 3: finish:0"},
    {"ThreeByteReference", "<a>&#xE000;</a>", "1:a 2:\\xee\\x80\\x80 3: finish:0"},
    {"FourByteReference", "<a>&#x1F600;</a>", "1:a 2:\\xf0\\x9f\\x98\\x80 3: finish:0"},
    {"UpperCaseHexDigits", "<a>&#x4a;&#x4A;</a>", "1:a 2:J 2:J 3: finish:0"},
    {"SurrogateReference", "<a>&#xD800;</a>", "1:a -4@10"},
    {"UnknownEntity", "<a>&foo;</a>", "1:a -4@7"},
    {"ZeroReference", "<a>&#0;</a>", "1:a -4@6"},
    {"NonCharacterReference", "<a>&#xFFFE;</a>", "1:a -4@10"},
    {"BeyondUnicodeReference", "<a>&#x110000;</a>", "1:a -4@11"},
    {"DigitsThenLetters", "<a>&#12ab;</a>", "1:a -4@9"},
    {"HexWithoutDigits", "<a>&#x;</a>", "1:a -4@6"},
    {"EmptyReference", "<a>&;</a>", "1:a -4@4"},
    {"EighthReferenceCharacter", "<a>&#x000041;</a>", "1:a -4@11"},
    {"UpperCaseX", "<a>&#X41;</a>", "1:a -4@8"},
    {"ReferenceUnterminated", "<a>&amp </a>", "1:a -1@7"},
    {"ReferenceInAttributeBad", "<a x='&bad;'/>", "1:a 4:x/a -4@10"},

    // CDATA, comments, instructions and the document type.
    {"Cdata", "<a><![CDATA[<&]]></a>", "1:a 2:< 2:& 3: finish:0"},
    {"CdataWithBrackets", "<a><![CDATA[]x]]]y]]>]]></a>", "1:a 2:]x 2:] 2:]]y 2:] 2:] 2:> 3: finish:0"},
    {"CdataBadKeyword", "<a><![CDATX[", "1:a -1@10"},
    {"CommentsEverywhere", "<!-- x --><a><!-- <b> - --></a><!-- y -->", "1:a 3: finish:0"},
    {"CommentDoubleDashInside", "<a><!-- a--b --></a>", "1:a -1@11"},
    {"InstructionInContent", "<a><?pi some data?></a>",
     "1:a 7:pi 8:s 8:o 8:m 8:e 8:  8:d 8:a 8:t 8:a 9 3: finish:0"},
    {"InstructionQuestionInBody", "<a><?pi ?x?></a>", "1:a 7:pi 8:?x 9 3: finish:0"},
    {"InstructionWithoutBody", "<a><?pi?></a>", "1:a 7:pi 9 3: finish:0"},
    {"InstructionAfterRoot", "<a/><?pi x?>\n", "1:a 3: 7:pi 8:x 9 finish:0"},
    {"InstructionBeforeRoot", "<?xml version='1.0'?><?pi?><a/>", "7:pi 9 1:a 3: finish:0"},
    {"InstructionNamedXmlLater", "<a><?XmL x?></a>", "1:a -1@8"},
    {"InstructionAtStartBeginningWithX", "<?xsl?><a/>", "-1@3"},
    {"InstructionAtStart", "<?pi?><a/>", "7:pi 9 1:a 3: finish:0"},
    {"Doctype", "<!DOCTYPE a [ <!ENTITY e \"<>\"> <!-- c --> <?pi?> ]><a/>", "7:pi 9 1:a 3: finish:0"},
    {"DoctypeQuotedGreater", "<!DOCTYPE a SYSTEM 'x>y'><a/>", "1:a 3: finish:0"},
    {"DoctypeLowerCase", "<!doctype a><a/>", "-1@2"},

    // The declaration and the byte-order mark.
    {"FullDeclaration", "<?xml version='1.0' encoding='UTF-8' standalone='yes'?><a/>", "1:a 3: finish:0"},
    {"DeclarationDoubleQuotes", "<?xml version=\"1.10\" standalone = \"no\" ?>\n<a/>", "1:a 3: finish:0"},
    {"DeclarationVersionTwo", "<?xml version='2.0'?>", "-1@15"},
    {"DeclarationVersionWithoutDigits", "<?xml version='1.'?>", "-1@17"},
    {"DeclarationEncodingFirst", "<?xml encoding='UTF-8'?>", "-1@6"},
    {"DeclarationEncodingAfterStandalone", "<?xml version='1.0' standalone='no' encoding='x'?>", "-1@36"},
    {"DeclarationEncodingStartsWithDigit", "<?xml version='1.0' encoding='8bit'?>", "-1@30"},
    {"DeclarationStandaloneMaybe", "<?xml version='1.0' standalone='maybe'?>", "-1@32"},
    {"DeclarationNotFirst", " <a/><?xml version='1.0'?>", "1:a 3: -1@10"},
    {"DeclarationAfterSpace", "\n <?xml version='1.0'?><a/>", "1:a 3: finish:0"},
    {"ByteOrderMark", "\xEF\xBB\xBF<a/>", "1:a 3: finish:0"},
    {"ByteOrderMarkBroken", "\xEF\xBB<a/>", "-1@2"},

    // Line ends.
    {"CrLfInContentIsOneLineFeed", "<a>\r\n</a>", "1:a 2:\\x0a 3: finish:0"},
    {"LoneCrInContentIsLineFeed", "<a>\rx</a>", "1:a 2:\\x0a 2:x 3: finish:0"},
    {"CrCrGivesTwoLineFeeds", "<a>\r\r</a>", "1:a 2:\\x0a 2:\\x0a 3: finish:0"},

    // The stack of names.
    {"NameFitsExactly", "<abc/>", "1:abc 3: finish:0", 5},
    {"NameOneTooLong", "<abcd/>", "-2@4", 5},
    {"FirstCharacterDoesNotFit", "<a/>", "-2@1", 2},
    {"AttributeNameOverflows", "<a bcde='1'/>", "1:a -2@6", 7},
    {"InstructionTargetOverflows", "<a><?abcdefgh?></a>", "1:a -2@9", 8},
    {"DeepNesting", repeat("<n>", 100), repeat("1:n ", 9) + "-2@28", 20},
    {"AttributePopFreesItsSpace", "<a bcd='1' efg='2'/>", "1:a 4:bcd/a 5:1 6 4:efg/a 5:2 6 3: finish:0", 8},
};

// Test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(Events, XmlTokenizerTrace, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Line counting and position fields after a complete input.
struct PositionCase {
    const char* name;
    std::string input;
    // Lines start at 1 and each LF, CR or CR LF counts once.
    uint32_t line;
    // Bytes since the last line end, so it is 0 right after one; "<a>\nxy" gives 2.
    uint64_t column;
    // Every byte fed, line ends included: CR LF adds 2 here though it counts as one line.
    uint64_t total;
};

void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlTokenizerPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(XmlTokenizerPosition, CountsLinesColumnsAndBytes)
{
    // 64 bytes leave room for every name in these inputs, so no position case can fail on stack
    // space.
    char stack[64];
    XmlTokenizer t;
    t.init(stack, sizeof(stack));
    for (char c : GetParam().input)
        ASSERT_GE(t.parse(static_cast<uint8_t>(c)), 0);
    EXPECT_EQ(t.line, GetParam().line);
    EXPECT_EQ(t.column, GetParam().column);
    EXPECT_EQ(t.total, GetParam().total);
}

const PositionCase kPositionCases[] = {
    {"OneLine", "<a>xy", 1, 5, 5},
    {"LineFeed", "<a>\nxy", 2, 2, 6},
    {"CrLfCountsOnce", "<a>\r\nxy", 2, 2, 7},
    {"LoneCr", "<a>\rxy", 2, 2, 6},
    {"CrCr", "<a>\r\r", 3, 0, 5},
    {"LfCr", "<a>\n\r", 3, 0, 5},
};

INSTANTIATE_TEST_SUITE_P(Positions, XmlTokenizerPosition, ::testing::ValuesIn(kPositionCases),
                         [](const ::testing::TestParamInfo<PositionCase>& info) {
                             return std::string(info.param.name);
                         });

// The input stops right after the closing quote, so the last event is the attribute's end.
TEST(XmlTokenizer, AttributeNameStaysReadableAtItsEnd)
{
    char stack[64];
    XmlTokenizer t;
    t.init(stack, sizeof(stack));
    int last = 0;
    for (char c : std::string("<w:sz w:val='24'"))
        last = t.parse(static_cast<uint8_t>(c));
    ASSERT_EQ(last, XmlTokenizer::AttributeEnd);
    // Attribute and element names stay readable after AttributeEnd, and data still holds the last
    // value byte "4", since "24" was delivered byte by byte.
    EXPECT_STREQ(t.attribute, "w:val");
    EXPECT_STREQ(t.element, "w:sz");
    EXPECT_STREQ(t.data, "4");
}

// "</b" already mismatches "<a>", so every byte after it, even a correct "</a>", gets an error.
TEST(XmlTokenizer, RefusesEveryByteAfterAnError)
{
    char stack[64];
    XmlTokenizer t;
    t.init(stack, sizeof(stack));
    for (char c : std::string("<a></b"))
        t.parse(static_cast<uint8_t>(c));
    for (char c : std::string("></a>"))
        EXPECT_LT(t.parse(static_cast<uint8_t>(c)), 0);
    // finish() still reports the document as incomplete rather than clearing the error.
    EXPECT_EQ(t.finish(), XmlTokenizer::IncompleteDocument);
}

// A document left open at "<inner" on the shared buffer must not affect the next one.
TEST(XmlTokenizer, InitStartsOverOnTheSameStack)
{
    char stack[64];
    XmlTokenizer t;
    t.init(stack, sizeof(stack));
    for (char c : std::string("<outer><inner"))
        t.parse(static_cast<uint8_t>(c));
    // init() resets line, byte count and stack length and points element back at the buffer start,
    // dropping both open names.
    t.init(stack, sizeof(stack));
    EXPECT_EQ(t.line, 1u);
    EXPECT_EQ(t.total, 0u);
    EXPECT_EQ(t.stackLength, 0u);
    EXPECT_EQ(t.element, stack);
    int last = 0;
    for (char c : std::string("<b/>"))
        last = t.parse(static_cast<uint8_t>(c));
    // "<b/>" then parses as a fresh root that ends at once, and finish() accepts it.
    EXPECT_EQ(last, XmlTokenizer::ElementEnd);
    EXPECT_EQ(t.finish(), 0);
}

} // namespace
