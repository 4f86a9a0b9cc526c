/*
 * Tests currency conversion against rate rows with a date, fixed euro rates and the settings that
 * name the standard currency. The fixture fills the currency table and pins the clock; each test
 * adds the rate rows it needs and calls the routines through small helpers. A missing rate gives
 * 0, while an invalid standard currency gives no value and leaves a message, and the tests keep
 * these two results apart. Every test runs once for each database engine.
 */
#include "firm.h"

#include "platform/base/clock.h"
#include "routines/currency.h"
#include "routines/report.h"
#include "schema/codes.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

using namespace orv;
using namespace orv::routines;
using namespace orv::schema;

namespace {

class CurrencyTest : public orv::test::FirmTest {
protected:
    void SetUp() override
    {
        FirmTest::SetUp();
        // The last message outlives a test, so it is cleared before the checks that expect it to
        // be empty.
        clearReported();
        // A fixed day keeps results independent of the day on which the tests run; TearDown gives
        // the clock back.
        clock::set(QDateTime(QDate(2026, 6, 10), QTime(8, 0)));
        settings.munt = QStringLiteral("EUR");
        settings.muntafk = QStringLiteral("EUR");
        add(mntpx, {{"mt_cod", "EUR"}, {"mt_munt", "EUR"}, {"mt_euro", 1}});
        add(mntpx, {{"mt_cod", "BEF"}, {"mt_munt", "BEF"}, {"mt_euro", Decimal::of("40.3399")}});
        add(mntpx, {{"mt_cod", "NLG"}, {"mt_munt", "NLG"}, {"mt_euro", Decimal::of("2.20371")}});
        // The dollar has no fixed euro rate on purpose; the test of Euro needs a known currency
        // without one.
        add(mntpx, {{"mt_cod", "USD"}, {"mt_munt", "USD"}});
    }
    void TearDown() override
    {
        clock::reset();
        FirmTest::TearDown();
    }
    // A row carries two coefficients: ks_coef is used against a franc base and ks_coef2 against a
    // euro base, with the exceptions shown in the cases below.
    void rate(const char* currency, QDate date, const char* coef, const char* coef2)
    {
        add(koersen,
            {{"ks_munt", currency},
             {"ks_dat", date},
             {"ks_coef", Decimal::of(coef)},
             {"ks_coef2", Decimal::of(coef2)}});
    }
    // With toBase the amount is in the given currency and the result in the base currency; without
    // it the conversion runs the other way.
    std::optional<Decimal> prMunt(const char* currency, const char* amount, bool toBase = false, QDate date = {})
    {
        return PrMunt(*session, settings, date, QString::fromLatin1(currency), Decimal::of(amount), toBase);
    }

