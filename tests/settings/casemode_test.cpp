/*
 * Checks that 1 and 2, even with spaces around them, give the on and off case modes. Every other
 * text gives automatic, including out-of-range numbers, words, decimals and the empty string.
 * caseMode reads the stored setting with the same rules.
 */
#include "settings/casemode.h"

#include "settings/settings_registry.h"

#include <gtest/gtest.h>

namespace {

TEST(CaseModeTest, ReadsOnlyTheThreeModesAndTakesAnythingElseAsAutomatic)
{
    const struct {
        const char *text;
        int mode;
    } cases[] = {
        {"0", CASE_AUTO}, {"1", CASE_ON}, {"2", CASE_OFF},
        {"3", CASE_AUTO}, {"-1", CASE_AUTO}, {"7", CASE_AUTO}, {"2147483648", CASE_AUTO},
        {"true", CASE_AUTO}, {"false", CASE_AUTO}, {"", CASE_AUTO}, {"1x", CASE_AUTO}, {"1.0", CASE_AUTO},
        {" 2 ", CASE_OFF},
    };
    for (const auto &c : cases)
        EXPECT_EQ(caseModeFromText(QString::fromLatin1(c.text)), c.mode) << c.text;
}

TEST(CaseModeTest, FollowsTheStoredSetting)
{
    const QString saved = g_settings.appString(APP_CHECK_CASESENS);
    g_settings.setAppString(APP_CHECK_CASESENS, QStringLiteral("1"));
    EXPECT_EQ(caseMode(), CASE_ON);
    g_settings.setAppString(APP_CHECK_CASESENS, QStringLiteral("9"));
    EXPECT_EQ(caseMode(), CASE_AUTO);
    // The setting is global, so the old value is put back; a failing EXPECT above does not stop
    // the test before this line.
    g_settings.setAppString(APP_CHECK_CASESENS, saved);
}

} // namespace
