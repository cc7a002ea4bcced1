/*
 * Exercises the find/replace bar through its form widgets and signals. The fixture shows the bar
 * and makes it the active window so key clicks and focusField reach its fields. It also saves the
 * find-next key sequence from the shared g_settings and restores it in TearDown, because one test
 * rebinds it. The tests check which controls replace mode reveals, what clickedFindBtn and
 * clickedReplaceBtn carry from Return and from each button, and that the bound find-next key emits
 * gotoNext without editing the field.
 */
#include "editor/findreplacewidget.h"
#include "settings/settings_registry.h"
#include "support/editor_env.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FindBarTest : public EditorSettingsTest
{
protected:
    void SetUp() override
    {
        ensureEditorSettings();
        savedFindNext = g_settings.keySequence(KB_FIND_NEXT);
        bar.show();
        QApplication::setActiveWindow(&bar);
    }
    void TearDown() override { g_settings.setKeySequence(KB_FIND_NEXT, savedFindNext); }
    QKeySequence savedFindNext;
    FindReplaceWidget bar;
};

TEST_F(FindBarTest, ReplaceModeShowsTheReplaceControls)
{
    EXPECT_EQ(bar.objectName(), QStringLiteral("findReplaceMyWidget"));
    // False, true, false checks both directions, so hiding the replace controls again after
    // showing them is covered too.
    for (bool edit : {false, true, false}) {
        bar.setReplaceMode(edit);
        EXPECT_EQ(bar.form->lineReplace->isHidden(), !edit);
        EXPECT_EQ(bar.form->btnReplace->isHidden(), !edit);
        EXPECT_EQ(bar.form->btnAll->isHidden(), !edit);
        EXPECT_FALSE(bar.form->lineFind->isHidden());
        EXPECT_FALSE(bar.form->btnFind->isHidden());
    }
    EXPECT_EQ(bar.form->btnAll->text(), QStringLiteral("All"));
}

TEST_F(FindBarTest, ReturnInTheFieldsAndTheButtons)
{
    bar.setReplaceMode(true);
    bar.setText(0, "f\xC3\xBCnd");
    bar.setText(1, "repl");
    bar.setText(2, "ignored");
    QSignalSpy find(&bar, &FindReplaceWidget::clickedFindBtn);
    QSignalSpy replace(&bar, &FindReplaceWidget::clickedReplaceBtn);

    bar.focusField(0);
    QTest::keyClick(bar.form->lineFind, Qt::Key_Return);
    EXPECT_EQ(find.size(), 1);
    // Keypad Enter in the find field leaves the count at one, unlike Return.
    QTest::keyClick(bar.form->lineFind, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(find.size(), 1);
    bar.focusField(1);
    QTest::keyClick(bar.form->lineReplace, Qt::Key_Return);
    ASSERT_EQ(replace.size(), 1);
    EXPECT_EQ(replace.at(0).at(0).toString(), QStringLiteral("f\u00fcnd"));
    EXPECT_EQ(replace.at(0).at(1).toString(), QStringLiteral("repl"));
    // The third argument is false for a single replace and true for All, as the button clicks
    // below show.
    EXPECT_FALSE(replace.at(0).at(2).toBool());

    bar.form->btnAll->click();
    bar.form->btnReplace->click();
    bar.form->btnFind->click();
    ASSERT_EQ(replace.size(), 3);
    EXPECT_TRUE(replace.at(1).at(2).toBool());
    EXPECT_FALSE(replace.at(2).at(2).toBool());
    // Find reaches 2 because the Find button adds one more, while All and Replace both go to
    // clickedReplaceBtn, giving 3.
    EXPECT_EQ(find.size(), 2);
    EXPECT_EQ(bar.text(false), QStringLiteral("f\u00fcnd"));
}

TEST_F(FindBarTest, FindNextKeyInTheBarGoesToTheNextHit)
{
    g_settings.setKeySequence(KB_FIND_NEXT, QKeySequence(Qt::Key_F3));
    bar.setReplaceMode(true);
    QSignalSpy next(&bar, &FindReplaceWidget::gotoNext);
    bar.focusField(1);
    QTest::keyClicks(bar.form->lineReplace, "ab");
    QTest::keyClick(bar.form->lineReplace, Qt::Key_F3);
    EXPECT_EQ(next.size(), 1);
    QTest::keyClick(bar.form->lineReplace, Qt::Key_F4);
    EXPECT_EQ(next.size(), 1);
    EXPECT_EQ(bar.form->lineReplace->text(), QStringLiteral("ab"));
}

} // namespace
