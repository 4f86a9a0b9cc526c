/*
 * Turns the customer, supplier and contact tables into list rows, mailing rows, the customer
 * sheet, e-mail lines and search results. The customer list is one query with all criteria; per
 * contact, its sorted rows are regrouped by customer in memory before they go out. The mailing
 * takes that list without the interest criterion and then decides on interests itself, contact by
 * contact, falling back to the customer. The phone and contact searches work on customers or
 * suppliers through one small table of names. Nothing is written to the database; state lives in
 * the cursors and maps of one call.
 */
#include "masterdata/customers/selection.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/logs.h"
#include "routines/text.h"
#include "routines/translation.h"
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

// Decides whether a criterion counts at all: one that is empty or holds just spaces adds no
// condition, so it lets all customers through instead of looking for blank fields.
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

// The flags are a string with a '1' for a chosen interest: "0100" gives true, "0000" and "" give
// false. On false the callers skip the interest test, so customers without interests stay in.
bool interestsChosen(const QString& flags)
{
    return flags.contains(QLatin1Char('1'));
}

namespace {

// The query of the customer list: per contact the rows of a customer's contacts, which are then made into the
// list's rows; otherwise the list's rows themselves.
Query customerListQuery(data::Database& db, const CustomerSelection& s, int order, bool perContact)
{
    Query q(db);
    auto k = q.from(klpx);
    // A join condition has to name the joined table before leftJoin has returned its reference, so
    // the reference is built by hand from the table's own name.
    const auto ref = [](const data::TableDef& t) { return Query::TableRef(&t, t.name()); };
    auto d = q.leftJoin(ldpx, ref(ldpx).col(ldpx.ld_cod) == k.col(klpx.kl_lnd));
    auto t = q.leftJoin(ktpx, ref(ktpx).col(ktpx.kt_cod) == k.col(klpx.kl_typ));
    auto a = q.leftJoin(agpx, ref(agpx).col(agpx.ag_cod) == k.col(klpx.kl_agt));
    auto b = q.leftJoin(bwpx, ref(bwpx).col(bwpx.bw_cod) == k.col(klpx.kl_bvw));
    auto ti = q.leftJoin(titels, ref(titels).col(titels.ti_cod) == k.col(klpx.kl_titel));
    // The contacts when asked; else their fields stay blank, as those of the delivery addresses always do.
    auto c = q.leftJoin(
        f_kppx, perContact ? ref(f_kppx).col(f_kppx.kp_ref) == k.col(klpx.kl_cod) : Cond::raw(QStringLiteral("1 = 0")));
    // A condition that is never true keeps the columns in the result without multiplying the
    // customer's rows by its delivery addresses.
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
    // "G" also takes customers with a blank status, and "2" takes G, P and blank together. Another
    // code is compared exactly, so "P" leaves the blank ones out. An empty choice adds no
    // condition.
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
    // Postcode and sector compare by their beginning, unlike the criteria above: "90" takes both
    // 9000 and 9050.
    if (filled(s.postnr))
        q.where(data::beginsWith(k.col(klpx.kl_pnr), trimmed(s.postnr)));
    if (filled(s.sector))
        q.where(data::beginsWith(k.col(klpx.kl_sector), trimmed(s.sector)));
    if (s.printFilter)
        q.where(s.printFilter);
    const bool interests = interestsChosen(s.intresses);
    // Per contact this test must wait: a customer whose own interests do not match may still be
    // listed through one of its contacts, which customerListCursor finds out per group. The lambda
    // holds its own copies of the strings because it runs after this function has returned.
    if (interests && !perContact)
        q.where([chosen = s.intresses, option = s.intressesSelectie](const data::Record& r) {
            return routines::intresseSelect(field(r, QStringLiteral("kl_intresses")), chosen, option);
        });

    // The chosen key comes first and the customer code is added below as the tie-breaker, so
    // ByCode needs nothing here. A value not named in the switch sorts by name.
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
    return q;
}

} // namespace

