/*
 * Lets the user pick a style theme and edit the font family, size, bold, italic and colours of
 * each style in it. reloadThemes fills the theme box and runs themeIndexChanged, which fills the
 * language list; choosing a language row runs fillStyles, and choosing a style row runs
 * styleIndexChanged, which loads the controls. The list rows hold raw pointers into the style
 * records of g_settings, so both lists are cleared before any theme switch that may rebuild the
 * store. The control handlers never touch a style's stored values: they fill its pending fields
 * and call markChanged. accept writes the theme, while reject and a declined save at a switch drop
 * the pending fields.
 */
#include "dialogs/stylesetupdialog.h"
#include "ui_stylesetupdialog.h"

#include "settings/apppaths.h"
#include "settings/colors.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"

#include <QColorDialog>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

// Lets item data carry pointers straight into the style store, so a row's handler edits the live
// record rather than a copy.
Q_DECLARE_METATYPE(Settings_Style::Lexer_t *)
Q_DECLARE_METATYPE(Settings_Style::Lexer_t::Style_t *)

namespace {

// Each takes one bit of the font style masks, so fontStyleSet and fontStyleClear can hold bold and
// italic at the same time.
constexpr int kBold = 1;
constexpr int kItalic = 2;

// QColor::name gives the #rrggbb form, so pure red makes "background-color: #ff0000".
QString buttonSheet(const QColor &colour)
{
    return QStringLiteral("background-color: %1").arg(colour.name());
}

// Returns a style to having no pending edit. A size of -1 means no new size, because 0 is itself a
// pending value: picking the empty size row records removing the size.
void resetPending(Settings_Style::Lexer_t::Style_t &style)
{
    style.newFontName.clear();
    style.newFontSize = -1;
    style.fontStyleSet = 0;
    style.fontStyleClear = 0;
    style.pendingColors = 0;
    style.newFgColor = 0;
    style.newBgColor = 0;
}

// The UTF-8 buffer lives only for this call; callers treat a null result as no theme of that name.
Settings_Style::StyleSet_t *styleSetNamed(const QString &fileName)
{
    return g_settings.styleByName(fileName.toUtf8().constData());
}

} // namespace

StyleSetupDialog::StyleSetupDialog(QWidget *parent) : QDialog(parent), ui(new Ui::StyleSetupDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog);
    // One text in every state: it turns to "Save" after an edit and back at a switch question.
    ui->buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    qRegisterMetaType<Lexer_t *>("Settings_Style::Lexer_t");
    qRegisterMetaType<Style_t *>("Settings_Style::Lexer_t::Style_t");

    connect(ui->listWidget_languages, &QListWidget::currentRowChanged, this, &StyleSetupDialog::langIndexChanged);
    connect(ui->listWidget_styles, &QListWidget::currentRowChanged, this, &StyleSetupDialog::styleIndexChanged);
    connect(ui->comboBox_themes, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &StyleSetupDialog::themeIndexChanged);
    connect(ui->combo_font, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &StyleSetupDialog::fontIndexChanged);
    connect(ui->cbFontSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &StyleSetupDialog::fontSizeChanged);
    connect(ui->cbBold, &QCheckBox::stateChanged, this, &StyleSetupDialog::checkboxBoldChanged);
    connect(ui->cbItalic, &QCheckBox::stateChanged, this, &StyleSetupDialog::checkboxItalicChanged);
    connect(ui->push_bg_color, &QPushButton::pressed, this, &StyleSetupDialog::getColor_bg);
    connect(ui->push_fg_color, &QPushButton::pressed, this, &StyleSetupDialog::getColor_fg);
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &StyleSetupDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &StyleSetupDialog::reject);
}

StyleSetupDialog::~StyleSetupDialog() = default;

void StyleSetupDialog::reloadThemes()
{
    const Settings_Style::StyleSet_t *current = g_settings.style.currentSet;
    if (!current)
        return;
    {
        // Without the blocker, the first addItem would make row 0 current and run
        // themeIndexChanged before themeName is set.
        const QSignalBlocker blocker(ui->comboBox_themes);
        for (const QString &name : g_settings.styleFiles())
            ui->comboBox_themes->addItem(name, name);
        QString selected = g_settings.appString(APP_STYLE_SET);
        // Without a chosen file the edits belong to the theme in use, so they can be saved.
        if (selected.isEmpty())
            selected = current->fileName;
        themeName = selected;
        // A name missing from the box leaves it on its first entry, which the call below then
        // applies, and that can switch themes because it differs from themeName.
        const int at = ui->comboBox_themes->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at >= 0)
            ui->comboBox_themes->setCurrentIndex(at);
    }
    // Run once by hand after the blocker ends, so the shown theme's languages are filled a single
    // time.
    themeIndexChanged(ui->comboBox_themes->currentIndex());
}

