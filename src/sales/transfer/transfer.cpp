/*
 * Moves invoices and credit notes from the sales tables into the bookkeeping, each document in a
 * transaction of its own. A run first writes the lines meant for other firms, then takes each
 * document through a lock, the checks, the journal rows, the history and its removal. The amounts
 * are worked out apart from the tables: lines are summed per VAT code and account, and discounts,
 * VAT and conversion follow on those sums. The work areas are shared between the methods and keep
 * their order and position from one call to the next. With a folder of the older package set, or
 * from its screen, documents take the package's path instead.
 */
#include "sales/transfer/transfer.h"

#include "masterdata/articles/prices.h"
#include "masterdata/codetables.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/os/filelock.h"
#include "platform/os/paths.h"
#include "routines/checks.h"
#include "routines/currency.h"
#include "routines/files.h"
#include "routines/host.h"
#include "routines/numbering.h"
#include "routines/records.h"
#include "sales/lines.h"
#include "sales/settings.h"
#include "sales/transfer/olderbooking.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFile>

namespace orv::sales {

using data::Param;
using data::Query;
using data::Record;
using data::WorkArea;
using namespace orv::schema;

namespace {

// A document under fiscal representation has all its lines booked under this code. Its rate comes
// from the document's header, not from the table of VAT codes, and its VAT goes to the account of
// the customer's country.
const QString fiscalCode = QStringLiteral("B");
// In the dossier's own booking this code gets no global discount, and the cash discount never
// lowers its VAT base.
const QString emptiesCode = QStringLiteral("L");

// Whatever is not "F" is handled as a credit note: it gets the credit journal, the credit VAT
// account and the reversed signs.
bool isInvoice(const QString& kind)
{
    return kind == QLatin1StringView("F");
}

QString kindWord(const QString& kind)
{
    return isInvoice(kind) ? QStringLiteral("Factuur") : QStringLiteral("Kredietnota");
}

void tell(const QString& text)
{
    session::Dsp_Message(text, 2);
}

// The abbreviation of a currency code in the currency table; none when the code is unknown.
std::optional<QString> abbreviationOf(data::DataSession& session, const QString& code)
{
    // A blank code is answered without asking the database. Callers get the same empty result as
    // for a code the table does not hold, and so cannot take either for a real currency.
    if (text::trim(code).isEmpty())
        return std::nullopt;
    Query q(session.database());
    auto m = q.from(mntpx);
    q.where(m.col(mntpx.mt_cod) == Value(text::trim(code))).select(m.col(mntpx.mt_munt));
    auto rows = q.run(QStringLiteral("tr_munt"));
    rows->goTop();
    if (rows->eof())
        return std::nullopt;
    return text::trim(rows->current().value(0).text());
}

} // namespace

// Reads all settings once, so that a whole run works with the same values. Texts are trimmed
// because they are later tested for being empty and compared with trimmed field values; a journal
// code with trailing blanks would match nothing.
TransferSettings TransferSettings::fromSession()
{
    const auto& m = session::msys();
    const auto& v = session::sysvar();
    TransferSettings s;
    s.salesJournal = text::trim(m[session::ms.ms_dbvkf]);
    s.creditJournal = text::trim(m[session::ms.ms_dbvkn]);
    s.vatAccountInvoices = text::trim(m[session::ms.ms_impvkf]);
    s.vatAccountCredits = text::trim(m[session::ms.ms_impvkn]);
    s.customersAccount = text::trim(m[session::ms.ms_impklt]);
    s.discountAccount = text::trim(m[session::ms.ms_impkort]);
    s.bookCurrency = text::trim(m[session::ms.ms_muntbh]);
    s.standardAbbreviation = text::trim(m[session::ms.ms_muntafk]);
    s.bookYear = text::trim(m[session::ms.ms_lbj]);
    // When this is not empty, run and transfer book into the older package and the dossier's own
    // journal is left alone.
    s.olderPackage = text::trim(m[session::ms.ms_dirbh]);
    s.levy = m[session::ms.ms_vetk];
    s.levyPerKg = m[session::ms.ms_vetkper];
    s.levyUnit = text::trim(m[session::ms.ms_ivkeh]);
    s.levyAccount = text::trim(m[session::ms.ms_impivk]);
    s.vatOnDiscounted = m[session::ms.ms_btwber];
    s.pricesInclVat = m[session::ms.ms_fakinc];
    s.empties = m[session::ms.ms_leeggoed];
    s.unprintedToo = v[session::sv.gnafdruk];
    s.bookCashPayments = v[session::sv.autboek];
    s.cashJournal = text::trim(v[session::sv.findb]);
    s.reinvoice = v[session::sv.doorfact];
    s.reinvoiceCustomer = text::trim(v[session::sv.kldoorfact]);
    s.programFolder = session::app().programFolder;
    s.dossier = session::app().dossier;
    s.prices = priceSettings();
    return s;
}

// Brings both ends to eight characters, because document numbers are compared as text. An empty
// end stays empty. From 12 with no upper end becomes 00000012 to 00000012, a single document,
// since an upper end below the lower one is raised to it; two empty ends stay empty and select
// nothing.
NumberRange normalizedRange(const NumberRange& range)
{
    auto pad = [](const QString& n) { return text::trim(n).isEmpty() ? QString() : routines::NullLead(n, 8); };
    NumberRange r {pad(range.from), pad(range.to)};
    if (r.to < r.from)
        r.to = r.from;
    return r;
}

// Tries the years from high to low and returns the first whose walk meets the date. The period in
// the answer is the position in that walk, counted from 1, not the pe_per of the row found. Period
// 0 means that nothing was found.
BookPeriod searchPeriod(data::DataSession& session, const QDate& date, int fromYear, int downToYear, int walk)
{
    if (fromYear < downToYear)
        return {0, 0};
    // Every period of the years searched, in one statement; each year walks them from its own first one.
    Query q(session.database());
    auto p = q.from(pepx);
    // There is no upper bound on the year, as a walk may run on past its own year into the rows of
    // the next. The order by year and period is what makes the search and the walk below correct.
    q.where(p.col(pepx.pe_bkj) >= Value(downToYear)).orderBy(p.col(pepx.pe_bkj)).orderBy(p.col(pepx.pe_per));
    q.select(p.all());
    auto cursor = q.run(QStringLiteral("tr_periodes"));
    std::vector<Record> rows;
    for (cursor->goTop(); !cursor->eof(); cursor->skip())
        rows.push_back(cursor->current());
    for (int y = fromYear; y >= downToYear; --y) {
        // The rows are sorted by year, so the first row at or above y is the first row of y
        // itself, or of a later year when y has none. The test below tells the two apart.
        auto first
            = std::find_if(rows.begin(), rows.end(), [y](const Record& r) { return r[pepx.pe_bkj].toInt() >= y; });
        if (first == rows.end() || (*first)[pepx.pe_bkj].toInt() != y || (*first)[pepx.pe_per].toInt() != 1)
            continue; // the year has no period 1
        int n = 1;
        // The walk counts rows and does not stop at the year's end. With twelve monthly periods a
        // year and a walk of 24, a date in May is found at n = 5 of its own year; had that year no
        // period 1, the year before it would give 17.
        for (auto it = first; n <= walk && it != rows.end(); ++n, ++it)
            if ((*it)[pepx.pe_bda] <= date && (*it)[pepx.pe_eda] >= date)
                return {y, n};
    }
    return {0, 0};
}

// Looks from the year after the date down to two years before it, because a book year need not
// follow the calendar. Without a match the year is three before the date's: 10/05/2024 gives year
// 2021, period 0. A check against the current book year therefore usually refuses such a date
// before its missing period is looked at.
BookPeriod findPeriod(data::DataSession& session, const QDate& date)
{
    const int year = date.year();
    const BookPeriod found = searchPeriod(session, date, year + 1, year - 2, 24);
    return found.period ? found : BookPeriod {year - 3, 0};
}

// Builds the two tables that the booking rests on: totals per VAT code, and totals per code and
// account. Both are filled from the same sums, so at this point the accounts of a code add up to
// its goods. The rows stand in the order in which their codes first appear in the lines.
JournalTables JournalTables::runsOf(const std::vector<JournalLine>& lines, const JournalTerms& terms,
                                    const std::function<QString(const QString&)>& rateText)
{
    JournalTables t;

    // Consecutive lines of one code and account form a run; a run summing to 0 adds nothing.
    auto addRun = [&](const QString& code, const QString& account, const Decimal& sum) {
        // Lines of 10.00 and -10.00 that follow each other under one code and account leave no row
        // at all, neither of VAT nor of revenue.
        if (sum.isZero())
            return;
        // A code can come back in a later run, for another account or because the lines are not
        // sorted, so the sum is added to an existing row before a new one is made.
        auto vat = std::find_if(t.vat.begin(), t.vat.end(), [&](const BookedVat& v) { return v.code == code; });
        if (vat != t.vat.end()) {
            vat->goods += sum;
        } else {
            BookedVat v;
            v.code = code;
            v.goods = sum;
            v.rateText = code == fiscalCode ? fiscalRateText(terms.fiscalRate) : rateText(code);
            t.vat.push_back(v);
        }
        auto acc = std::find_if(t.accounts.begin(), t.accounts.end(),
                                [&](const BookedAccount& a) { return a.code == code && a.account == account; });
        if (acc != t.accounts.end()) {
            acc->amount += sum;
        } else {
            // The rate set here is provisional; the loop at the end replaces it by the rate of the
            // VAT row with the same code.
            t.accounts.push_back({code, account, sum, Decimal(), rateText(code)});
        }
    };
    QString runCode;
    QString runAccount;
    Decimal runSum;
    bool inRun = false;
    for (const JournalLine& line : lines) {
        // Under fiscal representation every line counts under "B", in both tables.
        const QString code = terms.fiscal ? fiscalCode : line.vat;
        // A run is closed when the code or the account changes, before the new line is added.
        // Under fiscal representation the code is the same for every line, so only the account can
        // end a run.
        if (inRun && (code != runCode || line.account != runAccount)) {
            addRun(runCode, runAccount, runSum);
            runSum = Decimal();
        }
        runCode = code;
        runAccount = line.account;
        runSum += line.amount;
        inRun = true;
    }
    // The last run has no following line to close it. The flag keeps an empty document from adding
    // a run without code or account.
    if (inRun)
        addRun(runCode, runAccount, runSum);
    // An account row counts at the rate of its VAT row: under code "B" that is the fiscal rate, so that VAT
    // taken out of prices including it splits the revenue over the accounts as it should.
    for (BookedAccount& a : t.accounts)
        for (const BookedVat& v : t.vat)
            if (v.code == a.code)
                a.rateText = v.rateText;
    return t;
}

// Splits the converted base of one VAT code over its accounts. Each account but the last gives its
// own rounded amount, and the last takes what remains, so that the split adds up exactly: a base
// of 100.00 over three accounts of 33.33 each comes out as 33.33, 33.33 and 33.34.
std::vector<std::pair<QString, Decimal>> JournalTables::revenueOf(const BookedVat& v) const
{
    std::vector<const BookedAccount*> ofCode;
    for (const BookedAccount& a : accounts)
        if (a.code == v.code)
            ofCode.push_back(&a);
    std::vector<std::pair<QString, Decimal>> out;
    Decimal given;
    for (size_t i = 0; i < ofCode.size(); ++i) {
        const Decimal amount = i + 1 < ofCode.size() ? ofCode[i]->amountBook : v.basisBook - given;
        given += amount;
        // An account that comes to zero gets no journal row, but it has already counted in the
        // amount given away.
        if (!amount.isZero())
            out.emplace_back(ofCode[i]->account, amount);
    }
    return out;
}

// Takes the percentage off both tables, each row rounded by itself: 10 percent turns goods of
// 50.00 into 45.00. The rounded accounts may then differ by a cent from the rounded total of their
// code; revenueOf puts that difference on the last account. Zero or a negative percentage changes
// nothing.
void JournalTables::takeGlobalDiscount(const Decimal& percent, int decimals, bool emptiesToo)
{
    if (percent <= Decimal())
        return;
    for (BookedVat& v : vat)
        if (emptiesToo || v.code != emptiesCode)
            v.goods -= (v.goods * percent / Decimal(100)).round(decimals);
    for (BookedAccount& a : accounts)
        if (emptiesToo || a.code != emptiesCode)
            a.amount -= (a.amount * percent / Decimal(100)).round(decimals);
}

// The order of the steps matters: global discount, VAT taken out of inclusive prices, cash
// discount, conversion, VAT. Goods of 1000.00 at 21 percent with 2 percent cash discount, VAT on
// the discounted amount and a coefficient of 1 give a base of 980.00, VAT of 205.80 and goods of
// 1000.00. The customer owes 1205.80, and the 20.00 between goods and base later becomes the
// discount row.
JournalTables JournalTables::compute(const std::vector<JournalLine>& lines, const JournalTerms& terms,
                                     const TransferSettings& settings,
                                     const std::function<QString(const QString&)>& rateText)
{
    JournalTables t = runsOf(lines, terms, rateText);
    const int r = terms.decimals;
    // The global discount, but not on returnable empties.
    t.takeGlobalDiscount(terms.globalDiscount, r, false);

    // Every conversion below divides by the coefficient, so it may not be zero. The checks of a
    // document see to that: they take a stored coefficient that is not zero, or 1 for the euro.
    const Decimal c = terms.coefficient;
    for (BookedVat& v : t.vat) {
        const Decimal p = rateOfText(v.rateText);
        // Prices that include VAT: the VAT comes out first, the cash discount is computed on what remains.
        if (settings.pricesInclVat)
            v.goods = (v.goods / (Decimal(100) + p) * Decimal(100)).round(2);
        // Stays zero for "L", for "B", and when the VAT is computed on the undiscounted amount;
        // the base then equals the goods.
        Decimal k;
        if (v.code != emptiesCode && v.code != fiscalCode && settings.vatOnDiscounted)
            k = (v.goods * terms.cashDiscount / Decimal(100)).round(r);
        v.basis = settings.vatOnDiscounted ? v.goods - k : v.goods;
        // The VAT in the book's currency is computed from the converted and rounded base, not
        // converted from the document's VAT, so that base and VAT agree with each other within the
        // journal.
        v.basisBook = (v.basis / c).round(2);
        v.vatBook = (v.basisBook * p / Decimal(100)).round(2);
        v.vat = (v.basis * p / Decimal(100)).round(r);
        // The goods keep the cash discount in them while the base may not. The booking relies on
        // this difference to find the amount of the discount row.
        v.goodsBook = (v.goods / c).round(2);
    }
    for (BookedAccount& a : t.accounts) {
        // This is the rate of the account's VAT row, made equal in runsOf, so that goods and
        // accounts are divided by the same figure.
        const Decimal p = rateOfText(a.rateText);
        if (settings.pricesInclVat)
            a.amount = (a.amount / (Decimal(100) + p) * Decimal(100)).round(r);
        // The base of "L" and "B" keeps the cash discount, so their revenue does too.
        if (settings.vatOnDiscounted && a.code != emptiesCode && a.code != fiscalCode)
            a.amount = (a.amount - a.amount * terms.cashDiscount / Decimal(100)).round(r);
        a.amountBook = (a.amount / c).round(2);
    }
    return t;
}

InvoiceTransfer::InvoiceTransfer(data::DataSession& session, TransferSettings settings)
    : session_(session), settings_(std::move(settings))
{ }

// The work areas belong to the session and would stay open after this object. They are opened only
// when first needed, hence the look-up before each close. The casts give the list one element
// type, as every table definition has a type of its own.
InvoiceTransfer::~InvoiceTransfer()
{
    for (const data::TableDef* t :
         {static_cast<const data::TableDef*>(&f_hfpx), static_cast<const data::TableDef*>(&klpx),
          static_cast<const data::TableDef*>(&f_arpx), static_cast<const data::TableDef*>(&hipx),
          static_cast<const data::TableDef*>(&hvkd), static_cast<const data::TableDef*>(&hfid),
          static_cast<const data::TableDef*>(&dbpx), static_cast<const data::TableDef*>(&intra),
          static_cast<const data::TableDef*>(&f_fhhpx), static_cast<const data::TableDef*>(&f_fhpx)})
        if (session_.find(QStringLiteral("tr_") + t->name()))
            session_.close(QStringLiteral("tr_") + t->name());
}

// Keeps a query under its name for all documents of the run, so the statement is built once. The
// build function runs only the first time: whatever differs per document has to be a parameter
// bound before each run. A value captured in the function would stay that of the first document.
data::Query& InvoiceTransfer::query(const QString& name, const std::function<void(data::Query&)>& build)
{
    auto& q = queries_[name];
    if (!q) {
        q = std::make_unique<Query>(session_.database());
        build(*q);
    }
    return *q;
}

// Returns the one area of a table, opened on first use. Callers share it, with its order and
// current row, so a seek in one method moves the row under another that uses the same table. A
// method that comes back to an area must seek again or compare record numbers.
WorkArea& InvoiceTransfer::area(const data::TableDef& table)
{
    const QString alias = QStringLiteral("tr_") + table.name();
    if (auto* a = dynamic_cast<WorkArea*>(session_.find(alias)))
        return *a;
    return session_.open(table, alias);
}

// Announces a step before its writes to the hook, when one is set. An Error thrown by the hook
// during a transfer takes the same road as a failed write: the document is rolled back and
// refused.
void InvoiceTransfer::write(const QString& step)
{
    if (beforeWrite)
        beforeWrite(step);
}

// Reads all numbers before the first document is handled, so that removing headers during the run
// does not disturb the list. A document that disappears in the meantime is passed over by
// transfer.
std::vector<QString> InvoiceTransfer::numbersIn(const QString& kind, const NumberRange& range)
{
    std::vector<QString> numbers;
    if (range.from.isEmpty() && range.to.isEmpty())
        return numbers; // the range 0 to 0
    Query q(session_.database());
    auto h = q.from(f_hfpx);
    q.where(h.col(f_hfpx.hf_doc) == Value(kind) && h.col(f_hfpx.hf_nr) >= Value(range.from)
            && h.col(f_hfpx.hf_nr) <= Value(range.to))
        .orderBy(h.col(f_hfpx.hf_nr))
        .select(h.col(f_hfpx.hf_nr));
    auto rows = q.run(QStringLiteral("tr_nummers"));
    for (rows->goTop(); !rows->eof(); rows->skip())
        numbers.push_back(rows->current().value(0).text());
    return numbers;
}

// Returns false only when the settings do not allow a run at all. A refused document does not
// change the result: it is kept with its reason for the summary, and the run goes on with the
// next.
bool InvoiceTransfer::run(const NumberRange& invoicesIn, const NumberRange& creditsIn)
{
    bookAbbreviation_ = abbreviationOf(session_, settings_.bookCurrency).value_or(QString());
    const NumberRange invoices = normalizedRange(invoicesIn);
    const NumberRange credits = normalizedRange(creditsIn);
    const bool package = olderScreen || !settings_.olderPackage.isEmpty();
    const QString standard = settings_.standardAbbreviation;
    if (!olderScreen && standard != QLatin1StringView("BEF") && standard != QLatin1StringView("EUR")) {
        tell(QStringLiteral("Code standaardmunt ongelijk aan BEF of EUR, geen overboeking mogelijk !!!"));
        return false;
    }
    if (package && settings_.olderPackage.isEmpty()) {
        tell(QStringLiteral("De map van het oudere boekhoudpakket is niet ingesteld (ms_dirbh), geen overboeking "
                            "mogelijk !!!"));
        return false;
    }
    // The package's journal is never made here, so without its file there is nowhere to book. This
    // is found out once, before any document is touched.
    if (package && PackageTable(settings_.olderPackage, QStringLiteral("hiWinPx")).path().isEmpty()) {
        tell(QStringLiteral("Het journaal hiWinPx.dbf van het oudere boekhoudpakket staat niet in %1, geen overboeking "
                            "mogelijk !!!")
                 .arg(QDir::toNativeSeparators(settings_.olderPackage)));
        return false;
    }
    transferred_.clear();
    refused_.clear();
    notPrinted_.clear();
    notReinvoiced_.clear();
    // Re-invoicing comes before the transfer because a transferred invoice is removed with its
    // header, and the lines for the other firms could no longer be read. Invoices for which it
    // failed are left out below and stay for a later run.
    if (settings_.reinvoice && !olderScreen)
        notReinvoiced_ = reinvoice(invoices);
    const auto one = [&](const QString& kind, const QString& n) {
        if (onDocument)
            onDocument(kind, n);
        const Outcome outcome = transfer(kind, n);
        // A passed document is not recorded here: check itself lists the unprinted ones, and a
        // document that is gone, blocked or held elsewhere leaves no entry.
        if (outcome == Outcome::Refused)
            refused_.push_back({kind + n, lastRefusal_});
    };
    for (const QString& n : numbersIn(QStringLiteral("F"), invoices))
        if (!notReinvoiced_.count(n))
            one(QStringLiteral("F"), n);
    for (const QString& n : numbersIn(QStringLiteral("K"), credits))
        one(QStringLiteral("K"), n);
    // This happens once, after the last document, and also when some or all of them were refused.
    if (package)
        copyMastersToPackage();
    return true;
}

// Shows the reason and keeps it, because transfer returns only an outcome and run reads the text
// afterwards for its list.
void InvoiceTransfer::refuse(const QString& text)
{
    lastRefusal_ = text;
    tell(text);
}

// The keys in the lists are the kind letter followed by the number, so the first character gives
// the word and the rest the number: F00000012 is shown as Factuur 00000012.
QString InvoiceTransfer::summary() const
{
    const auto documents = [](const QStringList& keys) {
        QStringList out;
        for (const QString& k : keys)
            out << kindWord(k.left(1)) + u' ' + k.mid(1);
        return out;
    };
    QStringList lines {QStringLiteral("Overgeboekt : %1").arg(transferred_.size())};
    lines << QStringLiteral("Geweigerd : %1").arg(refused_.size());
    for (const auto& [key, reason] : refused_)
        lines << QStringLiteral("    %1 %2 : %3").arg(kindWord(key.left(1)), key.mid(1), reason);
    lines << QStringLiteral("Niet afgedrukt, overgeslagen : %1").arg(notPrinted_.size());
    if (!notPrinted_.isEmpty())
        lines << QStringLiteral("    ") + documents(notPrinted_).join(QStringLiteral(", "));
    return lines.join(u'\n');
}

// Books one document completely or not at all. Passed means that nothing was wrong but nothing was
// done; Refused means that the user was told why and that lastRefusal_ holds the reason;
// Transferred means that the document is committed to the books and gone from the sales tables.
InvoiceTransfer::Outcome InvoiceTransfer::transfer(const QString& kind, const QString& number)
{
    if (olderScreen || !settings_.olderPackage.isEmpty())
        return transferToPackage(kind, number);
    lastRefusal_.clear();
    // run has already filled this; the look-up here serves a call of transfer for a single
    // document.
    if (bookAbbreviation_.isEmpty())
        bookAbbreviation_ = abbreviationOf(session_, settings_.bookCurrency).value_or(QString());
    WorkArea& headers = area(f_hfpx);
    headers.setOrder(f_hfpx.code.index);
    Record key(f_hfpx);
    key.set(f_hfpx.hf_doc, kind);
    key.set(f_hfpx.hf_nr, number);
    const QString k = headers.keyOf(f_hfpx.code, key);
    // The lock is held until the document is removed or refused; tryLock reads the row again under it, so
    // a document that another workstation transferred a moment ago shows as deleted.
    if (!headers.seek(k, true) || !headers.tryLock())
        return Outcome::Passed; // gone, or another workstation holds it
    // The record number is kept because the shared header area may have been moved by the time the
    // header is removed.
    const qint64 recno = headers.recno();
    HeldLock headerLock(session_, f_hfpx, recno);
    if (headers.current().deleted())
        return Outcome::Passed;

    Document d;
    d.kind = kind;
    d.number = number;
    d.header = headers.current();
    d.journal = isInvoice(kind) ? settings_.salesJournal : settings_.creditJournal;
    const auto abbreviation = abbreviationOf(session_, d.header[f_hfpx.hf_mnt]);
    d.currencyAbbreviation = abbreviation.value_or(QString());
    d.decimals = screenDecimals(d.currencyAbbreviation);
    // An unknown currency on either side never counts as the same, so two blank abbreviations do
    // not match. The flag decides whether the customer row takes the book total or the document
    // total as its amount in the document's currency.
    d.sameCurrency = abbreviation && !bookAbbreviation_.isEmpty() && *abbreviation == bookAbbreviation_;

    // A check that the database refuses refuses this document only: the run goes on.
    try {
        // From check, Transferred means only that the document may go on; nothing has been written
        // yet.
        if (const Outcome verdict = check(d); verdict != Outcome::Transferred)
            return verdict;
    } catch (const Error& e) {
        refuse(QStringLiteral("%1 %2 werd niet overgeboekt: %3").arg(kindWord(kind), number, e.message()));
        return Outcome::Refused;
    }

    // The matching code is drawn before the transaction: the draw waits for the series while another
    // workstation holds it, and a waiting write transaction would keep that one from storing its number (on
    // SQLite both then wait until one gives up). A transfer that fails gives it back.
    try {
        d.matching = routines::NieuwNummer(session_, QStringLiteral("AFP"));
    } catch (const Error& e) {
        refuse(QStringLiteral("%1 %2 werd niet overgeboekt: %3").arg(kindWord(kind), number, e.message()));
        return Outcome::Refused;
    }
    // Any failure undoes the whole document: the writes inside take no savepoints of their own.
    data::Transaction transaction(session_.database(), data::Transaction::Whole);
    // Declared here and handed to book, so that the lock on the financial journal outlives that
    // call. If it were released when book returns, another workstation could read the payment
    // number and balance before this document is committed.
    std::optional<HeldLock> journalLock;
    try {
        // The booking and the history read the document's lines and header, so the removal comes
        // last. All of it shares one transaction: a failure at the removal also takes back the
        // journal rows and the payment.
        book(d, journalLock);
        writeHistory(d);
        write(QStringLiteral("verwijderen"));
        // The area still stands on the header it read under the lock, unless the booking moved it.
        if (headers.recno() != recno && !headers.goTo(recno))
            throw Error(ErrorKind::Missing, QStringLiteral("De hoofding is verdwenen"));
        headers.remove();
        routines::CleanDoc(session_, kind, number);
        transaction.commit();
    } catch (const Error& e) {
        // The rollback comes before the matching code is given back; a return made inside the
        // transaction would be undone with the rest.
        transaction.rollback();
        try {
            routines::NieuwReturn(session_, QStringLiteral("AFP"), d.matching);
        } catch (const Error&) {
            // The code stays drawn: the series has a gap.
        }
        refuse(QStringLiteral("%1 %2 werd niet overgeboekt: %3").arg(kindWord(kind), number, e.message()));
        return Outcome::Refused;
    }
    // Recorded only after the commit, so the summary never counts a document that was rolled back.
    transferred_.append(kind + number);
    return Outcome::Transferred;
}

// Runs the tests in order and stops at the first that fails, so a document gets one reason. On the
// way it fills the period, rate, coefficient and customer that book and writeHistory use; these
// may not be called on a document that did not come through here.
InvoiceTransfer::Outcome InvoiceTransfer::check(Document& d)
{
    const Record& h = d.header;
    // Printed and free; otherwise passed over without a word (the summary counts the unprinted ones).
    if (!((text::trim(h[f_hfpx.hf_afd]) == QLatin1StringView("*") || settings_.unprintedToo)
          && !h[f_hfpx.hf_blockeer])) {
        // A blocked document is not listed, whether it was printed or not.
        if (!h[f_hfpx.hf_blockeer])
            notPrinted_.append(d.kind + d.number);
        return Outcome::Passed;
    }
    {
        const QString name = QStringLiteral("tr_onvolledig");
        Query& q = query(name, [](Query& made) {
            auto l = made.from(f_dfpx);
            // Only lines with a price need a VAT code and an account. One line that lacks either
            // is enough to refuse the document, so only the first row of the result is looked at.
            made.where(l.col(f_dfpx.df_doc) == Param("kind") && l.col(f_dfpx.df_nr) == Param("number")
                       && l.col(f_dfpx.df_vkp) != Value(Decimal())
                       && (l.col(f_dfpx.df_btw) == Value(QString()) || l.col(f_dfpx.df_imp) == Value(QString())))
                .select(l.col(f_dfpx.df_det));
        });
        q.bind(QStringLiteral("kind"), Value(d.kind));
        q.bind(QStringLiteral("number"), Value(d.number));
        auto rows = q.run(name);
        rows->goTop();
        if (!rows->eof()) {
            refuse(QStringLiteral("Btw tarief en rekeningnr bh op elke detaillijn ingeven voor factuur ") + d.number);
            return Outcome::Refused;
        }
    }
    const QDate date = h[f_hfpx.hf_dat];
    d.period = findPeriod(session_, date);
    // This comes before the test for a missing period. With book year 2024 set, a date in 2024
    // without a period has been given the year 2021 and is refused here, with this message.
    if (!settings_.bookYear.isEmpty() && QString::number(d.period.year) != settings_.bookYear) {
        routines::notice(QStringLiteral("Datum valt niet in huidig boekjaar"), 2000);
        // The text is shown by notice instead of refuse, so the reason for the summary is stored
        // separately.
        lastRefusal_ = QStringLiteral("Datum valt niet in huidig boekjaar");
        return Outcome::Refused;
    }
    if (d.period.period == 0) {
        refuse(QStringLiteral("Periode voor faktuur %1 niet gevonden").arg(d.number));
        return Outcome::Refused;
    }
    // Journal numbers have six digits: a larger one cannot even be looked up.
    if (d.number.toLongLong() > 999999) {
        refuse(QStringLiteral("%1 %2: de boekhouding kent geen documentnummers boven 999999, geen overboeking")
                   .arg(kindWord(d.kind), d.number));
        return Outcome::Refused;
    }
    {
        const QString name = QStringLiteral("tr_dubbel");
        Query& q = query(name, [](Query& made) {
            auto j = made.from(hipx);
            made.where(j.col(hipx.hi_bkj) == Param("year") && j.col(hipx.hi_afk) == Param("journal")
                       && j.col(hipx.hi_bnr) == Param("number") && j.col(hipx.hi_lnr) == Value(Decimal(1)))
                .select(j.col(hipx.hi_lnr));
        });
        q.bind(QStringLiteral("year"), Value(d.period.year));
        q.bind(QStringLiteral("journal"), Value(d.journal));
        q.bind(QStringLiteral("number"), Value(Decimal(d.number.toLongLong())));
        auto rows = q.run(name);
        rows->goTop();
        if (!rows->eof()) {
            refuse(QStringLiteral("%1 %2 komt reeds voor in de boekhouding")
                       .arg(isInvoice(d.kind) ? QStringLiteral("Faktuur") : QStringLiteral("Kredietnota"), d.number));
            return Outcome::Refused;
        }
    }
    // The euro coefficient; a euro document without a rate counts 1.
    const QString currency = text::trim(h[f_hfpx.hf_mnt]);
    // Looked up once, for the document's date, and kept in the document, so that all history lines
    // convert at the same rate.
    const auto rate = routines::findRate(session_, date, currency);
    if (!currency.isEmpty())
        d.rate = rate;
    // A missing rate and a coefficient of zero are treated alike, as the amounts are divided by
    // it. Only the euro may go on without one, at 1.
    if (rate && !rate->coef2.isZero()) {
        d.coefficient = rate->coef2;
    } else if (currency == QLatin1StringView("EUR") || d.currencyAbbreviation == QLatin1StringView("EUR")) {
        d.coefficient = 1;
    } else {
        refuse(QStringLiteral("%1 %2: geen koers voor munt %3 op %4, geen overboeking")
                   .arg(kindWord(d.kind), d.number, currency, date.toString(QStringLiteral("dd/MM/yyyy"))));
        return Outcome::Refused;
    }
    // Amounts in the bookkeeping's currency are only defined between euros.
    if (settings_.standardAbbreviation != QLatin1StringView("EUR") || bookAbbreviation_ != QLatin1StringView("EUR")) {
        refuse(QStringLiteral("%1 %2: de standaardmunt en de munt van de boekhouding moeten EUR zijn, geen overboeking")
                   .arg(kindWord(d.kind), d.number));
        return Outcome::Refused;
    }
    // The customer.
    WorkArea& customers = area(klpx);
    customers.setOrder(klpx.code.index);
    // An unknown customer does not refuse the document: it goes on with a blank record, and the
    // journal still gets the code from the header. The area is left on the row found, which book
    // uses to avoid a second search.
    if (customers.seek(text::trim(h[f_hfpx.hf_klt]), true))
        d.customer = customers.current();
    else
        d.customer = Record(klpx);
    return Outcome::Transferred;
}

// Writes the journal rows, the payment when there is one, and the entry in the sales journal. It
// relies on the open transaction of transfer and throws on failure, leaving the undoing to its
// caller. Invoice amounts of 1000.00 goods and 210.00 VAT give rows of -210.00, -1000.00 and, for
// the customer, 1210.00; a credit note has every sign reversed.
void InvoiceTransfer::book(Document& d, std::optional<HeldLock>& journalLock)
{
    const Record& h = d.header;
    const bool invoice = isInvoice(d.kind);
    const Decimal sign = invoice ? Decimal(1) : Decimal(-1); // of the customer row
    const QDate date = h[f_hfpx.hf_dat];
    const QString customer = text::trim(h[f_hfpx.hf_klt]);
    const qint64 number = d.number.toLongLong();

    // The customer's date of last sale; a customer that another workstation is editing keeps its date.
    write(QStringLiteral("klant"));
    // The checks left the area on the customer's row; the lock reads it again.
    WorkArea& customers = area(klpx);
    // A customer that check did not find has no record number, and then the position of the area
    // says nothing.
    const bool onCustomer = d.customer.recno() > 0 && customers.recno() == d.customer.recno();
    // The lock is only tried: the date of last sale is not worth refusing a document for.
    if ((onCustomer || customers.seek(customer, true)) && customers.tryLock()) {
        customers.set(klpx.kl_datv, date);
        customers.unlock();
    }
    // Used for the VAT of code "B" when the customer's country is not in the table; otherwise the
    // country's own account replaces it.
    QString foreignVat = QStringLiteral("999999");
    {
        WorkArea& countries = area(ldpx);
        countries.setOrder(ldpx.ldcod.index);
        if (countries.seek(text::trim(d.customer[klpx.kl_lnd]), true))
            foreignVat = text::trim(countries[ldpx.ld_imp]);
    }
    const QDate due = masterdata::dueDate(session_.database(), h[f_hfpx.hf_bvw], date);

    // The lines in runs of one VAT code and account.
    std::vector<JournalLine> lines;
    {
        const QString name = QStringLiteral("tr_lijnen");
        Query& q = query(name, [](Query& made) {
            auto l = made.from(f_dfpx);
            // The order by VAT code and account puts lines that belong together next to each
            // other, which runsOf needs to sum them as one run. Line number and detail only make
            // the order within a run fixed.
            made.where(l.col(f_dfpx.df_doc) == Param("kind") && l.col(f_dfpx.df_nr) == Param("number"))
                .orderBy(l.col(f_dfpx.df_btw))
                .orderBy(l.col(f_dfpx.df_imp))
                .orderBy(l.col(f_dfpx.df_rnr))
                .orderBy(l.col(f_dfpx.df_det))
                .select(l.all());
        });
        q.bind(QStringLiteral("kind"), Value(d.kind));
        q.bind(QStringLiteral("number"), Value(d.number));
        auto rows = q.run(name);
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            const Record& r = rows->current();
            const LineFigures f = figuresOf(r, invoiceLines());
            lines.push_back({text::trim(r[f_dfpx.df_btw]), text::trim(r[f_dfpx.df_imp]),
                             printedLine(settings_.prices, f, settings_.empties, d.decimals).amount});
        }
    }
    JournalTerms terms;
    terms.fiscal = h[f_hfpx.hf_fisk];
    terms.fiscalRate = h[f_hfpx.hf_fiskbtw];
    terms.globalDiscount = h[f_hfpx.hf_glkort];
    terms.cashDiscount = h[f_hfpx.hf_kkon];
    terms.decimals = d.decimals;
    terms.coefficient = d.coefficient;
    const JournalTables t = JournalTables::compute(lines, terms, settings_, vatCodeText);

