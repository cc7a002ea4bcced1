/*
 * Tests the tutorial and how-to dialog against pages put into the application settings. A global
 * environment builds one 60 x 40 picture whose right half is transparent, compiles it with rcc and
 * registers it under both picture roots, so the pages can all name "pic.png". Each test resets the
 * settings to three tutorial pages and two how-to pages and shows a 1200 x 900 parent. Dialogs are
 * opened on the heap under that parent with setMode, then showPage(0), then show. Closing is
 * expected to delete the dialog, which gone() checks by waiting for a QPointer to become null.
 */
#include "dialogs/tutorialdialog.h"

#include "settings/settings_registry.h"
#include "settings/support/temp_config.h"

#include <QBitmap>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using helpPage_t = Settings_Application::helpPage_t;

// "pic.png" (60 x 40, its right half transparent) among the tutorial and the how-to pictures.
// Built at run time: the help data's own pictures are not part of this test.
class Pictures : public ::testing::Environment
{
public:
    // Only columns 0-29 get an opaque colour, so the mask tests can probe one point in the opaque
    // half and one in the transparent half.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QImage image(60, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 30; ++x)
                image.setPixelColor(x, y, QColor(0x20, 0x60, 0xa0));
        }
        ASSERT_TRUE(image.save(m_dir.filePath(QStringLiteral("pic.png"))));
        ASSERT_TRUE(writeFileBytes(m_dir.filePath(QStringLiteral("pics.qrc")),
                                   "<RCC><qresource prefix=\"/\"><file>pic.png</file></qresource></RCC>\n"));
        const QString rcc = m_dir.filePath(QStringLiteral("pics.rcc"));
        // The rcc tool at RCC_PATH compiles the .qrc into a binary resource file; any non-zero
        // exit code stops setup.
        ASSERT_EQ(QProcess::execute(QStringLiteral(RCC_PATH), {QStringLiteral("-binary"), m_dir.filePath(QStringLiteral("pics.qrc")),
                                                               QStringLiteral("-o"), rcc}),
                  0);
        // The same compiled file is registered at both roots, so tutorial and how-to pages find
        // the same picture under the same name.
        ASSERT_TRUE(QResource::registerResource(rcc, QStringLiteral("/gui/tutorials")));
        ASSERT_TRUE(QResource::registerResource(rcc, QStringLiteral("/gui/howto")));
    }

private:
    // The directory keeps the picture and the compiled resource for the whole run, since
    // QTemporaryDir removes its contents only when destroyed.
    QTemporaryDir m_dir;
};

// Google Test takes ownership of the environment and runs its SetUp once before any test.
const auto *const kPictures = ::testing::AddGlobalTestEnvironment(new Pictures);

// Numbered title and description texts let a test tell which page is shown; the default size
// matches the 60 x 40 picture.
helpPage_t helpPage(int number, const char *image = "pic.png", int width = 60, int height = 40)
{
    helpPage_t page;
    page.title = QStringLiteral("<h3>Page %1</h3>").arg(number);
    page.description = QStringLiteral("<p>What page %1 shows.</p>").arg(number);
    page.image = QLatin1String(image);
    page.width = width;
    page.height = height;
    return page;
}

// Pages are numbered from 1, so the page at index i shows "Page i+1".
std::vector<helpPage_t> pages(int count)
{
    std::vector<helpPage_t> list;
    for (int i = 1; i <= count; ++i)
        list.push_back(helpPage(i));
    return list;
}

template <typename T>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

QString text(QWidget *dialog, const char *label)
{
    return child<QLabel>(dialog, label)->text();
}

class Tutorial : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_settings.application.init();
        g_settings.application.tutorials = pages(3);
        g_settings.application.howtos = pages(2);
        // A parent this large is bigger than the dialog, which matters for the centring test.
        parent.setGeometry(100, 80, 1200, 900);
        parent.show();
    }

    // As the window opens it: owned by the window, shown without blocking.
    TutorialDialog *openDialog(int mode)
    {
        // The parent owns the dialog, which is shown without blocking, so tests can go on driving
        // it after it opens.
        auto *dialog = new TutorialDialog(&parent);
        dialog->setMode(mode);
        dialog->showPage(0);
        dialog->show();
        return dialog;
    }

    static void click(QWidget *dialog, const char *button) { QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton); }

    // Waits up to 100 times 5 ms while events are processed, so a delete that is posted on close
    // has time to run; it returns whether the dialog is gone.
    static bool gone(QPointer<TutorialDialog> &dialog)
    {
        for (int i = 0; i < 100 && dialog; ++i)
            QTest::qWait(5);
        return dialog.isNull();
    }

    TempConfig config;
    QWidget parent;
};

