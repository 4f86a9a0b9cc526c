#include "masterdata/codetables.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/sales.h"
#include "schema/suppliers.h"
#include "session/systemsettings.h"

namespace orv::masterdata {

using namespace orv::schema;

const QString kStillReferenced = QStringLiteral("Record heeft nog referentie's. Het kan niet worden geschrapt !");

namespace {

data::Col column(const data::Query::TableRef& t, int field)
{
    return data::Col {t.alias(), &t.table(), field};
}

// Whether a live row of the table holds the value in the field.
bool held(data::Database& db, const data::TableDef& table, int field, const QString& value)
{
    data::Query q(db);
    auto t = q.from(table);
    q.where(column(t, field) == Value(value)).select(column(t, field));
    return q.run(QStringLiteral("held"))->count() > 0;
}

// The record number in its table of the row a query cursor stands on.
qint64 rowNumber(const data::Area& rows, const data::Query::TableRef& t)
{
    return rows.current().value(QStringLiteral("_rec_") + t.alias()).number().toInt();
}

template <class T> Reference ref(const T& table, const data::TextField& field)
{
    return Reference {&table, field.index};
}

} // namespace

QString nextCode(data::Database& db, const data::TableDef& table, int codeField)
{
    data::Query q(db);
    auto t = q.from(table);
    q.select(column(t, codeField)).showDeleted();
    auto rows = q.run(QStringLiteral("codes"));
    static const bool all = true;
    rows->bindShowDeleted(&all); // the cursor shows the deleted rows it holds
    rows->clearFilter(); // and counts them again
    long long highest = 0;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        bool ok = false;
        const long long n = text::trim(rows->current().value(0).text()).toLongLong(&ok);
        if (ok)
            highest = std::max(highest, n);
    }
    return QStringLiteral("%1").arg(highest + 20, 6, 10, QLatin1Char('0'));
}

std::vector<Reference> referencesOf(const data::TableDef& codeTable)
{
    if (&codeTable == &ldpx)
        return {ref(klpx, klpx.kl_lnd), ref(f_kppx, f_kppx.kp_lnd), ref(lvpx, lvpx.lv_lnd)};
    if (&codeTable == &ktpx)
        return {ref(klpx, klpx.kl_typ), ref(klpx, klpx.kl_typ2), ref(ktpx, ktpx.kt_rvc1)};
    if (&codeTable == &bwpx)
        return {ref(klpx, klpx.kl_bvw),     ref(lvpx, lvpx.lv_bvw),        ref(f_hfpx, f_hfpx.hf_bvw),
                ref(f_hlpx, f_hlpx.hl_bvw), ref(f_fhhpx, f_fhhpx.fhh_bvw), ref(f_bshpx, f_bshpx.bh_bvw)};
    if (&codeTable == &lwpx)
        return {ref(klpx, klpx.kl_lvw), ref(f_hfpx, f_hfpx.hf_lvw), ref(f_hlpx, f_hlpx.hl_lvw),
                ref(f_fhhpx, f_fhhpx.fhh_lvw), ref(f_bshpx, f_bshpx.bh_lvw)};
    if (&codeTable == &agpx)
        return {ref(klpx, klpx.kl_agt), ref(f_hfpx, f_hfpx.hf_agent), ref(f_hlpx, f_hlpx.hl_agent),
                ref(f_fhhpx, f_fhhpx.fhh_agent)};
    if (&codeTable == &titels)
        return {ref(klpx, klpx.kl_titel), ref(f_kppx, f_kppx.kp_titel)};
    if (&codeTable == &f_werk)
        return {ref(f_rgpx, f_rgpx.rg_werk)};
    if (&codeTable == &f_artpg)
        return {ref(f_arpx, f_arpx.ar_prgroep)};
    if (&codeTable == &ltpx)
        return {ref(lvpx, lvpx.lv_typ)};
    if (&codeTable == &f_proppx)
        return {ref(f_pdefpx, f_pdefpx.wk_groep)};
    return {};
}

