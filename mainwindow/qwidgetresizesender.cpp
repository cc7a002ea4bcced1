/*
 * Emits onResize after the base class has handled each resize event.
 */
#include "mainwindow/qwidgetresizesender.h"

QWidgetResizeSender::QWidgetResizeSender(QWidget *parent) : QWidget(parent)
{
}

void QWidgetResizeSender::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit onResize();
}
