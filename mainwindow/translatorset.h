#pragma once

#include <QString>
#include <QTranslator>

// The language the user interface is shown in: the program's own translation and Qt's, both
// from the folder "languages" beside the program. A missing file leaves its texts in English.
class TranslatorSet
{
public:
    TranslatorSet() = default;
    ~TranslatorSet();
    TranslatorSet(const TranslatorSet &) = delete;
    TranslatorSet &operator=(const TranslatorSet &) = delete;

    // The language of setting selected_lang, else that of the user's locale ("sv" for Swedish,
    // "en" for any other); the code is stored back in the setting in any case.
    void loadInitial();
    // Installs the language of code unless it is installed already, and stores it.
    void setLanguage(const QString &code);
    QString language() const { return m_language; }

private:
    void load(const QString &code);
    static bool install(QTranslator &translator, const QString &fileName);

    QString m_language;
    QTranslator m_application;
    QTranslator m_qt;
};