TEST_F(Tutorial, StepsAndCounterFollowThePageAtEveryPosition)
{
    // Zero, one and three pages cover an empty list, a page that is both first and last, and a
    // middle page.
    for (int count : {0, 1, 3}) {
        SCOPED_TRACE(count);
        g_settings.application.tutorials = pages(count);
        QPointer<TutorialDialog> dialog = openDialog(0);
        EXPECT_EQ(dialog->pageCount, count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(dialog->page, i);
            // The counter is one-based over the page count, so the second of three pages reads
            // "2/3".
            EXPECT_EQ(text(dialog, "lblCount"), QStringLiteral("%1/%2").arg(i + 1).arg(count));
            EXPECT_EQ(text(dialog, "lblTitle"), QStringLiteral("<h3>Page %1</h3>").arg(i + 1));
            EXPECT_EQ(text(dialog, "lblDescription"), QStringLiteral("<p>What page %1 shows.</p>").arg(i + 1));
            EXPECT_EQ(child<QPushButton>(dialog, "btnPrev")->isEnabled(), i > 0);
            EXPECT_EQ(child<QPushButton>(dialog, "btnNext")->isEnabled(), i < count - 1);
            if (i < count - 1)
                click(dialog, "btnNext");
        }
        // Walks back from the last page, so Prev is exercised as well as Next.
        for (int i = count - 1; i > 0; --i)
            click(dialog, "btnPrev");
        if (count > 0) {
            EXPECT_EQ(dialog->page, 0);
            EXPECT_EQ(text(dialog, "lblCount"), QStringLiteral("1/%1").arg(count));
        } else {
            // Nothing to show: the form keeps its own texts and size.
            EXPECT_FALSE(child<QPushButton>(dialog, "btnPrev")->isEnabled());
            EXPECT_FALSE(child<QPushButton>(dialog, "btnNext")->isEnabled());
            EXPECT_EQ(text(dialog, "lblTitle"), QStringLiteral("This is the title of the tutorial"));
            EXPECT_EQ(text(dialog, "lblCount"), QStringLiteral("TextLabel"));
            // With no pages the dialog keeps the texts and the 935 x 559 size of its form.
            EXPECT_EQ(dialog->size(), QSize(935, 559));
        }
        dialog->close();
        EXPECT_TRUE(gone(dialog));
    }
}

TEST_F(Tutorial, PagesOutsideTheModeChangeNothing)
{
    QPointer<TutorialDialog> dialog = openDialog(1);
    EXPECT_EQ(child<QPushButton>(dialog, "btnClose")->text(), QStringLiteral("Close"));
    EXPECT_EQ(dialog->pageCount, 2);
    click(dialog, "btnNext");
    // After Next, page 1 is the last of the two how-to pages; -1, 2 and 99 are all outside 0-1 and
    // must leave the page, counter and buttons unchanged.
    for (int index : {-1, 2, 99}) {
        SCOPED_TRACE(index);
        dialog->showPage(index);
        EXPECT_EQ(dialog->page, 1);
        EXPECT_EQ(text(dialog, "lblCount"), QStringLiteral("2/2"));
        EXPECT_TRUE(child<QPushButton>(dialog, "btnPrev")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(dialog, "btnNext")->isEnabled());
    }
    dialog->close();

    // A mode of no pages shows none, though both kinds exist.
    QPointer<TutorialDialog> other = new TutorialDialog(&parent);
    // Mode 2 matches neither list, so no page is shown even though both lists have pages.
    other->setMode(2);
    other->showPage(0);
    EXPECT_EQ(other->mode, 2);
    EXPECT_EQ(other->pageCount, 0);
    EXPECT_EQ(text(other, "lblTitle"), QStringLiteral("This is the title of the tutorial"));
    EXPECT_FALSE(child<QPushButton>(other, "btnPrev")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(other, "btnNext")->isEnabled());
    other->show();
    other->close();
    // Closing a mode-2 dialog does not clear the first-run flag.
    EXPECT_TRUE(g_settings.appBool(APP_FIRSTTIME_TUTORIAL));
    EXPECT_TRUE(gone(other));
}

