// A small firm for the invoice form: two customers, three articles (one sold by weight, one with empties),
// a crate as empties, three VAT rates, on each engine.
#pragma once

#include "platform/data/fixture.h"

#include "driver.h"
#include "framework/keyinput.h"
#include "framework/pageframe.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/numbering.h"
#include "sales/invoice/invoiceform.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <map>

namespace orv {
// Sets up a seeded database and session for each invoice test and gives the tests two views of the
// result. One view reads the stock and empties balances as booked. The other works them out again
// from the stored document lines, so a test can compare the two after any key. The form is opened,
// paged and filled through one key driver, and rows are also added directly where a test needs a
// ready document. PrintTo stands in the namespace of Decimal because GoogleTest finds it by
// argument-dependent lookup, and failed comparisons then show readable amounts.
inline void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.toStdString();
}
} // namespace orv

namespace orv::test {

// The seeded numbers and the helpers depend on each other: the opening stock of 100 and the three
// article codes come back in stock() and stockOfLines(), so a change to one must be made in all.
class InvoiceDossier : public EngineTest {
protected:
    // The order matters: the tables are brought up to date before rows go in, and the settings are
    // defined before they are set.
    void SetUp() override
    {
        EngineTest::SetUp();
        // This is an object inherited from the base class; session:: below still finds the
        // namespace, because lookup before :: ignores variables.
        session.reset();
        db = data::Database::open(target(), schema::allTables());
        db->updateAll();
        session::app().setDatabase(db);
        session::app().user = QStringLiteral("JD");
        session::app().workstation = QStringLiteral("KASSA1#JD");
        clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        // These three hooks are static, so they outlive the test unless TearDown empties them.
        framework::KeyInput::drawNumber = routines::drawKey;
        framework::KeyInput::giveBackNumber = routines::giveBackKey;
        framework::KeyInput::registerNumber = routines::registerTypedKey;
        auto& ms = session::msys();
        ms.define();
        // The index is the VAT code that articles and lines carry: 56.25 under code 1 gives 3.38
        // VAT.
        ms.set(session::ms.ms_btw(1), Decimal(6));
        ms.set(session::ms.ms_btw(2), Decimal(12));
        ms.set(session::ms.ms_btw(3), Decimal(21));
        ms.set(session::ms.ms_btwcode, QStringLiteral("3"));
        ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
        ms.set(session::ms.ms_imp, QStringLiteral("700000"));
        ms.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
        ms.set(session::ms.ms_leeggoed, true);
        ms.set(session::ms.ms_rub, true);
        ms.set(session::ms.ms_hoev, true);
        ms.buildLists();

        add(schema::mntpx, {{"mt_cod", "EUR"}, {"mt_oms", "Euro"}, {"mt_munt", "EUR"}});
        add(schema::mntpx, {{"mt_cod", "BEF"}, {"mt_oms", "Belgische frank"}, {"mt_munt", "BEF"}});
        add(schema::mntpx, {{"mt_cod", "USD"}, {"mt_oms", "Dollar"}, {"mt_munt", "USD"}});
        add(schema::klpx,
            {{"kl_cod", "000001"},
             {"kl_nam", "Bakkerij Peeters"},
             {"kl_mnt", "EUR"},
             {"kl_t", "N"},
             {"kl_srt", "B"},
             {"kl_kkon", Decimal(2)},
             {"kl_prijsgroep", "1"}});
        // Choosing this customer puts VAT code E on the header, and a COLA line then keeps E
        // instead of the article's own code 1.
        add(schema::klpx,
            {{"kl_cod", "000002"},
             {"kl_nam", "Export NV"},
             {"kl_mnt", "EUR"},
             {"kl_t", "N"},
             {"kl_srt", "U"},
             {"kl_prijsgroep", "1"}});
        add(schema::rkpx, {{"rk_cod", "700000"}, {"rk_oms", "Omzet"}});
        // Only the first element names std::pair: the list's type is deduced from it, and the bare
        // braces after it convert to that type.
        for (auto [code, text] : {std::pair {"1", "BTW 6 %"},
                                  {"2", "BTW 12 %"},
                                  {"3", "BTW 21 %"},
                                  {"E", "IC Levering"},
                                  {"N", "Export (buiten europa)"},
                                  {"L", "Leeggoed"}})
            add(schema::btwcodes, {{"btw_code", code}, {"btw_omsn", text}, {"btw_sel", true}});
        add(schema::f_grpx, {{"gr_cod", "DRK"}, {"gr_oms", "Dranken"}});
        article("COLA", "Cola 25 cl", "1.25", "1", {{"ar_leeg", "BAK"}});
        article("BIER", "Bier 33 cl", "2", "3");
        // With ar_hoev set, a line is booked by its pieces: 2.5 with 3 pieces takes the stock from
        // 100 to 97.
        article("KAAS", "Kaas per kg", "12.5", "1", {{"ar_hoev", true}});
        add(schema::f_lgpx, {{"lg_cod", "BAK"}, {"lg_oms", "Bak 24 flesjes"}, {"lg_bedbef", Decimal::of("3")}});
        // No article refers to this second code; it lets a test move a count from one code to
        // another.
        add(schema::f_lgpx, {{"lg_cod", "KRAT"}, {"lg_oms", "Krat"}, {"lg_bedbef", Decimal::of("5")}});
    }
    void TearDown() override
    {
        framework::KeyInput::drawNumber = {};
        framework::KeyInput::giveBackNumber = {};
        framework::KeyInput::registerNumber = {};
        clock::reset();
        session::app().closeDatabase();
        EngineTest::TearDown();
    }

