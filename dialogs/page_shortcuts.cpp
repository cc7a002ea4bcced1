#include "dialogs/page_shortcuts.h"
#include "ui_page_shortcuts.h"

#include "dialogs/shortcutitemdelegate.h"
#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QHeaderView>

page_shortcuts::page_shortcuts(QWidget *parent) : QWidget(parent), ui(new Ui::page_shortcuts)
{
    ui->setupUi(this);
    ui->shortcuts->setColumnCount(2);
    retranslate();
    ui->shortcuts->setItemDelegate(new ShortcutItemDelegate(this));
    ui->shortcuts->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                   | QAbstractItemView::EditKeyPressed);
    fill();
}

page_shortcuts::~page_shortcuts() = default;

void page_shortcuts::fill()
{
    ui->shortcuts->clear();
    // Row numbers equal binding indices: 0, 29 and 30 are the table's empty entries.
    setRow(KB_NONE, "General", QKeySequence(), true);
    for (int i = KB_NEXT_RESULT; i <= KB_EXPORT_FILENAME_CURRENT_SEARCH; ++i)
        setRow(i, g_settings.keyBinds.binds[i].description, g_settings.keySequence(i), false);
    setRow(KB_EXPORT_FILENAME_CURRENT_SEARCH + 1, "", QKeySequence(), true);
    setRow(KB_FIRST_EDITOR - 1, "Editing", QKeySequence(), true);
    for (int i = KB_FIRST_EDITOR; i < KB_COUNT; ++i)
        setRow(i, g_settings.keyBinds.binds[i].description, g_settings.keySequence(i), false);
    // The longest descriptions are wider than the page: they give way, never the key texts.
    QHeaderView *header = ui->shortcuts->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

void page_shortcuts::setRow(int row, const char *description, const QKeySequence &sequence, bool header)
{
    QTreeWidgetItem *item = ui->shortcuts->topLevelItem(row);
    if (!item) {
        item = new QTreeWidgetItem(ui->shortcuts);
        item->setFlags(header ? Qt::ItemIsEnabled : Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    }
    // The untranslated name stays with the row, so a language switch can name it again.
    item->setData(0, Qt::UserRole, QByteArray(description ? description : ""));
    item->setText(0, description && *description ? QCoreApplication::translate("page_shortcuts", description) : QString());
    item->setText(1, sequence.toString(QKeySequence::PortableText));
}

QString page_shortcuts::bindingText(int row) const
{
    const QTreeWidgetItem *item = ui->shortcuts->topLevelItem(row);
    return item ? item->text(1) : QString();
}

void page_shortcuts::retranslate()
{
    ui->shortcuts->setHeaderLabels({tr("Shortcut"), tr("Binding")});
    for (int row = 0; row < ui->shortcuts->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = ui->shortcuts->topLevelItem(row);
        const QByteArray description = item->data(0, Qt::UserRole).toByteArray();
        if (!description.isEmpty())
            item->setText(0, QCoreApplication::translate("page_shortcuts", description.constData()));
    }
}
