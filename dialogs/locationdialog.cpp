/*
 * A form that edits one location record. load copies the record into the widgets, store writes
 * them back, and Done or Return runs store on the record held in location before accepting. setup
 * or setLocation should run before the event loop starts, because a timer that fires after
 * construction builds the preset check boxes and ticks those whose preset text appears in the
 * loaded include field. Preset boxes and the include field stay in step through a signal mapper
 * that passes each box's index, which is also its preset's index in g_settings.user.filterBoxes.
 */
#include "dialogs/locationdialog.h"
#include "ui_locationdialog.h"

#include "dialogs/filterdialog.h"
#include "dialogs/foldertreedialog.h"
#include "dialogs/includepatterns.h"
#include "dialogs/locationitem.h"
#include "mainwindow/qwidgetresizesender.h"
#include "settings/clearlayout.h"
#include "settings/presettitle.h"
#include "settings/settings_registry.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalMapper>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Name of the property on the path field that store writes to uipath. load sets it from uipath, or
// from path when uipath is empty.
const char kUiPath[] = "uipath";

// The strip scrolls through its box's arrows and the wheel: its own bar takes no room.
const char kHiddenScrollBar[] =
    "QScrollBar:horizontal { background: transparent; height: 0px; margin: 0px; }"
    "QScrollBar::handle:horizontal { background: transparent; min-width: 0px; }"
    "QScrollBar::add-line:horizontal { subcontrol-position: right; margin: 0px; }"
    "QScrollBar::sub-line:horizontal { subcontrol-position: left; margin: 0px; }";

// pattern with %1 the current style's name, when such a picture exists, else "default".
QString themedResource(const QString &pattern)
{
    // With style name S and pattern "x_%1_folder.svg", this tries "x_S_folder.svg" and falls back
    // to "x_default_folder.svg" when that resource does not exist.
    const QString themed = pattern.arg(g_settings.style.currentName);
    return QFile::exists(themed) ? themed : pattern.arg(QStringLiteral("default"));
}

} // namespace

locationdialog::locationdialog(QWidget *parent) : QDialog(parent), ui(new Ui::locationdialog)
{
    ui->setupUi(this);
    setWindowTitle(tr("Setup Location"));
    setWindowIcon(QIcon(QStringLiteral(":/gui/tarnelo.svg")));
    // The dark theme has light pictures of its own.
    const QString folderIcon = themedResource(QStringLiteral(":/gui/toolbar-24/toolbar_%1_folder.svg"));
    ui->selectLocationBtn->setIcon(QIcon(folderIcon));
    ui->btn_excludeFolder->setIcon(QIcon(folderIcon));
    ui->addBtn->setIcon(QIcon(themedResource(QStringLiteral(":/gui/window-16/window_%1_burger.svg"))));
    // The strip's scroll area and arrows are the mouse's way along it; the keyboard's is the
    // check boxes themselves, so none of them is a tab stop.
    for (QWidget *strip : {static_cast<QWidget *>(ui->scrollAreaLocation), static_cast<QWidget *>(ui->btnScrollLeft),
                           static_cast<QWidget *>(ui->btnScrollRight)})
        strip->setFocusPolicy(Qt::NoFocus);
    ui->btnScrollLeft->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    ui->btnScrollRight->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    // Every preset box's clicked signal goes through this mapper, which hands the box's layout
    // index to onToggleFilterCheckbox.
    m_mapper = new QSignalMapper(this);
    m_postSetup = new QTimer(this);
    connect(m_mapper, &QSignalMapper::mappedInt, this, &locationdialog::onToggleFilterCheckbox);
    // Set before the strip is first laid out: the scroll area sizes its bar only then.
    ui->scrollAreaLocation->horizontalScrollBar()->setStyleSheet(QLatin1String(kHiddenScrollBar));
    ui->groupBox_filters->setScrollControls(ui->group_checkboxes, ui->scrollAreaLocation->horizontalScrollBar(),
                                            ui->btnScrollLeft, ui->btnScrollRight);
    connect(ui->scrollAreaContentsLocation, &QWidgetResizeSender::onResize, ui->groupBox_filters,
            &GroupBoxScrollable_DragDrop::Evaluate);
    // A double click on the path field browses, as the button next to it does.
    ui->lineLocation->installEventFilter(this);
    connect(ui->lineFilter, &QLineEdit::textChanged, this, &locationdialog::onFilterChanged);
    connect(ui->sizeLimitCheckBox, &QCheckBox::clicked, this, &locationdialog::onSizeLimitToggled);
    connect(ui->addBtn, &QPushButton::clicked, this, &locationdialog::onAddFilterClicked);
    // Runs once the event loop does, after the caller has set the record up.
    connect(m_postSetup, &QTimer::timeout, this, &locationdialog::onTimerPostSetup);
    // The interval is 8 ms and the timer repeats, so onTimerPostSetup stops it on its first run.
    m_postSetup->start(8);
}

locationdialog::~locationdialog() = default;

