#pragma once

#include <cstdint>

// A byte-at-a-time XML reader that never allocates. The caller owns the buffer that holds the
// stack of open names and reads the current names and data bytes from the fields after each event.
struct XmlTokenizer {
    enum Event : int {
        None = 0,
        ElementStart = 1,
        Content = 2,
        ElementEnd = 3,
        AttributeStart = 4,
        AttributeValue = 5,
        AttributeEnd = 6,
        InstructionStart = 7,
        InstructionContent = 8,
        InstructionEnd = 9,
        SyntaxError = -1,
        StackFull = -2,
        EndTagMismatch = -3,
        BadReference = -4,
        IncompleteDocument = -5,
    };

    char* element;
    char data[8];
    char* attribute;
    char* piTarget;
    uint64_t column;
    uint64_t total;
    uint32_t line;
    int32_t state;
    char* stack;
    uint64_t stackSize;
    uint64_t stackLength;
    uint32_t refLength;
    uint32_t quote;
    int32_t nextState;
    uint32_t skipByte;
    const char* keyword;

    void init(char* stackBuffer, uint64_t size);
    int parse(uint8_t byte);
    int finish() const;

private:
    int step(uint8_t b);
    int pushName(uint8_t b, char** start);
    int appendName(uint8_t b);
    void popTo(const char* nameStart);
    int closeElement(bool checkName);
    int resolveReference(int event);
    void setData(uint8_t a);
    void setData(uint8_t a, uint8_t b);
    void setData(uint8_t a, uint8_t b, uint8_t c);
    void startKeyword(const char* word, int32_t after);
    void clearReference();
    int appendReference(uint8_t b);
};
