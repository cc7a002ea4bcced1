/*
 * Loads and saves syntax-styling themes as XML. read() lists the styles folder and builds one
 * StyleSet_t per file through readStyleFile, which parses LexerType and WordsStyle elements and
 * then merges the keyword file's Language lists and suffixes into that same set. Because
 * rebuilding styleSets moves its elements, currentSet is dropped first and found again by file
 * name afterwards. Edits wait in the new*, fontStyleSet/Clear and pendingColors fields until
 * commitPending folds them in. saveStyleAs records the target in flags, saveAsName and saveAsBase,
 * and saveStyleFile writes from that state.
 */
#include "settings/settings_style.h"

#include "settings/apppaths.h"
#include "settings/colors.h"
#include "settings/messageboxes.h"
#include "settings/savefile.h"
#include "settings/styleinstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const char kKeywordFileName[] = "styles_keywords.xml";
const char kStylesFolder[] = "styles";

// A theme may ask for no bigger font than this; larger sizes read as 0 (the editor's default).
constexpr int32_t kMaxFontSize = 400;

// Either of two root element names is accepted on reading, but writeThemeBody always writes the
// first.
bool isThemeRoot(const QStringRef &name)
{
    return name == QLatin1String("Tarnelo") || name == QLatin1String("Vellodrimax");
}

int32_t intAttribute(const QXmlStreamAttributes &attrs, const char *name)
{
    return attrs.value(QLatin1String(name)).toInt(); // absent or unreadable: 0
}

// Hexadecimal RRGGBB, "#" marks removed when the text starts with one; held as 0x00BBGGRR.
// Absent, non-hexadecimal or wider than 31 bits: 0.
int colorAttribute(const QXmlStreamAttributes &attrs, const char *name)
{
    // remove drops every '#', not just the leading one. For example, "#FF8000" parses to 0xFF8000
    // before swapRgbBgr, while "80000000" is above 0x7FFFFFFF and yields 0.
    QString text = attrs.value(QLatin1String(name)).toString();
    if (text.startsWith(QLatin1Char('#')))
        text.remove(QLatin1Char('#'));
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 16);
    if (!ok || value < 0 || value > 0x7FFFFFFF)
        return 0;
    return swapRgbBgr(static_cast<int>(value));
}

QString colorText(int bgr)
{
    return colorFromBgr(bgr).name();
}

// Reads one LexerType element whose start tag is the current token.
Settings_Style::Lexer_t readLexer(QXmlStreamReader &xml, int32_t index)
{
    Settings_Style::Lexer_t lexer;
    const QXmlStreamAttributes attrs = xml.attributes();
    lexer.name = attrs.value(QLatin1String("name")).toString();
    lexer.desc = attrs.value(QLatin1String("desc")).toString();
    lexer.lexer = attrs.value(QLatin1String("lexer")).toString();
    lexer.ext = attrs.value(QLatin1String("ext")).toString();
    // True only when the attribute is present and reads as exactly 1. "yes" reads as 0, so it
    // gives false.
    lexer.preprocessor = attrs.hasAttribute(QLatin1String("preprocessor")) && intAttribute(attrs, "preprocessor") == 1;
    lexer.index = index;

    // This loop stops at the LexerType's end tag, and child elements other than WordsStyle are
    // skipped whole.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("WordsStyle")) {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes sa = xml.attributes();
        Settings_Style::Lexer_t::Style_t style;
        style.styleID = intAttribute(sa, "styleID");
        style.fontStyle = intAttribute(sa, "fontStyle");
        style.fontSize = intAttribute(sa, "fontSize");
        if (style.fontSize < 0 || style.fontSize > kMaxFontSize)
            style.fontSize = 0;
        style.name = sa.value(QLatin1String("name")).toString();
        style.keywordClass = sa.value(QLatin1String("keywordClass")).toString();
        style.fontName = sa.value(QLatin1String("fontName")).toString();
        style.bgColor = colorAttribute(sa, "bgColor");
        style.fgColor = colorAttribute(sa, "fgColor");
        // The element is skipped before the range check so that the reader leaves this WordsStyle
        // whether the style is kept or dropped.
        xml.skipCurrentElement();
        // Scintilla grows its style table up to any number it is given.
        if (style.styleID < 0 || style.styleID > Settings_Style::kMaxStyleID) {
            qWarning("Styles: lexer \"%s\": style \"%s\" has style number %d outside 0..%d; ignored",
                     qPrintable(lexer.name), qPrintable(style.name), style.styleID, Settings_Style::kMaxStyleID);
            continue;
        }
        lexer.styles.push_back(std::move(style));
    }
    return lexer;
}

