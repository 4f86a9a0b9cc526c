/*
 * Compares what the workstations logged as saved with what the database holds after a soak run,
 * and counts every difference as a failure. The logs are read into maps first; then the headers
 * and the lines are loaded and set against them, followed by stock, journal, locks, number series
 * and orphaned lines. The steps share these maps, so their order matters: the headers must be
 * loaded before the lines are judged, and both before the stock, the gaps and the orphans. A
 * difference never stops the run, which ends with totals and returns the number of failures.
 */
#include "check.h"

#include "firm.h"
#include "platform/base/text.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "routines/numbering.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "shell/repair.h"

#include <QFile>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

namespace orv::soak {

namespace {

using namespace orv::schema;
using data::Record;

// Goes into the connection string and into the query of locks(); both must use the same name, or
// the checker would count its own sessions as foreign ones.
const QString kCheckerName = QStringLiteral("orv_soak_check");

// One object serves one run: the maps and counters only grow and are never cleared, so a second
// run() would find every logged number a duplicate.
class Checker {
public:
    // On PostgreSQL the checker's connections carry a name of their own, so that it can tell those of the
    // workers from its own.
    explicit Checker(const QString& target)
        : db_(open(target.startsWith(QLatin1String("postgres:"))
                       ? target + QLatin1String(" application_name=") + kCheckerName
                       : target)),
          session_(db_)
    { }

    int run(const QStringList& logs);

private:
    // Counts every failure but prints only the first 20 of each check: 25 failures of "stock" give
    // 20 lines, and 25 in the totals at the end.
    void fail(const QString& what, const QString& text)
    {
        ++failures_;
        ++byCheck_[what];
        if (byCheck_[what] <= 20)
            std::printf("FAIL %s: %s\n", what.toUtf8().constData(), text.toUtf8().constData());
    }
    // Walks the table from its first row to its last in the session's work area. Whether deleted
    // rows are visited depends on the session's setShowDeleted at that moment. The record handed
    // over is the current one, so a callback that needs it later stores it, as numbers() does.
    void each(const data::TableDef& t, const std::function<void(const Record&)>& f)
    {
        auto& a = session_.select(t);
        for (a.goTop(); !a.eof(); a.skip())
            f(a.current());
    }
    void readLogs(const QStringList& logs);
    void integrity();
    void numbers();
    void documents();
    void stock();
    void journal();
    void locks();
    void gaps(const QString& series, const QString& what, const std::set<QString>& used);
    void orphans();

    // Must stay declared before session_, which is built from it: members are initialised in the
    // order of their declaration.
    std::shared_ptr<data::Database> db_;
    data::DataSession session_;
    int failures_ = 0;
    std::map<QString, int> byCheck_;

    // What the logs say.
    std::map<QString, QString> loggedNotes; // note -> its lines, as "A01:3 A02:1"
    std::map<QString, QString> loggedInvoices; // typed invoice -> its lines
    std::map<QString, QString> converted; // note -> its invoice
    std::map<QString, QString> takenOver; // note -> the invoice it joined
    // Kept beside `converted` to find an invoice number by itself, since that map is keyed by
    // note.
    std::set<QString> madeFromNotes; // the invoices of the conversions
    std::set<QString> transferred;
    // What the database holds.
    std::map<QString, Record> notes, invoices, history;
    std::set<QString> deletedNotes; // the headers that a take-over removed
    // number -> article -> quantity: of notes, of invoices, of the lines typed on invoices, and of the lines
    // an invoice took over from a note ("<invoice>/<note>")
    std::map<QString, std::map<QString, Decimal>> noteLines, invoiceLines, typedLines, fromNote;
    std::set<QString> notesDelivered; // notes with a line not flagged as taken over
    // Filled from the note number in the invoice header; stock() passes over these invoices
    // because their note booked the goods.
    std::set<QString> invoicesFromNotes;
    int logLines_ = 0;
};

// Gives a text that can be compared: the map sorts the articles, so equal contents give equal
// texts whatever the order of the lines. Quantities of zero are left out, so an article whose
// lines cancel out equals one without lines: A01 with 3 and A02 with 0 give "A01:3".
QString key(const std::map<QString, Decimal>& lines)
{
    QStringList parts;
    for (const auto& [a, q] : lines)
        if (!q.isZero())
            parts << a + QLatin1Char(':') + QString::fromStdString(q.toStdString());
    return parts.join(QLatin1Char(' '));
}

// The logged lines summed per article, as key() shows them.
QString loggedKey(const QString& lines)
{
    // An article logged on several lines is added up, as the database side does: "A01:3 A02:1
    // A01:2" becomes "A01:5 A02:1". Quantities are read as whole numbers; a text that is not one
    // counts as zero and drops out of the key.
    std::map<QString, Decimal> sum;
    for (const QString& part : lines.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto ac = part.split(QLatin1Char(':'));
        sum[ac.value(0)] += Decimal(ac.value(1).toLongLong());
    }
    return key(sum);
}

// Each line starts with a letter: L is a saved note and F a typed invoice, both with their lines;
// C is a note converted into an invoice, O a note taken over into one, and T a transferred
// invoice. Duplicates are found across all logs together, since the maps are shared by the files.
// A log that cannot be opened is a failure, but the others are still read.
void Checker::readLogs(const QStringList& logs)
{
    for (const QString& path : logs) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("logs"), QStringLiteral("cannot read %1").arg(path));
            continue;
        }
        // The piece after the last newline is the one left out by the loop below: it is empty for
        // a log that ends properly, and the broken line for one that was cut.
        const QList<QByteArray> lines = f.readAll().split('\n');
        // A line without its newline was cut by a kill: it was never written whole, so it says nothing.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QStringList w = QString::fromUtf8(lines[i]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (w.isEmpty())
                continue;
            ++logLines_;
            // Everything after the letter and the number, joined again with single spaces; only L
            // and F lines use it.
            const QString rest = QStringList(w.mid(2)).join(QLatin1Char(' '));
            // Two workstations that saved a document of the same number: one of them was given a number
            // that another held.
            if (w[0] == QLatin1String("L") && w.size() >= 2) {
                if (!loggedNotes.emplace(w[1], rest).second)
                    fail(QStringLiteral("numbers"), QStringLiteral("note %1 saved twice").arg(w[1]));
            } else if (w[0] == QLatin1String("F") && w.size() >= 2) {
                // An invoice is either typed or made from a note. This branch looks in the
                // conversions and the C branch looks in the typed invoices, so a number used for
                // both is found whichever log is read first.
                if (!loggedInvoices.emplace(w[1], rest).second || madeFromNotes.count(w[1]))
                    fail(QStringLiteral("numbers"), QStringLiteral("invoice %1 saved twice").arg(w[1]));
            } else if (w[0] == QLatin1String("C") && w.size() == 3) {
                if (!converted.emplace(w[1], w[2]).second)
                    fail(QStringLiteral("numbers"), QStringLiteral("note %1 converted twice").arg(w[1]));
                if (!madeFromNotes.insert(w[2]).second || loggedInvoices.count(w[2]))
                    fail(QStringLiteral("numbers"), QStringLiteral("invoice %1 saved twice").arg(w[2]));
            } else if (w[0] == QLatin1String("O") && w.size() == 3) {
                // Only the note must be unique here: several notes may join the same invoice.
                if (!takenOver.emplace(w[1], w[2]).second)
                    fail(QStringLiteral("numbers"), QStringLiteral("note %1 taken over twice").arg(w[1]));
            } else if (w[0] == QLatin1String("T") && w.size() == 2)
                transferred.insert(w[1]);
            else
                fail(QStringLiteral("logs"), QStringLiteral("%1: unreadable line \"%2\"").arg(path, lines[i]));
        }
    }
}

