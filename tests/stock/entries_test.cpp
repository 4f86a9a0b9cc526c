// A register that dies while a ticket is being entered: at the next start what the ticket's lines booked goes
// back, its lines and its header go and its number is handed out again.
#include "screens.h"

#include "documents/entries.h"
#include "framework/dataform.h"
#include "routines/numbering.h"
#include "schema/counter.h"
#include "schema/documents.h"
#include "schema/shell.h"
#include "session/app.h"

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

class TicketEntry : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        article("BIER", "2", "3");
        add(users, {{"us_naam", "AN"}, {"us_init", "AN"}});
    }
};

TEST_P(TicketEntry, ATicketLeftHalfTypedByADeadRegisterIsUndoneAtTheNextStart)
{
    auto& f = open("kassa");
    drive.key(f, Qt::Key_F5);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    fill(f, "kh_klant", "");
    fill(f, "kd_grc", QStringLiteral("DRANKEN"));
    fill(f, "kd_art", QStringLiteral("BIER"));
    fill(f, "kd_aant", QStringLiteral("3"));
    ASSERT_EQ(stock("BIER"), d("97"));
    EXPECT_EQ(documents::recoverEntries(session::app().data()), 0) << "a register at work is left alone";

    // The register dies: its locks go with it.
    auto& form = dynamic_cast<framework::DataForm&>(f);
    form.dataSession().database().releaseAll(&form.dataSession());
    EXPECT_EQ(documents::recoverEntries(session::app().data()), 1);
    EXPECT_EQ(stock("BIER"), d("100"));
    EXPECT_EQ(count(f_kdpx), 0);
    EXPECT_EQ(count(f_khpx), 0);
    EXPECT_EQ(count(docentry), 0);
    EXPECT_EQ(routines::NieuwNummer(session::app().data(), QStringLiteral("KAS")), 1) << "the number is free again";
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketEntry, ::testing::ValuesIn(test::engines()));

} // namespace
