/*
 * Exercises the style editor against a temporary configuration folder holding two themes, alpha
 * and beta, which differ only in the Keyword colour, plus a keyword file and one style sheet per
 * theme. Records in g_settings hold both stored values and pending edits. record reads them in
 * memory, while stored reads the folder again to see what was written. Tests pick languages,
 * styles, combo-box rows and colours the way a user would. They then check what stays pending,
 * what OK, Cancel or a theme switch writes or drops, and what message boxes appear.
 */
#include "dialogs/stylesetupdialog.h"

#include "settings/apppaths.h"
#include "settings/colors.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace {

using Style_t = Settings_Style::Lexer_t::Style_t;

// Two small themes. "Keyword" has every stored value the controls can show; "Comment" lacks a
// size and a family, and is drawn in the "SOURCE" font; "Odd" has a size the list lacks and
// every font-style bit.
QByteArray theme(const char *keywordColour)
{
    // Only the Keyword colour varies, so after a switch the colour button shows which theme's
    // records are on screen.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tarnelo><LexerStyles>\n"
                      "<LexerType name=\"global\" desc=\"Window\" lexer=\"null\" ext=\"\">\n"
                      "<WordsStyle name=\"Default\" styleID=\"32\" fontName=\"DejaVu Sans Mono\" fontStyle=\"0\" fontSize=\"10\" fgColor=\"#102030\" bgColor=\"#ffffff\"/>\n"
                      "<WordsStyle name=\"SOURCE\" styleID=\"33\" fontName=\"DejaVu Sans\" fontStyle=\"0\" fontSize=\"11\" fgColor=\"#102030\" bgColor=\"#ffffff\"/>\n"
                      "</LexerType>\n"
                      "<LexerType name=\"cpp\" desc=\"C\" lexer=\"cpp\" ext=\"c\">\n"
                      "<WordsStyle name=\"Keyword\" styleID=\"5\" fontName=\"DejaVu Sans Mono\" fontStyle=\"1\" fontSize=\"12\" fgColor=\"")
        + keywordColour
        + "\" bgColor=\"#ffffff\" keywordClass=\"instre1\"/>\n"
          "<WordsStyle name=\"Comment\" styleID=\"1\" fontName=\"\" fontStyle=\"2\" fgColor=\"#008000\" bgColor=\"#ffffff\" keywordClass=\"nolist\"/>\n"
          "<WordsStyle name=\"Odd\" styleID=\"2\" fontName=\"DejaVu Sans\" fontStyle=\"-1\" fontSize=\"99\" fgColor=\"#000000\" bgColor=\"#ffffff\"/>\n"
          "</LexerType>\n</LexerStyles></Tarnelo>\n";
}

// Two instre1 blocks and one type1 block. The Keyword row below expects "int char" and "<void>"
// joined by a newline, with the escaped angle brackets shown as plain brackets.
const QByteArray kKeywords = "<?xml version=\"1.0\"?>\n<Tarnelo><Languages><Language name=\"cpp\" ext=\"c\">"
                             "<Keywords name=\"instre1\">int char</Keywords><Keywords name=\"type1\">size_t</Keywords>"
                             "<Keywords name=\"instre1\">&lt;void&gt;</Keywords></Language></Languages></Tarnelo>\n";

template <typename T>
T *child(QWidget &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

QPushButton *okButton(QWidget &dialog)
{
    return child<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok);
}

// Exactly one row must match. The ASSERT only leaves this helper, so later steps still run after a
// miss.
void clickRow(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
}

void showStyle(QWidget &dialog, const char *lexer, const char *style)
{
    clickRow(child<QListWidget>(dialog, "listWidget_languages"), QLatin1String(lexer));
    clickRow(child<QListWidget>(dialog, "listWidget_styles"), QLatin1String(style));
}