void StyleSetupDialog::themeIndexChanged(int index)
{
    const QString name = ui->comboBox_themes->itemData(index).toString();
    if (!styleSetNamed(name))
        return;
    // Pending edits belong to themeName, the theme being left, so they are saved or dropped before
    // the store can change; changed is cleared either way.
    if (changed) {
        changed = false;
        ui->buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
        if (askYesNo(tr("Information"), tr("Theme has changes, do you want to save %1 before changing to new style?").arg(themeName), QString()))
            saveTheme();
        else
            discardPending(themeName);
    }
    g_settings.setAppString(APP_STYLE_SET, name);
    if (name != themeName && !themeName.isEmpty()) {
        themeName = name;
        themeSwitched = true;
        // The receiver may rebuild the style store; no row may point into it meanwhile.
        clearLists();
        // The byte array outlives the emission, so the pointer stays valid while the receiver
        // runs.
        const QByteArray fileName = name.toUtf8();
        emit requestChangeStyle(fileName.constData());
    }
    // The set is looked up again after the emission instead of reusing an earlier pointer, since
    // the receiver may have rebuilt the store.
    fillLanguages(styleSetNamed(name));
}

void StyleSetupDialog::clearLists()
{
    // clear() moves the current row to none, which would otherwise run the row handlers on
    // half-emptied lists.
    const QSignalBlocker languages(ui->listWidget_languages);
    const QSignalBlocker styles(ui->listWidget_styles);
    ui->listWidget_languages->clear();
    ui->listWidget_styles->clear();
}

void StyleSetupDialog::fillLanguages(Settings_Style::StyleSet_t *set)
{
    clearLists();
    if (!set)
        return;
    {
        const QSignalBlocker blocker(ui->listWidget_languages);
        for (auto &entry : set->lexers) {
            // Only the shown text is capitalised, so "python" shows as "Python"; lexerName later
            // takes the lexer's own name.
            QString text = entry.first;
            if (!text.isEmpty())
                text[0] = text[0].toUpper();
            auto *item = new QListWidgetItem(text, ui->listWidget_languages);
            // The pointer stays valid only until the store is rebuilt, which is why clearLists
            // runs before a theme switch.
            item->setData(Qt::UserRole, QVariant::fromValue(&entry.second));
        }
        // The row is set to none while blocked, then to 0 unblocked, so the move to row 0 is a
        // real change and langIndexChanged runs for the first language.
        ui->listWidget_languages->setCurrentRow(-1);
    }
    ui->listWidget_languages->setCurrentRow(0);
}

void StyleSetupDialog::langIndexChanged(int)
{
    Lexer_t *lexer = currentLexer();
    if (!lexer)
        return;
    lexerName = lexer->name;
    fillStyles(lexer);
}

void StyleSetupDialog::fillStyles(Lexer_t *lexer)
{
    {
        const QSignalBlocker blocker(ui->listWidget_styles);
        ui->listWidget_styles->clear();
        for (Style_t &style : lexer->styles) {
            auto *item = new QListWidgetItem(style.name, ui->listWidget_styles);
            item->setData(Qt::UserRole, QVariant::fromValue(&style));
        }
        // As in fillLanguages, the blocked reset makes the selection of row 0 emit, so
        // styleIndexChanged loads the first style.
        ui->listWidget_styles->setCurrentRow(-1);
    }
    ui->listWidget_styles->setCurrentRow(0);
}

StyleSetupDialog::Lexer_t *StyleSetupDialog::currentLexer() const
{
    const QListWidgetItem *item = ui->listWidget_languages->currentItem();
    return item ? item->data(Qt::UserRole).value<Lexer_t *>() : nullptr;
}

StyleSetupDialog::Style_t *StyleSetupDialog::currentStyle() const
{
    const QListWidgetItem *item = ui->listWidget_styles->currentItem();
    // A row with empty text counts as no style, so no handler edits through it.
    if (!item || item->text().isEmpty())
        return nullptr;
    return item->data(Qt::UserRole).value<Style_t *>();
}

