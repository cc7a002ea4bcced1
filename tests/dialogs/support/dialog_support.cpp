/*
 * Helpers for dialog tests. They reset the global settings, build drag data and folder trees on
 * disk, send synthetic drag-and-drop events, and inspect or press on windows. The functions share
 * no state. sendDrop calls sendDragOver first, so a drop always follows an enter and a move at the
 * same point, as in a real drag.
 */
#include "dialog_support.h"

#include "settings/settings_registry.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QHeaderView>
#include <QTreeView>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

void useBuiltInSettings()
{
    g_settings.application.init();
    g_settings.user.init();
    // These lists are cleared after init, so whatever init or an earlier test left in them is
    // dropped; createDefaultFilters then refills the filter boxes.
    g_settings.user.groups.clear();
    g_settings.user.pathIdentifiers.clear();
    g_settings.user.filterBoxes.clear();
    g_settings.user.createDefaultFilters();
    g_settings.keyBinds.init();
    g_settings.style.currentName = QStringLiteral("default");
}

QMimeData *urlMimeData(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << (path.contains(QStringLiteral("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    return mime;
}

bool sendDragOver(QWidget *target, QPoint pos, const QMimeData *mime, Qt::DropActions actions)
{
    QDragEnterEvent enter(pos, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    // Both events must be accepted. A widget that takes the enter but refuses the move at this
    // point counts as refusing the drag.
    return enter.isAccepted() && move.isAccepted();
}

bool sendDrop(QWidget *target, QPoint pos, const QMimeData *mime, Qt::DropActions actions, Qt::DropAction *taken)
{
    // The drag-over result is ignored, so the drop is sent even after a refused enter or move. The
    // return value then shows only whether the drop itself was taken.
    sendDragOver(target, pos, mime, actions);
    QDropEvent drop(pos, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    if (taken)
        *taken = drop.dropAction();
    return drop.isAccepted();
}

QString describeWindow(QWidget *window)
{
    if (auto *box = qobject_cast<QMessageBox *>(window))
        return box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') + box->informativeText();
    return window ? window->windowTitle() : QStringLiteral("no window");
}

void clickButton(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(QLatin1String(name));
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
}

bool makeTree(const QString &root, const QStringList &entries)
{
    QDir dir(root);
    for (const QString &entry : entries) {
        if (entry.endsWith(QLatin1String(".txt"))) {
            // For a file entry, its parent folders are made first: "code/lib/file.txt" makes
            // code/lib, then an empty file.
            if (!dir.mkpath(QFileInfo(dir.filePath(entry)).path()))
                return false;
            QFile file(dir.filePath(entry));
            // Opening write-only creates the file empty; QFile closes it when it leaves scope.
            if (!file.open(QIODevice::WriteOnly))
                return false;
        } else if (!dir.mkpath(entry)) {
            return false;
        }
    }
    return true;
}

void settleAnimations()
{
    QTest::qWait(250);
    // Runs the deleteLater requests queued during the wait, so objects scheduled for deletion are
    // freed before the test goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool columnFitsItsTexts(QTreeView *view, int column)
{
    const int shown = view->header()->sectionSize(column);
    view->resizeColumnToContents(column);
    // The width before the resize is compared with the width the contents need. For example, shown
    // 80 and needed 120 gives false. The column ends at the needed width either way, so a wider
    // column is narrowed too.
    return shown >= view->header()->sectionSize(column);
}