// The plain list can be streamed, since its rows need no rework. Per contact, a customer's rows
// have to be seen together before it is known which ones stay, so that list is built in full
// first.
std::unique_ptr<data::Area> customerListRows(data::Database& db, const CustomerSelection& s, int order, bool perContact)
{
    if (perContact)
        return customerListCursor(db, s, order, perContact);
    return customerListQuery(db, s, order, perContact).stream(QStringLiteral("sqlKlt"));
}

// Without contacts the query result goes out as it is. Per contact the rows are read in order,
// collected per customer and copied to a new cursor with the same columns, with the title and
// contact fields adapted on the way.
std::unique_ptr<data::Cursor> customerListCursor(data::Database& db, const CustomerSelection& s, int order,
                                                 bool perContact)
{
    std::unique_ptr<data::Cursor> rows = customerListQuery(db, s, order, perContact).run(QStringLiteral("sqlKlt"));
    if (!perContact)
        return rows;
    const bool interests = interestsChosen(s.intresses);

    // Per contact, the contact's form of address replaces the customer's.
    const data::TableDef& def = rows->table();
    // The titles are read once and looked up by trimmed code, since the query joined them on the
    // customer's title and not on the contact's. If a code occurs twice, the first row read is
    // kept.
    std::map<QString, data::Record> titles;
    {
        Query tq(db);
        tq.from(titels);
        auto all = tq.run(QStringLiteral("titles"));
        for (all->goTop(); !all->eof(); all->skip())
            titles.emplace(text::trim(all->current()[titels.ti_cod]), all->current());
    }
    // Positions in the joined result of the title table's columns, found by name; a column that is
    // not in the result gives a negative index and is passed over. The contact columns below are
    // found likewise.
    std::vector<int> titleFields;
    for (const auto& f : titels.fields())
        if (const int i = def.fieldIndex(f.name); i >= 0)
            titleFields.push_back(i);
    std::vector<int> contactFields;
    for (const auto& f : f_kppx.fields())
        if (const int i = def.fieldIndex(f.name); i >= 0)
            contactFields.push_back(i);
    // The left join leaves this field blank for a customer without contacts, which is how flush
    // tells such a row from a real contact.
    const int contactRef = def.fieldIndex(f_kppx.kp_ref.name());
    const int codeField = def.fieldIndex(klpx.kl_cod.name());

    auto out = std::make_unique<data::Cursor>(data::CursorDef::like(def, QStringLiteral("sqlKlt"), false),
                                              QStringLiteral("sqlKlt"));
    // Copies the whole row, then corrects it. As a contact, the title fields are overwritten with
    // those of the contact's title. As a customer, the contact fields are blanked and the joined
    // customer title stays.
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
        // A contact with a blank or unknown title code gets blank title fields; without this the
        // customer's title would stay behind in the contact's row.
        for (int i : titleFields) {
            const QString& name = def.field(i).name;
            out->setValue(i, found == titles.end() ? def.field(i).blank() : found->second.value(name));
        }
    };

    // The rows of one customer at a time.
    std::vector<data::Record> group;
    // Writes the collected rows of one customer. Without an interest choice all of them go out.
    // With one, the matching contacts go out; if there are none, the customer itself is tested and
    // gives a single row without contact. So with three contacts of which one matches there is one
    // row, and with no match on either level there is none.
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
            // The group's first row can stand for the customer because the customer's fields are
            // the same in all its rows; add blanks the contact that happens to be in it.
            if (!anyContact
                && routines::intresseSelect(field(first, QStringLiteral("kl_intresses")), s.intresses,
                                            s.intressesSelectie))
                add(first, false);
        }
        group.clear();
    };
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        // Just the neighbouring row is compared, so this depends on the query's order. The sort
        // keys before the customer code are all customer fields, equal within one customer, so its
        // rows cannot be split up.
        if (!group.empty() && group.front().value(codeField) != rows->current().value(codeField))
            flush();
        group.push_back(rows->current());
    }
    // The last customer has no following row with another code to trigger its flush.
    flush();
    out->goTop();
    return out;
}

// ---------------------------------------------------------------- mailing file and sheet

