/*
 * Ignores mouse presses so that Qt passes them on to the parent widget.
 */
#include "mainwindow/qbutton_dragdrop.h"

#include <QMouseEvent>

QButton_DragDrop::QButton_DragDrop(const QIcon &icon, const QString &text, QWidget *parent)
    : QPushButton(icon, text, parent)
{
}

void QButton_DragDrop::mousePressEvent(QMouseEvent *event)
{
    event->ignore();
}
