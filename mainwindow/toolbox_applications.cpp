/*
 * Builds and runs the editor bar's row of program buttons. The buttons are made from the settings'
 * editor list, in its order; each carries its position, sets it as property "index" and emits
 * clickedApplication with it. A reorder rebuilds the whole row, so positions and Ctrl shortcuts
 * keep matching the list. A launch looks the editor up by that position, takes the tab's open
 * file, caret line and page, and hands them with an argument template to the program opener,
 * together with a watch that reports a failed start.
 */
#include "mainwindow/toolbox_applications.h"

#include "app/programlauncher.h"
#include "mainwindow/groupbox_dragdrop.h"
#include "mainwindow/launchfailure.h"
#include "mainwindow/qbutton_dragdrop.h"
#include "mainwindow/searchtab.h"
#include "settings/clearlayout.h"
#include "settings/icons.h"
#include "settings/messageboxes.h"
#include "settings/settings_application.h"
#include "settings/settings_registry.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QVariant>

namespace {

// Only the first nine buttons get a shortcut, Ctrl+1 to Ctrl+9.
constexpr int shortcutButtons = 9;

} // namespace

Toolbox_applications::Toolbox_applications(QWidget *parent) : QWidget(parent), openerPath(programOpenerPath())
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Toolbox_applications"));
    resize(364, 41);
    setWindowTitle(tr("Form"));
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    const QMargins margins = horizontalLayout->contentsMargins();
    // Left and right margins are zeroed so the buttons meet the bar's edges; the top and bottom
    // margins are kept.
    horizontalLayout->setContentsMargins(0, margins.top(), 0, margins.bottom());
    applications = new QHBoxLayout;
    applications->setObjectName(QStringLiteral("applications"));
    horizontalLayout->addLayout(applications);
    // When the parent is a drop bar, it is given the inner row so that it can move the buttons.
    if (auto *bar = qobject_cast<GroupBox_DragDrop *>(parent))
        bar->buttonLayout = applications;
}

bool Toolbox_applications::addButton(const QString &path, const QString &iconPath, bool checkDuplicate)
{
    if (checkDuplicate && g_settings.hasEditor(path))
        return false;
    // The new button's position is the count before it is added. The click handler captures it by
    // value, so it stays right only because any reorder rebuilds the row.
    const int n = applications->count();
    auto *button = new QButton_DragDrop(iconFromFile(iconPath), QString());
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(24, 24);
    button->setStyleSheet(QStringLiteral("QPushButton{ vertical-align:bottom; margin-top:0px; margin-bottom:0px; }"));
    button->setProperty("index", n);
    QString tip = QDir::toNativeSeparators(path);
    // The tooltip shows only the file name, and a path with no native separator gets neither the
    // cut nor a shortcut. With three buttons already in the row, n is 3, so the button gets Ctrl+4
    // and a tip ending in " - Ctrl+4".
    const int separator = tip.lastIndexOf(QDir::separator());
    if (separator >= 0) {
        tip = tip.mid(separator + 1);
        if (n < shortcutButtons) {
            const QKeySequence shortcut(QStringLiteral("Ctrl+%1").arg(n + 1));
            button->setShortcut(shortcut);
            tip += QStringLiteral(" - ") + shortcut.toString(QKeySequence::PortableText);
        }
    }
    button->setToolTip(tr("Start:") + QLatin1Char(' ') + tip);
    connect(button, &QPushButton::clicked, this, [this, n] { emit clickedApplication(n); });
    applications->addWidget(button);
    return true;
}

void Toolbox_applications::reloadButtons(bool clearFirst)
{
    if (clearFirst)
        clearLayout(applications);
    // No duplicate check here, since these entries are the configured editors themselves.
    for (const Settings_User::editor_t &editor : g_settings.user.editors)
        addButton(editor.path, editor.customIcon, false);
}

void Toolbox_applications::moveButton(int, int)
{
    // The editor list is already in its new order; buttons, indices and shortcuts follow it.
    reloadButtons(true);
}

void Toolbox_applications::launchWithFile(int editorIndex, SearchTab *tab)
{
    // An index outside the editor list starts nothing and shows no message.
    if (editorIndex < 0 || static_cast<size_t>(editorIndex) >= g_settings.user.editors.size())
        return;
    if (!tab || tab->openFilePath().isEmpty()) {
        showInformation(QStringLiteral("Warning"), tr("No file has been loaded"), QString());
        return;
    }
    launch(editorIndex, g_settings.editorCurrentParameters(editorIndex), tab);
}

void Toolbox_applications::launchWithArguments(int editorIndex, int argumentIndex, SearchTab *tab)
{
    if (editorIndex < 0 || static_cast<size_t>(editorIndex) >= g_settings.user.editors.size())
        return;
    const QStringList &templates = g_settings.editor(editorIndex).parms;
    // An index outside this editor's templates starts nothing.
    if (argumentIndex < 0 || argumentIndex >= templates.size())
        return;
    launch(editorIndex, templates.at(argumentIndex), tab);
}

void Toolbox_applications::launch(int editorIndex, const QString &argumentTemplate, SearchTab *tab)
{
    QString file;
    int line = -1; // no tab: no line
    int page = 1;
    if (tab) {
        // The index holds the file system's own bytes; the opener gets them back unchanged.
        file = QFile::decodeName(tab->openFilePath());
        line = file.isEmpty() ? 0 : tab->caretLineInPage() + 1;
        page = file.isEmpty() ? 1 : tab->caretPage();
    }
    const QString program = g_settings.editor(editorIndex).path;
    // The developer-mode setting is passed along to the opener. The failure watch names the
    // program in native form if it cannot be started.
    launchProgramOpener(program, argumentTemplate, file, line, page, false, g_settings.appBool(APP_DEVELOPER_MODE),
                        openerPath,
                        launchFailureWatch(this, tr("%1 could not be started.").arg(QDir::toNativeSeparators(program))));
}
