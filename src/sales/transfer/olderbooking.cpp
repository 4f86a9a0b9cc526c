/*
 * Moves an invoice or credit note from the sales tables into the dbf files of an older bookkeeping
 * package, and copies master tables there. The document is first read and worked out in memory:
 * its lines become journal lines, packageJournalRows turns those into rows that cancel out, and
 * fitted shapes each value to the file's own fields. Then one transaction writes the history,
 * appends to the journal file and removes the document. The database can roll back but the file
 * cannot, so PackageTable remembers what it changed and takeBack restores it when a later step
 * fails.
 */
#include "sales/transfer/olderbooking.h"

#include "masterdata/codetables.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/files/dbf.h"
#include "platform/os/filelock.h"
#include "routines/currency.h"
#include "routines/numbering.h"
#include "routines/records.h"
#include "sales/lines.h"
#include "sales/locks.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "schema/suppliers.h"
#include "session/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orv::sales {

using data::Query;
using data::Record;
using data::WorkArea;
using namespace orv::schema;

namespace {

const QString fiscalCode = QStringLiteral("B");
const QString emptiesCode = QStringLiteral("L");
const QString packageCurrency = QStringLiteral("BEF");

// The leading number of a text ("2000 " 2000, "B-2000" 0), as the package stores postcodes.
Decimal leadingNumber(const QString& value)
{
    const QString t = text::trim(value);
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    // Every dot is taken along, so "1.2.3" reaches the parser whole and counts as 0 if it is
    // refused there.
    while (end < t.size() && (t[end].isDigit() || t[end] == u'.'))
        ++end;
    return Decimal::parse(t.left(end)).value_or(Decimal());
}

// The value as the package's field takes it; a value that the field cannot hold leaves it blank.
Value fitted(const dbf::Field& field, const Value& v)
{
    // The field's type is looked at first and the value's second. A pair without a case of its
    // own, such as a date for a numeric field, ends as an empty value.
    switch (field.type) {
    case dbf::FieldType::Character:
    case dbf::FieldType::Memo:
        switch (v.type()) {
        case ValueType::Text:
        case ValueType::Memo:
            return Value(v.text());
        case ValueType::Number:
            return Value(v.number().toString(field.decimals));
        case ValueType::Logical:
            return Value(v.logical() ? QStringLiteral("T") : QStringLiteral("F"));
        case ValueType::Date:
            return Value(v.date().isNull() ? QString() : v.date().toString(QStringLiteral("yyyyMMdd")));
        default:
            return {};
        }
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
    case dbf::FieldType::Integer:
    case dbf::FieldType::Currency:
    case dbf::FieldType::Double:
        switch (v.type()) {
        case ValueType::Number:
            return v;
        case ValueType::Text:
        case ValueType::Memo:
            return Value(leadingNumber(v.text()));
        case ValueType::Logical:
            return Value(Decimal(v.logical() ? 1 : 0));
        default:
            return {};
        }
    case dbf::FieldType::Date:
        return v.type() == ValueType::Date ? v : Value();
    case dbf::FieldType::DateTime:
        return v.type() == ValueType::Date && !v.date().isNull() ? Value(v.date().startOfDay()) : Value();
    case dbf::FieldType::Logical:
        return v.type() == ValueType::Logical ? v : Value();
    }
    return {};
}

const dbf::WriteOptions writeOptions {true, true};

QString kindWord(const QString& kind)
{
    return kind == QLatin1StringView("F") ? QStringLiteral("Factuur") : QStringLiteral("Kredietnota");
}

// A code table as a map from its code to one of its fields.
std::map<QString, QString> codeMap(data::DataSession& session, const data::TableDef& table, const data::TextField& code,
                                   const data::TextField& value)
{
    // Keys are trimmed, so look them up with a trimmed code; values keep the blanks they were
    // stored with. When a code occurs twice, emplace keeps the first row read.
    std::map<QString, QString> out;
    Query q(session.database());
    auto t = q.from(table);
    q.select(t.col(code)).select(t.col(value));
    auto rows = q.run(QStringLiteral("tr_codes"));
    for (rows->goTop(); !rows->eof(); rows->skip())
        out.emplace(text::trim(rows->current().value(0).text()), rows->current().value(1).text());
    return out;
}

} // namespace

