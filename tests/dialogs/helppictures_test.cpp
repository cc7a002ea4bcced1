// Every page of the help data, in each language, shows its own picture at exactly the size the
// page gives it, whole inside the dialog.
#include "dialogs/tutorialdialog.h"

#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Both help sections are checked for each language. sections pairs a mode number with
// member-function pointers that give the page count and a page, so one loop serves tutorials and
// how-tos.
TEST(HelpPictures, EveryPageShowsItsPictureAtItsSize)
{
    const struct {
        int mode;
        int (Settings_Registry::*count)() const;
        const Settings_Application::helpPage_t *(Settings_Registry::*page)(int) const;
    } sections[] = {{0, &Settings_Registry::tutorialCount, &Settings_Registry::tutorial},
                    {1, &Settings_Registry::howtoCount, &Settings_Registry::howto}};
    for (const char *code : {"en", "sv"}) {
        // Loading the pages of one language replaces those of the previous one in g_settings.
        g_settings.application.loadHelpPages(QString::fromLatin1(code));
        for (const auto &section : sections) {
            const int pages = (g_settings.*section.count)();
            EXPECT_GT(pages, 0) << code << " mode " << section.mode;
            // A fresh dialog is built for each section, with its mode set before any page is
            // shown.
            auto dialog = std::make_unique<TutorialDialog>();
            dialog->setMode(section.mode);
            for (int i = 0; i < pages; ++i) {
                const Settings_Application::helpPage_t *page = (g_settings.*section.page)(i);
                SCOPED_TRACE(page->image.toStdString());
                // The image must be the one for the current language. For example, with "sv" the
                // file name ends "_sv.png".
                EXPECT_TRUE(page->image.endsWith(QStringLiteral("_%1.png").arg(QLatin1String(code))));
                dialog->showPage(i);
                const auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblImage"));
                ASSERT_NE(label, nullptr);
                EXPECT_FALSE(label->isHidden());
                const QPixmap picture = label->pixmap(Qt::ReturnByValue);
                // The pixmap is not scaled, and the label is exactly the page's width and height.
                EXPECT_EQ(picture.size(), QSize(page->width, page->height));
                EXPECT_EQ(label->size(), QSize(page->width, page->height));
                // Shown as the window shows it: the whole picture lies inside the dialog.
                dialog->show();
                // Events are processed after showing so that layout has run before the label's
                // place is measured.
                QCoreApplication::processEvents();
                // The label's top-left is mapped into dialog coordinates, and the whole rectangle
                // must lie within the dialog.
                EXPECT_TRUE(dialog->rect().contains(QRect(label->mapTo(dialog.get(), QPoint()), label->size())))
                    << dialog->height();
            }
        }
    }
}

} // namespace
