/*
 * Handles mouse and drop events for the button bar. A press is recorded on the bar: a short
 * release clicks the button under it, while a move past the drag distance in program mode starts
 * an internal drag with the button's icon. dropEvent sorts incoming drops: a drag this bar started
 * reorders editors through dropEditorButton, and URL drops go to dropProgram or dropFolders by
 * mode. The highlight set on drag enter goes back to Dark only when a drop is taken.
 */
#include "mainwindow/groupbox_dragdrop.h"

#include "mainwindow/groupbuttonindex.h"
#include "mainwindow/qbutton_dragdrop.h"
#include "settings/filechecks.h"
#include "settings/settings_registry.h"
#include "settings/shortcuts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

// dropEvent treats a drop as internal only when this format carries a non-empty payload.
const char *const GroupBox_DragDrop::internalMimeType = "prgopen/drop_internal";

namespace {

// A drop from another program is copied, so that the program never deletes what was dropped.
void acceptDrop(QDropEvent *event)
{
    // Drags from inside the application have a source and keep their proposed action; drags from
    // other programs are turned into copies.
    if (event->source())
        event->acceptProposedAction();
    else {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

// The local paths of the dropped URLs, as the file system names them; other URLs are left out.
QStringList localPaths(const QList<QUrl> &urls)
{
    // Non-local URLs, such as web addresses, are skipped, so the result may be shorter than the
    // input or empty.
    QStringList paths;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

GroupBox_DragDrop::GroupBox_DragDrop(QWidget *parent) : QGroupBox(parent)
{
    setAcceptDrops(true);
}

bool GroupBox_DragDrop::isOwnDrag(const QDropEvent *event) const
{
    return event->source() == this;
}

QButton_DragDrop *GroupBox_DragDrop::pressedButton() const
{
    // Walks up from the widget under the press to the bar, so a press on a child inside a button
    // still finds that button. A press on empty space gives nullptr.
    for (QWidget *child = childAt(pressPos); child; child = child->parentWidget()) {
        if (auto *button = qobject_cast<QButton_DragDrop *>(child))
            return button;
        if (child == this)
            break;
    }
    return nullptr;
}

void GroupBox_DragDrop::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressPos = event->pos();
}

void GroupBox_DragDrop::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A release farther from the press than the drag distance counts as a drag, not a click. With
    // a drag distance of 10, moving 4 right and 3 down (length 7) still clicks.
    if ((event->pos() - pressPos).manhattanLength() >= QApplication::startDragDistance())
        return;
    if (QButton_DragDrop *button = pressedButton())
        button->click();
}

void GroupBox_DragDrop::mouseMoveEvent(QMouseEvent *event)
{
    if (mode != MODE_PROGRAMS || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->pos() - pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    QButton_DragDrop *button = pressedButton();
    if (!button)
        return;
    // The payload is only a marker. The moved button is found again from pressPos when the drop
    // arrives.
    auto *data = new QMimeData;
    data->setData(QLatin1String(internalMimeType), QByteArrayLiteral("data"));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(button->icon().pixmap(32, 32, QIcon::Normal, QIcon::Off));
    drag->exec(Qt::MoveAction);
}

void GroupBox_DragDrop::dragEnterEvent(QDragEnterEvent *event)
{
    // The highlight stays on when the drag leaves; only a taken drop restores the Dark role.
    setBackgroundRole(QPalette::Highlight);
    acceptDrop(event);
}

void GroupBox_DragDrop::dragMoveEvent(QDragMoveEvent *event)
{
    acceptDrop(event);
}

void GroupBox_DragDrop::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void GroupBox_DragDrop::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    bool taken = true;
    // An internal drag from another bar is taken without any change.
    if (data->hasFormat(QLatin1String(internalMimeType)) && !data->data(QLatin1String(internalMimeType)).isEmpty()) {
        if (isOwnDrag(event))
            dropEditorButton(event);
    } else if (data->hasUrls()) {
        if (mode == MODE_PROGRAMS)
            taken = dropProgram(data->urls());
        else if (mode == MODE_FOLDERS)
            taken = dropFolders(data->urls(), event->pos());
    }
    if (!taken)
        return; // refused: the bar stays highlighted
    setBackgroundRole(QPalette::Dark);
    acceptDrop(event);
}

bool GroupBox_DragDrop::dropEditorButton(QDropEvent *event)
{
    QButton_DragDrop *button = pressedButton();
    auto *layout = qobject_cast<QBoxLayout *>(buttonLayout);
    if (!button || !layout)
        return false;
    const int from = layout->indexOf(button);
    if (from < 0)
        return false;
    // Button edges are in their row's coordinates; the drop position is in the box's.
    const int dropX = event->pos().x();
    // to counts the buttons whose left edge plus 16 lies left of the drop. With buttons at x 0, 40
    // and 80 and a drop at x 60: 16 and 56 are below 60 and 96 is not, so to is 2. Layout items
    // that are not buttons are skipped and not counted.
    int to = 0;
    for (int i = 0; i < layout->count(); ++i) {
        auto *other = qobject_cast<QButton_DragDrop *>(layout->itemAt(i)->widget());
        if (!other)
            continue;
        if (other->mapTo(this, QPoint(0, 0)).x() + 16 >= dropX)
            break;
        ++to;
    }
    // The settings change first, so receivers of updateEditorData read the new order.
    g_settings.moveEditor(from, to);
    emit updateEditorData(from, to);
    return true;
}

bool GroupBox_DragDrop::dropProgram(const QList<QUrl> &urls)
{
    // Only the first URL is considered; the rest of a multi-file drop is ignored.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    QString candidate = urls.first().toLocalFile();
    const QFileInfo dropped(candidate);
    // Symbolic links and .desktop entries are followed to their target. An empty target means
    // there is nothing to add, but the drop is still taken.
    if (dropped.isSymLink() || dropped.suffix() == QLatin1String("desktop"))
        candidate = resolveShortcutTarget(candidate);
    if (candidate.isEmpty())
        return true; // a link that leads nowhere: nothing to add
    const QFileInfo target(candidate);
    // A folder refuses the drop. A file that is not executable is taken without effect.
    if (target.isDir())
        return false;
    if (isExecutable(candidate))
        emit newExeRequested(candidate);
    return true;
}

bool GroupBox_DragDrop::dropFolders(const QList<QUrl> &urls, const QPoint &position)
{
    const QStringList folders = localPaths(urls);
    if (folders.isEmpty())
        return false;
    // If the first entry does not exist, the drop is taken but nothing is emitted.
    if (!QFileInfo::exists(folders.first()))
        return true; // accepted, nothing added
    int groupIndex = -1;
    // Finds the push button under the drop point. Arrows and other buttons without a group give
    // -1, which asks for a new group.
    for (QWidget *child = childAt(position); child && child != this; child = child->parentWidget()) {
        if (qobject_cast<QPushButton *>(child)) {
            groupIndex = groupIndexOfButton(child);
            break;
        }
    }
    // The mask index is read now, before anything can reorder the groups.
    const int maskIndex = groupIndex >= 0 ? g_settings.groupMaskIndex(groupIndex) : -1;
    QTimer::singleShot(0, this, [this, folders, groupIndex, maskIndex] {
        emit foldersDropped(folders, groupIndex, maskIndex);
    });
    return true;
}