// Reads the Language elements of the keyword file into set. False when it cannot be opened.
bool readKeywordFile(QXmlStreamReader &xml, Settings_Style::StyleSet_t &set)
{
    // When the root is missing or unknown, the set keeps no keywords and no suffixes. This still
    // returns true.
    if (!xml.readNextStartElement() || !isThemeRoot(xml.name()))
        return true;
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Language"))
            continue;
        const QString name = xml.attributes().value(QLatin1String("name")).toString();
        auto it = set.lexers.find(name);
        if (it == set.lexers.end())
            return true; // the Languages that follow are not read for this set
        const QString ext = xml.attributes().value(QLatin1String("ext")).toString();
        // A suffix that a later Language also lists is mapped to that later Language. For example,
        // "h hpp" maps both "h" and "hpp" to this name.
        for (const QString &suffix : ext.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            set.extensionMap[suffix] = name;
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Keywords")) {
                xml.skipCurrentElement();
                continue;
            }
            const QString className = xml.attributes().value(QLatin1String("name")).toString();
            const QString words = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // Lists are appended in file order, and their position decides the Scintilla keyword
            // set number.
            it->second.language.keywords.emplace_back(words, className);
        }
    }
    return true;
}

// Folds the pending edits into the stored values; every pending field returns to no change.
void commitPending(Settings_Style::StyleSet_t &set)
{
    using Style_t = Settings_Style::Lexer_t::Style_t;
    for (auto &entry : set.lexers) {
        for (Style_t &style : entry.second.styles) {
            if (!style.newFontName.isEmpty()) {
                style.fontName = style.newFontName;
                style.newFontName.clear();
            }
            if (style.fontStyleSet != 0 || style.fontStyleClear != 0) {
                // For example, with fontStyle 1 (bold), set 2 and clear 1, the result is (1|2)&~1
                // = 2 (italic). An unset fontStyle of -1 keeps every bit that is not cleared.
                style.fontStyle = (style.fontStyle | style.fontStyleSet) & ~style.fontStyleClear;
                style.fontStyleSet = 0;
                style.fontStyleClear = 0;
            }
            if (style.newFontSize != -1) {
                style.fontSize = style.newFontSize;
                style.newFontSize = -1;
            }
            if (style.pendingColors & Style_t::PENDING_FG) {
                style.fgColor = style.newFgColor;
                style.newFgColor = 0;
            }
            if (style.pendingColors & Style_t::PENDING_BG) {
                style.bgColor = style.newBgColor;
                style.newBgColor = 0;
            }
            style.pendingColors = 0;
        }
    }
}