// Works out the VAT and revenue tables first and then writes the rows. The hi_bbf amounts cancel
// out: the customer row carries goods, VAT and levy together, the "A" rows carry the same with the
// opposite sign. Without discounts or levy, an invoice of 1000 at 21 percent and rate 1 gives 1210
// for the customer, -210 VAT and -1000 revenue; a credit note turns every sign.
std::vector<Record> packageJournalRows(const std::vector<JournalLine>& lines, const PackageDocument& d,
                                       const PackageAccounts& accounts,
                                       const std::function<QString(const QString&)>& rateText)
{
    const bool invoice = d.kind == QLatin1StringView("F");
    const Decimal sign = invoice ? Decimal(1) : Decimal(-1); // of the customer row
    const int r = d.terms.decimals;
    const int rb = d.bookDecimals;
    const Decimal hundred(100);

    JournalTables t = JournalTables::runsOf(lines, d.terms, rateText);
    // This has to come before the loop below, which takes the VAT bases from the goods amounts.
    t.takeGlobalDiscount(d.terms.globalDiscount, r, d.discountOnEmpties);
    const Decimal cash = d.terms.cashDiscount;
    for (BookedVat& v : t.vat) {
        const Decimal p = rateOfText(v.rateText);
        // A cash discount of 2 on goods of 1000 makes k 20, so the base is 980 when VAT is
        // reckoned on the discounted amount and 1000 otherwise. Code "B" gets no cash discount;
        // the revenue loop below makes the same exception, and the two must stay alike.
        const Decimal k = v.code == fiscalCode ? Decimal() : (v.goods * cash / hundred).round(r);
        v.basis = accounts.vatOnDiscounted ? v.goods - k : v.goods;
        v.basisBook = (v.basis * d.rate).round(rb);
        // The book VAT comes from the rounded book base, not from the VAT in the document's
        // currency, so the two can differ slightly. With base 100.10, rate 40, 21 percent and no
        // book decimals, 4004 gives 840.84, booked as 841, while the document's 21.02 times 40 is
        // 840.80.
        v.vatBook = (v.basisBook * p / hundred).round(rb);
        v.vat = (v.basis * p / hundred).round(r);
        v.goodsBook = (v.goods * d.rate).round(rb);
    }
    // The revenue keeps the cash discount where the base does.
    for (BookedAccount& a : t.accounts) {
        if (accounts.vatOnDiscounted && a.code != fiscalCode)
            a.amount = (a.amount - a.amount * cash / hundred).round(r);
        a.amountBook = (a.amount * d.rate).round(rb);
    }

    std::vector<Record> rows;
    // Adds a row with the fields that all rows share and returns it for the extra ones. The
    // reference points into the vector and holds only until the next row is added, so finish with
    // it before that.
    auto row = [&](const QString& kind, int lineNumber, const QString& account, const QString& vatCode,
                   const Decimal& amount) -> Record& {
        Record x(hipx);
        x.set(hipx.hi_typ, QStringLiteral("V"));
        x.set(hipx.hi_afk, d.journal);
        x.set(hipx.hi_bnr, Decimal(d.number));
        x.set(hipx.hi_stn, Decimal(d.number));
        x.set(hipx.hi_bda, d.date);
        x.set(hipx.hi_dat, d.date);
        x.set(hipx.hi_dok, d.kind);
        x.set(hipx.hi_bkj, Decimal(d.period.year));
        x.set(hipx.hi_per, Decimal(d.period.period));
        // Only the customer row overwrites this later, with the document's currency.
        x.set(hipx.hi_mnt, packageCurrency);
        x.set(hipx.hi_cde, kind);
        x.set(hipx.hi_lnr, Decimal(lineNumber));
        x.set(hipx.hi_ark, account);
        x.set(hipx.hi_drk, account);
        x.set(hipx.hi_cbtw, vatCode);
        x.set(hipx.hi_bbf, amount);
        x.set(hipx.hi_bvm, amount);
        rows.push_back(x);
        return rows.back();
    };

    // VAT rows from line 2; a "B" code at 90 more, on the account of the customer's country.
    Decimal vatTotal;
    int counter = 2;
    for (const BookedVat& v : t.vat) {
        if (v.vatBook.isZero())
            continue;
        const bool fiscal = v.code == fiscalCode;
        const QString account = fiscal ? accounts.foreignVat : (invoice ? accounts.vatInvoices : accounts.vatCredits);
        row(QStringLiteral("A"), fiscal ? counter + 90 : counter, account, fiscal ? QStringLiteral("V") : v.code,
            -sign * v.vatBook);
        ++counter;
        // VAT under code "B" has its row and counts in the customer's total, but stays out of the
        // sum stored in hi_btw.
        if (!fiscal)
            vatTotal += v.vatBook;
    }
    // Revenue rows from line 21: the last account of a code takes what makes the code's base exact.
    Decimal revenue;
    int revenueLine = 21;
    for (const BookedVat& v : t.vat) {
        // The revenue rows alone make this translation; the VAT rows above keep "E" and "L" as
        // they are.
        const QString vatCode = v.code == QLatin1StringView("E") ? QStringLiteral("U")
            : v.code == emptiesCode                              ? d.emptiesRevenueCode
                                                                 : v.code;
        for (const auto& [account, amount] : t.revenueOf(v)) {
            row(QStringLiteral("A"), revenueLine++, account, vatCode, -sign * amount).set(hipx.hi_vvd, d.due);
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
    int nextLine = revenueLine;
    // Whatever the goods exceed the revenue rows by goes to the discount account, so that the rows
    // still cancel out. Goods of 1000 with 980 booked as revenue give -20 here on an invoice;
    // rounding differences end up in this row as well.
    if (goods != revenue) {
        row(QStringLiteral("A"), revenueLine, accounts.discount, QStringLiteral("V"), -sign * (goods - revenue));
        nextLine = revenueLine + 1;
    }

    // The meat levy is owed by the customer on top of the document.
    const Decimal levy = accounts.levy ? (d.kilograms * accounts.levyPerKg).round(0) : Decimal();
    if (accounts.levy) {
        bookTotal += levy;
        // The levy is turned back into the document's currency: 2 at rate 40 adds 0.05. The test
        // on the rate prevents a division by zero.
        if (!d.sameCurrency && !d.rate.isZero())
            documentTotal += (levy / d.rate).round(r);
    }

    Record& c = row(QStringLiteral("K"), 1, accounts.customers, QString(), sign * bookTotal);
    c.set(hipx.hi_drk, d.customer);
    c.set(hipx.hi_vvd, d.due);
    c.set(hipx.hi_inf, d.note);
    c.set(hipx.hi_mnt, d.currency);
    c.set(hipx.hi_bvm, sign * (d.sameCurrency ? bookTotal : documentTotal));
    c.set(hipx.hi_zcf, sign * revenue);
    c.set(hipx.hi_btw, sign * vatTotal);

    if (accounts.levy)
        row(QStringLiteral("A"), nextLine, accounts.levyAccount, QStringLiteral("V"), -sign * levy);
    return rows;
}

BookPeriod packagePeriod(data::DataSession& session, const QDate& date)
{
    return searchPeriod(session, date, date.year(), date.year() - 3, 18);
}

// What takes an append back: after an append in place the file's length and its first 32 bytes (size set),
// else the table file and its memo file as they were, byte for byte.
struct PackageTable::Stored {
    // Stays -1 when the table was written anew; takeBack chooses its way of restoring by this
    // sign.
    qint64 size = -1;
    // The place where the old records ended. With `tail` it keeps the bytes from there on, which
    // the first new record overwrites.
    qint64 tailAt = 0;
    QByteArray tail;
    // After an append in place this is one entry with just the header; otherwise the table and, if
    // there is one, its memo file in full.
    std::vector<std::pair<QString, QByteArray>> files;
};

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::Io, QStringLiteral("%1: %2").arg(path, f.errorString()));
    return f.readAll();
}