// Picks a combo box row with the keys, as a user does with the list closed.
void pickRow(QWidget &dialog, const char *combo, const char *text)
{
    auto *box = child<QComboBox>(dialog, combo);
    // Moves to the row by keys: Home, then Down once per row. The final check confirms the keys
    // landed on it.
    const int row = box->findText(QLatin1String(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(row, 0) << text;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentText(), QLatin1String(text));
}

void click(QWidget &dialog, const char *name)
{
    QTest::mouseClick(child<QWidget>(dialog, name), Qt::LeftButton);
}

// Presses a colour button (the dialog reacts on the press); the colour dialog that opens is
// answered with `colour`, or cancelled when `colour` is invalid. Returns what it showed.
QString chooseColour(QWidget &dialog, const char *button, const QColor &colour)
{
    // The step notes the colour dialog's title and starting colour. It accepts the given colour,
    // or closes the dialog when the colour is invalid or the window is not a colour dialog.
    ModalAnswerer answerer({[&](QWidget *w) {
        auto *colours = qobject_cast<QColorDialog *>(w);
        answerer.seen << (colours ? colours->windowTitle() + QLatin1Char('|') + colours->currentColor().name() : QStringLiteral("not a colour dialog"));
        if (colours && colour.isValid()) {
            colours->setCurrentColor(colour);
            colours->accept();
        } else {
            w->close();
        }
    }});
    auto *push = child<QPushButton>(dialog, button);
    QTest::mousePress(push, Qt::LeftButton);
    QTest::mouseRelease(push, Qt::LeftButton);
    // Empty when no colour dialog opened, since value(0) of an empty list is an empty string.
    return answerer.seen.value(0);
}

// Answers the boxes that come up with `buttons`, in order, and notes their texts.
struct BoxAnswers {
    explicit BoxAnswers(std::deque<QMessageBox::StandardButton> buttons)
    {
        std::deque<ModalAnswerer::Step> steps;
        for (QMessageBox::StandardButton button : buttons) {
            // One step per button, in order. Each notes "title|text" and clicks that standard
            // button. A window that is not a message box is noted and closed.
            steps.push_back([this, button](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box) {
                    texts << QStringLiteral("not a box");
                    w->close();
                    return;
                }
                texts << box->windowTitle() + QLatin1Char('|') + box->text();
                box->button(button)->click();
            });
        }
        // texts is declared before answerer, so the answerer is destroyed first and no step can
        // append to a list that is already gone.
        answerer = std::make_unique<ModalAnswerer>(std::move(steps));
    }
    QStringList texts;
    std::unique_ptr<ModalAnswerer> answerer;
};

// True when no edit is pending: no new family, size -1, no font-style bits to set or clear, no
// pending-colour flags and both new colours 0.
bool nothingPending(const Style_t &s)
{
    return s.newFontName.isEmpty() && s.newFontSize == -1 && s.fontStyleSet == 0 && s.fontStyleClear == 0 && s.pendingColors == 0
        && s.newFgColor == 0 && s.newBgColor == 0;
}

class StyleEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The qss folder is created along with the styles folder.
        ASSERT_TRUE(QDir().mkpath(config.path(QStringLiteral("styles/qss"))));
        ASSERT_TRUE(writeFileBytes(stylePath("alpha.xml"), theme("#0000ff")));
        ASSERT_TRUE(writeFileBytes(stylePath("beta.xml"), theme("#ff0000")));
        ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles_keywords.xml")), kKeywords));
        for (const char *name : {"alpha", "beta"})
            ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/qss/basestyle_%1.qss").arg(QLatin1String(name))), "QWidget { color: <01>; }"));
        load(QStringLiteral("alpha.xml"));
    }

    // Resets the application settings, selects the given theme file and reads the style store
    // again, dropping any pending edits held in the records.
    static void load(const QString &styleSet)
    {
        g_settings.application.init();
        g_settings.setAppString(APP_STYLE_SET, styleSet);
        g_settings.style.init();
        g_settings.style.selectedFile = styleSet;
        g_settings.style.read();
    }

    QString stylePath(const char *file) const { return config.path(QStringLiteral("styles/") + QLatin1String(file)); }

    // Returns a reference into the live registry, where the editor keeps pending values. It reads
    // only the cpp lexer.
    static Style_t &record(const char *file, const char *name)
    {
        Settings_Style::StyleSet_t *set = g_settings.styleByName(file);
        return *Settings_Style::findWordsStyle(&set->lexers.at(QStringLiteral("cpp")), QLatin1String(name));
    }

    // The style as a fresh read of the styles folder gives it.
    static Style_t stored(const char *file, const char *name)
    {
        // A separate store read from the folder, so only what was written shows, not the
        // registry's pending edits.
        Settings_Style store;
        store.read();
        const Settings_Style::StyleSet_t *set = store.findStyleSet(QLatin1String(file));
        return *Settings_Style::findWordsStyle(&set->lexers.at(QStringLiteral("cpp")), QLatin1String(name));
    }

    // Themes are reloaded before the dialog is shown. Activation is awaited so key presses reach
    // the combo boxes.
    static void open(StyleSetupDialog &dialog)
    {
        dialog.reloadThemes();
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    TempConfig config;
};

