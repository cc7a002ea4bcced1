/*
 * Runs a dialog over the read-only files of a focused replace, one row each, and moves those that
 * become writable into the caller's writable list. setFileList keeps pointers to the caller's two
 * vectors and changes them in place. Checkout runs the checkout editor from the settings on the
 * ticked rows and starts a countdown that enables Reload. Reload asks the worker to reload each
 * read-only file and waits for every fileReloaded before takeWritableFiles moves files and rows.
 * The dialog accepts once nothing stays read-only, or when OK was pressed meanwhile.
 */
#include "mainwindow/multiactiondialog.h"

#include "app/programlauncher.h"
#include "app/textindexworker.h"
#include "engine/platform_file.h"
#include "engine/textindex.h"
#include "mainwindow/launchfailure.h"
#include "mainwindow/replacemodel.h"
#include "settings/settings_registry.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kReloadFlags = 2;

// A path counts as writable unless the platform layer reports it read-only; the name goes in the
// local 8-bit file name encoding.
bool isWritablePath(const QString &path)
{
    return !isPathReadOnly(QFile::encodeName(path).constData());
}

} // namespace

multiactiondialog::multiactiondialog(QWidget *parent)
    : QDialog(parent)
    , reloadTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("multiactiondialog"));
    resize(400, 200);
    setMaximumHeight(600);
    auto *verticalLayout_2 = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    verticalLayout_2->addWidget(lblTitle);
    auto *verticalLayout = new QVBoxLayout;
    listContent = new QListWidget(this);
    listContent->setObjectName(QStringLiteral("listContent"));
    verticalLayout->addWidget(listContent);
    verticalLayout_2->addLayout(verticalLayout);
    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->addStretch();
    btnCheckoutMulti = new QPushButton(tr("Checkout"), this);
    btnCheckoutMulti->setObjectName(QStringLiteral("btnCheckoutMulti"));
    btnReloadMulti = new QPushButton(tr("Reload"), this);
    btnReloadMulti->setObjectName(QStringLiteral("btnReloadMulti"));
    btnAccept = new QPushButton(tr("Ok"), this);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *button : {btnCheckoutMulti, btnReloadMulti, btnAccept, btnCancel})
        horizontalLayout->addWidget(button);
    verticalLayout_2->addLayout(horizontalLayout);

    // An index of -1 hides Checkout and Reload, and setFileList then gives the rows no tick boxes,
    // since it tests whether Checkout is hidden.
    const int checkout = g_settings.checkoutEditorIndex();
    if (checkout == -1) {
        btnCheckoutMulti->hide();
        btnReloadMulti->hide();
    } else {
        btnCheckoutMulti->setProperty("cIndex", checkout);
    }
    connect(btnAccept, &QPushButton::clicked, this, &multiactiondialog::AcceptClicked);
    connect(btnCancel, &QPushButton::clicked, this, &multiactiondialog::CancelClicked);
    connect(btnCheckoutMulti, &QPushButton::clicked, this, &multiactiondialog::CheckoutClicked);
    connect(btnReloadMulti, &QPushButton::clicked, this, &multiactiondialog::ReloadClicked);
    btnReloadMulti->setEnabled(false);
    connect(reloadTimer, &QTimer::timeout, this, &multiactiondialog::onTimerReloadButton);
}

multiactiondialog::~multiactiondialog() = default;

void multiactiondialog::setWorker(TextIndexWorker *worker)
{
    // Every connection from the old worker to this dialog is dropped, so its late fileReloaded
    // signals no longer reach onFileReloaded.
    if (m_worker)
        disconnect(m_worker, nullptr, this, nullptr);
    m_worker = worker;
    if (worker)
        connect(worker, &TextIndexWorker::fileReloaded, this, &multiactiondialog::onFileReloaded);
}

void multiactiondialog::setTitleText(const QString &text)
{
    lblTitle->setText(text);
}

