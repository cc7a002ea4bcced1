/*
 * Builds a LaunchWatch whose failure handler shows a modal warning with the given text and the
 * reason beneath it.
 */
#include "mainwindow/launchfailure.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

LaunchWatch launchFailureWatch(QWidget *parent, const QString &text)
{
    LaunchWatch watch;
    watch.context = parent;
    // The guarded pointer turns null if parent is destroyed before a failure, and the box then
    // opens without a parent.
    const QPointer<QWidget> guard(parent);
    watch.failed = [guard, text](const QString &reason) {
        QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("LaunchFailure", "Start program"), text,
                        QMessageBox::Ok, guard ? guard->window() : nullptr);
        box.setInformativeText(reason);
        box.exec();
    };
    return watch;
}