    if (text::trim(d.customer[klpx.kl_srt]) == QLatin1StringView("U"))
        writeIntrastat(d);

    write(QStringLiteral("journaal"));
    WorkArea& journal = area(hipx);
    // The document's rows go in together, in their order, once the customer's row is made.
    std::vector<Record> rows;
    // Fills what the rows of the sales journal have in common. The customer row is passed through
    // it too and replaces the currency afterwards.
    auto common = [&](Record& r) {
        r.set(hipx.hi_typ, QStringLiteral("V"));
        r.set(hipx.hi_afk, d.journal);
        r.set(hipx.hi_bnr, Decimal(number));
        r.set(hipx.hi_stn, Decimal(number));
        r.set(hipx.hi_bda, date);
        r.set(hipx.hi_dat, date);
        r.set(hipx.hi_dok, d.kind);
        r.set(hipx.hi_bkj, Decimal(d.period.year));
        r.set(hipx.hi_per, Decimal(d.period.period));
        r.set(hipx.hi_mnt, settings_.bookCurrency);
    };
    // Adds a row on a general account, with the same amount in both amount fields because these
    // rows are kept in the book's currency. The caller supplies the sign.
    auto accountRow
        = [&](const QString& account, int lineNumber, const QString& vatCode, const Decimal& amount, bool withDue) {
              Record r(hipx);
              common(r);
              r.set(hipx.hi_cde, QStringLiteral("A"));
              r.set(hipx.hi_ark, account);
              r.set(hipx.hi_drk, account);
              r.set(hipx.hi_lnr, Decimal(lineNumber));
              r.set(hipx.hi_cbtw, vatCode);
              r.set(hipx.hi_bbf, amount);
              r.set(hipx.hi_bvm, amount);
              if (withDue)
                  r.set(hipx.hi_vvd, due);
              rows.push_back(std::move(r));
          };

    // VAT rows from line 2; a "B" code at 90 more.
    Decimal vatTotal;
    int counter = 2;
    for (const BookedVat& v : t.vat) {
        // A code without VAT gets no VAT row and uses no line number; its revenue is still booked
        // below.
        if (v.vatBook.isZero())
            continue;
        const bool fiscal = v.code == fiscalCode;
        const QString account
            = fiscal ? foreignVat : (invoice ? settings_.vatAccountInvoices : settings_.vatAccountCredits);
        accountRow(account, fiscal ? counter + 90 : counter, routines::Conversie_Btw_code(v.code), -sign * v.vatBook,
                   false);
        ++counter;
        // VAT under "B" goes to the foreign account and stays out of the VAT amount on the
        // customer row, though it does count in the customer's total.
        if (!fiscal)
            vatTotal += v.vatBook;
    }
    // Revenue rows from line 21: the last account of a code takes what makes the code's base exact.
    Decimal revenue;
    int revenueLine = 21;
    for (const BookedVat& v : t.vat) {
        // revenueOf gives the base after the cash discount where that applies, so the revenue may
        // be lower than the goods; the discount row makes up for it.
        for (const auto& [account, amount] : t.revenueOf(v)) {
            accountRow(account, revenueLine++, routines::Conversie_Btw_code(v.code), -sign * amount, true);
            revenue += amount;
        }
    }
    Decimal goods;
    Decimal documentTotal;
    Decimal bookTotal;
    for (const BookedVat& v : t.vat) {
        goods += v.goodsBook;
        documentTotal += v.goods + v.vat;
        bookTotal += v.goodsBook + v.vatBook;
    }
    // What the customer owes is goods plus VAT, while so far only VAT and revenue stand against
    // it. Goods of 1000.00 with revenue of 980.00 leave 20.00 for the discount account; without
    // this row the document would not balance. The row takes the line number after the last
    // revenue row and also absorbs cents lost in conversion.
    if (goods != revenue)
        accountRow(settings_.discountAccount, revenueLine, QStringLiteral("G"), -sign * (goods - revenue), false);

