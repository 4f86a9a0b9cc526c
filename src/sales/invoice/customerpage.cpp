// The first page of the invoice form: the header with the customer, the currency, the defaults of new
// lines, the discounts and the references. The fields the lines depend on are locked once the document
// has lines.
#include "sales/invoice/invoiceform.h"

#include "framework/codecombo.h"
#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QLineEdit>

namespace orv::sales {

using namespace ui::layout;
using schema::f_hfpx;
using session::ms;
using session::msys;

// Reads the header's own mark instead of counting lines, so it can be asked at every refresh of
// the controls. initValues clears the mark for a new document, and afterUndo sets it when lines
// were kept.
bool InvoiceForm::hasLines() const
{
    return record()[f_hfpx.hf_detail];
}

// Lays out the header's fields. A change of the customer code runs takeOverCustomer, which fills
// many of the other boxes. Currency, account, VAT code and the two fiscal fields are open only
// while noLines holds, because the lines are made and priced with them.
Node InvoiceForm::customerPage()
{
    // Gives a function that selects the table and sets its order each time the list is read, since
    // other code may have left the area in another order. The table and the order are held by
    // reference, so pass schema objects, which outlive the page, and no temporaries.
    auto table = [this](const data::TableDef& t, const data::Tag& order) {
        return [this, &t, &order]() -> data::Area* {
            auto& a = dataSession().select(t);
            a.setOrder(order);
            return &a;
        };
    };
    // A function and not a value: the boxes ask again, so they lock with the first line.
    auto noLines = [this] { return !hasLines(); };
    // Lists wide enough for their longest text.
    auto wide = [](int chars) {
        // The width follows the font: at an average of 7 pixels a character, wide(22) asks for 22
        // * 7 + 40 = 194 pixels, the 40 being room around the text.
        return [chars](ui::Control& c) {
            c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * chars + 40);
        };
    };
    // Both commission boxes show only under ms_kommissie. The setting is read when asked, not when
    // the page is built.
    auto commission = [] { return static_cast<bool>(msys()[ms.ms_kommissie]); };
    return Row {
        Group(QStringLiteral("Klantgegevens"),
              Form {
                  {"Code klant",
                   key(f_hfpx.hf_klt, schema::klpx.code)
                       .lookup(QStringLiteral("serklt"))
                       .filterForm(QStringLiteral("filtklant"))
                       .dataForm(QStringLiteral("klanten"))
                       .zeroFill(6)
                       .with([](framework::KeyInput& k) { k.upperCase = true; })
                       .onChange([this] { takeOverCustomer(); })},
                  {"Muntcode",
                   ui::combo(f_hfpx.hf_mnt, sortedList(schema::mntpx.mt_oms, schema::mntpx.mt_cod))
                       .editOnlyIf(noLines)
                       .configure(wide(18))},
                  {"Info boekh.", ui::text(f_hfpx.hf_bh)},
                  {"Betalingsvw",
                   ui::combo(f_hfpx.hf_bvw, sortedList(schema::bwpx.bw_oms, schema::bwpx.bw_cod, true))
                       .allowEmpty()
                       .configure(wide(22))},
                  {"Fin. Korting %", ui::spinner(f_hfpx.hf_kkon, Decimal(0), Decimal(100))},
                  {"Soort", framework::codeList(f_hfpx.hf_srt, session::lists().soort).readOnly().configure(wide(22))},
                  {"Ref. Klant", ui::text(f_hfpx.hf_ref).configure([](ui::Control& c) {
                       // The limit is set on the inner edit box. A control whose focus widget is
                       // no QLineEdit is left without one.
                       if (auto* edit = qobject_cast<QLineEdit*>(c.focusWidget()))
                           edit->setMaxLength(38);
                   })},
                  {"Agent",
                   ui::combo(f_hfpx.hf_agent,
                             ui::RowSource::table(table(schema::agpx, schema::agpx.naam), schema::agpx.ag_naam,
                                                  schema::agpx.ag_cod))
                       .allowEmpty()
                       .showOnlyIf(commission)},
                  {"Komm. %", ui::spinner(f_hfpx.hf_stkom, Decimal(0), Decimal(99)).showOnlyIf(commission)},
                  {"Datum", ui::date(f_hfpx.hf_dat)},
              }),
        Column {
            Group(
                QStringLiteral("Standaard"),
                Form {
                    {"Reknr",
                     key(f_hfpx.hf_stimp, schema::rkpx.code)
                         .lookup(QStringLiteral("serimp"))
                         .with([](framework::KeyInput& k) { k.upperCase = true; })
                         .editOnlyIf(noLines)},
                    {"BTW-tarief",
                     framework::vatCombo(f_hfpx.hf_stbtw)
                         .editOnlyIf(noLines)
                         .configure(wide(22))
                         .configure([](ui::Control& c) {
                             // As wide as its texts, not as the group.
                             c.widget()->setMaximumWidth(c.widget()->minimumWidth());
                         })},
                    {"", ui::check(f_hfpx.hf_fisk, QStringLiteral(" Fiskale vertegenwoordiging")).editOnlyIf(noLines)},
                    {"Btw % voor fiskale vertegenwoordiging",
                     ui::spinner(f_hfpx.hf_fiskbtw, Decimal(0), Decimal(100)).editOnlyIf(noLines)},
                }),
            Form {
                {"Globale korting", ui::spinner(f_hfpx.hf_glkort, Decimal(0), Decimal(100))},
                {"Transporteur",
                 Row {key(f_hfpx.hf_transp, schema::transp.code)
                          .lookup(QStringLiteral("sertransp"))
                          .dataForm(QStringLiteral("transp"))
                          .describe(QStringLiteral("transpnaam"), QStringLiteral("tr_naam"))
                          .with([](framework::KeyInput& k) { k.upperCase = true; }),
                      framework::description().name(QStringLiteral("transpnaam"))}},
                {"Eigendoms clausule",
                 key(f_hfpx.hf_eigendom, schema::eigenvb.code)
                     .lookup(QStringLiteral("sereigen"))
                     .dataForm(QStringLiteral("eigenvb"))
                     .with([](framework::KeyInput& k) { k.upperCase = true; })},
            },
            Stretch(),
        },
    };
}