// Rows stop at the shorter of names and readOnly, which keeps row i paired with readOnly entry i.
// Size example: a row hint of 200 gives width 264. 10 rows ask for 320 pixels of height; 25 rows
// ask for 800 and get the 600 maximum. The height never drops below the current one.
void multiactiondialog::setFileList(const QStringList &names, QVector<int> *writableList, QVector<int> *readOnlyList)
{
    writable = writableList;
    readOnly = readOnlyList;
    const bool checkable = !btnCheckoutMulti->isHidden();
    for (int i = 0; i < names.size() && i < readOnly->size(); ++i) {
        auto *item = new QListWidgetItem(names[i], listContent);
        item->setData(Qt::UserRole, readOnly->at(i));
        if (checkable) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    const int width = listContent->sizeHintForColumn(0) + 64;
    const int height = qMin(maximumHeight(), qMax(this->height(), 32 * listContent->count()));
    setFixedSize(qMax(width, minimumSizeHint().width()), height);
}

// Collects the native paths of the ticked rows and marks checkoutPending so a later OK reloads
// first. The timer starts even with no row ticked: its ticks every 550 ms show 2, then 1, and the
// third enables Reload.
void multiactiondialog::CheckoutClicked()
{
    const int index = btnCheckoutMulti->property("cIndex").toInt();
    QStringList files;
    for (int row = 0; row < listContent->count(); ++row) {
        const QListWidgetItem *item = listContent->item(row);
        if (item->checkState() == Qt::Checked)
            files.append(QDir::toNativeSeparators(indexFilePath(item->data(Qt::UserRole).toInt())));
    }
    if (!files.isEmpty()) {
        checkoutPending = true;
        const QString program = g_settings.editor(index).path;
        launchProgramOpenerCheckout(
            program, g_settings.editorCurrentParameters(index), files, false, programOpenerPath(),
            launchFailureWatch(this, tr("The checkout program %1 could not be started.").arg(QDir::toNativeSeparators(program))));
    }
    reloadTimer->start(550);
    countdown = 2;
}

void multiactiondialog::onTimerReloadButton()
{
    btnReloadMulti->setText(QString::number(countdown));
    if (countdown > 0) {
        --countdown;
        return;
    }
    btnReloadMulti->setEnabled(true);
    btnReloadMulti->setText(tr("Reload"));
    reloadTimer->stop();
    countdown = -1;
}

// Requests go out only for files not already pending, so repeated clicks or a duplicate index ask
// the worker once. With no worker or nothing to reload, the files are taken at once. Otherwise
// Reload and OK stay disabled until the last reload.
void multiactiondialog::ReloadClicked()
{
    checkoutPending = false;
    if (m_worker) {
        for (int fileIndex : qAsConst(*readOnly)) {
            if (!m_reloading.contains(fileIndex)) {
                m_reloading.insert(fileIndex);
                m_worker->reloadFile(fileIndex, kReloadFlags);
            }
        }
    }
    if (m_reloading.isEmpty()) {
        takeWritableFiles();
        return;
    }
    // The focused replace reads the hits from the index: not before the worker is through.
    btnReloadMulti->setEnabled(false);
    btnAccept->setEnabled(false);
}

void multiactiondialog::onFileReloaded(int fileIndex)
{
    // Indices this dialog did not request are ignored, and only the last pending one goes on.
    if (!m_reloading.remove(fileIndex) || !m_reloading.isEmpty())
        return;
    btnReloadMulti->setEnabled(true);
    btnAccept->setEnabled(true);
    takeWritableFiles();
}

void multiactiondialog::takeWritableFiles()
{
    // i advances only past kept entries, because removing entry i shifts the next one into place.
    // With readOnly [4, 7, 9] and 7 writable, row 1 goes and 9 is checked at i = 1. takeItem hands
    // the row over, so it is deleted here.
    for (int i = 0; i < readOnly->size();) {
        const int fileIndex = readOnly->at(i);
        if (!isWritablePath(indexFilePath(fileIndex))) {
            ++i;
            continue;
        }
        writable->append(fileIndex);
        readOnly->remove(i);
        delete listContent->takeItem(i);
    }
    // OK pressed while reloads were pending ends the dialog even with files still read-only.
    if (readOnly->isEmpty() || m_acceptWhenReloaded)
        accept();
}

void multiactiondialog::AcceptClicked()
{
    // After a checkout with no Reload since, OK reloads first so files the checkout made writable
    // are moved. Pending reloads defer the accept to takeWritableFiles.
    if (checkoutPending)
        ReloadClicked();
    if (m_reloading.isEmpty())
        accept();
    else
        m_acceptWhenReloaded = true;
}

void multiactiondialog::CancelClicked()
{
    reject();
}
