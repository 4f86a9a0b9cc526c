// Saving a customer: the VAT number's checks, a code another workstation took meanwhile, the contacts
// written as one set or not at all, the stamps of changed contacts, and the modal use by key inputs.
#include "fixture.h"

#include "framework/detailgrid.h"
#include "masterdata/customers/module.h"
#include "platform/data/connection.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"

using namespace orv;
using orv::masterdata::customers::CustomerForm;
using schema::klpx;

namespace {

// Drives the customer form by keys, as a clerk would, and checks both the form's state and the
// rows that end up stored. Tests first put rows straight into the tables, then open the form,
// press F6 to edit or F5 for a new customer, and save with Page Down; Browse afterwards means
// saved, Edit means refused. Notices gather in `notices`, while messages must be announced through
// `drive` before the key that raises them.
class CustomerSave : public test::CustomerDossier {
protected:
    void SetUp() override
    {
        CustomerDossier::SetUp();
        // The sink holds `this`, so it may not outlive the fixture. Empty texts are dropped, which
        // lets tests compare `notices` with an exact list.
        ui::setNoticeSink([this](const QString& text) {
            if (!text.isEmpty())
                notices << text;
        });
    }
    void TearDown() override
    {
        // Unhooked before the base class tears down, because the sink writes into this fixture's
        // list.
        ui::setNoticeSink(nullptr);
        CustomerDossier::TearDown();
    }
    void vatNumber(const char* code, const char* number)
    {
        // Writes past the form, so even a number the form would refuse can be stored. Nothing here
        // flushes the change: buffering is switched off so that setValue itself reaches the table.
        data::DataSession s(db);
        auto& a = s.select(klpx);
        a.setBuffering(data::Buffering::None);
        a.setOrder(klpx.code);
        ASSERT_TRUE(a.seek(QString::fromLatin1(code), true));
        a.setValue(klpx.kl_nbtw.index, Value(QString::fromLatin1(number)));
    }
    QStringList notices;
};

TEST_P(CustomerSave, ABelgianVatNumberMustBeValidAndASecondCustomerWithItIsNamed)
{
    customer("000007", "ACME");
    customer("000008", "ACME BIS");
    // Modulo 97: the first eight digits 04174971 leave 91, and 97 - 91 = 6, so the number must end
    // in 06; this one ends in 07.
    vatNumber("000007", "0417497107"); // wrong check digits
    vatNumber("000008", "0417.497.106");
    auto f = open();
    f->goTo(QStringLiteral("000007"));
    drive.key(*f, Qt::Key_F6);
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Edit) << "refused, though the field was never entered";
    EXPECT_EQ(notices, QStringList {"Ongeldig ondernemingsnummer"});

    // Corrected to the other customer's number, dots left out: saved, with a warning.
    f->record().set(klpx.kl_nbtw, QStringLiteral("0417497106"));
    // The record was changed behind the controls, so they are reloaded before the save.
    f->refreshControls();
    // The other customer's number is stored as 0417.497.106, so the comparison has to disregard
    // the dots. The warning does not stop the save.
    drive.expectMessage("Klant 8 ACME BIS heeft hetzelfde Ondernemingsnummer");
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    // Another country's number is not checked.
    vatNumber("000008", "12345");
    f->goTo(QStringLiteral("000008"));
    drive.key(*f, Qt::Key_F6);
    // 12345 would fail the Belgian check; the country code on the record is what exempts it.
    f->record().set(klpx.kl_eeg, QStringLiteral("NL"));
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    drive.verifyMessages();
}

TEST_P(CustomerSave, ACodeAnotherWorkstationStoredMeanwhileIsNeverWrittenOver)
{
    auto f = open();
    drive.key(*f, Qt::Key_F5);
    // Return on the empty key draws a number, 000001 in this still empty table.
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.type(*f, QStringLiteral("mijn klant"));
    // The row must arrive after the form drew 000001 and before the save; any earlier and the form
    // would open the existing customer instead.
    customer("000001", "ANDERE WERKPOST");
    drive.expectMessage("Klantnummer 000001 werd intussen door een andere gebruiker aangemaakt");
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(f->state(), ui::FormState::Edit) << "the entries stay on the form";
    EXPECT_EQ(f->record()[klpx.kl_opv].trimmed(), QStringLiteral("MIJN KLANT"));
    const auto stored = rows(klpx, "kl_cod", QStringLiteral("000001"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][klpx.kl_nam].trimmed(), QStringLiteral("ANDERE WERKPOST"));
}

TEST_P(CustomerSave, OpenedByAKeyInputWithoutCodeItMakesACustomerAndHandsBackItsCode)
{
    masterdata::customers::registerCustomerForms();
    // The script is set up before openModal, which comes back with the code only once the form is
    // done.
    test::ModalScript script([&](ui::FormWindow& w) {
        EXPECT_EQ(w.state(), ui::FormState::NewKey) << "a new customer at once";
        drive.key(w, Qt::Key_Return);
        drive.type(w, QStringLiteral("nieuw"));
        drive.key(w, Qt::Key_PageDown);
    });
    // An empty code together with true starts the form on a new customer.
    const Value code
        = ui::FormRegistry::instance().openModal(QStringLiteral("klanten"), {Value(QString()), Value(true)});
    EXPECT_EQ(code.text(), QStringLiteral("000001"));
    EXPECT_EQ(rows(klpx, "kl_cod", QStringLiteral("000001")).size(), 1u);
}

