/*
 * Runs the rescan dialog and the rescan reminder under scripted answers. A ModalAnswerer gets one
 * step per window expected to open modally, and each step presses a button or sends Escape to that
 * window. The button cases check the number each button writes through the dialog's result
 * pointer. The reminder cases set the interval and due-date settings, call runRescanReminder with
 * a fixed day, and compare its return value and both settings afterwards. A last case calls the
 * reminder while another dialog is already running modally.
 */
#include "dialogs/rescandialog.h"

#include "dialogs/rescanreminder.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Answer = std::function<void(QWidget *)>;

// Returns a step that clicks the push button with this object name in the window it is given. The
// name is only captured when the step is built, so the lookup happens once the dialog exists.
Answer press(const char *button)
{
    return [button](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton); };
}

// A step that closes the dialog by key instead of by button, so the dialog takes its reject path.
void escape(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Escape);
}

// One row of the button table: test name, how the dialog is answered, and the number expected in
// the caller's integer afterwards.
struct ButtonCase {
    const char *name;
    Answer answer;
    int code;
};

class RescanDialogButtons : public ::testing::TestWithParam<ButtonCase> {};

// The dialog writes into an int the caller owns. Starting it at 7, which no button writes, shows
// whether anything was written at all.
TEST_P(RescanDialogButtons, WriteTheirCodeIntoTheCallersInteger)
{
    const ButtonCase &c = GetParam();
    rescandialog dialog(QStringLiteral("message"));
    int code = 7;
    dialog.result = &code;
    // One step only, so answered() counting 1 proves the dialog opened modally exactly once.
    ModalAnswerer answerer({c.answer});
    dialog.exec();
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(code, c.code);
    EXPECT_FALSE(dialog.isVisible());
}

// Escape expects 7: the value set before exec survives, so closing by key writes nothing.
const ButtonCase buttonCases[] = {
    {"Scan", press("btnScan"), 1},
    {"StopAutoscan", press("btnStopScan"), 2},
    {"Cancel", press("BtnCancel"), 0},
    {"EscapeLeavesIt", escape, 7},
};

// Case names become the test names, so each name must be unique and usable as an identifier.
INSTANTIATE_TEST_SUITE_P(Buttons, RescanDialogButtons, ::testing::ValuesIn(buttonCases),
                         [](const ::testing::TestParamInfo<ButtonCase> &info) { return std::string(info.param.name); });

TEST(RescanDialog, ShowsTheWholeTextAtAFixedSize)
{
    const QString text = QStringLiteral("You haven't scanned the content in your groups in 10 days. \n Do you want to perform the scan now?");
    rescandialog dialog(text);
    dialog.show();
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblRescanText"));
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Auto - Rescan"));
    // Equal minimum and maximum sizes mean the dialog cannot be resized. The width and height
    // checks below are lower bounds, so larger fonts may grow it.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_GE(dialog.width(), 419);
    EXPECT_GE(dialog.height(), 107);
    // Each widget at least as wide as its size hint means no text is cut off.
    EXPECT_GE(label->width(), label->sizeHint().width());
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        EXPECT_GE(button->width(), button->sizeHint().width()) << qPrintable(button->text());
}

// A fixed day, so whether the reminder is due does not depend on when the tests run.
const QDate today(2026, 12, 14);

struct ReminderCase {
    const char *name;
    const char *interval;   // setting 2 before
    const char *due;        // setting 5 before
    // A null answer also means no step is queued, so answered() must stay 0.
    Answer answer;          // null: no reminder may show
    bool scan;
    const char *intervalAfter;
    const char *dueAfter;
};

class Reminder : public ::testing::TestWithParam<ReminderCase> {};

