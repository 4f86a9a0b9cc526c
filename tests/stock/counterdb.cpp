/*
 * Prepares a sales database for tests at the counter and offers short ways to fill and read it.
 * SetUp builds on the base fixture's database, hands it to the shared session, stops the clock and
 * enters the settings and codes that the other methods refer to. Tests then add articles, ticket
 * headers and ticket lines, and read rows back from the database by a field's value. TearDown
 * releases the clock, which is shared by the whole process.
 */
#include "counterdb.h"

#include "platform/base/clock.h"
#include "routines/numbering.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/counter.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "session/app.h"
#include "session/systemsettings.h"

namespace orv::test {

using namespace orv::schema;

void CounterDatabase::SetUp()
{
    SalesDatabase::SetUp();
    auto& app = session::app();
    app.setDatabase(db);
    app.user = QStringLiteral("JD");
    app.workstation = QStringLiteral("KASSA1#JD");
    // With a fixed date, results that depend on today are the same on every run. The exchange
    // rates below are dated around it.
    clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    auto& ms = session::msys();
    // The settings are defined first, then filled, and the lists are built last, when the values
    // are in place.
    ms.define();
    ms.set(session::ms.ms_btw(1), Decimal(6));
    ms.set(session::ms.ms_btw(3), Decimal(21));
    ms.set(session::ms.ms_btwcode, QStringLiteral("3"));
    ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
    ms.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
    ms.set(session::ms.ms_imp, QStringLiteral("700000"));
    ms.set(session::ms.ms_kasimp, QStringLiteral("700100"));
    ms.set(session::ms.ms_kasklt, QStringLiteral("KASSA"));
    ms.set(session::ms.ms_prtdec, Decimal(2));
    ms.set(session::ms.ms_prtdechoofd, Decimal(2));
    ms.buildLists();
    add(mntpx, {{"mt_cod", "EUR"}, {"mt_oms", "Euro"}, {"mt_munt", "EUR"}});
    add(mntpx, {{"mt_cod", "USD"}, {"mt_oms", "Dollar"}, {"mt_munt", "USD"}});
    add(mntpx, {{"mt_cod", "GBP"}, {"mt_oms", "Pond"}, {"mt_munt", "GBP"}});
    add(koersen, {{"ks_munt", "USD"}, {"ks_dat", QDate(2026, 1, 1)}, {"ks_coef2", d("1.25")}});
    // On the fixed date, 2 March, this is the latest dollar rate; the one of 1.25 is the latest
    // for a date in January or February. GBP has a currency row but no rate.
    add(koersen, {{"ks_munt", "USD"}, {"ks_dat", QDate(2026, 3, 1)}, {"ks_coef2", d("1.10")}});
    add(nrpx, {{"nr_cod", "FAK"}, {"nr_master", true}});
    add(nrpx, {{"nr_cod", "KAS"}, {"nr_master", true}});
    add(klpx, {{"kl_cod", "KASSA"}, {"kl_nam", "Toonbankverkoop"}, {"kl_mnt", "EUR"}, {"kl_t", "N"}});
    add(f_grpx, {{"gr_cod", "DRK"}, {"gr_oms", "Dranken"}});
}

void CounterDatabase::TearDown()
{
    clock::reset();
    SalesDatabase::TearDown();
}

// The opening stock goes into both ar_vor and ar_actvr, so the two start equal. The group DRK
// comes from SetUp.
void CounterDatabase::article(const QString& code, const char* price, const QString& vat, const char* stock)
{
    add(f_arpx,
        {{"ar_grc", "DRK"},
         {"ar_cod", code},
         {"ar_omn", code + QStringLiteral(" omschrijving")},
         {"ar_nve", "ST"},
         {"ar_btw", vat},
         {"ar_vkp1", d(price)},
         {"ar_voorraad", true},
         {"ar_vor", d(stock)},
         {"ar_actvr", d(stock)}});
}

// Writes only the header; the lines are added by ticketLine under the same number. Returns what
// insertRow gives for the new row.
qint64 CounterDatabase::ticket(const QString& number, const QDate& date, int payment, const QString& currency,
                               const QString& register_)
{
    data::Record r(f_khpx);
    r.set(f_khpx.kh_nr, number);
    r.set(f_khpx.kh_dat, date);
    r.set(f_khpx.kh_betaling, Decimal(payment));
    r.set(f_khpx.kh_munt, currency);
    r.set(f_khpx.kh_pc, register_);
    return db->insertRow(f_khpx, r);
}

void CounterDatabase::ticketLine(const QString& number, int line, const QString& code, const char* quantity,
                                 const char* price, const QString& vat, const char* discount)
{
    add(f_kdpx,
        {{"kd_nr", number},
         {"kd_det", routines::NullLead(QString::number(line), 6)},
         {"kd_grc", "DRK"},
         {"kd_art", code},
         {"kd_aant", d(quantity)},
         {"kd_vkp", d(price)},
         {"kd_kort", d(discount)},
         {"kd_btw", vat}});
}

// Reads the first row whose field equals the value. When there is none the caller gets an empty
// record of the table and no error.
data::Record CounterDatabase::stored(const data::TableDef& table, const data::TextField& field,
                                     const QString& value) const
{
    data::Query q(*db);
    auto t = q.from(table);
    // The field is known only at run time, so the column is put together from the alias, the table
    // and the field's index.
    q.where(data::Col {t.alias(), &table, field.index} == Value(value));
    const auto found = q.run(QStringLiteral("_stored"));
    data::Record r(table);
    if (found->rows().empty())
        return r;
    const data::Record& row = found->rows().front();
    // Values are copied by position, which relies on the result beginning with the table's fields
    // in their own order. The record number is looked up by name instead.
    for (int i = 0; i < table.fieldCount(); ++i)
        r.load(i, row.value(i));
    r.setRecno(row.value(found->table().fieldIndex(QStringLiteral("_rec_") + t.alias())).number().toInt());
    return r;
}

data::Record CounterDatabase::articleRow(const QString& code) const
{
    return stored(f_arpx, f_arpx.ar_cod, code);
}

// Queries the database on each call, so a test sees the stock as it is stored at that moment.
Decimal CounterDatabase::stock(const QString& code) const
{
    return articleRow(code)[f_arpx.ar_vor];
}

} // namespace orv::test
