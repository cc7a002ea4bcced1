/*
 * Tests the message box helpers through ModalAnswerer. One step records each box's default button,
 * texts and width, then ends the box. It can press a button, close the window, or reject the box
 * from outside. Only pressing Yes may count as yes. The file questions' titles and informative
 * texts come from rows of g_fileQuestions.
 */
#include "settings/messageboxes.h"

#include "support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Not a button of the boxes: the box is ended from outside (reject), as a quit ends it.
constexpr QMessageBox::StandardButton kEndedFromOutside = QMessageBox::Abort;

// Records the box and then presses the given standard button (or, with NoButton, closes it
// from the window's close button; with kEndedFromOutside, ends it unanswered).
ModalAnswerer::Step press(QMessageBox::StandardButton button, QMessageBox::StandardButton *defaultSeen = nullptr,
                          QStringList *texts = nullptr, int *width = nullptr)
{
    // Every box must be modal and have no parent widget.
    return [=](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_TRUE(box->isModal());
        if (defaultSeen)
            *defaultSeen = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        if (texts)
            *texts = QStringList{box->windowTitle(), box->text(), box->informativeText()};
        if (width)
            *width = box->width();
        if (button == QMessageBox::NoButton)
            box->close();
        else if (button == kEndedFromOutside)
            box->reject();
        else
            box->button(button)->click();
    };
}

TEST(MessageBoxes, ShowInformationHasOneDefaultOkAndIsWide)
{
    QMessageBox::StandardButton def = QMessageBox::NoButton;
    QStringList texts;
    int width = 0;
    ModalAnswerer answer({press(QMessageBox::Ok, &def, &texts, &width)});
    showInformation(QStringLiteral("T"), QStringLiteral("x"), QStringLiteral("more"));
    EXPECT_EQ(answer.answered(), 1);
    EXPECT_EQ(def, QMessageBox::Ok);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("T"), QStringLiteral("x"), QStringLiteral("more")}));
    // The information box must be at least 250 pixels wide.
    EXPECT_GE(width, 250);
}

struct AnswerCase {
    const char *name;
    // The last two fields are the answers expected from askYesNo and askFileQuestion.
    QMessageBox::StandardButton pressed; // NoButton: the window's close button; or kEndedFromOutside
    bool yesNo;
    bool fileQuestion;
};

class AnswerTest : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(AnswerTest, YesNoAndFileQuestionAnswers)
{
    const AnswerCase c = GetParam();
    QMessageBox::StandardButton def = QMessageBox::NoButton;
    {
        ModalAnswerer answer({press(c.pressed, &def)});
        // Yes is the default button, yet only a real press of Yes returns true. Closing or
        // rejecting gives false.
        EXPECT_EQ(askYesNo(QStringLiteral("t"), QStringLiteral("q"), QString()), c.yesNo);
        EXPECT_EQ(answer.answered(), 1);
        EXPECT_EQ(def, QMessageBox::Yes);
    }
    {
        ModalAnswerer answer({press(c.pressed, &def)});
        EXPECT_EQ(askFileQuestion(FILEQUESTION_RELOAD, QStringLiteral("f")), c.fileQuestion);
        EXPECT_EQ(def, QMessageBox::Yes);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, AnswerTest, ::testing::Values(
    AnswerCase{"Yes", QMessageBox::Yes, true, true},
    AnswerCase{"No", QMessageBox::No, false, false},
    AnswerCase{"Closed", QMessageBox::NoButton, false, false},
    AnswerCase{"EndedFromOutside", kEndedFromOutside, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MessageBoxes, FileQuestionsShowTheirRow)
{
    for (int row : {FILEQUESTION_RELOAD, FILEQUESTION_OVERWRITE}) {
        QStringList texts;
        ModalAnswerer answer({press(QMessageBox::Yes, nullptr, &texts)});
        askFileQuestion(row, QStringLiteral("/src/a.cpp"));
        ASSERT_EQ(texts.size(), 3);
        // The box's text is the file name itself, between the row's title and informative text.
        EXPECT_EQ(texts[0], QString::fromUtf8(g_fileQuestions[row].title));
        EXPECT_EQ(texts[1], QStringLiteral("/src/a.cpp"));
        EXPECT_EQ(texts[2], QString::fromUtf8(g_fileQuestions[row].informative));
    }
    EXPECT_STREQ(g_fileQuestions[FILEQUESTION_RELOAD].title, "Tarnelo");
    EXPECT_STREQ(g_fileQuestions[FILEQUESTION_OVERWRITE].title, "Overwrite");
    EXPECT_TRUE(QByteArray(g_fileQuestions[FILEQUESTION_OVERWRITE].informative).startsWith("You are about to overwrite"));
}

} // namespace
