/*
 * Tests the about dialog's labels, its fixed size and its buttons. UrlCatcher takes over opening
 * http, https and file URLs, so nothing really opens on the desktop. The program path points, for
 * each test, at a temporary folder whose name holds a "#" and a blank, and it is restored
 * afterwards. The notices file can then be left missing or created there.
 */
#include "dialogs/aboutdialog.h"

#include "settings/apppaths.h"
#include "settings/support/temp_config.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Catches what the dialog asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        // setUrlHandler invokes the handler by the method name "open", so open must stay a slot.
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

class About : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_program = g_appPaths[APPPATH_PROGRAM];
        // The blank and "#" in the folder name test the path's conversion into a file URL.
        g_appPaths[APPPATH_PROGRAM] = config.root() + QStringLiteral("/my program#1");
    }
    void TearDown() override { g_appPaths[APPPATH_PROGRAM] = m_program; }

    QPushButton *button(AboutDialog &dialog, const char *name) { return dialog.findChild<QPushButton *>(QLatin1String(name)); }

    TempConfig config;
    UrlCatcher catcher;

private:
    QString m_program;
};

TEST_F(About, ShowsNameVersionAndAuthorsAtAFixedSize)
{
    AboutDialog dialog;
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("labelProgramName"))->text(), QStringLiteral("Tarnelo 1.0.1"));
    EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("labelProgramAuthor"))->text().startsWith(QLatin1String("Authors:\n")));
    EXPECT_EQ(dialog.windowTitle(), QString());
    dialog.show();
    dialog.resize(600, 600);
    // The 600x600 resize is ignored because the minimum and maximum sizes are equal, fixing the
    // dialog at 250x340.
    EXPECT_EQ(dialog.size(), QSize(250, 340));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

TEST_F(About, HomePageAndNoticesOpenOnTheDesktop)
{
    AboutDialog dialog;
    dialog.show();
    QTest::mouseClick(button(dialog, "pushHome"), Qt::LeftButton);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl(QLatin1String(AboutDialog::homePage())));
    EXPECT_EQ(catcher.opened[0].host(), QStringLiteral("www.tarnelo.org"));

    // Missing notices: nothing opens and the dialog stays.
    QTest::mouseClick(button(dialog, "pushLicense"), Qt::LeftButton);
    // Still one URL: with no notices file the license button opens nothing.
    EXPECT_EQ(catcher.opened.size(), 1);
    EXPECT_TRUE(dialog.isVisible());

    // A folder name with "#" and a blank survives the way into the URL.
    const QString notices = g_appPaths[APPPATH_PROGRAM] + QStringLiteral("/LICENSE-3RDPARTY.txt");
    ASSERT_TRUE(writeFileBytes(notices, "notices"));
    QTest::mouseClick(button(dialog, "pushLicense"), Qt::LeftButton);
    ASSERT_EQ(catcher.opened.size(), 2);
    // toLocalFile gives back the exact path, so "#" was not taken as a URL fragment.
    EXPECT_EQ(catcher.opened[1].toLocalFile(), notices);
    EXPECT_TRUE(dialog.isVisible());

    // The Ok button closes the dialog.
    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace

#include "aboutdialog_test.moc"
