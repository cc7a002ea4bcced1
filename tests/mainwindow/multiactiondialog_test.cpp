/*
 * Checks that multiactiondialog checks out read-only files through the checkout editor and then
 * reloads them into the index. SearchTabHost provides a worker with a scanned group of files, and
 * fileIndexOf maps a path to its index number. The dialog is given pointers to the writable and
 * read-only index lists and changes them in place. One test follows the reload button's countdown
 * and the reload. The other catches the message box shown when the checkout program cannot start.
 */
#include "app/textindexworker.h"
#include "engine/textindex.h"
#include "mainwindow/multiactiondialog.h"
#include "mainwindow/support/searchtab_host.h"
#include "mainwindow/support/unprivileged.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Compares each valid index entry's stored bytes with the path in local encoding; skips invalid
// slots and returns -1 if no entry matches.
int fileIndexOf(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    for (int i = 0; i < g_textIndex.fileCount(); ++i) {
        if (!g_textIndex.isValidFile(i))
            continue;
        const TextSpan span = g_textIndex.filePath(i);
        if (QByteArray(span.data, span.length) == bytes)
            return i;
    }
    return -1;
}

TEST(MultiActionDialog, CheckoutCountsDownAndReloadTakesWritableFiles)
{
    SearchTabHost host;
    ASSERT_TRUE(placeBesideTest(QStringLiteral(PROGRAMOPENER_PATH), QStringLiteral("programopener")));
    host.worker.addGroup(QStringLiteral("g"), host.worker.tree());
    const QString a = host.worker.writeFile(QStringLiteral("a.txt"), "alpha\n");
    const QString b = host.worker.writeFile(QStringLiteral("b#c.txt"), "alpha\n");
    ASSERT_EQ(host.worker.scan(), 0);
    // A checkout program that records its arguments and makes the files writable.
    const QString marker = host.worker.sandbox.path(QStringLiteral("checkedout"));
    const QString program = host.worker.writeFile(QStringLiteral("../checkout.sh"),
                                                  "#!/bin/sh\nchmod u+w \"$@\"\nprintf '%s\\n' \"$@\" > '"
                                                      + QFile::encodeName(marker) + "'\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString &path : {a, b})
        QFile::setPermissions(path, QFile::ReadOwner);
    // Registered so that checkoutEditorIndex finds it; %FILE% takes each file path in turn.
    g_settings.addEditor(program, {QStringLiteral("%FILE%")}, QString(), 1, 0);
    ASSERT_NE(g_settings.checkoutEditorIndex(), -1);

    QVector<int> writable;
    QVector<int> readOnly = {fileIndexOf(a), fileIndexOf(b)};
    ASSERT_NE(readOnly[0], -1);
    ASSERT_NE(readOnly[1], -1);
    multiactiondialog dialog;
    dialog.setWorker(host.worker.worker());
    dialog.setFileList({a, b}, &writable, &readOnly);
    dialog.show();
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("listContent"));
    auto *reload = dialog.findChild<QPushButton *>(QStringLiteral("btnReloadMulti"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), b);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    EXPECT_FALSE(reload->isEnabled());

    dialog.findChild<QPushButton *>(QStringLiteral("btnCheckoutMulti"))->click();
    QStringList shown;
    // Records each new text of the reload button until it becomes enabled, so the countdown 2, 1
    // between the two Reload labels can be checked.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (shown.isEmpty() || shown.last() != reload->text())
                shown << reload->text();
            return reload->isEnabled();
        },
        10000));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Reload"), QStringLiteral("2"), QStringLiteral("1"),
                                  QStringLiteral("Reload")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 10000));
    QFile recorded(marker);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    // Both paths arrive in list order and unchanged, the hash in b#c.txt included.
    EXPECT_EQ(QString::fromUtf8(recorded.readAll()), a + QLatin1Char('\n') + b + QLatin1Char('\n'));

    QSignalSpy reloaded(host.worker.worker(), &TextIndexWorker::fileReloaded);
    reload->click();
    // The focused replace reads its hits from the index next: the dialog goes on only once the
    // worker has read both files again.
    EXPECT_TRUE(dialog.isVisible());
    // Until the worker has re-read both files, the dialog stays open and reload stays disabled.
    EXPECT_FALSE(reload->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10000));
    EXPECT_EQ(reloaded.count(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Once the dialog is accepted, both indices move from readOnly to writable and the list is
    // emptied.
    EXPECT_TRUE(readOnly.isEmpty());
    EXPECT_EQ(writable.size(), 2);
    EXPECT_EQ(list->count(), 0);
}

TEST(MultiActionDialog, ACheckoutProgramThatCannotStartSaysSo)
{
    SearchTabHost host;
    ASSERT_TRUE(placeBesideTest(QStringLiteral(PROGRAMOPENER_PATH), QStringLiteral("programopener")));
    host.worker.addGroup(QStringLiteral("g"), host.worker.tree());
    const QString a = host.worker.writeFile(QStringLiteral("a.txt"), "alpha\n");
    ASSERT_EQ(host.worker.scan(), 0);
    const QString missing = host.worker.sandbox.path(QStringLiteral("no-such-checkout"));
    g_settings.addEditor(missing, {QStringLiteral("%FILE%")}, QString(), 1, 0);
    ASSERT_NE(g_settings.checkoutEditorIndex(), -1);

    QVector<int> writable;
    QVector<int> readOnly = {fileIndexOf(a)};
    multiactiondialog dialog;
    dialog.setWorker(host.worker.worker());
    dialog.setFileList({a}, &writable, &readOnly);
    dialog.show();
    QStringList said;
    // Answers the first modal by storing its main and informative text and then accepting it, so
    // the test can go on without a user.
    ModalAnswerer answerer({[&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box);
        said << box->text() << box->informativeText();
        box->accept();
    }});
    dialog.findChild<QPushButton *>(QStringLiteral("btnCheckoutMulti"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }, 10000));
    // The main text names the missing program's full path, and the informative text must mention
    // it too.
    EXPECT_EQ(said.value(0), QStringLiteral("The checkout program %1 could not be started.").arg(missing));
    EXPECT_TRUE(said.value(1).contains(missing)) << said.value(1).toStdString();
}

} // namespace
