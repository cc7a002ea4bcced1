#pragma once

#include <QKeySequence>

class QAction;
class QMenu;
class QObject;
class QWidget;

// Sets the action's text to text translated in context, and keeps both so that
// retranslateActions can translate it again.
void setTranslatedText(QAction *action, const char *context, const char *text);
// Translates again, in the language now installed, the texts of every action below root that
// got its text through setTranslatedText (createAction and createActionWithToolTip included).
void retranslateActions(QObject *root);

// A new action owned by parent: its text is `text` translated in the context "QWidget", its
// triggered() is connected to parent's slot (a SLOT() string such as "1onStepNext()"; null for
// none) and shortcut is set. With addTo, the shortcut shows in context menus and the action is
// added to addTo.
QAction *createAction(QObject *parent, const char *text, const char *slot, const QKeySequence &shortcut,
                      QWidget *addTo);

// As createAction, with toolTip (UTF-8) set before the action is added to menu, whose tool tips
// are then shown.
QAction *createActionWithToolTip(QObject *parent, const char *text, const char *slot, const QKeySequence &shortcut,
                                 QMenu *menu, const char *toolTip);
