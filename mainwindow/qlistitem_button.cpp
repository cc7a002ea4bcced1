/*
 * Builds one row of fixed height: a flat close button beside a label with the title, plus the tab
 * id for the owner. The label's look follows style-sheet properties set on it.
 */
#include "mainwindow/qlistitem_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

namespace {
constexpr int kRowHeight = 26;
}

QListItem_Button::QListItem_Button(const QString &title, int tabId, int width, QWidget *parent)
    : QWidget(parent), tabId(tabId)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Rows are always 26 pixels tall; the caller gives the width.
    setFixedSize(width, kRowHeight);

    closeButton = new QPushButton(this);
    closeButton->setIcon(QIcon(QStringLiteral(":/gui/icons-16/cross_default.svg")));
    closeButton->setIconSize(QSize(kRowHeight, kRowHeight));
    closeButton->setFlat(true);
    closeButton->setFixedSize(kRowHeight, kRowHeight);
    closeButton->setObjectName(QStringLiteral("stepCloseBtn"));

    textLabel = new QLabel(title, this);
    textLabel->setFixedSize(width, kRowHeight);
    textLabel->setObjectName(QStringLiteral("stepText"));
    textLabel->setProperty("chosen", 0);

    layout = new QHBoxLayout(this);
    layout->addWidget(closeButton);
    layout->addWidget(textLabel);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Reports the fixed size, so a list gives the row exactly that size.
QSize QListItem_Button::sizeHint() const
{
    return size();
}

void QListItem_Button::setTextProperty(QListItem_Button *row, const char *name, int value)
{
    row->textLabel->setProperty(name, value);
    // Repolishing makes style-sheet property selectors see the new value.
    row->textLabel->style()->unpolish(row->textLabel);
    row->textLabel->style()->polish(row->textLabel);
    row->update();
}
