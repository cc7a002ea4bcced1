#pragma once

#include <QFont>
#include <QMap>
#include <QString>

#include <cstdint>

class QFontMetrics;

// Measures words for the line wrapping of .docx text. Each extraction owns one, so metrics are
// never shared between threads and never outlive the application object. Without a
// QGuiApplication no font can be measured: widths are then estimated from the character count.
class defaultFont {
public:
    static constexpr int kDefaultSize = 11;
    // Word allows no larger point size; a document cannot ask for more metrics than this.
    static constexpr int kMaxSize = 1638;

    defaultFont();
    virtual ~defaultFont();
    defaultFont(const defaultFont&) = delete;
    defaultFont& operator=(const defaultFont&) = delete;

    // Makes points (clamped to 1..kMaxSize) the size that width measures.
    void setSize(int points);
    // Pixel width of UTF-8 text at the current size.
    int width(const char* utf8, int length) const;
    // True when widths come from real font metrics rather than the estimate.
    bool measures() const { return current != nullptr; }

    QString family;
    int32_t size;
    QFont font;
    QFontMetrics* current;
    QMap<int, QFontMetrics*> cache;
};