void putBack(const QString& path, const QByteArray& content)
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed restore
    // does not leave the file half written.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.commit())
        throw Error(ErrorKind::Io, QStringLiteral("%1: %2").arg(path, f.errorString()));
}

} // namespace

PackageTable::PackageTable(const QString& folder, const QString& name) : folder_(folder), name_(name) { }

QString PackageTable::path() const
{
    // Names are compared without regard to case, since the file may be spelt in capitals on a file
    // system that tells the two apart. The name as found on disk is returned, or an empty text
    // when there is none.
    const QString wanted = name_ + QStringLiteral(".dbf");
    const QDir dir(folder_);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// Adds the rows behind the existing records and remembers how to undo that: in place for a table
// without memo fields, by writing the whole table again otherwise. Only the latest append can be
// taken back, as each one replaces before_.
void PackageTable::append(const std::vector<PackageRow>& rows)
{
    const QString file = path();
    if (file.isEmpty())
        throw Error(
            ErrorKind::Missing,
            QStringLiteral("het bestand %1.dbf staat niet in %2").arg(name_, QDir::toNativeSeparators(folder_)));
    // Two workstations appending at once would each count on the same last record; the hold lasts until
    // this object goes, so that taking back takes nobody else's rows.
    if (!hold_) {
        hold_ = std::make_shared<os::LockFile>(file + QStringLiteral(".lck"));
        hold_->lockWhole(os::LockMode::Exclusive, false);
    }

    std::vector<dbf::Field> fields;
    bool memo = false;
    QString memoFile;
    {
        // The reader has a block of its own so that it is gone before the file is written below.
        const dbf::Reader reader(file);
        fields = reader.fields();
        memoFile = reader.memoPath();
        for (const dbf::Field& f : fields)
            memo = memo || f.type == dbf::FieldType::Memo;
    }
    std::vector<std::vector<Value>> values;
    values.reserve(rows.size());
    for (const PackageRow& row : rows) {
        std::vector<Value> v;
        v.reserve(fields.size());
        for (const dbf::Field& f : fields) {
            // The row's extra values win over its record. Their keys must be in lower case,
            // because the field name is lowered before the search. A field that neither of them
            // knows is left blank, so the file's own field list decides the columns and their
            // order.
            if (const auto more = row.more.find(text::lower(f.name)); more != row.more.end()) {
                v.push_back(fitted(f, more->second));
                continue;
            }
            const int i = row.record.table() ? row.record.table()->fieldIndex(f.name) : -1;
            v.push_back(i < 0 ? Value() : fitted(f, row.record.value(i)));
        }
        values.push_back(std::move(v));
    }

    auto stored = std::make_shared<Stored>();
    if (!memo) {
        // The usual journal: the rows go after the last record, the package's own records untouched.
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw Error(ErrorKind::Io, QStringLiteral("%1: %2").arg(file, f.errorString()));
        stored->size = f.size();
        const QByteArray head = f.read(32);
        // A dbf header holds the record count in bytes 4 to 7, the header's length in 8 and 9 and
        // the record length in 10 and 11. A shorter file has no such numbers to read.
        if (head.size() == 32) {
            // The records go where the end mark stands now: what stands there from that place on.
            const auto le = [&](int at, int bytes) {
                qint64 v = 0;
                // The lowest byte comes first in the file, so the bytes are taken from last to
                // first: 0x2C 0x01 gives 1 * 256 + 44 = 300. The unsigned cast keeps a byte above
                // 127 from turning negative.
                for (int b = bytes - 1; b >= 0; --b)
                    v = (v << 8) | static_cast<unsigned char>(head[at + b]);
                return v;
            };
            // Header length plus count times record length: a header of 129 bytes with 10 records
            // of 50 ends at 629. The file's size is the upper limit, for a file shorter than its
            // header claims.
            stored->tailAt = std::min(stored->size, le(8, 2) + le(4, 4) * le(10, 2));
            f.seek(stored->tailAt);
            stored->tail = f.readAll();
        }
        stored->files.emplace_back(file, head);
        f.close();
        dbf::Writer::appendTo(file, values, writeOptions);
        before_ = std::move(stored);
        return;
    }
    // With memo fields the table is written anew, its records followed by the new ones.
    std::vector<dbf::Record> records;
    {
        // Every record is read before the writer starts on the same path. Deleted ones go along
        // with their mark, so the existing records keep their numbers.
        const dbf::Reader reader(file);
        records.reserve(static_cast<size_t>(reader.recordCount()));
        for (qint64 i = 0; i < reader.recordCount(); ++i)
            records.push_back(reader.record(i));
    }
    // These copies must be taken before the writer opens the same path, or they would hold the new
    // contents.
    stored->files.emplace_back(file, contentOf(file));
    if (!memoFile.isEmpty())
        stored->files.emplace_back(memoFile, contentOf(memoFile));
    dbf::Writer writer(file, fields, writeOptions);
    for (const dbf::Record& r : records)
        writer.append(r.values, r.deleted);
    for (const std::vector<Value>& v : values)
        writer.append(v);
    writer.close();
    before_ = std::move(stored);
}

void PackageTable::takeBack()
{
    // Nothing was appended, or it has been taken back already, so a second call does nothing.
    if (!before_)
        return;
    if (before_->size >= 0) {
        // Appended in place: the old header and length again.
        const auto& [file, header] = before_->files.front();
        QFile f(file);
        // The header brings back the old record count and the tail the old end of the file; the
        // resize then cuts off what the new rows added.
        if (!f.open(QIODevice::ReadWrite) || f.write(header) != header.size() || !f.seek(before_->tailAt)
            || f.write(before_->tail) != before_->tail.size() || !f.flush() || !f.resize(before_->size))
            throw Error(ErrorKind::Io, QStringLiteral("%1: %2").arg(file, f.errorString()));
    } else {
        for (const auto& [path, content] : before_->files)
            putBack(path, content);
    }
    // Reached only when everything is restored. After an error the stored bytes remain, so the
    // call can be repeated.
    before_.reset();
}

// Up to the transaction this only reads and calculates, so an error there leaves nothing to undo;
// from then on all changes stand or fall together. Passed leaves the document where it is without
// a refusal, Refused reports the reason through refuse, and Transferred means it has left the
// sales tables.
InvoiceTransfer::Outcome InvoiceTransfer::transferToPackage(const QString& kind, const QString& number)
{
    lastRefusal_.clear();
    WorkArea& headers = area(f_hfpx);
    headers.setOrder(f_hfpx.code.index);
    Record key(f_hfpx);
    key.set(f_hfpx.hf_doc, kind);
    key.set(f_hfpx.hf_nr, number);
    // Held until the document is removed or refused, as on the way into the dossier's own bookkeeping.
    if (!headers.seek(headers.keyOf(f_hfpx.code, key), true) || !headers.tryLock())
        return Outcome::Passed;
    const qint64 recno = headers.recno();
    HeldLock headerLock(session_, f_hfpx, recno);
    if (headers.current().deleted())
        return Outcome::Passed;

    Document d;
    d.kind = kind;
    d.number = number;
    d.header = headers.current();
    d.journal = kind == QLatin1StringView("F") ? settings_.salesJournal : settings_.creditJournal;
    const Record& h = d.header;
    // Printed (or, on the current screen, unprinted ones too when the workstation says so) and free.
    const bool printed = text::trim(h[f_hfpx.hf_afd]) == QLatin1StringView("*");
    // A blocked document is passed over without being listed; one held back only because it is
    // unprinted goes into notPrinted_. The setting unprintedToo has no effect on the older screen.
    if (!((printed || (!olderScreen && settings_.unprintedToo)) && !h[f_hfpx.hf_blockeer])) {
        if (!h[f_hfpx.hf_blockeer])
            notPrinted_.append(kind + number);
        return Outcome::Passed;
    }
    const auto fail = [&](const QString& why) {
        refuse(QStringLiteral("%1 %2 werd niet overgeboekt: %3").arg(kindWord(kind), number, why));
        return Outcome::Refused;
    };

    const QDate date = h[f_hfpx.hf_dat];
    const QString currency = text::trim(h[f_hfpx.hf_mnt]);
    PackageDocument p;
    PackageAccounts accounts;
    std::vector<JournalLine> lines;
    try {
        d.period = packagePeriod(session_, date);
        // Period 0 means that no period was found for the date.
        if (d.period.period == 0) {
            refuse(QStringLiteral("Periode voor faktuur %1 niet gevonden").arg(number));
            return Outcome::Refused;
        }
        const std::map<QString, QString> abbreviations = codeMap(session_, mntpx, mntpx.mt_cod, mntpx.mt_munt);
        const auto abbreviation = abbreviations.find(currency);
        const bool known = abbreviation != abbreviations.end() && !currency.isEmpty();
        d.currencyAbbreviation = known ? text::trim(abbreviation->second) : QString();
        d.decimals = screenDecimals(d.currencyAbbreviation);
        p.currency = d.currencyAbbreviation.isEmpty() ? QStringLiteral("BEF") : d.currencyAbbreviation;
        // An unknown or empty currency code has made p.currency "BEF" above, so the older screen
        // treats such a document as being in the book currency. The current screen does not: it
        // asks for a known code whose abbreviation equals that of bookCurrency.
        if (olderScreen) {
            d.sameCurrency = p.currency == QLatin1StringView("BEF");
        } else {
            const auto book = abbreviations.find(settings_.bookCurrency);
            d.sameCurrency = known && book != abbreviations.end() && text::trim(book->second) == d.currencyAbbreviation;
        }
        // A document never printed has no rate yet: the one its print would store.
        d.coefficient = h[f_hfpx.hf_omr];
        // A rate of zero would turn all book amounts into zero, so the rate of the document's date
        // is looked up, with 1 when there is none or the currency is unknown.
        if (d.coefficient.isZero())
            d.coefficient = known
                ? routines::PrMuntCoef(session_, settings_.prices.currency, date, currency).value_or(Decimal(1))
                : Decimal(1);

        WorkArea& customers = area(klpx);
        customers.setOrder(klpx.code.index);
        d.customer = customers.seek(text::trim(h[f_hfpx.hf_klt]), true) ? customers.current() : Record(klpx);
        // Stands when the customer's country is not found.
        accounts.foreignVat = QStringLiteral("999999");
        WorkArea& countries = area(ldpx);
        countries.setOrder(ldpx.ldcod.index);
        if (countries.seek(text::trim(d.customer[klpx.kl_lnd]), true))
            accounts.foreignVat = text::trim(countries[ldpx.ld_imp]);

        // The lines in runs of one VAT code and account, and the kilograms of meat among them.
        Query q(session_.database());
        auto l = q.from(f_dfpx);
        q.where(l.col(f_dfpx.df_doc) == Value(kind) && l.col(f_dfpx.df_nr) == Value(number))
            .orderBy(l.col(f_dfpx.df_btw))
            .orderBy(l.col(f_dfpx.df_imp))
            .orderBy(l.col(f_dfpx.df_rnr))
            .orderBy(l.col(f_dfpx.df_det))
            .select(l.all());
        auto rows = q.run(QStringLiteral("tr_lijnen"));
        WorkArea& articles = area(f_arpx);
        articles.setOrder(f_arpx.arcod.index);
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            const Record& r = rows->current();
            const LineFigures f = figuresOf(r, invoiceLines());
            const QString vat = text::trim(r[f_dfpx.df_btw]);
            lines.push_back({vat, text::trim(r[f_dfpx.df_imp]),
                             printedLine(settings_.prices, f, settings_.empties, d.decimals).amount});
            // Lines with one of these four VAT codes add nothing to the levy.
            if (!settings_.levy || vat == u"E" || vat == u"N" || vat == u"A" || vat == u"B")
                continue;
            const Decimal quantity = olderScreen ? routines::ZeroIsOne(r[f_dfpx.df_aant]) : Decimal(r[f_dfpx.df_aant]);
            // A line in the levy's unit gives its kilograms directly. Others count quantity times
            // the article's weight: 10 pieces of 0.25 add 2.5. A line without an article code, or
            // with one that is not found, adds nothing.
            if (!settings_.levyUnit.isEmpty() && text::trim(r[f_dfpx.df_vke]) == settings_.levyUnit) {
                p.kilograms += quantity;
                continue;
            }
            Record ak(f_arpx);
            ak.set(f_arpx.ar_grc, r[f_dfpx.df_grc]);
            ak.set(f_arpx.ar_cod, r[f_dfpx.df_art]);
            if (!text::trim(r[f_dfpx.df_art]).isEmpty() && articles.seek(articles.keyOf(f_arpx.arcod, ak), true))
                p.kilograms += quantity * articles[f_arpx.ar_gew];
        }
    } catch (const Error& e) {
        return fail(e.message());
    }

    p.kind = kind;
    // The journal takes the number as a numeric value: "00000500" becomes 500, and a text that is
    // not a whole number gives 0.
    p.number = number.toLongLong();
    p.date = date;
    p.due = masterdata::dueDate(session_.database(), h[f_hfpx.hf_bvw], date);
    p.customer = text::trim(h[f_hfpx.hf_klt]);
    p.note = h[f_hfpx.hf_bh];
    p.journal = d.journal;
    p.period = d.period;
    p.sameCurrency = d.sameCurrency;
    p.terms.fiscal = h[f_hfpx.hf_fisk];
    p.terms.fiscalRate = h[f_hfpx.hf_fiskbtw];
    p.terms.globalDiscount = h[f_hfpx.hf_glkort];
    p.terms.cashDiscount = h[f_hfpx.hf_kkon];
    p.terms.decimals = d.decimals;
    p.rate = d.coefficient;
    // The older screen books in whole units; the current one uses the decimals of the document's
    // currency for the book amounts too.
    p.bookDecimals = olderScreen ? 0 : d.decimals;
    p.discountOnEmpties = olderScreen;
    p.emptiesRevenueCode = olderScreen ? QStringLiteral("L") : QStringLiteral("V");
    accounts.vatInvoices = settings_.vatAccountInvoices;
    accounts.vatCredits = settings_.vatAccountCredits;
    accounts.customers = settings_.customersAccount;
    accounts.discount = settings_.discountAccount;
    accounts.vatOnDiscounted = settings_.vatOnDiscounted;
    accounts.levy = settings_.levy;
    accounts.levyPerKg = settings_.levyPerKg;
    accounts.levyAccount = settings_.levyAccount;
    std::vector<PackageRow> journalRows;
    for (Record& r : packageJournalRows(lines, p, accounts, vatCodeText))
        journalRows.push_back({std::move(r), {}});

    // The package's journal is a file outside the database: it is written in one piece just before the
    // document leaves the sales tables, and put back when anything after it fails.
    PackageTable journal(settings_.olderPackage, QStringLiteral("hiWinPx"));
    bool appended = false;
    data::Transaction transaction(session_.database(), data::Transaction::Whole);
    try {
        write(QStringLiteral("klant"));
        WorkArea& customers = area(klpx);
        // A customer that is missing or locked elsewhere only misses the new date; the transfer
        // goes on.
        if (customers.seek(p.customer, true) && customers.tryLock()) {
            customers.set(klpx.kl_datv, date);
            customers.unlock();
        }
        writeHistory(d, olderScreen);
        write(QStringLiteral("oudere boekhouding"));
        journal.append(journalRows);
        // From here on a failure, also one at the commit, has to take the rows out of the file
        // again.
        appended = true;
        write(QStringLiteral("verwijderen"));
        // The header is found again by its record number, so the removal does not depend on where
        // the steps above left this area.
        if (!headers.goTo(recno))
            throw Error(ErrorKind::Missing, QStringLiteral("De hoofding is verdwenen"));
        headers.remove();
        if (olderScreen) {
            // The older screen takes the lines and leaves the sections.
            Query q(session_.database());
            auto l = q.from(f_dfpx);
            q.where(l.col(f_dfpx.df_doc) == Value(kind) && l.col(f_dfpx.df_nr) == Value(number))
                .select(l.col(f_dfpx.df_det));
            auto rows = q.run(QStringLiteral("tr_weg"));
            // The record numbers are gathered first and the lines removed afterwards, so that the
            // query is not being read while its rows disappear.
            std::vector<qint64> gone;
            for (rows->goTop(); !rows->eof(); rows->skip())
                gone.push_back(rows->current().value(QStringLiteral("_rec_") + l.alias()).number().toInt());
            WorkArea& detail = area(f_dfpx);
            for (qint64 r : gone)
                if (detail.goTo(r))
                    detail.remove();
        } else {
            routines::CleanDoc(session_, kind, number);
        }
        transaction.commit();
    } catch (const Error& e) {
        // This undoes the customer's date, the history and the removals, but not the journal file.
        transaction.rollback();
        QString why = e.message();
        // The file is restored only when the append was completed. If that fails as well, the
        // message names the file and gives both reasons, so that someone can look at the rows left
        // there.
        if (appended) {
            try {
                journal.takeBack();
            } catch (const Error& back) {
                why += QStringLiteral("; de rijen in %1 konden niet worden teruggenomen: %2")
                           .arg(journal.path(), back.message());
            }
        }
        return fail(why);
    }
    transferred_.append(kind + number);
    return Outcome::Transferred;
}

