#include "masterdata/customers/selection.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/logs.h"
#include "routines/text.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/suppliers.h"

#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

namespace orv::masterdata::customers {

using data::Cond;
using data::Query;
using schema::agpx;
using schema::bwpx;
using schema::f_kapx;
using schema::f_kppx;
using schema::klpx;
using schema::ktpx;
using schema::ldpx;
using schema::titels;

namespace {

bool filled(const QString& v)
{
    return !text::trim(v).isEmpty();
}

Value trimmed(const QString& v)
{
    return Value(text::trim(v));
}

QString field(const data::Record& r, const QString& name)
{
    return r.value(name).text();
}

} // namespace

bool interestsChosen(const QString& flags)
{
    return flags.contains(QLatin1Char('1'));
}

std::unique_ptr<data::Cursor> customerListCursor(data::Database& db, const CustomerSelection& s, int order,
                                                 bool perContact)
{
    Query q(db);
    auto k = q.from(klpx);
    const auto ref = [](const data::TableDef& t) { return Query::TableRef(&t, t.name()); };
    auto d = q.leftJoin(ldpx, ref(ldpx).col(ldpx.ld_cod) == k.col(klpx.kl_lnd));
    auto t = q.leftJoin(ktpx, ref(ktpx).col(ktpx.kt_cod) == k.col(klpx.kl_typ));
    auto a = q.leftJoin(agpx, ref(agpx).col(agpx.ag_cod) == k.col(klpx.kl_agt));
    auto b = q.leftJoin(bwpx, ref(bwpx).col(bwpx.bw_cod) == k.col(klpx.kl_bvw));
    auto ti = q.leftJoin(titels, ref(titels).col(titels.ti_cod) == k.col(klpx.kl_titel));
    // The contacts when asked; else their fields stay blank, as those of the delivery addresses always do.
    auto c = q.leftJoin(
        f_kppx, perContact ? ref(f_kppx).col(f_kppx.kp_ref) == k.col(klpx.kl_cod) : Cond::raw(QStringLiteral("1 = 0")));
    auto ka = q.leftJoin(f_kapx, Cond::raw(QStringLiteral("1 = 0")));
    q.select(k.all()).select(d.all()).select(t.all()).select(a.all()).select(b.all()).select(c.all());
    q.select(ka.all()).select(ti.all());

    // The selection.
    if (filled(s.land))
        q.where(k.col(klpx.kl_lnd) == trimmed(s.land));
    if (filled(s.typeklant))
        q.where(k.col(klpx.kl_typ) == trimmed(s.typeklant));
    if (filled(s.typeklant2))
        q.where(k.col(klpx.kl_typ2) == trimmed(s.typeklant2));
    const QString status = text::trim(s.soortklant);
    const Cond blank = k.col(klpx.kl_klstatus) == Value(QString());
    if (status == u"G")
        q.where(k.col(klpx.kl_klstatus) == Value(QStringLiteral("G")) || blank);
    else if (status == u"2")
        q.where(k.col(klpx.kl_klstatus) == Value(QStringLiteral("G"))
                || k.col(klpx.kl_klstatus) == Value(QStringLiteral("P")) || blank);
    else if (!status.isEmpty())
        q.where(k.col(klpx.kl_klstatus) == Value(status));
    if (filled(s.agent))
        q.where(k.col(klpx.kl_agt) == trimmed(s.agent));
    if (filled(s.taal))
        q.where(k.col(klpx.kl_t) == trimmed(s.taal));
    if (filled(s.postnr))
        q.where(data::beginsWith(k.col(klpx.kl_pnr), trimmed(s.postnr)));
    if (filled(s.sector))
        q.where(data::beginsWith(k.col(klpx.kl_sector), trimmed(s.sector)));
    if (s.printFilter)
        q.where(s.printFilter);
    const bool interests = interestsChosen(s.intresses);
    if (interests && !perContact)
        q.where([chosen = s.intresses, option = s.intressesSelectie](const data::Record& r) {
            return routines::intresseSelect(field(r, QStringLiteral("kl_intresses")), chosen, option);
        });

    switch (order) {
    case ByCode:
        break;
    case ByCountryAndPostcode:
        q.orderBy(k.col(klpx.kl_lnd)).orderBy(k.col(klpx.kl_pnr)).orderBy(k.col(klpx.kl_wpl));
        break;
    case ByAgent:
        q.orderBy(k.col(klpx.kl_agt));
        break;
    case ByType:
        q.orderBy(k.col(klpx.kl_typ));
        break;
    case ByLookupName:
        q.orderBy(k.col(klpx.kl_opv));
        break;
    default:
        q.orderBy(k.col(klpx.kl_nam));
        break;
    }
    // A customer's rows stay together, its contacts in their order.
    q.orderBy(k.col(klpx.kl_cod)).orderBy(c.col(f_kppx.kp_cod));
    std::unique_ptr<data::Cursor> rows = q.run(QStringLiteral("sqlKlt"));
    if (!perContact)
        return rows;

    // Per contact, the contact's form of address replaces the customer's.
    const data::TableDef& def = rows->table();
    std::map<QString, data::Record> titles;
    {
        Query tq(db);
        tq.from(titels);
        auto all = tq.run(QStringLiteral("titles"));
        for (all->goTop(); !all->eof(); all->skip())
            titles.emplace(text::trim(all->current()[titels.ti_cod]), all->current());
    }
    std::vector<int> titleFields;
    for (const auto& f : titels.fields())
        if (const int i = def.fieldIndex(f.name); i >= 0)
            titleFields.push_back(i);
    std::vector<int> contactFields;
    for (const auto& f : f_kppx.fields())
        if (const int i = def.fieldIndex(f.name); i >= 0)
            contactFields.push_back(i);
    const int contactRef = def.fieldIndex(f_kppx.kp_ref.name());
    const int codeField = def.fieldIndex(klpx.kl_cod.name());

    auto out = std::make_unique<data::Cursor>(data::CursorDef::like(def, QStringLiteral("sqlKlt"), false),
                                              QStringLiteral("sqlKlt"));
    const auto add = [&](const data::Record& r, bool asContact) {
        out->append();
        for (int i = 0; i < def.fieldCount(); ++i)
            out->setValue(i, r.value(i));
        if (!asContact) {
            for (int i : contactFields)
                out->setValue(i, def.field(i).blank());
            return;
        }
        const auto found = titles.find(text::trim(r.value(f_kppx.kp_titel.name()).text()));
        for (int i : titleFields) {
            const QString& name = def.field(i).name;
            out->setValue(i, found == titles.end() ? def.field(i).blank() : found->second.value(name));
        }
    };

    // The rows of one customer at a time.
    std::vector<data::Record> group;
    const auto flush = [&] {
        if (group.empty())
            return;
        const data::Record& first = group.front();
        const bool hasContacts = filled(first.value(contactRef).text());
        if (!interests) {
            for (const auto& r : group)
                add(r, hasContacts);
        } else {
            bool anyContact = false;
            if (hasContacts)
                for (const auto& r : group)
                    if (routines::intresseSelect(field(r, QStringLiteral("kp_interesse")), s.intresses,
                                                 s.intressesSelectie)) {
                        add(r, true);
                        anyContact = true;
                    }
            if (!anyContact
                && routines::intresseSelect(field(first, QStringLiteral("kl_intresses")), s.intresses,
                                            s.intressesSelectie))
                add(first, false);
        }
        group.clear();
    };
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        if (!group.empty() && group.front().value(codeField) != rows->current().value(codeField))
            flush();
        group.push_back(rows->current());
    }
    flush();
    out->goTop();
    return out;
}

