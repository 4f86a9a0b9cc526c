/*
 * Works the dialog for letter texts by keys, boxes and buttons, and checks both the text its
 * caller receives and the rows left in the table. A test may store rows with text(), then acts
 * inside the handler that pick() installs, and reads the table back with codes(). text() and
 * codes() share the application's data session.
 */
#include "dossier.h"

#include "controls/letters.h"
#include "platform/ui/choices.h"
#include "schema/letters.h"

#include <QPushButton>
#include <QTest>

using namespace orv;
using orv::controls::LetterTexts;
using orv::schema::f_brief;

namespace {

class LettersTest : public test::DossierTest {
protected:
    void text(const char* code, const char* oms, const char* brief)
    {
        data::Record r(f_brief);
        r.set(f_brief.br_cod, QString::fromLatin1(code));
        r.set(f_brief.br_oms, QString::fromLatin1(oms));
        r.set(f_brief.br_brief, QString::fromLatin1(brief));
        data().select(f_brief).appendRecord(r);
    }
    QString pick(const std::function<void(LetterTexts&)>& steps)
    {
        ui::setModalHandler([&](ui::FormWindow& f) {
            auto& l = dynamic_cast<LetterTexts&>(f);
            test::Driver::activate(l);
            steps(l);
            // The steps must close the dialog themselves, by a button or a key.
            EXPECT_TRUE(l.closed());
        });
        const QString picked = controls::pickLetterText();
        ui::setModalHandler({});
        return picked;
    }
    static void press(LetterTexts& l, const char* caption)
    {
        // The caption has to match with its "&". Without a match nothing is clicked, and the check
        // in pick() that the dialog closed then fails.
        for (auto* b : l.findChildren<QPushButton*>())
            if (b->text() == QString::fromLatin1(caption))
                QTest::mouseClick(b, Qt::LeftButton);
    }
    QString codes()
    {
        QStringList out;
        auto& a = data().select(f_brief);
        // Sorted by code, so the joined text has one fixed form, such as "000060=Leeg
        // 000140=Slot".
        a.setOrder(f_brief.brcod);
        for (a.goTop(); !a.eof(); a.skip())
            out << a[f_brief.br_cod] + QLatin1Char('=') + a[f_brief.br_oms];
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(LettersTest, AddDescribeAndTakeOverAText)
{
    EXPECT_EQ(pick([&](LetterTexts& l) { press(l, "&Overnemen"); }), QString()); // nothing to take over

    const QString picked = pick([&](LetterTexts& l) {
        // Ctrl+PageUp adds a text and puts the focus in its name.
        drive.key(l, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(drive.focused(l), QStringLiteral("Naam"));
        drive.type(l, "Inleiding");
        drive.key(l, Qt::Key_Tab); // the list shows the new description at once
        EXPECT_EQ(l.names()->texts(), QStringList {"Inleiding"});
        drive.type(l, "Geachte klant,");
        drive.click(l, "Namen");
        picture(l, QStringLiteral("brieven"));
        press(l, "&Overnemen");
    });
    EXPECT_EQ(picked, QStringLiteral("Geachte klant,"));
    // In an empty table the first code is 20.
    EXPECT_EQ(codes(), QStringLiteral("000020=Inleiding"));
}

TEST_F(LettersTest, NewCodesFollowTheHighestAndDeleteAsksFirst)
{
    // The rows are stored out of order. The list goes by code, not by name: "Nieuw" gets 140 + 20
    // = 160 and comes last, after "Slot".
    text("000020", "Inleiding", "Geachte,");
    text("000140", "Slot", "Met vriendelijke groeten");
    text("000060", "Leeg", "");
    const QString picked = pick([&](LetterTexts& l) {
        EXPECT_EQ(l.names()->texts(), (QStringList {"Inleiding", "Leeg", "Slot"}));
        drive.key(l, Qt::Key_PageUp, Qt::ControlModifier);
        drive.type(l, "Nieuw");
        drive.click(l, "Namen");
        EXPECT_EQ(l.names()->texts(), (QStringList {"Inleiding", "Leeg", "Slot", "Nieuw"}));
        // Home makes "Inleiding" current. The first answer, No, keeps it; after Yes the next row,
        // "Leeg", becomes current, and its text is empty.
        drive.key(l, Qt::Key_Home);
        drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerNo);
        drive.key(l, Qt::Key_Delete, Qt::ControlModifier);
        drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
        drive.key(l, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(l.names()->texts(), (QStringList {"Leeg", "Slot", "Nieuw"}));
        press(l, "&Overnemen"); // the text now current is empty
    });
    drive.verifyMessages();
    EXPECT_EQ(picked, QString());
    EXPECT_EQ(codes(), QStringLiteral("000060=Leeg 000140=Slot 000160=Nieuw"));

    // Escape hands back nothing, whichever row is current.
    EXPECT_EQ(pick([&](LetterTexts& l) {
                  drive.key(l, Qt::Key_Down);
                  drive.key(l, Qt::Key_Escape);
              }),
              QString());
}

} // namespace
