/*
 * Turns text files from a dossier's Import folder into database rows: vznotas files become
 * dispatch notes with their lines, klanten.txt becomes new or updated customers. Both steps cut
 * the bytes into records, write through a session of their own inside a transaction, and take the
 * file away only after the commit, so a file that failed is still there for the next run. What was
 * made and what went wrong comes back in a BatchOutcome. registerRoutines() makes these steps and
 * the two journal imports callable by name.
 */
#include "exchange/sisterfirms.h"

#include "exchange/importengine.h"
#include "exchange/journalfiles.h"
#include "exchange/values.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/os/paths.h"
#include "routines/delimited.h"
#include "routines/host.h"
#include "routines/numbering.h"
#include "routines/registry.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::exchange {

using namespace orv::text;
using schema::f_dlpx;
using schema::f_hlpx;
using schema::f_rlpx;
using schema::klpx;

// Takes the settings from the session once, so that the batch steps themselves depend only on what
// they are given.
SisterSettings SisterSettings::fromSession()
{
    SisterSettings s;
    const auto& v = session::sysvar();
    s.ownCustomer = trim(v[session::sv.kldoorfact]);
    s.prospects = v[session::sv.maatwerk_zelmoret];
    s.defaultVat = trim(session::msys()[session::ms.ms_btwcode]);
    s.currency = trim(session::msys()[session::ms.ms_munt]);
    return s;
}

// Records end with the byte pair 04 05; the last one may lack it. A rest of one or two bytes at
// the end is not taken as a record. Of each record at most 500 bytes are kept, but reading goes on
// after its real end, so a long record does not spill over into the next one.
QStringList reinvoiceRecords(const QByteArray& bytes)
{
    QStringList out;
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    while (pos + 2 < size) {
        qsizetype end = bytes.indexOf("\x04\x05", pos);
        const qsizetype next = end < 0 ? size : end + 2;
        if (end < 0)
            end = size;
        // The cut is made on the bytes, before the conversion from code page 1252, so the limit of
        // 500 counts bytes of the file.
        out.append(fromCp1252(bytes.mid(pos, std::min<qsizetype>(end - pos, 500))));
        pos = next;
    }
    return out;
}

namespace {

QString importFolder(const QString& dossierFolder)
{
    return os::resolvePath(dossierFolder, QStringLiteral("Import"));
}

QString stamp()
{
    // Hyphens instead of colons in the time, because the stamp becomes part of a file name and
    // Windows does not allow colons there.
    return clock::now().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
}

// What a file's notes carry in their reference, so that a run broken off after its commit does not make them
// again: the file's name, and a digest of its name, time and content.
QString fileMark(const QFileInfo& info, const QByteArray& bytes)
{
    // The time of the file counts too: the same name and content delivered again with another time
    // is a new file and gives new notes.
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(info.fileName().toUtf8());
    h.addData(QByteArray::number(info.lastModified().toMSecsSinceEpoch()));
    h.addData(bytes);
    // Sixteen hex digits, a blank, then the name. The digest stands in front so that a reference
    // shortened at its end loses the name first.
    return QString::fromLatin1(h.result().toHex().left(16)) + QLatin1Char(' ') + info.fileName();
}

bool alreadyMade(data::DataSession& session, const QString& mark)
{
    data::Query q(session.database());
    auto h = q.from(f_hlpx);
    // The mark is passed through the field's own normalise() before comparing, so that it is
    // sought in the form the field gives it. One note found is enough, since the notes of a file
    // are committed together.
    q.where(h.col(f_hlpx.hl_ref) == Value(f_hlpx.hl_ref.def().normalise(Value(mark)).text()))
        .select(h.col(f_hlpx.hl_nrl));
    auto rows = q.run(QStringLiteral("exch_vznotas"));
    rows->goTop();
    return !rows->eof();
}

// Moves a file that was read to the history folder (a copy, then the file removed).
bool moveToHistory(const QString& file, const QString& history)
{
    const QString target = QDir(history).filePath(stamp() + QLatin1Char('_') + QFileInfo(file).fileName());
    // QFile::copy does not overwrite, so a target left with the same name and second is removed
    // first.
    QFile::remove(target);
    // The original is removed only if the copy succeeded. False can thus mean that the file is
    // still in the import folder; alreadyMade() then keeps the next run from making its notes
    // again.
    return QFile::copy(file, target) && QFile::remove(file);
}

} // namespace