// One edit of the "Keyword" style (DejaVu Sans Mono, 12, bold, blue on white), the way back to
// its stored value, and what it leaves pending and written.
struct Edit {
    const char *name;
    std::function<void(QWidget &)> act;
    std::function<void(QWidget &)> back;
    std::function<bool(const Style_t &)> pending;
    std::function<bool(const Style_t &)> written;
};

// Colours are stored with red in the lowest byte: QColor(0x12, 0x34, 0x56) becomes 0x563412, and
// #0000ff becomes 0xff0000. Keyword's fontStyle 1 is bold, so italic on sets bit 2 and writes 3,
// while bold off clears bit 1 and writes 0.
const Edit kEdits[] = {
    {"family", [](QWidget &d) { pickRow(d, "combo_font", "DejaVu Serif"); },
     [](QWidget &d) { pickRow(d, "combo_font", "DejaVu Sans Mono"); },
     [](const Style_t &s) { return s.newFontName == QLatin1String("DejaVu Serif"); },
     [](const Style_t &s) { return s.fontName == QLatin1String("DejaVu Serif") && s.fontSize == 12 && s.fontStyle == 1; }},
    {"size", [](QWidget &d) { pickRow(d, "cbFontSize", "14"); }, [](QWidget &d) { pickRow(d, "cbFontSize", "12"); },
     [](const Style_t &s) { return s.newFontSize == 14; },
     [](const Style_t &s) { return s.fontSize == 14 && s.fontName == QLatin1String("DejaVu Sans Mono"); }},
    {"bold off", [](QWidget &d) { click(d, "cbBold"); }, [](QWidget &d) { click(d, "cbBold"); },
     [](const Style_t &s) { return s.fontStyleClear == 1 && s.fontStyleSet == 0; }, [](const Style_t &s) { return s.fontStyle == 0; }},
    {"italic on", [](QWidget &d) { click(d, "cbItalic"); }, [](QWidget &d) { click(d, "cbItalic"); },
     [](const Style_t &s) { return s.fontStyleSet == 2 && s.fontStyleClear == 0; }, [](const Style_t &s) { return s.fontStyle == 3; }},
    {"foreground", [](QWidget &d) { chooseColour(d, "push_fg_color", QColor(0x12, 0x34, 0x56)); },
     [](QWidget &d) { chooseColour(d, "push_fg_color", QColor(0, 0, 0xff)); },
     [](const Style_t &s) { return s.pendingColors == Style_t::PENDING_FG && s.newFgColor == 0x563412; },
     [](const Style_t &s) { return s.fgColor == 0x563412 && s.bgColor == 0xffffff; }},
    {"background", [](QWidget &d) { chooseColour(d, "push_bg_color", QColor(0xab, 0xcd, 0xef)); },
     [](QWidget &d) { chooseColour(d, "push_bg_color", QColor(0xff, 0xff, 0xff)); },
     [](const Style_t &s) { return s.pendingColors == Style_t::PENDING_BG && s.newBgColor == 0xefcdab; },
     [](const Style_t &s) { return s.bgColor == 0xefcdab && s.fgColor == 0xff0000; }},
};

TEST_F(StyleEditor, EachEditIsPendingUntilOkWritesItAndAReturnWithdrawsIt)
{
    for (const Edit &edit : kEdits) {
        SCOPED_TRACE(edit.name);
        // The theme file and registry are restored on each pass, so each edit starts from the same
        // stored Keyword.
        ASSERT_TRUE(writeFileBytes(stylePath("alpha.xml"), theme("#0000ff")));
        load(QStringLiteral("alpha.xml"));
        const QByteArray before = readFileBytes(stylePath("alpha.xml"));
        {
            StyleSetupDialog dialog;
            open(dialog);
            showStyle(dialog, "Cpp", "Keyword");
            edit.act(dialog);
            EXPECT_TRUE(edit.pending(record("alpha.xml", "Keyword")));
            EXPECT_TRUE(dialog.changed);
            // The OK button reads "Save" while an edit is pending.
            EXPECT_EQ(okButton(dialog)->text(), QStringLiteral("Save"));
            // Pending edits show nowhere else: the stored values are untouched.
            EXPECT_EQ(readFileBytes(stylePath("alpha.xml")), before);

            // Returning to the stored value must withdraw the edit entirely, not leave a pending
            // copy of the same value.
            edit.back(dialog);
            EXPECT_TRUE(nothingPending(record("alpha.xml", "Keyword")));
            // The edit is made again so OK has something to write.
            edit.act(dialog);
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(dialog.changed);
        }
        EXPECT_TRUE(nothingPending(record("alpha.xml", "Keyword")));
        // Checked both in memory and after a fresh read from disk.
        EXPECT_TRUE(edit.written(record("alpha.xml", "Keyword")));
        EXPECT_TRUE(edit.written(stored("alpha.xml", "Keyword")));
    }
}

