/*
 * Tests the location dialog, which edits one Settings_User::location_t. setup or setLocation loads
 * the record into the controls. Done or Return writes them back and accepts, while Escape rejects
 * without writing. The preset check boxes sit in a horizontal scroll strip with arrow buttons and
 * appear only once the event loop runs, so tests wait for them before clicking. The fixture resets
 * the global g_settings before and after each test, because tests add presets and change
 * separators. Further tests cover tab order, size-limit parsing, include-pattern normalising,
 * edit-all mode and template records.
 */
#include "dialogs/locationdialog.h"
#include "engine/platform_matchspec.h"
#include "settings/settings_registry.h"
#include "settings/support/activewindow.h"
#include "settings/support/modal_answerer.h"
#include "support/dialog_support.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A click on the box's indicator, where a user clicks.
void tick(QCheckBox *box)
{
    // Clicks 6 pixels in from the left edge at mid-height.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

class LocationDialog : public ::testing::Test
{
protected:
    void SetUp() override { useBuiltInSettings(); }
    void TearDown() override
    {
        // Running animations are let finish before the settings are reset for the next test.
        settleAnimations();
        useBuiltInSettings();
    }

    template <typename T>
    static T *child(QWidget &dialog, const char *name)
    {
        return dialog.findChild<T *>(QLatin1String(name));
    }

    // Shows the dialog and waits for the preset boxes, which come once its event loop runs.
    static void showLoaded(locationdialog &dialog)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // presetBox returns null until the strip holds a box, so the wait ends once the first
        // preset exists.
        ASSERT_TRUE(QTest::qWaitFor([&] { return presetBox(dialog, 0) != nullptr; }));
    }

    static QCheckBox *presetBox(QWidget &dialog, int index)
    {
        auto *strip = dialog.findChild<QWidget *>(QStringLiteral("scrollAreaContentsLocation"));
        // The boxes are found in the strip's content widget. An index past the last box gives
        // null, which ends the loops that walk them.
        const QList<QCheckBox *> boxes = strip->findChildren<QCheckBox *>();
        return index < boxes.size() ? boxes[index] : nullptr;
    }

    // A dialog of the size that shows a few boxes, over count numbered presets.
    static void showWithPresets(locationdialog &dialog, Settings_User::location_t &record, int count)
    {
        // The built-in presets are replaced by count numbered ones, "Preset 0" with "*.p0;" and so
        // on.
        g_settings.user.filterBoxes.clear();
        for (int i = 0; i < count; ++i)
            g_settings.addFilterPreset(QStringLiteral("Preset %1").arg(i), QStringLiteral("*.p%1;").arg(i));
        dialog.setup(nullptr, &record, false);
        // At this size, one preset fits in the strip while 30 overflow it.
        dialog.resize(510, 546);
        showLoaded(dialog);
    }

    // The whole box within the strip's visible part.
    static bool shownInStrip(QWidget &dialog, QWidget *box)
    {
        auto *strip = child<QScrollArea>(dialog, "scrollAreaLocation");
        // The box's top-left is mapped into viewport coordinates, and all of the box must lie
        // inside the viewport's rectangle.
        return strip->viewport()->rect().contains(QRect(box->mapTo(strip->viewport(), QPoint()), box->size()));
    }

    static QCheckBox *presetNamed(QWidget &dialog, const QString &title)
    {
        for (int i = 0; QCheckBox *box = presetBox(dialog, i); ++i)
            if (box->text() == title)
                return box;
        return nullptr;
    }
};