bool codeInUse(data::Database& db, const data::TableDef& codeTable, const QString& code)
{
    const QString c = text::trim(code);
    if (c.isEmpty())
        return false;
    for (const Reference& r : referencesOf(codeTable))
        if (held(db, *r.table, r.field, c))
            return true;
    return false;
}

// ---------------------------------------------------------------- accounts

bool accountInUse(data::Database& db, const QString& account, const QString& currentYear)
{
    const QString a = text::trim(account);
    if (a.isEmpty())
        return false;
    auto anyOf = [&](const data::TableDef& table, std::initializer_list<const data::TextField*> fields,
                     const std::function<data::Cond(const data::Query::TableRef&)>& extra = {}) {
        data::Query q(db);
        auto t = q.from(table);
        data::Cond c;
        for (const auto* f : fields) {
            data::Cond one = t.col(*f) == Value(a);
            c = c.empty() ? one : (c || one);
        }
        q.where(extra ? (extra(t) && c) : c).select(t.col(**fields.begin()));
        return q.run(QStringLiteral("gebruik"))->count() > 0;
    };
    if (anyOf(btwak, {&btwak.btwa_rf1, &btwak.btwa_rf2, &btwak.btwa_rk1, &btwak.btwa_rk2}))
        return true;
    if (anyOf(btwvk, {&btwvk.btwv_rf1, &btwvk.btwv_rf2, &btwvk.btwv_rk1, &btwvk.btwv_rk2}))
        return true;
    if (anyOf(dbpx,
              {&dbpx.db_ark, &dbpx.db_ko6, &dbpx.db_ko7, &dbpx.db_om6, &dbpx.db_om7, &dbpx.db_bko, &dbpx.db_bet6,
               &dbpx.db_bet7},
              [](const data::Query::TableRef& t) { return t.col(dbpx.db_typ) == Value("F"); }))
        return true;
    bool ok = false;
    const int year = text::trim(currentYear).toInt(&ok);
    if (!ok || year <= 0)
        return false;
    data::DataSession s(db.shared_from_this());
    auto& h = s.select(hipx);
    h.setOrder(hipx.HI_I2);
    for (int y = year - 10; y <= year; ++y)
        if (h.seek(QStringLiteral("%1").arg(y, 4) + QStringLiteral("A") + text::padRight(a, 6), true))
            return true;
    return false;
}

QString fiscalClassOf(const QString& account)
{
    const QString a = text::trim(account);
    const QChar first = a.isEmpty() ? QChar() : a.front();
    if (first == QLatin1Char('7'))
        return QStringLiteral("O");
    if (first == QLatin1Char('6'))
        return QStringLiteral("K");
    if (first == QLatin1Char('1'))
        return QStringLiteral("P");
    return QStringLiteral("A");
}

// ---------------------------------------------------------------- currencies

bool currencyInUse(data::Database& db, const QString& key)
{
    const QString k = text::trim(key);
    if (k.isEmpty())
        return false;
    if (held(db, koersen, koersen.ks_munt.index, k))
        return true;
    // The settings may hold the key or, in older dossiers, the currency's code.
    QString code;
    {
        data::DataSession s(db.shared_from_this());
        auto& m = s.select(mntpx);
        m.setOrder(mntpx.mntcod);
        if (m.seek(k, true))
            code = text::trim(m[mntpx.mt_munt]);
    }
    const session::SystemSettings& settings = session::msys();
    for (const auto* setting : {&session::ms.ms_munt, &session::ms.ms_munt2, &session::ms.ms_muntbh}) {
        const QString v = text::trim(settings[*setting]);
        if (!v.isEmpty() && (v == k || v == code))
            return true;
    }
    const std::vector<Reference> holders {
        ref(klpx, klpx.kl_mnt),         ref(lvpx, lvpx.lv_mnt),        ref(f_arpx, f_arpx.ar_munt),
        ref(f_larpx, f_larpx.lar_munt), ref(f_hfpx, f_hfpx.hf_mnt),    ref(f_hlpx, f_hlpx.hl_mnt),
        ref(f_fhhpx, f_fhhpx.fhh_mnt),  ref(f_bshpx, f_bshpx.bh_munt),
    };
    for (const Reference& r : holders)
        if (held(db, *r.table, r.field, k))
            return true;
    return false;
}

