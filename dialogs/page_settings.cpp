/*
 * Fills the General Settings page from g_settings and writes it back in save. Check boxes are
 * paired with their setting indices in one table, so load and save loop over it instead of naming
 * each box. The language list is built from the translation files in the program's languages
 * folder, each entry carrying its code as item data, which langIndexChanged passes on. The rescan
 * interval is stored as the combo index, and save also sets the next rescan date from the clock
 * given by setClock.
 */
#include "dialogs/page_settings.h"
#include "ui_page_settings.h"

#include "settings/apppaths.h"
#include "settings/settings_registry.h"

#include <QCollator>
#include <QDir>
#include <QFileDialog>
#include <QLocale>

namespace {

// Number of rescan interval choices; a stored index must lie below it.
constexpr int kRescanIntervalCount = 5;

} // namespace

page_settings::page_settings(QWidget *parent) : QWidget(parent), ui(new Ui::page_settings)
{
    ui->setupUi(this);
    m_boolSettings = {
        {ui->cb_bookmarks_show, APP_SHOW_BOOKMARKS},
        {ui->cb_grouphits, APP_GROUP_RESULTS},
        {ui->cb_savetabs, APP_SAVE_TABS_ON_EXIT},
        {ui->cb_mmbclose, APP_MIDDLE_BUTTON_CLOSE_TAB},
        {ui->cb_codeeditfoldenabled, APP_EDITOR_FOLDING_ENABLED},
        {ui->cb_codeeditautoenabled, APP_EDITOR_AUTOCOMPLETE_ENABLED},
        {ui->cb_codeindentenabled, APP_EDITOR_SHOW_INDENTATION},
        {ui->cb_eolenabled, APP_EDITOR_SHOW_EOLMODE},
        {ui->cb_reloadadsearch, APP_MONITOR_SEARCH_FOLDERS},
        {ui->cb_keeptrackfileintab, APP_MONITOR_ACTIVE_FILE},
        {ui->cb_filehitsfocusonsource, APP_FILEHIT_CLICK_FOCUS_SOURCE},
        {ui->cb_developer, APP_DEVELOPER_MODE},
        {ui->cb_statecache_enable, APP_STATECACHE_ENABLE},
    };
    fillLanguages();
    fillRescanIntervals();
    // Connected only now, so filling the choice announces nothing.
    connect(ui->combo_lang, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &page_settings::langIndexChanged);
    connect(ui->tb_satecacge_path, &QToolButton::clicked, this, &page_settings::stateCacheBrowsePath);
    load();
    retranslate();
}

page_settings::~page_settings() = default;

QString page_settings::languageName(const QString &code)
{
    if (code == QLatin1String("en"))
        return tr("English");
    if (code == QLatin1String("sv"))
        return tr("Svenska");
    const QLocale::Language language = QLocale(code).language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return code;
    return QLocale::languageToString(language);
}

void page_settings::fillLanguages()
{
    QDir folder(settingsFilePath(false, QStringLiteral("languages"), APPPATH_PROGRAM));
    // The translation is loaded by this exact name, so the name is matched with case.
    QStringList files = folder.entryList({QStringLiteral("orvel_*.qm")}, QDir::Files | QDir::CaseSensitive);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorted by file name ignoring case, so the list follows the codes alphabetically.
    std::sort(files.begin(), files.end(), collator);
    const QString selected = g_settings.appString(APP_SELECTED_LANG);
    for (const QString &file : files) {
        // Example: "orvel_pt_BR.qm" loses ".qm" at the last dot, then everything up to the first
        // underscore, leaving "pt_BR".
        QString code = file.left(file.lastIndexOf(QLatin1Char('.')));
        code = code.mid(code.indexOf(QLatin1Char('_')) + 1);
        if (code.isEmpty())
            continue; // "orvel_.qm" names no language
        ui->combo_lang->addItem(languageName(code), code);
        // Without a match the combo keeps its first entry, which adding to an empty combo selects.
        if (code == selected)
            ui->combo_lang->setCurrentIndex(ui->combo_lang->count() - 1);
    }
}

