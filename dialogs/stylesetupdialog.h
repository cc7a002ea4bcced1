#pragma once

#include "settings/settings_style.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class StyleSetupDialog;
}

// Picks the application's style theme (applied at once, through requestChangeStyle) and edits
// the fonts and colours of its styles. Edits are held as pending changes in the style store's
// records and reach the theme file when the dialog is accepted or the user agrees to save
// before switching themes.
class StyleSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit StyleSetupDialog(QWidget *parent = nullptr);
    ~StyleSetupDialog() override;

    // Fills the theme list and shows the current theme; call once before running the dialog.
    void reloadThemes();

    QString themeName;   // file name of the theme being edited
    QString lexerName;
    QString styleName;
    bool changed = false;        // an edit was recorded since opening or the last switch question
    bool themeSwitched = false;  // the application was switched to another theme

signals:
    // The theme file switched to, in UTF-8; the receiver runs inside the emission.
    void requestChangeStyle(const char *fileName);

public slots:
    void langIndexChanged(int row);
    void styleIndexChanged(int row);
    void themeIndexChanged(int index);
    void getColor_fg();
    void getColor_bg();
    void accept() override;
    void reject() override;
    void checkboxItalicChanged(int state);
    void checkboxBoldChanged(int state);
    void fontIndexChanged(int row);
    void fontSizeChanged(int row);

private:
    using Lexer_t = Settings_Style::Lexer_t;
    using Style_t = Settings_Style::Lexer_t::Style_t;

    Lexer_t *currentLexer() const;
    Style_t *currentStyle() const;
    void fillLanguages(Settings_Style::StyleSet_t *set);
    void fillStyles(Lexer_t *lexer);
    void showKeywords(const Lexer_t *lexer, const Style_t *style);
    // The shown theme's "SOURCE" style, whose font the view draws styles without their own in.
    const Style_t *sourceFontStyle() const;
    void showFontSize(int size);
    void chooseColor(Style_t *style, bool background);
    void recordFontStyle(Style_t *style, int bit, bool ticked);
    void markChanged();
    // Empties both lists without running their handlers, so no row outlives its record.
    void clearLists();
    // Writes the edited theme; a failure is reported. True when written or nothing to write.
    bool saveTheme();
    void discardPending(const QString &fileName);

    std::unique_ptr<Ui::StyleSetupDialog> ui;
    // Set while a style is put into the controls: what they show then is no edit.
    bool m_showing = false;
};
