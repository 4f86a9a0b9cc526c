/*
 * Books invoice files from a dossier's Import folder. One path turns a journal file into journal
 * rows and invoice rows, the other makes a single sales invoice to a fixed French customer from
 * article lines. Both write a file's rows in one transaction and remove the file after the commit,
 * so a file that is refused stays for the next run. A missing file is passed over without a
 * message. Numbers of booked documents and reasons for refusal are gathered in the outcome that
 * both paths share.
 */
#include "exchange/journalfiles.h"

#include "exchange/values.h"
#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "routines/delimited.h"
#include "routines/host.h"
#include "routines/numbering.h"
#include "routines/registry.h"
#include "sales/transfer/transfer.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFile>

namespace orv::exchange {

using namespace orv::text;
using schema::btwvk;
using schema::f_arpx;
using schema::f_dfpx;
using schema::f_hfpx;
using schema::f_rfpx;
using schema::hipx;
using schema::hvkd;
using schema::klpx;

// Collects the settings once, so that the booking functions below depend on the struct they are
// given and not on the session. The codes are trimmed because they are tested for being empty and
// written into rows; the margin is a percentage.
JournalSettings JournalSettings::fromSession()
{
    JournalSettings s;
    const auto& v = session::sysvar();
    s.customersAccount = trim(session::msys()[session::ms.ms_impklt]);
    s.currency = trim(session::msys()[session::ms.ms_munt]);
    s.frenchCustomer = trim(v[session::sv.kldoorfact_frankrijk]);
    s.frenchMargin = v[session::sv.perdoorfact_fr];
    s.frenchInvoiceCounter = trim(v[session::sv.doorfact_db_vkf_frankrijk1]);
    s.frenchInvoices = trim(v[session::sv.doorfact_db_vkf_frankrijk2]);
    s.frenchCredits = trim(v[session::sv.doorfact_db_vkn_frankrijk2]);
    return s;
}

namespace {

// The lines of a file: CR LF, at most 500 characters, while more than two bytes remain.
QStringList fileLines(const QByteArray& bytes)
{
    QStringList lines;
    // In "AB\r\nC\r\n", seven bytes, "C" is read because three bytes remain at position 4. A tail
    // of one or two bytes, such as a single closing CR LF, is not read.
    for (qsizetype pos = 0; pos + 2 < bytes.size();) {
        qsizetype end = bytes.indexOf("\r\n", pos);
        const qsizetype next = end < 0 ? bytes.size() : end + 2;
        if (end < 0)
            end = bytes.size();
        // The cut is made on bytes, before decoding, which is sound as cp1252 has one byte for a
        // character. What lies beyond 500 is dropped and does not become a new line, since pos
        // moves on to the next line end.
        lines << fromCp1252(bytes.mid(pos, std::min<qsizetype>(end - pos, 500)));
        pos = next;
    }
    return lines;
}

// No value means that the file is missing or cannot be opened; an empty file gives an empty array
// and counts as present.
std::optional<QByteArray> readImport(const QString& file)
{
    QFile f(file);
    if (!QFile::exists(file) || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// Moves the customers area to the code sought. An unknown customer gives an empty text and no
// error, so callers must be able to live with a blank.
QString customerField(data::WorkArea& customers, const QString& code, const data::TextField& field)
{
    return customers.seek(code, true) ? customers.current()[field] : QString();
}

// A journal file made into rows, or the line that keeps it from being booked.
struct Journal {
    std::vector<data::Record> rows; // hipx and hvkd, in order
    QString problem;
};

// Builds the rows without writing any. A document consists of adjacent lines, its B and T lines
// first and its K line last, because the K row carries the sums gathered from the others. The
// first line that is refused ends the reading.
Journal readJournal(data::DataSession& session, const QStringList& lines, bool france, const JournalSettings& s)
{
    Journal out;
    auto& vat = session.open(btwvk, QStringLiteral("exch_btwvk"));
    vat.setOrder(btwvk.code);
    auto& customers = session.open(klpx, QStringLiteral("exch_klpx"));
    customers.setOrder(klpx.code);
    Decimal revenue, vatSum;
    int nextLine = 21;
    QString document; // field 3 + field 4 of the lines summed now
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (trim(line).isEmpty())
            continue;
        auto field = [&line](int i) { return routines::FieldNr(line, i); };
        auto refuse = [&](const QString& why) { out.problem = QStringLiteral("regel %1: %2").arg(n + 1).arg(why); };
        const QString kind = field(1).left(1);
        if (kind != QLatin1String("B") && kind != QLatin1String("K") && kind != QLatin1String("T")) {
            refuse(QStringLiteral("onbekende soort \"%1\"").arg(field(1)));
            return out;
        }
        const QDate date = readDate(field(5));
        if (!date.isValid()) {
            refuse(QStringLiteral("de datum \"%1\" is geen datum").arg(field(5)));
            return out;
        }
        const QDate due = readDate(field(6));
        // The due date may be blank and is then stored as an invalid date; text that cannot be
        // read as a date refuses the file.
        if (!trim(field(6)).isEmpty() && !due.isValid()) {
            refuse(QStringLiteral("de vervaldag \"%1\" is geen datum").arg(field(6)));
            return out;
        }
        const sales::BookPeriod period = sales::findPeriod(session, date);
        // Period 0 is the answer for a date that no book period covers.
        if (period.period == 0) {
            refuse(QStringLiteral("de datum %1 valt in geen enkele periode").arg(dates::toDmy(date)));
            return out;
        }
        // A document without customer line passes nothing on to the next.
        const QString thisDocument = field(3) + QLatin1Char(';') + field(4);
        // Only neighbouring lines are compared: a document whose lines return after those of
        // another starts again from zero.
        if (thisDocument != document) {
            revenue = Decimal(0);
            vatSum = Decimal(0);
            nextLine = 21;
            document = thisDocument;
        }
        const bool invoice = field(3).startsWith(QLatin1Char('F'));
        const Decimal amount = leadingNumber(field(7));
        // Journal rows of a document balance. An invoice with 100 on its T line, 21 on its B line
        // and 121 on its K line gives -100, -21 and +121; a credit note with the same amounts
        // gives +100, +21 and -121.
        const Decimal lineAmount = invoice ? -amount : amount;
        const QString customer = field(2);
        const QString journal = france ? (invoice ? s.frenchInvoices : s.frenchCredits)
                                       : (invoice ? QStringLiteral("VKF") : QStringLiteral("VKN"));

        data::Record h(hipx);
        h.set(hipx.hi_typ, QStringLiteral("V"));
        h.set(hipx.hi_afk, journal);
        h.set(hipx.hi_bkj, Decimal(period.year));
        h.set(hipx.hi_per, Decimal(period.period));
        h.set(hipx.hi_bnr, leadingNumber(field(4)));
        h.set(hipx.hi_stn, leadingNumber(field(4)));
        h.set(hipx.hi_bda, date);
        h.set(hipx.hi_dat, date);
        h.set(hipx.hi_vvd, due);
        h.set(hipx.hi_dok, field(3));
        h.set(hipx.hi_mnt, s.currency);
        if (kind == QLatin1String("B")) {
            // The French journal has a fixed account. Otherwise the account comes from the VAT
            // code in field 9, padded to six characters for the seek; a code that is not found
            // leaves the account blank.
            const QString account = france
                ? QStringLiteral("498008")
                : (vat.seek(padRight(field(9), 6), true) ? vat.current()[btwvk.btwv_rf1] : QString());
            h.set(hipx.hi_cde, QStringLiteral("A"));
            h.set(hipx.hi_lnr, france ? Decimal(2) : leadingNumber(field(8)));
            h.set(hipx.hi_ark, account);
            h.set(hipx.hi_drk, account);
            h.set(hipx.hi_cbtw, france ? QStringLiteral("G") : field(9));
            h.set(hipx.hi_bbf, lineAmount);
            // Sums the amount as it stands in the file; the sign is applied on the K line. The
            // revenue of the T lines is kept in the same way.
            vatSum += amount;
        } else if (kind == QLatin1String("T")) {
            QString account = field(10);
            if (france) {
                const QString kindOfVat = trim(customerField(customers, customer, klpx.kl_srt));
                // Customers of kind U or N go to 700009, all others to 700008, including a
                // customer that is not found, as its kind is blank.
                account = kindOfVat == QLatin1String("U") || kindOfVat == QLatin1String("N") ? QStringLiteral("700009")
                                                                                             : QStringLiteral("700008");
            }
            h.set(hipx.hi_cde, QStringLiteral("A"));
            h.set(hipx.hi_lnr, france ? Decimal(nextLine++) : leadingNumber(field(8)));
            h.set(hipx.hi_ark, account);
            h.set(hipx.hi_drk, account);
            h.set(hipx.hi_cbtw, france ? QStringLiteral("E") : field(9));
            h.set(hipx.hi_bbf, lineAmount);
            revenue += amount;
        } else {
            h.set(hipx.hi_cde, QStringLiteral("K"));
            h.set(hipx.hi_lnr, Decimal(1));
            h.set(hipx.hi_ark, s.customersAccount);
            h.set(hipx.hi_drk, customer);
            h.set(hipx.hi_bbf, invoice ? amount : -amount);
            // Signed as the document: a credit note lowers the customer's turnover.
            h.set(hipx.hi_zcf, invoice ? revenue : -revenue);
            h.set(hipx.hi_btw, invoice ? vatSum : -vatSum);
        }
        // Copies the amount with its sign, so it has to stay after the three branches that set it.
        h.set(hipx.hi_bvm, h[hipx.hi_bbf]);
        out.rows.push_back(h);
        // The K line also yields the invoice row, placed directly behind its journal row, and
        // closes the document.
        if (kind == QLatin1String("K")) {
            data::Record v(hvkd);
            v.set(hvkd.hv_bkj, Decimal(period.year));
            v.set(hvkd.hv_per, Decimal(period.period));
            v.set(hvkd.hv_afk, journal);
            v.set(hvkd.hv_nr, routines::NullLead(field(4), 6));
            v.set(hvkd.hv_klt, customer);
            v.set(hvkd.hv_naam, customerField(customers, customer, klpx.kl_nam));
            v.set(hvkd.hv_datum, date);
            v.set(hvkd.hv_vvdat, due);
            v.set(hvkd.hv_munt, s.currency);
            // The amount is stored as the file gives it, not signed by kind of document: a credit
            // note of 121 has 121 here and -121 in its journal row.
            v.set(hvkd.hv_totaal, amount);
            v.set(hvkd.hv_fakw, amount);
            out.rows.push_back(v);
            revenue = Decimal(0);
            vatSum = Decimal(0);
            nextLine = 21;
            // With the document cleared, a further line with the same number starts a new one and
            // does not add to the sums already used.
            document.clear();
        }
    }
    return out;
}

// Books a journal file of the Import folder; the file is deleted after the commit.
void bookJournal(data::DataSession& caller, const QString& folder, const QString& name, bool france,
                 const JournalSettings& s, BatchOutcome& out)
{
    const QString file = os::resolvePath(folder, name);
    const auto bytes = readImport(file);
    if (!bytes)
        return;
    routines::notice(QStringLiteral("Bezig met importeren facturen"));
    data::DataSession session(caller.databasePtr());
    Journal j;
    try {
        // The whole file is read and checked before the transaction starts, so a refusal on its
        // last line has written nothing.
        j = readJournal(session, fileLines(*bytes), france, s);
        if (j.problem.isEmpty()) {
            data::Transaction tx(session.database());
            for (const auto& r : j.rows)
                session.database().insertRow(*r.table(), r);
            tx.commit();
        }
    } catch (const Error& e) {
        j.problem = e.message();
    }
    if (!j.problem.isEmpty()) {
        // The file is left where it is, so that it can be corrected and read again.
        out.problems << QStringLiteral("%1 niet ingelezen, %2").arg(name, j.problem);
        return;
    }
    // Journal rows and invoice rows are mixed in the list; the table tells them apart, so each
    // document is noted once.
    for (const auto& r : j.rows)
        if (r.table() == &hvkd)
            out.notes << r[hvkd.hv_nr];
    QFile::remove(file);
}

// "facturen_france1.txt": one invoice to the French customer.
void bookFrenchInvoice(data::DataSession& caller, const QString& folder, const JournalSettings& s, BatchOutcome& out)
{
    const QString name = QStringLiteral("facturen_france1.txt");
    const QString file = os::resolvePath(folder, name);
    const auto bytes = readImport(file);
    if (!bytes)
        return;
    routines::notice(QStringLiteral("Bezig met importeren facturen"));
    data::DataSession session(caller.databasePtr());
    auto& customers = session.open(klpx, QStringLiteral("exch_klpx"));
    customers.setOrder(klpx.code);
    const QString customer = routines::NullLead(s.frenchCustomer, 6);
    // The setting itself is tested for blank, since customer has already been through NullLead.
    if (trim(s.frenchCustomer).isEmpty() || !customers.seek(customer, true)) {
        out.problems << QStringLiteral("%1 niet ingelezen, de klant %2 bestaat niet").arg(name, customer);
        return;
    }
    if (trim(s.frenchInvoiceCounter).isEmpty()) {
        out.problems << QStringLiteral("%1 niet ingelezen, er is geen teller voor de factuur").arg(name);
        return;
    }
    // A copy, so the customer's fields remain available for the header whatever happens to the
    // work area.
    const data::Record k = customers.current();
    auto& articles = session.open(f_arpx, QStringLiteral("exch_arpx"));
    articles.setOrder(f_arpx.arcod);
    auto& invoices = session.open(f_hfpx, QStringLiteral("exch_hfpx"));
    invoices.setOrder(f_hfpx.code);
    QString number;
    try {
        data::Transaction tx(session.database());
        // Draws until no F document has the number. The tag is sought with the document letter
        // followed by the number at width 8.
        for (;;) {
            number = routines::NullLead(QString::number(routines::NieuwNummer(session, s.frenchInvoiceCounter)), 8);
            if (!invoices.seek(QStringLiteral("F") + number, true))
                break;
        }
        // Runs on a number that no header holds yet, and before the first row is inserted under
        // it.
        routines::CleanDoc(session, QStringLiteral("F"), number);
        data::Record h(f_hfpx);
        h.set(f_hfpx.hf_doc, QStringLiteral("F"));
        h.set(f_hfpx.hf_nr, number);
        h.set(f_hfpx.hf_klt, customer);
        h.set(f_hfpx.hf_naam, k[klpx.kl_nam]);
        h.set(f_hfpx.hf_bvw, k[klpx.kl_bvw]);
        h.set(f_hfpx.hf_mnt, k[klpx.kl_mnt]);
        h.set(f_hfpx.hf_agent, k[klpx.kl_agt]);
        h.set(f_hfpx.hf_taal, k[klpx.kl_t]);
        h.set(f_hfpx.hf_dat, clock::today());
        h.set(f_hfpx.hf_omr, Decimal(1));
        h.set(f_hfpx.hf_stbtw, QStringLiteral("E"));
        h.set(f_hfpx.hf_dagboek, s.frenchInvoiceCounter);
        h.set(f_hfpx.hf_detail, true);
        h.set(f_hfpx.hf_oms, QStringLiteral("DOORFACTURATIE FRANKRIJK"));
        session.database().insertRow(f_hfpx, h);
        // The standard section, which the print reads the lines by.
        data::Record r(f_rfpx);
        r.set(f_rfpx.rf_doc, QStringLiteral("F"));
        r.set(f_rfpx.rf_nr, number);
        // The detail rows below carry the same section number, which ties them to this section.
        r.set(f_rfpx.rf_rnr, QStringLiteral("000020"));
        r.set(f_rfpx.rf_oms, QStringLiteral("STANDAARD RUBRIEK"));
        r.set(f_rfpx.rf_afdpr, true);
        r.set(f_rfpx.rf_afddet, true);
        r.set(f_rfpx.rf_afdhf, false);
        session.database().insertRow(f_rfpx, r);
        int line = 0;
        for (const QString& l : fileLines(*bytes)) {
            if (trim(l).isEmpty())
                continue;
            // The article key is field 3 padded to three characters followed by field 4: "AB" and
            // "1001" give "AB 1001".
            const QString key = padRight(routines::FieldNr(l, 3), 3) + routines::FieldNr(l, 4);
            if (!articles.seek(key, true))
                continue;
            // A reference to the area's current row, so the articles area must not be moved before
            // this detail row is filled.
            const data::Record& a = articles.current();
            // Lines are numbered 000020, 000040 and so on. The step comes after the article is
            // found, so a skipped line leaves no gap.
            line += 20;
            const QString det = QStringLiteral("%1").arg(line, 6, 10, QLatin1Char('0'));
            const bool credit = routines::FieldNr(l, 1).startsWith(QLatin1Char('K'));
            const Decimal qty = leadingNumber(routines::FieldNr(l, 6));
            data::Record d(f_dfpx);
            d.set(f_dfpx.df_doc, QStringLiteral("F"));
            d.set(f_dfpx.df_nr, number);
            d.set(f_dfpx.df_rnr, QStringLiteral("000020"));
            d.set(f_dfpx.df_det, det);
            // The parts repeat the separate fields in fixed widths: number 12345678 and the first
            // line give "F12345678000020000020".
            d.set(f_dfpx.df_key, QStringLiteral("F") + number + QStringLiteral("000020") + det);
            d.set(f_dfpx.df_grc, a[f_arpx.ar_grc]);
            d.set(f_dfpx.df_art, a[f_arpx.ar_cod]);
            d.set(f_dfpx.df_vke, a[f_arpx.ar_nve]);
            d.set(f_dfpx.df_oms, a[f_arpx.ar_omn]);
            // The purchase price is raised by the margin and rounded once at the end: 12.35 with a
            // margin of 5 gives 1296.75 / 100 = 12.9675, stored as 12.97.
            d.set(f_dfpx.df_vkp, (a[f_arpx.ar_akp] * (Decimal(100) + s.frenchMargin) / Decimal(100)).round(2));
            // Credit lines are booked on the same invoice with the quantity's sign reversed, not
            // on a document of their own.
            d.set(f_dfpx.df_aant, credit ? -qty : qty);
            d.set(f_dfpx.df_imp, QStringLiteral("700468"));
            d.set(f_dfpx.df_btw, QStringLiteral("E"));
            session.database().insertRow(f_dfpx, d);
        }
        tx.commit();
    } catch (const Error& e) {
        out.problems << QStringLiteral("%1 niet ingelezen, %2").arg(name, e.message());
        return;
    }
    // Reached only after the commit: the number is reported and the file removed so that the next
    // run does not book it again.
    out.notes << number;
    QFile::remove(file);
}

} // namespace

BatchOutcome import_facturen(data::DataSession& session, const QString& dossierFolder, const JournalSettings& s)
{
    BatchOutcome out;
    bookJournal(session, os::resolvePath(dossierFolder, QStringLiteral("Import")), QStringLiteral("facturen.txt"),
                false, s, out);
    // bookJournal can return at several points with its notice still showing, so it is cleared
    // here.
    routines::notice({});
    return out;
}

BatchOutcome import_facturen_france(data::DataSession& session, const QString& dossierFolder, const JournalSettings& s)
{
    BatchOutcome out;
    const QString folder = os::resolvePath(dossierFolder, QStringLiteral("Import"));
    // The two files are independent: a refusal of the first is added to the outcome and the second
    // is still booked.
    bookFrenchInvoice(session, folder, s, out);
    bookJournal(session, folder, QStringLiteral("facturen_france2.txt"), true, s, out);
    routines::notice({});
    return out;
}

} // namespace orv::exchange