TEST_P(CustomerSave, ContactsAreWrittenAsOneSetOrNotAtAll)
{
    if (GetParam() != "sqlite")
        GTEST_SKIP() << "the failing insert is made with an SQLite trigger";
    customer("000007", "ACME");
    row(schema::f_kppx, {{"kp_ref", "000007"}, {"kp_cod", "000020"}, {"kp_nam", "Piet"}});
    // The trigger refuses one name only, so Piet's row could still be written; the save must
    // therefore undo whatever it did to the set before the refusal.
    db->connection().exec(QStringLiteral("CREATE TRIGGER refuse_contact BEFORE INSERT ON f_kppx "
                                         "WHEN NEW.kp_nam = 'Weigering' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto f = open();
    f->goTo(QStringLiteral("000007"));
    drive.key(*f, Qt::Key_F6);
    drive.key(*f, Qt::Key_K, Qt::AltModifier);
    // Adds a contact line and types the name the trigger refuses.
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    drive.type(*f, QStringLiteral("Weigering"));
    drive.key(*f, Qt::Key_Tab);
    drive.expectMessage("Een detaillijn kon niet worden weggeschreven");
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(f->state(), ui::FormState::Edit);
    const auto stored = rows(schema::f_kppx, "kp_ref", QStringLiteral("000007"));
    ASSERT_EQ(stored.size(), 1u) << "the stored contacts stay as they were";
    EXPECT_EQ(stored[0][schema::f_kppx.kp_nam].trimmed(), QStringLiteral("Piet"));
}

TEST_P(CustomerSave, FlaggedContactsAreStampedAtTheSaveAndOnlyThose)
{
    customer("000007", "ACME");
    row(schema::f_kppx, {{"kp_ref", "000007"}, {"kp_cod", "000020"}, {"kp_nam", "Piet"}, {"kp_userw", "OLD"}});
    row(schema::f_kppx, {{"kp_ref", "000007"}, {"kp_cod", "000040"}, {"kp_nam", "Anna"}, {"kp_userw", "OLD"}});
    CustomerForm::Switches flagged;
    // With this switch a changed contact is only flagged while editing, and its user and time are
    // filled in by the save.
    flagged.contactenMaltern = true;
    auto f = open(flagged);
    f->goTo(QStringLiteral("000007"));
    drive.key(*f, Qt::Key_F6);
    drive.key(*f, Qt::Key_K, Qt::AltModifier);
    drive.click(*f, QStringLiteral("kp_tel"));
    drive.type(*f, QStringLiteral("03 123 45 67"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(*f, "kp_userw"), QStringLiteral("OLD")) << "not stamped before the save";
    // The clock moves between the edit and the save, so a stamp equal to this time can only come
    // from the save.
    clock::set(QDateTime(QDate(2026, 3, 3), QTime(8, 0)));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    for (const auto& c : rows(schema::f_kppx, "kp_ref", QStringLiteral("000007"))) {
        // Only Piet, 000020, had his phone changed: he gets JD and the new time, while Anna keeps
        // OLD. The flag is down on both rows afterwards.
        const bool touched = c[schema::f_kppx.kp_cod] == QLatin1String("000020");
        EXPECT_EQ(c[schema::f_kppx.kp_userw].trimmed(), touched ? QStringLiteral("JD") : QStringLiteral("OLD"));
        EXPECT_EQ(c[schema::f_kppx.kp_datw] == clock::now(), touched);
        EXPECT_FALSE(c[schema::f_kppx.kp_gewijzigd]);
    }
}

TEST_P(CustomerSave, ADrawnCodeThatExistsOpensThatCustomerAndAnInvalidNumberKeepsTheField)
{
    customer("000001", "ACME");
    QStringList givenBack;
    // The hook is static and refers to a local list, so it is emptied again further down, before
    // the list goes out of scope.
    framework::KeyInput::giveBackNumber = [&](const QString&, const QString& key) { givenBack << key; };
    auto f = open();
    drive.key(*f, Qt::Key_F5);
    // The first number drawn is 000001, which the row above already uses.
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_FALSE(f->creating()) << "the existing customer is edited";
    EXPECT_EQ(f->code(), QStringLiteral("000001"));
    EXPECT_EQ(givenBack.size(), 1) << "the drawn number goes back";
    framework::KeyInput::giveBackNumber = {};

    drive.click(*f, QStringLiteral("Btwnr"));
    drive.type(*f, QStringLiteral("0417.497.107"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("Btwnr")) << "an invalid Belgian number keeps the focus";
    // Exactly one notice: leaving the field must not report the same number twice.
    EXPECT_EQ(notices, QStringList {"Ongeldig ondernemingsnummer"});
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomerSave, ::testing::ValuesIn(test::customerEngines()));

} // namespace
