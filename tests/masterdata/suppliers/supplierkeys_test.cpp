// The supplier form's keys into other tables: the postal code, the booking accounts and the purchase VAT
// code take only codes that exist, and the bank code completes the bank data.
#include "fixture.h"

#include "masterdata/module.h"
#include "masterdata/suppliers/supplierform.h"
#include "platform/ui/controls.h"
#include "routines/checks.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"

#include <QComboBox>
#include <QTabWidget>

using namespace orv;
using orv::masterdata::suppliers::SupplierForm;
using schema::lvpx;

namespace {

// Holds an open form on supplier 000007 together with one known row for each code table under
// test. The tests are parameterised, so they run once for each engine listed at the end.
class SupplierKeys : public test::SupplierEngines {
protected:
    void SetUp() override
    {
        SupplierEngines::SetUp();
        masterdata::registerForms();
        supplier("000007", "ACME");
        code(schema::popx, {{"po_num", "9300"}, {"po_nam", "AALST"}});
        code(schema::rkpx, {{"rk_cod", "440000"}, {"rk_oms", "LEVERANCIERS"}});
        code(schema::btwak, {{"btwa_cod", "21"}, {"btwa_oms", "Aankopen 21 %"}});
        code(schema::bic, {{"bi_nr", "363"}, {"bi_code", "BBRUBEBB"}, {"bi_bank", "ING Belgie"}});
        code(schema::ldpx, {{"ld_cod", "000060"}, {"ld_oms", "Duitsland"}, {"ld_btw", "DE"}});
        form = std::make_unique<SupplierForm>();
        // When an ASSERT fails in SetUp, GoogleTest skips the test body, so the tests can use form
        // without checking that it started.
        ASSERT_TRUE(form->start());
        form->resize(1000, 620);
        test::Driver::activate(*form);
    }
    void edit()
    {
        drive.key(*form, Qt::Key_F6);
        ASSERT_EQ(form->state(), ui::FormState::Edit);
    }
    void TearDown() override
    {
        // The form is destroyed before the base class takes down its part, the reverse of the
        // order in SetUp.
        form.reset();
        SupplierEngines::TearDown();
    }
    void page(const char* name)
    {
        // Pages are matched by object name; without a match the current page stays in front, and
        // the click that follows would look for its control there.
        auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("pages"));
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == QLatin1String(name))
                tabs->setCurrentIndex(i);
    }
    // Types into a control as the clerk does: click, select all, type, Tab.
    void retype(const char* control, const char* text)
    {
        drive.click(*form, QString::fromLatin1(control));
        drive.key(*form, Qt::Key_A, Qt::ControlModifier);
        drive.key(*form, Qt::Key_Delete);
        drive.type(*form, QString::fromUtf8(text));
        drive.key(*form, Qt::Key_Tab);
    }
    // Reads the record the form is holding, not the table, so a value can be checked before it is
    // saved. drive.text, by contrast, gives what a control displays.
    QString stored(const data::TextField& f) { return form->record()[f].trimmed(); }
    std::unique_ptr<SupplierForm> form;
};

