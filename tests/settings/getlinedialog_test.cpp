/*
 * Tests the line dialog's form and the askGroupName loop built on it. The dialog's widgets are
 * found by object name and driven through ModalAnswerer steps. One step types and presses OK, one
 * ends the dialog another way, and one confirms a warning. An empty answer must bring a warning
 * box and then the dialog again; any other text, even blanks, is returned as typed. Cancel, Escape
 * and closing the window return an empty string.
 */
#include "settings/getlinedialog.h"
#include "settings/groupnameprompt.h"

#include "support/modal_answerer.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(GetLineDialog, FormAndTexts)
{
    getlinedialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("getlinedialog"));
    // The dialog must open at this fixed size and not modal by itself.
    EXPECT_EQ(dialog.size(), QSize(400, 126));
    EXPECT_FALSE(dialog.isModal());
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblTitle"));
    auto *line = dialog.findChild<QLineEdit *>(QStringLiteral("lineName"));
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(label && line && box);
    EXPECT_EQ(line->placeholderText(), QStringLiteral("Please type wanted filename here..."));
    EXPECT_EQ(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    dialog.setTexts(QStringLiteral("New group"), QStringLiteral("Name:"), QStringLiteral("  spaced "));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New group"));
    EXPECT_EQ(label->text(), QStringLiteral("Name:"));
    // text() hands back the line as set, with surrounding blanks kept.
    EXPECT_EQ(dialog.text(), QStringLiteral("  spaced "));
}

// Steps for the dialog of askGroupName.
ModalAnswerer::Step typeAndOk(const QString &text, QStringList *log = nullptr)
{
    // The line's current text is logged before it is replaced, so the log shows what the dialog
    // offered.
    return [=](QWidget *w) {
        auto *dialog = qobject_cast<getlinedialog *>(w);
        ASSERT_NE(dialog, nullptr);
        auto *line = dialog->findChild<QLineEdit *>(QStringLiteral("lineName"));
        if (log)
            *log << line->text();
        line->setText(text);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    };
}

// Any mode other than "cancel" or "escape" closes the window.
ModalAnswerer::Step endDialog(const char *how)
{
    const QByteArray mode(how);
    return [mode](QWidget *w) {
        auto *dialog = qobject_cast<getlinedialog *>(w);
        ASSERT_NE(dialog, nullptr);
        if (mode == "cancel")
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        else if (mode == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    };
}

ModalAnswerer::Step warningOk(QStringList *seen)
{
    return [=](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        *seen << box->windowTitle() + QLatin1Char('|') + box->text();
        box->button(QMessageBox::Ok)->click();
    };
}

TEST(AskGroupName, ReturnsTheTypedTextUnchanged)
{
    QWidget parent;
    // Three blanks are not empty, so no warning is expected and they come back unchanged.
    ModalAnswerer typed({typeAndOk(QStringLiteral("   "))});
    EXPECT_EQ(askGroupName(QStringLiteral("Group"), QStringLiteral("Name"), QStringLiteral("def"), &parent),
              QStringLiteral("   "));
    EXPECT_EQ(typed.answered(), 1);
}

// One case per way of ending the prompt, after a number of empty answers.
struct PromptCase {
    const char *name;
    int emptyTries;     // OK pressed on an empty line this many times first
    const char *ending; // "ok", "cancel", "escape", "close"
    const char *result;
};

class AskGroupNameTest : public ::testing::TestWithParam<PromptCase>
{
};

TEST_P(AskGroupNameTest, EmptyAnswersWarnAndAskAgain)
{
    const PromptCase c = GetParam();
    QStringList warnings;
    std::deque<ModalAnswerer::Step> steps;
    for (int i = 0; i < c.emptyTries; ++i) {
        // Each empty OK is followed by a warning box, so the steps alternate between the dialog
        // and the warning.
        steps.push_back(typeAndOk(QString()));
        steps.push_back(warningOk(&warnings));
    }
    if (QByteArray(c.ending) == "ok")
        steps.push_back(typeAndOk(QStringLiteral("Sources")));
    else
        steps.push_back(endDialog(c.ending));
    ModalAnswerer answer(std::move(steps));
    EXPECT_EQ(askGroupName(QStringLiteral("New"), QStringLiteral("Name"), QStringLiteral("Default"), nullptr),
              QString::fromUtf8(c.result));
    EXPECT_EQ(answer.unexpected(), 0);
    // Two widgets per empty try, plus the final dialog: for "OkAfterTwoWarnings", 2 × 2 + 1 = 5.
    EXPECT_EQ(answer.answered(), 2 * c.emptyTries + 1);
    EXPECT_EQ(warnings.size(), c.emptyTries);
    for (const QString &w : warnings)
        EXPECT_EQ(w, QStringLiteral("Warning|Please type a group name"));
}

INSTANTIATE_TEST_SUITE_P(Answers, AskGroupNameTest, ::testing::Values(
    PromptCase{"Ok", 0, "ok", "Sources"},
    PromptCase{"OkAfterTwoWarnings", 2, "ok", "Sources"},
    PromptCase{"Cancel", 0, "cancel", ""},
    PromptCase{"CancelAfterWarning", 1, "cancel", ""},
    PromptCase{"Escape", 1, "escape", ""},
    PromptCase{"Close", 0, "close", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AskGroupName, DefaultTextIsOfferedAndTheEmptyLineStaysAfterAWarning)
{
    QStringList log;
    QStringList warnings;
    ModalAnswerer answer({typeAndOk(QString(), &log), warningOk(&warnings), typeAndOk(QStringLiteral("x"), &log)});
    EXPECT_EQ(askGroupName(QStringLiteral("New"), QStringLiteral("Name"), QStringLiteral("Default"), nullptr),
              QStringLiteral("x"));
    // The first dialog offers the default text. After a warning the empty line is kept, not filled
    // with the default again.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Default"), QString()}));
}

} // namespace
