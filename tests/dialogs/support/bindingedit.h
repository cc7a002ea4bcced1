#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

// Edits a binding row as a user does: F2 on its sequence, the text typed over the old one,
// Return. False when no line edit opened.
inline bool typeBinding(QTreeWidget *view, int row, const QString &text)
{
    view->setCurrentItem(view->topLevelItem(row), 1);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the edit queued
    return true;
}