TEST_P(Reminder, StoresTheAnswer)
{
    const ReminderCase &c = GetParam();
    g_settings.setAppString(APP_RESCAN_INTERVAL, QLatin1String(c.interval));
    g_settings.setAppString(APP_LAST_RESCAN, QLatin1String(c.due));
    std::deque<ModalAnswerer::Step> steps;
    // The step copies the case's answer, checks the shown text and only then answers. The text
    // must name ten days, the span the interval setting "4" moves the due date by in the cases
    // below.
    if (c.answer) {
        steps.push_back([&](QWidget *w) {
            ModalAnswerer::Step answer = c.answer;
            const QString text = w->findChild<QLabel *>(QStringLiteral("lblRescanText"))->text();
            EXPECT_EQ(text, QStringLiteral("You haven't scanned the content in your groups in 10 days. \n Do you want to perform the scan now?"));
            answer(w);
        });
    }
    ModalAnswerer answerer(std::move(steps));
    // No parent window is passed. The result is true only when the Scan button was pressed.
    EXPECT_EQ(runRescanReminder(nullptr, today), c.scan);
    EXPECT_EQ(answerer.answered(), c.answer ? 1 : 0);
    // unexpected() staying 0 shows that no modal window came up beyond the queued steps.
    EXPECT_EQ(answerer.unexpected(), 0);
    EXPECT_EQ(g_settings.appString(APP_RESCAN_INTERVAL), QLatin1String(c.intervalAfter));
    EXPECT_EQ(g_settings.appString(APP_LAST_RESCAN), QLatin1String(c.dueAfter));
}

// Interval "4" moves the due date ten days past today on Scan, Cancel, Escape, and when the stored
// date cannot be read. Stop autoscan sets the interval to "0" and keeps the date. The "0", "true",
// "7" and "-1" rows, and a date after today, show no reminder and change nothing.
const ReminderCase reminderCases[] = {
    {"Scan", "4", "2026-12-14", press("btnScan"), true, "4", "2026-12-24"},
    {"StopAutoscan", "4", "2026-12-01", press("btnStopScan"), false, "0", "2026-12-01"},
    {"Cancel", "4", "2026-12-14", press("BtnCancel"), false, "4", "2026-12-24"},
    {"Escape", "4", "2026-12-14", escape, false, "4", "2026-12-24"},
    {"DateNotADate", "4", "someday", press("BtnCancel"), false, "4", "2026-12-24"},
    {"NotDueYet", "4", "2026-12-15", nullptr, false, "4", "2026-12-15"},
    {"Manual", "0", "2015-01-20", nullptr, false, "0", "2015-01-20"},
    {"TrueNamesNoInterval", "true", "2015-01-20", nullptr, false, "true", "2015-01-20"},
    {"BeyondTheTable", "7", "2015-01-20", nullptr, false, "7", "2015-01-20"},
    {"Negative", "-1", "2015-01-20", nullptr, false, "-1", "2015-01-20"},
};

INSTANTIATE_TEST_SUITE_P(Answers, Reminder, ::testing::ValuesIn(reminderCases),
                         [](const ::testing::TestParamInfo<ReminderCase> &info) { return std::string(info.param.name); });

// The only step answers the other dialog. Calling the reminder from inside it must open nothing
// new, return false and leave the due date as it was.
TEST(ReminderWhileAModalWindowIsOpen, WaitsForTheNextHour)
{
    g_settings.setAppString(APP_RESCAN_INTERVAL, QStringLiteral("1"));
    g_settings.setAppString(APP_LAST_RESCAN, QStringLiteral("2026-01-01"));
    QDialog other;
    bool scan = true;
    ModalAnswerer answerer({[&](QWidget *w) {
        scan = runRescanReminder(nullptr, today);
        qobject_cast<QDialog *>(w)->reject();
    }});
    // Runs modally until the step rejects it. The reminder call happens while this dialog is still
    // up.
    other.exec();
    EXPECT_FALSE(scan);
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(g_settings.appString(APP_LAST_RESCAN), QStringLiteral("2026-01-01"));
}

} // namespace