// Copies the chosen customer's terms into the header, picks the default VAT code by the customer's
// kind and moves the empties already booked to the new balance. emptiesHolder_ remembers whose
// balance holds them, apart from the code in the box, which may be empty for a while.
void InvoiceForm::takeOverCustomer()
{
    const QString code = text::trim(record()[f_hfpx.hf_klt]);
    // An emptied code changes nothing: the empties stay with the customer chosen last.
    if (code.isEmpty())
        return;
    auto& k = dataSession().select(schema::klpx);
    k.setOrder(schema::klpx.code);
    // An unknown code leaves the header and the holder of the empties as they were.
    if (!k.seek(code, true))
        return;
    // Taken as a copy, so that work on the customer table further down cannot change the values
    // being copied.
    const data::Record c = k.current();
    data::Record& r = record();
    r.set(f_hfpx.hf_naam, c[schema::klpx.kl_nam]);
    r.set(f_hfpx.hf_taal, c[schema::klpx.kl_t]);
    r.set(f_hfpx.hf_bvw, c[schema::klpx.kl_bvw]);
    // The lines keep their prices: while there are lines the document keeps its currency.
    if (!hasLines())
        r.set(f_hfpx.hf_mnt, c[schema::klpx.kl_mnt]);
    // These values replace what was typed in the header, also when the document has lines. A
    // changed discount then reaches the totals through beforeSave.
    r.set(f_hfpx.hf_agent, c[schema::klpx.kl_agt]);
    r.set(f_hfpx.hf_stkom, c[schema::klpx.kl_kom]);
    r.set(f_hfpx.hf_kkon, c[schema::klpx.kl_kkon]);
    r.set(f_hfpx.hf_regie, c[schema::klpx.kl_regie]);
    r.set(f_hfpx.hf_srt, c[schema::klpx.kl_srt]);
    r.set(f_hfpx.hf_glkort, c[schema::klpx.kl_kort]);
    // B, P and V customers get the standard code of the settings, U gets "E" and N gets "N". With
    // any other kind, or none, the header keeps the code it had.
    const QString kind = text::trim(c[schema::klpx.kl_srt]);
    if (kind == QLatin1String("B") || kind == QLatin1String("P") || kind == QLatin1String("V"))
        r.set(f_hfpx.hf_stbtw, msys()[ms.ms_btwcode]);
    else if (kind == QLatin1String("U"))
        r.set(f_hfpx.hf_stbtw, QStringLiteral("E"));
    else if (kind == QLatin1String("N"))
        r.set(f_hfpx.hf_stbtw, QStringLiteral("N"));
    // The empties booked for this document move to the new customer's balance.
    if (!emptiesHolder_.isEmpty() && emptiesHolder_ != code)
        core_->customerChanged(emptiesHolder_, code);
    // Set after the move, which needs the former holder. A new document starts with an empty
    // holder, so its first customer moves nothing. Choosing the same code again moves nothing
    // either.
    emptiesHolder_ = code;
    refreshControls();
}

} // namespace orv::sales
