/*
 * Builds the Bindings page: a two-column tree of command descriptions and key-sequence texts read
 * from g_settings, where any key held by more than one row is marked. The constructor installs the
 * editing delegate and a note label, then calls fill to lay out the rows and retranslate to name
 * them. Each row keeps its untranslated description in Qt::UserRole of column 0, which retranslate
 * reads back. Every edit of a key text runs markDoubleBindings again, and it leaves its verdict in
 * kBoundTwiceRole for isBoundTwice.
 */
#include "dialogs/page_shortcuts.h"
#include "ui_page_shortcuts.h"

#include "dialogs/keysequencetext.h"
#include "dialogs/shortcutitemdelegate.h"
#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>

namespace {

// Readable on the light and on the dark theme alike.
const QColor kDoubleBindingColour(0xd0, 0x60, 0x00);
// Column-0 role for markDoubleBindings' verdict, one above Qt::UserRole, which holds the
// untranslated description.
constexpr int kBoundTwiceRole = Qt::UserRole + 1;

} // namespace

page_shortcuts::page_shortcuts(QWidget *parent) : QWidget(parent), ui(new Ui::page_shortcuts)
{
    ui->setupUi(this);
    ui->shortcuts->setColumnCount(2);
    ui->shortcuts->setItemDelegate(new ShortcutItemDelegate(this));
    ui->shortcuts->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                   | QAbstractItemView::EditKeyPressed);
    // The note sits below the tree in the page's layout, and markDoubleBindings shows or hides it.
    m_doubleNote = new QLabel(this);
    m_doubleNote->setObjectName(QStringLiteral("doubleBindingNote"));
    m_doubleNote->setWordWrap(true);
    m_doubleNote->setStyleSheet(QStringLiteral("color: %1;").arg(kDoubleBindingColour.name()));
    ui->verticalLayout->addWidget(m_doubleNote);
    // fill must come first: retranslate only renames rows that already exist.
    fill();
    retranslate();
    connect(ui->shortcuts, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        // Only column 1 holds keys. markDoubleBindings blocks the tree's signals while it restyles
        // rows, so its own changes do not come back here.
        if (column == 1)
            markDoubleBindings();
    });
}

page_shortcuts::~page_shortcuts() = default;

void page_shortcuts::fill()
{
    // setRow appends a row whenever none exists at its index, so after this clear the calls below
    // must go in ascending row order for each row number to match its index.
    ui->shortcuts->clear();
    // Row numbers equal binding indices: 0, 29 and 30 are the table's empty entries.
    setRow(KB_NONE, "General", QKeySequence(), true);
    for (int i = KB_NEXT_RESULT; i <= KB_EXPORT_FILENAME_CURRENT_SEARCH; ++i)
        setRow(i, g_settings.keyBinds.binds[i].description, g_settings.keySequence(i), false);
    // An empty description gives an empty text and an empty stored name, which retranslate then
    // skips.
    setRow(KB_EXPORT_FILENAME_CURRENT_SEARCH + 1, "", QKeySequence(), true);
    setRow(KB_FIRST_EDITOR - 1, "Editing", QKeySequence(), true);
    for (int i = KB_FIRST_EDITOR; i < KB_COUNT; ++i)
        setRow(i, g_settings.keyBinds.binds[i].description, g_settings.keySequence(i), false);
    // The longest descriptions are wider than the page: they give way, never the key texts.
    QHeaderView *header = ui->shortcuts->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Run here as well because the rows were rebuilt without emitting itemChanged through the
    // lambda.
    markDoubleBindings();
}

void page_shortcuts::markDoubleBindings()
{
    QTreeWidget *tree = ui->shortcuts;
    // setFont, setData and setToolTip each emit itemChanged, which would otherwise re-enter this
    // method through the constructor's lambda.
    const QSignalBlocker blocker(tree);
    QHash<QKeySequence, QList<int>> rowsOfKey;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        const QKeySequence key = keySequenceFromText(tree->topLevelItem(row)->text(1));
        // Empty keys are never grouped, so header rows and unbound commands are never counted as
        // clashing with each other.
        if (!key.isEmpty())
            rowsOfKey[key] << row;
    }
    bool anyDouble = false;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = tree->topLevelItem(row);
        const QKeySequence key = keySequenceFromText(item->text(1));
        // Example: rows 3 and 40 both parse to the same key, so rowsOfKey holds {3, 40}; row 3
        // then gets row 40's description in others, and twice is true.
        const QList<int> rows = key.isEmpty() ? QList<int>() : rowsOfKey.value(key);
        QStringList others;
        for (int other : rows) {
            if (other != row)
                others << tree->topLevelItem(other)->text(0);
        }
        const bool twice = !others.isEmpty();
        anyDouble = anyDouble || twice;
        QFont font = item->font(1);
        font.setBold(twice);
        const QString tip = twice ? tr("%1 is also bound to: %2").arg(item->text(1), others.join(QStringLiteral(", ")))
                                  : QString();
        for (int column = 0; column < 2; ++column) {
            item->setFont(column, font);
            // An empty QVariant clears the colour, so the theme's colour comes back once a clash
            // is resolved.
            item->setData(column, Qt::ForegroundRole, twice ? QBrush(kDoubleBindingColour) : QVariant());
            item->setToolTip(column, tip);
        }
        item->setData(0, kBoundTwiceRole, twice);
    }
    m_doubleNote->setVisible(anyDouble);
}

bool page_shortcuts::isBoundTwice(int row) const
{
    const QTreeWidgetItem *item = ui->shortcuts->topLevelItem(row);
    // A row number outside the tree gives a null item and so false.
    return item && item->data(0, kBoundTwiceRole).toBool();
}

void page_shortcuts::setRow(int row, const char *description, const QKeySequence &sequence, bool header)
{
    QTreeWidgetItem *item = ui->shortcuts->topLevelItem(row);
    if (!item) {
        item = new QTreeWidgetItem(ui->shortcuts);
        // Flags are set only when the row is created; rewriting an existing row keeps them.
        item->setFlags(header ? Qt::ItemIsEnabled : Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    }
    // The untranslated name stays with the row, so a language switch can name it again.
    item->setData(0, Qt::UserRole, QByteArray(description ? description : ""));
    // Empty names are not passed to translate and stay empty.
    item->setText(0, description && *description ? QCoreApplication::translate("page_shortcuts", description) : QString());
    // PortableText keeps the key text the same in every locale, and markDoubleBindings and the
    // settings window parse it back.
    item->setText(1, sequence.toString(QKeySequence::PortableText));
}

QString page_shortcuts::bindingText(int row) const
{
    const QTreeWidgetItem *item = ui->shortcuts->topLevelItem(row);
    return item ? item->text(1) : QString();
}

void page_shortcuts::retranslate()
{
    // Header labels are set here rather than in fill, so that a language switch renames them too.
    ui->shortcuts->setHeaderLabels({tr("Shortcut"), tr("Binding")});
    for (int row = 0; row < ui->shortcuts->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = ui->shortcuts->topLevelItem(row);
        const QByteArray description = item->data(0, Qt::UserRole).toByteArray();
        // Empty stored names mark separator rows, which have no text to translate.
        if (!description.isEmpty())
            item->setText(0, QCoreApplication::translate("page_shortcuts", description.constData()));
    }
    if (m_doubleNote)
        m_doubleNote->setText(tr("Keys in bold colour are bound to more than one command; which one acts depends on "
                                 "where the focus is. Their tooltips name the other commands."));
    // The tooltips name the keys' other commands in the language they were written in.
    markDoubleBindings();
}
