/*
 * Tests for the general settings page. Each test resets the application settings and points the
 * program path at a temporary config root, so the language files a test writes land under that
 * root. A test stores raw strings with `setAppString`, builds a `page_settings`, and checks what
 * its widgets show. It then changes a widget and calls `save()` to check the string written back.
 * `setClock` fixes the day the rescan due date is counted from.
 */
#include "dialogs/page_settings.h"

#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class GeneralPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts each test from freshly initialised application settings.
        g_settings.application.init();
        m_program = g_appPaths[APPPATH_PROGRAM];
        // The old program path is kept and put back in TearDown, so the redirect to the temporary
        // root does not reach other tests.
        g_appPaths[APPPATH_PROGRAM] = config.root();
    }
    void TearDown() override { g_appPaths[APPPATH_PROGRAM] = m_program; }

    template <typename T>
    static T *child(QWidget &page, const char *name)
    {
        // A missing widget records a failure naming it but still returns null, so a caller that
        // dereferences the result must check it first.
        T *widget = page.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    TempConfig config;

private:
    QString m_program;
};

struct CheckBoxCase {
    const char *box;
    int setting;
};

class GeneralPageBoxes : public GeneralPage, public ::testing::WithParamInterface<CheckBoxCase> {};

TEST_P(GeneralPageBoxes, LoadsTheSettingAndStoresOneOrZero)
{
    const CheckBoxCase &c = GetParam();
    const struct {
        const char *stored;
        bool ticked;
    } loads[] = {{"true", true}, {"1", true}, {"7", true}, {"false", false}, {"0", false}, {"-1", false}, {"", false}, {"yes", false}};
    for (const auto &load : loads) {
        g_settings.setAppString(c.setting, QLatin1String(load.stored));
        page_settings page;
        QCheckBox *box = child<QCheckBox>(page, c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), load.ticked) << load.stored;
        // Clicking flips the box, so save must write the opposite of what was loaded, as `0` or
        // `1`, never the loaded text.
        QTest::mouseClick(box, Qt::LeftButton);
        page.save();
        EXPECT_EQ(g_settings.appString(c.setting), load.ticked ? QStringLiteral("0") : QStringLiteral("1")) << load.stored;
    }
}

const CheckBoxCase boxCases[] = {
    {"cb_grouphits", APP_GROUP_RESULTS},
    {"cb_savetabs", APP_SAVE_TABS_ON_EXIT},
    {"cb_mmbclose", APP_MIDDLE_BUTTON_CLOSE_TAB},
    {"cb_reloadadsearch", APP_MONITOR_SEARCH_FOLDERS},
    {"cb_keeptrackfileintab", APP_MONITOR_ACTIVE_FILE},
    {"cb_filehitsfocusonsource", APP_FILEHIT_CLICK_FOCUS_SOURCE},
    {"cb_bookmarks_show", APP_SHOW_BOOKMARKS},
    {"cb_developer", APP_DEVELOPER_MODE},
    {"cb_statecache_enable", APP_STATECACHE_ENABLE},
    {"cb_codeeditfoldenabled", APP_EDITOR_FOLDING_ENABLED},
    {"cb_codeeditautoenabled", APP_EDITOR_AUTOCOMPLETE_ENABLED},
    {"cb_codeindentenabled", APP_EDITOR_SHOW_INDENTATION},
    {"cb_eolenabled", APP_EDITOR_SHOW_EOLMODE},
};

INSTANTIATE_TEST_SUITE_P(Boxes, GeneralPageBoxes, ::testing::ValuesIn(boxCases),
                         [](const ::testing::TestParamInfo<CheckBoxCase> &info) { return std::string(info.param.box); });

