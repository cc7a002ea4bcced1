#include "settings/actions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

QAction *makeAction(QObject *parent, const char *text, const char *slot, const QKeySequence &shortcut)
{
    auto *action = new QAction(QCoreApplication::translate("QWidget", text), parent);
    if (slot)
        QObject::connect(action, SIGNAL(triggered()), parent, slot);
    action->setShortcut(shortcut);
    return action;
}

} // namespace

QAction *createAction(QObject *parent, const char *text, const char *slot, const QKeySequence &shortcut,
                      QWidget *addTo)
{
    QAction *action = makeAction(parent, text, slot, shortcut);
    if (addTo) {
        action->setShortcutVisibleInContextMenu(true);
        addTo->addAction(action);
    }
    return action;
}

QAction *createActionWithToolTip(QObject *parent, const char *text, const char *slot, const QKeySequence &shortcut,
                                 QMenu *menu, const char *toolTip)
{
    QAction *action = makeAction(parent, text, slot, shortcut);
    action->setToolTip(QString::fromUtf8(toolTip));
    if (menu) {
        action->setShortcutVisibleInContextMenu(true);
        menu->addAction(action);
        menu->setToolTipsVisible(true);
    }
    return action;
}