namespace {

// A cursor of text columns of these names and widths.
std::unique_ptr<data::Cursor> textCursor(const QString& name, const std::vector<std::pair<const char*, int>>& cols)
{
    auto def = std::make_unique<data::CursorDef>(name);
    for (const auto& [col, width] : cols)
        def->add(QString::fromLatin1(col), data::FieldType::Char, width);
    return std::make_unique<data::Cursor>(std::move(def), name);
}

// Cuts the text to the width of its column: with width 5, "1234567" becomes "12345". The field
// must be one of the cursor's columns, as the index is used without a test.
void put(data::Cursor& c, const char* field, const QString& value)
{
    const int i = c.table().fieldIndex(QString::fromLatin1(field));
    c.setValue(i, Value(value.left(c.table().field(i).width)));
}

// Loads a whole table into a map by trimmed code, so that the mailing can look up countries and
// titles without a query per row. On a duplicate code the first row wins.
std::map<QString, data::Record> rowsByCode(data::Database& db, const data::TableDef& table, int codeField)
{
    std::map<QString, data::Record> out;
    Query q(db);
    q.from(table);
    auto all = q.run(QStringLiteral("codes"));
    for (all->goTop(); !all->eof(); all->skip())
        out.emplace(text::trim(all->current().value(codeField).text()), all->current());
    return out;
}

} // namespace

