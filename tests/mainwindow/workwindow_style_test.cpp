// File > Style Settings...: a theme chosen in the style editor applies at once, to every tab
// once the editor closes, and never moves the themes the editor's rows point into.
#include "mainwindow/support/windowsandbox.h"
#include "settings/support/modal_answerer.h"

#include "dialogs/stylesetupdialog.h"
#include "editor/sourcedocument2.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/tabwidget_custom.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

constexpr unsigned kStyleGetBack = 2482;
constexpr unsigned long kStyleDefault = 32;

// Background of each titled tab's source view, in tab order.
QList<qintptr> sourceBackgrounds(WorkWindow *window)
{
    QList<qintptr> colours;
    auto *tabs = window->findChild<TabWidget_Custom *>(QStringLiteral("tabWidget"));
    for (int i = 0; i < tabs->count(); ++i) {
        if (SearchTab *tab = tabs->searchTabAt(i))
            colours << tab->findChild<SourceDocument2 *>(QStringLiteral("textFileContents"))->send(kStyleGetBack, kStyleDefault);
    }
    return colours;
}

// Picks a theme in the open style editor, checks what applied at once, then ends the editor.
ModalAnswerer::Step switchTheme(const QString &theme, QDialogButtonBox::StandardButton end)
{
    return [theme, end](QWidget *dialog) {
        auto *editor = qobject_cast<StyleSetupDialog *>(dialog);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->parentWidget(), nullptr);
        const auto *themes = g_settings.style.styleSets.data();
        const size_t count = g_settings.style.styleSets.size();
        const QString sheet = qApp->styleSheet();
        auto *combo = editor->findChild<QComboBox *>(QStringLiteral("comboBox_themes"));
        combo->setCurrentIndex(combo->findText(theme));
        ASSERT_TRUE(g_settings.style.currentSet);
        EXPECT_EQ(g_settings.style.currentSet->fileName, theme);
        EXPECT_NE(qApp->styleSheet(), sheet);
        // The editor's rows point into the themes: the switch neither re-read nor grew them.
        EXPECT_EQ(g_settings.style.styleSets.data(), themes);
        EXPECT_EQ(g_settings.style.styleSets.size(), count);
        editor->findChild<QDialogButtonBox *>(QStringLiteral("buttons"))->button(end)->click();
    };
}

} // namespace

TEST(WorkWindowStyle, AChosenThemeReachesEveryTabEvenWhenTheEditorIsCancelled)
{
    WindowSandbox box;
    box.storeSettings([] { g_settings.setAppString(APP_STYLE_SET, QStringLiteral("default.xml")); });
    WorkWindow *window = box.open(false);
    window->addTab();
    const QList<qintptr> light = sourceBackgrounds(window);
    ASSERT_EQ(light.size(), 2);

    {
        ModalAnswerer answerer({switchTheme(QStringLiteral("dark.xml"), QDialogButtonBox::Cancel)});
        window->findChild<QAction *>(QStringLiteral("actionStyleSettings"))->trigger();
        EXPECT_EQ(answerer.answered(), 1);
    }
    const QList<qintptr> dark = sourceBackgrounds(window);
    EXPECT_NE(dark[0], light[0]);
    EXPECT_EQ(dark[1], dark[0]);
    EXPECT_EQ(g_settings.appString(APP_STYLE_SET), QStringLiteral("dark.xml"));

    {
        ModalAnswerer answerer({switchTheme(QStringLiteral("default.xml"), QDialogButtonBox::Ok)});
        window->findChild<QAction *>(QStringLiteral("actionStyleSettings"))->trigger();
        EXPECT_EQ(answerer.answered(), 1);
    }
    const QList<qintptr> back = sourceBackgrounds(window);
    EXPECT_NE(back[0], dark[0]);
    EXPECT_EQ(back[1], back[0]);
    box.close();
}