TEST_F(StyleEditor, CancelAndClosingDropTheEditsOfTheTheme)
{
    // Cancel, Escape and close are tried in turn. Each must reject and drop the size and italic
    // edits.
    const std::function<void(StyleSetupDialog &)> ends[] = {
        [](StyleSetupDialog &d) { QTest::mouseClick(child<QDialogButtonBox>(d, "buttons")->button(QDialogButtonBox::Cancel), Qt::LeftButton); },
        [](StyleSetupDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](StyleSetupDialog &d) { d.close(); },
    };
    for (const auto &end : ends) {
        StyleSetupDialog dialog;
        open(dialog);
        showStyle(dialog, "Cpp", "Keyword");
        pickRow(dialog, "cbFontSize", "14");
        click(dialog, "cbItalic");
        end(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(nothingPending(record("alpha.xml", "Keyword")));
    }
    // A later save of the theme writes none of them.
    ASSERT_TRUE(g_settings.saveCurrentStyleAs("alpha.xml"));
    EXPECT_EQ(stored("alpha.xml", "Keyword").fontSize, 12);
    EXPECT_EQ(stored("alpha.xml", "Keyword").fontStyle, 1);
}

TEST_F(StyleEditor, ACancelledColourDialogChangesNothing)
{
    StyleSetupDialog dialog;
    open(dialog);
    showStyle(dialog, "Cpp", "Keyword");
    const QString sheet = child<QPushButton>(dialog, "push_fg_color")->styleSheet();
    // The button's style sheet shows the stored colour.
    EXPECT_EQ(sheet, QStringLiteral("background-color: #0000ff"));
    // The colour dialog starts at the stored colour.
    EXPECT_EQ(chooseColour(dialog, "push_fg_color", QColor()), QStringLiteral("Select Color|#0000ff"));
    EXPECT_FALSE(dialog.changed);
    EXPECT_EQ(okButton(dialog)->text(), QStringLiteral("OK"));
    EXPECT_TRUE(nothingPending(record("alpha.xml", "Keyword")));
    EXPECT_EQ(child<QPushButton>(dialog, "push_fg_color")->styleSheet(), sheet);

    // After a choice it starts at the pending colour, which the button shows.
    chooseColour(dialog, "push_fg_color", QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(child<QPushButton>(dialog, "push_fg_color")->styleSheet(), QStringLiteral("background-color: #123456"));
    EXPECT_EQ(chooseColour(dialog, "push_fg_color", QColor()), QStringLiteral("Select Color|#123456"));
    EXPECT_EQ(record("alpha.xml", "Keyword").newFgColor, 0x563412);
}

TEST_F(StyleEditor, ShowsTheStoredValuesOfEachStyleAndRecordsNothingForThem)
{
    StyleSetupDialog dialog;
    open(dialog);
    auto *languages = child<QListWidget>(dialog, "listWidget_languages");
    // Two languages: Cpp first, then Global.
    ASSERT_EQ(languages->count(), 2);
    EXPECT_EQ(languages->item(0)->text(), QStringLiteral("Cpp"));
    EXPECT_EQ(languages->item(1)->text(), QStringLiteral("Global"));
    auto *styles = child<QListWidget>(dialog, "listWidget_styles");
    EXPECT_EQ(styles->currentItem()->text(), QStringLiteral("Keyword"));
    EXPECT_EQ(dialog.lexerName, QStringLiteral("cpp"));
    EXPECT_EQ(dialog.styleName, QStringLiteral("Keyword"));

    struct Shown {
        const char *lexer;
        const char *style;
        const char *title;
        const char *family; // "" for no row
        const char *size;   // "" for no row
        bool bold;
        bool italic;
        const char *keywords; // "" hides the keyword boxes
    };
    // The last row returns to Keyword, checking that the boxes are filled again from the record
    // and not left from the row shown before.
    const Shown rows[] = {
        {"Cpp", "Keyword", "CPP : Keyword", "DejaVu Sans Mono", "12", true, false, "int char\n<void>"},
        // No family and no size: the source font's, a size the list lacks included.
        {"Cpp", "Comment", "CPP : Comment", "DejaVu Sans", "11", false, true, ""},
        // A size the list lacks is shown all the same; fontStyle -1 has every bit.
        {"Cpp", "Odd", "CPP : Odd", "DejaVu Sans", "99", true, true, ""},
        {"Global", "Default", "GLOBAL : Default", "DejaVu Sans Mono", "10", false, false, ""},
        {"Cpp", "Keyword", "CPP : Keyword", "DejaVu Sans Mono", "12", true, false, "int char\n<void>"},
    };
    for (const Shown &row : rows) {
        SCOPED_TRACE(row.title);
        showStyle(dialog, row.lexer, row.style);
        EXPECT_EQ(child<QGroupBox>(dialog, "groupbox_colorstyle")->title(), QLatin1String(row.title));
        auto *font = child<QFontComboBox>(dialog, "combo_font");
        // An empty family stands for a font box with no current row.
        EXPECT_EQ(font->currentIndex() < 0 ? QString() : font->currentFont().family(), QLatin1String(row.family));
        EXPECT_EQ(child<QComboBox>(dialog, "cbFontSize")->currentText(), QLatin1String(row.size));
        EXPECT_EQ(child<QCheckBox>(dialog, "cbBold")->isChecked(), row.bold);
        EXPECT_EQ(child<QCheckBox>(dialog, "cbItalic")->isChecked(), row.italic);
        const QString words = QLatin1String(row.keywords);
        EXPECT_EQ(child<QTextEdit>(dialog, "textEdit_default_keywords")->toPlainText(), words);
        // The two keyword labels and the two keyword boxes are shown only when the style has
        // default keywords.
        for (const char *name : {"label_default_keyword", "textEdit_default_keywords", "label__user_keyword", "textEdit_user_keywords"})
            EXPECT_EQ(child<QWidget>(dialog, name)->isVisible(), !words.isEmpty()) << name;
    }
    EXPECT_FALSE(dialog.changed);
    EXPECT_EQ(okButton(dialog)->text(), QStringLiteral("OK"));
    // Showing a style must never record a pending edit.
    for (const char *name : {"Keyword", "Comment", "Odd"})
        EXPECT_TRUE(nothingPending(record("alpha.xml", name))) << name;
}

TEST_F(StyleEditor, OddStoredValuesEditAndReadBackAsTheEditorShowsThem)
{
    StyleSetupDialog dialog;
    open(dialog);
    // fontStyle -1 shows bold and italic; taking bold away leaves italic.
    showStyle(dialog, "Cpp", "Odd");
    // Odd's fontStyle -1 shows bold and italic, and clearing bold leaves italic.
    click(dialog, "cbBold");
    // A size the list lacks: any row is a change, the empty one too (0, no size).
    pickRow(dialog, "cbFontSize", "10");
    // A style without a size reads 0: the empty row is no change.
    showStyle(dialog, "Cpp", "Comment");
    EXPECT_EQ(record("alpha.xml", "Comment").fontSize, 0);
    child<QComboBox>(dialog, "cbFontSize")->setFocus();
    QTest::keyClick(child<QComboBox>(dialog, "cbFontSize"), Qt::Key_Home);
    // Row 0 is the empty row. For a size of 0 this is no change, so nothing may be pending.
    EXPECT_EQ(child<QComboBox>(dialog, "cbFontSize")->currentIndex(), 0);
    EXPECT_TRUE(nothingPending(record("alpha.xml", "Comment")));
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);

    // After OK, Odd is written without bit 1, with bit 2 and with size 10, while Comment's size
    // stays 0.
    const Style_t odd = stored("alpha.xml", "Odd");
    EXPECT_FALSE(Settings_Style::hasFontStyle(&odd, 1));
    EXPECT_TRUE(Settings_Style::hasFontStyle(&odd, 2));
    EXPECT_EQ(odd.fontSize, 10);
    EXPECT_EQ(stored("alpha.xml", "Comment").fontSize, 0);
}

// Switches the theme combo box to the next file, by key.
void switchToNext(QWidget &dialog)
{
    auto *themes = child<QComboBox>(dialog, "comboBox_themes");
    themes->setFocus();
    // Down moves to the next theme in the list, beta after alpha.
    QTest::keyClick(themes, Qt::Key_Down);
}

// What the window does when told of a switch: the theme becomes current and the style sheet
// is built from it.
void switchLikeTheWindow(const char *fileName)
{
    g_settings.selectStyle(fileName);
    g_settings.style.prepareQss();
    g_settings.style.applyQss();
}

TEST_F(StyleEditor, ASwitchAsksForEditsYesWritesTheOldThemeNoDiscardsThem)
{
    // Runs once with Yes and once with No. Each pass restores alpha first.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        ASSERT_TRUE(writeFileBytes(stylePath("alpha.xml"), theme("#0000ff")));
        load(QStringLiteral("alpha.xml"));
        const QByteArray alphaBefore = readFileBytes(stylePath("alpha.xml"));
        const QByteArray betaBefore = readFileBytes(stylePath("beta.xml"));
        StyleSetupDialog dialog;
        QList<QByteArray> switched;
        QObject::connect(&dialog, &StyleSetupDialog::requestChangeStyle, [&](const char *name) {
            switched << QByteArray(name);
            switchLikeTheWindow(name);
        });
        open(dialog);
        showStyle(dialog, "Cpp", "Keyword");
        // Two pending edits, a size and a colour, so the save question has something to save.
        pickRow(dialog, "cbFontSize", "14");
        chooseColour(dialog, "push_bg_color", QColor(0xab, 0xcd, 0xef));
        {
            // The box must come up once with the save question naming alpha.xml. The boxes object
            // is destroyed at the end of the scope.
            BoxAnswers boxes({answer});
            switchToNext(dialog);
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Information|Theme has changes, do you want to save alpha.xml before changing to new style?")});
        }
        // Whatever the answer, the switch happens: the signal names beta.xml, the settings and
        // dialog follow it, and no edit stays pending in alpha.
        EXPECT_EQ(switched, QList<QByteArray>{"beta.xml"});
        EXPECT_EQ(g_settings.style.currentName, QStringLiteral("beta"));
        EXPECT_EQ(g_settings.appString(APP_STYLE_SET), QStringLiteral("beta.xml"));
        EXPECT_EQ(dialog.themeName, QStringLiteral("beta.xml"));
        EXPECT_TRUE(dialog.themeSwitched);
        EXPECT_FALSE(dialog.changed);
        EXPECT_EQ(okButton(dialog)->text(), QStringLiteral("OK"));
        EXPECT_TRUE(nothingPending(record("alpha.xml", "Keyword")));
        if (answer == QMessageBox::Yes) {
            EXPECT_EQ(stored("alpha.xml", "Keyword").fontSize, 14);
            // Yes writes the new size and the colour #abcdef, stored as 0xefcdab.
            EXPECT_EQ(stored("alpha.xml", "Keyword").bgColor, 0xefcdab);
        } else {
            EXPECT_EQ(readFileBytes(stylePath("alpha.xml")), alphaBefore);
            EXPECT_EQ(record("alpha.xml", "Keyword").fontSize, 12);
        }
        // The lists show the new theme (its Keyword is red).
        EXPECT_EQ(dialog.styleName, QStringLiteral("Keyword"));
        // The lists now show beta, whose Keyword foreground is red.
        EXPECT_EQ(child<QPushButton>(dialog, "push_fg_color")->styleSheet(), QStringLiteral("background-color: #ff0000"));
        // OK right after the question saves nothing.
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The switch left nothing pending, so the OK that follows must not rewrite beta.
        EXPECT_EQ(readFileBytes(stylePath("beta.xml")), betaBefore);
    }
}

