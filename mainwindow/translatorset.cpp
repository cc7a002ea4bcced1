#include "mainwindow/translatorset.h"

#include "settings/apppaths.h"
#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QLocale>

TranslatorSet::~TranslatorSet()
{
    QCoreApplication::removeTranslator(&m_application);
    QCoreApplication::removeTranslator(&m_qt);
}

void TranslatorSet::loadInitial()
{
    QString code = g_settings.appString(APP_SELECTED_LANG);
    // No installer chose a language here: the user's locale stands in for it, as the installer's
    // choice would, so the window never shows its untranslated source texts ("WorkWindow").
    if (code.isEmpty())
        code = QLocale().language() == QLocale::Swedish ? QStringLiteral("sv") : QStringLiteral("en");
    if (code != m_language)
        load(code);
    g_settings.setAppString(APP_SELECTED_LANG, code);
}

void TranslatorSet::setLanguage(const QString &code)
{
    if (code != m_language)
        load(code);
}

void TranslatorSet::load(const QString &code)
{
    m_language = code;
    install(m_application, QStringLiteral("orvel_%1.qm").arg(code));
    install(m_qt, QStringLiteral("qt_%1.qm").arg(code));
    g_settings.setAppString(APP_SELECTED_LANG, code);
}

bool TranslatorSet::install(QTranslator &translator, const QString &fileName)
{
    QCoreApplication::removeTranslator(&translator);
    if (!translator.load(QStringLiteral("languages/") + fileName, appPath(APPPATH_PROGRAM)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}