    const QString matching = routines::NullLead(QString::number(d.matching), 7);

    // The payment test, under the lock of the financial journal until the document is committed.
    WorkArea& journals = area(dbpx);
    journals.setOrder(dbpx.code.index);
    bool paid = false;
    // The payment is booked only when the setting is on, the document is marked as paid, a cash
    // journal is set, and that journal exists in the book's currency. If one of these is missing,
    // the document is booked as unpaid.
    if (settings_.bookCashPayments && h[f_hfpx.hf_voldaan] && !settings_.cashJournal.isEmpty()) {
        Record jk(dbpx);
        jk.set(dbpx.db_typ, QStringLiteral("F"));
        jk.set(dbpx.db_cod, settings_.cashJournal);
        if (journals.seek(journals.keyOf(dbpx.code, jk), true)
            && text::trim(journals[dbpx.db_mnt]) == settings_.bookCurrency) {
            // Here a lock that cannot be had does refuse the document, unlike that of the
            // customer: the payment takes its number and opening balance from this row, and nobody
            // else may change them before the commit.
            if (!journals.tryLock())
                throw Error(
                    ErrorKind::Locked,
                    QStringLiteral("dagboek %1 wordt gebruikt door een andere gebruiker").arg(settings_.cashJournal));
            journalLock.emplace(session_, dbpx, journals.recno());
            paid = true;
        }
    }

