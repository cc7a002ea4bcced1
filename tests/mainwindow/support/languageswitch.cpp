/*
 * Drives a started work window through its settings dialog for language tests. startActive stores
 * the chosen language, starts the sandbox and waits for the window to become active.
 * switchLanguage hands its work to inSettingsWindow, which opens the dialog with Ctrl+Comma and
 * lets a ModalAnswerer run the step on it.
 */
#include "mainwindow/support/languageswitch.h"

#include "mainwindow/support/windowsandbox.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/activewindow.h"
#include "settings/support/modal_answerer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

WorkWindow *startActive(WindowSandbox &box, const char *code)
{
    // Without the compiled translations the window would show its source texts in any language.
    if (builtProgramFolder().isEmpty())
        return nullptr;
    // The language goes into the stored settings before start, so the window comes up in it.
    box.storeSettings([code] { g_settings.setAppString(APP_SELECTED_LANG, QLatin1String(code)); });
    WorkWindow *window = box.start();
    window->activateWindow();
    return waitUntilActive(window) ? window : nullptr;
}

bool switchLanguage(WorkWindow *window, const QString &letters, QStringList *pageList)
{
    return inSettingsWindow(window, [&](QWidget *dialog) {
        auto *languages = dialog->findChild<QComboBox *>(QStringLiteral("combo_lang"));
        languages->setFocus();
        // Typing the first letters into the combo box selects the matching entry.
        QTest::keyClicks(languages, letters);
        // The language change reaches the widgets through posted events.
        QTest::qWait(50);
        if (pageList) {
            auto *pages = dialog->findChild<QListWidget *>(QStringLiteral("contents"));
            for (int i = 0; i < pages->count(); ++i)
                *pageList << pages->item(i)->text();
        }
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
}

bool inSettingsWindow(WorkWindow *window, const std::function<void(QWidget *)> &step)
{
    // The answerer exists before the shortcut is sent, so the step is ready when the modal dialog
    // opens.
    ModalAnswerer answerer({step});
    // A popup closed just before may leave no window active.
    window->activateWindow();
    if (!waitUntilActive(window))
        return false;
    // Falls back to the window when nothing has focus, so the shortcut always has a receiver.
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(focus, Qt::Key_Comma, Qt::ControlModifier);
    QTest::qWait(50);
    // True only when exactly one dialog came up and ran the step.
    return answerer.answered() == 1;
}