// Asks the database for its own integrity check, then looks for doubtful keys in the headers of
// notes and invoices, the articles and the customers. The repair object is only asked to list
// rows.
void Checker::integrity()
{
    if (const QString problem = db_->integrityCheck(); !problem.isEmpty())
        fail(QStringLiteral("integrity"), problem);
    shell::DatabaseRepair repair(*db_);
    for (const data::TableDef* t :
         {static_cast<const data::TableDef*>(&f_hlpx), static_cast<const data::TableDef*>(&f_hfpx),
          static_cast<const data::TableDef*>(&f_arpx), static_cast<const data::TableDef*>(&klpx)}) {
        const shell::DoubtfulRows doubtful = repair.doubtfulRows(*t);
        for (const QStringList& row : doubtful.rows)
            fail(QStringLiteral("integrity"),
                 QStringLiteral("%1: doubtful key in row %2").arg(t->name(), row.join(QLatin1Char('|'))));
    }
}

// Fills `notes`, `deletedNotes`, `invoices` and `history`, on which the later checks rest. Numbers
// are trimmed, so that they match those of the logs and the lines.
void Checker::numbers()
{
    // The live headers and the history: one row per number, across both for invoices.
    each(f_hlpx, [&](const Record& r) {
        const QString n = text::trim(r[f_hlpx.hl_nrl]);
        if (!notes.emplace(n, r).second)
            fail(QStringLiteral("numbers"), QStringLiteral("note %1 twice").arg(n));
    });
    // Deleted headers are shown for this one pass only. Left on, the setting would let removed
    // rows into all later passes, and they would be counted as live headers, lines and movements.
    session_.setShowDeleted(true);
    each(f_hlpx, [&](const Record& r) {
        // The pass visits the live headers as well, so the deleted ones must be picked out.
        if (r.deleted())
            deletedNotes.insert(text::trim(r[f_hlpx.hl_nrl]));
    });
    session_.setShowDeleted(false);
    each(f_hfpx, [&](const Record& r) {
        if (text::trim(r[f_hfpx.hf_doc]) != QLatin1String("F"))
            return;
        const QString n = text::trim(r[f_hfpx.hf_nr]);
        if (!invoices.emplace(n, r).second)
            fail(QStringLiteral("numbers"), QStringLiteral("invoice %1 twice").arg(n));
        if (!text::trim(r[f_hfpx.hf_bonnr]).isEmpty())
            invoicesFromNotes.insert(n);
    });
    each(f_fhhpx, [&](const Record& r) {
        const QString n = text::trim(r[f_fhhpx.fhh_nr]);
        if (!history.emplace(n, r).second)
            fail(QStringLiteral("numbers"), QStringLiteral("invoice %1 twice in the history").arg(n));
        // Works only because the open invoices were loaded just before: a transfer must move an
        // invoice, not leave it in both places.
        if (invoices.count(n))
            fail(QStringLiteral("numbers"), QStringLiteral("invoice %1 both open and in the history").arg(n));
    });
    std::set<QString> journals;
    each(hvkd, [&](const Record& r) {
        // The key joins three fields, so the same invoice number under another first or second
        // part is no duplicate.
        const QString k
            = QStringLiteral("%1/%2/%3")
                  .arg(r[hvkd.hv_bkj].toStdString().c_str(), text::trim(r[hvkd.hv_afk]), text::trim(r[hvkd.hv_nr]));
        if (!journals.insert(k).second)
            fail(QStringLiteral("numbers"), QStringLiteral("sales journal %1 twice").arg(k));
    });
}