// Makes dispatch notes from the vznotas files, one note per customer in a file. Each file stands
// alone: a failure is added to the problems and the loop goes on with the next file. Without an
// import folder there is nothing to do and the outcome is empty.
BatchOutcome levbons(data::DataSession& caller, const QString& dossierFolder, const SisterSettings& settings)
{
    BatchOutcome out;
    const QString folder = importFolder(dossierFolder);
    if (!QDir(folder).exists())
        return out;
    const QString history = QDir(folder).filePath(QStringLiteral("historiek"));
    QDir().mkpath(history);
    QDir dir(folder);
    // The list is complete before the first file is moved, and sorted by name, so document numbers
    // are handed out in the order of the file names.
    const QStringList files = dir.entryList(
        {QStringLiteral("vznotas_*.txt"), QStringLiteral("VZNOTAS_*.TXT"), QStringLiteral("Vznotas_*.txt")},
        QDir::Files, QDir::Name);
    data::DataSession session(caller.databasePtr());
    auto& customers = session.open(klpx, QStringLiteral("exch_klpx"));
    customers.setOrder(klpx.code);
    for (const QString& name : files) {
        const QString file = dir.filePath(name);
        routines::notice(QStringLiteral("Bezig met importeren verzendnota's"));
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            out.problems << QStringLiteral("%1: %2").arg(name, f.errorString());
            continue;
        }
        const QByteArray bytes = f.readAll();
        f.close();
        const QString mark = fileMark(QFileInfo(file), bytes);
        // Notes of this file exist already: an earlier run committed them but did not get the file
        // moved. Only the move is done again.
        if (alreadyMade(session, mark)) {
            if (!moveToHistory(file, history))
                out.problems << QStringLiteral("%1: kan niet naar historiek verplaatst worden").arg(name);
            continue;
        }
        const QStringList records = reinvoiceRecords(bytes);

        // The customers of the file in order of first appearance, each with its records.
        struct Note {
            // Holds positions in records rather than the records themselves, in the order of the
            // file.
            QString customer;
            std::vector<int> records;
        };
        std::vector<Note> byCustomer;
        auto customerOf = [&](const QString& record) {
            // Field 1 is the customer; a blank one falls back on the own customer from the
            // settings. Codes are brought to six positions before they are compared, so "12" and
            // "000012" end up in the same note.
            QString c = routines::FieldNr(record, 1);
            if (trim(c).isEmpty())
                c = settings.ownCustomer;
            return routines::NullLead(trim(c), 6);
        };
        for (int i = 0; i < records.size(); ++i) {
            const QString c = customerOf(records[i]);
            auto it
                = std::find_if(byCustomer.begin(), byCustomer.end(), [&](const Note& n) { return n.customer == c; });
            if (it == byCustomer.end())
                byCustomer.push_back({c, {i}});
            else
                it->records.push_back(i);
        }
        // A file without records still gives one note, for the own customer and without lines.
        // That note also carries the mark by which the file is recognised later.
        if (byCustomer.empty())
            byCustomer.push_back({routines::NullLead(settings.ownCustomer, 6), {}});

        QStringList made;
        try {
            // One transaction for all notes of the file: an error in any line skips the commit,
            // and the file stays where it is.
            data::Transaction tx(session.database());
            for (const Note& n : byCustomer) {
                const QString number = routines::NewDoc(session, QStringLiteral("LVB"));
                const QString first = n.records.empty() ? QString() : records[n.records.front()];
                data::Record h(f_hlpx);
                h.set(f_hlpx.hl_nrl, number);
                h.set(f_hlpx.hl_klt, n.customer);
                // A customer that is not found does not stop the note: it keeps the customer's
                // code, and the fields copied here are simply not set.
                if (customers.seek(n.customer, true)) {
                    const data::Record& k = customers.current();
                    h.set(f_hlpx.hl_bvw, k[klpx.kl_bvw]);
                    h.set(f_hlpx.hl_mnt, k[klpx.kl_mnt]);
                    h.set(f_hlpx.hl_imp, k[klpx.kl_imp]);
                    h.set(f_hlpx.hl_naam, k[klpx.kl_nam]);
                    h.set(f_hlpx.hl_lvw, k[klpx.kl_lvw]);
                    h.set(f_hlpx.hl_kkon, k[klpx.kl_kkon]);
                    h.set(f_hlpx.hl_taal, k[klpx.kl_t]);
                }
                h.set(f_hlpx.hl_dat, clock::today());
                h.set(f_hlpx.hl_oms, QStringLiteral("DOORFACTURATIE"));
                // The header has one VAT code and one account, taken from the first record of this
                // customer; the lines below each use their own.
                h.set(f_hlpx.hl_stbtw, routines::FieldNr(first, 8));
                h.set(f_hlpx.hl_stimp, routines::FieldNr(first, 7));
                h.set(f_hlpx.hl_ref, mark);
                h.set(f_hlpx.hl_detail, !n.records.empty());
                session.database().insertRow(f_hlpx, h);

                // Every note gets this one section, also a note without lines. The lines refer to
                // it by the same number "000020".
                data::Record r(f_rlpx);
                r.set(f_rlpx.rl_lnr, number);
                r.set(f_rlpx.rl_rnr, QStringLiteral("000020"));
                r.set(f_rlpx.rl_oms, QStringLiteral("STANDAARD RUBRIEK"));
                r.set(f_rlpx.rl_afdpr, true);
                r.set(f_rlpx.rl_afddet, true);
                r.set(f_rlpx.rl_afdhf, false);
                session.database().insertRow(f_rlpx, r);

                int line = 0;
                for (int i : n.records) {
                    const QString& rec = records[i];
                    // Lines are numbered in steps of 20 with leading zeros: the first is "000020",
                    // the third "000060". The key joins note number, section and line number, and
                    // so is unique within the note.
                    line += 20;
                    const QString det = QStringLiteral("%1").arg(line, 6, 10, QLatin1Char('0'));
                    data::Record d(f_dlpx);
                    d.set(f_dlpx.dl_nrl, number);
                    d.set(f_dlpx.dl_rub, QStringLiteral("000020"));
                    d.set(f_dlpx.dl_det, det);
                    d.set(f_dlpx.dl_key, number + QStringLiteral("000020") + det);
                    d.set(f_dlpx.dl_grc, routines::FieldNr(rec, 2));
                    d.set(f_dlpx.dl_art, routines::FieldNr(rec, 3));
                    d.set(f_dlpx.dl_oms, routines::FieldNr(rec, 4));
                    d.set(f_dlpx.dl_aant, leadingNumber(routines::FieldNr(rec, 5)));
                    d.set(f_dlpx.dl_vkp, leadingNumber(routines::FieldNr(rec, 6)));
                    d.set(f_dlpx.dl_imp, routines::FieldNr(rec, 7));
                    const QString vat = routines::FieldNr(rec, 8);
                    // Only the test uses the trimmed code; a VAT code that is present is stored as
                    // it stands in the file.
                    d.set(f_dlpx.dl_btw, trim(vat).isEmpty() ? settings.defaultVat : vat);
                    session.database().insertRow(f_dlpx, d);
                }
                made << number;
            }
            tx.commit();
        } catch (const Error& e) {
            out.problems << QStringLiteral("%1: %2").arg(name, e.message());
            continue;
        }
        // Added only after the commit, so the outcome never lists a number of a note that was not
        // kept.
        out.notes << made;
        if (!moveToHistory(file, history))
            out.problems << QStringLiteral("%1: kan niet naar historiek verplaatst worden").arg(name);
    }
    routines::notice({});
    // The rows were written through a separate session, so the caller's session has to be told
    // that the table changed.
    caller.tableWritten(f_hlpx, nullptr);
    return out;
}

// Adds or updates customers from klanten.txt. The whole file is one transaction: one failing line
// means no customer is changed and the file stays for the next run.
BatchOutcome import_klanten(data::DataSession& caller, const QString& dossierFolder, const SisterSettings& settings)
{
    BatchOutcome out;
    const QString folder = importFolder(dossierFolder);
    const QString file = os::resolvePath(folder, QStringLiteral("klanten.txt"));
    if (!QFile::exists(file))
        return out;
    // The copy is made before anything is read and replaces that of the previous run; after a
    // successful import it is what remains of the file.
    const QString copy = QDir(folder).filePath(QStringLiteral("klanten_copy.txt"));
    QFile::remove(copy);
    QFile::copy(file, copy);
    routines::notice(QStringLiteral("Bezig met importeren klanten"));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        out.problems << QStringLiteral("klanten.txt: %1").arg(f.errorString());
        return out;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    QStringList lines;
    // Same splitting as in reinvoiceRecords(), with a line end as separator. An empty line between
    // others stays in the list, so the line number in an error message matches the file.
    for (qsizetype pos = 0; pos + 2 < bytes.size();) {
        qsizetype end = bytes.indexOf("\r\n", pos);
        const qsizetype next = end < 0 ? bytes.size() : end + 2;
        if (end < 0)
            end = bytes.size();
        lines << fromCp1252(bytes.mid(pos, std::min<qsizetype>(end - pos, 500)));
        pos = next;
    }

    data::DataSession session(caller.databasePtr());
    auto& customers = session.open(klpx, QStringLiteral("exch_klpx"));
    customers.setOrder(klpx.code);
    // The order is that of the columns in the file, starting at field 2: kl_opv comes from field
    // 2, kl_email, the fourteenth, from field 15. Inserting a field in the middle shifts all that
    // follow.
    const std::vector<const data::TextField*> fields {
        &klpx.kl_opv,  &klpx.kl_nam, &klpx.kl_str, &klpx.kl_pnr, &klpx.kl_wpl, &klpx.kl_lnd, &klpx.kl_eeg,
        &klpx.kl_nbtw, &klpx.kl_t,   &klpx.kl_srt, &klpx.kl_tel, &klpx.kl_fax, &klpx.kl_gsm, &klpx.kl_email};
    int lineNo = 0;
    try {
        data::Transaction tx(session.database());
        for (const QString& line : lines) {
            ++lineNo;
            auto field = [&line](int n) { return trim(routines::FieldNr(line, n)); };
            if (field(1).isEmpty())
                continue; // never customer "000000"
            const QString code = routines::NullLead(field(1), 6);
            data::Record k(klpx);
            const bool found = customers.seek(code, true);
            if (found) {
                // An existing customer starts from the stored record, so whatever the file does
                // not supply, such as the currency and the creation date, is kept.
                k = customers.current();
            } else {
                k.set(klpx.kl_cod, code);
                k.set(klpx.kl_mnt, settings.currency);
                k.set(klpx.kl_datc, clock::today());
            }
            k.set(klpx.kl_datw, clock::today());
            k.set(klpx.kl_klstatus, settings.prospects ? QStringLiteral("P") : QStringLiteral("G"));
            // All listed fields are set, also from an empty column: a blank in the file clears the
            // value an existing customer had.
            for (size_t i = 0; i < fields.size(); ++i)
                k.set(*fields[i], field(static_cast<int>(i) + 2));
            if (found)
                session.database().updateRow(klpx, k, nullptr, true);
            else
                session.database().insertRow(klpx, k);
            out.notes << code;
        }
        tx.commit();
    } catch (const Error& e) {
        // Without the commit none of the codes collected so far was kept, so they are taken out of
        // the outcome.
        out.notes.clear();
        out.problems << QStringLiteral("klanten.txt, regel %1: %2").arg(lineNo).arg(e.message());
        routines::notice({});
        return out;
    }
    // Only now that the rows are committed may the file go; removed earlier, it could not be
    // offered again after an error.
    QFile::remove(file);
    routines::notice({});
    caller.tableWritten(klpx, nullptr);
    return out;
}