std::vector<qint64> currenciesWithCode(data::Database& db, const QString& code, qint64 except)
{
    data::Query q(db);
    auto t = q.from(mntpx);
    q.where(t.col(mntpx.mt_munt) == Value(text::upper(text::trim(code)))).select(t.col(mntpx.mt_cod));
    auto rows = q.run(QStringLiteral("munten"));
    std::vector<qint64> out;
    for (rows->goTop(); !rows->eof(); rows->skip())
        if (rowNumber(*rows, t) != except)
            out.push_back(rowNumber(*rows, t));
    return out;
}

std::vector<Rate> ratesOf(data::Database& db, const QString& key)
{
    data::Query q(db);
    auto t = q.from(koersen);
    q.where(t.col(koersen.ks_munt) == Value(text::trim(key)))
        .select(t.col(koersen.ks_dat))
        .select(t.col(koersen.ks_coef2))
        .orderBy(t.col(koersen.ks_dat), false);
    auto rows = q.run(QStringLiteral("cmntkoers"));
    std::vector<Rate> out;
    for (rows->goTop(); !rows->eof(); rows->skip())
        out.push_back({rowNumber(*rows, t), rows->current().value(0).date(), rows->current().value(1).number()});
    // Rates of one date stay in the order they were stored.
    std::stable_sort(out.begin(), out.end(), [](const Rate& a, const Rate& b) {
        return a.date != b.date ? a.date > b.date : a.recno < b.recno;
    });
    return out;
}

void addRate(data::Database& db, const QString& key, const QDate& from, const Decimal& euro)
{
    data::Record r(koersen);
    r.set(koersen.ks_munt, text::trim(key));
    r.set(koersen.ks_dat, from);
    r.set(koersen.ks_coef2, euro);
    r.set(koersen.ks_coef, Decimal());
    db.insertRow(koersen, r);
}

void deleteRate(data::Database& db, qint64 recno)
{
    if (recno > 0)
        db.setDeleted(koersen, recno, true);
}

RateEntry& rateEntry()
{
    static RateEntry entry;
    return entry;
}

bool enterRate(data::Database& db, const QString& key, const QString& code)
{
    RateEntry& e = rateEntry();
    e = RateEntry {QString(), clock::today(), Decimal(), Decimal()};
    ui::FormRegistry::instance().openModal(QStringLiteral("koers"), {Value(key), Value(code)});
    if (e.euro.isZero() || text::trim(e.key).isEmpty())
        return false;
    addRate(db, e.key, e.date, e.euro);
    return true;
}

// ---------------------------------------------------------------- payment terms

std::optional<routines::PaymentTerms> paymentTerms(data::Database& db, const QString& code)
{
    data::DataSession s(db.shared_from_this());
    auto& a = s.select(bwpx);
    a.setOrder(bwpx.bwcod);
    if (text::trim(code).isEmpty() || !a.seek(text::trim(code), true))
        return std::nullopt;
    routines::PaymentTerms t;
    t.periode = a[bwpx.bw_periode];
    t.dagen = static_cast<int>(a[bwpx.bw_dagen].toInt());
    t.vastedag = static_cast<int>(a[bwpx.bw_rvn1].toInt());
    return t;
}

QDate dueDate(data::Database& db, const QString& code, const QDate& documentDate)
{
    return routines::VVDAT(code, documentDate, [&db](const QString& c) { return paymentTerms(db, c); });
}

} // namespace orv::masterdata