// Adds up the lines per document and article, then holds every logged action against these sums.
// Lines without an article are skipped, as they carry no goods to compare.
void Checker::documents()
{
    each(f_dlpx, [&](const Record& r) {
        const QString a = text::trim(r[f_dlpx.dl_art]);
        if (a.isEmpty())
            return;
        noteLines[text::trim(r[f_dlpx.dl_nrl])][a] += r[f_dlpx.dl_aant];
        // A single unflagged line is enough to put the note here, and such a note does not count
        // as taken over.
        if (!r[f_dlpx.dl_uitgelev])
            notesDelivered.insert(text::trim(r[f_dlpx.dl_nrl]));
    });
    each(f_dfpx, [&](const Record& r) {
        const QString a = text::trim(r[f_dfpx.df_art]);
        if (a.isEmpty() || text::trim(r[f_dfpx.df_doc]) != QLatin1String("F"))
            return;
        const QString n = text::trim(r[f_dfpx.df_nr]);
        const QString note = text::trim(r[f_dfpx.df_bonnr]);
        // Each line counts in the invoice's total and also in one of two parts: typed on the
        // invoice, or taken over from a note. stock() needs the typed part alone, and the check of
        // take-overs needs the part per note.
        invoiceLines[n][a] += r[f_dfpx.df_aant];
        if (note.isEmpty())
            typedLines[n][a] += r[f_dfpx.df_aant];
        else
            fromNote[n + QLatin1Char('/') + note][a] += r[f_dfpx.df_aant];
    });
    std::map<QString, std::map<QString, Decimal>> historyLines;
    each(f_fhpx, [&](const Record& r) {
        const QString a = text::trim(r[f_fhpx.fh_art]);
        if (!a.isEmpty() && text::trim(r[f_fhpx.fh_dok]) == QLatin1String("F"))
            historyLines[text::trim(r[f_fhpx.fh_nrf])][a] += r[f_fhpx.fh_aan];
    });
    // The live lines serve while the invoice is open and the history lines once it is transferred,
    // so a logged invoice is compared the same way in either state.
    auto linesOf = [&](const QString& invoice) {
        return key(invoices.count(invoice) ? invoiceLines[invoice] : historyLines[invoice]);
    };
    const QString lost = QStringLiteral("lost");
    // A note taken over into an invoice leaves its header marked deleted and its lines flagged, whether the
    // worker lived to log it or not.
    auto takenOverNote = [&](const QString& n) { return deletedNotes.count(n) && !notesDelivered.count(n); };
    // A logged note must still have its header, live or marked by a take-over, and its lines must
    // add up to what was logged. Lines saved as "A01:3" that now hold 2 are reported with both
    // texts.
    for (const auto& [n, lines] : loggedNotes) {
        if (!notes.count(n) && !takenOverNote(n))
            fail(lost, QStringLiteral("note %1 is gone").arg(n));
        else if (key(noteLines[n]) != loggedKey(lines))
            fail(lost,
                 QStringLiteral("note %1 holds \"%2\" where \"%3\" was saved")
                     .arg(n, key(noteLines[n]), loggedKey(lines)));
    }
    // Must be complete before the typed invoices are checked below, as it forms part of what they
    // are expected to hold.
    std::map<QString, std::map<QString, Decimal>> notesOf; // invoice -> the lines of the notes it took over
    for (const auto& [note, invoice] : takenOver) {
        for (const auto& [a, q] : noteLines[note])
            notesOf[invoice][a] += q;
        if (!takenOverNote(note))
            fail(lost, QStringLiteral("note %1 was taken over but is not marked so").arg(note));
        const QString part = invoice + QLatin1Char('/') + note;
        // Only open invoice lines were split by note. For a transferred invoice this step just
        // asks that it exists in the history; its total is compared with the typed invoices below.
        if (invoices.count(invoice) && key(fromNote[part]) != key(noteLines[note]))
            fail(lost,
                 QStringLiteral("invoice %1 holds \"%2\" of note %3 that holds \"%4\"")
                     .arg(invoice, key(fromNote[part]), note, key(noteLines[note])));
        else if (!invoices.count(invoice) && !history.count(invoice))
            fail(lost, QStringLiteral("invoice %1 that took over note %2 is gone").arg(invoice, note));
    }
    for (const auto& [n, lines] : loggedInvoices) {
        // An invoice holds what was typed on it plus the notes it took over. Typed "A01:2" and a
        // note with "A01:3 A02:1" must give "A01:5 A02:1".
        std::map<QString, Decimal> expected = notesOf[n];
        for (const QString& part : lines.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            expected[part.section(QLatin1Char(':'), 0, 0)] += Decimal(part.section(QLatin1Char(':'), 1).toLongLong());
        if (!invoices.count(n) && !history.count(n))
            fail(lost, QStringLiteral("invoice %1 is gone").arg(n));
        else if (linesOf(n) != key(expected))
            fail(lost,
                 QStringLiteral("invoice %1 holds \"%2\" where \"%3\" was saved").arg(n, linesOf(n), key(expected)));
    }
    // A converted note, unlike one taken over, keeps its live header and is flagged as invoiced.
    // Its invoice must hold exactly the note's lines and nothing more.
    for (const auto& [note, invoice] : converted) {
        if (!notes.count(note) || !notes[note][f_hlpx.hl_fakt])
            fail(lost, QStringLiteral("note %1 was converted but is not flagged invoiced").arg(note));
        if (!invoices.count(invoice) && !history.count(invoice))
            fail(lost, QStringLiteral("invoice %1 of note %2 is gone").arg(invoice, note));
        else if (linesOf(invoice) != key(noteLines[note]))
            fail(lost,
                 QStringLiteral("invoice %1 holds \"%2\" where note %3 holds \"%4\"")
                     .arg(invoice, linesOf(invoice), note, key(noteLines[note])));
    }
    // A transferred invoice must have left the open ones and have arrived in the history; either
    // half alone is a failure.
    for (const QString& n : transferred)
        if (invoices.count(n) || !history.count(n))
            fail(lost,
                 QStringLiteral("invoice %1 was transferred but is %2")
                     .arg(n, invoices.count(n) ? "still open" : "not in the history"));
}

// Checks the movements from two sides: per article they must explain the stock, and per document
// they must match the lines. Only notes and open invoices are compared per document.
void Checker::stock()
{
    std::map<QString, Decimal> moved; // article -> signed change of the book stock
    std::map<QString, std::map<QString, Decimal>> byDocument; // "L 00000012" -> article -> booked out
    each(f_bvpx, [&](const Record& r) {
        const QString a = text::trim(r[f_bvpx.bv_art]);
        moved[a] += r[f_bvpx.bv_aant];
        // The sign is turned round, so that goods going out compare directly with the quantities
        // on the lines. A note delivering 3 of A01 has a movement of -3: `moved` falls by 3, while
        // the document shows 3 booked out.
        byDocument[text::trim(r[f_bvpx.bv_dok]) + QLatin1Char(' ') + text::trim(r[f_bvpx.bv_nrd])][a]
            -= r[f_bvpx.bv_aant];
    });
    each(f_arpx, [&](const Record& r) {
        const QString a = text::trim(r[f_arpx.ar_cod]);
        // Every article is expected to have started from the same opening stock; one without
        // movements must still hold exactly that.
        const Decimal expected = kOpeningStock + moved[a];
        if (Decimal(r[f_arpx.ar_vor]) != expected)
            fail(QStringLiteral("stock"),
                 QStringLiteral("article %1 holds %2 where opening stock and movements give %3")
                     .arg(a, QString::fromStdString(Decimal(r[f_arpx.ar_vor]).toStdString()),
                          QString::fromStdString(expected.toStdString())));
    });
    // What each document booked equals what its lines say: converted invoices and lines taken over from a
    // note book nothing, the note booked them.
    for (const auto& [n, lines] : noteLines)
        if (key(byDocument[QStringLiteral("L ") + n]) != key(lines))
            fail(QStringLiteral("booked"),
                 QStringLiteral("note %1 booked \"%2\" for lines \"%3\"")
                     .arg(n, key(byDocument[QStringLiteral("L ") + n]), key(lines)));
    // Compares with the typed lines, not the invoice's total, which would also hold goods that a
    // note had booked.
    for (const auto& [n, r] : invoices)
        if (!invoicesFromNotes.count(n) && key(byDocument[QStringLiteral("F ") + n]) != key(typedLines[n]))
            fail(QStringLiteral("booked"),
                 QStringLiteral("invoice %1 booked \"%2\" for lines \"%3\"")
                     .arg(n, key(byDocument[QStringLiteral("F ") + n]), key(typedLines[n])));
}

// An entry balances when its amounts add up to zero: 121, -100 and -21 do, and dropping the last
// leaves 21, which is reported. The second half compares the history with the sales journal.
void Checker::journal()
{
    std::map<QString, Decimal> entries;
    each(hipx, [&](const Record& r) {
        const QString k = QStringLiteral("%1/%2/%3")
                              .arg(r[hipx.hi_bkj].toStdString().c_str(), text::trim(r[hipx.hi_afk]),
                                   r[hipx.hi_bnr].toStdString().c_str());
        entries[k] += r[hipx.hi_bbf];
    });
    for (const auto& [k, sum] : entries)
        if (!sum.isZero())
            fail(QStringLiteral("journal"),
                 QStringLiteral("entry %1 is off by %2").arg(k, QString::fromStdString(sum.toStdString())));
    // Every transferred invoice has its journal entry.
    std::set<QString> booked;
    each(hvkd, [&](const Record& r) { booked.insert(text::trim(r[hvkd.hv_nr])); });
    // The journal number may be padded to six digits or not at all, so both forms are tried:
    // invoice 00000042 is found as "000042" or as "42". A number longer than six digits keeps all
    // its digits.
    for (const auto& [n, r] : history)
        if (!booked.count(QString::number(n.toLongLong()).rightJustified(6, QLatin1Char('0')))
            && !booked.count(QString::number(n.toLongLong())))
            fail(QStringLiteral("journal"),
                 QStringLiteral("invoice %1 is in the history without a sales-journal entry").arg(n));
    // The loop above starts from the history, so it misses journal numbers that have no invoice
    // there; the two counts bring them out. A number used in several journals counts once in
    // `booked`.
    if (history.size() != booked.size())
        fail(QStringLiteral("journal"),
             QStringLiteral("%1 invoices in the history, %2 sales-journal entries")
                 .arg(history.size())
                 .arg(booked.size()));
}

// Finds locks left behind by trying to take each one: a lock that is refused is still held by
// another. Whatever is obtained is released at once, so that the checker leaves none itself. The
// workers must have ended by now, or their ordinary locks would be reported.
void Checker::locks()
{
    // The object's address serves as the owner's identity, and each lock is released under the
    // same owner that took it.
    const data::LockOwner me = this;
    const QString what = QStringLiteral("locks");
    if (!db_->tryLockDossier(me, true))
        fail(what, QStringLiteral("the dossier is still in use"));
    else
        db_->unlockDossier(me);
    for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
             &f_hlpx, &f_rlpx, &f_dlpx, &f_hfpx, &f_rfpx, &f_dfpx, &f_arpx, &klpx, &nrpx, &f_lgklpx, &hvkd, &f_fhhpx}) {
        int held = 0;
        auto& a = session_.select(*t);
        for (a.goTop(); !a.eof(); a.skip()) {
            if (!db_->tryLockRecord(me, *t, a.recno()))
                ++held;
            else
                db_->unlockRecord(me, *t, a.recno());
        }
        // One failure per table with the number of rows, rather than one per row.
        if (held)
            fail(what, QStringLiteral("%1 rows of %2 are still locked").arg(held).arg(t->name()));
        if (!db_->tryLockTable(me, *t))
            fail(what, QStringLiteral("table %1 is still locked").arg(t->name()));
        else
            db_->unlockTable(me, *t);
    }
    // Only PostgreSQL is asked on the server side as well; this also finds advisory locks that
    // belong to none of the tables tried above.
    if (db_->connection().dialect() == data::Dialect::Postgres) {
        // The first count is of advisory locks in this database under processes that do not carry
        // the checker's name, the second of sessions under another name. Each has its own
        // placeholder, hence the name is passed twice.
        auto st = db_->connection().prepare(QStringLiteral(
            "SELECT (SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"
            " AND database = (SELECT oid FROM pg_database WHERE datname = current_database()) AND pid NOT IN"
            " (SELECT pid FROM pg_stat_activity WHERE application_name = ?)),"
            " (SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND application_name <> ?)"));
        st->execute({kCheckerName, kCheckerName});
        if (st->next()) {
            // The driver may hand a count over as an integer or as text. Any other type gives -1,
            // which is not zero and so is reported instead of passing for a clean result.
            auto number = [&](int i) {
                const data::SqlValue v = st->column(i);
                if (const auto* n = std::get_if<qint64>(&v))
                    return *n;
                if (const auto* s = std::get_if<QString>(&v))
                    return s->toLongLong();
                return qint64(-1);
            };
            if (number(0) != 0)
                fail(what, QStringLiteral("%1 advisory locks are still held").arg(number(0)));
            if (number(1) != 0)
                fail(what, QStringLiteral("%1 other sessions are still connected").arg(number(1)));
        }
        st->finish();
    }
}