// Only the filter fields and flags come from the template: path and uipath stay the target's own.
// A null target leaves location and the form unchanged.
void locationdialog::setLocation(Settings_User::location_t *target, const Settings_User::location_t *templateLocation)
{
    if (!target)
        return;
    if (templateLocation) {
        target->include = templateLocation->include;
        target->exclude = templateLocation->exclude;
        target->recursive = templateLocation->recursive;
        target->incbin = templateLocation->incbin;
        target->onlyfilenames = templateLocation->onlyfilenames;
        target->sizelimit = templateLocation->sizelimit;
        target->dotdir = templateLocation->dotdir;
    }
    location = target;
    load(target);
}

// Unlike setLocation, this loads the record as it is, with no template. editAll is set after load,
// so load never depends on it.
void locationdialog::setup(QTreeWidgetItem *item, Settings_User::location_t *record, bool all)
{
    m_item = item;
    location = record;
    load(record);
    editAll = all;
    ui->groupLocation->setVisible(!all);
}

// A null record returns before m_loaded is set, so the timer's run then ticks no preset box.
void locationdialog::load(const Settings_User::location_t *record)
{
    if (!record)
        return;
    ui->lineLocation->setText(toConfiguredSeparators(record->path));
    ui->lineLocation->setProperty(kUiPath,
                                  toConfiguredSeparators(record->uipath.isEmpty() ? record->path : record->uipath));
    ui->lineFilter->setText(record->include);
    ui->lineExlude->setText(record->exclude);
    ui->checkBoxScanSub->setChecked(record->recursive);
    ui->checkBoxExludeBin->setChecked(!record->incbin);
    ui->checkBoxOnlyFilenames->setChecked(record->onlyfilenames);
    ui->checkBoxIncludeDotDirectory->setChecked(record->dotdir);
    const bool limited = record->sizelimit > 0;
    ui->sizeLimitCheckBox->setChecked(limited);
    ui->sizeLimitValue->setEnabled(limited);
    // With no limit, the value field keeps whatever text it already had and is only disabled.
    if (limited)
        ui->sizeLimitValue->setText(QString::number(record->sizelimit));
    m_loaded = true;
}

void locationdialog::setBrowseFolder(const QString &folder)
{
    m_browseFolder = folder;
}

void locationdialog::store(Settings_User::location_t *record) const
{
    // uipath comes from the property that load set, not from the field's text, so a path typed or
    // browsed here leaves the stored shown form as it was loaded.
    record->uipath = ui->lineLocation->property(kUiPath).toString();
    // A shown path carries the configured separators; records hold "/".
    record->path = fromConfiguredSeparators(ui->lineLocation->text());
    record->include = includeWithWildcards(ui->lineFilter->text());
    record->exclude = ui->lineExlude->text();
    record->incbin = !ui->checkBoxExludeBin->isChecked();
    record->dotdir = ui->checkBoxIncludeDotDirectory->isChecked();
    record->recursive = ui->checkBoxScanSub->isChecked();
    record->onlyfilenames = ui->checkBoxOnlyFilenames->isChecked();
    // Reset first, so an unchecked box, unreadable text or a non-positive value all store 0. For
    // example, "abc" gives ok false and 0, "-5" gives 0, and "200" gives 200.
    record->sizelimit = 0;
    if (ui->sizeLimitCheckBox->isChecked()) {
        bool ok = false;
        const int limit = ui->sizeLimitValue->text().toInt(&ok, 10);
        // A negative limit would read as a huge one further on: it means none, as text does.
        record->sizelimit = ok && limit > 0 ? limit : 0;
    }
}

void locationdialog::onTimerPostSetup()
{
    // This also runs again after the presets change, so the old boxes go first. Box index i
    // matches preset index i only because the layout holds nothing but these boxes.
    clearLayout(ui->group_checkboxes);
    const QList<Settings_User::filterBox_t> &presets = g_settings.user.filterBoxes;
    for (int i = 0; i < presets.size(); ++i) {
        auto *box = new QCheckBox(shownPresetTitle(presets[i].title), ui->scrollAreaContentsLocation);
        box->setFixedWidth(box->sizeHint().width());
        ui->group_checkboxes->addWidget(box);
        box->show();
        m_mapper->setMapping(box, i);
        connect(box, &QCheckBox::clicked, m_mapper, QOverload<>::of(&QSignalMapper::map));
    }
    // Made after the form: in the focus chain they follow the include field, before Done.
    QWidget *previous = ui->lineFilter;
    for (int i = 0; i < ui->group_checkboxes->count(); ++i) {
        if (QWidget *box = ui->group_checkboxes->itemAt(i)->widget()) {
            QWidget::setTabOrder(previous, box);
            previous = box;
        }
    }
    QWidget::setTabOrder(previous, ui->addBtn);
    ui->groupBox_filters->Evaluate();
    m_postSetup->stop();
    // The hint shows only when no exclude text was loaded.
    if (ui->lineExlude->text().isEmpty())
        ui->lineExlude->setPlaceholderText(tr("Excluding data"));
    // Without a loaded record, the include field holds no record's text, so no box is ticked from
    // it.
    if (!m_loaded)
        return;
    const QString include = ui->lineFilter->text();
    // A box is ticked when its preset text appears anywhere in the include text, matched
    // case-sensitively. With preset "*.h" and include "*.hpp", the substring match ticks "*.h"
    // too.
    for (int i = 0; i < presets.size(); ++i) {
        if (include.contains(presets[i].data, Qt::CaseSensitive))
            if (auto *box = qobject_cast<QCheckBox *>(ui->group_checkboxes->itemAt(i)->widget()))
                box->setChecked(true);
    }
}

