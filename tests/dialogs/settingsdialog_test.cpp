/*
 * Drives the settings dialog against a fresh built-in configuration and a WorkerFixture that owns
 * the indexing worker. It checks the contents list and page switching, and which changes OK
 * stores: bindings, check boxes and the saved application file. OK is refused while a scan is
 * queued or running, and a failed save is reported. Cancel, a language change, and a LocalServer
 * that holds group-changing requests while the dialog is open are also covered. Modal boxes are
 * answered by ModalAnswerer steps. WorkerGate and signal spies decide when a scan may start and
 * when it has ended.
 */
#include "dialogs/settingsdialog.h"

#include "app/localserver.h"
#include "app/support/socketexchange.h"
#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "dialogs/page_external.h"
#include "dialogs/page_groups.h"
#include "dialogs/page_settings.h"
#include "dialogs/page_shortcuts.h"
#include "dialogs/support/bindingedit.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QJsonObject>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A fresh configuration folder with built-in settings, and the worker (idle, nothing indexed).
class SettingsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Built-in settings; the style store is left alone (no theme is needed here).
        g_settings.application.init();
        g_settings.user.init();
        g_settings.keyBinds.init();
        g_settings.style.currentName = QStringLiteral("default");
    }

    void clickOk(SettingsDialog &dialog)
    {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    void editBinding(SettingsDialog &dialog, int row, const QString &text)
    {
        // The shortcuts page is made current first, because the binding is typed into that page's
        // tree. A failing ASSERT here only leaves this helper.
        dialog.setCurrentPage(SettingsDialog::PageShortcuts);
        ASSERT_TRUE(typeBinding(dialog.findChild<QTreeWidget *>(QStringLiteral("shortcuts")), row, text));
    }

    // Makes the window active before key and mouse events are sent, so they reach it. The ASSERT
    // fails the test if activation times out.
    void showActive(QWidget &widget)
    {
        widget.show();
        QApplication::setActiveWindow(&widget);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

    WorkerFixture f;
};

TEST_F(SettingsWindow, EntriesAreThePagesItHasAndTheWindowNamesThemByRow)
{
    SettingsDialog dialog;
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("contents"));
    auto *pages = dialog.findChild<QStackedWidget *>(QStringLiteral("pages"));
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Groups"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("External Editors"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("General Settings"));
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("Bindings"));
    EXPECT_EQ(pages->currentWidget(), dialog.findChild<page_groups *>());
    // Entries can be selected and enabled but carry no other flag, such as editable.
    EXPECT_EQ(list->item(0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_FALSE(list->item(0)->icon().pixmap(96, 96).isNull());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Settings"));
    // Taller where the entries' texts wrap (see below).
    EXPECT_EQ(dialog.minimumWidth(), 776);
    EXPECT_GE(dialog.minimumHeight(), 585);

    dialog.setCurrentPage(SettingsDialog::PageShortcuts);
    EXPECT_EQ(pages->currentWidget(), dialog.findChild<page_shortcuts *>());
    dialog.setCurrentPage(SettingsDialog::PageGeneral);
    EXPECT_EQ(pages->currentWidget(), dialog.findChild<page_settings *>());
    dialog.setCurrentPage(SettingsDialog::PageExternal);
    EXPECT_EQ(pages->currentWidget(), dialog.findChild<page_external *>());
    dialog.setCurrentPage(SettingsDialog::PageGeneral);
    // Pages this window does not have leave the current one.
    dialog.setCurrentPage(7);
    EXPECT_EQ(pages->currentWidget(), dialog.findChild<page_settings *>());

    // A click on an entry shows its page too.
    showActive(dialog);
    // The list has no scroll bars: at the window's size every entry must be seen whole.
    for (int i = 0; i < list->count(); ++i)
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(i)))) << i;
    // Saves a picture of the dialog only when that environment variable is set.
    if (qEnvironmentVariableIsSet("SETTINGS_PICTURE"))
        dialog.grab().save(QStringLiteral("/tmp/lead/settings.png"));
    // Clicking the fourth entry, Bindings, must switch the stack to the shortcuts page.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(pages->currentWidget(), dialog.findChild<page_shortcuts *>());
}