    CurrencySettings settings;
};

TEST_P(CurrencyTest, TheRateOfADateIsTheLatestRowOnOrBeforeItElseTheEarliest)
{
    // GBP and ZAR sort on either side of USD, so a search that runs past the dollar rows would end
    // on another currency's row.
    rate("GBP", QDate(2026, 1, 1), "0", "0.8");
    rate("USD", QDate(2026, 3, 1), "0", "1.1");
    rate("USD", QDate(2026, 6, 1), "0", "1.2");
    rate("ZAR", QDate(2026, 1, 1), "0", "20");
    struct Case {
        const char* currency;
        QDate date;
        std::optional<QDate> row;
    };
    // 1 February lies before the first dollar rate and takes the earliest, that of 1 March. A day
    // with a rate of its own uses that rate, and CHF has no rows at all.
    const Case cases[] = {
        {"USD", QDate(2026, 4, 15), QDate(2026, 3, 1)}, {"USD", QDate(2026, 6, 1), QDate(2026, 6, 1)},
        {"USD", QDate(2026, 2, 1), QDate(2026, 3, 1)},  {"USD", QDate(2027, 1, 1), QDate(2026, 6, 1)},
        {"GBP", QDate(2025, 1, 1), QDate(2026, 1, 1)},  {"ZAR", QDate(2030, 1, 1), QDate(2026, 1, 1)},
        {"CHF", QDate(2026, 4, 1), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + c.date.toString(Qt::ISODate).toStdString());
        const auto found = findRate(*session, c.date, QString::fromLatin1(c.currency));
        ASSERT_EQ(found.has_value(), c.row.has_value());
        if (found)
            EXPECT_EQ(found->date, *c.row);
    }
    // On 15 April the rate of March counts: 110 / 1.1 = 100.
    EXPECT_EQ(prMunt("USD", "110", true, QDate(2026, 4, 15)), Decimal(100));
    EXPECT_EQ(PrMuntCoef(*session, settings, QDate(2026, 6, 2), QStringLiteral("USD")), Decimal::of("1.2"));

    // Of two rates of one day the first entered counts.
    rate("USD", QDate(2026, 6, 1), "0", "1.3");
    EXPECT_EQ(PrMuntCoef(*session, settings, QDate(2026, 6, 1), QStringLiteral("USD")), Decimal::of("1.2"));

    // A currency whose last rate is on or before the day, or that has none, is looked up in one read (the
    // caller's own area stays where it stands).
    session->select(mntpx);
    // This is a reference to the running counters, so reading it again after the lookup shows how
    // many statements it took.
    const auto& counts = db->connection().activity;
    for (const auto& [currency, date] :
         {std::pair {"USD", QDate(2027, 1, 1)}, {"CHF", QDate(2026, 4, 1)}, {"ZAR", QDate(2030, 1, 1)}}) {
        const qint64 before = counts.statements;
        findRate(*session, date, QString::fromLatin1(currency));
        EXPECT_EQ(counts.statements - before, 1) << currency;
    }
}

TEST_P(CurrencyTest, ConversionsByTheStandardCurrencyAndTheChangeover)
{
    struct Case {
        bool eurodos;
        const char* base;
        const char* coef;
        const char* coef2;
        bool toBase;
        const char* amount;
        const char* result;
        const char* rateOfRow;
    };
    // To the base, ks_coef multiplies (100 x 40.3399 = 4033.99) and ks_coef2 divides (110 / 1.1 =
    // 100); from the base it is the reverse. Results are rounded to four decimals with a half
    // going away from zero, so -2.00005 becomes -2.0001.
    const Case cases[] = {
        {false, "BEF", "40.3399", "0", true, "100", "4033.99", "40.3399"},
        {false, "BEF", "40.3399", "0", false, "4033.99", "100", "40.3399"},
        {true, "BEF", "40.3399", "1.1", true, "100", "4033.99", "40.3399"},
        {true, "EUR", "0", "1.1", true, "110", "100", "1.1"},
        {true, "EUR", "0", "1.1", false, "100", "110", "1.1"},
        // Rate screens store only the euro coefficient: a euro base converts by it without the changeover.
        {false, "EUR", "0", "1.1", true, "110", "100", "1.1"},
        {false, "EUR", "0", "1.1", false, "100", "110", "1.1"},
        {false, "EUR", "0", "3", true, "1", "0.3333", "3"},
        {false, "EUR", "0", "1", true, "1.00005", "1.0001", "1"},
        {false, "EUR", "0", "1", true, "-2.00005", "-2.0001", "1"},
        // A needed coefficient of 0 is no rate: 0, and the rate 1.
        {false, "BEF", "0", "1.1", true, "100", "0", "1"},
        {true, "EUR", "40", "0", true, "100", "0", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.amount + (c.toBase ? " to base" : " from base"));
        // The rows of the previous case have to go: all cases use the same day, and of two rates
        // of one day the first entered would win.
        db->zap(koersen);
        rate("USD", QDate(2026, 1, 1), c.coef, c.coef2);
        settings.eurodos = c.eurodos;
        settings.muntafk = QString::fromLatin1(c.base);
        settings.munt = settings.muntafk;
        EXPECT_EQ(prMunt("USD", c.amount, c.toBase), Decimal::of(c.result));
        EXPECT_EQ(PrMuntCoef(*session, settings, {}, QStringLiteral("USD")), Decimal::of(c.rateOfRow));
    }
    // A coefficient of 0 is an ordinary outcome and must not be reported as an error.
    EXPECT_FALSE(lastError().has_value());
    EXPECT_TRUE(lastMessage().isEmpty());
}

TEST_P(CurrencyTest, TheSettingsOfTheDossierChooseTheCoefficient)
{
    // A euro firm whose euro row still holds its franc rate: only the changeover setting keeps prices whole.
    rate("EUR", QDate(2002, 1, 1), "40.3399", "1");
    // These settings are shared by the whole process, so the old values are kept and put back at
    // the end for the tests that follow.
    const QString munt = session::msys()[session::ms.ms_munt];
    const QString muntafk = session::msys()[session::ms.ms_muntafk];
    session::msys().set(session::ms.ms_munt, QStringLiteral("EUR"));
    session::msys().set(session::ms.ms_muntafk, QStringLiteral("EUR"));
    for (const bool eurodos : {false, true}) {
        session::sysvar().set(session::sv.eurodos, eurodos);
        const CurrencySettings system = systemCurrencySettings();
        EXPECT_EQ(system.eurodos, eurodos);
        // Without the changeover the euro row's ks_coef is not 0 and is used: 6.41 / 40.3399 =
        // 0.1589. With it ks_coef2 is 1 and the price stays 6.41.
        EXPECT_EQ(PrMunt(*session, system, {}, QStringLiteral("EUR"), Decimal::of("6.41")),
                  eurodos ? Decimal::of("6.41") : Decimal::of("0.1589"));
    }
    session::sysvar().set(session::sv.eurodos, false);
    session::msys().set(session::ms.ms_munt, munt);
    session::msys().set(session::ms.ms_muntafk, muntafk);
}

TEST_P(CurrencyTest, WithoutRateRowsTheBaseIsItselfAndOtherCurrenciesAreZero)
{
    // The base currency needs no rate row, but its amount is still rounded to four decimals in
    // both directions.
    EXPECT_EQ(prMunt("EUR", "12.34567"), Decimal::of("12.3457"));
    EXPECT_EQ(prMunt("EUR", "12.34567", true), Decimal::of("12.3457"));
    EXPECT_EQ(prMunt("USD", "12.5"), Decimal(0));
    EXPECT_EQ(prMunt("", "12.34567"), Decimal::of("12.34567")) << "an empty currency is not rounded";
    EXPECT_EQ(PrMuntCoef(*session, settings, {}, QStringLiteral("USD")), Decimal(1));
    EXPECT_EQ(PrMuntCoef(*session, settings, {}, QString()), Decimal(1));
}

TEST_P(CurrencyTest, AnInvalidStandardCurrencyGivesNoAmountAndSaysWhy)
{
    rate("USD", QDate(2026, 1, 1), "40", "1.1");
    settings.eurodos = true;
    settings.muntafk = QStringLiteral("USD");
    // No value at all, unlike the 0 for a missing rate: the dollar has a usable row here but
    // cannot serve as the standard currency.
    EXPECT_EQ(prMunt("USD", "10"), std::nullopt);
    EXPECT_EQ(lastMessage(), QStringLiteral("Ongeldige standaardmunt facturatie"));
    EXPECT_EQ(PrMuntCoef(*session, settings, {}, QStringLiteral("USD")), std::nullopt);

    settings.boek = true;
    // In bookkeeping mode muntbh takes the place of muntafk. A code missing from the currency
    // table and a known but unsuitable one give different messages.
    settings.muntbh = QStringLiteral("ZZZ"); // no such currency
    EXPECT_EQ(prMunt("USD", "10"), std::nullopt);
    EXPECT_EQ(lastMessage(), QStringLiteral("Onbekende standaardmunt boekhouding"));
    settings.muntbh = QStringLiteral("USD");
    EXPECT_EQ(prMunt("USD", "10"), std::nullopt);
    EXPECT_EQ(lastMessage(), QStringLiteral("Ongeldige standaardmunt boekhouding"));
    settings.muntbh = QStringLiteral("BEF"); // the bookkeeping's currency decides in bookkeeping mode
    // 10 x 40 = 400, although muntafk still holds the invalid USD.
    EXPECT_EQ(prMunt("USD", "10", true), Decimal(400));
}

TEST_P(CurrencyTest, FixedEuroRatesAndPrintingInTheSecondCurrency)
{
    EXPECT_EQ(Euro(*session, QStringLiteral("BEF")), Decimal::of("40.3399"));
    // The flag set to true goes from euro to the currency (times 40.3399), and false goes back to
    // euro.
    EXPECT_EQ(Euro(*session, QStringLiteral("BEF"), Decimal::of("100"), true), Decimal::of("4033.99"));
    EXPECT_EQ(Euro(*session, QStringLiteral("BEF"), Decimal::of("4033.99"), false), Decimal(100));
    EXPECT_EQ(Euro(*session, QStringLiteral("CHF"), Decimal(5)), Decimal(0));
    // CHF is not in the currency table and gives 0 silently. This has to be checked before the
    // dollar call, which does leave a message.
    EXPECT_TRUE(lastMessage().isEmpty());
    EXPECT_EQ(Euro(*session, QStringLiteral("USD"), Decimal(5)), Decimal(0));
    EXPECT_EQ(lastMessage(), QStringLiteral("opgelet : eurokoers niet ingevuld bij munt USD"));
    // The amount goes through the euro, and that step is rounded to four decimals: 1000 / 40.3399
    // = 24.7894, times 2.20371 = 54.6286. Without the rounding in between the result would end in
    // 5.
    EXPECT_EQ(PCMnt2Mnt(*session, QStringLiteral("BEF"), QStringLiteral("NLG"), Decimal(1000)), Decimal::of("54.6286"));
    // The same currency on both sides returns the amount untouched, with all its decimals.
    EXPECT_EQ(PCMnt2Mnt(*session, QStringLiteral("BEF"), QStringLiteral("BEF"), Decimal::of("1.23456")),
              Decimal::of("1.23456"));

    settings.munt2 = QStringLiteral("BEF");
    // A second price makes sense only in a currency other than the one already printed, so BEF
    // gets none while the base currency does.
    EXPECT_FALSE(Afdruk2Prijs(*session, settings, QStringLiteral("BEF")));
    EXPECT_TRUE(Afdruk2Prijs(*session, settings, QStringLiteral("EUR")));
    EXPECT_FALSE(Afdruk2Prijs(*session, settings, QStringLiteral("USD")));
    settings.euro = true;
    // The euro setting extends the second price to currencies other than the base; without a
    // second currency there is none.
    EXPECT_TRUE(Afdruk2Prijs(*session, settings, QStringLiteral("USD")));
    settings.munt2.clear();
    EXPECT_FALSE(Afdruk2Prijs(*session, settings, QStringLiteral("EUR")));
}

TEST_P(CurrencyTest, TheAmountInTheOtherCurrencyAsText)
{
    rate("BEF", QDate(2026, 1, 1), "0", "40.3399");
    rate("USD", QDate(2026, 1, 1), "0", "1.25");
    settings.eurodos = true;
    settings.munt2 = QStringLiteral("BEF");
    settings.muntafk2 = QStringLiteral("BEF");
    // 1234.5 x 40.3399 = 49799.607, shown in whole francs unless the last argument asks for
    // decimals.
    EXPECT_EQ(BerekMunt2(*session, settings, QStringLiteral("EUR"), Decimal::of("1234.5")),
              QStringLiteral("(= 49,800 BEF )"));
    EXPECT_EQ(BerekMunt2(*session, settings, QStringLiteral("EUR"), Decimal::of("1234.5"), 1),
              QStringLiteral("(= 49,799.6 BEF )"));
    // An amount in the second currency is shown in the base: 49800 / 40.3399 = 1234.51.
    EXPECT_EQ(BerekMunt2(*session, settings, QStringLiteral("BEF"), Decimal(49800)),
              QStringLiteral("(= 1,234.51 EUR )"));
    // Any third currency also goes to the base and not to francs: -1000000 / 1.25. The sign comes
    // before the grouped digits.
    EXPECT_EQ(BerekMunt2(*session, settings, QStringLiteral("USD"), Decimal::of("-1000000")),
              QStringLiteral("(= -800,000.00 EUR )"));
}

INSTANTIATE_TEST_SUITE_P(Engines, CurrencyTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace
