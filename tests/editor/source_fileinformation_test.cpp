/*
 * Checks the file bar Source_FileInformation: its read-only path field, its four buttons and the
 * signals it sends. shown() records which buttons are not hidden, so setPath and setState can be
 * checked against a row of expected flags. The tests cover the button table for packed state bits,
 * repeated states and path changes, and the path field's context menu and find signals. They also
 * cover the buttons' signals and check that visible buttons draw a picture in two themes.
 */
#include "editor/source_fileinformation.h"
#include "settings/settings_registry.h"
#include "support/editor_env.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct shown_t {
    bool readOnly, save, reload, edit;
    bool operator==(const shown_t &o) const
    {
        return readOnly == o.readOnly && save == o.save && reload == o.reload && edit == o.edit;
    }
};

shown_t shown(const Source_FileInformation &bar)
{
    // isHidden is used rather than isVisible because most bars here are never shown, and isVisible
    // would then be false for every button.
    return {!bar.form->btnReadonly->isHidden(), !bar.form->btnSave->isHidden(), !bar.form->btnReload->isHidden(),
            !bar.form->btnEdit->isHidden()};
}

class FileBarTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureEditorSettings(); }
};

TEST_F(FileBarTest, NewBarShowsNoButtonsAndReloadIsDisabled)
{
    Source_FileInformation bar;
    EXPECT_EQ(shown(bar), (shown_t{false, false, false, false}));
    EXPECT_FALSE(bar.form->btnReload->isEnabled());
    EXPECT_TRUE(bar.form->lineSourceFile->isReadOnly());
    EXPECT_EQ(bar.objectName(), QStringLiteral("Source_FileInformation"));
}

TEST_F(FileBarTest, ButtonsFollowThePackedState)
{
    // Read from the rows, with a path set: reload always shows, 4 adds the read-only button and 8
    // hides edit. 16 with 8 shows save, and 32 with 4 hides both edit and the read-only button.
    const struct {
        int state;
        shown_t expected;
    } cases[] = {
        {0, {false, false, true, true}},
        {8 + 16, {false, true, true, false}},
        {32 + 4, {false, false, true, false}},
        {4, {true, false, true, true}},
        {8, {false, false, true, false}},
    };
    Source_FileInformation bar;
    bar.setPath("/src/file.cpp");
    for (const auto &c : cases) {
        bar.setState(c.state);
        EXPECT_EQ(shown(bar), c.expected) << c.state;
        EXPECT_EQ(bar.isEditHidden(), !c.expected.edit);
    }
    // An empty path hides every button, even for state 0.
    bar.setPath("");
    bar.setState(0);
    EXPECT_EQ(shown(bar), (shown_t{false, false, false, false}));
}

TEST_F(FileBarTest, SameStateTwiceChangesNothingUntilThePathIsSet)
{
    Source_FileInformation bar;
    bar.setPath("/src/file.cpp");
    bar.setState(0);
    // Clearing the field directly does not act like setPath(""): a repeated setState(0) still
    // shows reload and edit.
    bar.form->lineSourceFile->clear();
    bar.setState(0);
    EXPECT_EQ(shown(bar), (shown_t{false, false, true, true}));
    bar.setPath("");
    bar.setState(0);
    EXPECT_EQ(shown(bar), (shown_t{false, false, false, false}));
}