// ---------------------------------------------------------------- e-mail addresses

namespace {

QString oneLine(const QString& value)
{
    static const QRegularExpression breaks(QStringLiteral("[\r\n]+"));
    QString v = value;
    v.replace(breaks, QStringLiteral(" "));
    v.replace(QLatin1Char(';'), QLatin1Char(','));
    return text::trim(v);
}

} // namespace

QStringList emailLines(data::Database& db, const EmailSelection& s)
{
    Query q(db);
    auto k = q.from(klpx);
    q.select(k.col(klpx.kl_opv)).select(k.col(klpx.kl_email)).select(k.col(klpx.kl_tel));
    q.select(k.col(klpx.kl_intresses));
    q.where(k.col(klpx.kl_email) != Value(QString()));
    if (filled(s.type))
        q.where(k.col(klpx.kl_typ) == trimmed(s.type));
    if (filled(s.taal))
        q.where(k.col(klpx.kl_t) == trimmed(s.taal));
    if (filled(s.soort))
        q.where(k.col(klpx.kl_klstatus) == trimmed(s.soort));
    if (s.promotie)
        q.where(k.col(klpx.kl_rvl4) == Value(true));
    q.orderBy(k.col(klpx.kl_opv)).orderBy(k.col(klpx.kl_cod));
    auto rows = q.run(QStringLiteral("sqlEmail"));
    const bool interests = interestsChosen(s.interesse);
    QStringList lines;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const data::Record& r = rows->current();
        if (interests && !routines::intresseSelect(r.value(3).text(), s.interesse, 1))
            continue;
        const QString name = routines::LowerHL(oneLine(r.value(0).text()));
        const QString mail = oneLine(routines::Remove_Mailto(text::trim(r.value(1).text()))).toLower();
        lines << name + QLatin1Char(';') + mail + QLatin1Char(';') + oneLine(r.value(2).text());
    }
    return lines;
}