// Every number the series handed out is held by a saved document or was given back for reuse: an invoice
// series runs without a gap.
void Checker::gaps(const QString& series, const QString& what, const std::set<QString>& used)
{
    // The counter table has one master row per series with the last number drawn; its other rows
    // of that series are numbers given back. `series` must be passed in capitals, since the code
    // from the table is raised to capitals before the comparison.
    qint64 last = 0;
    std::set<qint64> held, givenBack;
    each(nrpx, [&](const Record& r) {
        if (text::upper(text::trim(r[nrpx.nr_cod])) != series)
            return;
        if (r[nrpx.nr_master])
            last = r[nrpx.nr_laatste].toInt();
        else
            givenBack.insert(r[nrpx.nr_laatste].toInt());
    });
    for (const QString& n : used)
        held.insert(n.toLongLong());
    int missing = 0;
    // With 5 as the last number, 1, 2 and 4 held and 3 given back, only 5 is missing. Leading
    // zeros play no part, as the numbers were converted to integers.
    for (qint64 n = 1; n <= last; ++n)
        if (!held.count(n) && !givenBack.count(n)) {
            ++missing;
            fail(QStringLiteral("gaps"),
                 QStringLiteral("%1 %2 of series %3 was drawn but no %1 holds it and it was not given back")
                     .arg(what, routines::NullLead(QString::number(n), 8), series));
        }
    std::printf("series %s: %lld numbers drawn, %d missing, %zu given back\n", series.toUtf8().constData(),
                static_cast<long long>(last), missing, givenBack.size());
}

