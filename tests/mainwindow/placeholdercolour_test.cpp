// Empty fields show their hint in a colour of its own in every theme, so a hint never reads as
// a value the field holds.
#include "mainwindow/support/windowsandbox.h"

#include "dialogs/locationdialog.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The hint colour of a field stands apart from its text and its background.
void expectHintApart(const QLineEdit *field)
{
    SCOPED_TRACE(field->placeholderText().toStdString());
    const QPalette palette = field->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor hint = palette.color(group, QPalette::PlaceholderText);
        const QColor text = palette.color(group, QPalette::Text);
        EXPECT_NE(hint, text) << text.name(QColor::HexArgb).toStdString();
        // The hint still stands out from the field's background.
        EXPECT_NE(hint.rgb(), palette.color(group, QPalette::Base).rgb());
    }
}

TEST(PlaceholderColour, HintsAreDrawnApartFromValuesInBothThemes)
{
    for (const QString &theme : {QStringLiteral("default.xml"), QStringLiteral("dark.xml")}) {
        SCOPED_TRACE(theme.toStdString());
        WindowSandbox box;
        box.storeSettings([&] { g_settings.setAppString(APP_STYLE_SET, theme); });
        WorkWindow *window = box.start(false);
        ASSERT_NE(window, nullptr);
        QStringList hints;
        for (const QLineEdit *field : window->findChildren<QLineEdit *>()) {
            if (field->placeholderText().isEmpty() || !field->isVisible())
                continue;
            hints << field->placeholderText();
            expectHintApart(field);
        }
        EXPECT_TRUE(hints.contains(QStringLiteral("Enter text here..."))) << hints.join('|').toStdString();

        {
            // A dialog opened over the window, with a field holding only its hint.
            locationdialog dialog(window);
            dialog.show();
            auto *exclude = dialog.findChild<QLineEdit *>(QStringLiteral("lineExlude"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !exclude->placeholderText().isEmpty(); }, 3000));
            expectHintApart(exclude);
        }
        ASSERT_TRUE(box.close());
    }
}

} // namespace
