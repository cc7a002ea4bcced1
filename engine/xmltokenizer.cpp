/*
 * Tokenizes XML one byte at a time. parse refuses NUL, folds CR, LF and CRLF into one '\n' while
 * counting lines and columns, and hands the byte to step, a state machine that returns None or an
 * event (element start and end, attribute start, value and end, content, instruction start,
 * content and end); a negative return is an error, after which every further byte is refused. Open
 * element names, the current attribute name and the instruction target live as NUL-separated
 * strings in the caller's buffer, with element, attribute and piTarget pointing into it. data
 * holds the one to four bytes of the latest value or content event, references already decoded to
 * UTF-8. init must run first; finish tells whether the root element was closed.
 */
#include "engine/xmltokenizer.h"

#include <cstring>

namespace {

enum State : int32_t {
    Keyword = 0,
    AttributeName = 1,
    AfterAttributeName = 2,
    BeforeAttributeValue = 3,
    QuotedValue = 4,
    AttributeReference = 5,
    Cdata = 6,
    CdataOneBracket = 7,
    CdataTwoBrackets = 8,
    CommentOpenFirstDash = 9,
    CommentOpenSecondDash = 10,
    CommentBody = 11,
    CommentOneDash = 12,
    CommentTwoDashes = 13,
    Doctype = 14,
    DoctypeQuoted = 15,
    DoctypeLess = 16,
    DoctypeLessBang = 17,
    DoctypeDeclaration = 18,
    ElementName = 19,
    InStartTag = 20,
    AfterAttributeValue = 21,
    SlashInStartTag = 22,
    AfterEncodingWord = 23,
    BeforeEncodingValue = 24,
    EncodingFirst = 25,
    EncodingName = 26,
    AfterEndTagOpen = 27,
    EndTagName = 28,
    EndTagSpace = 29,
    DocumentStart = 30,
    LessAtStart = 31,
    LessBeforeRoot = 32,
    LessInElement = 33,
    LessAfterRoot = 34,
    BangBeforeRoot = 35,
    BangInElement = 36,
    QuestionAtStart = 37,
    SpaceAtStart = 38,
    BeforeRoot = 39,
    ElementContent = 40,
    ContentReference = 41,
    AfterRoot = 42,
    InstructionOpen = 43,
    InstructionTarget = 44,
    InstructionBody = 45,
    InstructionQuestion = 46,
    TargetQuestion = 47,
    AfterStandaloneWord = 48,
    BeforeStandaloneValue = 49,
    StandaloneValue = 50,
    StandaloneQuote = 51,
    AfterVersionWord = 52,
    BeforeVersionValue = 53,
    VersionFirstDigit = 54,
    VersionDigits = 55,
    AfterXmlWord = 56,
    BeforeVersionWord = 57,
    AfterVersion = 58,
    SpaceAfterVersion = 59,
    AfterEncoding = 60,
    SpaceAfterEncoding = 61,
    AfterStandalone = 62,
    DeclarationQuestion = 63,
    // Not one of the document states: after an error every further byte is refused.
    Failed = 64,
};

// Longest reference name that fits in data with its NUL.
constexpr uint32_t kMaxReferenceLength = 7;

// Only tab, LF and space: parse has already turned every CR into LF, so CR never reaches step.
bool isSpace(uint8_t b) { return b == '\t' || b == '\n' || b == ' '; }
bool isLetter(uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
bool isDigit(uint8_t b) { return b >= '0' && b <= '9'; }
// Every byte from 0x80 up counts, so names in UTF-8 pass without being decoded.
bool isNameStart(uint8_t b) { return isLetter(b) || b == ':' || b == '_' || b >= 0x80; }
bool isNameChar(uint8_t b) { return isNameStart(b) || b == '-' || b == '.' || isDigit(b); }
// Letters cover the x of a hexadecimal reference; the closing ';' is not in the set.
bool isReferenceChar(uint8_t b) { return isLetter(b) || isDigit(b) || b == '#'; }
bool isQuote(uint8_t b) { return b == '"' || b == '\''; }

// -1 for any byte that is not a hexadecimal digit.
int hexValue(uint8_t b)
{
    if (isDigit(b))
        return b - '0';
    if (b >= 'a' && b <= 'f')
        return b - 'a' + 10;
    if (b >= 'A' && b <= 'F')
        return b - 'A' + 10;
    return -1;
}

// Parses the digits of a numeric reference; -1 when they are missing, trailing or too large.
int64_t parseCodePoint(const char* digits, int base)
{
    if (*digits == 0)
        return -1;
    int64_t value = 0;
    for (const char* p = digits; *p; ++p) {
        const int d = base == 16 ? hexValue(uint8_t(*p)) : (isDigit(uint8_t(*p)) ? *p - '0' : -1);
        if (d < 0)
            return -1;
        value = value * base + d;
        // Checked after each digit, so value stays at most 0x10FFFF * 16 + 15 and cannot overflow;
        // "110000" in base 16 fails at its sixth digit.
        if (value > 0x10FFFF)
            return -1;
    }
    return value;
}

bool isAllowedCodePoint(int64_t c)
{
    // Zero, surrogates, 0xFFFE, 0xFFFF and the -1 of a failed parse are all refused, so a decoded
    // reference never puts a NUL into data.
    return c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
}

} // namespace

// Resets every field, then makes stack[0] the NUL below the first name, so element, attribute and
// piTarget start as empty strings. A buffer smaller than 3 bytes makes the first pushName fail
// with StackFull.
void XmlTokenizer::init(char* stackBuffer, uint64_t size)
{
    *this = XmlTokenizer();
    stack = stackBuffer;
    stackSize = size;
    line = 1;
    if (size > 0)
        stack[0] = 0;
    element = attribute = piTarget = stackBuffer;
    state = DocumentStart;
}

int XmlTokenizer::finish() const
{
    // Only AfterRoot counts as complete: the root element closed, followed at most by whitespace,
    // comments or instructions.
    return state == AfterRoot ? None : IncompleteDocument;
}

int XmlTokenizer::parse(uint8_t byte)
{
    if (state == Failed)
        return SyntaxError;
    // A NUL could not be told apart from the separators of the name stack or the end of data, so
    // it fails the document.
    if (byte == 0) {
        state = Failed;
        return SyntaxError;
    }
    // total counts every byte accepted here, the swallowed LF of a CRLF included.
    ++total;
    // An LF right after a CR is swallowed, so CRLF is one line: "\r\n" gives one '\n', "\r\r"
    // gives two.
    if (byte == skipByte) {
        skipByte = 0;
        return None;
    }
    // Set again for every byte, so only the byte directly after a CR is ever skipped.
    skipByte = byte == '\r' ? '\n' : 0;
    if (byte == '\r' || byte == '\n') {
        ++line;
        column = 0;
        byte = '\n';
    } else {
        ++column;
    }
    const int event = step(byte);
    if (event < 0)
        state = Failed;
    return event;
}

// Starts a new name one byte past the NUL that ends the top name, so names are separated by single
// NULs and stackLength always indexes the NUL ending the top name. With an empty stack, pushing
// 'r' gives NUL r NUL and stackLength 2; room is needed for that NUL, the byte and the new NUL.
int XmlTokenizer::pushName(uint8_t b, char** start)
{
    if (!(stackLength + 2 < stackSize))
        return StackFull;
    ++stackLength;
    *start = stack + stackLength;
    stack[stackLength] = char(b);
    ++stackLength;
    stack[stackLength] = 0;
    return None;
}

// Overwrites the NUL at stackLength with the byte and writes a new NUL after it.
int XmlTokenizer::appendName(uint8_t b)
{
    if (!(stackLength + 1 < stackSize))
        return StackFull;
    stack[stackLength] = char(b);
    ++stackLength;
    stack[stackLength] = 0;
    return None;
}

// Drops a name and everything above it by moving stackLength back to the NUL before it; the bytes
// stay in place until the next pushName, which is why attribute can still be read at AttributeEnd.
void XmlTokenizer::popTo(const char* nameStart)
{
    stackLength = uint64_t(nameStart - stack) - 1;
}

// Pops the top element name and points element at the name below it. Stack NUL row NUL c NUL with
// stackLength 6 walks back to 'c' at 5, sets stackLength 4 and element to "row" at 1; popping
// "row" then leaves stackLength 0 and element on the empty string at stack[0].
int XmlTokenizer::closeElement(bool checkName)
{
    // After matching an end tag, element has advanced over the name; it must sit on its NUL.
    if (checkName && *element != 0)
        return EndTagMismatch;
    uint64_t start = stackLength;
    while (stack[start - 1] != 0)
        --start;
    stackLength = start - 1;
    uint64_t below = stackLength;
    while (below > 0 && stack[below - 1] != 0)
        --below;
    element = stack + (stackLength == 0 ? 0 : below);
    return ElementEnd;
}

void XmlTokenizer::setData(uint8_t a)
{
    data[0] = char(a);
    data[1] = 0;
}

void XmlTokenizer::setData(uint8_t a, uint8_t b)
{
    data[0] = char(a);
    data[1] = char(b);
    data[2] = 0;
}

void XmlTokenizer::setData(uint8_t a, uint8_t b, uint8_t c)
{
    data[0] = char(a);
    data[1] = char(b);
    data[2] = char(c);
    data[3] = 0;
}

// Keyword then matches the rest of word byte by byte and moves to after once the word's NUL is
// reached.
void XmlTokenizer::startKeyword(const char* word, int32_t after)
{
    keyword = word;
    nextState = after;
    state = Keyword;
}

void XmlTokenizer::clearReference()
{
    data[0] = 0;
    refLength = 0;
}

// References are gathered in data itself; a name longer than kMaxReferenceLength, such as
// "#x1F6000", fails before the ';' arrives.
int XmlTokenizer::appendReference(uint8_t b)
{
    if (refLength >= kMaxReferenceLength)
        return BadReference;
    data[refLength++] = char(b);
    data[refLength] = 0;
    return None;
}

// Tries the five predefined names, then "#digits" or "#xhex"; only a lowercase x selects
// hexadecimal, so "#X41" fails as a decimal. The code point is written back into data as UTF-8:
// "#233" is 0xE9, stored as the two bytes 0xC3 0xA9. On success the given event is returned
// unchanged.
int XmlTokenizer::resolveReference(int event)
{
    static const struct {
        const char* name;
        char value;
    } kEntities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto& entity : kEntities) {
        if (std::strcmp(data, entity.name) == 0) {
            setData(uint8_t(entity.value));
            return event;
        }
    }
    if (data[0] != '#')
        return BadReference;
    const int64_t c = data[1] == 'x' ? parseCodePoint(data + 2, 16) : parseCodePoint(data + 1, 10);
    if (!isAllowedCodePoint(c))
        return BadReference;
    if (c < 0x80) {
        setData(uint8_t(c));
    } else if (c < 0x800) {
        setData(uint8_t(0xC0 | (c >> 6)), uint8_t(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        setData(uint8_t(0xE0 | (c >> 12)), uint8_t(0x80 | ((c >> 6) & 0x3F)), uint8_t(0x80 | (c & 0x3F)));
    } else {
        data[0] = char(0xF0 | (c >> 18));
        data[1] = char(0x80 | ((c >> 12) & 0x3F));
        data[2] = char(0x80 | ((c >> 6) & 0x3F));
        data[3] = char(0x80 | (c & 0x3F));
        data[4] = 0;
    }
    return event;
}

int XmlTokenizer::step(uint8_t b)
{
    switch (state) {
    // Every byte must equal the next character of the expected word; startKeyword sets the word
    // and the state that follows it.
    case Keyword:
        if (b != uint8_t(*keyword))
            return SyntaxError;
        if (*++keyword == 0)
            state = nextState;
        return None;

    case AttributeName:
        if (isNameChar(b))
            return appendName(b);
        // AttributeStart is given only once the name has ended, so the whole name is on the stack
        // at that event.
        if (isSpace(b)) {
            state = AfterAttributeName;
            return AttributeStart;
        }
        if (b == '=') {
            state = BeforeAttributeValue;
            return AttributeStart;
        }
        return SyntaxError;

    case AfterAttributeName:
        if (isSpace(b))
            return None;
        if (b == '=') {
            state = BeforeAttributeValue;
            return None;
        }
        return SyntaxError;

    case BeforeAttributeValue:
        if (isSpace(b))
            return None;
        // Only quoted values are accepted; the matching quote ends the value, so the other kind
        // may appear inside it.
        if (isQuote(b)) {
            quote = b;
            data[0] = 0; // an empty value leaves no bytes of an earlier event behind
            state = QuotedValue;
            return None;
        }
        return SyntaxError;

    case QuotedValue:
        // At the closing quote the attribute name is popped; AttributeEnd leaves data holding the
        // bytes of the value's last event, or nothing for an empty value.
        if (b == quote) {
            popTo(attribute);
            state = AfterAttributeValue;
            return AttributeEnd;
        }
        // A raw '<' is refused inside a value.
        if (b == '<')
            return SyntaxError;
        if (b == '&') {
            state = AttributeReference;
            clearReference();
            return None;
        }
        // Each byte of a value is its own AttributeValue event, with tab and newline turned into a
        // space.
        setData(isSpace(b) ? ' ' : b);
        return AttributeValue;

    case AttributeReference:
        if (isReferenceChar(b))
            return appendReference(b);
        if (b == ';') {
            state = QuotedValue;
            return resolveReference(AttributeValue);
        }
        return SyntaxError;

    // CDATA bytes are passed on as Content one at a time; ']' is held back until it is known
    // whether "]]>" ends the section.
    case Cdata:
        if (b == ']') {
            state = CdataOneBracket;
            return None;
        }
        setData(b);
        return Content;

    case CdataOneBracket:
        if (b == ']') {
            state = CdataTwoBrackets;
            return None;
        }
        // One held bracket and a byte that does not continue the terminator: "]x" is given as one
        // event.
        state = Cdata;
        setData(']', b);
        return Content;

    case CdataTwoBrackets:
        // A third ']' gives out the oldest held one and keeps two held: "]]]>" yields "]" and then
        // ends the section.
        if (b == ']') {
            setData(']');
            return Content;
        }
        if (b == '>') {
            state = ElementContent;
            return None;
        }
        state = Cdata;
        setData(']', ']', b);
        return Content;

    case CommentOpenFirstDash:
        if (b != '-')
            return SyntaxError;
        state = CommentOpenSecondDash;
        return None;

    case CommentOpenSecondDash:
        if (b != '-')
            return SyntaxError;
        state = CommentBody;
        return None;

    // Comment text is dropped without events; only dashes are tracked.
    case CommentBody:
        if (b == '-')
            state = CommentOneDash;
        return None;

    case CommentOneDash:
        state = b == '-' ? CommentTwoDashes : CommentBody;
        return None;

    case CommentTwoDashes:
        // Two dashes inside a comment must be its end: "--x" is a syntax error. After "-->" the
        // state goes back to nextState, set by whoever opened the comment.
        if (b != '>')
            return SyntaxError;
        state = nextState;
        return None;

    // The document type declaration is skipped without events. Quoted literals are skipped whole
    // so a '>' inside them does not end it, and a '<' begins an internal part: an instruction, a
    // comment or a declaration. The first unquoted '>' outside those parts ends it.
    case Doctype:
        if (isQuote(b)) {
            quote = b;
            nextState = Doctype;
            state = DoctypeQuoted;
        } else if (b == '<') {
            state = DoctypeLess;
        } else if (b == '>') {
            state = BeforeRoot;
        }
        return None;

    case DoctypeQuoted:
        if (b == quote)
            state = nextState;
        return None;

    case DoctypeLess:
        if (b == '?') {
            nextState = Doctype;
            state = InstructionOpen;
            return None;
        }
        if (b == '!') {
            state = DoctypeLessBang;
            return None;
        }
        return SyntaxError;

    case DoctypeLessBang:
        // "<!-" must continue as a comment; any other byte starts a markup declaration, skipped up
        // to its unquoted '>'.
        if (b == '-') {
            nextState = Doctype;
            state = CommentOpenSecondDash;
        } else {
            state = DoctypeDeclaration;
        }
        return None;

    case DoctypeDeclaration:
        if (isQuote(b)) {
            quote = b;
            nextState = DoctypeDeclaration;
            state = DoctypeQuoted;
        } else if (b == '>') {
            state = Doctype;
        }
        return None;

    // ElementStart is given when the name ends, before any attribute is read, so a consumer sees
    // the element first and its attributes after; "<a/>" gives ElementStart at the '/' and
    // ElementEnd at the '>'.
    case ElementName:
        if (isNameChar(b))
            return appendName(b);
        if (isSpace(b))
            state = InStartTag;
        else if (b == '/')
            state = SlashInStartTag;
        else if (b == '>')
            state = ElementContent;
        else
            return SyntaxError;
        return ElementStart;

    case InStartTag:
        if (isSpace(b))
            return None;
        if (b == '/') {
            state = SlashInStartTag;
            return None;
        }
        if (b == '>') {
            state = ElementContent;
            return None;
        }
        // An attribute name is pushed above the element name and stays there until its value
        // closes.
        if (isNameStart(b)) {
            state = AttributeName;
            return pushName(b, &attribute);
        }
        return SyntaxError;

    case AfterAttributeValue:
        // A value must be followed by whitespace, '/' or '>': a="1"b="2" is refused.
        if (isSpace(b)) {
            state = InStartTag;
            return None;
        }
        if (b == '/') {
            state = SlashInStartTag;
            return None;
        }
        if (b == '>') {
            state = ElementContent;
            return None;
        }
        return SyntaxError;

    case SlashInStartTag:
        if (b != '>')
            return SyntaxError;
        // A self-closing tag pops its own name; closing the root this way moves on to AfterRoot.
        closeElement(false);
        state = stackLength == 0 ? AfterRoot : ElementContent;
        return ElementEnd;

    case AfterEncodingWord:
        if (isSpace(b))
            return None;
        if (b == '=') {
            state = BeforeEncodingValue;
            return None;
        }
        return SyntaxError;

    case BeforeEncodingValue:
        if (isSpace(b))
            return None;
        if (isQuote(b)) {
            quote = b;
            state = EncodingFirst;
            return None;
        }
        return SyntaxError;

    case EncodingFirst:
        // The encoding name must start with a letter; it is checked but not stored.
        if (!isLetter(b))
            return SyntaxError;
        state = EncodingName;
        return None;

    case EncodingName:
        if (isLetter(b) || isDigit(b) || b == '-' || b == '.' || b == '_')
            return None;
        if (b == quote) {
            state = AfterEncoding;
            return None;
        }
        return SyntaxError;

    // The end tag is compared with the open element's name while it is read, moving element along;
    // the first differing byte fails at once.
    case AfterEndTagOpen:
        if (!isNameStart(b))
            return SyntaxError;
        state = EndTagName;
        if (uint8_t(*element) != b)
            return EndTagMismatch;
        ++element;
        return None;

    case EndTagName:
        // With "row" open, "</rows>" fails at the 's', which meets the name's NUL, and "</ro>"
        // fails at the '>', where closeElement finds element still on 'w'.
        if (isNameChar(b)) {
            if (uint8_t(*element) != b)
                return EndTagMismatch;
            ++element;
            return None;
        }
        if (isSpace(b)) {
            // A space after the name closes the element at once; EndTagSpace only waits for the
            // '>' and gives no further event.
            state = EndTagSpace;
            return closeElement(true);
        }
        if (b == '>') {
            const int event = closeElement(true);
            state = stackLength == 0 ? AfterRoot : ElementContent;
            return event;
        }
        return SyntaxError;

    case EndTagSpace:
        if (isSpace(b))
            return None;
        if (b == '>') {
            state = stackLength == 0 ? AfterRoot : ElementContent;
            return None;
        }
        return SyntaxError;

    // The first byte may be whitespace, '<', or 0xEF, which must be followed by the rest of the
    // keyword given to startKeyword.
    case DocumentStart:
        if (isSpace(b)) {
            state = SpaceAtStart;
            return None;
        }
        if (b == 0xEF) {
            startKeyword("\xBB\xBF", SpaceAtStart);
            return None;
        }
        if (b == '<') {
            state = LessAtStart;
            return None;
        }
        return SyntaxError;

    case LessAtStart:
        if (b == '!') {
            state = BangBeforeRoot;
            return None;
        }
        // Only at the document's first '<', after optional whitespace, can '?' begin the XML
        // declaration.
        if (b == '?') {
            state = QuestionAtStart;
            return None;
        }
        if (isNameStart(b)) {
            state = ElementName;
            return pushName(b, &element);
        }
        return SyntaxError;

    // Between prolog and root no end tag can appear; a '<' starts a comment, doctype, instruction
    // or the root element.
    case LessBeforeRoot:
        if (b == '!') {
            state = BangBeforeRoot;
            return None;
        }
        if (b == '?') {
            nextState = BeforeRoot;
            state = InstructionOpen;
            return None;
        }
        if (isNameStart(b)) {
            state = ElementName;
            return pushName(b, &element);
        }
        return SyntaxError;

    case LessInElement:
        if (b == '!') {
            state = BangInElement;
            return None;
        }
        if (b == '?') {
            nextState = ElementContent;
            state = InstructionOpen;
            return None;
        }
        if (b == '/') {
            state = AfterEndTagOpen;
            return None;
        }
        if (isNameStart(b)) {
            state = ElementName;
            return pushName(b, &element);
        }
        return SyntaxError;

    // After the root only comments and instructions may follow; a second root element is refused.
    case LessAfterRoot:
        if (b == '!') {
            nextState = AfterRoot;
            state = CommentOpenFirstDash;
            return None;
        }
        if (b == '?') {
            nextState = AfterRoot;
            state = InstructionOpen;
            return None;
        }
        return SyntaxError;

    case BangBeforeRoot:
        if (b == '-') {
            nextState = BeforeRoot;
            state = CommentOpenSecondDash;
            return None;
        }
        // A doctype is accepted only before the root element.
        if (b == 'D') {
            startKeyword("OCTYPE", Doctype);
            return None;
        }
        return SyntaxError;

    case BangInElement:
        if (b == '-') {
            nextState = ElementContent;
            state = CommentOpenSecondDash;
            return None;
        }
        // CDATA sections are accepted only inside an element.
        if (b == '[') {
            startKeyword("CDATA[", Cdata);
            return None;
        }
        return SyntaxError;

    // Here a target beginning with 'x' is taken as the XML declaration and must continue "ml" and
    // whitespace; other targets make an ordinary instruction.
    case QuestionAtStart:
        if (b == 'x') {
            startKeyword("ml", AfterXmlWord);
            return None;
        }
        if (isNameStart(b)) {
            nextState = BeforeRoot;
            state = InstructionTarget;
            return pushName(b, &piTarget);
        }
        return SyntaxError;

    case SpaceAtStart:
        if (isSpace(b))
            return None;
        if (b == '<') {
            state = LessAtStart;
            return None;
        }
        return SyntaxError;

    case BeforeRoot:
        if (isSpace(b))
            return None;
        if (b == '<') {
            state = LessBeforeRoot;
            return None;
        }
        return SyntaxError;

    // Each content byte is its own Content event; '>' is passed on as text, and references arrive
    // decoded.
    case ElementContent:
        if (b == '<') {
            state = LessInElement;
            return None;
        }
        if (b == '&') {
            state = ContentReference;
            clearReference();
            return None;
        }
        setData(b);
        return Content;

    case ContentReference:
        if (isReferenceChar(b))
            return appendReference(b);
        if (b == ';') {
            state = ElementContent;
            return resolveReference(Content);
        }
        return SyntaxError;

    case AfterRoot:
        if (isSpace(b))
            return None;
        if (b == '<') {
            state = LessAfterRoot;
            return None;
        }
        return SyntaxError;

    case InstructionOpen:
        if (!isNameStart(b))
            return SyntaxError;
        state = InstructionTarget;
        return pushName(b, &piTarget);

    // InstructionStart comes when the target ends. A target spelled xml in any case is refused
    // here, since only the declaration at the start may use it: "<?XmL ...?>" fails.
    case InstructionTarget:
        if (isNameChar(b))
            return appendName(b);
        if (isSpace(b))
            state = InstructionBody;
        else if (b == '?')
            state = TargetQuestion;
        else
            return SyntaxError;
        if ((piTarget[0] | 0x20) == 'x' && (piTarget[1] | 0x20) == 'm' && (piTarget[2] | 0x20) == 'l'
            && piTarget[3] == 0)
            return SyntaxError;
        return InstructionStart;

    // Instruction text goes out byte by byte; a '?' is held until the next byte shows whether it
    // ends the instruction.
    case InstructionBody:
        if (b == '?') {
            state = InstructionQuestion;
            return None;
        }
        setData(b);
        return InstructionContent;

    case InstructionQuestion:
    case TargetQuestion:
        // "?>" pops the target, resets piTarget to the empty string and returns to the state that
        // opened the instruction. A target directly followed by '?' must end there: "<?pi?>"
        // passes, "<?pi?x" fails; in the body, "?x" is passed on as two bytes.
        if (b == '>') {
            popTo(piTarget);
            piTarget = stack;
            state = nextState;
            return InstructionEnd;
        }
        if (state == TargetQuestion)
            return SyntaxError;
        state = InstructionBody;
        setData('?', b);
        return InstructionContent;

    case AfterStandaloneWord:
        if (isSpace(b))
            return None;
        if (b == '=') {
            state = BeforeStandaloneValue;
            return None;
        }
        return SyntaxError;

    case BeforeStandaloneValue:
        if (isSpace(b))
            return None;
        if (isQuote(b)) {
            quote = b;
            state = StandaloneValue;
            return None;
        }
        return SyntaxError;

    // standalone accepts only yes or no, closed by the same quote that opened it.
    case StandaloneValue:
        if (b == 'y') {
            startKeyword("es", StandaloneQuote);
            return None;
        }
        if (b == 'n') {
            startKeyword("o", StandaloneQuote);
            return None;
        }
        return SyntaxError;

    case StandaloneQuote:
        if (b != quote)
            return SyntaxError;
        state = AfterStandalone;
        return None;

    case AfterVersionWord:
        if (isSpace(b))
            return None;
        if (b == '=') {
            state = BeforeVersionValue;
            return None;
        }
        return SyntaxError;

    case BeforeVersionValue:
        if (isSpace(b))
            return None;
        // The version must be "1." followed by at least one digit and the opening quote.
        if (isQuote(b)) {
            quote = b;
            startKeyword("1.", VersionFirstDigit);
            return None;
        }
        return SyntaxError;

    case VersionFirstDigit:
        if (!isDigit(b))
            return SyntaxError;
        state = VersionDigits;
        return None;

    case VersionDigits:
        if (isDigit(b))
            return None;
        if (b == quote) {
            state = AfterVersion;
            return None;
        }
        return SyntaxError;

    // "<?xml" must be followed by whitespace and then version, the one pseudo-attribute the
    // declaration requires.
    case AfterXmlWord:
        if (!isSpace(b))
            return SyntaxError;
        state = BeforeVersionWord;
        return None;

    case BeforeVersionWord:
        if (isSpace(b))
            return None;
        if (b == 'v') {
            startKeyword("ersion", AfterVersionWord);
            return None;
        }
        return SyntaxError;

    // After the version come, in this order and each after whitespace, an optional encoding and an
    // optional standalone; '?' may end the declaration at any of these points.
    case AfterVersion:
        if (isSpace(b)) {
            state = SpaceAfterVersion;
            return None;
        }
        if (b == '?') {
            state = DeclarationQuestion;
            return None;
        }
        return SyntaxError;

    case SpaceAfterVersion:
        if (isSpace(b))
            return None;
        if (b == '?') {
            state = DeclarationQuestion;
            return None;
        }
        if (b == 'e') {
            startKeyword("ncoding", AfterEncodingWord);
            return None;
        }
        if (b == 's') {
            startKeyword("tandalone", AfterStandaloneWord);
            return None;
        }
        return SyntaxError;

    case AfterEncoding:
        if (isSpace(b)) {
            state = SpaceAfterEncoding;
            return None;
        }
        if (b == '?') {
            state = DeclarationQuestion;
            return None;
        }
        return SyntaxError;

    case SpaceAfterEncoding:
        if (isSpace(b))
            return None;
        if (b == '?') {
            state = DeclarationQuestion;
            return None;
        }
        if (b == 's') {
            startKeyword("tandalone", AfterStandaloneWord);
            return None;
        }
        return SyntaxError;

    case AfterStandalone:
        if (isSpace(b))
            return None;
        if (b == '?') {
            state = DeclarationQuestion;
            return None;
        }
        return SyntaxError;

    case DeclarationQuestion:
        // The declaration ends only with "?>", after which BeforeRoot takes whitespace, comments,
        // a doctype, instructions or the root.
        if (b != '>')
            return SyntaxError;
        state = BeforeRoot;
        return None;

    // Failed is refused in parse before step runs, so only a state outside the enum lands here.
    default:
        return SyntaxError;
    }
}
