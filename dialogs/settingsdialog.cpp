#include "dialogs/settingsdialog.h"
#include "ui_settingsdialog.h"

#include "dialogs/keysequencetext.h"
#include "dialogs/page_external.h"
#include "dialogs/page_settings.h"
#include "dialogs/page_shortcuts.h"
#include "dialogs/scanrefusal.h"
#include "settings/apppaths.h"
#include "settings/filechecks.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>

namespace {

struct PageEntry {
    const char *text;
    const char *iconKey;
};

// By SettingsDialog::Page.
const PageEntry kPageEntries[] = {
    {QT_TRANSLATE_NOOP("settingsdialog", "Groups"), "_folders"},
    {QT_TRANSLATE_NOOP("settingsdialog", "External Editors"), "_editors"},
    {QT_TRANSLATE_NOOP("settingsdialog", "General Settings"), "_options"},
    {QT_TRANSLATE_NOOP("settingsdialog", "Bindings"), "_shortcuts"},
};

// name: the current style's name followed by an icon key, such as "default_folders". Only the
// "default" and "dark" styles have these pictures.
QIcon settingsPageIcon(const QString &name)
{
    const QString base = QStringLiteral(":/gui/settings-96/settings_") + name;
    QIcon icon;
    icon.addFile(base + QStringLiteral("_normal"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(base + QStringLiteral("_hover"), QSize(), QIcon::Active, QIcon::Off);
    icon.addFile(base + QStringLiteral("_hover"), QSize(), QIcon::Selected, QIcon::Off);
    return icon;
}

QListWidgetItem *addSettingsPageItem(QListWidget *list, const QString &text, const QIcon &icon)
{
    auto *item = new QListWidgetItem(icon, text, list);
    item->setTextAlignment(Qt::AlignHCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent) : QDialog(parent), ui(new Ui::SettingsDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Settings"));
    setWindowIcon(QIcon(QStringLiteral(":/gui/tarnelo_32.png")));
    ui->contents->setViewMode(QListView::IconMode);
    ui->contents->setIconSize(QSize(96, 96));
    ui->contents->setMovement(QListView::Static);
    ui->contents->setSpacing(12);
    // "General Settings" is wider than the list in most fonts.
    ui->contents->setWordWrap(true);

    // The groups page (PageGroups) is added first, in page order, when it is built.
    m_pageExternal = new page_external(this);
    addPage(PageExternal, m_pageExternal);
    m_pageSettings = new page_settings(this);
    addPage(PageGeneral, m_pageSettings);
    m_pageShortcuts = new page_shortcuts(this);
    addPage(PageShortcuts, m_pageShortcuts);
    ui->contents->setCurrentRow(0);
    ui->pages->setCurrentIndex(0);

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &SettingsDialog::settingsOkClicked);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(ui->contents, &QListWidget::currentItemChanged, this, &SettingsDialog::changePage);
    connect(m_pageSettings, &page_settings::requestChangeLang, this, &SettingsDialog::requestChangeLang);
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::addPage(Page page, QWidget *widget)
{
    const PageEntry &entry = kPageEntries[page];
    const QString iconName = g_settings.style.currentName + QLatin1String(entry.iconKey);
    QListWidgetItem *item = addSettingsPageItem(
        ui->contents, QCoreApplication::translate("settingsdialog", entry.text), settingsPageIcon(iconName));
    item->setData(Qt::UserRole, static_cast<int>(page));
    ui->pages->addWidget(widget);
}

void SettingsDialog::setCurrentPage(int row)
{
    for (int i = 0; i < ui->contents->count(); ++i) {
        if (ui->contents->item(i)->data(Qt::UserRole).toInt() == row)
            ui->contents->setCurrentRow(i);
    }
}

void SettingsDialog::selectGroup(int index)
{
    // The groups page selects the group once it is part of this window.
    Q_UNUSED(index);
}

void SettingsDialog::changePage(QListWidgetItem *current, QListWidgetItem *previous)
{
    QListWidgetItem *shown = current ? current : previous;
    if (shown)
        ui->pages->setCurrentIndex(ui->contents->row(shown));
}

void SettingsDialog::settingsOkClicked()
{
    // The worker reads the group list from a queued scan until its load ends.
    if (refuseWhileScanning())
        return;
    groupsChanged = false;
    keyBindingsChanged = false;
    // The editor rows are read back in whole below.
    g_settings.user.editors.clear();
    // The groups (with their flags) are stored here, before the external editors, once their
    // page is part of this window.
    storeEditors();
    storeKeyBindings();
    m_pageSettings->save();
    if (!g_settings.saveAll()) {
        // The new values stay in memory and are written again when the main window closes.
        showInformation(tr("Settings"), tr("The settings could not be saved."),
                        tr("Check that the folder %1 can be written.")
                            .arg(QDir::toNativeSeparators(appPath(APPPATH_CONFIG))));
    }
    accept();
}

void SettingsDialog::storeEditors()
{
    for (int row = 0; row < m_pageExternal->count(); ++row) {
        const QString path = m_pageExternal->exePath(row);
        const int pindex = m_pageExternal->parameterIndex(row);
        const QStringList parameters = m_pageExternal->parameters(row, pindex);
        int flags = path.contains(QLatin1String("explorer.exe")) ? Settings_User::EDITOR_EXPLORER : 0;
        if (m_pageExternal->isCheckout(row))
            flags |= Settings_User::EDITOR_CHECKOUT;
        if (isExecutable(path))
            g_settings.addEditor(path, parameters, m_pageExternal->iconPath(row), flags, pindex);
    }
}

void SettingsDialog::storeKeyBindings()
{
    auto store = [this](int first, int last) {
        for (int i = first; i <= last; ++i) {
            const QKeySequence sequence = keySequenceFromText(m_pageShortcuts->bindingText(i));
            if (sequence.isEmpty() || sequence == g_settings.keySequence(i))
                continue;
            g_settings.setKeySequence(i, sequence);
            keyBindingsChanged = true;
        }
    };
    store(KB_NEXT_RESULT, KB_EXPORT_FILENAME_CURRENT_SEARCH);
    store(KB_FIRST_EDITOR, KB_COUNT - 1);
}

void SettingsDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("SettingsNew"));
        m_pageSettings->retranslate();
        // The groups page's texts are renewed here.
        m_pageExternal->retranslate();
        m_pageShortcuts->retranslate();
    }
    QDialog::changeEvent(event);
}