    Record c(hipx);
    common(c);
    c.set(hipx.hi_cde, QStringLiteral("K"));
    c.set(hipx.hi_lnr, Decimal(1));
    c.set(hipx.hi_ark, settings_.customersAccount);
    c.set(hipx.hi_drk, customer);
    c.set(hipx.hi_vvd, due);
    c.set(hipx.hi_inf, h[f_hfpx.hf_bh]);
    // Replaces the book currency, because hi_bvm of this row is in the document's currency while
    // hi_bbf stays in that of the books.
    c.set(hipx.hi_mnt, text::trim(h[f_hfpx.hf_mnt]));
    c.set(hipx.hi_bbf, sign * bookTotal);
    c.set(hipx.hi_bvm, sign * (d.sameCurrency ? bookTotal : documentTotal));
    c.set(hipx.hi_zcf, sign * revenue);
    c.set(hipx.hi_btw, sign * vatTotal);
    // The same matching code goes on the customer row of the payment, which ties the two together
    // as settled.
    if (paid) {
        c.set(hipx.hi_aaz, QStringLiteral("1"));
        c.set(hipx.hi_afp, matching);
    }
    rows.push_back(std::move(c));
    journal.appendRecords(rows);

    if (paid) {
        write(QStringLiteral("betaling"));
        // The row is locked, so the next number cannot be given out twice. A journal whose last
        // number is 41 books this payment as 42.
        const qint64 paymentNumber = journals[dbpx.db_lnr].toInt() + 1;
        const Decimal opening = journals[dbpx.db_sal];
        auto paymentRow = [&](const QString& kindOfRow, const QString& account, const QString& relation, int lineNumber,
                              const Decimal& bbf, const Decimal& bvm) {
            Record r(hipx);
            r.set(hipx.hi_cde, kindOfRow);
            r.set(hipx.hi_typ, QStringLiteral("F"));
            r.set(hipx.hi_afk, settings_.cashJournal);
            r.set(hipx.hi_ark, account);
            r.set(hipx.hi_drk, relation);
            r.set(hipx.hi_bkj, Decimal(d.period.year));
            r.set(hipx.hi_per, Decimal(d.period.period));
            r.set(hipx.hi_bda, date);
            r.set(hipx.hi_dat, date);
            r.set(hipx.hi_bnr, Decimal(paymentNumber));
            r.set(hipx.hi_stn, Decimal(paymentNumber));
            r.set(hipx.hi_lnr, Decimal(lineNumber));
            r.set(hipx.hi_mnt, settings_.bookCurrency);
            r.set(hipx.hi_bbf, bbf);
            r.set(hipx.hi_bvm, bvm);
            if (kindOfRow == QLatin1StringView("K")) {
                r.set(hipx.hi_dok, QStringLiteral("B"));
                r.set(hipx.hi_afp, matching);
                r.set(hipx.hi_aaz, QStringLiteral("1"));
            }
            journal.appendRecord(r);
        };
        // The customer row of the payment has the opposite sign of that of the document: 1210.00
        // against -1210.00 leaves nothing open. The journal's own account takes the other side, so
        // the payment balances by itself.
        paymentRow(QStringLiteral("K"), settings_.customersAccount, customer, 10, -sign * bookTotal,
                   -sign * documentTotal);
        const QString own = text::trim(journals[dbpx.db_ark]);
        paymentRow(QStringLiteral("A"), own, own, 1, sign * bookTotal, sign * documentTotal);
        // A paid invoice raises the balance and a paid credit note lowers it: from 500.00, an
        // invoice of 1210.00 closes at 1710.00. This closing balance is the opening balance of the
        // next payment.
        const Decimal closing = opening + sign * bookTotal;
        Record f(hfid);
        f.set(hfid.hfi_bkj, Decimal(d.period.year));
        f.set(hfid.hfi_afk, settings_.cashJournal);
        f.set(hfid.hfi_nr, routines::NullLead(QString::number(paymentNumber), 6));
        f.set(hfid.hfi_per, Decimal(d.period.period));
        f.set(hfid.hfi_datum, date);
        f.set(hfid.hfi_begsal, opening);
        f.set(hfid.hfi_einsal, closing);
        area(hfid).appendRecord(f);
        journals.set(dbpx.db_lnr, Decimal(paymentNumber));
        journals.set(dbpx.db_sal, closing); // the journal stays locked until the document is committed
    }