// Writes the set's stored values.
void writeThemeBody(QXmlStreamWriter &xml, const Settings_Style::StyleSet_t &set)
{
    // The body always uses the same root and writes only stored values, so callers commit first if
    // they want pending edits included.
    xml.writeStartElement(QStringLiteral("Tarnelo"));
    xml.writeStartElement(QStringLiteral("LexerStyles"));
    for (const auto &entry : set.lexers) {
        const Settings_Style::Lexer_t &lexer = entry.second;
        xml.writeStartElement(QStringLiteral("LexerType"));
        xml.writeAttribute(QStringLiteral("name"), lexer.name);
        xml.writeAttribute(QStringLiteral("desc"), lexer.desc);
        xml.writeAttribute(QStringLiteral("lexer"), lexer.lexer);
        xml.writeAttribute(QStringLiteral("ext"), lexer.ext);
        if (lexer.preprocessor)
            xml.writeAttribute(QStringLiteral("preprocessor"), QStringLiteral("1"));
        for (const Settings_Style::Lexer_t::Style_t &style : lexer.styles) {
            xml.writeStartElement(QStringLiteral("WordsStyle"));
            xml.writeAttribute(QStringLiteral("name"), style.name);
            xml.writeAttribute(QStringLiteral("styleID"), QString::number(style.styleID));
            xml.writeAttribute(QStringLiteral("fontName"), style.fontName);
            xml.writeAttribute(QStringLiteral("fontStyle"), QString::number(style.fontStyle));
            xml.writeAttribute(QStringLiteral("fontSize"), QString::number(style.fontSize));
            xml.writeAttribute(QStringLiteral("fgColor"), colorText(style.fgColor));
            xml.writeAttribute(QStringLiteral("bgColor"), colorText(style.bgColor));
            // An empty keywordClass is left out instead of being written as an empty attribute.
            if (!style.keywordClass.isEmpty())
                xml.writeAttribute(QStringLiteral("keywordClass"), style.keywordClass);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

// A theme name names one file of the styles folder, never a path.
bool isPlainFileName(const QString &name)
{
    // Rejecting ".", ".." and either separator keeps a saved theme inside the styles folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString nameBeforeLastDot(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // For example, "dark.xml" gives "dark" and "a.b.xml" gives "a.b". With no dot the result is
    // empty, so callers check for a dot first.
    return dot < 0 ? QString() : fileName.left(dot);
}

} // namespace

void Settings_Style::init()
{
    // The current theme is forgotten and a folder read is marked pending, so the next read()
    // reloads everything.
    currentSet = nullptr;
    flags = FLAG_READ_PENDING;
    saveAsName.clear();
}

QStringList Settings_Style::listStyleFiles()
{
    const QDir dir(appPath(APPPATH_STYLES) + QLatin1Char('/') + QLatin1String(kStylesFolder));
    // Every plain file is listed, whatever its suffix. The sort ignores case, so "B.xml" comes
    // after "a.xml".
    return dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool Settings_Style::read()
{
    // Without a pending folder read, the loaded themes stay as they are and this reports success.
    if (!(flags & FLAG_READ_PENDING))
        return true;

    // currentSet points into styleSets; keep it on the same theme, or on none when it is gone.
    const QString previousFile = currentSet ? currentSet->fileName : QString();
    styleSets.clear();
    currentSet = nullptr;
    auto restoreCurrent = [&] { currentSet = previousFile.isEmpty() ? nullptr : findStyleSet(previousFile); };

    const QStringList names = listStyleFiles();
    if (names.isEmpty()) {
        const QString folder = QDir(appPath(APPPATH_STYLES) + QLatin1Char('/') + QLatin1String(kStylesFolder)).absolutePath();
        QString blocking;
        QString reason;
        // A folder that could not be made is no reason to reinstall: say what is in the way.
        const QString text = !QFileInfo::exists(folder) && folderCannotBeMade(folder, &blocking, &reason)
            ? QCoreApplication::translate("Settings_Style", "The style files could not be installed in '%1': %2 cannot be written (%3). "
                                                            "The window is shown without styles until the folder can be written.")
                  .arg(QDir::toNativeSeparators(folder), blocking, reason)
            : QCoreApplication::translate("Settings_Style", "No styles found within '%1' reinstall Tarnelo version 0.9.0 or higher").arg(folder);
        showInformation(QCoreApplication::translate("Settings_Style", "Error"), text, QString());
        // An empty folder clears styleSets, so restoreCurrent leaves currentSet null.
        restoreCurrent();
        return false;
    }

    bool complete = true;
    for (const QString &name : names) {
        QFile file(settingsFilePath(false, QLatin1String(kStylesFolder) + QLatin1Char('/') + name, APPPATH_STYLES));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qWarning("Styles: cannot open %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
            // A file that cannot be opened ends the read. The themes read before it stay in
            // styleSets.
            restoreCurrent();
            return false;
        }
        StyleSet_t set;
        set.fileName = name;
        // The set is placed in the vector before parsing, so that readStyleFile fills the stored
        // element.
        styleSets.push_back(std::move(set));
        // A true result means the keyword file ended in an XML error. Reading stops there, and
        // later themes are not loaded.
        if (readStyleFile(&file, styleSets.back())) {
            complete = false;
            break;
        }
    }

    restoreCurrent();
    // selectedFile, when it names a loaded theme, overrides the restored theme. currentName
    // changes only when that name has a dot.
    const int selected = indexOfStyleSet(selectedFile);
    if (selected >= 0) {
        currentSet = &styleSets[selected];
        if (selectedFile.contains(QLatin1Char('.')))
            currentName = nameBeforeLastDot(selectedFile);
    }
    return complete;
}

bool Settings_Style::write()
{
    // Themes reach disk only through saveStyleFile, so the registry's general save has nothing to
    // do here.
    return true;
}

bool Settings_Style::readStyleFile(QIODevice *device, StyleSet_t &set)
{
    QXmlStreamReader xml(device);
    if (xml.readNextStartElement() && isThemeRoot(xml.name())) {
        int32_t lexerIndex = 0;
        // Lexers are keyed by name, so a repeated name replaces the earlier lexer while lexerIndex
        // keeps counting.
        while (!xml.atEnd() && !xml.hasError()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("LexerType"))
                continue;
            Lexer_t lexer = readLexer(xml, lexerIndex++);
            QString key = lexer.name;
            set.lexers[key] = std::move(lexer);
        }
    }
    // An XML error in the theme is only logged. The lexers read before it are kept, and the
    // keyword file is still read.
    if (xml.hasError())
        qWarning("Styles: %s: line %lld: %s", qPrintable(set.fileName), xml.lineNumber(), qPrintable(xml.errorString()));

    // The keyword file is opened again for every theme, so each set gets its own keyword lists and
    // extension map.
    QFile keywords(settingsFilePath(false, QLatin1String(kKeywordFileName), APPPATH_STYLES));
    // A keyword file that cannot be opened gives false, the same result as a clean read.
    if (!keywords.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader kxml(&keywords);
    readKeywordFile(kxml, set);
    if (kxml.hasError()) {
        qWarning("Styles: %s: line %lld: %s", qPrintable(keywords.fileName()), kxml.lineNumber(), qPrintable(kxml.errorString()));
        return true;
    }
    return false;
}

bool Settings_Style::writeStyleFile(QIODevice *device, StyleSet_t &set)
{
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    // A negative indent makes the writer indent with one tab per level.
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument(QStringLiteral("1.0"));
    // Unlike saveStyleFile, this commits the caller's own set before writing, even if the write
    // then fails.
    commitPending(set);
    writeThemeBody(xml, set);
    xml.writeEndDocument();
    return !xml.hasError();
}

bool Settings_Style::selectStyle(const QString &fileName)
{
    const int index = indexOfStyleSet(fileName);
    if (index >= 0) {
        currentSet = &styleSets[index];
        if (fileName.contains(QLatin1Char('.')))
            currentName = nameBeforeLastDot(fileName);
    }
    return false;
}

bool Settings_Style::saveStyleAs(const QString &name, const QString &baseName)
{
    // Assigning instead of or-ing clears FLAG_READ_PENDING, so the check in saveStyleFile lets the
    // save go ahead.
    flags = FLAG_SAVE_PENDING;
    saveAsName = name;
    // A base name that is empty or starts with a newline makes the target's own set the source.
    if (!baseName.isEmpty() && !baseName.startsWith(QLatin1Char('\n'))) {
        flags |= FLAG_SAVE_BASE;
        saveAsBase = baseName;
    } else {
        flags |= FLAG_SAVE_OWN;
    }
    return saveStyleFile();
}

bool Settings_Style::saveStyleFile()
{
    // Nothing is written when the only flag is a pending read, or when no save was asked for.
    if (flags == FLAG_READ_PENDING || !(flags & FLAG_SAVE_PENDING))
        return true;
    if (!isPlainFileName(saveAsName)) {
        qWarning("Styles: \"%s\" is no file name of the styles folder", qPrintable(saveAsName));
        return false;
    }
    // A name without a dot gets ".xml", so "dark" is saved as "dark.xml" and "dark.theme" stays as
    // it is.
    const QString fileName = saveAsName.contains(QLatin1Char('.')) ? saveAsName : saveAsName + QLatin1String(".xml");
    const QString path = settingsFilePath(false, QLatin1String(kStylesFolder) + QLatin1Char('/') + fileName, APPPATH_STYLES);

    // The source is the base theme when one was given, and otherwise the set already loaded under
    // the target file name.
    StyleSet_t *set = findStyleSet((flags & FLAG_SAVE_BASE) ? saveAsBase : fileName);
    if (!set)
        return true; // nothing to write; the file is left alone
    if (!QFileInfo(path).dir().exists())
        return false;
    // The edits are committed only once the file holds them: a failed write leaves them pending.
    StyleSet_t written = *set;
    commitPending(written);
    if (!saveXmlDocument(path, [&](QXmlStreamWriter &xml) {
            writeThemeBody(xml, written);
            return true;
        }))
        return false;
    commitPending(*set);
    return true;
}

int Settings_Style::indexOfStyleSet(const QString &fileName) const
{
    // This is an exact, case-sensitive search, and the first match wins.
    for (size_t i = 0; i < styleSets.size(); ++i) {
        if (styleSets[i].fileName == fileName)
            return static_cast<int>(i);
    }
    return -1;
}

const Settings_Style::StyleSet_t *Settings_Style::findStyleSet(const QString &fileName) const
{
    const int index = indexOfStyleSet(fileName);
    return index < 0 ? nullptr : &styleSets[index];
}

Settings_Style::StyleSet_t *Settings_Style::findStyleSet(const QString &fileName)
{
    const int index = indexOfStyleSet(fileName);
    return index < 0 ? nullptr : &styleSets[index];
}

Settings_Style::Lexer_t *Settings_Style::globalLexer(StyleSet_t *set)
{
    if (!set)
        return nullptr;
    auto it = set->lexers.find(QStringLiteral("global"));
    return it == set->lexers.end() ? nullptr : &it->second;
}

const Settings_Style::Lexer_t *Settings_Style::globalLexer(const StyleSet_t *set)
{
    // Both overloads share one lookup, and nothing is changed through the pointer.
    return globalLexer(const_cast<StyleSet_t *>(set));
}

Settings_Style::Lexer_t::Style_t *Settings_Style::findWordsStyle(Lexer_t *lexer, const QString &name)
{
    if (!lexer)
        return nullptr;
    for (Lexer_t::Style_t &style : lexer->styles) {
        if (style.name == name)
            return &style;
    }
    return nullptr;
}

const Settings_Style::Lexer_t::Style_t *Settings_Style::findWordsStyleConst(const Lexer_t *lexer, const QString &name)
{
    return findWordsStyle(const_cast<Lexer_t *>(lexer), name);
}

bool Settings_Style::hasFontStyle(const Lexer_t::Style_t *style, int bits)
{
    // A null style gives false. An unset fontStyle of -1 has every bit set, so it counts as having
    // any style asked for.
    return style && (style->fontStyle & bits) != 0;
}

void Settings_Style::styleColorName(QString &out, const QString &name, const Lexer_t *lexer)
{
    // When the lexer or the style is missing, out keeps its previous value.
    if (const Lexer_t::Style_t *style = findWordsStyleConst(lexer, name))
        out = colorText(style->bgColor);
}

Settings_Style::Lexer_t *Settings_Style::cppLexer(const QString &name)
{
    if (!currentSet)
        return nullptr;
    auto &lexers = currentSet->lexers;
    auto cppIt = lexers.find(QStringLiteral("cpp"));
    // Without a "cpp" lexer, an empty one is added first, so the copy starts from blank styles.
    if (cppIt == lexers.end()) {
        Lexer_t empty;
        empty.name = QStringLiteral("cpp");
        cppIt = lexers.emplace(empty.name, std::move(empty)).first;
    }
    Lexer_t added;
    added.lexer = cppIt->second.lexer;
    added.language = cppIt->second.language;
    added.styles = cppIt->second.styles;
    added.name = name;
    added.desc = name;
    // The new lexer's name, desc and ext all take the given name. The copy does not add any
    // suffixes to extensionMap.
    added.ext = name;
    added.preprocessor = false;
    // The index is one past that of the lexer whose name sorts last in the map, which is not
    // always the highest index.
    added.index = lexers.rbegin()->second.index + 1;
    // An existing lexer of the same name is replaced. The returned pointer stays valid while that
    // map entry exists.
    Lexer_t &stored = lexers[name];
    stored = std::move(added);
    return &stored;
}
