#pragma once

#include <QDialog>
#include <QSet>
#include <QStringList>
#include <QVector>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class TextIndexWorker;

// Lists the files of a focused replace that are not writable. The checkout program can be run
// on the ticked rows; Reload then moves the files that became writable to the writable list.
class multiactiondialog : public QDialog
{
    Q_OBJECT
public:
    explicit multiactiondialog(QWidget *parent = nullptr);
    ~multiactiondialog() override;

    void setTitleText(const QString &text);
    // One row per name (a name may hold any character); row i belongs to readOnly entry i.
    void setFileList(const QStringList &names, QVector<int> *writable, QVector<int> *readOnly);
    // The worker that reads reloaded files into the index; none: nothing is asked of it. The
    // dialog goes on only once the worker has read every file it was asked to.
    void setWorker(TextIndexWorker *worker);

public slots:
    void AcceptClicked();
    void CancelClicked();
    void CheckoutClicked();
    void ReloadClicked();
    void onTimerReloadButton();
    void onFileReloaded(int fileIndex);

private:
    void takeWritableFiles();

    QVector<int> *writable = nullptr;
    QVector<int> *readOnly = nullptr;
    QTimer *reloadTimer;
    bool checkoutPending = false;
    int countdown = 2;
    TextIndexWorker *m_worker = nullptr;
    QSet<int> m_reloading;
    bool m_acceptWhenReloaded = false;

    QLabel *lblTitle;
    QListWidget *listContent;
    QPushButton *btnCheckoutMulti;
    QPushButton *btnReloadMulti;
    QPushButton *btnAccept;
    QPushButton *btnCancel;
};
