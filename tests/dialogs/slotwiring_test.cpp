// Qt wires slots named on_<object>_<signal> to the form's objects by name; a slot so named for
// an object the form lacks is never called that way and only earns a warning at each opening.
#include "dialogs/aboutdialog.h"
#include "dialogs/filterdialog.h"
#include "dialogs/findapplicationsdialog.h"
#include "dialogs/foldertreedialog.h"
#include "dialogs/locationdialog.h"
#include "dialogs/pathdialog.h"
#include "dialogs/rescandialog.h"
#include "dialogs/selectgroupdialog.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/stylesetupdialog.h"
#include "dialogs/tutorialdialog.h"
#include "support/dialog_support.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Collects every message logged while a form is being built.
QStringList g_messages;

// A message handler only appends the text. The type and context are not used.
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

// Builds each dialog once and fails if any connectSlotsByName warning was logged during
// construction.
TEST(SlotWiring, NoFormLeavesASlotWithoutItsObject)
{
    useBuiltInSettings();
    // Each entry pairs a name for failure output with a factory, so every dialog is built inside
    // the loop and destroyed at the end of its pass.
    const struct {
        const char *name;
        std::function<std::unique_ptr<QWidget>()> make;
    } forms[] = {
        {"about", [] { return std::make_unique<AboutDialog>(); }},
        {"filter presets", [] { return std::make_unique<filterDialog>(); }},
        {"find applications", [] { return std::make_unique<FindApplicationsDialog>(); }},
        {"folder tree", [] { return std::make_unique<FolderTreeDialog>(QString(), QString()); }},
        {"location", [] { return std::make_unique<locationdialog>(); }},
        {"path identifiers", [] { return std::make_unique<pathDialog>(nullptr, 0, nullptr, nullptr); }},
        {"rescan", [] { return std::make_unique<rescandialog>(QStringLiteral("text")); }},
        {"group selection", [] { return std::make_unique<selectgroupdialog>(); }},
        {"settings", [] { return std::make_unique<SettingsDialog>(); }},
        {"style", [] { return std::make_unique<StyleSetupDialog>(); }},
        {"tutorial", [] { return std::make_unique<TutorialDialog>(); }},
    };
    for (const auto &form : forms) {
        g_messages.clear();
        // The collector is installed only around the construction and the previous handler is
        // restored at once, so messages logged elsewhere are not counted.
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        std::unique_ptr<QWidget> dialog = form.make();
        qInstallMessageHandler(previous);
        // Only the auto-connection warnings matter here. Any other message may appear without
        // failing the test.
        EXPECT_EQ(g_messages.filter(QStringLiteral("connectSlotsByName")), QStringList()) << form.name;
    }
    // Called once after every dialog has been built and destroyed.
    settleAnimations();
}

} // namespace
