// The interests of every customer at once, and the customers of one interest in two lists.
#include "fixture.h"

#include "masterdata/customers/interests.h"
#include "masterdata/customers/interestupdate.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"

using namespace orv;
using namespace orv::masterdata::customers;
using schema::klpx;

namespace {

// Checks the flag strings that hold a customer's interests, first through the plain functions and
// then through the two screens that change them in the customer table. Positions count from 1, and
// a position never written may be a blank instead of 0. For the screens a second data session on
// the same database plays another workstation: it locks a customer, and the screen has to report
// that one and leave it alone.
TEST(InterestFlags, SwitchedOnThenOffWithBlanksKept)
{
    struct Case {
        const char* flags;
        const char* on;
        const char* off;
        const char* result;
    };
    // In the first case switching on position 3 of an empty string pads positions 1 and 2 with
    // blanks, and the trailing 0 of the mask adds nothing: "  1". In the second, positions 2 and 4
    // go off, so 1111 becomes 1010. In the fourth, the blank at position 2 turns into 1, giving
    // 110.
    const Case cases[] = {
        {"", "0010", "", "  1"},        {"1111", "", "0101", "1010"},
        {"0000", "001", "001", "0000"}, // on and off: ends off
        {"1 0", "01", "", "110"},       {"", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(switchInterests(QString::fromLatin1(c.flags), QString::fromLatin1(c.on), QString::fromLatin1(c.off))
                      .toStdString(),
                  c.result)
            << c.flags << " on " << c.on << " off " << c.off;
    EXPECT_EQ(setInterest(QStringLiteral("1"), 0, true), QStringLiteral("1")) << "no position 0";
    // Flags 2 and 5 are set, so the second and fifth labels come out, one per line. The trailing
    // blank of "Bad " is trimmed.
    session::app().interests = {QStringLiteral("Airco"), QStringLiteral("Bad "), QStringLiteral("Cv"),
                                QStringLiteral("Dak"), QStringLiteral("Elektro")};
    EXPECT_EQ(interestLabels(QStringLiteral("01001")), QStringLiteral("Bad\nElektro"));
    session::app().interests.clear();
}

class InterestScreens : public test::CustomerDossier { };

TEST_P(InterestScreens, EveryCustomerIsSwitchedAndALockedOneIsReported)
{
    customer("000001", "ACME");
    customer("000002", "BETA");
    InterestSwitchForm f;
    ASSERT_TRUE(f.start());
    // An empty string first becomes " 1" by the switching on; switching off then writes 0 at
    // position 1, which gives "01".
    f.intressesOn = QStringLiteral("01");
    f.intressesOff = QStringLiteral("1");
    EXPECT_TRUE(f.accept());
    for (const char* code : {"000001", "000002"})
        EXPECT_EQ(rows(klpx, "kl_cod", QString::fromLatin1(code))[0][klpx.kl_intresses], QStringLiteral("01"));

    // The lock belongs to this other session. The record has to be found first, since tryLock()
    // works on the current one.
    data::DataSession other(db);
    auto& a = other.select(klpx);
    a.setOrder(klpx.code);
    ASSERT_TRUE(a.seek(QStringLiteral("000002"), true));
    ASSERT_TRUE(a.tryLock());
    InterestSwitchForm again;
    ASSERT_TRUE(again.start());
    again.intressesOn = QStringLiteral("001");
    // Announced before accept(), which raises the message while it runs and then returns false.
    drive.expectMessage("Record wordt gewijzigd door een andere gebruiker !");
    EXPECT_FALSE(again.accept());
    drive.verifyMessages();
    a.unlock();
}

TEST_P(InterestScreens, CustomersMoveBetweenTheListsAndLockedOnesAreSkippedAndNamed)
{
    session::app().interests = {QStringLiteral("Airco"), QStringLiteral("Bad"), QStringLiteral("Cv")};
    customer("000001", "ACME");
    customer("000002", "BETA");
    customer("000003", "GAMMA");
    customer("000004", "DELTA");
    {
        data::DataSession s(db);
        auto& a = s.select(klpx);
        // Without buffering setValue() stores at once. No save follows here, and the form below
        // has to find these values in the table.
        a.setBuffering(data::Buffering::None);
        a.setOrder(klpx.code);
        for (const char* code : {"000002", "000004"}) {
            a.seek(QString::fromLatin1(code), true);
            // Interests 2 and 3 for BETA and DELTA; ACME and GAMMA stay without any.
            a.setValue(klpx.kl_intresses.index, Value(QStringLiteral("011")));
        }
        a.seek(QStringLiteral("000003"), true);
        a.setValue(klpx.kl_agt.index, Value(QStringLiteral("A9")));
    }
    InterestListsForm f;
    ASSERT_TRUE(f.start());
    f.resize(900, 600);
    test::Driver::activate(f);
    drive.click(f, QStringLiteral("btnSelecteer"));
    EXPECT_EQ(f.state(), ui::FormState::Choosing) << "no interest chosen";

    // Counted from 1 like the flags, so 2 is "Bad".
    f.sel_interesse = 2;
    drive.click(f, QStringLiteral("btnSelecteer"));
    ASSERT_EQ(f.state(), ui::FormState::Working);
    auto names = [](const std::vector<InterestListsForm::Entry>& l) {
        QStringList out;
        for (const auto& e : l)
            out << e.name;
        return out;
    };
    EXPECT_EQ(names(f.selected()), (QStringList {"BETA", "DELTA"}));
    EXPECT_EQ(names(f.notSelected()), (QStringList {"ACME", "GAMMA"}));

    // ACME in by the right arrow; BETA out and in again; DELTA out while another workstation holds it.
    f.notSelectedGrid()->setFocus();
    // The arrow keys act on the list with the focus and on its current line, so both are set
    // first. ACME is the top line and lands in name order, before BETA.
    f.notSelectedGrid()->goTop();
    drive.key(f, Qt::Key_Right);
    EXPECT_EQ(names(f.selected()), (QStringList {"ACME", "BETA", "DELTA"}));
    f.selectedGrid()->setFocus();
    f.selectedGrid()->goTop();
    // One line down from ACME stands BETA. Once moved out it is the top of the other list, from
    // where the button brings it back.
    f.selectedGrid()->area()->skip();
    drive.key(f, Qt::Key_Left);
    f.notSelectedGrid()->goTop();
    drive.click(f, QStringLiteral("btnIn"));
    EXPECT_EQ(names(f.selected()), (QStringList {"ACME", "BETA", "DELTA"}));
    // DELTA is the last by name. Moving it changes only the lists; the table is written by
    // btnBewaren.
    f.selectedGrid()->goBottom();
    drive.click(f, QStringLiteral("btnUit"));
    data::DataSession other(db);
    auto& held = other.select(klpx);
    held.setOrder(klpx.code);
    ASSERT_TRUE(held.seek(QStringLiteral("000004"), true));
    ASSERT_TRUE(held.tryLock());
    // The codes of the skipped customers follow the message on a new line.
    drive.expectMessage("Record wordt gewijzigd door een andere gebruiker !\n000004");
    drive.click(f, QStringLiteral("btnBewaren"));
    drive.verifyMessages();
    held.unlock();
    // A skipped customer does not hold up the rest: the others are stored and the form returns to
    // choosing.
    EXPECT_EQ(f.state(), ui::FormState::Choosing);
    auto flags = [this](const char* code) {
        return rows(klpx, "kl_cod", QString::fromLatin1(code))[0][klpx.kl_intresses].toStdString();
    };
    // ACME had no flags, so position 1 is padded with a blank. BETA went out and in again and
    // keeps its 011, flag 3 included.
    EXPECT_EQ(flags("000001"), " 1");
    EXPECT_EQ(flags("000002"), "011");
    EXPECT_EQ(flags("000004"), "011") << "skipped";

    // Only the customers of the agent.
    f.sel_agent = QStringLiteral("A9");
    // The interest is still 2. GAMMA is the one customer of agent A9 and lacks that interest, so
    // it appears among those not selected.
    drive.click(f, QStringLiteral("btnSelecteer"));
    EXPECT_EQ(names(f.selected()), QStringList {});
    EXPECT_EQ(names(f.notSelected()), (QStringList {"GAMMA"}));
    session::app().interests.clear();
}

// Record locks are part of these tests, so they run on each engine the environment offers.
INSTANTIATE_TEST_SUITE_P(Engines, InterestScreens, ::testing::ValuesIn(test::customerEngines()));

} // namespace
