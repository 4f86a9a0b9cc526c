// The tables and settings of the transfer tests, shared with the process that transfers beside them
// (tests/helpers/invoice_transferrer.cpp).
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/database.h"
#include "platform/data/dictionary.h"
#include "sales/transfer/transfer.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

namespace orv::test {

// One journal row as the tests compare it: line, kind, account, VAT code and amount.
struct Row {
    int line;
    QString kind;
    QString account;
    QString vat;
    Decimal amount;
    bool operator==(const Row&) const = default;
};

inline void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.line << " " << r.kind.toStdString() << " " << r.account.toStdString() << " " << r.vat.toStdString() << " "
        << r.amount.toStdString();
}

inline const data::Dictionary& transferDictionary()
{
    using namespace orv::schema;
    static const data::Dictionary dictionary = [] {
        data::Dictionary dict;
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &f_hfpx, &f_rfpx,  &f_dfpx, &f_fhhpx, &f_fhpx,  &klpx,   &ldpx,   &bwpx,
                 &mntpx,  &koersen, &pepx,   &hipx,    &hvkd,    &hfid,   &dbpx,   &intra,
                 &stnc,   &f_arpx,  &nrpx,   &lwpx,    &eigenvb, &f_kapx, &f_sarpx})
            dict.add(*t);
        return dict;
    }();
    return dictionary;
}

// The firm's VAT rates: code 1 at 6 %, 2 at 12 %, 3 at 21 %.
inline void transferRates()
{
    session::msys().define();
    session::msys().set(session::ms.ms_btw(1), Decimal(6));
    session::msys().set(session::ms.ms_btw(2), Decimal(12));
    session::msys().set(session::ms.ms_btw(3), Decimal(21));
    session::msys().buildLists();
}

// A euro firm booking into its own bookkeeping, book year 2026.
inline sales::TransferSettings transferSettings(const QString& programFolder)
{
    sales::TransferSettings s;
    s.salesJournal = QStringLiteral("VKF");
    s.creditJournal = QStringLiteral("VKN");
    s.vatAccountInvoices = QStringLiteral("451000");
    s.vatAccountCredits = QStringLiteral("451010");
    s.customersAccount = QStringLiteral("400000");
    s.discountAccount = QStringLiteral("708000");
    s.bookCurrency = QStringLiteral("EUR");
    s.standardAbbreviation = QStringLiteral("EUR");
    s.bookYear = QStringLiteral("2026");
    s.programFolder = programFolder;
    s.dossier = QStringLiteral("DEMO.DOS");
    return s;
}

// Every write of the dictionary's tables counts down one fault counter in the database itself; the write
// that brings it to 0 fails as a full disk would, on either engine.
inline void installFaults(data::Database& db, const data::Dictionary& tables)
{
    auto& c = db.connection();
    c.exec(QStringLiteral("CREATE TABLE orv_fault (n BIGINT)"));
    c.exec(QStringLiteral("INSERT INTO orv_fault VALUES (-1)"));
    const bool pg = db.dialect() == data::Dialect::Postgres;
    if (pg)
        c.exec(QStringLiteral("CREATE FUNCTION orv_fault() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                              "UPDATE orv_fault SET n = n - 1; "
                              "IF (SELECT n FROM orv_fault) = 0 THEN RAISE EXCEPTION 'schijf vol'; END IF; "
                              "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$"));
    for (const data::TableDef* t : tables.tables()) {
        const QString table = t->name();
        if (pg) {
            c.exec(QStringLiteral("CREATE TRIGGER orv_fault_%1 BEFORE INSERT OR UPDATE OR DELETE ON %1 "
                                  "FOR EACH ROW EXECUTE FUNCTION orv_fault()")
                       .arg(table));
            continue;
        }
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            c.exec(QStringLiteral("CREATE TRIGGER orv_fault_%1_%2 BEFORE %2 ON %1 BEGIN "
                                  "UPDATE orv_fault SET n = n - 1; "
                                  "SELECT RAISE(ABORT, 'schijf vol') WHERE (SELECT n FROM orv_fault) = 0; END")
                       .arg(table, QString::fromLatin1(op)));
    }
}

// The n-th write from now fails; -1: none does.
inline void failWrite(data::Database& db, int n)
{
    db.connection().exec(QStringLiteral("UPDATE orv_fault SET n = %1").arg(n));
}

} // namespace orv::test
