#include "dialogs/settingsdialog.h"
#include "ui_settingsdialog.h"

#include "dialogs/keysequencetext.h"
#include "dialogs/locationitem.h"
#include "dialogs/page_external.h"
#include "dialogs/page_groups.h"
#include "dialogs/page_settings.h"
#include "dialogs/page_shortcuts.h"
#include "dialogs/scanrefusal.h"
#include "dialogs/treewidget_custom.h"
#include "settings/apppaths.h"
#include "settings/filechecks.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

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
    icon.addFile(base + QStringLiteral("_normal.svg"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(base + QStringLiteral("_hover.svg"), QSize(), QIcon::Active, QIcon::Off);
    icon.addFile(base + QStringLiteral("_hover.svg"), QSize(), QIcon::Selected, QIcon::Off);
    return icon;
}

QString pageEntryText(int page)
{
    return QCoreApplication::translate("settingsdialog", kPageEntries[page].text);
}

QListWidgetItem *addSettingsPageItem(QListWidget *list, const QString &text, const QIcon &icon)
{
    auto *item = new QListWidgetItem(icon, text, list);
    item->setTextAlignment(Qt::AlignHCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// The title in the language in force; without a translation its source text is no title.
QString settingsTitle()
{
    const QString title = SettingsDialog::tr("SettingsNew");
    return title == QLatin1String("SettingsNew") ? QStringLiteral("Settings") : title;
}

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent) : QDialog(parent), ui(new Ui::SettingsDialog)
{
    ui->setupUi(this);
    setWindowTitle(settingsTitle());
    setWindowIcon(QIcon(QStringLiteral(":/gui/tarnelo.svg")));
    ui->contents->setViewMode(QListView::IconMode);
    ui->contents->setIconSize(QSize(96, 96));
    ui->contents->setMovement(QListView::Static);
    ui->contents->setSpacing(12);
    // "General Settings" is wider than the list in most fonts.
    ui->contents->setWordWrap(true);

    m_pageGroups = new page_groups(this);
    addPage(PageGroups, m_pageGroups);
    m_pageExternal = new page_external(this);
    addPage(PageExternal, m_pageExternal);
    m_pageSettings = new page_settings(this);
    addPage(PageGeneral, m_pageSettings);
    m_pageShortcuts = new page_shortcuts(this);
    addPage(PageShortcuts, m_pageShortcuts);
    ui->contents->setCurrentRow(0);
    ui->pages->setCurrentIndex(0);
    fitPageList();
    tabThroughPagesBeforeButtons();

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
        ui->contents, pageEntryText(page), settingsPageIcon(iconName));
    item->setData(Qt::UserRole, static_cast<int>(page));
    ui->pages->addWidget(widget);
}

void SettingsDialog::tabThroughPagesBeforeButtons()
{
    // The pages are made after the button box, so Tab would reach OK and Cancel first. The box
    // itself cannot be moved: it takes no focus and hands it to a button.
    QList<QWidget *> pageControls;
    for (QWidget *w = ui->contents->nextInFocusChain(); w != ui->contents; w = w->nextInFocusChain()) {
        if (ui->pages->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
            pageControls << w;
    }
    QWidget *previous = ui->contents;
    for (QWidget *control : pageControls) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void SettingsDialog::fitPageList()
{
    // The list has no scroll bar, and in fonts wider than the window's sizes were made for, the
    // entries' texts wrap to a second line: the list then needs more height than it gets.
    QListWidget *list = ui->contents;
    list->ensurePolished();
    list->doItemsLayout();
    const int count = list->count();
    if (count == 0)
        return;
    const QRect last = list->visualItemRect(list->item(count - 1));
    const int needed = last.bottom() + 1 + list->verticalScrollBar()->value() + list->spacing() + 2 * list->frameWidth();
    // The list's own least height, so that no size of the window cuts its last entry.
    list->setMinimumHeight(needed);
    layout()->activate();
    if (height() < minimumHeight())
        resize(width(), minimumHeight());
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
    m_pageGroups->selectGroup(index);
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
    const bool dropMissing = askToDropMissingEditors();
    groupsChanged = false;
    keyBindingsChanged = false;
    // The editor rows are read back in whole below.
    g_settings.user.editors.clear();
    storeGroups();
    storeEditors(dropMissing);
    storeKeyBindings();
    m_pageSettings->save();
    QStringList failures;
    if (!g_settings.saveAll(&failures)) {
        // The new values stay in memory and are written again when the main window closes.
        showInformation(tr("Settings"), tr("The settings could not be saved."),
                        failures.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                            + tr("Check that the folder %1 can be written.")
                                  .arg(QDir::toNativeSeparators(appPath(APPPATH_CONFIG))));
    }
    accept();
}

void SettingsDialog::storeGroups()
{
    const int oldCount = static_cast<int>(g_settings.groups().size());
    TreeWidget_Custom *tree = m_pageGroups->tree();
    // Every row gives up its record once copied; the page need not hear of it.
    const QSignalBlocker quiet(tree);
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *row = tree->topLevelItem(g);
        const bool active = row->checkState(0) == Qt::Checked;
        if (active != row->data(0, locationitem::Role).toBool())
            groupsChanged = true;
        const int maskIndex = row->data(2, locationitem::Role).toInt();
        const Settings_User::pathIdentifier_t *identifier = g_settings.findPathIdentifier(row->text(1));
        const int group = g_settings.addGroup(row->text(0), maskIndex, active, identifier);
        for (int l = 0; l < row->childCount(); ++l) {
            QTreeWidgetItem *child = row->child(l);
            Settings_User::location_t *record = locationOf(child);
            if (!record)
                continue;
            if (!record->path.isEmpty()) {
                record->active = child->checkState(0) == Qt::Checked;
                if (record->active != child->data(1, locationitem::Role).toBool())
                    groupsChanged = true;
                g_settings.addLocation(group, *record);
            }
            // Rows the tree did not make point into the old groups, which go below.
            TreeWidget_Custom::freeOwnedRecord(child);
            setLocationOf(child, nullptr);
        }
    }
    m_pageGroups->keepLoadedIdentifiers();
    groupsChanged = groupsChanged || m_pageGroups->isModified();
    rescanNeeded = groupsChanged || m_pageGroups->locationsEdited;
    // Rows the tree did not make point into the old groups: those go only after every row is copied.
    for (int i = 0; i < oldCount; ++i)
        g_settings.removeGroup(0);
}

// Editors whose program is not found are named; they leave the settings only when the user
// says Yes.
bool SettingsDialog::askToDropMissingEditors() const
{
    QStringList missing;
    for (int row = 0; row < m_pageExternal->count(); ++row) {
        const QString path = m_pageExternal->exePath(row);
        if (!path.isEmpty() && !isExecutable(path))
            missing << QDir::toNativeSeparators(path);
    }
    return !missing.isEmpty()
           && askYesNo(tr("Editor program not found"),
                       tr("The program of these editors was not found. Remove them from the settings?"),
                       missing.join(QLatin1Char('\n')));
}

void SettingsDialog::storeEditors(bool dropMissing)
{
    for (int row = 0; row < m_pageExternal->count(); ++row) {
        const QString path = m_pageExternal->exePath(row);
        if (path.isEmpty() || (dropMissing && !isExecutable(path)))
            continue;
        const int pindex = m_pageExternal->parameterIndex(row);
        const QStringList parameters = m_pageExternal->parameters(row, pindex);
        int flags = path.contains(QLatin1String("explorer.exe")) ? Settings_User::EDITOR_EXPLORER : 0;
        if (m_pageExternal->isCheckout(row))
            flags |= Settings_User::EDITOR_CHECKOUT;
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

void SettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only now has the list its real width, which decides how its entries wrap.
    fitPageList();
}

void SettingsDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(settingsTitle());
        m_pageSettings->retranslate();
        m_pageGroups->applyTexts();
        m_pageExternal->retranslate();
        m_pageShortcuts->retranslate();
        for (int i = 0; i < ui->contents->count(); ++i) {
            QListWidgetItem *item = ui->contents->item(i);
            item->setText(pageEntryText(item->data(Qt::UserRole).toInt()));
        }
        fitPageList();
    }
    QDialog::changeEvent(event);
}