TEST_F(GeneralPage, RescanIntervalShowsTheStoredChoiceAndCountsTheDueDateFromToday)
{
    const struct {
        const char *stored;
        int shown;
    } loads[] = {{"0", 0}, {"3", 3}, {"4", 4}, {"", 0}, {"7", 0}, {"-1", 0}, {"abc", 0}, {"2x", 0}};
    for (const auto &load : loads) {
        g_settings.setAppString(APP_RESCAN_INTERVAL, QLatin1String(load.stored));
        page_settings page;
        EXPECT_EQ(child<QComboBox>(page, "combo_rescan")->currentIndex(), load.shown) << load.stored;
    }

    page_settings page;
    page.setClock([] { return QDate(2026, 12, 30); });
    auto *combo = child<QComboBox>(page, "combo_rescan");
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Manual rescan"));
    EXPECT_EQ(combo->itemText(3), QStringLiteral("Rescan every 5 days"));
    // Choice 3 is "every 5 days", so the due date is stored as the clock's day plus five days,
    // here rolling over into the next year.
    combo->setCurrentIndex(3);
    page.save();
    EXPECT_EQ(g_settings.appString(APP_RESCAN_INTERVAL), QStringLiteral("3"));
    EXPECT_EQ(g_settings.appString(APP_LAST_RESCAN), QStringLiteral("2027-01-04"));
    // Manual keeps the due date it had.
    combo->setCurrentIndex(0);
    // The clock moves, but choosing Manual must leave the stored due date unchanged.
    page.setClock([] { return QDate(2030, 1, 1); });
    page.save();
    EXPECT_EQ(g_settings.appString(APP_RESCAN_INTERVAL), QStringLiteral("0"));
    EXPECT_EQ(g_settings.appString(APP_LAST_RESCAN), QStringLiteral("2027-01-04"));
}

TEST_F(GeneralPage, CacheLineStoresNothingWhileItShowsTheCacheFolder)
{
    page_settings page;
    auto *line = child<QLineEdit>(page, "le_statecache_path");
    // While the line shows exactly the cache folder, save stores an empty string; adding a
    // trailing slash makes the text differ, and it is then stored as typed and shown again by a
    // new page.
    EXPECT_EQ(line->text(), appPath(APPPATH_CACHE));
    page.save();
    EXPECT_EQ(g_settings.appString(APP_STATECACHE_DIR), QString());

    line->setText(appPath(APPPATH_CACHE) + QLatin1Char('/'));
    page.save();
    EXPECT_EQ(g_settings.appString(APP_STATECACHE_DIR), appPath(APPPATH_CACHE) + QLatin1Char('/'));

    page_settings again;
    EXPECT_EQ(child<QLineEdit>(again, "le_statecache_path")->text(), appPath(APPPATH_CACHE) + QLatin1Char('/'));
}

TEST_F(GeneralPage, TheFolderChooserReplacesTheCacheLineUnlessCancelled)
{
    const QString chosen = config.root() + QStringLiteral("/chosen");
    QDir().mkpath(chosen);
    page_settings page;
    auto *line = child<QLineEdit>(page, "le_statecache_path");
    // The first click's chooser selects the folder and accepts, replacing the line; the second
    // click's chooser is rejected, and the line keeps the folder chosen the first time.
    ModalAnswerer answerer({[&](QWidget *w) {
                                auto *dialog = qobject_cast<QFileDialog *>(w);
                                answerer.seen << (dialog ? dialog->windowTitle() : QStringLiteral("not a chooser"));
                                dialog->selectFile(chosen);
                                static_cast<QDialog *>(dialog)->accept();
                            },
                            [&](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }});
    QTest::mouseClick(child<QToolButton>(page, "tb_satecacge_path"), Qt::LeftButton);
    EXPECT_EQ(line->text(), chosen);
    QTest::mouseClick(child<QToolButton>(page, "tb_satecacge_path"), Qt::LeftButton);
    EXPECT_EQ(line->text(), chosen);
    // Only the first chooser records its title.
    EXPECT_EQ(answerer.seen, QStringList{QStringLiteral("Select cache folder")});
}