TEST_F(Tutorial, ThePictureSetsTheSizeAndAMissingOneIsHidden)
{
    struct Sizing {
        const char *name;
        helpPage_t page;
        bool shown;
    };
    // The picture is shown only when the named file exists and both sizes are non-zero; when it is
    // shown, the label takes the page's width and height even when they are larger than the
    // picture.
    const Sizing rows[] = {
        {"as drawn", helpPage(1), true},
        {"larger than the picture", helpPage(1, "pic.png", 300, 120), true},
        {"missing", helpPage(1, "none.png"), false},
        {"no name", helpPage(1, ""), false},
        {"width 0", helpPage(1, "pic.png", 0, 40), false},
        {"height 0", helpPage(1, "pic.png", 60, 0), false},
        {"huge", helpPage(1, "pic.png", 10000, 10000), true},
    };
    for (int mode : {0, 1}) {
        for (const Sizing &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (mode ? " how-to" : " tutorial"));
            g_settings.application.tutorials = {row.page};
            g_settings.application.howtos = {row.page};
            QPointer<TutorialDialog> dialog = openDialog(mode);
            auto *image = child<QLabel>(dialog, "lblImage");
            EXPECT_EQ(image->isVisible(), row.shown);
            if (row.shown) {
                EXPECT_EQ(image->size(), QSize(row.page.width, row.page.height));
                // The transparent half is cut out of the label.
                EXPECT_TRUE(image->mask().contains(QPoint(10, 10)));
                EXPECT_FALSE(image->mask().contains(QPoint(45, 10)));
            }
            // The dialog is fixed at its size hint, so the resize by 50 pixels below must change
            // nothing.
            EXPECT_EQ(dialog->size(), dialog->sizeHint());
            EXPECT_EQ(dialog->minimumSize(), dialog->size());
            EXPECT_EQ(dialog->maximumSize(), dialog->size());
            EXPECT_GE(dialog->width(), row.page.width);
            dialog->resize(dialog->width() + 50, dialog->height() + 50);
            EXPECT_EQ(dialog->size(), dialog->sizeHint());
            dialog->close();
            EXPECT_TRUE(gone(dialog));
        }
    }
}

TEST_F(Tutorial, ItCentresItselfOnlyOverALargerParent)
{
    QPointer<TutorialDialog> dialog = openDialog(0);
    const QSize s = dialog->size();
    struct Placing {
        const char *name;
        QSize parent;
        bool moves;
    };
    // The dialog moves only when the parent is strictly larger in both width and height; equal or
    // smaller in either one keeps its position.
    const Placing rows[] = {
        {"larger", s + QSize(101, 51), true},
        {"as wide", QSize(s.width(), s.height() + 200), false},
        {"as high", QSize(s.width() + 200, s.height()), false},
        {"narrower", QSize(s.width() - 1, s.height() + 200), false},
        {"lower", QSize(s.width() + 200, s.height() - 1), false},
    };
    for (const Placing &row : rows) {
        SCOPED_TRACE(row.name);
        parent.resize(row.parent);
        // A known position lets the cases that must not move be told apart from the centred ones.
        dialog->move(7, 9);
        // Calling showPage is what re-checks the placement against the parent's current size.
        dialog->showPage(0);
        const QPoint p = parent.mapToGlobal(QPoint(0, 0));
        // Integer halves of each size: for example, a 1000-wide parent and a 900-wide dialog give
        // x = p.x() + 500 - 450 = p.x() + 50.
        const QPoint centred(p.x() + row.parent.width() / 2 - s.width() / 2, p.y() + row.parent.height() / 2 - s.height() / 2);
        EXPECT_EQ(dialog->pos(), row.moves ? centred : QPoint(7, 9));
    }
    dialog->close();
}

TEST_F(Tutorial, EveryWayOfClosingTheTutorialEndsTheFirstRunHowToNever)
{
    struct Closing {
        const char *name;
        int mode;
        std::function<void(TutorialDialog *)> close;
        bool firstRunAfter;
    };
    // Every way of closing a tutorial (mode 0) clears the first-run flag, while closing a how-to
    // (mode 1) leaves it set.
    const Closing rows[] = {
        {"Exit tutorial", 0, [](TutorialDialog *d) { click(d, "btnClose"); }, false},
        {"close button", 0, [](TutorialDialog *d) { d->close(); }, false},
        {"Escape", 0, [](TutorialDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }, false},
        {"Close", 1, [](TutorialDialog *d) { click(d, "btnClose"); }, true},
        {"how-to close button", 1, [](TutorialDialog *d) { d->close(); }, true},
    };
    for (const Closing &row : rows) {
        SCOPED_TRACE(row.name);
        // The flag is set again before each row so each way of closing is judged on its own.
        g_settings.setAppBool(APP_FIRSTTIME_TUTORIAL, true);
        QPointer<TutorialDialog> dialog = openDialog(row.mode);
        row.close(dialog);
        EXPECT_EQ(g_settings.appBool(APP_FIRSTTIME_TUTORIAL), row.firstRunAfter);
        EXPECT_TRUE(gone(dialog));
    }
}

TEST_F(Tutorial, EachIntroductionIsADialogOfItsOwnGoneOnceClosed)
{
    // Moving the first dialog to page 1 before opening the second shows that the two dialogs do
    // not share a page position.
    QPointer<TutorialDialog> first = openDialog(0);
    click(first, "btnNext");
    QPointer<TutorialDialog> second = openDialog(0);
    EXPECT_NE(first.data(), second.data());
    EXPECT_EQ(first->page, 1);
    EXPECT_EQ(second->page, 0);
    EXPECT_EQ(first->parentWidget(), &parent);
    first->close();
    EXPECT_TRUE(gone(first));
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    click(second, "btnClose");
    EXPECT_TRUE(gone(second));
    // Once both dialogs are closed, no dialog remains among the parent's children.
    EXPECT_TRUE(parent.findChildren<TutorialDialog *>().isEmpty());
}

} // namespace