// Gives one row per customer, or one per contact with the customer itself as fallback. The two
// forms have different columns, though the cursor has the same name.
std::unique_ptr<data::Cursor> mailingCursor(data::Database& db, const CustomerSelection& s, bool perContact,
                                            bool mailingOnly)
{
    // Left in place, the interests would make the list query drop customers whose own interests
    // fail, and with them contacts that do match. They are therefore cleared here and tested
    // below; the other criteria stay.
    CustomerSelection plain = s;
    plain.intresses.clear();
    const bool interests = interestsChosen(s.intresses);
    // Per customer by name; per contact by customer code.
    auto customers = customerListCursor(db, plain, perContact ? ByCode : ByName, false);
    const auto countries = rowsByCode(db, ldpx, ldpx.ld_cod.index);
    const auto titles = rowsByCode(db, titels, titels.ti_cod.index);
    // An unknown or blank country code gives an empty name, and the row is still written.
    const auto country = [&](const QString& code) {
        const auto f = countries.find(text::trim(code));
        return f == countries.end() ? QString() : text::trimRight(f->second[ldpx.ld_oms]);
    };
    const auto customerMatches = [&](const data::Record& r) {
        return !interests || routines::intresseSelect(field(r, QStringLiteral("kl_intresses")), s.intresses, 1);
    };

    if (!perContact) {
        auto out = textCursor(QStringLiteral("sqlKlt"),
                              {{"kl_nam", 50},
                               {"kl_nam2", 40},
                               {"kl_str", 30},
                               {"kl_pnr", 5},
                               {"kl_wpl", 50},
                               {"kl_tel", 100},
                               {"ld_oms", 30},
                               {"ti_omn", 30},
                               {"Email", 100}});
        for (customers->goTop(); !customers->eof(); customers->skip()) {
            const data::Record& r = customers->current();
            if (!customerMatches(r))
                continue;
            out->append();
            // These columns bear the same names as in the customer list, so they are copied by
            // name; the e-mail address follows apart because it is cleaned first and its column is
            // named differently.
            for (const char* f : {"kl_nam", "kl_nam2", "kl_str", "kl_pnr", "kl_wpl", "kl_tel", "ld_oms", "ti_omn"})
                put(*out, f, field(r, QString::fromLatin1(f)));
            put(*out, "Email", routines::Remove_Mailto(text::trim(field(r, QStringLiteral("kl_email")))));
        }
        out->goTop();
        return out;
    }

    auto out = textCursor(QStringLiteral("sqlKlt"),
                          {{"Klant", 6},
                           {"KltNaam", 30},
                           {"KpNaam", 30},
                           {"Straat", 30},
                           {"Pnr", 15},
                           {"Wpl", 30},
                           {"Land", 30},
                           {"Titel", 30},
                           {"Groet", 30},
                           {"Email", 50}});
    // The form of address and salutation of a title in a language.
    const auto greet = [&](const QString& title, const QString& language) {
        // An unknown title gives two empty texts. Otherwise Kt is given the four language
        // variants, first of the form of address and then of the salutation.
        const auto f = titles.find(text::trim(title));
        if (f == titles.end())
            return std::pair<QString, QString> {};
        const data::Record& t = f->second;
        return std::pair {
            text::trim(routines::Kt(language, t[titels.ti_omn], t[titels.ti_omf], t[titels.ti_ome], t[titels.ti_omd])),
            text::trim(routines::Kt(language, t[titels.ti_groetn], t[titels.ti_groetf], t[titels.ti_groete],
                                    t[titels.ti_groetd]))};
    };
    // The contacts per customer, in code order.
    std::map<QString, std::vector<data::Record>> contacts;
    {
        // All contacts are read in one pass and divided over their customers, in place of a query
        // per customer. The sort on contact code is kept within each vector because rows are
        // appended in reading order.
        Query q(db);
        auto c = q.from(f_kppx);
        q.orderBy(c.col(f_kppx.kp_ref)).orderBy(c.col(f_kppx.kp_cod));
        auto rows = q.run(QStringLiteral("contacts"));
        for (rows->goTop(); !rows->eof(); rows->skip())
            contacts[text::trim(rows->current()[f_kppx.kp_ref])].push_back(rows->current());
    }
    for (customers->goTop(); !customers->eof(); customers->skip()) {
        const data::Record& r = customers->current();
        const QString code = text::trim(field(r, QStringLiteral("kl_cod")));
        const QString language = text::trim(field(r, QStringLiteral("kl_t")));
        bool written = false;
        // For a customer without contacts the lookup creates an empty vector, so the loop does not
        // run and written stays false.
        for (const data::Record& kp : contacts[code]) {
            if (interests && !routines::intresseSelect(kp[f_kppx.kp_interesse], s.intresses, 1))
                continue;
            if (mailingOnly && !kp[f_kppx.kp_mailing])
                continue;
            // The contact's own language goes before the customer's, which serves when the contact
            // has none.
            const QString own = text::trim(kp[f_kppx.kp_taal]);
            const auto [title, greeting] = greet(kp[f_kppx.kp_titel], own.isEmpty() ? language : own);
            // The street decides for the whole address, so that street, postcode, town and country
            // come from one source. A contact with a postcode but no street gets all four from the
            // customer.
            const bool ownAddress = !text::trim(kp[f_kppx.kp_str]).isEmpty();
            out->append();
            put(*out, "Klant", code);
            put(*out, "KltNaam", field(r, QStringLiteral("kl_nam")));
            put(*out, "KpNaam", kp[f_kppx.kp_nam]);
            put(*out, "Email", routines::Remove_Mailto(text::trim(kp[f_kppx.kp_email])));
            put(*out, "Titel", title);
            put(*out, "Groet", greeting);
            put(*out, "Straat", ownAddress ? kp[f_kppx.kp_str] : field(r, QStringLiteral("kl_str")));
            put(*out, "Pnr", ownAddress ? kp[f_kppx.kp_pnr] : field(r, QStringLiteral("kl_pnr")));
            put(*out, "Wpl", ownAddress ? kp[f_kppx.kp_gem] : field(r, QStringLiteral("kl_wpl")));
            put(*out, "Land", country(ownAddress ? kp[f_kppx.kp_lnd] : field(r, QStringLiteral("kl_lnd"))));
            written = true;
        }
        // Reached without contacts, but also when all of them were refused on interests or on the
        // mailing mark. The row then carries the customer's own title and address, and the contact
        // name stays blank.
        if (!written && customerMatches(r)) {
            const auto [title, greeting] = greet(field(r, QStringLiteral("kl_titel")), language);
            out->append();
            put(*out, "Klant", code);
            put(*out, "KltNaam", field(r, QStringLiteral("kl_nam")));
            put(*out, "Straat", field(r, QStringLiteral("kl_str")));
            put(*out, "Pnr", field(r, QStringLiteral("kl_pnr")));
            put(*out, "Wpl", field(r, QStringLiteral("kl_wpl")));
            put(*out, "Land", country(field(r, QStringLiteral("kl_lnd"))));
            put(*out, "Titel", title);
            put(*out, "Groet", greeting);
        }
    }
    out->goTop();
    return out;
}