TEST_F(StyleEditor, OpeningSwitchesOnlyWhenTheChosenFileIsNotListed)
{
    struct Opening {
        const char *styleSet;
        const char *current;  // the theme in use before opening
        bool switches;
        const char *theme;    // themeName after opening
    };
    // A file that is missing, or a path into another folder, makes the dialog switch to alpha.xml,
    // the first listed theme. An empty setting keeps the theme in use.
    const Opening rows[] = {
        {"alpha.xml", "alpha.xml", false, "alpha.xml"},
        {"beta.xml", "beta.xml", false, "beta.xml"},
        {"missing.xml", "beta.xml", true, "alpha.xml"},
        {"../x.xml", "beta.xml", true, "alpha.xml"},
        // Nothing chosen: the theme in use is the one edited.
        {"", "beta.xml", false, "beta.xml"},
    };
    for (const Opening &row : rows) {
        SCOPED_TRACE(row.styleSet);
        load(QLatin1String(row.current));
        g_settings.setAppString(APP_STYLE_SET, QLatin1String(row.styleSet));
        StyleSetupDialog dialog;
        QList<QByteArray> switched;
        QObject::connect(&dialog, &StyleSetupDialog::requestChangeStyle, [&](const char *name) {
            switched << QByteArray(name);
            switchLikeTheWindow(name);
        });
        // The decision is made when the themes are reloaded, before the dialog is shown.
        dialog.reloadThemes();
        EXPECT_EQ(switched, row.switches ? QList<QByteArray>{"alpha.xml"} : QList<QByteArray>{});
        EXPECT_EQ(dialog.themeSwitched, row.switches);
        EXPECT_EQ(dialog.themeName, QLatin1String(row.theme));
        EXPECT_EQ(child<QComboBox>(dialog, "comboBox_themes")->currentText(), QLatin1String(row.theme));
        EXPECT_EQ(g_settings.appString(APP_STYLE_SET), QLatin1String(row.theme));
        EXPECT_EQ(g_settings.style.currentSet->fileName, QLatin1String(row.theme));
        EXPECT_EQ(okButton(dialog)->text(), QStringLiteral("OK"));
        EXPECT_EQ(child<QListWidget>(dialog, "listWidget_languages")->count(), 2);
    }
}

