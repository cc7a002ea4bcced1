// The general key bindings wherever the focus is in the window: the keys a text field would
// take for itself go to the binding, and the bindings the source view takes only while it has
// the focus have stand-ins elsewhere.
#include "mainwindow/workwindow.h"

#include "editor/sourcedocument2.h"
#include "mainwindow/searchtab.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

namespace {

// The key of a key event as a one-key sequence.
QKeySequence pressedKey(const QKeyEvent *event)
{
    return QKeySequence(int(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
                                                  | Qt::MetaModifier))
                        | event->key());
}

bool isGeneralBinding(const QKeySequence &key)
{
    for (int i = KB_NEXT_RESULT; i <= KB_EXPORT_FILENAME_CURRENT_SEARCH; ++i) {
        if (g_settings.keySequence(i) == key)
            return true;
    }
    return false;
}

// Whether the widget itself acts on key while it has the focus.
bool widgetTakesKey(const QWidget *widget, const QKeySequence &key)
{
    for (const QAction *action : widget->actions()) {
        if (action->shortcutContext() == Qt::WidgetShortcut && action->shortcuts().contains(key))
            return true;
    }
    for (const QShortcut *shortcut : widget->findChildren<QShortcut *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (shortcut->context() == Qt::WidgetShortcut && shortcut->key() == key)
            return true;
    }
    return false;
}

} // namespace

void WorkWindow::createKeyStandIns()
{
    struct standIn_t {
        int binding;
        void (WorkWindow::*slot)();
    };
    const standIn_t table[] = {
        {KB_SEARCH_FOR_CURRENT_TAB, &WorkWindow::searchSelectionInCurrentTab},
        {KB_SEARCH_FOR_NEW_TAB, &WorkWindow::searchSelectionInNewTab},
        {KB_OPEN_DEFAULT, &WorkWindow::openDefaultExplorer},
        {KB_OPEN_LOCATION, &WorkWindow::showOpenFileInExplorer},
        {KB_ADD_BOOKMARK, &WorkWindow::addCurrentBookmark},
    };
    for (const standIn_t &entry : table) {
        auto *action = new QAction(this);
        action->setProperty("binding", entry.binding);
        connect(action, &QAction::triggered, this, entry.slot);
        addAction(action);
        m_keyStandIns << action;
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { updateKeyStandIns(now); });
    mapKeyStandIns();
}

void WorkWindow::mapKeyStandIns()
{
    for (QAction *action : qAsConst(m_keyStandIns))
        action->setShortcut(g_settings.keySequence(action->property("binding").toInt()));
    updateKeyStandIns(QApplication::focusWidget());
}

void WorkWindow::updateKeyStandIns(QWidget *focus)
{
    // Two shortcuts of one key cancel each other out: the stand-in steps aside for the widget's own.
    for (QAction *action : qAsConst(m_keyStandIns))
        action->setEnabled(!focus || !widgetTakesKey(focus, action->shortcut()));
}

bool WorkWindow::leavesKeyToBinding(QObject *watched, QKeyEvent *event) const
{
    // Typing stays typing: only keys held with Ctrl, Alt or Meta are looked at.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;
    return isGeneralBinding(pressedKey(event));
}

// Without a selection in the source view there is nothing to search for: the query stays.
void WorkWindow::searchSelectionInCurrentTab()
{
    SearchTab *tab = currentSearchTab();
    if (tab && tab->sourceView()->hasSelection())
        tab->sourceView()->onActionFindInCurrentTab();
}

void WorkWindow::searchSelectionInNewTab()
{
    SearchTab *tab = currentSearchTab();
    if (tab && tab->sourceView()->hasSelection())
        tab->sourceView()->onActionFindInNewTab();
}

void WorkWindow::showOpenFileInExplorer()
{
    if (SearchTab *tab = currentSearchTab())
        tab->sourceView()->onActionshowFileInExplorer();
}
