#pragma once

#include "settings/settings_base.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class QIODevice;

// The syntax-styling themes: one XML file per theme in styles/, keyword lists and the
// suffix-to-lexer map from styles_keywords.xml, and the style sheet built from the current
// theme's template (stylesheet.cpp).
class Settings_Style : public Settings_Base
{
public:
    struct Language_t {
        QString name;
        // (word list, class name) in file order; Scintilla keyword set n is the n-th list.
        std::vector<std::pair<QString, QString>> keywords;
    };

    struct Lexer_t {
        struct Style_t {
            enum PendingColor : int { PENDING_FG = 1, PENDING_BG = 2 };

            QString fontName;           // empty: the editor's default
            int32_t fontSize = -1;      // points
            int32_t fontStyle = -1;     // 1 bold, 2 italic
            QString newFontName;        // pending edits, committed by writeStyleFile
            int32_t newFontSize = -1;
            int32_t fontStyleSet = 0;
            int32_t fontStyleClear = 0;
            QString name;
            QString keywordClass;
            int32_t styleID = 0;
            int fgColor = 0;            // 0x00BBGGRR
            int bgColor = 0;
            int pendingColors = 0;      // PendingColor bits
            int newFgColor = 0;
            int newBgColor = 0;
        };

        QString lexer;                  // Scintilla lexer name
        QString name;                   // key in StyleSet_t::lexers; "global" holds window styles
        QString desc;
        QString ext;
        int32_t index = -1;             // position of its LexerType in the file
        bool preprocessor = false;      // styles are applied again at styleID + 64
        Language_t language;
        std::vector<Style_t> styles;
    };

    struct StyleSet_t {
        QString fileName;                            // e.g. "default.xml"
        std::map<QString, Lexer_t> lexers;
        std::map<QString, QString> extensionMap;     // suffix without "." -> lexer name
    };

    struct qssPlaceholder_t {
        int32_t offset = -1;   // byte position of "<0n>" in the template
        int32_t index = 7;     // n - 1; 7 means none
    };

    enum Flags : int32_t {
        FLAG_SAVE_PENDING = 1,
        FLAG_READ_PENDING = 2,
        FLAG_SAVE_BASE = 4,
        FLAG_SAVE_OWN = 16
    };

    // Scintilla knows style numbers 0 to 255; styles outside are dropped when read.
    static constexpr int32_t kMaxStyleID = 255;

    Settings_Style() = default;

    void init();
    // Reads every theme of styles/ (when a folder read is pending). False when a theme or the
    // keyword file could not be read whole; the themes read so far stay.
    bool read() override;
    bool write() override; // themes are written only by saveStyleFile

    // Reads one theme into set, then the keyword file. True when the keyword file ended in an
    // XML error.
    bool readStyleFile(QIODevice *device, StyleSet_t &set);
    // Writes the set, committing its pending edits; true when the writer reported no error.
    bool writeStyleFile(QIODevice *device, StyleSet_t &set);

    bool selectStyle(const QString &fileName);
    bool saveStyleAs(const QString &name, const QString &baseName);
    // False when the target file could not be written whole; a previous file then stays.
    bool saveStyleFile();

    int indexOfStyleSet(const QString &fileName) const;
    const StyleSet_t *findStyleSet(const QString &fileName) const;
    StyleSet_t *findStyleSet(const QString &fileName);

    static Lexer_t *globalLexer(StyleSet_t *set);
    static const Lexer_t *globalLexer(const StyleSet_t *set);
    static Lexer_t::Style_t *findWordsStyle(Lexer_t *lexer, const QString &name);
    static const Lexer_t::Style_t *findWordsStyleConst(const Lexer_t *lexer, const QString &name);
    static const Lexer_t::Style_t *findWordsStyle(const Lexer_t *lexer, const QString &name)
    {
        return findWordsStyleConst(lexer, name);
    }
    static bool hasFontStyle(const Lexer_t::Style_t *style, int bits);
    // out becomes the style's background as "#rrggbb" when the lexer has that style.
    static void styleColorName(QString &out, const QString &name, const Lexer_t *lexer);

    // Adds a lexer called name to the current set, copied from its "cpp" lexer.
    Lexer_t *cppLexer(const QString &name);

    // Style sheet from styles/qss/basestyle_<currentName>.qss (stylesheet.cpp).
    void prepareQss();
    void applyQss();

    // The file names in the styles folder, sorted by name ignoring case.
    static QStringList listStyleFiles();

    std::vector<StyleSet_t> styleSets;
    StyleSet_t *currentSet = nullptr;
    QString currentName;
    QString saveAsName;
    QString saveAsBase;
    QString selectedFile;                 // setting style_set, set by the registry before read
    int32_t flags = FLAG_READ_PENDING;
    std::vector<qssPlaceholder_t> qssPlaceholders;
};