// Gives one row per contact with the customer and country fields repeated, one row with blank
// contact fields when there are no contacts, and no rows for an unknown code.
std::unique_ptr<data::Cursor> sheetCursor(data::Database& db, const QString& code)
{
    Query q(db);
    auto k = q.from(klpx);
    const auto ref = [](const data::TableDef& t) { return Query::TableRef(&t, t.name()); };
    auto d = q.leftJoin(ldpx, ref(ldpx).col(ldpx.ld_cod) == k.col(klpx.kl_lnd));
    auto c = q.leftJoin(f_kppx, ref(f_kppx).col(f_kppx.kp_ref) == k.col(klpx.kl_cod));
    q.select(k.all()).select(d.all()).select(c.all());
    q.where(k.col(klpx.kl_cod) == trimmed(code));
    q.orderBy(c.col(f_kppx.kp_cod));
    return q.run(QStringLiteral("sqlKlt"));
}

// Puts delivery addresses and contacts in one cursor, addresses first, both in code order.
// cur_type tells them apart: 1 for an address, 2 for a contact.
std::unique_ptr<data::Cursor> sheetDetailCursor(data::Database& db, const QString& code, bool addresses, bool contacts)
{
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("curKlantDetail"));
    def->add(QStringLiteral("cur_type"), data::FieldType::Numeric, 1);
    for (const auto& [col, width] : std::vector<std::pair<const char*, int>> {{"cur_naam", 30},
                                                                              {"cur_straat", 30},
                                                                              {"cur_pnr", 5},
                                                                              {"cur_wpl", 30},
                                                                              {"cur_opm", 100},
                                                                              {"cur_tel", 15},
                                                                              {"cur_functie", 30},
                                                                              {"cur_email", 50}})
        def->add(QString::fromLatin1(col), data::FieldType::Char, width);
    auto out = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("curKlantDetail"));
    // Column 0 is cur_type, so that column must remain the first one added to the definition.
    // Columns not passed stay blank, such as the function and e-mail of an address.
    const auto add = [&](int type, std::initializer_list<std::pair<const char*, QString>> values) {
        out->append();
        out->setValue(0, Value(Decimal(type)));
        for (const auto& [f, v] : values)
            put(*out, f, text::trimRight(v));
    };
    if (addresses) {
        Query q(db);
        auto a = q.from(f_kapx);
        q.where(a.col(f_kapx.ka_ref) == trimmed(code)).orderBy(a.col(f_kapx.ka_cod));
        auto rows = q.run(QStringLiteral("addresses"));
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            const data::Record& r = rows->current();
            add(1,
                {{"cur_naam", r[f_kapx.ka_nam]},
                 {"cur_straat", r[f_kapx.ka_str]},
                 {"cur_pnr", r[f_kapx.ka_pnr]},
                 {"cur_wpl", r[f_kapx.ka_gem]},
                 {"cur_opm", r[f_kapx.ka_opm]},
                 {"cur_tel", r[f_kapx.ka_tel]}});
        }
    }
    if (contacts) {
        Query q(db);
        auto c = q.from(f_kppx);
        q.where(c.col(f_kppx.kp_ref) == trimmed(code)).orderBy(c.col(f_kppx.kp_cod));
        auto rows = q.run(QStringLiteral("contacts"));
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            const data::Record& r = rows->current();
            add(2,
                {{"cur_naam", r[f_kppx.kp_nam]},
                 {"cur_straat", r[f_kppx.kp_str]},
                 {"cur_pnr", r[f_kppx.kp_pnr]},
                 {"cur_wpl", r[f_kppx.kp_gem]},
                 {"cur_opm", r[f_kppx.kp_opm]},
                 {"cur_tel", r[f_kppx.kp_tel]},
                 {"cur_functie", r[f_kppx.kp_funktie]},
                 {"cur_email", r[f_kppx.kp_email]}});
        }
    }
    // The cursor holds at least one row, even when nothing was asked or found; that row has no
    // type or text filled in.
    if (out->count() == 0)
        out->append();
    out->goTop();
    return out;
}

