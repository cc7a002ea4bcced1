#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class SearchTab;

// The row of external-program buttons in the editor bar: one button per editor of the settings,
// in their order, the first nine with Ctrl+1 to Ctrl+9. It starts an editor on the file open in
// a search tab through the program opener.
class Toolbox_applications : public QWidget
{
    Q_OBJECT
public:
    // Inside a drop bar, the bar drags this row's buttons.
    explicit Toolbox_applications(QWidget *parent = nullptr);

    // Appends a button for the program; false, adding nothing, when checkDuplicate is set and
    // an editor with exactly this path is configured. The settings are not changed.
    bool addButton(const QString &path, const QString &iconPath, bool checkDuplicate);
    // Builds the row from the settings' editors, after emptying it when clearFirst is set.
    void reloadButtons(bool clearFirst);
    // After the editor list was reordered: the row follows the settings' order.
    void moveButton(int from, int to);
    // Starts the editor with its selected argument template on the tab's open file at the
    // caret's line; with no file open, a warning box instead.
    void launchWithFile(int editorIndex, SearchTab *tab);
    // Starts the editor with the given template, on the tab's open file when there is one.
    void launchWithArguments(int editorIndex, int argumentIndex, SearchTab *tab);

    QHBoxLayout *buttonRow() const { return applications; }
    // The opener the launches start; the one beside the program unless set.
    void setOpenerPath(const QString &path) { openerPath = path; }

signals:
    void clickedApplication(int index);

private:
    void launch(int editorIndex, const QString &argumentTemplate, SearchTab *tab);

    QHBoxLayout *horizontalLayout = nullptr;
    QHBoxLayout *applications = nullptr;
    QString openerPath;
};