void registerRoutines()
{
    auto& r = routines::registry();
    // Wraps a batch step as a routine: it ignores its arguments, gives false without an open
    // database, and otherwise true only if there were no problems. The settings are read at each
    // call, so a change takes effect without registering again.
    auto run = [](auto step) {
        return [step](std::span<const Value>) {
            session::App& app = session::app();
            if (!app.hasDatabase())
                return Value(false);
            const BatchOutcome o = step(app.data(), app.dossierFolder, SisterSettings::fromSession());
            // A batch asks nothing; what was left in place is told in the status text.
            if (!o.problems.isEmpty())
                routines::notice(o.problems.join(QLatin1Char('\n')));
            return Value(o.problems.isEmpty());
        };
    };
    r.add(QStringLiteral("levbons"), run(levbons));
    r.add(QStringLiteral("import_klanten"), run(import_klanten));
    // The same wrapper for the journal steps, which take JournalSettings instead of
    // SisterSettings.
    auto journals = [](auto step) {
        return [step](std::span<const Value>) {
            session::App& app = session::app();
            if (!app.hasDatabase())
                return Value(false);
            const BatchOutcome o = step(app.data(), app.dossierFolder, JournalSettings::fromSession());
            if (!o.problems.isEmpty())
                routines::notice(o.problems.join(QLatin1Char('\n')));
            return Value(o.problems.isEmpty());
        };
    };
    r.add(QStringLiteral("import_facturen"), journals(import_facturen));
    r.add(QStringLiteral("import_facturen_france"), journals(import_facturen_france));
}

} // namespace orv::exchange
