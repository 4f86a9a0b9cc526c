// The tables and settings of the transfer tests, shared with the process that transfers beside them
// (tests/helpers/invoice_transferrer.cpp).
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/database.h"
#include "platform/data/dictionary.h"
#include "platform/data/faults.h"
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

} // namespace orv::test
