#pragma once

#include <QKeySequence>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;

namespace Ui {
class page_shortcuts;
}

// The "Bindings" page of the settings window: every command of the key-binding table with its
// key sequence as text, editable in place. It stores nothing itself; the settings window reads
// the rows back when it is accepted.
class page_shortcuts : public QWidget
{
    Q_OBJECT
public:
    explicit page_shortcuts(QWidget *parent = nullptr);
    ~page_shortcuts() override;

    // Sets the texts of an existing row, or appends a header row (enabled only) or a binding row
    // (selectable, editable). The description is translated in the context "page_shortcuts".
    void setRow(int row, const char *description, const QKeySequence &sequence, bool header);
    // The sequence text of that row; empty for a row that does not exist.
    QString bindingText(int row) const;
    // Whether the row's key is bound to another command too (it is marked then).
    bool isBoundTwice(int row) const;
    void retranslate();

private:
    void fill();
    // Marks every row whose key another row holds too, and names the others in its tooltip.
    void markDoubleBindings();

    std::unique_ptr<Ui::page_shortcuts> ui;
    QLabel *m_doubleNote = nullptr;
};
