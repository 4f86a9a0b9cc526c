// The older bookkeeping package that some firms still keep beside this program: its journal, customers,
// suppliers and chart of accounts are dBase table files in one folder (the setting ms_dirbh). The transfer
// books each document into that journal in place of the dossier's own, with the package's own rules:
// amounts converted at the document's rate into the package's currency, its VAT codes, and the meat levy
// on the kilograms sold.
//
// The rule that turns a document into journal rows is a plain function of the document's figures; the
// table files are written by `PackageTable`, one write per document.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/record.h"
#include "sales/transfer/transfer.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace orv::data {
class DataSession;
}
namespace orv::os {
class LockFile;
}

namespace orv::sales {

// A document as the package's journal takes it.
struct PackageDocument {
    QString kind; // "F" invoice, "K" credit note
    qint64 number = 0;
    QDate date;
    QDate due;
    QString customer;
    QString note; // hf_bh
    QString journal;
    BookPeriod period;
    QString currency; // the abbreviation of the document's currency; "BEF" when unknown
    bool sameCurrency = false; // the document is in the package's currency
    JournalTerms terms; // fiscal representation, discounts, the document's decimals r
    Decimal rate = 1; // hf_omr: units of the package's currency per unit of the document's
    int bookDecimals = 2; // of the amounts in the package's currency
    bool discountOnEmpties = false; // the global discount also comes off the returnable empties
    QString emptiesRevenueCode = QStringLiteral("V"); // the package's VAT code of revenue on empties
    Decimal kilograms; // of meat, for the levy
};

// The accounts and switches of the booking.
struct PackageAccounts {
    QString vatInvoices; // ms_impvkf
    QString vatCredits; // ms_impvkn
    QString customers; // ms_impklt
    QString discount; // ms_impkort
    QString foreignVat; // ld_imp of the customer's country, "999999" when unknown
    bool vatOnDiscounted = false; // ms_btwber
    bool levy = false; // ms_vetk
    Decimal levyPerKg; // ms_vetkper
    QString levyAccount; // ms_impivk
};

// The rows of the document in the package's journal, with the field names of the dossier's journal: the
// customer row first (line 1), the VAT rows (from line 2, a fiscal "B" code at 90 more), the revenue rows
// (from line 21), the discount row and, with the levy, the levy row. Every document balances to zero.
std::vector<data::Record> packageJournalRows(const std::vector<JournalLine>& lines, const PackageDocument& document,
                                             const PackageAccounts& accounts,
                                             const std::function<QString(const QString&)>& rateText);

// The book year and period of the package for a date: from the date's year down to three years before it,
// the first year whose period 1 exists and one of whose first 18 periods (in their order) holds the date.
// Period 0 when there is none.
BookPeriod packagePeriod(data::DataSession& session, const QDate& date);

// A row for a table file of the package: the record's fields by name, and further values by lower-case
// field name that replace the record's own or stand for fields its table lacks.
struct PackageRow {
    data::Record record;
    std::map<QString, Value> more;
};

// A table file of the package, found in its folder whatever the letter case of its name. Rows are
// appended in one write after its last record, the package's own records untouched (a table with memo
// fields is written anew, and takes the place of the old one only when whole); each field is filled from
// the row's field of the same name. A file that does not exist is not made: that is the package's work.
class PackageTable {
public:
    PackageTable(const QString& folder, const QString& name);

    [[nodiscard]] QString path() const;
    // Throws orv::Error when the file cannot be read or written; the file is then as it was. The file stays
    // held against the other workstations until this object goes.
    void append(const std::vector<PackageRow>& rows);
    // Puts back the file, byte for byte, as it was before the last append (after a failure that followed it).
    void takeBack();

private:
    struct Stored;
    QString folder_;
    QString name_;
    std::shared_ptr<Stored> before_;
    std::shared_ptr<os::LockFile> hold_;
};

} // namespace orv::sales