TEST_F(StyleEditor, AListedFileThatIsNoLoadedThemeChangesNothing)
{
    // Appears after the themes were read.
    ASSERT_TRUE(writeFileBytes(stylePath("gamma.xml"), theme("#00ff00")));
    StyleSetupDialog dialog;
    int switches = 0;
    QObject::connect(&dialog, &StyleSetupDialog::requestChangeStyle, [&] { ++switches; });
    open(dialog);
    showStyle(dialog, "Global", "Default");
    auto *themes = child<QComboBox>(dialog, "comboBox_themes");
    ASSERT_EQ(themes->count(), 3);
    themes->setFocus();
    // End selects gamma, the last of the three entries. It must not send a switch or move the
    // language and style rows.
    QTest::keyClick(themes, Qt::Key_End);
    EXPECT_EQ(themes->currentText(), QStringLiteral("gamma.xml"));
    EXPECT_EQ(switches, 0);
    EXPECT_FALSE(dialog.themeSwitched);
    EXPECT_EQ(dialog.themeName, QStringLiteral("alpha.xml"));
    EXPECT_EQ(g_settings.appString(APP_STYLE_SET), QStringLiteral("alpha.xml"));
    EXPECT_EQ(child<QListWidget>(dialog, "listWidget_languages")->currentItem()->text(), QStringLiteral("Global"));
    EXPECT_EQ(child<QListWidget>(dialog, "listWidget_styles")->currentItem()->text(), QStringLiteral("Default"));
}

