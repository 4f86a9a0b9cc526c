/*
 * Builds message boxes, asks them for their buttons, default and Esc answers, and then answers
 * them by key or click. The first three tests work on a box directly, without running it modally.
 * The last goes through showMessage, which blocks until the box is answered, so timers set
 * beforehand have to do that. The interface language is shared by the whole program: a test that
 * changes it puts "N" back at once, because other tests expect the Dutch captions.
 */
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orv::ui;

namespace {

// Keeps the order of box.buttons(), so comparing the result with a list checks the sequence of the
// buttons as well as which ones there are.
std::vector<int> answers(const MessageBox& box)
{
    std::vector<int> out;
    for (const QPushButton* b : box.buttons())
        out.push_back(box.answerOf(b));
    return out;
}

TEST(MessageBox, EachTypeHasItsButtonsDefaultAndEscape)
{
    struct Case {
        MessageType type;
        std::vector<int> buttons;
        int defaultAnswer;
        // 0 stands for a box that Esc does not answer.
        int escape;
    };
    const std::vector<Case> cases = {
        {MessageType::Warning, {AnswerOk}, AnswerOk, AnswerOk},
        {MessageType::Information, {AnswerOk}, AnswerOk, AnswerOk},
        {MessageType::YesNo, {AnswerYes, AnswerNo}, AnswerNo, 0},
        {MessageType::YesNoCancel, {AnswerYes, AnswerNo, AnswerCancel}, AnswerCancel, AnswerCancel},
        {MessageType::AbortRetryIgnore, {AnswerAbort, AnswerRetry, AnswerIgnore}, AnswerAbort, 0},
        {MessageType::Stop, {AnswerOk}, AnswerOk, AnswerOk},
        {MessageType::YesNoYesDefault, {AnswerYes, AnswerNo}, AnswerYes, 0},
        {MessageType::Warning8, {AnswerOk}, AnswerOk, AnswerOk},
    };
    for (const Case& c : cases) {
        MessageBox box({QStringLiteral("Tekst"), c.type, {}});
        // Goes with each failure, since all cases run through the same lines.
        const int type = static_cast<int>(c.type);
        EXPECT_EQ(answers(box), c.buttons) << type;
        EXPECT_EQ(box.defaultAnswer(), c.defaultAnswer) << type;
        // Stops the test here on a null button, which the next line would dereference.
        ASSERT_NE(box.button(c.defaultAnswer), nullptr) << type;
        EXPECT_TRUE(box.button(c.defaultAnswer)->isDefault()) << type;
        EXPECT_EQ(box.escapeAnswer(), c.escape) << type;
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Orvanda")) << type;
        // Esc answers only where the box has a way out; otherwise the box stays.
        QTest::keyClick(&box, Qt::Key_Escape);
        // An unanswered box reports 0, so for YesNo this shows Esc was ignored, while Warning must
        // give AnswerOk.
        EXPECT_EQ(box.answer(), c.escape) << type;
    }
}

TEST(MessageBox, ButtonsAnswerInTheInterfaceLanguage)
{
    MessageBox dutch({QStringLiteral("Schrappen ?"), MessageType::YesNo, QStringLiteral("Artikels")});
    EXPECT_EQ(dutch.windowTitle(), QStringLiteral("Artikels"));
    EXPECT_EQ(dutch.button(AnswerYes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(dutch.button(AnswerNo)->text(), QStringLiteral("&Nee"));
    dutch.button(AnswerYes)->click();
    EXPECT_EQ(dutch.answer(), AnswerYes);

    setLanguage(QStringLiteral("F"));
    MessageBox french({QStringLiteral("?"), MessageType::YesNoCancel, {}});
    // Restored before the checks: the captions below must still be French, as they were when the
    // box was built.
    setLanguage(QStringLiteral("N"));
    EXPECT_EQ(french.button(AnswerYes)->text(), QStringLiteral("&Oui"));
    EXPECT_EQ(french.button(AnswerCancel)->text(), QStringLiteral("Annuler"));
}

TEST(MessageBox, TheOwnWindowCutsTheTextAndHasNoDefaultNorEscape)
{
    const QString longText(300, QLatin1Char('x'));
    MessageBox info({longText, MessageType::Information, QStringLiteral("genegeerd")}, nullptr,
                    MessageBox::Style::OwnWindow);
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Informatie .."));
    // The 300 characters given are cut to 255.
    EXPECT_EQ(info.text().size(), 255);
    EXPECT_EQ(answers(info), std::vector<int>({AnswerOk}));

    setLanguage(QStringLiteral("E"));
    MessageBox question({QStringLiteral("Zeker?"), MessageType::YesNoYesDefault, {}}, nullptr,
                        MessageBox::Style::OwnWindow);
    setLanguage(QStringLiteral("N"));
    // The title stays the same under "E"; only the button captions follow the language.
    EXPECT_EQ(question.windowTitle(), QStringLiteral("Vraag .."));
    EXPECT_EQ(question.button(AnswerYes)->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(question.button(AnswerNo)->text(), QStringLiteral("&No"));
    // In the ordinary style this type has AnswerYes as its default.
    EXPECT_EQ(question.defaultAnswer(), 0);
    for (const QPushButton* b : question.buttons())
        EXPECT_FALSE(b->isDefault());
    QTest::keyClick(&question, Qt::Key_Escape);
    EXPECT_EQ(question.answer(), 0);
    question.button(AnswerNo)->click();
    EXPECT_EQ(question.answer(), AnswerNo);
}

TEST(MessageBox, IsWhatShowMessageShowsWithoutAHandler)
{
    ASSERT_FALSE(setMessageHandler(nullptr));
    QString shown;
    // Answers the box once it is up; a second timer ends any box left open, so the test cannot hang.
    QTimer::singleShot(0, [&] {
        // Runs inside the showMessage call below, once its event loop turns. If the active modal
        // widget is not a MessageBox the cast gives null and nothing is clicked.
        if (auto* box = dynamic_cast<MessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->button(AnswerYes)->click();
        }
    });
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->done(0);
    });
    // Has to start before showMessage, which does not return while the box is open.
    guard.start(3000);
    EXPECT_EQ(showMessage(QStringLiteral("Doorgaan ?"), MessageType::YesNo), AnswerYes);
    EXPECT_EQ(shown, QStringLiteral("Doorgaan ?"));
}

} // namespace