    // Writes straight to the table, past the form, so nothing is booked. A test that adds an
    // empties line by hand must also add the matching balance row if the two are to agree.
    void add(const data::TableDef& t, std::initializer_list<std::pair<const char*, Value>> values)
    {
        data::Record r(t);
        for (const auto& [f, v] : values)
            r.setValue(QString::fromLatin1(f), v);
        db->insertRow(t, r);
    }
    void article(const char* code, const char* name, const char* price, const char* vat,
                 std::initializer_list<std::pair<const char*, Value>> more = {})
    {
        data::Record r(schema::f_arpx);
        r.setValue(QStringLiteral("ar_grc"), QStringLiteral("DRK"));
        r.setValue(QStringLiteral("ar_cod"), QString::fromLatin1(code));
        r.setValue(QStringLiteral("ar_omn"), QString::fromLatin1(name));
        r.setValue(QStringLiteral("ar_nve"), QStringLiteral("ST"));
        r.setValue(QStringLiteral("ar_avkp1"), Decimal::of(price));
        r.setValue(QStringLiteral("ar_btw"), QString::fromLatin1(vat));
        r.setValue(QStringLiteral("ar_vor"), Decimal(100));
        r.setValue(QStringLiteral("ar_updstock"), true);
        // Applied last, so an extra value can also replace one of the defaults above.
        for (const auto& [f, v] : more)
            r.setValue(QString::fromLatin1(f), v);
        db->insertRow(schema::f_arpx, r);
    }

