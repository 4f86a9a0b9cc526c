// The transfer of printed invoices and credit notes to the bookkeeping kept in the dossier's database:
// the checks that come before anything is written, the journal rows and sales-journal header, the
// Intrastat rows, the booking of a cash payment, the invoice history, and the removal of the document
// from the sales tables; and the re-invoicing files for the sister firms that own some articles.
//
// Each document is done in one transaction under the lock of its header: it is wholly transferred or
// left wholly as it was, and two workstations transferring at once book every document once.
//
//     sales::InvoiceTransfer transfer(session, sales::TransferSettings::fromSession());
//     transfer.run({"00000001", "00000050"}, {"", ""});
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/record.h"
#include "routines/currency.h"
#include "routines/prices.h"
#include "sales/locks.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace orv::data {
class DataSession;
class Query;
class WorkArea;
class TableDef;
} // namespace orv::data

namespace orv::sales {

// The settings the transfer reads.
struct TransferSettings {
    QString salesJournal; // ms_dbvkf
    QString creditJournal; // ms_dbvkn
    QString vatAccountInvoices; // ms_impvkf
    QString vatAccountCredits; // ms_impvkn
    QString customersAccount; // ms_impklt
    QString discountAccount; // ms_impkort
    QString bookCurrency; // ms_muntbh: the code of the bookkeeping's currency
    QString standardAbbreviation; // ms_muntafk
    QString bookYear; // ms_lbj: empty lets every year pass
    QString olderPackage; // ms_dirbh: folder of the older bookkeeping package; set, documents are booked there
    bool levy = false; // ms_vetk: the meat levy (older package only)
    Decimal levyPerKg; // ms_vetkper
    QString levyUnit; // ms_ivkeh: the sales unit whose quantities are kilograms
    QString levyAccount; // ms_impivk
    bool vatOnDiscounted = false; // ms_btwber
    bool pricesInclVat = false; // ms_fakinc
    bool empties = false; // ms_leeggoed
    bool unprintedToo = false; // GnAfdruk
    bool bookCashPayments = false; // AutBoek
    QString cashJournal; // FinDb
    bool reinvoice = false; // doorfact
    QString reinvoiceCustomer; // kldoorfact
    QString programFolder; // the sister firms' folders lie in it
    QString dossier; // the open dossier
    routines::PriceSettings prices;

    static TransferSettings fromSession();
};

// A range of document numbers as the form's boxes hold them; empty texts allowed.
struct NumberRange {
    QString from;
    QString to;
};

// One row of the VAT table of a booked document.
struct BookedVat {
    QString code;
    Decimal goods; // in the document's currency, after the global discount
    Decimal basis; // less the cash discount
    Decimal vat; // in the document's currency
    QString rateText;
    Decimal basisBook; // in the bookkeeping's currency
    Decimal vatBook;
    Decimal goodsBook;
};

// One row of the account table: a VAT code and a ledger account.
struct BookedAccount {
    QString code;
    QString account;
    Decimal amount; // in the document's currency
    Decimal amountBook;
    QString rateText;
};

// A document line as the journal reads it.
struct JournalLine {
    QString vat;
    QString account;
    Decimal amount; // the line's total in the document's currency
};

// The document's terms that the journal applies.
struct JournalTerms {
    bool fiscal = false;
    Decimal fiscalRate;
    Decimal globalDiscount;
    Decimal cashDiscount;
    int decimals = 2; // r: 0 for a currency abbreviated "BEF"
    Decimal coefficient = 1; // units of the document's currency per euro
};

// The VAT and account tables of a document, worked out from its lines (in runs of one VAT code and
// account) and its terms, with the amounts in the bookkeeping's currency.
struct JournalTables {
    std::vector<BookedVat> vat;
    std::vector<BookedAccount> accounts;

    static JournalTables compute(const std::vector<JournalLine>& lines, const JournalTerms& terms,
                                 const TransferSettings& settings,
                                 const std::function<QString(const QString&)>& rateText);
    // Only the runs: the lines summed per VAT code and per code and account, in order of first appearance.
    static JournalTables runsOf(const std::vector<JournalLine>& lines, const JournalTerms& terms,
                                const std::function<QString(const QString&)>& rateText);
    // Takes the global discount per cent off every row, rounded to the decimals; the returnable empties
    // ("L") keep their full amount unless `emptiesToo`.
    void takeGlobalDiscount(const Decimal& percent, int decimals, bool emptiesToo);
    // The revenue of a VAT row per account, in the bookkeeping's currency: the last account of the code
    // takes what makes the code's base exact. Accounts that come to 0 are left out.
    [[nodiscard]] std::vector<std::pair<QString, Decimal>> revenueOf(const BookedVat& vat) const;
};

// A book year and a 1-based period in it.
struct BookPeriod {
    int year = 0;
    int period = 0; // 0: not found
};

class InvoiceTransfer {
public:
    InvoiceTransfer(data::DataSession& session, TransferSettings settings);
    ~InvoiceTransfer();
    InvoiceTransfer(const InvoiceTransfer&) = delete;
    InvoiceTransfer& operator=(const InvoiceTransfer&) = delete;