// Appends a ticked preset's text when it is absent, and removes its first occurrence when the box
// is unticked. With include "*.c" and preset text ";*.h", ticking gives "*.c;*.h" and unticking
// gives back "*.c". No separator is added or trimmed.
void locationdialog::onToggleFilterCheckbox(int checkboxIndex)
{
    QLayoutItem *item = ui->group_checkboxes->itemAt(checkboxIndex);
    auto *box = item ? qobject_cast<QCheckBox *>(item->widget()) : nullptr;
    // The layout's size alone does not bound the index to the preset list, so both are checked.
    if (!box || checkboxIndex >= g_settings.user.filterBoxes.size())
        return;
    QString text = ui->lineFilter->text();
    const QString &data = g_settings.user.filterBoxes[checkboxIndex].data;
    const int pos = text.indexOf(data, 0, Qt::CaseSensitive);
    if (box->isChecked() && pos == -1)
        text += data;
    else if (!box->isChecked() && pos != -1)
        text.remove(pos, data.size());
    // setText fires textChanged. If the removal leaves the field empty, onFilterChanged unticks
    // every box.
    ui->lineFilter->setText(text);
}

void locationdialog::on_selectLocationBtn_clicked()
{
    // The chooser starts in the shown path converted to "/" form when there is one, else in the
    // folder from setBrowseFolder.
    QFileDialog chooser;
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    const QString shown = fromConfiguredSeparators(ui->lineLocation->text());
    if (!shown.isEmpty())
        chooser.setDirectory(shown);
    else if (!m_browseFolder.isEmpty())
        chooser.setDirectory(m_browseFolder);
    if (chooser.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = chooser.selectedFiles();
    // If the chooser returns no selection, the directory it was showing is used instead.
    const QString folder = chosen.isEmpty() ? chooser.directory().absolutePath() : chosen.first();
    ui->lineLocation->setText(toConfiguredSeparators(folder));
}

void locationdialog::on_btn_excludeFolder_clicked()
{
    // The tree starts at the shown path in "/" form and from the current exclude text. Its result
    // replaces that text only when the tree is accepted.
    FolderTreeDialog tree(fromConfiguredSeparators(ui->lineLocation->text()), ui->lineExlude->text(), this);
    tree.setWindowTitle(tr("Select Exclude Folders"));
    if (tree.exec() == QDialog::Accepted)
        ui->lineExlude->setText(tree.selectedFolders);
}

void locationdialog::on_doneButton_clicked()
{
    // Without a record, Done still accepts but writes nothing.
    if (location)
        store(location);
    accept();
}

void locationdialog::onFilterChanged(QString text)
{
    // Only clearing the field entirely unticks the boxes. Other edits leave them as they are, even
    // when a preset's text disappears from the field.
    if (!text.isEmpty())
        return;
    for (int i = 0; i < ui->group_checkboxes->count(); ++i)
        if (auto *box = qobject_cast<QCheckBox *>(ui->group_checkboxes->itemAt(i)->widget()))
            box->setChecked(false);
}

void locationdialog::onSizeLimitToggled(bool checked)
{
    ui->sizeLimitValue->setEnabled(checked);
}

// On accept, the stored preset list is replaced wholesale by the dialog's rows, with column 0 as
// the title and column 1 as the data. The boxes are rebuilt either way, and since m_loaded stays
// set they are re-ticked from the current include text.
void locationdialog::onAddFilterClicked()
{
    filterDialog presets;
    presets.reloadFilters();
    if (presets.exec() == QDialog::Accepted) {
        g_settings.user.filterBoxes.clear();
        QTreeWidget *rows = presets.filterTree();
        for (int i = 0; i < rows->topLevelItemCount(); ++i)
            g_settings.addFilterPreset(storedPresetTitle(rows->topLevelItem(i)->text(0)),
                                       rows->topLevelItem(i)->text(1));
    }
    onTimerPostSetup();
}

void locationdialog::keyPressEvent(QKeyEvent *event)
{
    // Return stores and accepts before the base handler sees the key.
    if (event->key() == Qt::Key_Return)
        on_doneButton_clicked();
    QDialog::keyPressEvent(event);
}

bool locationdialog::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is consumed, so the field does not also handle it.
    if (watched == ui->lineLocation && event->type() == QEvent::MouseButtonDblClick) {
        on_selectLocationBtn_clicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