TEST_F(SettingsWindow, EntriesOfAStyleWithoutPicturesShowNone)
{
    // A style name with no pictures gives entries a null icon.
    g_settings.style.currentName = QStringLiteral("mine");
    SettingsDialog dialog;
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("contents"));
    EXPECT_TRUE(list->item(0)->icon().pixmap(96, 96).isNull());
}

TEST_F(SettingsWindow, OkWithoutEditsStoresNoBindingAndSaves)
{
    // Every built-in sequence must read back from its own text as itself.
    SettingsDialog dialog;
    dialog.findChild<QCheckBox *>(QStringLiteral("cb_mmbclose"))->setChecked(true);
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Only a check box changed, so none of the change flags may be set.
    EXPECT_FALSE(dialog.keyBindingsChanged);
    EXPECT_FALSE(dialog.groupsChanged);
    EXPECT_FALSE(dialog.rescanNeeded);
    Settings_KeyBinds defaults;
    defaults.buildDefaults();
    // Every binding must still equal the default sequence built by a fresh Settings_KeyBinds.
    for (int i = 0; i < KB_COUNT; ++i)
        EXPECT_EQ(g_settings.keySequence(i), defaults.binds[i].activeSeq) << i;
    Settings_Application written;
    written.init();
    // Reads the saved file back into a separate store, proving OK wrote it to disk and not only to
    // the registry.
    ASSERT_TRUE(written.readFrom(appPath(APPPATH_CONFIG) + QStringLiteral("/application.settings")));
    EXPECT_EQ(written.settings[APP_MIDDLE_BUTTON_CLOSE_TAB].value, QStringLiteral("1"));
}

TEST_F(SettingsWindow, OkIsRefusedWhileAScanIsQueuedOrRunsAndStoresOnceItEnded)
{
    SettingsDialog dialog;
    showActive(dialog);
    editBinding(dialog, KB_NEXT_RESULT, QStringLiteral("Ctrl+K"));
    dialog.findChild<QCheckBox *>(QStringLiteral("cb_mmbclose"))->setChecked(true);

    QSignalSpy loaded(f.worker(), &TextIndexWorker::filesLoaded);
    {
        // The gate keeps the worker from starting the queued scan, so its state stays Idle while
        // the scan still counts as pending.
        WorkerGate gate(f.worker());
        f.worker()->scan(); // queued behind the gate: not scanning yet
        ASSERT_EQ(f.worker()->state(), TextIndexWorker::Idle);
        ModalAnswerer answerer({[&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            answerer.seen << (box ? box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') + box->informativeText()
                                  : QStringLiteral("not a box"));
            // Accepting the box lets clickOk return. The dialog must stay open and store nothing.
            box->accept();
        }});
        clickOk(dialog);
        EXPECT_EQ(answerer.seen, QStringList{QStringLiteral("Scanning||Please wait...")});
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_FALSE(dialog.keyBindingsChanged);
    EXPECT_EQ(g_settings.keySequence(KB_NEXT_RESULT), QKeySequence(Qt::Key_F4));
    EXPECT_FALSE(g_settings.appBool(APP_MIDDLE_BUTTON_CLOSE_TAB));
    // The pages keep what was typed.
    EXPECT_EQ(dialog.findChild<page_shortcuts *>()->bindingText(KB_NEXT_RESULT), QStringLiteral("Ctrl+K"));

    // The gate was released at the end of the scope, so the scan runs. Once filesLoaded fires, the
    // same typed edits are stored by a second OK.
    ASSERT_TRUE(waitForSignal(loaded, 30000));
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.keyBindingsChanged);
    EXPECT_EQ(g_settings.keySequence(KB_NEXT_RESULT), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_TRUE(g_settings.appBool(APP_MIDDLE_BUTTON_CLOSE_TAB));
}

TEST_F(SettingsWindow, AFailingSaveIsReportedAndTheWindowStillAccepts)
{
    SettingsDialog dialog;
    dialog.findChild<QCheckBox *>(QStringLiteral("cb_mmbclose"))->setChecked(true);
    const QString file = appPath(APPPATH_CONFIG) + QStringLiteral("/application.settings");
    ModalAnswerer answerer({[&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        answerer.seen << (box ? box->text() : QStringLiteral("not a box"));
        w->close();
    }});
    {
        // While this limit object lives the save fails, as the reported box and the missing file
        // show. The limit is released right after the click.
        FileSizeLimit limit(16);
        clickOk(dialog);
    }
    EXPECT_EQ(answerer.seen, QStringList{QStringLiteral("The settings could not be saved.")});
    // The failure is reported, yet the dialog still accepts.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(file));
    // The registry keeps the new value for the next save.
    EXPECT_TRUE(g_settings.appBool(APP_MIDDLE_BUTTON_CLOSE_TAB));
}

TEST_F(SettingsWindow, CancelStoresNothingButTheLanguageChosenStays)
{
    SettingsDialog dialog;
    QList<QByteArray> codes;
    // The language request is sent as soon as the combo box changes, before OK or Cancel.
    QObject::connect(&dialog, &SettingsDialog::requestChangeLang, [&](const char *code) { codes << QByteArray(code); });
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("combo_lang"));
    // An extra row is added so that picking it is a real change of index.
    combo->addItem(QStringLiteral("Svenska"), QStringLiteral("sv"));
    combo->setCurrentIndex(combo->count() - 1);
    EXPECT_EQ(codes, QList<QByteArray>{"sv"});

    showActive(dialog);
    editBinding(dialog, KB_NEXT_RESULT, QStringLiteral("Ctrl+K"));
    dialog.findChild<QCheckBox *>(QStringLiteral("cb_mmbclose"))->setChecked(true);
    // Escape rejects. Neither the typed binding nor the check box reaches the registry.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.keyBindingsChanged);
    EXPECT_EQ(g_settings.keySequence(KB_NEXT_RESULT), QKeySequence(Qt::Key_F4));
    EXPECT_FALSE(g_settings.appBool(APP_MIDDLE_BUTTON_CLOSE_TAB));
    EXPECT_EQ(codes, QList<QByteArray>{"sv"}); // nothing takes the language back
}