    // The run of the OK button: invoices, then credit notes. False when it stopped before any document.
    bool run(const NumberRange& invoices, const NumberRange& credits);

    enum class Outcome {
        Transferred,
        Passed, // not printed, blocked, held by another workstation or gone: no message
        Refused, // a check failed or a write broke off: the message has been shown
    };
    // One document: the checks, then in one transaction its journal, history and removal. With the older
    // package's folder set (or on the older screen) the journal is that package's.
    Outcome transfer(const QString& kind, const QString& number);

    // The re-invoicing pass over the printed invoices of the range: the lines of articles owned by a sister
    // firm go to that firm's import file. Gives the numbers of the invoices whose records could not be
    // written (a message names each).
    std::set<QString> reinvoice(const NumberRange& invoices);

    // The documents of the last run, each as kind + number: transferred, refused with the reason shown, and
    // passed over because they were not printed.
    [[nodiscard]] const QStringList& transferred() const { return transferred_; }
    [[nodiscard]] const std::vector<std::pair<QString, QString>>& refused() const { return refused_; }
    [[nodiscard]] const QStringList& notPrinted() const { return notPrinted_; }
    // What the last run did, in words for the user.
    [[nodiscard]] QString summary() const;

    // Called with the name of each write of a document before it is made; a throw fails that write.
    std::function<void(const QString& write)> beforeWrite;
    // Called by the run before each document with its kind and number, for a progress display.
    std::function<void(const QString& kind, const QString& number)> onDocument;
    // The older transfer screen: books into the older package whatever the settings, with its own rules
    // (no currency checks, printed documents only, whole units, the global discount on empties too, the
    // history without header row, the sections left in place).
    bool olderScreen = false;

private:
    // What the transfer knows of the document it works on.
    struct Document {
        QString kind;
        QString number;
        data::Record header;
        data::Record customer;
        int decimals = 2;
        bool sameCurrency = false;
        QString currencyAbbreviation;
        BookPeriod period;
        Decimal coefficient = 1;
        std::optional<routines::RateRow> rate; // of the document's currency on its date; none without a currency
        QString journal;
        qint64 matching = 0; // the matching code of the customer's row and its payment
    };
    // Transferred when every check passed.
    Outcome check(Document& d);
    void book(Document& d, std::optional<HeldLock>& journalLock);
    void writeIntrastat(Document& d);
    // The history of the document's lines, and of its header unless `linesOnly` (the older screen's way).
    // On the older screen the line prices are converted at d.coefficient, the document's own rate.
    void writeHistory(Document& d, bool linesOnly = false);
    void writeHistoryHeader(Document& d);
    // The booking into the older package: the document, and at the end of the run the master tables.
    Outcome transferToPackage(const QString& kind, const QString& number);
    void copyMastersToPackage();
    void write(const QString& step);
    // Shows why the document stays, and keeps it for the summary.
    void refuse(const QString& text);
    data::WorkArea& area(const data::TableDef& table);
    // A query that every document runs, built by `build` at its first use and kept for the next documents,
    // which bind their own parameters: its statement and result are not made again. `name` is its cursor's.
    data::Query& query(const QString& name, const std::function<void(data::Query&)>& build);
    std::vector<QString> numbersIn(const QString& kind, const NumberRange& range);

    data::DataSession& session_;
    TransferSettings settings_;
    QString bookAbbreviation_;
    QStringList transferred_;
    std::vector<std::pair<QString, QString>> refused_;
    QStringList notPrinted_;
    QString lastRefusal_;
    std::set<QString> notReinvoiced_;
    std::map<QString, std::unique_ptr<data::Query>> queries_;
};

// The range with "to" raised to "from" when it is lower, both zero-padded to eight digits; empty stays empty.
NumberRange normalizedRange(const NumberRange& range);

// The period of the date: the book year and the 1-based period, searched from the year after the date's
// down to two years before it. The year is the date's year less three when none has a period for it.
BookPeriod findPeriod(data::DataSession& session, const QDate& date);
// The period of the date searched from `fromYear` down to `downToYear`: the first year whose period 1
// exists and one of whose first `walk` periods (in their order, running on into the next year's) holds
// the date. Period 0 when none does.
BookPeriod searchPeriod(data::DataSession& session, const QDate& date, int fromYear, int downToYear, int walk);

} // namespace orv::sales