TEST_F(StyleEditor, WithoutAThemeFileNameNothingIsWrittenAndNoBoxShows)
{
    // A theme in use that has no file name of its own.
    Settings_Style::StyleSet_t unnamed = *g_settings.style.findStyleSet(QStringLiteral("alpha.xml"));
    unnamed.fileName.clear();
    g_settings.style.styleSets.push_back(unnamed);
    g_settings.style.currentSet = &g_settings.style.styleSets.back();
    g_settings.setAppString(APP_STYLE_SET, QString());
    const QByteArray alphaBefore = readFileBytes(stylePath("alpha.xml"));

    StyleSetupDialog dialog;
    open(dialog);
    EXPECT_TRUE(dialog.themeName.isEmpty());
    showStyle(dialog, "Cpp", "Keyword");
    pickRow(dialog, "cbFontSize", "14");
    // No steps are queued, so any box that opened would count as unexpected.
    BoxAnswers boxes({});
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(boxes.answerer->unexpected(), 0);
    // No file named only by its extension may appear. The styles folder must still hold just its
    // two theme files.
    EXPECT_FALSE(QFileInfo::exists(stylePath(".xml")));
    EXPECT_EQ(QDir(config.path(QStringLiteral("styles"))).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(readFileBytes(stylePath("alpha.xml")), alphaBefore);
}

TEST_F(StyleEditor, AFailingSaveIsReportedAndKeepsTheEdits)
{
    const QByteArray alphaBefore = readFileBytes(stylePath("alpha.xml"));
    const QString expected = QStringLiteral("Style Settings|The style file %1 could not be saved.").arg(stylePath("alpha.xml"));
    StyleSetupDialog dialog;
    QObject::connect(&dialog, &StyleSetupDialog::requestChangeStyle, [](const char *name) { switchLikeTheWindow(name); });
    open(dialog);
    showStyle(dialog, "Cpp", "Keyword");
    pickRow(dialog, "cbFontSize", "14");
    {
        BoxAnswers boxes({QMessageBox::Ok});
        // While the limit object lives, saving alpha fails, as the expected box text shows.
        FileSizeLimit limit(16);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList{expected});
    }
    // After the failure the dialog stays open with no result, and the size edit stays pending in
    // alpha.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(record("alpha.xml", "Keyword").newFontSize, 14);
    EXPECT_EQ(record("alpha.xml", "Keyword").fontSize, 12);
    EXPECT_EQ(readFileBytes(stylePath("alpha.xml")), alphaBefore);

    // Yes at a switch that cannot write: reported, and the edits stay with the old theme.
    {
        // First Yes to the save question, then OK on the failure box, whose text is the second one
        // noted.
        BoxAnswers boxes({QMessageBox::Yes, QMessageBox::Ok});
        FileSizeLimit limit(16);
        switchToNext(dialog);
        EXPECT_EQ(boxes.texts.value(1), expected);
    }
    // The switch still happens while alpha keeps its pending edit on an unchanged file.
    EXPECT_EQ(dialog.themeName, QStringLiteral("beta.xml"));
    EXPECT_EQ(record("alpha.xml", "Keyword").newFontSize, 14);
    EXPECT_EQ(readFileBytes(stylePath("alpha.xml")), alphaBefore);

    // Once the folder takes it again, OK writes.
    pickRow(dialog, "cbFontSize", "16");
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored("beta.xml", "Keyword").fontSize, 16);
}