// The code tables are read first, and an error there ends the whole copy. After that each table
// stands on its own: an error is shown and the next table is still tried.
void InvoiceTransfer::copyMastersToPackage()
{
    const QString blank = QStringLiteral("   ");
    const auto oldCode = [&](const std::map<QString, QString>& codes, const QString& code) {
        const auto it = codes.find(text::trim(code));
        // An unknown code becomes three blanks, whereas an unknown currency below becomes "BEF".
        return it == codes.end() ? blank : it->second;
    };
    const auto abbreviation = [](const std::map<QString, QString>& codes, const QString& code) {
        const auto it = codes.find(text::trim(code));
        return it == codes.end() || text::trim(it->second).isEmpty() ? QStringLiteral("BEF") : text::trim(it->second);
    };
    const auto copy = [&](const QString& name, const data::TableDef& table,
                          const std::function<std::map<QString, Value>(const Record&)>& more) {
        try {
            std::vector<PackageRow> rows;
            WorkArea& a = area(table);
            // All rows are gathered before the package's file is opened, so an error while reading
            // them leaves that file untouched.
            for (a.goTop(); !a.eof(); a.skip())
                if (!a.current().deleted())
                    rows.push_back({a.current(), more ? more(a.current()) : std::map<QString, Value> {}});
            // The table object lasts for this statement only: its hold on the file ends here, and
            // these rows cannot be taken back later.
            PackageTable(settings_.olderPackage, name).append(rows);
        } catch (const Error& e) {
            session::Dsp_Message(
                QStringLiteral("%1 van het oudere boekhoudpakket werd niet bijgewerkt: %2").arg(name, e.message()), 2);
        }
    };
    std::map<QString, QString> countries, types, terms, agents, currencies;
    try {
        countries = codeMap(session_, ldpx, ldpx.ld_cod, ldpx.ld_oud);
        types = codeMap(session_, ktpx, ktpx.kt_cod, ktpx.kt_oud);
        terms = codeMap(session_, bwpx, bwpx.bw_cod, bwpx.bw_oud);
        agents = codeMap(session_, agpx, agpx.ag_cod, agpx.ag_oud);
        currencies = codeMap(session_, mntpx, mntpx.mt_cod, mntpx.mt_munt);
    } catch (const Error& e) {
        session::Dsp_Message(
            QStringLiteral("De codes voor het oudere boekhoudpakket konden niet worden gelezen: ") + e.message(), 2);
        return;
    }
    copy(QStringLiteral("klWinPx"), klpx, [&](const Record& c) {
        // These values replace the record's own under the same field name. The country, type,
        // terms and agent change to their old codes, and a postcode keeps only its leading number.
        return std::map<QString, Value> {{QStringLiteral("kl_pnr"), Value(leadingNumber(c[klpx.kl_pnr]))},
                                         {QStringLiteral("kl_lnd"), Value(oldCode(countries, c[klpx.kl_lnd]))},
                                         {QStringLiteral("kl_typ"), Value(oldCode(types, c[klpx.kl_typ]))},
                                         {QStringLiteral("kl_bvw"), Value(oldCode(terms, c[klpx.kl_bvw]))},
                                         {QStringLiteral("kl_agt"), Value(oldCode(agents, c[klpx.kl_agt]))},
                                         {QStringLiteral("kl_mnt"), Value(abbreviation(currencies, c[klpx.kl_mnt]))}};
    });
    // Suppliers work the same way, except that lv_are is filled from a field with another name,
    // lv_imp1, which matching by name would not find.
    copy(QStringLiteral("lvWinPx"), lvpx, [&](const Record& s) {
        return std::map<QString, Value> {{QStringLiteral("lv_pnr"), Value(leadingNumber(s[lvpx.lv_pnr]))},
                                         {QStringLiteral("lv_lnd"), Value(oldCode(countries, s[lvpx.lv_lnd]))},
                                         {QStringLiteral("lv_bvw"), Value(oldCode(terms, s[lvpx.lv_bvw]))},
                                         {QStringLiteral("lv_mnt"), Value(abbreviation(currencies, s[lvpx.lv_mnt]))},
                                         {QStringLiteral("lv_are"), Value(s[lvpx.lv_imp1])}};
    });
    // Without extra values the fields are filled from the record alone, by name.
    copy(QStringLiteral("rkWinPx"), rkpx, {});
}

} // namespace orv::sales
