// The hourly rescan reminder of the window.
#include "mainwindow/support/windowsandbox.h"
#include "app/support/workerfixture.h"
#include "settings/support/modal_answerer.h"

#include "app/textindexworker.h"
#include "dialogs/rescandialog.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QDate>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A one-day interval whose due date has long passed.
WorkWindow *openWithReminderDue(WindowSandbox &box)
{
    // A one-day interval with a last rescan far in the past makes the reminder due as soon as the
    // timer fires.
    box.storeSettings([] {
        g_settings.setAppString(APP_RESCAN_INTERVAL, QStringLiteral("1"));
        g_settings.setAppString(APP_LAST_RESCAN, QStringLiteral("2000-01-01"));
    });
    return box.open();
}

} // namespace

TEST(WorkWindowReminder, TheHourlyTimerOffersAScanWhenDue)
{
    WindowSandbox box;
    WorkWindow *window = openWithReminderDue(box);
    // The hourly timer is looked up by its object name; 3600000 ms is one hour.
    auto *hourly = window->findChild<QTimer *>(QStringLiteral("hourlyTimer"));
    ASSERT_TRUE(hourly);
    EXPECT_TRUE(hourly->isActive());
    EXPECT_EQ(hourly->interval(), 3600000);

    QSignalSpy loaded(TextIndexWorker::instance(), &TextIndexWorker::filesLoaded);
    // Answers the one modal dialog. It must be the rescan dialog, and its Scan button is clicked.
    ModalAnswerer answerer({[](QWidget *dialog) {
        ASSERT_TRUE(qobject_cast<rescandialog *>(dialog));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnScan")), Qt::LeftButton);
    }});
    // Emits the timeout at once instead of waiting an hour.
    QMetaObject::invokeMethod(hourly, "timeout");
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_TRUE(waitForSignal(loaded, 60000));
    // After the scan the stored date is today plus one day, in the application's date format.
    EXPECT_EQ(g_settings.appString(APP_LAST_RESCAN), QDate::currentDate().addDays(1).toString(g_dateFormat));
    box.close();
}

TEST(WorkWindowReminder, NoReminderOverAnotherModalWindow)
{
    WindowSandbox box;
    WorkWindow *window = openWithReminderDue(box);
    QStringList seen;
    // This runs while the other message box is modal. The tick then opens no rescan dialog, so
    // seen names only the message box, the date stays and no scan waits.
    ModalAnswerer answerer({[&](QWidget *dialog) {
        seen << QLatin1String(dialog->metaObject()->className());
        window->onTimerTickUsing();
        static_cast<QMessageBox *>(dialog)->accept();
    }});
    QMessageBox other(QMessageBox::Information, QStringLiteral("Other"), QStringLiteral("Open"), QMessageBox::Ok);
    // Blocks until the answerer accepts the box.
    other.exec();
    EXPECT_EQ(seen, QStringList{"QMessageBox"});
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(g_settings.appString(APP_LAST_RESCAN), QStringLiteral("2000-01-01"));
    EXPECT_FALSE(TextIndexWorker::instance()->scanPending());
    box.close();
}