void page_settings::fillRescanIntervals()
{
    // Clearing resets the choice, so it is read first; on the first call the empty combo gives -1
    // and the first entry is chosen.
    const int selected = ui->combo_rescan->currentIndex();
    ui->combo_rescan->clear();
    for (int i = 0; i < kRescanIntervalCount; ++i)
        ui->combo_rescan->addItem(rescanIntervalText(i));
    ui->combo_rescan->setCurrentIndex(selected < 0 ? 0 : selected);
}

QString page_settings::cacheFolder() const
{
    return appPath(APPPATH_CACHE);
}

void page_settings::load()
{
    for (const BoolSetting &setting : m_boolSettings)
        setting.box->setChecked(g_settings.appBool(setting.index));
    const bool windows = g_settings.application.useWindowsSeparators();
    ui->rb_path_windows->setChecked(windows);
    ui->rb_path_unix->setChecked(!windows);
    bool ok = false;
    const int interval = g_settings.appString(APP_RESCAN_INTERVAL).toInt(&ok);
    // A stored value that is not a number or lies outside 0 to 4 falls back to the first choice;
    // "7" gives 0.
    ui->combo_rescan->setCurrentIndex(ok && interval >= 0 && interval < kRescanIntervalCount ? interval : 0);
    const QString cache = g_settings.appString(APP_STATECACHE_DIR);
    // An empty stored folder means the default cache folder, which is shown instead.
    ui->le_statecache_path->setText(cache.isEmpty() ? cacheFolder() : cache);
    // A path is read from its start; the field would show its end.
    ui->le_statecache_path->setCursorPosition(0);
}

void page_settings::save()
{
    for (const BoolSetting &setting : m_boolSettings) {
        // The cache flag is skipped here and written separately below.
        if (setting.index != APP_STATECACHE_ENABLE)
            g_settings.setAppBool(setting.index, setting.box->isChecked());
    }
    const int interval = ui->combo_rescan->currentIndex();
    g_settings.setAppString(APP_RESCAN_INTERVAL, QString::number(interval));
    g_settings.setAppString(APP_PATH_SEPARATORS,
                            ui->rb_path_windows->isChecked() ? QStringLiteral("windows") : QStringLiteral("unix"));
    // A positive day count sets the next rescan to today, from the injected clock, plus that many
    // days; zero or less leaves the stored date alone.
    const int days = rescanIntervalDaysAt(interval);
    if (days > 0)
        g_settings.setAppString(APP_LAST_RESCAN, m_today().addDays(days).toString(g_dateFormat));
    g_settings.setAppString(APP_SELECTED_LANG, ui->combo_lang->currentData().toString());
    g_settings.setAppBool(APP_STATECACHE_ENABLE, ui->cb_statecache_enable->isChecked());
    const QString cache = ui->le_statecache_path->text();
    // A folder equal to the default is stored empty, matching how load reads it.
    g_settings.setAppString(APP_STATECACHE_DIR, cache == cacheFolder() ? QString() : cache);
    // Runs after the separator choice has been stored.
    g_settings.application.updatePathSeparatorFlag();
}

void page_settings::retranslate()
{
    ui->retranslateUi(this);
    // Rebuilt so the interval texts follow the new language; the current choice is kept.
    fillRescanIntervals();
}

void page_settings::langIndexChanged(int index)
{
    // The byte array lives only in this call, so a receiver that needs the code later must copy it
    // during the emit.
    const QByteArray code = ui->combo_lang->itemData(index).toString().toUtf8();
    emit requestChangeLang(code.constData());
}

void page_settings::stateCacheBrowsePath()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Select cache folder"), ui->le_statecache_path->text(),
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled dialog returns an empty string and leaves the field unchanged.
    if (!folder.isEmpty()) {
        ui->le_statecache_path->setText(folder);
        ui->le_statecache_path->setCursorPosition(0);
    }
}
