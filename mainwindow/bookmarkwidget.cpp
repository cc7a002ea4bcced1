/*
 * Builds the bookmark bar from the user settings and turns its combo and buttons into requests for
 * the window. The updating flag tells the bar's own list edits apart from the user's choices, so
 * only the user's choices emit requestChangeTabLabel.
 */
#include "mainwindow/bookmarkwidget.h"

#include "settings/settings_registry.h"
#include "ui_bookmarkwidget.h"

bookmarkwidget::bookmarkwidget(QWidget *parent) : QWidget(parent), ui(new Ui::bookmarkwidget)
{
    // Set before setupUi and addItems, because filling the combo changes its index and that must
    // not reach a tab.
    updating = true;
    ui->setupUi(this);
    ui->btnSearchNew->setIcon(QIcon(QStringLiteral(":/gui/icons-16/search_default.svg")));
    ui->btnDelete->setIcon(QIcon(QStringLiteral(":/gui/icons-16/cross_default.svg")));

    connect(ui->comboBookmark, qOverload<int>(&QComboBox::currentIndexChanged), this, &bookmarkwidget::indexChanged);
    connect(ui->btnDelete, &QPushButton::clicked, this, &bookmarkwidget::removeFromBookmarks);
    connect(ui->btnSearchNew, &QPushButton::clicked, this, &bookmarkwidget::search);

    ui->comboBookmark->setMaxVisibleItems(10);
    ui->comboBookmark->clear();
    ui->comboBookmark->addItems(g_settings.user.bookmarks);
    updating = false;
}

bookmarkwidget::~bookmarkwidget()
{
    delete ui;
}

void bookmarkwidget::addText(QString text)
{
    if (!g_settings.appBool(APP_SHOW_BOOKMARKS))
        return;
    text = text.trimmed();
    QComboBox *list = ui->comboBookmark;
    if (list->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        return;
    updating = true;
    // A full list drops its bottom entry first, so with ten items index 9 goes and the new text
    // takes index 0, leaving ten.
    if (list->count() >= list->maxVisibleItems())
        list->removeItem(list->count() - 1);
    list->insertItem(0, text, text);
    // The inserted item's data equals its text, so this finds index 0.
    list->setCurrentIndex(list->findData(text));
    updating = false;
}

void bookmarkwidget::store()
{
    g_settings.user.bookmarks.clear();
    for (int i = 0; i < ui->comboBookmark->count(); ++i)
        g_settings.addBookmark(ui->comboBookmark->itemText(i));
}

void bookmarkwidget::addBookmark()
{
    emit requestAddBookmark();
}

void bookmarkwidget::removeFromBookmarks()
{
    QComboBox *list = ui->comboBookmark;
    // Nothing to remove on an empty list, and currentIndex would be -1.
    if (list->count() == 0)
        return;
    // The item that becomes current was not chosen by the user: no tab may search it.
    const bool wasBlocked = list->blockSignals(true);
    list->removeItem(list->currentIndex());
    list->blockSignals(wasBlocked);
}

void bookmarkwidget::search()
{
    // An empty list sends no search, even though currentText would be an empty string.
    if (ui->comboBookmark->count() > 0)
        emit requestSearch(ui->comboBookmark->currentText());
}

void bookmarkwidget::indexChanged(int)
{
    if (!updating)
        emit requestChangeTabLabel(ui->comboBookmark->currentText());
}
