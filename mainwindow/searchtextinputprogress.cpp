/*
 * Adds a busy bar to the query field that, while shown, sits exactly over the field's notice
 * label.
 */
#include "mainwindow/searchtextinputprogress.h"

#include "mainwindow/clickablelabel.h"

#include <QProgressBar>

SearchTextInputProgress::SearchTextInputProgress(QWidget *parent) : SearchTextInput(parent)
{
    busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("barProgress"));
    busy->setMaximum(100);
    busy->setValue(0);
    // A range of 0..0 animates the bar as busy.
    busy->setMaximum(0);
    busy->hide();
}

SearchTextInputProgress::~SearchTextInputProgress() = default;

void SearchTextInputProgress::showBusy(bool on)
{
    // Size and place are copied on each call, so the bar follows the notice's latest geometry.
    busy->setFixedSize(message->size());
    busy->move(message->pos());
    busy->setVisible(on);
}