TEST_F(LocationDialog, LoadsEveryControlFromTheRecordAndStoresItBackOnDone)
{
    Settings_User::location_t record;
    record.path = QStringLiteral("/src/project");
    record.include = QStringLiteral("*.c;");
    record.exclude = QStringLiteral("build; obj");
    record.recursive = false;
    record.incbin = false;
    record.onlyfilenames = true;
    record.dotdir = true;
    // A size limit of 0 means no limit: the box starts unticked and the field disabled, showing
    // 4000.
    record.sizelimit = 0;
    record.active = false;
    locationdialog dialog;
    dialog.setup(nullptr, &record, false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Setup Location"));
    EXPECT_EQ(child<QLineEdit>(dialog, "lineLocation")->text(), QStringLiteral("/src/project"));
    EXPECT_EQ(child<QLineEdit>(dialog, "lineLocation")->property("uipath").toString(), QStringLiteral("/src/project"));
    EXPECT_EQ(child<QLineEdit>(dialog, "lineExlude")->text(), QStringLiteral("build; obj"));
    EXPECT_FALSE(child<QCheckBox>(dialog, "checkBoxScanSub")->isChecked());
    // The box is ticked when incbin is false, so ticking it below turns incbin on.
    EXPECT_TRUE(child<QCheckBox>(dialog, "checkBoxExludeBin")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "checkBoxOnlyFilenames")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "checkBoxIncludeDotDirectory")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "sizeLimitCheckBox")->isChecked());
    EXPECT_FALSE(child<QLineEdit>(dialog, "sizeLimitValue")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(dialog, "sizeLimitValue")->text(), QStringLiteral("4000"));

    // Shown first because mouse clicks only reach visible widgets.
    showLoaded(dialog);
    tick(child<QCheckBox>(dialog, "checkBoxExludeBin"));
    tick(child<QCheckBox>(dialog, "checkBoxScanSub"));
    tick(child<QCheckBox>(dialog, "sizeLimitCheckBox"));
    EXPECT_TRUE(child<QLineEdit>(dialog, "sizeLimitValue")->isEnabled());
    child<QLineEdit>(dialog, "sizeLimitValue")->setText(QStringLiteral("512"));
    child<QLineEdit>(dialog, "lineLocation")->setText(QStringLiteral("/other"));
    QTest::mouseClick(child<QPushButton>(dialog, "doneButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(record.path, QStringLiteral("/other"));
    // The shown path is the callers' to bring in line.
    EXPECT_EQ(record.uipath, QStringLiteral("/src/project"));
    EXPECT_TRUE(record.incbin);
    EXPECT_TRUE(record.recursive);
    EXPECT_EQ(record.sizelimit, 512);
    // active is not driven by any control here and keeps its false value.
    EXPECT_FALSE(record.active);
}

// Tab from the path field to Done stops only where a control shows it has the focus, and
// passes every preset box on the way.
TEST_F(LocationDialog, TabStopsOnVisibleControlsAndThePresetsComeBeforeDone)
{
    Settings_User::location_t record;
    locationdialog dialog;
    dialog.setLocation(&record, nullptr);
    showLoaded(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *done = child<QPushButton>(dialog, "doneButton");
    auto *path = child<QLineEdit>(dialog, "lineLocation");
    path->setFocus(Qt::OtherFocusReason);
    QList<QWidget *> visited;
    // The loop is capped at 60 Tab presses so that a cycle that never reaches Done ends. The
    // ASSERT that follows then fails.
    for (int step = 0; step < 60 && QApplication::focusWidget() != done; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    ASSERT_EQ(QApplication::focusWidget(), done);
    for (QWidget *stop : visited) {
        SCOPED_TRACE(stop->objectName().toStdString() + " " + stop->metaObject()->className());
        // Buttons, boxes and fields mark their focus; a bare scroll area or a strip arrow does not.
        EXPECT_TRUE(qobject_cast<QAbstractButton *>(stop) || qobject_cast<QLineEdit *>(stop));
        EXPECT_TRUE(stop->isVisible());
    }
    // Every preset box must lie on the way from the path field to Done.
    for (int i = 0; QCheckBox *box = presetBox(dialog, i); ++i)
        EXPECT_TRUE(visited.contains(box)) << box->text().toStdString();
}

TEST_F(LocationDialog, ASizeTextThatIsNoPositiveNumberStoresNoLimit)
{
    // Each text is negative, too large for an int, not wholly a number, empty, or zero. Every one
    // must store 0, which means no limit.
    for (const char *text : {"-5", "99999999999", "12abc", "", "0"}) {
        Settings_User::location_t record;
        record.sizelimit = 10;
        locationdialog dialog;
        dialog.setup(nullptr, &record, false);
        EXPECT_EQ(child<QLineEdit>(dialog, "sizeLimitValue")->text(), QStringLiteral("10"));
        child<QLineEdit>(dialog, "sizeLimitValue")->setText(QString::fromLatin1(text));
        // Called directly, so no window needs to be shown.
        dialog.on_doneButton_clicked();
        EXPECT_EQ(record.sizelimit, 0) << text;
    }
}

TEST_F(LocationDialog, ReturnStoresEscapeDoesNot)
{
    for (const char *field : {"lineLocation", "lineFilter", "lineExlude"}) {
        Settings_User::location_t record;
        record.path = QStringLiteral("/a");
        locationdialog dialog;
        dialog.setup(nullptr, &record, false);
        showLoaded(dialog);
        auto *line = child<QLineEdit>(dialog, field);
        line->setFocus();
        QTest::keyClicks(line, QStringLiteral("x"));
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << field;
        // One field has "x" appended, so the three strings joined can no longer equal "/a". This
        // shows that Return stored the edit.
        EXPECT_TRUE(record.path + record.include + record.exclude != QStringLiteral("/a")) << field;
    }
    Settings_User::location_t record;
    record.path = QStringLiteral("/a");
    locationdialog dialog;
    dialog.setup(nullptr, &record, false);
    showLoaded(dialog);
    QTest::keyClicks(child<QLineEdit>(dialog, "lineFilter"), QStringLiteral("*.x"));
    QTest::keyClick(child<QLineEdit>(dialog, "lineFilter"), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Escape rejects and leaves the record's include text untouched.
    EXPECT_EQ(record.include, QString());
}

TEST_F(LocationDialog, BareExtensionsInTheIncludeFieldMatchEveryFileWithThem)
{
    const struct {
        const char *typed;
        const char *stored;
        const char *matched; // a name the scan then takes
    } cases[] = {
        {".c;.h", "*.c;*.h", "main.h"},
        {"*.cpp;.h;", "*.cpp;*.h;", "a.h"},
        {" .md", "*.md", "README.md"},
        {"Makefile;.*rc", "Makefile;.*rc", ".bashrc"},
        {".tar.gz", "*.tar.gz", "x.tar.gz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Settings_User::location_t record;
        record.path = QStringLiteral("/a");
        locationdialog dialog;
        dialog.setup(nullptr, &record, false);
        showLoaded(dialog);
        auto *line = child<QLineEdit>(dialog, "lineFilter");
        line->setFocus();
        QTest::keyClicks(line, QLatin1String(c.typed));
        QTest::mouseClick(child<QPushButton>(dialog, "doneButton"), Qt::LeftButton);
        EXPECT_EQ(record.include, QLatin1String(c.stored));
        // The stored pattern must then match the sample name through the same matcher the scan
        // uses.
        EXPECT_TRUE(matchSpec(c.matched, record.include.toUtf8().constData()));
    }
}

TEST_F(LocationDialog, PresetBoxesAddAndRemoveExactlyTheirText)
{
    Settings_User::location_t record;
    locationdialog dialog;
    dialog.setup(nullptr, &record, false);
    showLoaded(dialog);
    auto *filter = child<QLineEdit>(dialog, "lineFilter");
    QCheckBox *source = presetNamed(dialog, QStringLiteral("Source code"));
    QCheckBox *project = presetNamed(dialog, QStringLiteral("Project files"));
    ASSERT_TRUE(source && project);
    tick(source);
    // Ticking a preset appends its pattern text to the field.
    EXPECT_EQ(filter->text(), QStringLiteral("*.h;*.c;*.cpp;*.cs;*.inl;"));
    tick(project);
    EXPECT_EQ(filter->text(), QStringLiteral("*.h;*.c;*.cpp;*.cs;*.inl;*.sln;*.vcxproj;*.props;*.csproj;"));
    tick(source);
    // Unticking Source code removes just its text, leaving Project files' patterns in place.
    EXPECT_EQ(filter->text(), QStringLiteral("*.sln;*.vcxproj;*.props;*.csproj;"));
    // The clear button empties the text and unticks every box.
    auto *clear = filter->findChild<QToolButton *>();
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(filter->text(), QString());
    EXPECT_FALSE(project->isChecked());
}

TEST_F(LocationDialog, ThePresetStripScrollsThroughItsArrowsOnlyWhenItOverflows)
{
    struct Case {
        int presets;
        bool arrows;
    };
    for (const Case c : {Case{1, false}, Case{30, true}}) {
        Settings_User::location_t record;
        locationdialog dialog;
        showWithPresets(dialog, record, c.presets);
        auto *left = child<QPushButton>(dialog, "btnScrollLeft");
        auto *right = child<QPushButton>(dialog, "btnScrollRight");
        auto *strip = child<QScrollArea>(dialog, "scrollAreaLocation");
        QScrollBar *bar = strip->horizontalScrollBar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return right->isVisible() == c.arrows; }, 2000)) << c.presets;
        // The strip's own bar takes no room under the boxes.
        EXPECT_EQ(strip->viewport()->height(), strip->height());
        if (!c.arrows) {
            EXPECT_FALSE(left->isVisible());
            continue;
        }
        // At the start only the right arrow can move the strip.
        EXPECT_FALSE(left->isEnabled());
        EXPECT_TRUE(right->isEnabled());
        QTest::mouseClick(right, Qt::LeftButton);
        EXPECT_GT(bar->value(), 0);
        EXPECT_TRUE(left->isEnabled());
        while (right->isEnabled())
            QTest::mouseClick(right, Qt::LeftButton);
        // Clicking right until it disables brings the bar to its maximum.
        EXPECT_EQ(bar->value(), bar->maximum());
        // The last box is in view at the end of the strip.
        EXPECT_TRUE(shownInStrip(dialog, presetBox(dialog, g_settings.user.filterBoxes.size() - 1)));
    }
}

// Tab along an overflowing strip brings each preset box it reaches into view.
TEST_F(LocationDialog, TabScrollsThePresetStripToTheFocusedBox)
{
    Settings_User::location_t record;
    locationdialog dialog;
    showWithPresets(dialog, record, 30);
    // Keyboard focus needs an active window.
    ASSERT_TRUE(waitUntilActive(&dialog));
    auto *right = child<QPushButton>(dialog, "btnScrollRight");
    ASSERT_TRUE(QTest::qWaitFor([&] { return right->isVisible(); }, 2000));
    auto *left = child<QPushButton>(dialog, "btnScrollLeft");
    const int count = g_settings.user.filterBoxes.size();
    const auto expectShown = [&](int i) {
        QCheckBox *box = presetBox(dialog, i);
        ASSERT_EQ(QApplication::focusWidget(), box) << i;
        EXPECT_TRUE(shownInStrip(dialog, box)) << box->text().toStdString();
    };
    // Forward from the include field, into the strip at its start and along it.
    child<QLineEdit>(dialog, "lineFilter")->setFocus(Qt::OtherFocusReason);
    // The first Tab from the include field lands on box 0, and each further Tab on the next box,
    // which must be scrolled into view.
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        expectShown(i);
    }
    // Reaching the last box by Tab scrolls the strip to its end.
    EXPECT_FALSE(right->isEnabled());
    // Back into the strip from the button after it, with the strip scrolled to its start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), child<QPushButton>(dialog, "addBtn"));
    // The strip is scrolled back to its start before tabbing backwards, so the last box begins out
    // of view.
    while (left->isEnabled())
        QTest::mouseClick(left, Qt::LeftButton);
    // Backtab from addBtn lands on the last box and must scroll the strip to its end again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    expectShown(count - 1);
    EXPECT_FALSE(right->isEnabled());
    EXPECT_TRUE(left->isEnabled());
}

TEST_F(LocationDialog, AReopenedLocationTicksThePresetsItsTextHolds)
{
    Settings_User::location_t record;
    record.include = QStringLiteral("*.txt;*.h;*.c;*.cpp;*.cs;*.inl;");
    locationdialog dialog;
    dialog.setup(nullptr, &record, false);
    showLoaded(dialog);
    // Source code is ticked because all of its patterns are in the text, even with "*.txt;" in
    // front. Project files' patterns are absent.
    EXPECT_TRUE(presetNamed(dialog, QStringLiteral("Source code"))->isChecked());
    EXPECT_FALSE(presetNamed(dialog, QStringLiteral("Project files"))->isChecked());
    EXPECT_EQ(child<QLineEdit>(dialog, "lineExlude")->placeholderText(), QStringLiteral("Excluding data"));
}

TEST_F(LocationDialog, EditAllHidesThePathAndStoresTheLoadedOne)
{
    Settings_User::location_t record;
    record.path = QStringLiteral("/a/b");
    record.uipath = QStringLiteral("ID/b");
    locationdialog dialog;
    dialog.setup(nullptr, &record, true);
    showLoaded(dialog);
    EXPECT_TRUE(dialog.editAll);
    // In edit-all mode the location group is hidden.
    EXPECT_FALSE(child<QGroupBox>(dialog, "groupLocation")->isVisible());
    child<QLineEdit>(dialog, "lineFilter")->setText(QStringLiteral("*.q"));
    dialog.on_doneButton_clicked();
    // The path and uipath loaded from the record are written back unchanged, while the other
    // fields are taken from the controls.
    EXPECT_EQ(record.path, QStringLiteral("/a/b"));
    EXPECT_EQ(record.uipath, QStringLiteral("ID/b"));
    EXPECT_EQ(record.include, QStringLiteral("*.q"));
}

TEST_F(LocationDialog, WindowsSeparatorsAreShownAndTurnedBackBeforeStoring)
{
    // TearDown restores the built-in settings, so this separator choice does not reach later
    // tests.
    g_settings.setAppString(APP_PATH_SEPARATORS, QStringLiteral("windows"));
    g_settings.application.updatePathSeparatorFlag();
    Settings_User::location_t record;
    record.path = QStringLiteral("/src/project");
    locationdialog dialog;
    dialog.setup(nullptr, &record, false);
    EXPECT_EQ(child<QLineEdit>(dialog, "lineLocation")->text(), QStringLiteral("\\src\\project"));
    dialog.on_doneButton_clicked();
    EXPECT_EQ(record.path, QStringLiteral("/src/project"));
    // The stored path uses '/', while uipath keeps the form shown in the field.
    EXPECT_EQ(record.uipath, QStringLiteral("\\src\\project"));
}

TEST_F(LocationDialog, SetLocationTakesTheTemplatesSettingsButNotItsFolderOrActivity)
{
    Settings_User::location_t model;
    model.path = QStringLiteral("/model");
    model.include = QStringLiteral("*.m");
    model.sizelimit = 9;
    model.active = false;
    Settings_User::location_t target;
    target.path = QStringLiteral("/target");
    locationdialog dialog;
    dialog.setLocation(&target, &model);
    EXPECT_EQ(dialog.location, &target);
    EXPECT_EQ(target.include, QStringLiteral("*.m"));
    EXPECT_EQ(target.sizelimit, 9);
    // The target becomes active, though the template was inactive, and keeps its own path.
    EXPECT_TRUE(target.active);
    EXPECT_EQ(target.path, QStringLiteral("/target"));
    EXPECT_EQ(child<QLineEdit>(dialog, "lineFilter")->text(), QStringLiteral("*.m"));
}

TEST_F(LocationDialog, AcceptedPresetsReplaceTheListAndCancelledOnesStillRebuildTheBoxes)
{
    Settings_User::location_t record;
    locationdialog dialog;
    dialog.setup(nullptr, &record, false);
    showLoaded(dialog);
    const int presets = g_settings.user.filterBoxes.size();
    {
        ModalAnswerer answerer({[](QWidget *w) {
            // In the presets dialog, btnAdd adds a row with the default title "Name" and filter
            // "Filter", and btnOk accepts.
            clickButton(w, "btnAdd");
            clickButton(w, "btnOk");
        }});
        QTest::mouseClick(child<QPushButton>(dialog, "addBtn"), Qt::LeftButton);
    }
    ASSERT_EQ(g_settings.user.filterBoxes.size(), presets + 1);
    EXPECT_EQ(g_settings.user.filterBoxes.last().title, QStringLiteral("Name"));
    EXPECT_EQ(g_settings.user.filterBoxes.last().data, QStringLiteral("Filter"));
    // The new preset gets a box in the strip at once.
    EXPECT_NE(presetBox(dialog, presets), nullptr);
    {
        ModalAnswerer answerer({[](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }});
        // The added preset is removed from the settings before the dialog is cancelled. The boxes
        // are rebuilt even on cancel, so its box disappears.
        g_settings.user.filterBoxes.removeLast();
        QTest::mouseClick(child<QPushButton>(dialog, "addBtn"), Qt::LeftButton);
    }
    EXPECT_EQ(presetBox(dialog, presets), nullptr);
}

} // namespace