// Translates a few texts of the window, as an installed translation would.
class FewTexts : public QTranslator
{
public:
    // Looks the text up under "context/source" and translates only four keys. For every other key
    // it returns an empty string, so those texts keep their source wording.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        const QString key = QLatin1String(context) + QLatin1Char('/') + QLatin1String(source);
        if (key == QLatin1String("SettingsDialog/SettingsNew"))
            return QStringLiteral("Inställningar");
        if (key == QLatin1String("page_shortcuts/Binding"))
            return QStringLiteral("Tangenter");
        if (key == QLatin1String("page_settings/Show bookmarks"))
            return QStringLiteral("Visa bokmärken");
        if (key == QLatin1String("page_external/FIND INSTALLED"))
            return QStringLiteral("SÖK INSTALLERADE");
        return QString();
    }
    // Reports itself non-empty although nothing was loaded, so it counts as a translator holding
    // texts.
    bool isEmpty() const override { return false; }
};

TEST_F(SettingsWindow, ALanguageChangeRenewsTheTitleAndThePages)
{
    SettingsDialog dialog;
    auto *rescan = dialog.findChild<QComboBox *>(QStringLiteral("combo_rescan"));
    // Picks a row first, so the test can check the choice survives the refill.
    rescan->setCurrentIndex(2);
    FewTexts translator;
    QCoreApplication::installTranslator(&translator);
    // Delivers the language-change event posted by the install at once, while the translator is
    // still installed. The checks below therefore see the translated texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Inställningar"));
    EXPECT_EQ(dialog.findChild<QTreeWidget *>(QStringLiteral("shortcuts"))->headerItem()->text(1), QStringLiteral("Tangenter"));
    EXPECT_EQ(dialog.findChild<QCheckBox *>(QStringLiteral("cb_bookmarks_show"))->text(), QStringLiteral("Visa bokmärken"));
    EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("findInstalledButton"))->text(),
              QStringLiteral("SÖK INSTALLERADE"));
    // The interval list is refilled with the choice kept; the entries keep their texts.
    EXPECT_EQ(rescan->count(), 5);
    EXPECT_EQ(rescan->currentIndex(), 2);
    EXPECT_EQ(dialog.findChild<QListWidget *>()->item(0)->text(), QStringLiteral("Groups"));
}

