#pragma once

#include <QGroupBox>
#include <QPoint>
#include <QStringList>

class QButton_DragDrop;
class QLayout;

// A bar of buttons that takes drops. As the editor bar (mode 1) it turns a dropped program into
// newExeRequested and lets its editor buttons be dragged to another place, which reorders the
// editors in the settings; as the group bar (mode 2) it hands dropped folders on as
// foldersDropped. The editor buttons leave their presses to the bar, which makes the click or
// the drag of them.
class GroupBox_DragDrop : public QGroupBox
{
    Q_OBJECT
public:
    enum Mode : int { MODE_NONE = 0, MODE_PROGRAMS = 1, MODE_FOLDERS = 2 };

    explicit GroupBox_DragDrop(QWidget *parent = nullptr);

    // The layout of the draggable buttons; set by the editor row made inside the box.
    QLayout *buttonLayout = nullptr;
    int mode = MODE_NONE;

    // The drag format of an editor button moved within the bar.
    static const char *const internalMimeType;

signals:
    void newExeRequested(QString path);
    void updateEditorData(int from, int to);
    // Sent after the drop has been accepted, from the event loop, so that the dialogs the
    // folders lead to do not hold the program they were dragged from. groupIndex is -1 for a
    // drop beside every group button.
    void foldersDropped(QStringList folders, int groupIndex, int groupMaskIndex);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // Whether the drop ends a drag this bar started: only then does the press name its button.
    virtual bool isOwnDrag(const QDropEvent *event) const;

    QPoint pressPos;

private:
    QButton_DragDrop *pressedButton() const;
    bool dropEditorButton(QDropEvent *event);
    bool dropProgram(const QList<QUrl> &urls);
    bool dropFolders(const QList<QUrl> &urls, const QPoint &position);
};
