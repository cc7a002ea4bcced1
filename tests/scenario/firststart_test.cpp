// The first start with empty per-user folders: the tutorial shows once, a group is made in the
// settings window, the scan shows its progress in the status bar, a query shows hits while it is
// typed and a hit opens in the source view at its line with the terms marked.
#include "scenario/support/daysteps.h"

#include "app/support/appsandbox.h"
#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "dialogs/locationdialog.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/tutorialdialog.h"
#include "editor/scintillacontainer.h"
#include "editor/sourcedocument2.h"
#include "engine/textindex.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"
#include "settings/support/activewindow.h"
#include "settings/support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

using namespace daysteps;

namespace {

// What the status bar says each time its progress bar shows.
class StatusLog : public QObject
{
public:
    explicit StatusLog(WorkWindow *window)
        : m_message(window->findChild<QLabel *>(QStringLiteral("searchResults")))
    {
        window->findChild<QProgressBar *>(QStringLiteral("progressBar"))->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            entries << m_message->text();
        return false;
    }
    QStringList entries;

private:
    QLabel *m_message;
};

// The tutorial the window shows without blocking, when one is up.
TutorialDialog *shownTutorial(WorkWindow *window)
{
    for (TutorialDialog *dialog : window->findChildren<TutorialDialog *>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

TEST(Scenario, FirstStartMakeAGroupScanSearchAndOpenAHit)
{
    AppSandbox sandbox;
    const QString project = sandbox.path(QStringLiteral("project"));
    QDir().mkpath(project + QStringLiteral("/src"));
    ASSERT_TRUE(writeWholeFile(project + QStringLiteral("/src/main.cpp"),
                               "#include <cstdio>\n\nint main()\n{\n    return first_day_answer(42);\n}\n"));
    ASSERT_TRUE(writeWholeFile(project + QStringLiteral("/notes.txt"), "first_day_answer is not indexed here\n"));
    for (const int folder : {APPPATH_CONFIG, APPPATH_DATA, APPPATH_CACHE})
        ASSERT_TRUE(QDir(appPath(folder)).isEmpty()) << appPath(folder).toStdString();

    // As the program starts: the style files, then the window over empty folders.
    ASSERT_TRUE(installStyleFiles());
    auto window = std::make_unique<WorkWindow>();
    qApp->installEventFilter(window.get());
    window->showWithSavedGeometry();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(waitWorkerIdle());
    EXPECT_TRUE(g_settings.groups().empty());

    // The tutorial comes up by itself with the keyboard focus; Escape ends it for good.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTutorial(window.get()) != nullptr; }, 10000));
    TutorialDialog *tutorial = shownTutorial(window.get());
    EXPECT_FALSE(tutorial->isModal());
    ASSERT_TRUE(waitUntilActive(tutorial));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->window(), tutorial);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(shownTutorial(window.get()), nullptr);
    EXPECT_FALSE(g_settings.appBool(APP_FIRSTTIME_TUTORIAL));

    // File > Settings...: a group with one location over the project, .cpp files only.
    StatusLog status(window.get());
    QStringList seen;
    ModalAnswerer answerer({
        [&](QWidget *modal) {
            auto *settings = qobject_cast<SettingsDialog *>(modal);
            ASSERT_TRUE(settings) << modal->metaObject()->className();
            seen << QStringLiteral("settings");
            QTimer::singleShot(0, settings, [settings] {
                QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("addGroupButton")), Qt::LeftButton);
                auto *tree = settings->findChild<QTreeWidget *>(QStringLiteral("groups"));
                QTreeWidgetItem *group = tree->topLevelItem(tree->topLevelItemCount() - 1);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(group).center());
                // The location dialog is answered by the next step while this click waits.
                QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("addLocationButton")), Qt::LeftButton);
                QTest::mouseClick(settings->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
        },
        [&](QWidget *modal) {
            auto *location = qobject_cast<locationdialog *>(modal);
            ASSERT_TRUE(location) << modal->metaObject()->className();
            seen << QStringLiteral("location");
            auto *path = location->findChild<QLineEdit *>(QStringLiteral("lineLocation"));
            QTest::mouseClick(path, Qt::LeftButton);
            QTest::keyClick(path, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(path, project);
            auto *filter = location->findChild<QLineEdit *>(QStringLiteral("lineFilter"));
            QTest::mouseClick(filter, Qt::LeftButton);
            QTest::keyClick(filter, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(filter, QStringLiteral("*.cpp"));
            QTest::mouseClick(location->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
        },
    });
    // The closed tutorial leaves no active window offscreen; the user's click on the window would.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QSignalSpy loaded(TextIndexWorker::instance(), &TextIndexWorker::filesLoaded);
    QTest::keySequence(window.get(), g_settings.keySequence(KB_OPEN_SETTINGS));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == 2 && !QApplication::activeModalWidget(); }, 30000))
        << seen.join(QLatin1Char(',')).toStdString() << " unexpected " << answerer.unexpected();
    EXPECT_EQ(seen, (QStringList{"settings", "location"}));
    ASSERT_EQ(g_settings.groups().size(), 1u);
    ASSERT_EQ(g_settings.groups()[0].locations.size(), 1u);
    EXPECT_EQ(g_settings.groups()[0].locations[0].path, project);