// Over the real socket: while the window is open, requests that change the group list wait,
// and after the window closed they run and are answered.
TEST_F(SettingsWindow, GroupRequestsWaitUntilTheWindowClosed)
{
    // One group exists before the window opens, so the added group is expected at index 1.
    const int existing = f.addGroup(QStringLiteral("tree"), f.tree());
    LocalServer server;
    ASSERT_TRUE(server.start());
    QSignalSpy added(&server, &LocalServer::newGroupAdded);
    QSignalSpy folders(&server, &LocalServer::addNewGroupAndLocation);
    std::unique_ptr<OpenExchange> setup, addData;

    SettingsDialog dialog;
    // From here until the release after exec, group-changing requests sent to the server are held
    // back.
    server.setGroupChangesHeld(true);
    ModalAnswerer answerer({[&](QWidget *w) {
        // Both requests are sent from inside the modal loop, so they arrive while the dialog is
        // open.
        setup = std::make_unique<OpenExchange>(requestBytes(
            {{"op", "setupgroups"},
             {"data", "{Projects:[{\"Name\":\"late\",\"Locations\":[{\"Path\":\"/tmp\",\"Include\":[\"c\"]}]}]}"}}));
        addData = std::make_unique<OpenExchange>(
            requestBytes({{"op", "addgroupdata"}, {"data", "{\"actionIndex\":1,\"folders\":[\"/tmp\"]}"}}));
        // Gives the server time to receive the requests. The group count must still be 1 and
        // neither signal may have fired, which the seen list records as "1" and "0".
        QTest::qWait(300);
        answerer.seen << QString::number(g_settings.groups().size()) << QString::number(added.count() + folders.count());
        clickOk(*qobject_cast<SettingsDialog *>(w));
    }});
    dialog.exec();
    // Releasing after the dialog closed lets the held requests run. Each exchange must then close
    // and each signal fire once.
    server.setGroupChangesHeld(false);

    EXPECT_EQ(answerer.seen, (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(setup->waitUntilClosed());
    ASSERT_TRUE(addData->waitUntilClosed());
    ASSERT_EQ(added.count(), 1);
    ASSERT_EQ(folders.count(), 1);
    // The first signal argument must be 1, the actionIndex sent in the addgroupdata request.
    EXPECT_EQ(folders.at(0).at(0).toInt(), 1);
    ASSERT_EQ(g_settings.groups().size(), 2u);
    EXPECT_EQ(g_settings.groupName(existing), QStringLiteral("tree"));
    EXPECT_EQ(g_settings.groupName(1), QStringLiteral("late"));
    EXPECT_EQ(g_settings.locationAt(1, 0)->path, QStringLiteral("/tmp"));
}

TEST_F(SettingsWindow, ReleasedRequestsStillWaitForAPendingScan)
{
    LocalServer server;
    ASSERT_TRUE(server.start());
    QSignalSpy added(&server, &LocalServer::newGroupAdded);
    // The request is held first, then the server gets time to take it in before the scan is
    // queued.
    server.setGroupChangesHeld(true);
    OpenExchange setup(requestBytes(
        {{"op", "setupgroups"}, {"data", "{Projects:[{\"Name\":\"late\",\"Locations\":[{\"Path\":\"/tmp\"}]}]}"}}));
    QTest::qWait(200);
    QSignalSpy loaded(f.worker(), &TextIndexWorker::filesLoaded);
    {
        WorkerGate gate(f.worker());
        f.worker()->scan();
        // Released while the gate keeps a scan pending. The group must still not be added, because
        // the request waits for the scan.
        server.setGroupChangesHeld(false);
        QTest::qWait(200);
        EXPECT_EQ(added.count(), 0);
        EXPECT_TRUE(g_settings.groups().empty());
    }
    // The request was answered when it came ("held"); it is carried out once the scan ended.
    ASSERT_TRUE(setup.waitUntilClosed());
    // Once the gate is gone the scan ends, and the group is added within 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return added.count() > 0; }, 30000));
    EXPECT_EQ(added.count(), 1);
    EXPECT_TRUE(g_settings.hasGroupNamed(QStringLiteral("late")));
}

} // namespace