    write(QStringLiteral("verkoopdagboek"));
    Record v(hvkd);
    v.set(hvkd.hv_bkj, Decimal(d.period.year));
    v.set(hvkd.hv_afk, d.journal);
    // Six characters, like the payment number above; the checks have refused numbers over 999999.
    v.set(hvkd.hv_nr, routines::NullLead(QString::number(number), 6));
    v.set(hvkd.hv_per, Decimal(d.period.period));
    v.set(hvkd.hv_klt, customer);
    v.set(hvkd.hv_naam, d.customer[klpx.kl_nam]);
    v.set(hvkd.hv_datum, date);
    v.set(hvkd.hv_vvdat, due);
    v.set(hvkd.hv_munt, text::trim(h[f_hfpx.hf_mnt]));
    // The total carries no sign here: a credit note is entered with the same positive amount that
    // an invoice would have. The kind shows only in the journal code.
    v.set(hvkd.hv_totaal, d.sameCurrency ? bookTotal : documentTotal);
    v.set(hvkd.hv_fakw, d.sameCurrency ? bookTotal : documentTotal);
    v.set(hvkd.hv_ref, h[f_hfpx.hf_ref]);
    area(hvkd).appendRecords({v});
}

// Writes one row per statistical code, summed over the document's lines. The lines come sorted by
// that code, and a row is written each time the code changes. It runs inside the transaction of
// the document.
void InvoiceTransfer::writeIntrastat(Document& d)
{
    write(QStringLiteral("intrastat"));
    Query q(session_.database());
    auto l = q.from(f_dfpx);
    // The join condition needs columns of the joined table before join has returned its reference,
    // so one with the same alias is made first. The inner join leaves out lines without a stored
    // article.
    const Query::TableRef ar(&f_arpx, QStringLiteral("a"));
    auto a
        = q.join(f_arpx, l.col(f_dfpx.df_grc) == ar.col(f_arpx.ar_grc) && l.col(f_dfpx.df_art) == ar.col(f_arpx.ar_cod),
                 ar.alias());
    q.where(l.col(f_dfpx.df_doc) == Value(d.kind) && l.col(f_dfpx.df_nr) == Value(d.number)
            && l.col(f_dfpx.df_art) != Value(QString()) && a.col(f_arpx.ar_intra) != Value(QString()))
        .orderBy(a.col(f_arpx.ar_intra))
        .orderBy(l.col(f_dfpx.df_rnr))
        .orderBy(l.col(f_dfpx.df_det))
        .select(l.all())
        .select(a.col(f_arpx.ar_intra), QStringLiteral("code"))
        .select(a.col(f_arpx.ar_gew), QStringLiteral("gew"));
    auto rows = q.run(QStringLiteral("tr_intrastat"));

    const bool invoice = isInvoice(d.kind);
    WorkArea& out = area(intra);
    int lineNumber = 0;
    auto writeCode = [&](const QString& code, const Decimal& quantity, const Decimal& mass, const Decimal& amount) {
        Query s(session_.database());
        auto st = s.from(stnc);
        s.where(st.col(stnc.st_code) == Value(code)).select(st.col(stnc.st_eenh));
        auto units = s.run(QStringLiteral("tr_stnc"));
        units->goTop();
        const bool supplementary = !units->eof() && !text::trim(units->current().value(0).text()).isEmpty();
        Decimal value = (amount / d.coefficient).round(2);
        QString flow = invoice ? QStringLiteral("V") : QStringLiteral("A");
        // The value is always written without a sign, and the direction tells the difference: a
        // total of -250.00 on an invoice becomes 250.00 with "A" in place of "V".
        if (value <= Decimal()) {
            flow = invoice ? QStringLiteral("A") : QStringLiteral("V");
            value = value.abs();
        }
        // The numbers start again for every document and go up by 20: 20, 40, 60.
        lineNumber += 20;
        Record r(intra);
        r.set(intra.in_aard, QStringLiteral("1"));
        r.set(intra.in_code, code);
        // The mass is never written below 1: 0.4 becomes 1, while 2.75 stays as it is.
        r.set(intra.in_nett, mass < Decimal(1) ? Decimal(1) : mass);
        if (supplementary)
            r.set(intra.in_eenh, quantity);
        r.set(intra.in_fakw, value);
        r.set(intra.in_waar, value);
        r.set(intra.in_typ, flow);
        r.set(intra.in_herk, d.customer[klpx.kl_eeg]);
        r.set(intra.in_verv, QStringLiteral("3"));
        r.set(intra.in_boek, Decimal(d.period.year));
        r.set(intra.in_per, Decimal(d.period.period));
        r.set(intra.in_dagb, d.journal);
        r.set(intra.in_fact, Decimal(d.number.toLongLong()));
        r.set(intra.in_dok, d.kind);
        r.set(intra.in_dat, d.header[f_hfpx.hf_dat]);
        r.set(intra.in_lnr, routines::NullLead(QString::number(lineNumber), 6));
        out.appendRecord(r);
    };
    QString code;
    Decimal quantity;
    Decimal mass;
    Decimal amount;
    bool any = false;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const Record& r = rows->current();
        const QString c = text::trim(r.value(QStringLiteral("code")).text());
        // The flag keeps the first line from closing a code that was never begun. The sums go back
        // to zero here, so the next code starts clean.
        if (any && c != code) {
            writeCode(code, quantity, mass, amount);
            quantity = mass = amount = Decimal();
        }
        code = c;
        any = true;
        const LineFigures f = figuresOf(r, invoiceLines());
        // This quantity counts in both the quantity and the mass, so that the two stay in step.
        const Decimal q1 = routines::ZeroIsOne(f.quantity);
        quantity += q1;
        // Rounded per line and not on the total: 3 pieces of 0.25 add 0.75.
        mass += (q1 * r.value(QStringLiteral("gew")).number()).round(2);
        amount += goodsAmount(settings_.prices, f, d.decimals);
    }
    if (any && !amount.isZero())
        writeCode(code, quantity, mass, amount);
}