// ---------------------------------------------------------------- e-mail addresses

namespace {

// Makes a value fit for a line with fields parted by semicolons: a run of line breaks becomes one
// space and a semicolon a comma. A name "Jan\r\nPeeters;Gent" becomes "Jan Peeters,Gent";
// unchanged it would break the line and shift the fields after it.
QString oneLine(const QString& value)
{
    static const QRegularExpression breaks(QStringLiteral("[\r\n]+"));
    QString v = value;
    v.replace(breaks, QStringLiteral(" "));
    v.replace(QLatin1Char(';'), QLatin1Char(','));
    return text::trim(v);
}

} // namespace

// Gives one line "name;address;phone" per customer with an e-mail address, sorted by lookup name
// and then by code.
QStringList emailLines(data::Database& db, const EmailSelection& s)
{
    Query q(db);
    auto k = q.from(klpx);
    // The loop below reads these columns by position, 0 to 3, so a change in their order must be
    // made there too.
    q.select(k.col(klpx.kl_opv)).select(k.col(klpx.kl_email)).select(k.col(klpx.kl_tel));
    q.select(k.col(klpx.kl_intresses));
    q.where(k.col(klpx.kl_email) != Value(QString()));
    if (filled(s.type))
        q.where(k.col(klpx.kl_typ) == trimmed(s.type));
    if (filled(s.taal))
        q.where(k.col(klpx.kl_t) == trimmed(s.taal));
    // The status is compared as it is here: "G" does not take customers with a blank status, as it
    // does in the customer list.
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
        // The mailto part is removed before the semicolons are replaced, so Remove_Mailto still
        // sees the stored text.
        const QString mail = oneLine(routines::Remove_Mailto(text::trim(r.value(1).text()))).toLower();
        lines << name + QLatin1Char(';') + mail + QLatin1Char(';') + oneLine(r.value(2).text());
    }
    return lines;
}

// Replaces an existing file; an empty list gives an empty file and true. The text is written in
// Windows code page 1252 with CR LF after each line, the last one included. After false from a
// failed write, the old content is already gone.
bool writeEmailFile(const QString& fileName, const QStringList& lines)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray out;
    for (const QString& line : lines)
        out += text::toCp1252(line) + "\r\n";
    // QFile buffers what it writes, so the byte count alone does not show that the data got
    // through; a failure such as a full disk may come out only at the flush.
    return f.write(out) == out.size() && f.flush();
}

// Adds a separator only where the folder does not end in one: "C:\mail" and "list.txt" give
// "C:\mail/list.txt", which Qt accepts on Windows. Without a folder the bare name is returned,
// which is then relative to the working directory.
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

// Lets one search serve both customers and suppliers. The master's column names differ and are
// kept here; the two contact tables share kp_ref, kp_tel, kp_gsm, kp_nam and kp_cod, which the
// searches name directly.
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

// Reduces a number to its digits, so that "09/123 45 67" and "09 1234567" compare as equal despite
// their different notation.
Decimal digitsOf(const QString& number)
{
    return routines::OnlyDigitsNumber(number);
}

} // namespace

// The comparison is done here and not in the query because numbers are stored in differing
// notations. Both tables are therefore read in full, and a master is found on its own two numbers
// or on those of its contacts.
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
            // Telephone and mobile go into one list per master, since it makes no difference to
            // the result which of them matched.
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
        // A master is listed once per name and code, however many of its numbers match. The match
        // is tested first, so a row that does not match is not noted as seen.
        if (match && seen.emplace(name, code).second)
            out.push_back({name, code});
    }
    return out;
}

// Finds the typed text anywhere in the contact's name, with both sides in capitals: "jan" finds
// "Marijanne". The inner join leaves out contacts whose master does not exist. A master comes back
// once for each matching contact, so unlike in findByPhone it can occur more than once.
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
