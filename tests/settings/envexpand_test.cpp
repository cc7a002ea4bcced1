/*
 * Checks that expandEnvironmentStrings replaces each %NAME% of a set variable with its value in a
 * single pass. Unset names, stray or doubled percent signs, and names in another case are left as
 * written.
 */
#include "settings/envexpand.h"

#include <gtest/gtest.h>

namespace {

struct ExpandCase {
    const char *in;
    const char *out;
};

class EnvExpandTest : public ::testing::TestWithParam<ExpandCase>
{
protected:
    // The variables are set once for the whole suite. The unset one is removed explicitly so no
    // case depends on the caller's environment.
    static void SetUpTestSuite()
    {
        qputenv("TARNELO_T_DIR", "/opt/tools");
        qputenv("TARNELO_T_EMPTY", "");
        qputenv("TARNELO_T_PCT", "%TARNELO_T_DIR%");
        qunsetenv("TARNELO_T_UNSET");
    }
};

TEST_P(EnvExpandTest, ExpandsKnownNamesOnly)
{
    const ExpandCase c = GetParam();
    EXPECT_EQ(expandEnvironmentStrings(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
}

// After an unset name, its closing sign is not reused to open the next name, so that text stays
// unchanged. Likewise a doubled sign uses up both signs, so the name after it is never opened.
INSTANTIATE_TEST_SUITE_P(Texts, EnvExpandTest, ::testing::Values(
    ExpandCase{"", ""},
    ExpandCase{"plain/path", "plain/path"},
    ExpandCase{"%TARNELO_T_DIR%/bin/ed", "/opt/tools/bin/ed"},
    ExpandCase{"a%TARNELO_T_DIR%b%TARNELO_T_DIR%c", "a/opt/toolsb/opt/toolsc"},
    ExpandCase{"%TARNELO_T_UNSET%/x", "%TARNELO_T_UNSET%/x"},
    ExpandCase{"%TARNELO_T_UNSET%TARNELO_T_DIR%", "%TARNELO_T_UNSET%TARNELO_T_DIR%"},
    ExpandCase{"x%TARNELO_T_EMPTY%y", "xy"},
    ExpandCase{"%TARNELO_T_PCT%", "%TARNELO_T_DIR%"},   // one pass: values are not expanded again
    ExpandCase{"100%", "100%"},
    ExpandCase{"%%", "%%"},
    ExpandCase{"a%%TARNELO_T_DIR%", "a%%TARNELO_T_DIR%"},
    ExpandCase{"%tarnelo_t_dir%", "%tarnelo_t_dir%"},   // names are case-sensitive on Linux
    ExpandCase{"%A=B%", "%A=B%"},
    ExpandCase{"%TARNELO_T_DIR", "%TARNELO_T_DIR"}));

} // namespace