TEST_F(GeneralPage, SeparatorButtonsFollowTheFlagWhichOkRefreshes)
{
    // The buttons are checked against the flag `updatePathSeparatorFlag` derives, whatever it
    // makes of each stored spelling; clicking the other button and saving must store its word and
    // refresh the flag at once.
    for (const char *stored : {"windows", "Windows", "unix", ""}) {
        g_settings.setAppString(APP_PATH_SEPARATORS, QLatin1String(stored));
        g_settings.application.updatePathSeparatorFlag();
        page_settings page;
        const bool windows = g_settings.application.useWindowsSeparators();
        EXPECT_EQ(child<QRadioButton>(page, "rb_path_windows")->isChecked(), windows) << stored;
        EXPECT_EQ(child<QRadioButton>(page, "rb_path_unix")->isChecked(), !windows) << stored;
        QTest::mouseClick(child<QRadioButton>(page, windows ? "rb_path_unix" : "rb_path_windows"), Qt::LeftButton);
        page.save();
        EXPECT_EQ(g_settings.appString(APP_PATH_SEPARATORS), windows ? QStringLiteral("unix") : QStringLiteral("windows"));
        EXPECT_EQ(g_settings.application.useWindowsSeparators(), !windows) << stored;
    }
}

struct LanguageCase {
    const char *name;
    QStringList files;   // under languages/; a name ending in "/" is a folder
    const char *stored;  // setting 29
    QStringList shown;
    int current;
};

class GeneralPageLanguages : public GeneralPage, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(GeneralPageLanguages, NamesEachFileByItsCodeAndSelectsTheStoredOne)
{
    const LanguageCase &c = GetParam();
    const QString folder = config.root() + QStringLiteral("/languages/");
    QDir().mkpath(folder);
    for (const QString &file : c.files) {
        if (file.endsWith(QLatin1Char('/')))
            QDir().mkpath(folder + file);
        else
            writeFileBytes(folder + file, "qm");
    }
    g_settings.setAppString(APP_SELECTED_LANG, QLatin1String(c.stored));
    page_settings page;
    QList<QByteArray> emitted;
    QObject::connect(&page, &page_settings::requestChangeLang, [&](const char *code) { emitted << QByteArray(code); });
    auto *combo = child<QComboBox>(page, "combo_lang");
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(combo->currentIndex(), c.current);
    EXPECT_TRUE(emitted.isEmpty()); // filling announces nothing

    page.save();
    // Save stores the current entry's code, or an empty string when the combo is empty.
    const QString current = combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
    EXPECT_EQ(g_settings.appString(APP_SELECTED_LANG), current);
    if (combo->count() > 1) {
        const int other = combo->currentIndex() == 0 ? 1 : 0;
        combo->setCurrentIndex(other);
        // Only a change made by the user announces a language, with the code of the entry picked.
        EXPECT_EQ(emitted, QList<QByteArray>{combo->itemData(other).toString().toUtf8()});
    }
}

// Files count only when named `orvel_` (with that case) plus a non-empty code plus `.qm`, and are
// not folders. Entries come in code order ignoring case, so `de`, `en`, `sv` show as German,
// English, Svenska. A code with no known name shows as itself. A stored code with no file selects
// index 0, and no files leave the combo empty at -1.
const LanguageCase languageCases[] = {
    {"EnglishAndSwedish", {"orvel_en.qm", "orvel_sv.qm"}, "sv", {"English", "Svenska"}, 1},
    {"NamedByCodeNotPlace", {"orvel_sv.qm", "orvel_en.qm", "orvel_de.qm"}, "en", {"German", "English", "Svenska"}, 1},
    {"SortedIgnoringCaseNamesMatchedWithCase", {"orvel_Zz.qm", "orvel_en.qm", "ORVEL_SV.qm"}, "Zz", {"English", "Zz"}, 1},
    {"UnknownCodeShownAsItself", {"orvel_zz.qm", "orvel_en.qm"}, "", {"English", "zz"}, 0},
    {"NoCodeAndFoldersSkipped", {"orvel_.qm", "orvel_de.qm/", "orvel_en.qm", "orvel_sv.txt", "qt_sv.qm"}, "de", {"English"}, 0},
    {"StoredCodeMissing", {"orvel_en.qm", "orvel_sv.qm"}, "fi", {"English", "Svenska"}, 0},
    {"None", {}, "sv", {}, -1},
};

INSTANTIATE_TEST_SUITE_P(Files, GeneralPageLanguages, ::testing::ValuesIn(languageCases),
                         [](const ::testing::TestParamInfo<LanguageCase> &info) { return std::string(info.param.name); });

} // namespace
