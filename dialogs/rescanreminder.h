#pragma once

class QDate;
class QWidget;

// The hourly rescan reminder, all but the scan itself. When an interval is chosen (setting
// rescan_interval), its due date (setting last_rescan) has come by `today` and no other modal
// window is open, it asks the user with a rescandialog and stores the answer: the next due date,
// or "0" to stop the reminders. True when the caller must start a scan.
bool runRescanReminder(QWidget *parent, const QDate &today);