bool writeEmailFile(const QString& fileName, const QStringList& lines)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray out;
    for (const QString& line : lines)
        out += text::toCp1252(line) + "\r\n";
    return f.write(out) == out.size() && f.flush();
}

QString emailFilePath(const QString& folder, const QString& name)
{
    const QString dir = text::trim(folder);
    if (dir.isEmpty())
        return text::trim(name);
    if (dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/')))
        return dir + text::trim(name);
    return dir + QLatin1Char('/') + text::trim(name);
}

// ---------------------------------------------------------------- phone and contact search

namespace {

struct Tables {
    const data::TableDef* master;
    QString code, name, tel, gsm;
    const data::TableDef* contacts;
};

Tables tablesOf(bool suppliers)
{
    if (suppliers)
        return {&schema::lvpx,
                QStringLiteral("lv_cod"),
                QStringLiteral("lv_nam"),
                QStringLiteral("lv_tel"),
                QStringLiteral("lv_gsm"),
                &schema::f_kplvpx};
    return {
        &klpx,  QStringLiteral("kl_cod"), QStringLiteral("kl_nam"), QStringLiteral("kl_tel"), QStringLiteral("kl_gsm"),
        &f_kppx};
}

Decimal digitsOf(const QString& number)
{
    return routines::OnlyDigitsNumber(number);
}

} // namespace

std::vector<Found> findByPhone(data::Database& db, const QString& number, bool suppliers)
{
    const Tables t = tablesOf(suppliers);
    const Decimal wanted = digitsOf(number);
    // The contacts' numbers per master code; a master without contacts counts as one with blank numbers.
    std::map<QString, std::vector<QString>> contactNumbers;
    {
        Query q(db);
        auto c = q.from(*t.contacts);
        q.select(c.col(QStringLiteral("kp_ref"))).select(c.col(QStringLiteral("kp_tel")));
        q.select(c.col(QStringLiteral("kp_gsm")));
        auto rows = q.run(QStringLiteral("contacts"));
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            auto& list = contactNumbers[text::trim(rows->current().value(0).text())];
            list.push_back(rows->current().value(1).text());
            list.push_back(rows->current().value(2).text());
        }
    }
    Query q(db);
    auto m = q.from(*t.master);
    q.select(m.col(t.code)).select(m.col(t.name)).select(m.col(t.tel)).select(m.col(t.gsm));
    q.orderBy(m.col(t.name)).orderBy(m.col(t.code));
    auto rows = q.run(QStringLiteral("found"));
    std::vector<Found> out;
    std::set<std::pair<QString, QString>> seen;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const data::Record& r = rows->current();
        const QString code = text::trim(r.value(0).text());
        std::vector<QString> numbers {r.value(2).text(), r.value(3).text()};
        const auto found = contactNumbers.find(code);
        if (found == contactNumbers.end())
            numbers.emplace_back(); // an outer join without a contact gives blank numbers
        else
            numbers.insert(numbers.end(), found->second.begin(), found->second.end());
        const bool match
            = std::any_of(numbers.begin(), numbers.end(), [&](const QString& n) { return digitsOf(n) == wanted; });
        const QString name = text::trimRight(r.value(1).text());
        if (match && seen.emplace(name, code).second)
            out.push_back({name, code});
    }
    return out;
}

std::vector<Found> findByContact(data::Database& db, const QString& name, bool suppliers)
{
    const Tables t = tablesOf(suppliers);
    Query q(db);
    auto c = q.from(*t.contacts);
    auto m
        = q.join(*t.master, Query::TableRef(t.master, t.master->name()).col(t.code) == c.col(QStringLiteral("kp_ref")));
    q.select(m.col(t.name)).select(m.col(t.code));
    const QString typed = text::upper(text::trim(name));
    q.where(data::matches(c.col(QStringLiteral("kp_nam")).upperCased(),
                          Value(QLatin1Char('*') + typed + QLatin1Char('*'))));
    q.orderBy(m.col(t.name)).orderBy(c.col(QStringLiteral("kp_cod")));
    auto rows = q.run(QStringLiteral("found"));
    std::vector<Found> out;
    for (rows->goTop(); !rows->eof(); rows->skip())
        out.push_back({text::trimRight(rows->current().value(0).text()), text::trim(rows->current().value(1).text())});
    return out;
}

} // namespace orv::masterdata::customers