// Copies the header before transfer removes it, so a field that is not copied here is lost with
// it. A new header field that must be kept has to be added here and in the history table.
void InvoiceTransfer::writeHistoryHeader(Document& d)
{
    const Record& h = d.header;
    const QDate date = h[f_hfpx.hf_dat];
    Record hh(f_fhhpx);
    hh.set(f_fhhpx.fhh_doc, d.kind);
    hh.set(f_fhhpx.fhh_nr, d.number);
    hh.set(f_fhhpx.fhh_klt, h[f_hfpx.hf_klt]);
    hh.set(f_fhhpx.fhh_naam, h[f_hfpx.hf_naam]);
    hh.set(f_fhhpx.fhh_dat, date);
    hh.set(f_fhhpx.fhh_datc, h[f_hfpx.hf_datc]);
    hh.set(f_fhhpx.fhh_bvw, h[f_hfpx.hf_bvw]);
    hh.set(f_fhhpx.fhh_lvw, h[f_hfpx.hf_lvw]);
    hh.set(f_fhhpx.fhh_ref, h[f_hfpx.hf_ref]);
    hh.set(f_fhhpx.fhh_mnt, h[f_hfpx.hf_mnt]);
    // The rate goes through documentRate and is not copied as it stands; the history lines store
    // it in the same way.
    hh.set(f_fhhpx.fhh_omr, routines::documentRate(settings_.prices.currency, h[f_hfpx.hf_omr]));
    hh.set(f_fhhpx.fhh_imp, h[f_hfpx.hf_imp]);
    hh.set(f_fhhpx.fhh_kor, h[f_hfpx.hf_kor]);
    hh.set(f_fhhpx.fhh_kkon, h[f_hfpx.hf_kkon]);
    hh.set(f_fhhpx.fhh_glkort, h[f_hfpx.hf_glkort]);
    hh.set(f_fhhpx.fhh_agent, h[f_hfpx.hf_agent]);
    hh.set(f_fhhpx.fhh_agcom, h[f_hfpx.hf_agcom]);
    hh.set(f_fhhpx.fhh_taal, h[f_hfpx.hf_taal]);
    hh.set(f_fhhpx.fhh_srt, h[f_hfpx.hf_srt]);
    hh.set(f_fhhpx.fhh_fisk, h[f_hfpx.hf_fisk]);
    hh.set(f_fhhpx.fhh_fiskbtw, h[f_hfpx.hf_fiskbtw]);
    hh.set(f_fhhpx.fhh_pj, h[f_hfpx.hf_pj]);
    hh.set(f_fhhpx.fhh_afd, h[f_hfpx.hf_afd]);
    hh.set(f_fhhpx.fhh_trans, h[f_hfpx.hf_transp]);
    hh.set(f_fhhpx.fhh_eigendom, h[f_hfpx.hf_eigendom]);
    hh.set(f_fhhpx.fhh_keyboard, h[f_hfpx.hf_keyboard]);
    hh.set(f_fhhpx.fhh_order, h[f_hfpx.hf_order]);
    area(f_fhhpx).appendRecords({hh});
}

// Copies the lines, and the header unless linesOnly is set, before they are removed. With
// linesOnly, as for the older package, the purchase price comes from another article field, the
// price is converted differently, and some fields stay blank.
void InvoiceTransfer::writeHistory(Document& d, bool linesOnly)
{
    write(QStringLiteral("historiek"));
    const Record& h = d.header;
    const QDate date = h[f_hfpx.hf_dat];
    if (!linesOnly)
        writeHistoryHeader(d);

    // Lines already in the history are passed over.
    std::set<QString> known;
    {
        const QString name = QStringLiteral("tr_historiek");
        Query& q = query(name, [](Query& made) {
            auto f = made.from(f_fhpx);
            made.where(f.col(f_fhpx.fh_dok) == Param("kind") && f.col(f_fhpx.fh_nrf) == Param("number"))
                .select(f.col(f_fhpx.fh_rnr))
                .select(f.col(f_fhpx.fh_det));
        });
        q.bind(QStringLiteral("kind"), Value(d.kind));
        q.bind(QStringLiteral("number"), Value(d.number));
        auto rows = q.run(name);
        for (rows->goTop(); !rows->eof(); rows->skip())
            known.insert(rows->current().value(0).text() + rows->current().value(1).text());
    }
    // The lines with what the history takes of their articles, in one statement.
    const QString name = QStringLiteral("tr_historieklijnen");
    Query& q = query(name, [](Query& made) {
        auto l = made.from(f_dfpx);
        const Query::TableRef ar(&f_arpx, QStringLiteral("a"));
        // A left join, so that free text lines and lines whose article no longer exists also reach
        // the history.
        auto a = made.leftJoin(
            f_arpx, l.col(f_dfpx.df_grc) == ar.col(f_arpx.ar_grc) && l.col(f_dfpx.df_art) == ar.col(f_arpx.ar_cod),
            ar.alias());
        made.where(l.col(f_dfpx.df_doc) == Param("kind") && l.col(f_dfpx.df_nr) == Param("number"))
            .orderBy(l.col(f_dfpx.df_rnr))
            .orderBy(l.col(f_dfpx.df_det))
            .select(l.all())
            .select(a.col(f_arpx.ar_cod), QStringLiteral("acod"))
            .select(a.col(f_arpx.ar_akp), QStringLiteral("akp"))
            .select(a.col(f_arpx.ar_nakp), QStringLiteral("nakp"))
            .select(a.col(f_arpx.ar_datv), QStringLiteral("datv"));
    });
    q.bind(QStringLiteral("kind"), Value(d.kind));
    q.bind(QStringLiteral("number"), Value(d.number));
    auto rows = q.run(name);
    const data::TableDef& joined = rows->table();
    // The positions are looked up once for the whole result, not by name for every line.
    const int articleCode = joined.fieldIndex(QStringLiteral("acod"));
    const int articlePurchase = joined.fieldIndex(linesOnly ? QStringLiteral("nakp") : QStringLiteral("akp"));
    const int articleSold = joined.fieldIndex(QStringLiteral("datv"));
    WorkArea& history = area(f_fhpx);
    // The articles given the document's date by an earlier line.
    std::set<std::pair<QString, QString>> dated;
    const routines::CurrencySettings currency = settings_.prices.currency;
    // One rate for every line of the document: the one the checks found.
    const QString lineCurrency = h[f_hfpx.hf_mnt];
    const auto& rate = d.rate;
    // The history's rows go in together, when every line is done.
    std::vector<Record> historyRows;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const Record& r = rows->current();
        if (known.count(r[f_dfpx.df_rnr] + r[f_dfpx.df_det]))
            continue;
        // Stays zero for a line without a stored article.
        Decimal purchase;
        // A line without a stored article has none joined: its code comes back blank.
        if (!text::trim(r[f_dfpx.df_art]).isEmpty() && !text::trim(r.value(articleCode).text()).isEmpty()) {
            purchase = r.value(articlePurchase).number();
            // An article that has the date already is left alone (no lock, no write); one that another
            // workstation is editing keeps its date.
            const std::pair article {r[f_dfpx.df_grc], r[f_dfpx.df_art]};
            // The date in the result was read before any article was changed, so it does not show
            // what an earlier line of this document wrote; the set remembers that. The article
            // enters the set even when its lock fails, so it is tried once per document.
            if (r.value(articleSold).date() != date && dated.insert(article).second) {
                WorkArea& articles = area(f_arpx);
                articles.setOrder(f_arpx.arcod.index);
                Record ak(f_arpx);
                ak.set(f_arpx.ar_grc, article.first);
                ak.set(f_arpx.ar_cod, article.second);
                if (articles.seek(articles.keyOf(f_arpx.arcod, ak), true) && articles.tryLock()) {
                    articles.set(f_arpx.ar_datv, date);
                    articles.unlock();
                }
            }
        }
        const Decimal price = r[f_dfpx.df_vkp];
        // The older screen converts at the document's own rate, into the older package's currency.
        const Decimal converted = linesOnly
            ? (price * d.coefficient).round(2)
            : routines::PrMunt(session_, currency, rate, lineCurrency, price, true).value_or(Decimal()).round(4);
        Record fh(f_fhpx);
        fh.set(f_fhpx.fh_dok, d.kind);
        fh.set(f_fhpx.fh_nrf, d.number);
        fh.set(f_fhpx.fh_rnr, r[f_dfpx.df_rnr]);
        fh.set(f_fhpx.fh_det, r[f_dfpx.df_det]);
        fh.set(f_fhpx.fh_klt, h[f_hfpx.hf_klt]);
        fh.set(f_fhpx.fh_dat, date);
        fh.set(f_fhpx.fh_gro, r[f_dfpx.df_grc]);
        fh.set(f_fhpx.fh_art, r[f_dfpx.df_art]);
        fh.set(f_fhpx.fh_oms, r[f_dfpx.df_oms]);
        fh.set(f_fhpx.fh_aan, r[f_dfpx.df_aant]);
        fh.set(f_fhpx.fh_ehc, r[f_dfpx.df_vke]);
        fh.set(f_fhpx.fh_evv, price);
        fh.set(f_fhpx.fh_bedbf, converted);
        fh.set(f_fhpx.fh_kor, r[f_dfpx.df_kort]);
        fh.set(f_fhpx.fh_btw, r[f_dfpx.df_btw]);
        fh.set(f_fhpx.fh_mnt, h[f_hfpx.hf_mnt]);
        fh.set(f_fhpx.fh_omr, routines::documentRate(currency, h[f_hfpx.hf_omr]));
        fh.set(f_fhpx.fh_prkk, h[f_hfpx.hf_kkon]);
        fh.set(f_fhpx.fh_agent, h[f_hfpx.hf_agent]);
        fh.set(f_fhpx.fh_agcom, r[f_dfpx.df_kom]);
        fh.set(f_fhpx.fh_akp, purchase);
        fh.set(f_fhpx.fh_hoev, r[f_dfpx.df_hoev]);
        fh.set(f_fhpx.fh_stuks, r[f_dfpx.df_stuks]);
        // These fields are filled only for the dossier's own history.
        if (!linesOnly) {
            fh.set(f_fhpx.fh_glkort, h[f_hfpx.hf_glkort]);
            fh.set(f_fhpx.fh_afddet, r[f_dfpx.df_afddet]);
            fh.set(f_fhpx.fh_collis, r[f_dfpx.df_collis]);
            fh.set(f_fhpx.fh_gewicht, r[f_dfpx.df_gewicht]);
            fh.set(f_fhpx.fh_artype, r[f_dfpx.df_artype]);
        }
        fh.set(f_fhpx.fh_alg, r[f_dfpx.df_alg]);
        fh.set(f_fhpx.fh_blg, r[f_dfpx.df_blg]);
        historyRows.push_back(std::move(fh));
    }
    history.appendRecords(historyRows);
}

