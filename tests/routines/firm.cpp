/*
 * Sets up a database with the firm's tables on the engine under test and gives the tests short
 * ways to add and read rows. SetUp replaces the connection and session of the base fixture with
 * ones that know the firm's dictionary. The add and read helpers then go through that session,
 * each in a work area under its own alias that it closes again, so they keep apart from the areas
 * that the routines under test use.
 */
#include "firm.h"

#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "schema/suppliers.h"

namespace orv::test {

const data::Dictionary& firmDictionary()
{
    // Built on the first call and then shared by every test in the program, so the returned
    // reference stays valid. Initialising a local static is thread-safe in C++.
    static const data::Dictionary dictionary = [] {
        using namespace orv::schema;
        data::Dictionary d;
        // SetUp creates its tables from this list, so a routine that needs another table needs it
        // added here as well. The list holds pointers to the global definitions, which avoids
        // copying them into it.
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {&f_arpx,
                                                                                     &f_larpx,
                                                                                     &f_sarpx,
                                                                                     &f_grpx,
                                                                                     &f_lnpx,
                                                                                     &artikel_promoties_header,
                                                                                     &artikel_promoties_detail,
                                                                                     &klpx,
                                                                                     &lvpx,
                                                                                     &f_oprpx,
                                                                                     &f_klkor,
                                                                                     &lppx,
                                                                                     &mntpx,
                                                                                     &koersen,
                                                                                     &recupel,
                                                                                     &btwcodes,
                                                                                     &prijsafrondingen,
                                                                                     &f_bvpx,
                                                                                     &f_lgpx,
                                                                                     &f_lgklpx,
                                                                                     &f_lglvpx,
                                                                                     &f_hopx,
                                                                                     &f_dopx,
                                                                                     &f_bshpx,
                                                                                     &f_bsdpx,
                                                                                     &f_papx,
                                                                                     &f_pjhpx,
                                                                                     &f_pjreg,
                                                                                     &f_pjkpx,
                                                                                     &f_vbrpx,
                                                                                     &f_pnpx,
                                                                                     &f_uspx,
                                                                                     &f_rgpx,
                                                                                     &hipx,
                                                                                     &pepx,
                                                                                     &cheque,
                                                                                     &nrpx})
            d.add(*t);
        return d;
    }();
    return dictionary;
}

void FirmTest::SetUp()
{
    // The base set-up comes first because target() and the first session depend on it.
    EngineTest::SetUp();
    // The old session belongs to the connection that the next line replaces, so it is let go
    // before that connection is.
    session.reset();
    db = data::Database::open(target(), firmDictionary());
    // The tables have to exist before the new session is used, as the tests add rows straight
    // after this set-up.
    db->updateAll();
    session = std::make_unique<data::DataSession>(db);
}

qint64 FirmTest::add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
{
    // The record starts blank, so a test names just the fields it cares about and the others keep
    // their blank values. Field names are plain Latin-1 literals.
    data::Record r(table);
    for (const auto& [field, value] : values)
        r.setValue(QString::fromLatin1(field), value);
    auto& area = session->open(table, QStringLiteral("_test_add"));
    area.appendRecord(r);
    // The number is read while the area still stands on the new row; once the alias is closed the
    // reference must not be used.
    const qint64 recno = area.recno();
    session->close(QStringLiteral("_test_add"));
    return recno;
}

data::Record FirmTest::row(const data::TableDef& table, const data::Tag& tag, const QString& key)
{
    auto& area = session->open(table, QStringLiteral("_test_row"));
    // The key is looked up in the index of the given tag, so it has to be put together the way
    // that index does it, such as "BAK 000001" for a customer's balance.
    area.setOrder(tag.index);
    // The seek is exact, so a key that is just the beginning of a longer one finds nothing. The
    // row is copied out before the area closes. A miss gives a blank record rather than an error,
    // and callers tell the two apart by the record number, which is 0 for the blank one.
    data::Record r = area.seek(key, true) ? area.current() : data::Record(table);
    session->close(QStringLiteral("_test_row"));
    return r;
}

std::vector<data::Record> FirmTest::rows(const data::TableDef& table)
{
    std::vector<data::Record> out;
    auto& area = session->open(table, QStringLiteral("_test_rows"));
    // No order is set, so the rows come in record order, the order in which they were added. An
    // empty table is at its end right after goTop and gives an empty list. Each row is copied, so
    // the list outlives the area.
    for (area.goTop(); !area.eof(); area.skip())
        out.push_back(area.current());
    session->close(QStringLiteral("_test_rows"));
    return out;
}

} // namespace orv::test
