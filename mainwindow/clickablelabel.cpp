/*
 * Label that accepts each press and reports it as clicked(), so the press never reaches the widget
 * beneath.
 */
#include "mainwindow/clickablelabel.h"

#include <QMouseEvent>

ClickableLabel::ClickableLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::ArrowCursor);
}

ClickableLabel::~ClickableLabel() = default;

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit clicked();
}