    // The rows of a table, by a query over one field.
    std::vector<data::Record> rows(const data::TableDef& t, const QString& field, const Value& value) const
    {
        data::Query q(*db);
        auto a = q.from(t);
        q.where(a.col(field) == value);
        auto c = q.run(QStringLiteral("_t"));
        std::vector<data::Record> out;
        // Collected in a vector because the query result ends with this function.
        for (const auto& r : c->rows())
            out.push_back(r);
        return out;
    }
    // Book stock of every article.
    std::map<QString, Decimal> stock() const
    {
        std::map<QString, Decimal> out;
        // front() needs each of these articles to have a row, which SetUp provides.
        for (const char* a : {"COLA", "BIER", "KAAS"})
            out[QString::fromLatin1(a)]
                = rows(schema::f_arpx, QStringLiteral("ar_cod"), QString::fromLatin1(a)).front()[schema::f_arpx.ar_vor];
        return out;
    }
    // The stock that the stored lines of every document say: 100 less invoices, plus credit notes (pieces
    // for weight lines), less what was deliberately left out.
    std::map<QString, Decimal> stockOfLines(const std::map<QString, Decimal>& lost = {}) const
    {
        // Holds the same three keys as stock(), since comparing maps compares keys too; a line
        // with another article code would add a key and make them differ.
        std::map<QString, Decimal> out {{"COLA", 100}, {"BIER", 100}, {"KAAS", 100}};
        for (const char* kind : {"F", "K"})
            for (const auto& l : rows(schema::f_dfpx, QStringLiteral("df_doc"), QString::fromLatin1(kind))) {
                // Lines without an article, such as empties lines, leave the stock alone.
                const QString art = orv::text::trim(l[schema::f_dfpx.df_art]);
                if (art.isEmpty())
                    continue;
                const Decimal q = l[schema::f_dfpx.df_hoev] ? l[schema::f_dfpx.df_stuks] : l[schema::f_dfpx.df_aant];
                out[art] = QLatin1String(kind) == QLatin1String("F") ? out[art] - q : out[art] + q;
            }
        // Covers goods whose line is gone but whose booking stayed. An invoice line of 4 deleted
        // without putting back leaves 96 in stock while the lines say 100, so lost holds 4; for a
        // credit note it holds -4, giving 104.
        for (const auto& [a, q] : lost)
            out[a] = out[a] - q;
        return out;
    }
    // The customer's empties balance of a code; 0 when there is no row.
    Decimal balance(const char* code, const char* customer = "000001") const
    {
        // rows() filters on one field only, so the customer is matched here.
        for (const auto& r : rows(schema::f_lgklpx, QStringLiteral("lk_cod"), QString::fromLatin1(code)))
            if (orv::text::trim(r[schema::f_lgklpx.lk_klt]) == QLatin1String(customer))
                return r[schema::f_lgklpx.lk_aantal];
        return Decimal(0);
    }
    // The balance the stored empties lines say (credit notes give back).
    Decimal balanceOfLines(const char* code) const
    {
        // Adds up the lines of every customer: 3 crates invoiced and 2 credited give 1. With more
        // than one customer, compare it with the sum of their balances.
        Decimal b;
        for (const char* kind : {"F", "K"})
            for (const auto& l : rows(schema::f_dfpx, QStringLiteral("df_doc"), QString::fromLatin1(kind)))
                if (orv::text::trim(l[schema::f_dfpx.df_rnr]) == QLatin1String("000100")
                    && orv::text::trim(l[schema::f_dfpx.df_clg]) == QLatin1String(code))
                    b = QLatin1String(kind) == QLatin1String("F") ? b + Decimal(l[schema::f_dfpx.df_alg])
                                                                  : b - Decimal(l[schema::f_dfpx.df_alg]);
        return b;
    }

    std::unique_ptr<sales::InvoiceForm> open(const char* kind = "F", const char* number = nullptr)
    {
        auto f = std::make_unique<sales::InvoiceForm>();
        // The parameters go in before start(): the kind first, then the number if there is one.
        f->parameters = {Value(QString::fromLatin1(kind))};
        if (number)
            f->parameters.emplace_back(QString::fromLatin1(number));
        // EXPECT and not ASSERT, because ASSERT macros return without a value and this function
        // returns the form.
        EXPECT_TRUE(f->start());
        f->resize(1200, 700);
        Driver::activate(*f);
        return f;
    }
    // The page shown, by its name.
    static QString page(sales::InvoiceForm& f) { return f.pages().tabs()->currentWidget()->objectName(); }
    // Ctrl+Tab through the pages until the named one shows.
    void toPage(sales::InvoiceForm& f, const char* name)
    {
        // The bound makes a wrong page name end in the check below instead of an endless loop.
        for (int i = 0; i < 6 && page(f) != QLatin1String(name); ++i)
            drive.key(f, Qt::Key_Tab, Qt::ControlModifier);
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_EQ(page(f), QString::fromLatin1(name));
    }
    // Works like a clerk: enter the box, replace its text, leave it with Tab.
    void field(sales::InvoiceForm& f, const char* control, const QString& text)
    {
        // A click on a list would open it: a list gets the focus as Tab would give it.
        ui::Control* c = f.control(QString::fromLatin1(control));
        if (c && dynamic_cast<ui::ComboBox*>(c)) {
            if (!c->focusWidget()->hasFocus())
                f.focusControl(c);
            // A list searches what is typed within the keyboard interval as one text.
            QTest::qWait(QApplication::keyboardInputInterval() + 20);
        } else {
            drive.click(f, QString::fromLatin1(control));
        }
        // Selecting the old text first makes the typing replace it, so 10 becomes 6 and not a mix
        // of both.
        if (!dynamic_cast<ui::ComboBox*>(f.control(QString::fromLatin1(control))))
            drive.key(f, Qt::Key_A, Qt::ControlModifier);
        drive.type(f, text);
        // Leaving the box is what makes the form accept the text: a D typed in df_grc then shows
        // as DRANKEN, and a quantity is booked.
        drive.key(f, Qt::Key_Tab);
    }

    // An expected message is announced here before the key that raises it, and verified after.
    Driver drive;
};

} // namespace orv::test
