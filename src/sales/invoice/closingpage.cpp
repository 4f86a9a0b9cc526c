// The closing page of the invoice form: the totals with their VAT summary, and the cash payment.
#include "sales/invoice/invoiceform.h"

#include "platform/base/text.h"
#include "platform/ui/grid.h"
#include "routines/prices.h"
#include "sales/lines.h"
#include "sales/settings.h"
#include "schema/sales.h"
#include "session/systemsettings.h"

namespace orv::sales {

using namespace ui::layout;
using data::Record;
using schema::f_dfpx;
using schema::f_hfpx;

// For callers that hold no lines yet. beforeSave and afterUndo pass the lines they have already
// read.
void InvoiceForm::computeTotals()
{
    computeTotals(core_->storedLines());
}

// Adds each line's amount to the summary under its VAT code, with the header's discounts and
// fiscal terms, and writes the three totals into the record. Only the record changes here: the
// save, or afterUndo, brings them to the table.
void InvoiceForm::computeTotals(const std::vector<Record>& stored)
{
    const Record& h = record();
    SummaryTerms terms;
    terms.fiscal = h[f_hfpx.hf_fisk];
    terms.fiscalRate = h[f_hfpx.hf_fiskbtw];
    terms.globalDiscount = h[f_hfpx.hf_glkort];
    terms.cashDiscount = h[f_hfpx.hf_kkon];
    terms.vatOnDiscounted = session::msys()[session::ms.ms_btwber];
    terms.decimals = decimals();
    const routines::PriceSettings prices = priceSettings();
    VatSummary summary(terms);
    for (const Record& l : stored) {
        summary.add(text::trim(l[f_dfpx.df_btw]),
                    screenLineAmount(prices, figuresOf(l, invoiceLines()), terms.decimals));
    }
    // All lines must be added before the summary is closed, and the totals are read after that.
    summary.close();
    record().set(f_hfpx.hf_totex, summary.totalExcl());
    record().set(f_hfpx.hf_totbtw, summary.totalVat());
    record().set(f_hfpx.hf_totin, summary.totalIncl());
}

QString InvoiceForm::totalsPrint() const
{
    return totalsPrint(core_->storedLines());
}

// Makes one text of the lines, a row per line with its fields joined by "|", so that two states of
// the document can be compared as strings. Only the fields listed here count: a changed
// description alone gives the same text. A document without lines gives an empty text, and the
// order of the lines matters.
QString InvoiceForm::totalsPrint(const std::vector<Record>& stored) const
{
    QStringList print;
    for (const Record& l : stored) {
        QStringList f;
        for (const int field :
             {f_dfpx.df_rnr.index, f_dfpx.df_det.index, f_dfpx.df_aant.index, f_dfpx.df_alg.index, f_dfpx.df_vkp.index,
              f_dfpx.df_vke.index, f_dfpx.df_kort.index, f_dfpx.df_blg.index, f_dfpx.df_btw.index})
            f << l.value(field).debugText();
        print << f.join(QLatin1Char('|'));
    }
    return print.join(QLatin1Char('\n'));
}

// Outside editing the page shows the totals as they were stored. While editing they are worked out
// again each time the page shows, as lines and discounts may have changed on the other pages.
void InvoiceForm::showClosing()
{
    if (state() != ui::FormState::Edit)
        return;
    computeTotals();
    refreshControls();
}

// Runs when the amount received changes and works out the change to give back from the total
// including VAT, which showClosing has just brought up to date.
void InvoiceForm::cashLeft()
{
    const Decimal received = record()[f_hfpx.hf_kas];
    if (received.isZero()) {
        record().set(f_hfpx.hf_terug, Decimal(0));
    } else {
        // With a total of 87.50, 100 received gives 12.50 back. With 50 received the difference is
        // -37.50, and 0 is stored.
        const Decimal back = received - Decimal(record()[f_hfpx.hf_totin]);
        record().set(f_hfpx.hf_terug, back.sign() < 0 ? Decimal(0) : back);
        record().set(f_hfpx.hf_voldaan, true);
    }
    refreshControls();
}

// The read-only boxes are filled by computeTotals and cashLeft, never typed. The payment combo
// stores the numbers 1 to 3, and a new document starts at 1 (Geld) through initValues.
Node InvoiceForm::closingPage()
{
    // The totals beside the payment, each group at the top of the page.
    return Row {
        Column {
            Group(QStringLiteral("Totalen"),
                  Form {
                      {"Bedrag factuur/KN EXCL Btw", ui::number(f_hfpx.hf_totex).readOnly()},
                      {"BTW-bedrag factuur/KN", ui::number(f_hfpx.hf_totbtw).readOnly()},
                      {"Totaal Factuur/KN INCL", ui::number(f_hfpx.hf_totin).readOnly()},
                  }),
            Stretch(),
        },
        Column {
            Group(QStringLiteral("Betaling"),
                  Form {
                      {"Totaal ontvangen/terug gegeven",
                       ui::number(f_hfpx.hf_kas)
                           .validate([](const Value& v) -> Refusal {
                               // An emptied box and zero are accepted; only an amount below zero
                               // is refused.
                               if (!v.isNull() && v.number().sign() < 0)
                                   return Refusal::because(QStringLiteral(
                                       "Bedrag wordt altijd positief gestockeerd, ook voor kredietnota's !"));
                               return {};
                           })
                           .onChange([this] { cashLeft(); })},
                      {"Terug te geven", ui::number(f_hfpx.hf_terug).readOnly()},
                      {"Info betaling", ui::text(f_hfpx.hf_omsbet)},
                      {"Betaling",
                       ui::combo(f_hfpx.hf_bet,
                                 {{QStringLiteral("Geld"), Value(Decimal(1))},
                                  {QStringLiteral("Cheque"), Value(Decimal(2))},
                                  {QStringLiteral("Bank"), Value(Decimal(3))}})
                           .selectFirst()},
                      {"", ui::check(f_hfpx.hf_voldaan, QStringLiteral("Factuur werd kontant betaald"))},
                      {"", ui::check(f_hfpx.hf_blockeer, QStringLiteral("Factuur mag niet worden overgeboekt"))},
                  }),
            Stretch(),
        },
        Stretch(),
    };
}

} // namespace orv::sales
