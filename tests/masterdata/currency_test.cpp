/*
 * Checks the currency form and the rate functions behind it against a test dossier. One test works
 * through the form by keys and clicks and compares what it shows with what ratesOf reads back; the
 * others call addRate, ratesOf and currencyInUse directly on the database. Answers come before
 * questions: a modal handler or an expected message is set up first, and only then the click or
 * key that raises it.
 */
#include "fixture.h"

#include "masterdata/codetables.h"
#include "masterdata/currency.h"
#include "platform/base/clock.h"
#include "platform/ui/dialogs.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/systemsettings.h"

#include <QPushButton>
#include <QTableWidget>

using namespace orv;
using namespace orv::schema;
using orv::test::Driver;

namespace {

class Currencies : public test::Dossier {
protected:
    // Answers the rate-entry dialog with a rate (empty: Cancel).
    void answerRate(const QString& rate)
    {
        // The handler runs when the dialog opens, after answerRate has returned, so it holds its
        // own copy of the rate.
        ui::setModalHandler([this, rate](ui::FormWindow& f) {
            Driver::activate(f);
            auto& dialog = dynamic_cast<ui::Dialog&>(f);
            // Ties this helper to a currency with code USD; another code fails here.
            EXPECT_EQ(drive.text(f, "mt_munt"), QStringLiteral("USD"));
            if (rate.isEmpty()) {
                dialog.buttons()->pressCancel();
                return;
            }
            // Typing goes to the field with the focus, hence the click first.
            drive.click(f, "ks_coef2");
            drive.type(f, rate);
            dialog.buttons()->pressOk();
        });
    }
};

// A currency made on its form: no rates before it is saved, a code that another currency holds refused,
// rates added through the rate dialog and deleted again; currencies are never deleted here.
TEST_F(Currencies, TheCurrencyFormKeepsCodesUniqueAndRatesToSavedCurrencies)
{
    // Takes code EUR and key 000001, so that "eur" below collides and the new currency gets
    // 000002.
    add(mntpx, {{"mt_cod", "000001"}, {"mt_munt", "EUR"}, {"mt_oms", "Euro"}});
    auto& f = dynamic_cast<masterdata::CurrencyForm&>(*open("basis_munten"));
    masterdata::RatesPanel& rates = f.rates();
    EXPECT_TRUE(rates.addButton()->isEnabled());

    drive.key(f, Qt::Key_F5);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_FALSE(rates.addButton()->isEnabled()); // not for a currency that is not saved
    EXPECT_FALSE(rates.deleteButton()->isEnabled());
    // Lower case on purpose: "eur" must be seen as the stored EUR.
    drive.type(f, "eur");
    drive.key(f, Qt::Key_Tab);
    drive.type(f, "Nog een euro");
    // The refused save leaves the form in Edit, so only the code has to be typed again.
    drive.expectMessage("Deze muntcode bestaat reeds, druk op een toets ...");
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Edit);
    drive.click(f, "mt_munt");
    drive.type(f, "usd");
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    const QString key = f.shownKey();
    EXPECT_EQ(key, QStringLiteral("000002"));

    // Cancel and a rate of 0 store nothing.
    EXPECT_TRUE(rates.addButton()->isEnabled());
    EXPECT_FALSE(rates.deleteButton()->isEnabled());
    answerRate({});
    rates.addButton()->click();
    // OK is pressed here, unlike the empty answer before it; the value 0 itself is what keeps the
    // row out.
    answerRate(QStringLiteral("0"));
    rates.addButton()->click();
    EXPECT_EQ(rates.list()->rowCount(), 0);

    answerRate(QStringLiteral("1,1"));
    rates.addButton()->click();
    ASSERT_EQ(rates.list()->rowCount(), 1);
    // Typed with a decimal comma, shown with seven decimals, stored as the number 1.1.
    EXPECT_EQ(rates.list()->item(0, 1)->text(), QStringLiteral("1,1000000"));
    const auto stored = masterdata::ratesOf(*db, key);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].euro, Decimal::of("1.1"));
    EXPECT_EQ(stored[0].date, clock::today());
    EXPECT_TRUE(rates.deleteButton()->isEnabled());

    drive.expectMessage("Wenst u zeker deze koers te schrappen?", ui::AnswerYes);
    rates.deleteButton()->click();
    EXPECT_EQ(rates.list()->rowCount(), 0);
    EXPECT_FALSE(rates.deleteButton()->isEnabled());

    // F7 is refused, so both EUR and USD are still counted.
    drive.expectMessage("Geen rechten");
    drive.key(f, Qt::Key_F7);
    EXPECT_EQ(count(mntpx), 2);
}

// The rates of a currency, newest first; of one date in the order stored. Seven decimals are kept.
TEST_F(Currencies, RatesAreListedNewestFirst)
{
    // Both rates of 1 January are stored around the one of 1 March: the list must give 1.2 first,
    // then 1.0812345 before 1.09. The rate of 000003 is the newest of all and must not appear.
    masterdata::addRate(*db, "000002", QDate(2026, 1, 1), Decimal::of("1.0812345"));
    masterdata::addRate(*db, "000002", QDate(2026, 3, 1), Decimal::of("1.2"));
    masterdata::addRate(*db, "000002", QDate(2026, 1, 1), Decimal::of("1.09"));
    masterdata::addRate(*db, "000003", QDate(2026, 5, 1), Decimal::of("7"));
    const auto rates = masterdata::ratesOf(*db, "000002");
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_EQ(rates[0].euro, Decimal::of("1.2"));
    EXPECT_EQ(rates[1].euro, Decimal::of("1.0812345"));
    EXPECT_EQ(rates[2].euro, Decimal::of("1.09"));
}

// A currency cannot be deleted while anything refers to it by its key.
TEST_F(Currencies, ACurrencyInUseIsKept)
{
    add(mntpx, {{"mt_cod", "000020"}, {"mt_munt", "USD"}});
    EXPECT_FALSE(masterdata::currencyInUse(*db, "000020"));
    struct Case {
        const char* what;
        std::function<void()> use;
    };
    // The bookkeeping setting refers to the currency by its code USD, the other cases by its key
    // 000020; both kinds must count as use.
    const std::vector<Case> cases {
        {"rate", [&] { masterdata::addRate(*db, "000020", QDate(2026, 1, 1), Decimal(1)); }},
        {"second currency", [] { session::msys().set(session::ms.ms_munt2, QStringLiteral("000020")); }},
        {"bookkeeping currency by its code", [] { session::msys().set(session::ms.ms_muntbh, QStringLiteral("USD")); }},
        {"customer",
         [&] {
             add(klpx, {{"kl_cod", "000001"}, {"kl_mnt", "000020"}});
         }},
    };
    for (const auto& c : cases) {
        // A rate or customer left by an earlier case would make currencyInUse true whatever the
        // present case does.
        db->zap(koersen);
        db->zap(klpx);
        session::msys().define();
        c.use();
        EXPECT_TRUE(masterdata::currencyInUse(*db, "000020")) << c.what;
    }
}

} // namespace
