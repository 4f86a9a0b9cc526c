// The personnel form by keys: a new worker's defaults, the badge padded, a badge held by another refused,
// the account numbers kept.
#include "hours/personnel.h"
#include "hours/personnelform.h"

#include "driver.h"
#include "hoursfixture.h"

using namespace orv;
using orv::schema::f_pnpx;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

class Personnel : public test::HoursTest {
protected:
    void SetUp() override
    {
        HoursTest::SetUp();
        dossier->db->updateAll();
        worker(S("JAN"), S("JANSSENS JAN"), S("42"), "32.50");
        worker(S("PIET"), S("PEETERS PIET"), {}, "28.00");
        worker(S("AN"), S("DE SMET AN"), {}, "30.00");
    }
};

// Calls the two badge functions without the form; an empty refusal means that the worker may have
// the badge.
TEST_P(Personnel, ABadgeIsPaddedAndHeldByOneWorkerOnly)
{
    struct Case {
        const char *worker, *badge, *refusal;
    };
    // The short and the padded spelling of a badge must meet the same refusal, so the comparison
    // may not depend on how it was typed.
    const Case cases[] = {
        {"PIET", "42", "JANSSENS JAN heeft reeds deze badge-code !"},
        {"PIET", "000042", "JANSSENS JAN heeft reeds deze badge-code !"},
        {"JAN", "42", ""}, // its own badge
        {"AN", "", ""}, // no badge never conflicts, however many have none
        {"PIET", "43", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hours::badgeRefusal(s(), S(c.worker), S(c.badge)), S(c.refusal)) << c.worker << " " << c.badge;
    // The blank is dropped before the zeros are added, and an empty badge stays empty rather than
    // becoming six zeros.
    EXPECT_EQ(hours::padBadge(S(" 123")), S("000123"));
    EXPECT_EQ(hours::padBadge(S("")), QString());
}

// Enters a worker from the first key to the stored row: a taken badge first, which must keep the
// form in Edit, then a free one, with which the same record is saved.
TEST_P(Personnel, ANewWorkerStartsInServiceTodayAndABadgeOfAnotherIsRefused)
{
    test::Driver drive;
    hours::PersonnelForm form;
    ASSERT_TRUE(form.start());
    test::Driver::activate(form);
    drive.key(form, Qt::Key_F5);
    // Typed in lower case on purpose: the row is looked up below as KIM, with the name KIMPE KIM.
    drive.type(form, S("kim"));
    drive.key(form, Qt::Key_Return);
    drive.type(form, S("kimpe kim"));
    drive.click(form, S("pn_batch"));
    drive.type(form, S("42"));
    // Leaving the field pads the badge; the refusal comes only at the save with PageDown.
    drive.key(form, Qt::Key_Tab);
    EXPECT_EQ(drive.text(form, S("pn_batch")), S("000042"));
    // Announced before the key that brings it up, so that the driver knows the message when it
    // appears.
    drive.expectMessage(S("JANSSENS JAN heeft reeds deze badge-code !"));
    drive.key(form, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(form.state(), ui::FormState::Edit);
    drive.click(form, S("pn_batch"));
    drive.type(form, S("77"));
    drive.key(form, Qt::Key_Tab);
    // The two account numbers of the page "Andere" are kept with the worker.
    drive.key(form, Qt::Key_A, Qt::AltModifier);
    drive.click(form, S("pn_pensioen"));
    drive.type(form, S("BE68 5390 0754 7034"));
    drive.click(form, S("pn_bank"));
    drive.type(form, S("BE71 0961 2345 6769"));
    drive.key(form, Qt::Key_Tab);
    drive.key(form, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(drive.text(form, S("pn_bank")), S("BE71 0961 2345 6769"));

    // Stays an empty record when no KIM was stored; the assertion on the name then ends the test
    // before the other fields are compared.
    data::Record kim;
    for (const auto& r : rows(f_pnpx))
        if (r[f_pnpx.pn_code] == S("KIM"))
            kim = r;
    ASSERT_EQ(kim[f_pnpx.pn_naam], S("KIMPE KIM"));
    EXPECT_EQ(kim[f_pnpx.pn_batch], S("000077"));
    // Never typed: the date follows the fixture's clock, and the three values after it are
    // defaults of the form too.
    EXPECT_EQ(kim[f_pnpx.pn_indienst], monday());
    EXPECT_EQ(kim[f_pnpx.pn_burg], S("G"));
    EXPECT_EQ(kim[f_pnpx.pn_gesl], S("M"));
    EXPECT_EQ(kim[f_pnpx.pn_kwalif], S("5"));
    EXPECT_EQ(kim[f_pnpx.pn_pensioen], S("BE68 5390 0754 7034"));
    EXPECT_EQ(kim[f_pnpx.pn_bank], S("BE71 0961 2345 6769"));
}

// Runs the tests once per engine. The engine's name becomes the suffix of the test name, so it
// must be unique and of characters googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Engines, Personnel, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
