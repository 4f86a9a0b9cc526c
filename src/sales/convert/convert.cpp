/*
 * Turns delivery notes into lines of a sales document and can undo that. createInvoice makes a new
 * invoice from one note, while takeOver adds several notes to a document given by kind and number,
 * with one transaction per note. Both lock the note through lockNote, read its lines with
 * noteLines and copy them with invoiceLine, which also stores where each line came from.
 * giveBackLines rebuilds from that origin the record that giveBack needs to bring notes back. The
 * copies go through a ledger that books nothing, because the notes booked the goods already.
 */
#include "sales/convert/convert.h"

#include "documents/store.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "routines/currency.h"
#include "routines/numbering.h"
#include "routines/scoped.h"
#include "routines/translation.h"
#include "sales/booking.h"
#include "sales/lines.h"
#include "sales/locks.h"
#include "schema/sales.h"
#include "session/messages.h"

namespace orv::sales {

using data::Query;
using data::Record;
using data::WorkArea;
using namespace orv::schema;

namespace {

// The lines written here all go into this one section; the section a line had on its note survives
// only in df_bonrub.
const QString standardSection = QStringLiteral("000020");
const QString emptiesSection = QStringLiteral("000100");
const QString lockedText = QStringLiteral("Record wordt gewijzigd door een andere gebruiker !");

// The last character is kept even when it is a zero: 00001234 gives 1234, 0000 gives 0, and an
// empty number stays empty.
QString withoutLeadingZeros(const QString& number)
{
    QString n = text::trim(number);
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

// The lines of a note in section and line order, as rows of the line table with their own record numbers
// (a cursor row's number is its place in the cursor).
std::vector<Record> noteLines(data::DataSession& session, const QString& note)
{
    Query q(session.database());
    auto l = q.from(f_dlpx);
    q.where(l.col(f_dlpx.dl_nrl) == Value(note)).orderBy(l.col(f_dlpx.dl_rub)).orderBy(l.col(f_dlpx.dl_det));
    q.select(l.all());
    auto rows = q.run(QStringLiteral("cv_lijnen"));
    // Next to the table's own fields the cursor carries the record number of each row in a column
    // named after the query's alias.
    const int recnoField = rows->table().fieldIndex(QStringLiteral("_rec_") + l.alias());
    std::vector<Record> out;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        // Fields are loaded by position, which relies on the query giving them in the order of the
        // table definition.
        Record line(f_dlpx);
        for (int i = 0; i < f_dlpx.fieldCount(); ++i)
            line.load(i, rows->current().value(i));
        // takeOver goes back to the stored line by this number; the cursor's own row number would
        // lead it to another record.
        line.setRecno(rows->current().value(recnoField).number().toInt());
        out.push_back(line);
    }
    return out;
}

// The invoice line of a note line; the fields both ways copy.
Record invoiceLine(const Record& n, const QString& kind, const QString& number, const QString& det)
{
    Record d(f_dfpx);
    d.set(f_dfpx.df_doc, kind);
    d.set(f_dfpx.df_nr, number);
    d.set(f_dfpx.df_rnr, standardSection);
    d.set(f_dfpx.df_det, det);
    d.set(f_dfpx.df_grc, n[f_dlpx.dl_grc]);
    d.set(f_dfpx.df_art, n[f_dlpx.dl_art]);
    d.set(f_dfpx.df_vke, n[f_dlpx.dl_vke]);
    d.set(f_dfpx.df_kort, n[f_dlpx.dl_kort]);
    d.set(f_dfpx.df_oms, n[f_dlpx.dl_oms]);
    d.set(f_dfpx.df_aant, n[f_dlpx.dl_aant]);
    d.set(f_dfpx.df_vkp, n[f_dlpx.dl_vkp]);
    d.set(f_dfpx.df_imp, n[f_dlpx.dl_imp]);
    d.set(f_dfpx.df_mc, n[f_dlpx.dl_mc]);
    d.set(f_dfpx.df_kom, n[f_dlpx.dl_kom]);
    d.set(f_dfpx.df_btw, n[f_dlpx.dl_btw]);
    d.set(f_dfpx.df_hoev, n[f_dlpx.dl_hoev]);
    // These three fields are the way back to the note line. giveBackLines reads them to find which
    // notes and lines to reopen, so they have to stay together and unchanged.
    d.set(f_dfpx.df_bonnr, n[f_dlpx.dl_nrl]);
    d.set(f_dfpx.df_bonrub, n[f_dlpx.dl_rub]);
    d.set(f_dfpx.df_bondet, n[f_dlpx.dl_det]);
    // The deposit shown on the note is invoiced: an empties line keeps its count and deposit.
    if (n[f_dlpx.dl_rub] == emptiesSection) {
        d.set(f_dfpx.df_clg, n[f_dlpx.dl_clg]);
        d.set(f_dfpx.df_alg, n[f_dlpx.dl_alg]);
        d.set(f_dfpx.df_blg, n[f_dlpx.dl_blg]);
    }
    return d;
}

Record textLine(const QString& kind, const QString& number, const QString& det, const QString& text,
                const QString& vat = {})
{
    // No note number is set here, so giveBackLines passes over such a line; takeOver adds the
    // number itself on the line that names the note.
    Record d(f_dfpx);
    d.set(f_dfpx.df_doc, kind);
    d.set(f_dfpx.df_nr, number);
    d.set(f_dfpx.df_rnr, standardSection);
    d.set(f_dfpx.df_det, det);
    d.set(f_dfpx.df_oms, text);
    d.set(f_dfpx.df_btw, vat);
    return d;
}

// The fixed width keeps the order of the texts equal to that of the numbers: 80 gives 000080 and
// 100 gives 000100, whereas 100 would sort before 80 without the zeros.
QString code(int n)
{
    return routines::NullLead(QString::number(n), 6);
}

// The note's header locked and read again under the lock; false when it is gone or another holds it.
bool lockNote(data::DataSession& session, WorkArea& notes, const QString& note, std::optional<HeldLock>& lock,
              bool* held)
{
    *held = false;
    // The seek goes by the order in force, so the order on the note number has to be set first.
    notes.setOrder(f_hlpx.code.index);
    if (!notes.seek(text::trim(note), true))
        return false;
    // Only this way out sets held, which lets the caller tell a note in use, worth a message, from
    // one that is gone.
    if (!notes.tryLock()) {
        *held = true;
        return false;
    }
    // The lock is handed to the caller's optional and so lasts as long as the caller keeps it,
    // also when a deleted note makes this return false.
    lock.emplace(session, f_hlpx, notes.recno());
    return !notes.current().deleted();
}

// The ledger of a note's stored lines, knowing what they booked: marking one as invoiced books nothing.
documents::Ledger noteLedger(data::DataSession& session, const Record& header, const std::vector<Record>& lines)
{
    documents::Ledger ledger(session, deliveryLines(), documents::Booking::onEveryChange);
    setBookingTerms(ledger.terms,
                    {QStringLiteral("L"), text::trim(header[f_hlpx.hl_nrl]), text::trim(header[f_hlpx.hl_klt]),
                     text::trim(header[f_hlpx.hl_pj])});
    ledger.adopt(lines, true);
    return ledger;
}

// The stored note line with its invoiced flag set as told, its only change.
Record invoiced(Record line, bool flag)
{
    // The record comes in as a copy, so clearing its changes leaves the caller's line as it was.
    line.clearChanges();
    line.set(f_dlpx.dl_uitgelev, flag);
    return line;
}

} // namespace

// Only a reference is kept, so the session has to outlive this object.
NoteConversion::NoteConversion(data::DataSession& session) : session_(session) { }

// The conversions call this inside their try block, just before the step itself, so an Error
// thrown by the hook undoes the work in the same way as a failed write.
void NoteConversion::write(const QString& step)
{
    if (beforeWrite)
        beforeWrite(step);
}

std::optional<QString> NoteConversion::createInvoice(const QString& note, bool* print, bool older)
{
    if (print)
        *print = false;
    if (text::trim(note).isEmpty())
        return std::nullopt; // no current note
    routines::PrivateArea notes(session_, f_hlpx);
    notes->setOrder(f_hlpx.code.index);
    if (!notes->seek(text::trim(note), true))
        return std::nullopt;
    // This early test spares the user the question; the one that counts comes later, under the
    // lock.
    if (notes->current()[f_hlpx.hl_fakt]) {
        session::Dsp_Message(QStringLiteral("Leveringsbon is reeds gefaktureerd !"), 2);
        return std::nullopt;
    }
    // The question is asked before the lock is taken, so the note is not held while the user
    // decides.
    if (!routines::answeredYes(ask, QStringLiteral("Wenst u zeken een factuur aan te maken uit deze leveringsbon ?")))
        return std::nullopt;

    // Under the note's lock, tested again: another workstation may have invoiced it meanwhile.
    bool held = false;
    std::optional<HeldLock> lock;
    if (!lockNote(session_, *notes, note, lock, &held)) {
        if (held)
            session::Dsp_Message(lockedText, 2);
        return std::nullopt;
    }
    const Record h = notes->current();
    if (h[f_hlpx.hl_fakt]) {
        session::Dsp_Message(QStringLiteral("Leveringsbon is reeds gefaktureerd !"), 2);
        return std::nullopt;
    }
    // Kept so that the area can be put back on the note before its state is changed at the end.
    const qint64 noteRecno = notes->recno();
    const std::vector<Record> lines = noteLines(session_, h[f_hlpx.hl_nrl]);

    QString number;
    routines::PrivateArea invoices(session_, f_hfpx);
    invoices->setOrder(f_hfpx.code.index);
    try {
        // The number is drawn in the invoice's own transaction: a conversion that fails or dies on the way
        // leaves it to the series, as it was.
        data::Transaction transaction(session_.database());
        {
            // With deleted rows showing, a number that a deleted invoice still carries counts as
            // taken, and the loop draws the next one.
            const bool showing = session_.showDeleted();
            session_.setShowDeleted(true);
            do {
                number = routines::NullLead(QString::number(routines::NieuwNummer(session_, QStringLiteral("FAK"))), 8);
            } while (invoices->seek(QStringLiteral("F") + number, true));
            session_.setShowDeleted(showing);
        }
        routines::CleanDoc(session_, QStringLiteral("F"), number);

        write(QStringLiteral("factuur"));
        Record f(f_hfpx);
        f.set(f_hfpx.hf_doc, QStringLiteral("F"));
        f.set(f_hfpx.hf_nr, number);
        f.set(f_hfpx.hf_dat, clock::today());
        f.set(f_hfpx.hf_oms, QStringLiteral("FACTUUR VAN LEVERINGSNOTA ") + withoutLeadingZeros(h[f_hlpx.hl_nrl]));
        f.set(f_hfpx.hf_bonnr, h[f_hlpx.hl_nrl]);
        // For an older note these fields, and further on some fields of the lines, are left
        // unfilled.
        if (!older) {
            f.set(f_hfpx.hf_order, h[f_hlpx.hl_bonnr]);
            f.set(f_hfpx.hf_keyboard, h[f_hlpx.hl_keyboard]);
        }
        f.set(f_hfpx.hf_detail, true);
        // The header fields the invoice takes over from the note.
        const std::pair<int, int> same[] = {
            {f_hfpx.hf_klt.index, f_hlpx.hl_klt.index},         {f_hfpx.hf_naam.index, f_hlpx.hl_naam.index},
            {f_hfpx.hf_ref.index, f_hlpx.hl_ref.index},         {f_hfpx.hf_mnt.index, f_hlpx.hl_mnt.index},
            {f_hfpx.hf_omr.index, f_hlpx.hl_omr.index},         {f_hfpx.hf_taal.index, f_hlpx.hl_taal.index},
            {f_hfpx.hf_bvw.index, f_hlpx.hl_bvw.index},         {f_hfpx.hf_lvw.index, f_hlpx.hl_lvw.index},
            {f_hfpx.hf_imp.index, f_hlpx.hl_imp.index},         {f_hfpx.hf_kkon.index, f_hlpx.hl_kkon.index},
            {f_hfpx.hf_glkort.index, f_hlpx.hl_glkort.index},   {f_hfpx.hf_agent.index, f_hlpx.hl_agent.index},
            {f_hfpx.hf_agcom.index, f_hlpx.hl_agcom.index},     {f_hfpx.hf_bh.index, f_hlpx.hl_bh.index},
            {f_hfpx.hf_stbtw.index, f_hlpx.hl_stbtw.index},     {f_hfpx.hf_stimp.index, f_hlpx.hl_stimp.index},
            {f_hfpx.hf_stkom.index, f_hlpx.hl_stkom.index},     {f_hfpx.hf_fisk.index, f_hlpx.hl_fisk.index},
            {f_hfpx.hf_fiskbtw.index, f_hlpx.hl_fiskbtw.index}, {f_hfpx.hf_pj.index, f_hlpx.hl_pj.index},
            {f_hfpx.hf_transp.index, f_hlpx.hl_transp.index},
        };
        // The pairs hold field positions, not names. hf_omr is among them and gets its final value
        // right after, so this loop has to run first or it would overwrite that rate with the
        // note's.
        for (const auto& [to, from] : same)
            f.setValue(to, h.value(from));
        // A note made from orders carries no rate.
        f.set(f_hfpx.hf_omr, routines::documentRate(routines::systemCurrencySettings(), h[f_hlpx.hl_omr]));
        invoices->appendRecord(f);

        write(QStringLiteral("rubriek"));
        Record r(f_rfpx);
        r.set(f_rfpx.rf_doc, QStringLiteral("F"));
        r.set(f_rfpx.rf_nr, number);
        r.set(f_rfpx.rf_rnr, standardSection);
        r.set(f_rfpx.rf_oms, QStringLiteral("STANDAARD RUBRIEK"));
        r.set(f_rfpx.rf_afdpr, true);
        r.set(f_rfpx.rf_afddet, true);
        routines::PrivateArea sections(session_, f_rfpx);
        sections->appendRecord(r);

        // The lines take over goods their note booked: they book nothing of their own.
        documents::Ledger taken(session_, invoiceLines(), documents::Booking::never);
        documents::LineStore out(taken);
        // The texts are French for the code F alone; any other language, an empty one included,
        // gives Dutch.
        const bool french = text::trim(h[f_hlpx.hl_taal]) == QLatin1StringView("F");
        const QString date = h[f_hlpx.hl_dat].toString(QStringLiteral("dd/MM/yy"));
        const QString vat = h[f_hlpx.hl_stbtw];
        write(QStringLiteral("lijn"));
        out.insert(textLine(QStringLiteral("F"), number, code(20),
                            french ? QStringLiteral("Note de livraison %1 de %2").arg(h[f_hlpx.hl_nrl], date)
                                   : QStringLiteral("Leveringsbon nr %1 VAN %2").arg(h[f_hlpx.hl_nrl], date),
                            vat));
        write(QStringLiteral("lijn"));
        out.insert(textLine(QStringLiteral("F"), number, code(40),
                            (french ? QStringLiteral("Référence client : ") : QStringLiteral("Referentie klant : "))
                                + h[f_hlpx.hl_ref],
                            vat));
        write(QStringLiteral("lijn"));
        out.insert(textLine(QStringLiteral("F"), number, code(60), QString(42, QLatin1Char('-')), vat));
        // The three text lines took 20, 40 and 60. The note's lines follow in steps of 20, so the
        // first gets 000080 and the second 000100.
        int next = 80;
        for (const Record& n : lines) {
            Record d = invoiceLine(n, QStringLiteral("F"), number, code(next));
            next += 20;
            // The pieces are copied only when dl_hoev is set on the note line; otherwise the
            // invoice line gets zero, whatever the note holds.
            if (!n[f_dlpx.dl_hoev])
                d.set(f_dfpx.df_stuks, Decimal());
            else
                d.set(f_dfpx.df_stuks, n[f_dlpx.dl_stuks]);
            d.set(f_dfpx.df_afddet, n[f_dlpx.dl_afddet]);
            if (!older) {
                d.set(f_dfpx.df_collis, n[f_dlpx.dl_collis]);
                d.set(f_dfpx.df_gewicht, n[f_dlpx.dl_gewicht]);
                d.set(f_dfpx.df_keyboard, n[f_dlpx.dl_keyboard]);
                d.set(f_dfpx.df_order, n[f_dlpx.dl_order]);
                d.set(f_dfpx.df_artype, n[f_dlpx.dl_artype]);
            }
            write(QStringLiteral("lijn"));
            out.insert(d);
        }

        write(QStringLiteral("leveringsbon"));
        // When the note cannot be reached any more, the throw leaves the try block before the
        // commit, so the invoice written above does not stay without its note.
        if (!notes->goTo(noteRecno))
            throw Error(ErrorKind::Missing, QStringLiteral("De leveringsbon is verdwenen"));
        // An older note is deleted, another one stays and is flagged. The flag is what
        // createInvoice, openNotes and takeOver test to keep a note from being invoiced twice.
        if (older)
            session_.database().setDeleted(f_hlpx, noteRecno, true);
        else
            notes->set(f_hlpx.hl_fakt, true);
        transaction.commit();
    } catch (const Error& e) {
        session::Dsp_Message(
            QStringLiteral("Leveringsbon %1 werd niet gefaktureerd: %2").arg(text::trim(note), e.message()), 2);
        return std::nullopt;
    }
    // Asked after the commit: the invoice stands whatever the answer, which only reaches the
    // caller through print.
    const bool printNow = routines::answeredYes(ask, QStringLiteral("Wenst u de factuur direct af te drukken"));
    if (print)
        *print = printNow;
    return number;
}

std::vector<OpenNote> NoteConversion::openNotes(const QString& customer, const QString& currency,
                                                const Decimal& fiscalRate, const QString& agent)
{
    // Notes qualify only when customer, currency, fiscal rate and agent all match, so that they
    // can go together on one document, and when they are not yet invoiced.
    Query q(session_.database());
    auto h = q.from(f_hlpx);
    q.where(h.col(f_hlpx.hl_klt) == Value(text::trim(customer)) && h.col(f_hlpx.hl_mnt) == Value(text::trim(currency))
            && h.col(f_hlpx.hl_fiskbtw) == Value(fiscalRate) && h.col(f_hlpx.hl_agent) == Value(text::trim(agent))
            && h.col(f_hlpx.hl_fakt) == Value(false))
        .orderBy(h.col(f_hlpx.hl_nrl))
        .select(h.col(f_hlpx.hl_nrl))
        .select(h.col(f_hlpx.hl_dat))
        .select(h.col(f_hlpx.hl_ref));
    auto rows = q.run(QStringLiteral("vwfaktvzn"));
    std::vector<OpenNote> out;
    // The positions 0, 1 and 2 follow the order of the select calls above, so a field added there
    // has to go last or these numbers change.
    for (rows->goTop(); !rows->eof(); rows->skip())
        out.push_back(
            {rows->current().value(0).text(), rows->current().value(1).date(), rows->current().value(2).text()});
    return out;
}

QStringList NoteConversion::takeOver(const QString& kind, const QString& number, const QStringList& notesToTake,
                                     const QString& language, TakeOverRecord* done)
{
    QStringList taken;
    routines::PrivateArea notes(session_, f_hlpx);
    // The lines take over goods their notes booked: they book nothing of their own, and marking a note's line
    // as invoiced changes nothing it booked.
    documents::Ledger copied(session_, invoiceLines(), documents::Booking::never);
    documents::LineStore out(copied);
    // Each note has its own lock and transaction. One that is locked, gone, already invoiced or
    // failing is passed over, and the notes taken before it stay taken.
    for (const QString& note : notesToTake) {
        bool held = false;
        std::optional<HeldLock> lock;
        if (!lockNote(session_, *notes, note, lock, &held)) {
            if (held)
                session::Dsp_Message(lockedText, 2);
            continue;
        }
        // A copy, because the note is removed further on while its fields are still needed for the
        // record of what was done.
        const Record header = notes->current();
        if (header[f_hlpx.hl_fakt])
            continue; // invoiced from the note meanwhile
        const qint64 noteRecno = notes->recno();

        // The line codes go on from the section's highest, also across the notes.
        int next = 20;
        {
            Query q(session_.database());
            auto l = q.from(f_dfpx);
            q.where(l.col(f_dfpx.df_doc) == Value(kind) && l.col(f_dfpx.df_nr) == Value(number)
                    && l.col(f_dfpx.df_rnr) == Value(standardSection))
                .select(l.col(f_dfpx.df_det));
            auto rows = q.run(QStringLiteral("cv_codes"));
            int highest = 0;
            // With 000140 as the highest code the next line gets 000160; an empty section starts
            // at 20. Lines of the notes handled before are already stored and count too.
            for (rows->goTop(); !rows->eof(); rows->skip())
                highest = std::max(highest, rows->current().value(0).text().toInt());
            if (highest > 0)
                next = highest + 20;
        }
        // Collected apart and merged into done only after the commit, so a note that fails leaves
        // no trace in the caller's record.
        TakeOverRecord doneHere;
        // Declared after the lock and so destroyed before it: the note stays locked until its
        // transaction has ended.
        data::Transaction transaction(session_.database());
        try {
            write(QStringLiteral("lijn"));
            // An empty line sets this note apart from what stands above it.
            out.insert(textLine(kind, number, code(next), QString()));
            next += 20;
            const QString title = text::upper(routines::KiesTaal(language, QStringLiteral("VZN")))
                + QStringLiteral(" : ") + withoutLeadingZeros(header[f_hlpx.hl_nrl]);
            // The number line names the note it came from, so that undoing a new document gives back also a
            // note of which no line was copied.
            Record titleLine = textLine(kind, number, code(next), title);
            titleLine.set(f_dfpx.df_bonnr, header[f_hlpx.hl_nrl]);
            write(QStringLiteral("lijn"));
            out.insert(titleLine);
            next += 20;
            if (!text::trim(header[f_hlpx.hl_ref]).isEmpty()) {
                write(QStringLiteral("lijn"));
                out.insert(textLine(kind, number, code(next),
                                    routines::KiesTaal(language, QStringLiteral("UREF")) + QStringLiteral(" : ")
                                        + header[f_hlpx.hl_ref]));
                next += 20;
            }
            routines::PrivateArea noteLinesArea(session_, f_dlpx);
            noteLinesArea->setOrder(f_dlpx.code.index);
            const std::vector<Record> lines = noteLines(session_, header[f_hlpx.hl_nrl]);
            documents::Ledger delivered = noteLedger(session_, header, lines);
            documents::LineStore noteStore(delivered);
            for (const Record& n : lines) {
                // Lines already marked as invoiced are not copied a second time.
                if (n[f_dlpx.dl_uitgelev])
                    continue;
                // With dl_aant 10, a dl_agl of 10 leaves the line out, while 4 lets it through.
                // Zero is tested apart, so a line with both at 0 is still copied.
                const Decimal delivered = n[f_dlpx.dl_agl];
                if (!delivered.isZero() && !(n[f_dlpx.dl_aant] > delivered))
                    continue;
                Record d = invoiceLine(n, kind, number, code(next));
                next += 20;
                d.set(f_dfpx.df_stuks, n[f_dlpx.dl_stuks]);
                // The note line's own reference to its order goes along, next to the reference to
                // the note that invoiceLine has set.
                d.set(f_dfpx.df_ordernr, n[f_dlpx.dl_bonnr]);
                d.set(f_dfpx.df_orderrub, n[f_dlpx.dl_bonrub]);
                d.set(f_dfpx.df_orderdet, n[f_dlpx.dl_bondet]);
                write(QStringLiteral("lijn"));
                out.insert(d);
                write(QStringLiteral("uitgelev"));
                // A line that disappeared since it was read stops the whole note: the throw leads
                // to the rollback, which also takes back the lines already copied from it.
                if (!noteLinesArea->goTo(n.recno()))
                    throw Error(ErrorKind::Missing, QStringLiteral("Een lijn van de leveringsbon is verdwenen"));
                noteStore.update(invoiced(n, true));
                // Only lines copied here are listed, so giveBack leaves alone the flag of a line
                // that was passed over.
                doneHere.lines.push_back({n[f_dlpx.dl_nrl], n[f_dlpx.dl_rub], n[f_dlpx.dl_det]});
            }
            write(QStringLiteral("leveringsbon"));
            // The note is removed even when some or all of its lines were passed over; giveBack
            // can recall it, as the deleted record is still there to be found.
            if (!notes->goTo(noteRecno))
                throw Error(ErrorKind::Missing, QStringLiteral("De leveringsbon is verdwenen"));
            notes->remove();
            transaction.commit();
        } catch (const Error& e) {
            // The transaction was opened before the try block and is still open here, so it is
            // rolled back before the message is shown.
            transaction.rollback();
            session::Dsp_Message(
                QStringLiteral("Leveringsbon %1 werd niet overgenomen: %2").arg(text::trim(note), e.message()), 2);
            continue;
        }
        doneHere.headers.push_back(header);
        if (done) {
            done->headers.insert(done->headers.end(), doneHere.headers.begin(), doneHere.headers.end());
            done->lines.insert(done->lines.end(), doneHere.lines.begin(), doneHere.lines.end());
        }
        // The number as stored on the note is returned, not the text the caller passed in.
        taken.append(header[f_hlpx.hl_nrl]);
    }
    return taken;
}

void NoteConversion::giveBack(const TakeOverRecord& done)
{
    // There is no catch here: an error goes to the caller and the commit is not reached, so notes
    // and lines are not brought back by halves.
    data::Transaction transaction(session_.database());
    {
        routines::PrivateArea notes(session_, f_hlpx);
        notes->setOrder(f_hlpx.code.index);
        // Notes taken over are deleted, so the search finds them only while deleted rows show. A
        // note that is not deleted is left as it is, which makes a second call harmless for it.
        const bool showing = session_.showDeleted();
        session_.setShowDeleted(true);
        for (const Record& h : done.headers)
            if (notes->seek(text::trim(h[f_hlpx.hl_nrl]), true) && notes->current().deleted())
                notes->recall();
        // The caller's setting is back before the lines are looked up, so whether deleted lines
        // are found depends on that setting.
        session_.setShowDeleted(showing);
        routines::PrivateArea lines(session_, f_dlpx);
        lines->setOrder(f_dlpx.code.index);
        documents::Ledger delivered(session_, deliveryLines(), documents::Booking::onEveryChange);
        documents::LineStore store(delivered);
        for (const TakeOverRecord::Line& l : done.lines) {
            // This record serves only to build the key from its three fields. A line that is no
            // longer found is passed over without an error.
            Record k(f_dlpx);
            k.set(f_dlpx.dl_nrl, l.note);
            k.set(f_dlpx.dl_rub, l.section);
            k.set(f_dlpx.dl_det, l.line);
            if (lines->seek(lines->keyOf(f_dlpx.code, k), true)) {
                const Record line = lines->current();
                // The ledger has to know the stored line before the update, so that it can compare
                // the line's old state with the new one.
                delivered.adopt({line}, false);
                store.update(invoiced(line, false));
            }
        }
    }
    transaction.commit();
}

void NoteConversion::giveBackLines(const std::vector<data::Record>& documentLines)
{
    TakeOverRecord done;
    QStringList notes;
    for (const Record& d : documentLines) {
        // Lines without a note number, such as plain text lines, came from no note and have
        // nothing to give back.
        const QString note = text::trim(d[f_dfpx.df_bonnr]);
        if (note.isEmpty())
            continue;
        // Several lines can name one note, which is listed once: three lines from note 12 give one
        // header and three lines.
        if (!notes.contains(note)) {
            notes.append(note);
            // The header holds nothing but the number, the one field giveBack reads from it.
            Record h(f_hlpx);
            h.set(f_hlpx.hl_nrl, note);
            done.headers.push_back(h);
        }
        done.lines.push_back({note, d[f_dfpx.df_bonrub], d[f_dfpx.df_bondet]});
    }
    giveBack(done);
}

} // namespace orv::sales