TEST_F(StyleEditor, ASwitchWithRowsShownReadsNoFreedRecord)
{
    // The worst a receiver can do: read the style store again into new storage, freeing
    // every record.
    const std::function<void(const char *)> receivers[] = {
        switchLikeTheWindow,
        [](const char *name) {
            // The second receiver drops the current set and replaces the whole set vector. Every
            // record pointer the dialog held now points into freed storage, and the store is read
            // anew before switching.
            g_settings.style.currentSet = nullptr;
            g_settings.style.styleSets = std::vector<Settings_Style::StyleSet_t>();
            g_settings.style.flags = Settings_Style::FLAG_READ_PENDING;
            g_settings.style.selectedFile = QString::fromUtf8(name);
            g_settings.style.read();
            switchLikeTheWindow(name);
        },
    };
    for (const auto &receiver : receivers) {
        ASSERT_TRUE(writeFileBytes(stylePath("beta.xml"), theme("#ff0000")));
        load(QStringLiteral("alpha.xml"));
        StyleSetupDialog dialog;
        QObject::connect(&dialog, &StyleSetupDialog::requestChangeStyle, receiver);
        open(dialog);
        // Odd is shown before the switch, so the dialog holds a row for the old theme when its
        // records are replaced.
        showStyle(dialog, "Cpp", "Odd");
        switchToNext(dialog);
        ASSERT_EQ(dialog.themeName, QStringLiteral("beta.xml"));
        // The rows stand for the records of the theme now in use.
        showStyle(dialog, "Cpp", "Keyword");
        EXPECT_EQ(child<QPushButton>(dialog, "push_fg_color")->styleSheet(), QStringLiteral("background-color: #ff0000"));
        click(dialog, "cbItalic");
        // The italic click must land in beta's record, and OK must write italic alongside bold as
        // 3.
        EXPECT_EQ(record("beta.xml", "Keyword").fontStyleSet, 2);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        EXPECT_EQ(stored("beta.xml", "Keyword").fontStyle, 3);
    }
}

} // namespace