// Lines whose document has no header, and stock movements of a document line that does not exist and that
// were not reversed.
void Checker::orphans()
{
    // Uses the sums of documents() and the headers of numbers(), so it must run after both.
    const QString lines = QStringLiteral("orphans");
    int headless = 0;
    // A header marked deleted still counts as a header here: a take-over leaves the note's lines
    // in place.
    for (const auto& [n, l] : noteLines)
        if (!notes.count(n) && !deletedNotes.count(n)) {
            ++headless;
            fail(lines, QStringLiteral("note %1 has lines \"%2\" without its header").arg(n, key(l)));
        }
    for (const auto& [n, l] : invoiceLines)
        if (!invoices.count(n) && !history.count(n)) {
            ++headless;
            fail(lines, QStringLiteral("invoice %1 has lines \"%2\" without its header").arg(n, key(l)));
        }
    // A movement of a note or of a typed invoice line stands for a line of that document and article; an
    // invoice in the history keeps its lines there.
    std::map<QString, std::set<QString>> articlesOf; // "L 00000012" -> the articles of its lines
    // Builds the set of articles each document really has, keyed as the movements are, so that a
    // movement can be matched with one lookup.
    for (const auto& [n, l] : noteLines)
        for (const auto& [a, q] : l)
            articlesOf[QStringLiteral("L ") + n].insert(a);
    for (const auto& [n, l] : invoiceLines)
        for (const auto& [a, q] : l)
            articlesOf[QStringLiteral("F ") + n].insert(a);
    each(f_fhpx, [&](const Record& r) {
        if (text::trim(r[f_fhpx.fh_dok]) == QLatin1String("F"))
            articlesOf[QStringLiteral("F ") + text::trim(r[f_fhpx.fh_nrf])].insert(text::trim(r[f_fhpx.fh_art]));
    });
    // Movements of a document line that is not there: what a broken-off entry booked must have been
    // reversed, so that per document and article they come to nothing.
    std::map<QString, Decimal> unboundSum; // "L 00000012 A01" -> net booked
    each(f_bvpx, [&](const Record& r) {
        const QString doc = text::trim(r[f_bvpx.bv_dok]);
        // Movements of other kinds of document have no lines in these sets and would all seem
        // unbound.
        if (doc != QLatin1String("L") && doc != QLatin1String("F"))
            return;
        const QString d = doc + QLatin1Char(' ') + text::trim(r[f_bvpx.bv_nrd]);
        const QString a = text::trim(r[f_bvpx.bv_art]);
        // Only movements without a matching line are added up. A booking of -3 followed by its
        // reversal of 3 comes to zero and passes; -3 on its own is a failure.
        if (!articlesOf[d].count(a))
            unboundSum[d + QLatin1Char(' ') + a] += r[f_bvpx.bv_aant];
    });
    int unbound = 0;
    for (const auto& [what, sum] : unboundSum)
        if (!sum.isZero()) {
            ++unbound;
            fail(QStringLiteral("bookings"),
                 QStringLiteral("movements of %1 book %2 without a line")
                     .arg(what, QString::fromStdString(sum.toStdString())));
        }
    // What was unbound but came to zero is shown as reversed, so these cases stay visible although
    // they are no failures.
    std::printf("lines without their header: %d documents; movements without their line: %d (%zu reversed)\n", headless,
                unbound, unboundSum.size() - static_cast<size_t>(unbound));
}

