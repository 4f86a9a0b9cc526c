// The one-off conversion of an older dossier: VAT numbers, status and e-mail addresses, and a second run that
// changes nothing.
#include "fixture.h"

#include "schema/customers.h"
#include "schema/suppliers.h"
#include "shell/admin/conversion.h"

using namespace orv;
using namespace orv::shell::admin;

namespace {

TEST(Conversion, TheRulesOfOneValue)
{
    struct Case {
        const char* country;
        const char* vat;
        const char* expected;
    };
    // Nine digits from Belgium get a leading zero. Blanks around the number and inside the country
    // code do not count, so "B E" is taken as BE. A number with points, a number from another
    // country and one that already has ten digits stay as they are.
    for (const Case c : {Case {"BE", " 123456749 ", "0123456749"}, Case {"B E", "123456749", "0123456749"},
                         Case {"BE", "123.456.749", "123.456.749"}, Case {"NL", "123456749", "123456749"},
                         Case {"BE", "0123456749", "0123456749"}})
        EXPECT_EQ(enterpriseNumber(QString::fromUtf8(c.country), QString::fromUtf8(c.vat)),
                  QString::fromUtf8(c.expected))
            << c.country << " " << c.vat;
    EXPECT_EQ(mailtoAddress(QStringLiteral(" jan@firma.be "), 50), QStringLiteral("MAILTO:jan@firma.be"));
    // The prefix is recognised in small letters too; otherwise it would be put before the address
    // twice.
    EXPECT_EQ(mailtoAddress(QStringLiteral("mailto:jan@firma.be"), 50), QStringLiteral("mailto:jan@firma.be"));
    EXPECT_EQ(mailtoAddress(QString(), 50), QString());
    // 36 letters and the 9 characters of "@firma.be" make 45. With the 7 of "MAILTO:" that is 52,
    // too long for 50 but not for 100.
    const QString long45 = QString(36, QLatin1Char('a')) + QStringLiteral("@firma.be");
    EXPECT_EQ(mailtoAddress(long45, 50), long45) << "an address that would not fit stays whole";
    EXPECT_EQ(mailtoAddress(long45, 100), QStringLiteral("MAILTO:") + long45);
}

class ConversionTest : public test::AdminEngineTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // These four tables are not among those AdminTest puts in the dictionary, so they are made
        // here in the test's database.
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &schema::klpx, &schema::lvpx, &schema::f_kppx, &schema::f_kplvpx})
            db->updateStructure(*t);
    }
};

TEST_P(ConversionTest, OkConvertsEveryTableOnceAndASecondRunChangesNothing)
{
    using schema::klpx;
    using schema::lvpx;
    data::DataSession s(db);
    {
        // The customer gets no status and the supplier gets B: an empty status must become G, a
        // filled one must stay.
        data::Record k(klpx);
        k.set(klpx.kl_eeg, QStringLiteral("BE"));
        k.set(klpx.kl_nbtw, QStringLiteral("123456749"));
        k.set(klpx.kl_email, QStringLiteral("jan@firma.be"));
        s.select(klpx).appendRecord(k);
        data::Record l(lvpx);
        l.set(lvpx.lv_eeg, QStringLiteral("BE"));
        l.set(lvpx.lv_nbtw, QStringLiteral("987654321"));
        l.set(lvpx.lv_lvstatus, QStringLiteral("B"));
        // 44 characters and the 7 of the prefix make 51, one more than fits.
        l.set(lvpx.lv_email, QString(44, QLatin1Char('x')));
        s.select(lvpx).appendRecord(l);
        data::Record c(schema::f_kplvpx);
        c.set(schema::f_kplvpx.kp_email, QStringLiteral("piet@lev.be"));
        s.select(schema::f_kplvpx).appendRecord(c);
    }
    auto* form = ui::FormRegistry::instance().open(QStringLiteral("convers_btw"));
    ASSERT_TRUE(form);
    drive.key(*form, Qt::Key_Return);
    EXPECT_TRUE(form == nullptr || !ui::FormRegistry::instance().isOpen(QStringLiteral("convers_btw")));

    // A new data session reads back what was stored, apart from the session that wrote the rows.
    data::DataSession check(db);
    auto& k = check.select(klpx);
    k.goTop();
    EXPECT_EQ(k[klpx.kl_nbtw], QStringLiteral("0123456749"));
    EXPECT_EQ(k[klpx.kl_klstatus], QStringLiteral("G"));
    EXPECT_EQ(k[klpx.kl_email], QStringLiteral("MAILTO:jan@firma.be"));
    auto& l = check.select(lvpx);
    l.goTop();
    EXPECT_EQ(l[lvpx.lv_nbtw], QStringLiteral("0987654321"));
    EXPECT_EQ(l[lvpx.lv_lvstatus], QStringLiteral("B"));
    EXPECT_EQ(l[lvpx.lv_email], QString(44, QLatin1Char('x'))) << "50 characters would cut it";
    auto& c = check.select(schema::f_kplvpx);
    c.goTop();
    EXPECT_EQ(c[schema::f_kplvpx.kp_email], QStringLiteral("MAILTO:piet@lev.be"));

    // Zero means that nothing was changed. The supplier's address still lacks its prefix after the
    // first run, but since it cannot take one it must not count as a change.
    EXPECT_EQ(convertOldDossier(check), 0);
}

// Each test runs once per engine: on SQLite, and on PostgreSQL when ORV_TEST_PG is set.
INSTANTIATE_TEST_SUITE_P(Engines, ConversionTest, ::testing::ValuesIn(test::adminEngines()));

} // namespace
