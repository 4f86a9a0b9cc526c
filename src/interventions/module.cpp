/*
 * Puts the forms of the intervention sheets into the form registry under the names by which they
 * are opened, so a name here must match the text a caller uses, as the sheet form does with
 * "faktinv". Each factory makes a new form per call. It also hands undoEntry to the document layer
 * for the sheet table, to clear up an entry that was cut off.
 */
#include "interventions/module.h"

#include "documents/entries.h"
#include "interventions/invoicingform.h"
#include "interventions/lookups.h"
#include "interventions/printforms.h"
#include "interventions/sheetform.h"
#include "interventions/sheets.h"
#include "masterdata/codeform.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/form.h"
#include "routines/numbering.h"
#include "schema/documents.h"
#include "schema/interventions.h"

namespace orv::interventions {

namespace {

using schema::f_herspx;

// The lookup named here is the form that registerForms adds as "serherst"; the two names must stay
// equal.
masterdata::CodeForm::Def repairCodes()
{
    return {.name = QStringLiteral("herstel"),
            .caption = QStringLiteral("Herstellingscodes"),
            .table = &f_herspx,
            .index = f_herspx.code,
            .key
            = {.label = QStringLiteral("Code herstelling"), .field = f_herspx.hs_code, .mask = QStringLiteral("!!!")},
            .lookup = QStringLiteral("serherst"),
            .fields = {{"Omschrijving", ui::text(f_herspx.hs_oms).upper()}}};
}

// A sheet whose workstation died while it was being entered: a saved one keeps everything and only its note
// goes; an unsaved one takes its lines with it and gives its number back.
void undoEntry(data::DataSession& session, const data::Record& note, const std::function<void()>& dropNote)
{
    using schema::docentry;
    using schema::f_invpx;
    const QString number = text::trim(note[docentry.de_number]);
    const QString series = text::trim(note[docentry.de_series]);
    data::Query q(session.database());
    auto h = q.from(f_invpx);
    q.select(h.col(f_invpx.if_nr));
    q.where(h.col(f_invpx.if_nr) == Value(number));
    // Lines may be stored before their sheet is, so the header row alone tells whether the sheet
    // was saved.
    const bool saved = !q.run(QStringLiteral("_ficheopgeslagen"))->eof();
    data::Transaction tx(session.database());
    if (!saved) {
        deleteSheetLines(session.database(), number);
        // Text that is not a number converts to 0 and gives nothing back; "00001234" gives back
        // 1234.
        if (const qint64 n = number.toLongLong(); n > 0 && !series.isEmpty())
            routines::NieuwReturn(session, series, n);
    }
    // Dropped inside the transaction, so that the note cannot vanish while the lines and the
    // number stay as they were, nor the reverse.
    dropNote();
    tx.commit();
}

} // namespace

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("interv"), [] { return std::make_unique<InterventionForm>(); });
    r.add(QStringLiteral("faktinv"), [] { return std::make_unique<SheetInvoicingForm>(); });
    r.add(QStringLiteral("prtinvf"), [] { return std::make_unique<SheetPrint>(); });
    r.add(QStringLiteral("prtintv"), [] { return std::make_unique<SheetListPrint>(); });
    r.add(QStringLiteral("serinvf"), [] { return std::make_unique<SheetLookup>(); });
    r.add(QStringLiteral("coninf"), [] { return std::make_unique<SheetConsultation>(); });
    // The factory keeps its own copy, because it is called long after this function has returned.
    const auto repairs = repairCodes();
    r.add(QStringLiteral("herstel"), [repairs] { return masterdata::CodeForm::make(repairs); });
    const auto lookup = repairLookup();
    r.add(QStringLiteral("serherst"), [lookup] { return std::make_unique<controls::LookupForm>(lookup); });
    documents::registerEntryUndo(schema::f_invpx.name(), undoEntry);
}

} // namespace orv::interventions