// Runs the checks in the order their shared maps require and prints the totals. The result is the
// number of failures, including those that fail() no longer printed.
int Checker::run(const QStringList& logs)
{
    readLogs(logs);
    integrity();
    numbers();
    documents();
    stock();
    journal();
    locks();
    std::set<QString> noteNumbers, invoiceNumbers;
    for (const auto& [n, r] : notes)
        noteNumbers.insert(n);
    // A note taken over still holds its number, so without the deleted headers each take-over
    // would look like a gap.
    noteNumbers.insert(deletedNotes.begin(), deletedNotes.end());
    for (const auto& [n, r] : invoices)
        invoiceNumbers.insert(n);
    // Open and transferred invoices draw from one series, so both sets together must fill it.
    for (const auto& [n, r] : history)
        invoiceNumbers.insert(n);
    gaps(QStringLiteral("LVB"), QStringLiteral("note"), noteNumbers);
    gaps(QStringLiteral("FAK"), QStringLiteral("invoice"), invoiceNumbers);
    orphans();
    qint64 movements = 0;
    each(f_bvpx, [&](const Record&) { ++movements; });
    std::printf("checked: %d log lines; %zu notes (%zu logged, %zu converted, %zu taken over), %zu open invoices "
                "(%zu logged as typed), %zu transferred, %lld stock movements\n",
                logLines_, notes.size() + deletedNotes.size(), loggedNotes.size(), converted.size(), takenOver.size(),
                invoices.size(), loggedInvoices.size(), history.size(), static_cast<long long>(movements));
    for (const auto& [what, n] : byCheck_)
        std::printf("failures of %s: %d\n", what.toUtf8().constData(), n);
    std::printf("%s\n", failures_ ? "CHECK FAILED" : "all checks passed");
    return failures_;
}

} // namespace

// Opens the database and does the whole check in one call; zero means that nothing was found
// wrong.
int check(const QString& target, const QStringList& logs)
{
    Checker c(target);
    return c.run(logs);
}

} // namespace orv::soak