void StyleSetupDialog::styleIndexChanged(int)
{
    const Lexer_t *lexer = currentLexer();
    const Style_t *style = currentStyle();
    if (!lexer || !style)
        return;
    styleName = style->name;
    showKeywords(lexer, style);
    // Stored colours are integers in BGR order; colorFromBgr turns them into QColor values for the
    // button sheets.
    ui->push_bg_color->setStyleSheet(buttonSheet(colorFromBgr(style->bgColor)));
    ui->push_fg_color->setStyleSheet(buttonSheet(colorFromBgr(style->fgColor)));

    // Setting the font box, the size box and the check boxes below emits their signals; the
    // handlers see m_showing and record nothing.
    m_showing = true;
    // A style without a family or size of its own is drawn in the theme's source font: the
    // boxes show that one.
    const Style_t *source = sourceFontStyle();
    QString family = style->fontName;
    if (family.isEmpty() && source)
        family = source->fontName;
    // Fallback order: the style's own family, then the SOURCE style's, then the system fixed font,
    // which is shown when both are empty.
    if (family.isEmpty())
        family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    ui->combo_font->setCurrentFont(QFont(family));
    // A size of 0 or less means none; when neither the style nor SOURCE gives one, showFontSize(0)
    // selects the empty row.
    int size = style->fontSize;
    if (size <= 0 && source)
        size = source->fontSize;
    showFontSize(size);
    ui->cbItalic->setChecked(Settings_Style::hasFontStyle(style, kItalic));
    ui->cbBold->setChecked(Settings_Style::hasFontStyle(style, kBold));
    m_showing = false;

    // For lexerName "python" and style "Comment" the title reads "PYTHON : Comment".
    ui->groupbox_colorstyle->setTitle(lexerName.toUpper() + QStringLiteral(" : ") + styleName);
}

const StyleSetupDialog::Style_t *StyleSetupDialog::sourceFontStyle() const
{
    // Looked up by themeName rather than through the store's current set, so it follows the theme
    // the dialog shows.
    const Lexer_t *global = Settings_Style::globalLexer(
        static_cast<const Settings_Style::StyleSet_t *>(styleSetNamed(themeName)));
    return global ? Settings_Style::findWordsStyle(global, QStringLiteral("SOURCE")) : nullptr;
}

void StyleSetupDialog::showFontSize(int size)
{
    QComboBox *sizes = ui->cbFontSize;
    if (size <= 0) {
        sizes->setCurrentIndex(0); // the empty row: no size
        return;
    }
    const QString text = QString::number(size);
    int row = sizes->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Row 0 is the empty row, so the search starts at 1. With rows "", 8, 10, 12 and size 11, the
    // loop passes 8 and 10 and inserts "11" at row 3, before 12.
    if (row < 0) {
        // A size the list lacks joins it in order, so the box never looks empty.
        row = 1;
        while (row < sizes->count() && sizes->itemText(row).toInt() < size)
            ++row;
        sizes->insertItem(row, text);
    }
    sizes->setCurrentIndex(row);
}

void StyleSetupDialog::showKeywords(const Lexer_t *lexer, const Style_t *style)
{
    QStringList lists;
    // Each keyword entry pairs a word list with a class; only lists whose class matches the
    // style's are shown, and a style without a class shows none.
    if (!style->keywordClass.isEmpty()) {
        for (const auto &list : lexer->language.keywords) {
            if (list.second == style->keywordClass)
                lists << list.first;
        }
    }
    // Plain text: a keyword list may hold "<" and must not be read as markup.
    ui->textEdit_default_keywords->setPlainText(lists.join(QLatin1Char('\n')));
    // The keyword boxes, default and user alike, are hidden when the style has no default
    // keywords.
    const bool shown = !ui->textEdit_default_keywords->toPlainText().isEmpty();
    for (QWidget *widget : {static_cast<QWidget *>(ui->label_default_keyword), static_cast<QWidget *>(ui->textEdit_default_keywords),
                            static_cast<QWidget *>(ui->label__user_keyword), static_cast<QWidget *>(ui->textEdit_user_keywords)})
        widget->setVisible(shown);
}

void StyleSetupDialog::fontIndexChanged(int row)
{
    Style_t *style = currentStyle();
    // row is negative when the box has no entry; m_showing marks changes made by styleIndexChanged
    // itself.
    if (!style || m_showing || row < 0)
        return;
    const QString family = ui->combo_font->currentText();
    // Picking the stored family again cancels the pending name, though changed stays set and the
    // button keeps its Save text.
    if (family == style->fontName) {
        style->newFontName.clear();
        return;
    }
    style->newFontName = family;
    markChanged();
}