// Writes the lines of articles that belong to another firm into that firm's import file, then
// marks the invoice. Returns the invoices that must not be transferred yet. There is no
// transaction here: the files are put back to their earlier sizes by hand when something fails,
// and the mark is set last.
std::set<QString> InvoiceTransfer::reinvoice(const NumberRange& rangeIn)
{
    std::set<QString> failed;
    const NumberRange range = normalizedRange(rangeIn);
    if (range.from.isEmpty() && range.to.isEmpty())
        return failed;
    Query q(session_.database());
    auto h = q.from(f_hfpx);
    // Only printed invoices that are not yet marked are taken. The list may be out of date by the
    // time an invoice has its turn, so the same conditions are tested again under the lock.
    q.where(h.col(f_hfpx.hf_doc) == Value(QStringLiteral("F")) && h.col(f_hfpx.hf_nr) >= Value(range.from)
            && h.col(f_hfpx.hf_nr) <= Value(range.to) && h.col(f_hfpx.hf_afd) == Value(QStringLiteral("*"))
            && h.col(f_hfpx.hf_doorfact) == Value(false))
        .orderBy(h.col(f_hfpx.hf_nr))
        .select(h.col(f_hfpx.hf_nr));
    auto headers = q.run(QStringLiteral("tr_doorfact"));
    std::vector<QString> numbers;
    for (headers->goTop(); !headers->eof(); headers->skip())
        numbers.push_back(headers->current().value(0).text());

    const QString own = text::upper(text::trim(settings_.dossier));
    WorkArea& hdr = area(f_hfpx);
    hdr.setOrder(f_hfpx.code.index);
    for (const QString& number : numbers) {
        // The invoice is held while its records are written and it is marked, and looked at again under the
        // hold: two workstations re-invoicing the same range write every invoice once.
        Record k(f_hfpx);
        k.set(f_hfpx.hf_doc, QStringLiteral("F"));
        k.set(f_hfpx.hf_nr, number);
        if (!hdr.seek(hdr.keyOf(f_hfpx.code, k), true))
            continue; // transferred meanwhile
        if (!hdr.tryLock()) {
            // Another workstation holds it, and re-invoices it now or edits it: it stays for a later run.
            failed.insert(number);
            continue;
        }
        HeldLock held(session_, f_hfpx, hdr.recno());
        if (hdr.current().deleted() || hdr[f_hfpx.hf_doorfact] || text::trim(hdr[f_hfpx.hf_afd]) != u"*")
            continue; // another workstation did it a moment ago

        Query lq(session_.database());
        auto l = lq.from(f_dfpx);
        const Query::TableRef ar(&f_arpx, QStringLiteral("a"));
        auto a = lq.join(f_arpx,
                         l.col(f_dfpx.df_grc) == ar.col(f_arpx.ar_grc) && l.col(f_dfpx.df_art) == ar.col(f_arpx.ar_cod),
                         ar.alias());
        lq.where(l.col(f_dfpx.df_doc) == Value(QStringLiteral("F")) && l.col(f_dfpx.df_nr) == Value(number)
                 && l.col(f_dfpx.df_art) != Value(QString()) && a.col(f_arpx.ar_firma) != Value(QString()))
            .orderBy(l.col(f_dfpx.df_rnr))
            .orderBy(l.col(f_dfpx.df_det))
            .select(l.all())
            .select(a.col(f_arpx.ar_firma), QStringLiteral("firma"))
            .select(a.col(f_arpx.ar_akp), QStringLiteral("akp"))
            .select(a.col(f_arpx.ar_btw), QStringLiteral("abtw"));
        auto lines = lq.run(QStringLiteral("tr_doorfactlijnen"));

        // Every record of the invoice is made first, then written; one bad firm writes none of them.
        std::map<QString, QByteArray> files;
        QString problem;
        for (lines->goTop(); !lines->eof() && problem.isEmpty(); lines->skip()) {
            const Record& r = lines->current();
            const QString firm = text::trim(r.value(QStringLiteral("firma")).text());
            // Articles of the dossier's own firm need no re-invoicing. The names are compared
            // without regard to letter case.
            if (text::upper(firm) == own)
                continue;
            // The firm becomes the name of one folder under the program folder. Separators, a
            // colon or dots would make it point somewhere else, so the whole invoice is held back
            // before any file is opened.
            if (firm.contains(QLatin1Char('/')) || firm.contains(QLatin1Char('\\')) || firm.contains(QLatin1Char(':'))
                || firm == QLatin1StringView(".") || firm.contains(QLatin1StringView(".."))) {
                problem = QStringLiteral("de firma \"%1\" van artikel %2 is geen mapnaam")
                              .arg(firm, text::trim(r[f_dfpx.df_art]));
                break;
            }
            // The parts around the description are made first, because their length decides how
            // much room it gets.
            const QString head = routines::NullLead(settings_.reinvoiceCustomer, 6) + u';'
                + text::trim(r[f_dfpx.df_grc]) + u';' + text::trim(r[f_dfpx.df_art]) + u';';
            const QString tail = u';' + r[f_dfpx.df_aant].toString(4) + u';'
                + r.value(QStringLiteral("akp")).number().toString(4) + u';' + text::trim(r[f_dfpx.df_imp]) + u';'
                + text::trim(r.value(QStringLiteral("abtw")).text()) + u';';
            QString description = text::trim(r[f_dfpx.df_oms]);
            // The semicolon separates the fields and the characters 4 and 5 end a record, so none
            // of them may occur inside the description.
            description.replace(QLatin1Char(';'), QLatin1Char(','));
            description.replace(QChar(4), QLatin1Char(' '));
            description.replace(QChar(5), QLatin1Char(' '));
            // With the two closing bytes a record comes to 500 when the description is cut. A head
            // of 20 and a tail of 40 characters leave 438 for it. When nothing is left the
            // description is dropped, but the other fields are never shortened.
            const qsizetype room = 498 - head.size() - tail.size();
            description = description.left(std::max<qsizetype>(0, room));
            files[firm] += text::toCp1252(head + description + tail) + QByteArrayLiteral("\x04\x05");
        }
        // Appended with the sizes kept, so that a failure takes back what this invoice wrote. Each file is
        // held against the other workstations until the invoice is marked, so that taking back cuts nothing
        // of theirs.
        std::vector<std::pair<QString, qint64>> written;
        std::vector<std::unique_ptr<os::LockFile>> holds;
        // An invoice without lines for another firm writes no file. It is still marked below, so
        // later runs do not look at it again.
        for (const auto& [firm, bytes] : files) {
            if (!problem.isEmpty())
                break;
            const QString folder = os::joinPath(os::joinPath(settings_.programFolder, firm), QStringLiteral("import"));
            QDir().mkpath(folder);
            try {
                auto hold = std::make_unique<os::LockFile>(os::joinPath(folder, QStringLiteral("vznotas.lck")));
                if (!hold->lockWhole(os::LockMode::Exclusive, false)) {
                    problem = QStringLiteral("het bestand van firma %1 is niet vrij").arg(firm);
                    break;
                }
                // The locks are kept in a list that lives until this invoice is done, beyond the
                // mark or the cutting back. A lock local to this loop would be released after each
                // file.
                holds.push_back(std::move(hold));
            } catch (const Error& e) {
                problem = e.message();
                break;
            }
            QFile file(os::joinPath(folder, QStringLiteral("vznotas.txt")));
            if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) {
                problem = file.errorString();
                break;
            }
            const qint64 size = file.size();
            // The size is noted before the write, so that a write that fails halfway is also cut
            // back.
            written.emplace_back(file.fileName(), size);
            // The flush is part of the test: data still in the buffer could fail later, after the
            // invoice has been marked.
            if (file.write(bytes) != bytes.size() || !file.flush())
                problem = file.errorString();
        }
        if (problem.isEmpty()) {
            try {
                // Marked only when every file is written. If the mark itself fails, the records
                // are taken out of the files again; otherwise the next run would write them a
                // second time.
                hdr.set(f_hfpx.hf_doorfact, true);
                continue;
            } catch (const Error& e) {
                problem = e.message();
            }
        }
        // Each file returns to its size under the lock, which removes exactly what this invoice
        // added. A file that did not exist before stays behind empty.
        for (const auto& [name, size] : written)
            QFile::resize(name, size);
        failed.insert(number);
        tell(QStringLiteral("Factuur %1 werd niet doorgefactureerd: %2").arg(number, problem));
    }
    return failed;
}

} // namespace orv::sales
