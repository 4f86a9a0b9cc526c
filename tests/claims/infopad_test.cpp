/*
 * Exercises the exchange of a claim's calculation as one string of @-separated items, in both
 * directions. Making a string starts from the claim and its dosauxst lines; reading one writes to
 * dossiers2 and to the dosauxgb, dosauxst and dosauxns tables. The map built by the fixture
 * decides which claim fields take part, and the separator given to the Infopad decides how
 * decimals are written. Refused input must leave the stored values as they were.
 */
#include "claims.h"

#include "claims/infopad.h"
#include "schema/claims.h"

namespace orv::test {
namespace {

TEST(InfopadItems, ReadkeyTakesTheFirstItemOff)
{
    // The @ that closes a value also opens the next item, so after K is taken off the rest still
    // begins with @.
    QString text = QStringLiteral("@K@E000123@M5@A 12@");
    QString code;
    QString value;
    ASSERT_TRUE(claims::readkey(text, code, value));
    EXPECT_EQ(code, QStringLiteral("K"));
    EXPECT_EQ(value, QStringLiteral("E000123"));
    EXPECT_EQ(text, QStringLiteral("@M5@A 12@"));
    // Without a leading @ there is no item. Code and value still hold K and E000123 from the call
    // above, so this also shows that a failed call empties them.
    QString plain = QStringLiteral("K@1@");
    EXPECT_FALSE(claims::readkey(plain, code, value));
    EXPECT_TRUE(code.isEmpty() && value.isEmpty());
}

class InfopadTest : public ClaimsTest {
protected:
    // Two rows are marked audatex and the third is not. A3 is there to be left out: its plate,
    // 1ABC, must not turn up in the string that make returns.
    claims::FieldMap map()
    {
        claims::FieldMapRow parts = exported(QStringLiteral("A1"), QStringLiteral(".ds_uonderdelen"));
        parts.audatex = true;
        claims::FieldMapRow model = exported(QStringLiteral("A2"), QStringLiteral(".ds_atypemodel"));
        model.audatex = true;
        claims::FieldMapRow notCalc = exported(QStringLiteral("A3"), QStringLiteral(".ds_vplaat"));
        return {parts, model, notCalc};
    }
};

TEST_P(InfopadTest, TheFileCarriesTheKeyTheCalculationFieldsAndLinesInTheWorkstationsDecimals)
{
    claims::Infopad pad(*session, map(), QLatin1Char(','));
    add(schema::dosauxst,
        {{"au_dossier", "000123"},
         {"au_det", "000020"},
         {"au_bewerking", "RP"},
         {"au_index", "0101"},
         {"au_ae", "10"},
         {"au_prond", "3.5"}});
    const auto d = claim(QStringLiteral("000123"),
                         {{"ds_ibstexp", "E"},
                          {"ds_uonderdelen", Decimal::of("12.5")},
                          {"ds_atypemodel", "golf@7"},
                          {"ds_vplaat", "1ABC"}});
    // The amount 12.5 gets two decimals and a comma, and golf@7 becomes GOLF^7 because an @ inside
    // a value would end its item. The N1 values stand at fixed places, so the blanks between 10
    // and 0 are part of the format.
    EXPECT_EQ(pad.make(d), QStringLiteral("@K@E000123@A1@12,50@A2@GOLF^7@N1@RP 010110     0@N3@3,5@"));
}

TEST_P(InfopadTest, ReadingReplacesTheCalculationAndStoresAmountsWithAPoint)
{
    claim(QStringLiteral("000123"), {{"ds_ibstexp", "E"}});
    // Two older rows for the same dossier. Reading must remove both: the single row found
    // afterwards has number 000020 again, with the new value.
    add(schema::dosauxgb, {{"au_dossier", "000123"}, {"au_det", "000020"}, {"au_code", "ZZ"}});
    add(schema::dosauxgb, {{"au_dossier", "000123"}, {"au_det", "000040"}, {"au_code", "YY"}});
    claims::Infopad pad(*session, map(), QLatin1Char(','));
    // The line break in front of A2 falls in the middle of the string and must not become part of
    // the code. Amounts come in with a comma as well as with a point (9.25).
    ASSERT_TRUE(
        pad.read(QStringLiteral("@K@E000123@A1@12,50@\r\nA2@GOLF@N1@RP 0101  10  0@N3@3,5@N5@9.25@M5@A 12,5@N4@7@"
                                "P1@NS 9001  25,00@P2@BUMPER@P5@2    01 3@P1@NS 9002  10,00@P5@   0   0A@")));
    EXPECT_TRUE(pad.shown().isEmpty());
    auto& d2 = session->select(schema::dossiers2);
    ASSERT_TRUE(d2.seek(schema::dossiers2.code, QStringLiteral("000123"), true));
    EXPECT_EQ(d2[schema::dossiers2.ds_uonderdelen].toString(2), QStringLiteral("12.50"));
    EXPECT_EQ(d2[schema::dossiers2.ds_atypemodel], QStringLiteral("GOLF"));
    const auto gb = rows(schema::dosauxgb);
    ASSERT_EQ(gb.size(), 1U);
    // Read as "12,5" and stored with a point, whatever separator the workstation uses.
    EXPECT_EQ(gb[0][schema::dosauxgb.au_waarde], QStringLiteral("12.5"));
    EXPECT_EQ(gb[0][schema::dosauxgb.au_det], QStringLiteral("000020"));
    const auto st = rows(schema::dosauxst);
    ASSERT_EQ(st.size(), 1U);
    EXPECT_EQ(st[0][schema::dosauxst.au_prond], QStringLiteral("3.5"));
    EXPECT_EQ(st[0][schema::dosauxst.au_prae], QStringLiteral("9.25"));
    // The N4 item comes after the M5 item, no longer next to the N1 line, and the line's au_prperc
    // stays empty.
    EXPECT_EQ(st[0][schema::dosauxst.au_prperc], QString());
    const auto ns = rows(schema::dosauxns);
    ASSERT_EQ(ns.size(), 2U);
    EXPECT_EQ(ns[0][schema::dosauxns.au_prijs], QStringLiteral("25.00"));
    EXPECT_EQ(ns[0][schema::dosauxns.au_oms], QStringLiteral("BUMPER"));
    EXPECT_EQ(ns[0][schema::dosauxns.au_aeklas], QStringLiteral("3"));
    // Work units written blank ("   0") keep the wear and the class at their places.
    EXPECT_EQ(ns[1][schema::dosauxns.au_ae], QStringLiteral("0"));
    EXPECT_EQ(ns[1][schema::dosauxns.au_sleet], QStringLiteral("0"));
    EXPECT_EQ(ns[1][schema::dosauxns.au_aeklas], QStringLiteral("A"));

    // Without global codes the calculation is stored all the same, with a warning.
    ASSERT_TRUE(pad.read(QStringLiteral("@K@E000123@N1@RP 0101@")));
    EXPECT_EQ(pad.shown().last(), QStringLiteral("Opgelet! Er werden geen globale codes gedefineerd"));
    EXPECT_TRUE(rows(schema::dosauxgb).empty());
    EXPECT_EQ(rows(schema::dosauxst).size(), 1U);
}

TEST_P(InfopadTest, ABadFileOrALockedDossierStoresNothing)
{
    claim(QStringLiteral("000123"), {{"ds_atypemodel", "OUD"}});
    claims::Infopad pad(*session, map(), QLatin1Char('.'));
    // There is no K item to name a dossier, so the A2 value has nowhere to go and the whole string
    // is refused.
    EXPECT_FALSE(pad.read(QStringLiteral("@A2@NIEUW@")));
    EXPECT_EQ(pad.shown().last(), QStringLiteral("Ongeldig infopad bestand"));

    // A second session on the same database plays another user and holds the lock on the dossier,
    // so a well-formed string is refused too.
    data::DataSession other(db);
    auto& held = other.select(schema::dossiers);
    ASSERT_TRUE(held.seek(schema::dossiers.code, QStringLiteral("000123"), true));
    ASSERT_TRUE(held.tryLock());
    EXPECT_FALSE(pad.read(QStringLiteral("@K@E000123@A2@NIEUW@M5@A 1@")));
    EXPECT_EQ(pad.shown().last(), QStringLiteral("Dossier ongeldig of ingebruik : 000123"));
    held.unlock();
    auto& d2 = session->select(schema::dossiers2);
    ASSERT_TRUE(d2.seek(schema::dossiers2.code, QStringLiteral("000123"), true));
    // Neither NIEUW value got through: the lock on the dossiers record also keeps the dossiers2
    // fields from being written.
    EXPECT_EQ(d2[schema::dossiers2.ds_atypemodel], QStringLiteral("OUD"));
    EXPECT_TRUE(rows(schema::dosauxgb).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, InfopadTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test