void StyleSetupDialog::fontSizeChanged(int row)
{
    Style_t *style = currentStyle();
    if (!style || m_showing || row < 0)
        return;
    // With a stored size of 10, picking the empty row records newFontSize 0, removing the size;
    // picking 10 again sets it back to -1, no pending size.
    const int size = ui->cbFontSize->itemText(row).toInt(); // the empty row gives 0
    if (size == style->fontSize) {
        style->newFontSize = -1;
        return;
    }
    style->newFontSize = size;
    markChanged();
}

void StyleSetupDialog::checkboxBoldChanged(int)
{
    if (Style_t *style = currentStyle(); style && !m_showing)
        recordFontStyle(style, kBold, ui->cbBold->isChecked());
}

void StyleSetupDialog::checkboxItalicChanged(int)
{
    if (Style_t *style = currentStyle(); style && !m_showing)
        recordFontStyle(style, kItalic, ui->cbItalic->isChecked());
}

void StyleSetupDialog::recordFontStyle(Style_t *style, int bit, bool ticked)
{
    // Both bits are cleared first, so the two masks never hold the same bit. For a bold style,
    // unticking sets the clear bit; ticking again matches the stored state and leaves neither bit,
    // so nothing is pending.
    style->fontStyleSet &= ~bit;
    style->fontStyleClear &= ~bit;
    if (ticked == Settings_Style::hasFontStyle(style, bit))
        return;
    if (ticked)
        style->fontStyleSet |= bit;
    else
        style->fontStyleClear |= bit;
    markChanged();
}

void StyleSetupDialog::getColor_fg()
{
    if (Style_t *style = currentStyle())
        chooseColor(style, false);
}

void StyleSetupDialog::getColor_bg()
{
    if (Style_t *style = currentStyle())
        chooseColor(style, true);
}

void StyleSetupDialog::chooseColor(Style_t *style, bool background)
{
    const int flag = background ? Style_t::PENDING_BG : Style_t::PENDING_FG;
    int &pending = background ? style->newBgColor : style->newFgColor;
    const int stored = background ? style->bgColor : style->fgColor;
    // The picker opens on the pending colour if one is recorded, otherwise on the stored one.
    const QColor initial = colorFromBgr((style->pendingColors & flag) ? pending : stored);
    const QColor chosen = QColorDialog::getColor(initial, this, tr("Select Color"), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    (background ? ui->push_bg_color : ui->push_fg_color)->setStyleSheet(buttonSheet(chosen));
    // name() gives "#rrggbb"; dropping the # and reading hex turns "#ff8000" into 0xff8000, which
    // swapRgbBgr puts into the stored order for the comparison below.
    const int bgr = swapRgbBgr(chosen.name().mid(1).toInt(nullptr, 16));
    // Choosing the stored colour again cancels that colour's pending edit.
    if (bgr == stored) {
        style->pendingColors &= ~flag;
        pending = 0;
        return;
    }
    pending = bgr;
    style->pendingColors |= flag;
    markChanged();
}

void StyleSetupDialog::markChanged()
{
    ui->buttons->button(QDialogButtonBox::Ok)->setText(tr("Save"));
    // Re-polishing makes the style recompute the button box's look after the text change.
    ui->buttons->style()->unpolish(ui->buttons);
    ui->buttons->style()->polish(ui->buttons);
    changed = true;
}

bool StyleSetupDialog::saveTheme()
{
    if (themeName.isEmpty())
        return true; // no file to write to
    if (g_settings.saveCurrentStyleAs(themeName.toUtf8().constData()))
        return true;
    // The file path is built only for the message; the write itself is done by saveCurrentStyleAs
    // above.
    const QString file = settingsFilePath(false, QStringLiteral("styles/") + themeName, APPPATH_STYLES);
    showInformation(tr("Style Settings"), tr("The style file %1 could not be saved.").arg(QDir::toNativeSeparators(file)),
                    tr("Your changes are kept until the style is saved or the dialog is cancelled."));
    return false;
}

void StyleSetupDialog::discardPending(const QString &fileName)
{
    Settings_Style::StyleSet_t *set = styleSetNamed(fileName);
    if (!set)
        return;
    // Every style of every lexer in the named set is reset, not only the ones edited.
    for (auto &entry : set->lexers) {
        for (Style_t &style : entry.second.styles)
            resetPending(style);
    }
}

void StyleSetupDialog::accept()
{
    // A theme that could not be written keeps the dialog open with the edits still pending.
    if (changed && !saveTheme())
        return;
    QDialog::accept();
}

void StyleSetupDialog::reject()
{
    // Edits of a cancelled dialog must not reach a later save of the theme.
    discardPending(themeName);
    QDialog::reject();
}