TEST_P(SupplierKeys, UnknownCodesAreRefusedAndKnownOnesTaken)
{
    edit();
    struct Case {
        const char* page;
        const char* control;
        const char* unknown;
        const char* known;
        // Points at the field's descriptor in the schema, so one loop can read a different field
        // for each case.
        const data::TextField* field;
        const char* expected;
    };
    const std::vector<Case> cases {
        {"gegevens", "lv_pnr", "9999", "9300", &lvpx.lv_pnr, "9300"},
        {"boekhoudinfo", "lv_imp1", "zz", "440000", &lvpx.lv_imp1, "440000"},
        {"boekhoudinfo", "lv_rvc2", "99", "21", &lvpx.lv_rvc2, "21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        page(c.page);
        // The unknown code goes first, on a field that must keep the focus; the known one then has
        // to be accepted in the same control, which shows that a refusal does not block it.
        drive.expectMessage(QStringLiteral("Ongeldige invoer !"));
        retype(c.control, c.unknown);
        drive.verifyMessages();
        EXPECT_EQ(drive.focused(*form), QString::fromLatin1(c.control)) << "the focus stays";
        retype(c.control, c.known);
        EXPECT_EQ(stored(*c.field), QString::fromLatin1(c.expected));
    }
    // Neither text was typed. The town comes with postal code 9300 and the account name with
    // 440000, both from the rows added in SetUp.
    EXPECT_EQ(stored(lvpx.lv_wpl), QStringLiteral("AALST")) << "the code's town";
    EXPECT_EQ(drive.text(*form, "lv_imp1_oms"), QStringLiteral("LEVERANCIERS")) << "the account's name beside it";
    drive.key(*form, Qt::Key_PageDown);
    EXPECT_EQ(form->state(), ui::FormState::Browse);
}

TEST_P(SupplierKeys, TheBankCodeCompletesTheIbanTheBicAndTheBank)
{
    edit();
    page("betaalinfo");
    // A bank code that is not in the table fills nothing, not even the IBAN.
    retype("lv_bank", "001-0000000-76");
    // The number itself is valid, since 0010000000 leaves 76 modulo 97, so it raises no message.
    // What is lacking is a bank row for its first three digits, 001.
    EXPECT_TRUE(stored(lvpx.lv_iban).isEmpty());
    EXPECT_TRUE(stored(lvpx.lv_swift).isEmpty());

    retype("lv_bank", "");
    retype("lv_bank", "363-1234560-81");
    // The digits 363 find the bank row from SetUp. The expected IBAN is worked out by the routine,
    // and the next check spells out the account part so that the test does not rest on the routine
    // alone. For this account the check digits come to 36.
    EXPECT_EQ(stored(lvpx.lv_iban), routines::Reknr_to_Iban(QStringLiteral("BE"), QStringLiteral("363123456081")));
    EXPECT_TRUE(stored(lvpx.lv_iban).endsWith(QStringLiteral(" 3631 2345 6081")));
    EXPECT_EQ(stored(lvpx.lv_swift), QStringLiteral("BBRUBEBB"));
    EXPECT_EQ(stored(lvpx.lv_bankgeg1), QStringLiteral("ING Belgie"));
    EXPECT_EQ(drive.text(*form, "lv_swift"), QStringLiteral("BBRUBEBB"));

    // From the IBAN: the old number when it is empty, and the bank where it is empty.
    const QString iban = stored(lvpx.lv_iban);
    // The IBAN was copied first because the field itself is emptied below. The account and the BIC
    // are cleared so they can be filled again, while the bank gets a text of its own that must
    // survive.
    retype("lv_bank", "");
    retype("lv_swift", "");
    retype("lv_bankgeg1", "Eigen bank");
    retype("lv_iban", "");
    // The temporary byte array lives until the call has ended, and retype makes its own string
    // from it, so the pointer stays valid for as long as it is used.
    retype("lv_iban", iban.toLatin1().constData());
    EXPECT_EQ(stored(lvpx.lv_bank), QStringLiteral("363-1234560-81"));
    EXPECT_EQ(stored(lvpx.lv_swift), QStringLiteral("BBRUBEBB"));
    EXPECT_EQ(stored(lvpx.lv_bankgeg1), QStringLiteral("Eigen bank")) << "a bank typed stays";
}

TEST_P(SupplierKeys, TabPassesOverTheStatusListAndThePaymentFlags)
{
    edit();
    page("gegevens");
    drive.click(*form, QStringLiteral("lv_typ"));
    drive.key(*form, Qt::Key_Tab);
    // The checks say only where the focus must not land, so the control that does follow may
    // change without breaking them.
    EXPECT_NE(drive.focused(*form), QStringLiteral("lv_lvstatus"));
    page("betaalinfo");
    drive.click(*form, QStringLiteral("lv_betbalans"));
    drive.key(*form, Qt::Key_Tab);
    EXPECT_NE(drive.focused(*form), QStringLiteral("lv_rvl1"));
    EXPECT_NE(drive.focused(*form), QStringLiteral("lv_rvl2"));
}

// The countries are listed by their names in capitals, in name order.
TEST_P(SupplierKeys, TheCountriesAreListedByName)
{
    auto* land = dynamic_cast<ui::ComboBox*>(form->control(QStringLiteral("lv_lnd")));
    ASSERT_NE(land, nullptr);
    QStringList shown;
    for (int i = 0; i < land->combo()->count(); ++i)
        shown << land->combo()->itemText(i).trimmed();
    // Blank entries are dropped, as an empty line in the list is no country. DUITSLAND comes from
    // the row added in SetUp, so a further country added there changes the expected list too.
    shown.removeAll(QString());
    EXPECT_EQ(shown, (QStringList {"BELGIE", "DUITSLAND", "NEDERLAND"}));
}

// New brings the first page to the front, with the focus in the key.
TEST_P(SupplierKeys, ANewSupplierStartsOnTheFirstPage)
{
    // Starting from another page makes the check meaningful: the first page can be in front
    // afterwards only if F5 brought it there.
    page("boekhoudinfo");
    drive.key(*form, Qt::Key_F5);
    EXPECT_EQ(form->findChild<QTabWidget*>(QStringLiteral("pages"))->currentWidget()->objectName(),
              QStringLiteral("gegevens"));
    EXPECT_EQ(drive.focused(*form), QStringLiteral("lv_cod"));
}

// While browsing, the digits of a code typed on the form find that supplier.
TEST_P(SupplierKeys, TypingACodeWhileBrowsingFindsTheSupplier)
{
    supplier("000012", "BETA");
    drive.key(*form, Qt::Key_Home, Qt::ControlModifier);
    // The digits 1 and 2 together find 000012, so the code is completed with leading zeros. The 7
    // typed later finds 000007, which shows that Return ended the first entry and the new digit
    // does not extend it.
    drive.key(*form, Qt::Key_1);
    drive.key(*form, Qt::Key_2);
    drive.key(*form, Qt::Key_Return);
    EXPECT_EQ(form->shownKey(), QStringLiteral("000012"));
    drive.key(*form, Qt::Key_7);
    drive.key(*form, Qt::Key_Return);
    EXPECT_EQ(form->shownKey(), QStringLiteral("000007"));
}

// The lambda uses the parameter itself as the test's suffix. GoogleTest requires such names to be
// unique and made of letters, digits and underscores, which limits how an engine may be named.
INSTANTIATE_TEST_SUITE_P(Engines, SupplierKeys, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
