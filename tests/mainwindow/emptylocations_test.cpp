// After a scan the window names the locations that added no file: a folder that is gone, or an
// include list that matches none of the folder's files.
#include "mainwindow/support/windowsandbox.h"

#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(EmptyLocations, ALocationThatAddsNoFileIsNamedAfterTheScan)
{
    const struct {
        const char *folder; // below the sandbox, beside the window's tree
        const char *include;
        const char *tab; // the query of a tab saved at the last exit, which searches after the scan
        bool named;
    } cases[] = {
        {"other", "*.h", "", false},
        {"other", "", "", false},
        {"other", "*.c;*.txt", "", true},
        {"gone", "", "", true},
        {"gone", "", "alpha", true},
        {"other", "*.h", "alpha", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.include + " " + c.tab);
        WindowSandbox box;
        box.writeFile(QStringLiteral("a.txt"), "alpha\n");
        const QString other = box.sandbox.path(QStringLiteral("other"));
        ASSERT_TRUE(QDir().mkpath(other));
        QFile header(other + QStringLiteral("/b.h"));
        ASSERT_TRUE(header.open(QIODevice::WriteOnly));
        header.write("int b;\n");
        header.close();
        const QString folder = box.sandbox.path(QLatin1String(c.folder));
        const QString query = QLatin1String(c.tab);
        box.storeSettings([&] {
            g_settings.addLocationFields(0, folder, QLatin1String(c.include), QString(), true, true, false, false, 0);
            if (!query.isEmpty()) {
                g_settings.setAppBool(APP_SAVE_TABS_ON_EXIT, true);
                g_settings.user.tabs.clear();
                g_settings.addTab(query, groupMask_t(1) << g_settings.groupMaskIndex(0));
            }
        });
        ASSERT_NE(box.start(true), nullptr);
        // The saved tab's search shows its count once the scan has ended.
        if (!query.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return box.message().contains(QLatin1String("1 result")); }, 30000))
                << box.message().toStdString();
        }
        const QString named = QStringLiteral("No files were found in %1.").arg(folder);
        EXPECT_EQ(box.message().contains(named), c.named) << box.message().toStdString();
        ASSERT_TRUE(box.close());
    }
}

} // namespace
