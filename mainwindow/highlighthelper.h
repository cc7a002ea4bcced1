#pragma once

class QString;
class SyntaxHighlighter;

// One marking pass over a block; it sets formats on the owner's current block.
class HighlightHelper
{
public:
    virtual ~HighlightHelper() = default;
    virtual void highlight(SyntaxHighlighter &owner, const QString &text) = 0;

protected:
    HighlightHelper() = default;
    HighlightHelper(const HighlightHelper &) = default;
    HighlightHelper &operator=(const HighlightHelper &) = default;
};
