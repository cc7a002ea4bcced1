/*
 * Checks how editorCurrentParameters picks an editor's parameter template. A selection inside the
 * list returns that template. A missing or out-of-range selection appends one empty template,
 * selects the first and returns it. A second editor placed before the tested one shows that only
 * the asked editor changes. An editor index outside the list returns an empty string and changes
 * nothing.
 */
#include "settings/settings_registry.h"

#include <gtest/gtest.h>

namespace {

struct TemplateCase {
    const char *name;
    QStringList parms;
    int pindex;
    QString used;
    QStringList parmsAfter;
    int pindexAfter;
};

class EditorCurrentParameters : public ::testing::TestWithParam<TemplateCase>
{
protected:
    // The editor list is global, so each case leaves it empty for whatever test runs next.
    void TearDown() override { g_settings.user.editors.clear(); }
};

TEST_P(EditorCurrentParameters, PicksTheTemplateAndRepairsTheSelection)
{
    const TemplateCase &c = GetParam();
    g_settings.user.editors.clear();
    g_settings.addEditor(QStringLiteral("/usr/bin/other"), {QStringLiteral("x")}, QString(), 0, 0);
    // The tested editor is at index one, behind a fixed editor at index zero.
    g_settings.addEditor(QStringLiteral("/usr/bin/editor"), c.parms, QString(), 0, c.pindex);

    EXPECT_EQ(g_settings.editorCurrentParameters(1), c.used);
    EXPECT_EQ(g_settings.editor(1).parms, c.parmsAfter);
    EXPECT_EQ(g_settings.editor(1).pindex, c.pindexAfter);

    // A second launch appends nothing more.
    EXPECT_EQ(g_settings.editorCurrentParameters(1), c.used);
    EXPECT_EQ(g_settings.editor(1).parms, c.parmsAfter);
    // The other editor is untouched.
    EXPECT_EQ(g_settings.editor(0).parms, QStringList{QStringLiteral("x")});
}

const QString kA = QStringLiteral("+%LINE% %FILE%");
const QString kB = QStringLiteral("--goto %FILE%:%LINE%");

// In the none case, -1 is outside the list: an empty template is appended, selection 0 is chosen
// and kA is returned. With an empty list, the appended empty template is itself what is returned.
INSTANTIATE_TEST_SUITE_P(
    Selections, EditorCurrentParameters,
    ::testing::Values(TemplateCase{"none", {kA, kB}, -1, kA, {kA, kB, QString()}, 0},
                      TemplateCase{"first", {kA, kB}, 0, kA, {kA, kB}, 0},
                      TemplateCase{"second", {kA, kB}, 1, kB, {kA, kB}, 1},
                      TemplateCase{"beyond", {kA, kB}, 5, kA, {kA, kB, QString()}, 0},
                      TemplateCase{"emptyList", {}, 0, QString(), {QString()}, 0}),
    [](const ::testing::TestParamInfo<TemplateCase> &info) { return std::string(info.param.name); });

TEST(EditorCurrentParametersOutside, AnIndexOutsideTheListGivesNothingAndChangesNothing)
{
    g_settings.user.editors.clear();
    g_settings.addEditor(QStringLiteral("/usr/bin/editor"), {}, QString(), 0, -1);
    EXPECT_EQ(g_settings.editorCurrentParameters(-1), QString());
    EXPECT_EQ(g_settings.editorCurrentParameters(1), QString());
    EXPECT_TRUE(g_settings.editor(0).parms.isEmpty());
    EXPECT_EQ(g_settings.editor(0).pindex, -1);
    g_settings.user.editors.clear();
}

} // namespace