    // The scan the new group started, with its progress in the status bar.
    ASSERT_TRUE(waitForSignal(loaded, 30000));
    ASSERT_TRUE(waitWorkerIdle());
    QCoreApplication::processEvents();
    EXPECT_EQ(status.entries, QStringList{QStringLiteral("Scanning...")});
    EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("progressLabel"))->text().startsWith(QStringLiteral("1 files loaded.")));
    EXPECT_TRUE(window->findChild<QProgressBar *>(QStringLiteral("progressBar"))->isHidden());

    // The tab searched no group: the new one is switched on in it, and its button says so.
    QPushButton *groupButton = nullptr;
    for (QPushButton *button : window->findChild<QWidget *>(QStringLiteral("group_groups"))->findChildren<QPushButton *>())
        if (button->property("group_index").toInt() == 0 && button->text() == g_settings.groups()[0].name)
            groupButton = button;
    ASSERT_TRUE(groupButton);
    EXPECT_TRUE(groupButton->isChecked());
    EXPECT_FALSE(groupButton->toolTip().isEmpty());
    // Its button takes it out of the tab's search and puts it back.
    QTest::mouseClick(groupButton, Qt::LeftButton);
    EXPECT_FALSE(groupButton->isChecked());
    QTest::mouseClick(groupButton, Qt::LeftButton);
    EXPECT_TRUE(groupButton->isChecked());
    ASSERT_TRUE(waitWorkerIdle());

    // Hits while the query is typed: a part of it already finds the line.
    ASSERT_TRUE(typeQuery(window.get(), QStringLiteral("first_day")));
    SearchTab *tab = window->currentSearchTab();
    EXPECT_GE(hitLine(tab, QStringLiteral("return first_day_answer(42);")), 0) << hitLines(tab).join(QLatin1Char('|')).toStdString();
    auto *input = tab->findChild<QLineEdit *>(QStringLiteral("searchInput"));
    QSignalSpy shown(tab, &SearchTab::resultsReady);
    QTest::keyClicks(input, QStringLiteral("_answer 42"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->title() == QStringLiteral("first_day_answer 42") && !shown.isEmpty(); }, 30000));
    ASSERT_TRUE(waitWorkerIdle());
    QCoreApplication::processEvents();
    EXPECT_EQ(tab->resultCount(), 1);
    EXPECT_EQ(hitLine(tab, QStringLiteral("notes.txt")), -1);

    // The hit opens at its line, both terms marked.
    const int hit = hitLine(tab, QStringLiteral("return first_day_answer(42);"));
    ASSERT_GE(hit, 0);
    doubleClickHit(tab, hit);
    SourceDocument2 *doc = tab->sourceView();
    ASSERT_TRUE(sourceText(tab).contains(QStringLiteral("first_day_answer")));
    EXPECT_EQ(doc->caretLine(), 4);
    const QString text = sourceText(tab);
    for (const QString &term : {QStringLiteral("first_day_answer"), QStringLiteral("42")}) {
        const int at = text.toUtf8().indexOf(term.toUtf8());
        EXPECT_NE(doc->send(QsciScintillaBase::SCI_INDICATORVALUEAT, ScintillaContainer::kIndicator, at), 0) << term.toStdString();
    }
    EXPECT_EQ(doc->send(QsciScintillaBase::SCI_INDICATORVALUEAT, ScintillaContainer::kIndicator, 0), 0);

    // The next start over the same folders shows no tutorial.
    const auto end = [&window] {
        qApp->removeEventFilter(window.get());
        EXPECT_TRUE(window->finish());
        window.reset();
        g_textIndex.resetScan();
        g_textIndex.clear();
    };
    end();
    window = std::make_unique<WorkWindow>();
    qApp->installEventFilter(window.get());
    window->showWithSavedGeometry();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(waitWorkerIdle());
    QTest::qWait(300);
    EXPECT_EQ(shownTutorial(window.get()), nullptr);
    end();
}