TEST_F(FileBarTest, PathMenuAndSearchForTheSelection)
{
    Source_FileInformation bar;
    bar.show();
    QLineEdit *line = bar.form->lineSourceFile;
    bar.setPath("/src/some/file.cpp");
    QSignalSpy current(&bar, &Source_FileInformation::onFindInCurrentTab);
    QSignalSpy newTab(&bar, &Source_FileInformation::onFindInNewTab);
    bar.OnFindCurrent();
    EXPECT_TRUE(current.isEmpty());
    // Selects characters 5 to 8, the some in /src/some/file.cpp. Before this, with no selection,
    // OnFindCurrent emitted nothing.
    line->setSelection(5, 4);
    bar.OnFindCurrent();
    bar.OnFindNewTab();
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current.at(0).at(0).toString(), QStringLiteral("some"));
    ASSERT_EQ(newTab.size(), 1);

    const auto menuItems = [&] {
        int items = 0;
        // showContextMenu returns only after the menu closes. A zero-delay timer therefore counts
        // the non-separator entries from inside the menu's event loop and then closes it.
        QTimer::singleShot(0, [&] {
            for (QAction *a : bar.pathMenu.actions())
                items += a->isSeparator() ? 0 : 1;
            bar.pathMenu.close();
        });
        bar.showContextMenu(QPoint(1, 1));
        return items;
    };
    EXPECT_EQ(menuItems(), 5);
    line->deselect();
    // Two of the five entries depend on there being a selection.
    EXPECT_EQ(menuItems(), 3);
    bar.setPath("");
    // The menu is emptied first, so an empty result shows that nothing is added when there is no
    // path.
    bar.pathMenu.clear();
    bar.showContextMenu(QPoint(1, 1));
    EXPECT_TRUE(bar.pathMenu.actions().isEmpty());

    bar.setPath("/a/b");
    QTest::mouseDClick(line, Qt::LeftButton);
    // A double click selects the whole path, slashes included.
    EXPECT_EQ(line->selectedText(), QStringLiteral("/a/b"));
}

TEST_F(FileBarTest, ButtonsEmitTheirSignals)
{
    Source_FileInformation bar;
    bar.setPath("/x");
    bar.setState(16);
    bar.setReloadEnabled(true);
    QSignalSpy reload(&bar, &Source_FileInformation::onReloadClicked);
    QSignalSpy save(&bar, &Source_FileInformation::onSaveClicked);
    QSignalSpy edit(&bar, &Source_FileInformation::onEditClicked);
    bar.form->btnReload->click();
    bar.form->btnSave->click();
    bar.form->btnEdit->click();
    // Each count sits in its own decimal digit, so 111 means exactly one signal of each kind.
    EXPECT_EQ(reload.size() + save.size() * 10 + edit.size() * 100, 111);
}

// Distinct colours in a button's picture: one means it shows nothing but its background.
int coloursShown(QPushButton *button)
{
    const QImage picture = button->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    return colours.size();
}

TEST_F(FileBarTest, ButtonsShowWhatTheyDoInEveryTheme)
{
    for (const char *theme : {"default.xml", "dark.xml"}) {
        // The theme is selected, prepared and then applied; the stylesheet check stops the run if
        // a theme did not load.
        g_settings.style.selectStyle(QString::fromLatin1(theme));
        g_settings.style.prepareQss();
        g_settings.style.applyQss();
        ASSERT_FALSE(qApp->styleSheet().isEmpty()) << theme;

        // Modified (Save shows) and read-only (the padlock shows, disabled as always).
        for (const int state : {16, 4}) {
            Source_FileInformation bar;
            bar.setPath("/src/file.cpp");
            bar.setState(state);
            bar.setReloadEnabled(true);
            bar.resize(400, 30);
            bar.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
            for (QPushButton *button : {bar.form->btnReadonly, bar.form->btnSave, bar.form->btnReload, bar.form->btnEdit}) {
                if (!button->isVisible())
                    continue;
                EXPECT_FALSE(button->icon().isNull() && button->text().isEmpty()) << button->objectName().toStdString();
                EXPECT_GT(coloursShown(button), 2) << theme << " " << button->objectName().toStdString();
                EXPECT_FALSE(button->toolTip().isEmpty());
            }
            EXPECT_EQ(bar.form->btnReadonly->isVisible(), state == 4);
            EXPECT_EQ(bar.form->btnSave->isVisible(), state == 16);
            if (qEnvironmentVariableIsSet("FILEBAR_PICTURES"))
                bar.grab().save(QStringLiteral("/tmp/lead/filebar_%1_%2.png").arg(QLatin1String(theme)).arg(state));
        }
    }
    // The stylesheet is cleared so later tests do not run under the last theme.
    qApp->setStyleSheet(QString());
}

} // namespace
