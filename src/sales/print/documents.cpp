/*
 * Turns a stored invoice, delivery note or history document into a DocumentPrint: rows, VAT table,
 * totals, currency and language. Each print function seeks the header, positions the work areas
 * the layout reads, feeds the lines to a PrintBuilder and lets finish() collect the result. The
 * currency must be taken before the builder is made, because its decimals round the amounts. The
 * areas stay positioned in the session afterwards, so they are part of the result as much as the
 * returned struct is. Marking a document as printed is a separate call.
 */
#include "sales/print/documents.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/currency.h"
#include "routines/numbering.h"
#include "sales/settings.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "session/systemsettings.h"

namespace orv::sales::print {

using data::Query;
using data::Record;
using data::WorkArea;
using namespace schema;

// Copies the system settings into a plain struct, so that the print functions take them as an
// argument and do not read the system record themselves.
PrintSettings PrintSettings::fromSystem()
{
    const auto& m = session::msys();
    using session::ms;
    PrintSettings s;
    s.prices = priceSettings();
    s.empties = m[ms.ms_leeggoed];
    s.vatOnDiscounted = m[ms.ms_btwber];
    s.firmCurrency = m[ms.ms_muntafk];
    s.lineDecimals = static_cast<int>(m[ms.ms_prtdechoofd].toInt());
    s.totalDecimals = static_cast<int>(m[ms.ms_prtdectot].toInt());
    s.secondCurrency = m[ms.ms_munt2];
    return s;
}

namespace {

const QString emptiesSection = QStringLiteral("000100");

// Seeks a key in an area by a tag; the area stands on the row, or at its end when there is none.
bool position(WorkArea& area, const data::Tag& tag, const QString& key)
{
    // The order set here stays the area's order after the call, for whoever uses the area next.
    area.setOrder(tag);
    return area.seek(key, true);
}

// A document number as its key holds it: eight digits with leading zeros.
QString documentNumber(const QString& number)
{
    // Typed "123" becomes "00000123", so a number can be given with or without its zeros.
    return routines::NullLead(text::trim(number), 8);
}

// Brings a value to the exact width of its key part: "AB" at width 6 gets four spaces, and a
// longer text is cut to the width. Keys of several parts rely on this, since each part must start
// at a fixed place: kind "F" and number "00000123" give "F00000123".
QString pad(const QString& s, int width)
{
    return text::trim(s).leftJustified(width, u' ', true);
}

// The currency of a document: its abbreviation, the rate on the date and the print decimals.
void takeCurrency(data::DataSession& session, const PrintSettings& settings, DocumentPrint& print,
                  const QString& currency, const QDate& date, bool second)
{
    // Both currencies are sought in the same area, the second one first, so that the area ends on
    // the row of the document's own currency. Swapping the two steps would leave the layout on the
    // wrong row.
    WorkArea& m = session.select(mntpx);
    if (second && !text::trim(settings.secondCurrency).isEmpty()
        && position(m, mntpx.munt, pad(settings.secondCurrency, 6)))
        print.secondCurrency = text::trim(m[mntpx.mt_munt]);
    if (position(m, mntpx.munt, pad(currency, 6))) {
        print.currency = text::trim(m[mntpx.mt_munt]);
        // Without a known rate on that date the document counts at rate 1.
        print.rate
            = routines::PrMuntCoef(session, settings.prices.currency, date, text::trim(currency)).value_or(Decimal(1));
        print.decimals
            = printDecimals(print.currency, settings.firmCurrency, settings.lineDecimals, settings.totalDecimals);
    } else {
        // An unknown currency does not stop the print: the abbreviation stays empty, the rate is 1
        // and the decimals take their defaults.
        print.rate = Decimal(1);
        print.decimals = {};
    }
}

// The master row of a counter series, for the layout.
void positionCounter(data::DataSession& session, const QString& series)
{
    WorkArea& n = session.select(nrpx);
    n.setOrder(nrpx.NrCod);
    // A series can have several rows, so the walk goes on from the first one until a row is marked
    // as master. The order by code keeps the rows of a series together, which is why the first
    // other code ends the search.
    for (bool found = n.seek(series, true); found && !n.eof(); n.skip(1)) {
        if (text::trim(n[nrpx.nr_cod]).compare(series, Qt::CaseInsensitive) != 0)
            break;
        if (n[nrpx.nr_master])
            return;
    }
    // Without a master row the area is moved past its last row, so that the layout does not read
    // the counter of another series.
    n.goBottom();
    n.skip(1);
}

// Positions the code rows a document's layout reads; returns the customer's record.
Record positionParties(data::DataSession& session, const QString& customer, const QString& delivery,
                       const QString& payment, const QString& clause, const QString& series)
{
    WorkArea& k = session.select(klpx);
    position(k, klpx.code, pad(customer, 6));
    // A copy of the customer's row, which serves here for the country and goes back to the caller
    // for the language.
    const Record c = k.current();
    position(session.select(lwpx), lwpx.lwcod, pad(delivery, 6));
    position(session.select(bwpx), bwpx.bwcod, pad(payment, 6));
    position(session.select(ldpx), ldpx.ldcod, pad(c[klpx.kl_lnd], 6));
    // A null clause means that the document has none, as with delivery notes, and leaves the
    // clause area alone. An empty text that is not null is still sought.
    if (!clause.isNull())
        position(session.select(eigenvb), eigenvb.code, pad(clause, 6));
    positionCounter(session, series);
    return c;
}

// The components of a line's article, as rows without amounts.
void addComponents(data::DataSession& session, PrintBuilder& b, const PrintRow& line, bool sectionDetail,
                   const QString& group, const QString& article, int choice)
{
    WorkArea& a = session.select(f_arpx);
    // The article key is the group in 3 places followed by the article in 25. An article that is
    // not found, or has no link below, adds no rows.
    if (!position(a, f_arpx.arcod, pad(group, 3) + pad(article, 25)))
        return;
    const QString link = text::trim(a[f_arpx.ar_link]);
    if (link.isEmpty())
        return;
    Query q(session.database());
    auto s = q.from(f_sarpx);
    // The components hang on the article's link and not on its own code, so articles with the same
    // link share one list.
    q.where(s.col(f_sarpx.sar_cod) == Value(link));
    auto rows = q.run(QStringLiteral("_componenten"));
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const Record& r = rows->current();
        PrintRow c;
        c.rnr = line.rnr;
        // The line number is filled to six places before the component's number: line "10" with
        // component "2" gives "10    2". The component thus keeps its line's number in front.
        c.det = line.det.leftJustified(6, u' ', true) + text::trim(r[f_sarpx.sar_lnr]);
        c.roms = line.roms;
        c.taal = line.taal;
        c.gro = text::trim(r[f_sarpx.sar_grc]);
        c.art = text::trim(r[f_sarpx.sar_art]);
        // VAT code, section and language come from the line, because the component row only knows
        // its article, quantity and unit.
        c.btw = line.btw;
        c.doms = componentDescription(choice, r[f_sarpx.sar_grc], r[f_sarpx.sar_art], r[f_sarpx.sar_omn]);
        c.aant = r[f_sarpx.sar_aant];
        c.vke = text::trim(r[f_sarpx.sar_vke]);
        c.afddet = sectionDetail;
        b.addComponent(std::move(c));
    }
}

void finish(DocumentPrint& p, PrintBuilder& b, const QString& discountText)
{
    // Closing comes first, since the rows and the totals below are read from the builder as it
    // stands after it. Currency and language must already be in p.
    b.close(discountText, p.currency, p.language);
    p.rows = b.rows();
    p.vat = vatTable(b.summary());
    p.vat2 = emptyVatTable();
    p.totalExcl = b.summary().totalExcl();
    p.totalVat = b.summary().totalVat();
    p.totalIncl = b.summary().totalIncl();
}

// Gathers what the summary needs from two sources: the discounts and the fiscal fields come from
// the document's header, the rule for VAT on discounted amounts from the settings.
SummaryTerms terms(const PrintSettings& s, bool fiscal, const Decimal& fiscalRate, const Decimal& global,
                   const Decimal& cash, int decimals)
{
    SummaryTerms t;
    t.fiscal = fiscal;
    t.fiscalRate = fiscalRate;
    t.globalDiscount = global;
    t.cashDiscount = cash;
    t.vatOnDiscounted = s.vatOnDiscounted;
    t.decimals = decimals;
    return t;
}

// Writes one field of the current header row under its lock.
template <class F, class V> void store(WorkArea& a, const F& field, const V& value)
{
    // Nothing is written when the area stands on no row or the lock is not obtained. There is no
    // waiting and no report to the caller, so printing goes on either way.
    if (a.eof() || !a.tryLock())
        return;
    a.set(field, value);
    // Committed while the lock is still held, so that nobody else can take the row between the
    // change and its writing.
    a.commit();
    a.unlock();
}

} // namespace

// Builds the print of an invoice or credit note from its header, its sections and the lines of
// each section. With storeValues it also writes the date, when the invoice has none, and the rate
// into the header. An unknown number gives a result with found still false. Unlike the other two
// documents it also looks up the second currency.
DocumentPrint invoicePrint(data::DataSession& session, const PrintSettings& settings, const PrintChoices& choices,
                           const QString& kind, const QString& typedNumber, bool storeValues,
                           const VatSummary::RateText& rateText)
{
    DocumentPrint p;
    const QString number = documentNumber(typedNumber);
    WorkArea& h = session.select(f_hfpx);
    if (!position(h, f_hfpx.code, pad(kind, 1) + pad(number, 8)))
        return p;
    p.found = true;
    if (storeValues && h[f_hfpx.hf_dat].isNull())
        store(h, f_hfpx.hf_dat, clock::today());
    // Read again after the store above, so a date just written is the one used. An invoice still
    // without a date is reckoned at today's date, without that date being saved by this line.
    const QDate date = h[f_hfpx.hf_dat].isNull() ? clock::today() : h[f_hfpx.hf_dat];
    takeCurrency(session, settings, p, h[f_hfpx.hf_mnt], date, true);
    if (storeValues)
        store(h, f_hfpx.hf_omr, p.rate);
    // The copy is taken after both stores, so it holds the new date and rate. From here on the
    // values come from this copy and no longer from the area.
    const Record header = h.current();
    const Record customer = positionParties(session, header[f_hfpx.hf_klt], header[f_hfpx.hf_lvw],
                                            header[f_hfpx.hf_bvw], header[f_hfpx.hf_eigendom], QStringLiteral("FAK"));
    p.customer = text::trim(header[f_hfpx.hf_klt]);
    p.language = text::trim(customer[klpx.kl_t]);

    PrintBuilder b(terms(settings, header[f_hfpx.hf_fisk], header[f_hfpx.hf_fiskbtw], header[f_hfpx.hf_glkort],
                         header[f_hfpx.hf_kkon], p.decimals.lines),
                   NewGroups::SkipZeroAmount, rateText);
    Query qs(session.database());
    auto s = qs.from(f_rfpx);
    // Kind and number together identify the invoice; an invoice and a credit note can carry the
    // same number.
    qs.where(s.col(f_rfpx.rf_doc) == Value(kind) && s.col(f_rfpx.rf_nr) == Value(text::trim(number)));
    auto sections = qs.run(QStringLiteral("_rubrieken"));
    for (sections->goTop(); !sections->eof(); sections->skip()) {
        const Record sec = sections->current();
        Query ql(session.database());
        auto l = ql.from(f_dfpx);
        ql.where(l.col(f_dfpx.df_doc) == Value(kind) && l.col(f_dfpx.df_nr) == Value(text::trim(number))
                 && l.col(f_dfpx.df_rnr) == Value(text::trim(sec[f_rfpx.rf_rnr])));
        auto lines = ql.run(QStringLiteral("_lijnen"));
        for (lines->goTop(); !lines->eof(); lines->skip()) {
            const Record& d = lines->current();
            PrintRow r;
            r.rnr = text::trim(sec[f_rfpx.rf_rnr]);
            r.det = text::trim(d[f_dfpx.df_det]);
            r.roms = text::trim(sec[f_rfpx.rf_oms]);
            // Invoice lines always print with detail and price; a delivery note takes both from
            // its section.
            r.afddet = r.afdpr = true;
            r.munt = p.currency;
            r.taal = p.language;
            r.gro = text::trim(d[f_dfpx.df_grc]);
            r.art = text::trim(d[f_dfpx.df_art]);
            r.btw = text::trim(d[f_dfpx.df_btw]);
            r.kort = d[f_dfpx.df_kort];
            r.afdhf = sec[f_rfpx.rf_afdhf];
            r.doms = lineDescription(choices.description, d[f_dfpx.df_grc], d[f_dfpx.df_art], d[f_dfpx.df_oms],
                                     d[f_dfpx.df_hoev], d[f_dfpx.df_stuks]);
            r.aant = d[f_dfpx.df_aant];
            r.vke = text::trim(d[f_dfpx.df_vke]);
            r.alg = d[f_dfpx.df_alg];
            r.fisk = header[f_hfpx.hf_fisk];
            r.collis = d[f_dfpx.df_collis];
            r.gewicht = d[f_dfpx.df_gewicht];
            // Only the second argument of figuresOf differs between the three documents. The price
            // and the amount then come from the same printedLine, so that they are reckoned alike
            // on an invoice, a note and a history copy.
            const LineFigures f = figuresOf(d, invoiceLines());
            const PrintedLine amount = printedLine(settings.prices, f, settings.empties, p.decimals.lines);
            r.prijs = amount.unitPrice;
            r.totprijs = amount.amount;
            // addLine takes the row over by move, and addComponents still needs its number,
            // description, language and VAT code afterwards, hence the copy.
            const PrintRow line = r;
            b.addLine(std::move(r));
            // The line's own flag decides whether its components are added; the section's flag
            // only goes along into their rows.
            if (d[f_dfpx.df_afddet])
                addComponents(session, b, line, sec[f_rfpx.rf_afddet], d[f_dfpx.df_grc], d[f_dfpx.df_art],
                              choices.description);
        }
    }
    // The text of the discount follows hf_taal of the header, while finish passes the customer's
    // language to the builder.
    finish(p, b, globalDiscountText(header[f_hfpx.hf_taal], header[f_hfpx.hf_glkort]));
    return p;
}

// Seeks the invoice again by its key and does not count on the area's position, which can have
// changed since the print was built. A number that is not found changes nothing.
void markInvoicePrinted(data::DataSession& session, const QString& kind, const QString& number)
{
    WorkArea& h = session.select(f_hfpx);
    if (position(h, f_hfpx.code, pad(kind, 1) + documentNumber(number)))
        store(h, f_hfpx.hf_afd, QStringLiteral("*"));
}

// Works like invoicePrint, with three differences: it writes nothing to the header, it passes no
// clause, and it can refuse the document over its delivery address. The caller has to look at
// refusal as well as at found, since a refused note was found but has no rows.
DocumentPrint deliveryNotePrint(data::DataSession& session, const PrintSettings& settings, const PrintChoices& choices,
                                const QString& typedNumber, const VatSummary::RateText& rateText)
{
    DocumentPrint p;
    const QString number = documentNumber(typedNumber);
    WorkArea& h = session.select(f_hlpx);
    if (!position(h, f_hlpx.code, pad(number, 8)))
        return p;
    p.found = true;
    const Record header = h.current();
    const Record customer = positionParties(session, header[f_hlpx.hl_klt], header[f_hlpx.hl_lvw],
                                            header[f_hlpx.hl_bvw], QString(), QStringLiteral("LVB"));
    p.customer = text::trim(header[f_hlpx.hl_klt]);
    p.language = text::trim(customer[klpx.kl_t]);
    // The seek both checks the address and puts its row ready in the area. The key is the customer
    // in 6 places followed by the address in 6, so an address of another customer does not count.
    // A note without an address code is not checked.
    if (!text::trim(header[f_hlpx.hl_levad]).isEmpty()
        && !position(session.select(f_kapx), f_kapx.adres, pad(p.customer, 6) + pad(header[f_hlpx.hl_levad], 6))) {
        p.refusal = QStringLiteral("Ongeldig leveringsadres");
        return p;
    }
    const QDate date = header[f_hlpx.hl_dat].isNull() ? clock::today() : header[f_hlpx.hl_dat];
    takeCurrency(session, settings, p, header[f_hlpx.hl_mnt], date, false);

    PrintBuilder b(terms(settings, header[f_hlpx.hl_fisk], header[f_hlpx.hl_fiskbtw], header[f_hlpx.hl_glkort],
                         header[f_hlpx.hl_kkon], p.decimals.lines),
                   NewGroups::SkipBlankZero, rateText);
    Query qs(session.database());
    auto s = qs.from(f_rlpx);
    qs.where(s.col(f_rlpx.rl_lnr) == Value(text::trim(number)));
    auto sections = qs.run(QStringLiteral("_rubrieken"));
    for (sections->goTop(); !sections->eof(); sections->skip()) {
        const Record sec = sections->current();
        Query ql(session.database());
        auto l = ql.from(f_dlpx);
        ql.where(l.col(f_dlpx.dl_nrl) == Value(text::trim(number))
                 && l.col(f_dlpx.dl_rub) == Value(text::trim(sec[f_rlpx.rl_rnr])));
        auto lines = ql.run(QStringLiteral("_lijnen"));
        for (lines->goTop(); !lines->eof(); lines->skip()) {
            const Record& d = lines->current();
            PrintRow r;
            r.rnr = text::trim(sec[f_rlpx.rl_rnr]);
            r.det = text::trim(d[f_dlpx.dl_det]);
            r.roms = text::trim(sec[f_rlpx.rl_oms]);
            r.afddet = sec[f_rlpx.rl_afddet];
            r.munt = p.currency;
            r.taal = p.language;
            r.gro = text::trim(d[f_dlpx.dl_grc]);
            r.art = text::trim(d[f_dlpx.dl_art]);
            // The price shows only when both the section and the choice of the user allow it. With
            // choices.prices false no line has it, but the amounts are still filled in below and
            // reach the builder.
            r.afdpr = sec[f_rlpx.rl_afdpr] && choices.prices;
            r.backorder = d[f_dlpx.dl_backorder];
            r.btw = text::trim(d[f_dlpx.dl_btw]);
            r.afdhf = sec[f_rlpx.rl_afdhf];
            r.doms = lineDescription(choices.description, d[f_dlpx.dl_grc], d[f_dlpx.dl_art], d[f_dlpx.dl_oms],
                                     d[f_dlpx.dl_hoev], d[f_dlpx.dl_stuks], true);
            r.aant = d[f_dlpx.dl_aant];
            r.vke = text::trim(d[f_dlpx.dl_vke]);
            r.kort = d[f_dlpx.dl_kort];
            r.gewicht = d[f_dlpx.dl_gewicht];
            r.alg = d[f_dlpx.dl_alg];
            r.collis = d[f_dlpx.dl_collis];
            const LineFigures f = figuresOf(d, deliveryLines());
            const PrintedLine amount = printedLine(settings.prices, f, settings.empties, p.decimals.lines);
            r.prijs = amount.unitPrice;
            r.totprijs = amount.amount;
            // Copied before the move for the same reason as in invoicePrint.
            const PrintRow line = r;
            b.addLine(std::move(r));
            if (d[f_dlpx.dl_afddet])
                addComponents(session, b, line, sec[f_rlpx.rl_afddet], d[f_dlpx.dl_grc], d[f_dlpx.dl_art],
                              choices.description);
        }
    }
    // The discount text is asked for in "N" whatever the customer's language is.
    finish(p, b, globalDiscountText(QStringLiteral("N"), header[f_hlpx.hl_glkort]));
    return p;
}

// Also seeks by key again. The mark is a logical value here, where the invoice holds "*".
void markDeliveryNotePrinted(data::DataSession& session, const QString& number)
{
    WorkArea& h = session.select(f_hlpx);
    if (position(h, f_hlpx.code, documentNumber(number)))
        store(h, f_hlpx.hl_afd, true);
}

// Rebuilds a document from the history tables. The lines are read straight from one table, without
// section rows, so the print rows get no section description and no components. Nothing is
// written, and a delivery address that is not found refuses the document as it does for a delivery
// note.
DocumentPrint historyPrint(data::DataSession& session, const PrintSettings& settings, const PrintChoices& choices,
                           const QString& kind, const QString& typedNumber, const VatSummary::RateText& rateText)
{
    DocumentPrint p;
    const QString number = documentNumber(typedNumber);
    WorkArea& h = session.select(f_fhhpx);
    if (!position(h, f_fhhpx.code, pad(kind, 1) + pad(number, 8)))
        return p;
    p.found = true;
    const Record header = h.current();
    // A missing date is replaced by today's for the rate only; the stored document keeps its empty
    // date.
    const QDate date = header[f_fhhpx.fhh_dat].isNull() ? clock::today() : header[f_fhhpx.fhh_dat];
    takeCurrency(session, settings, p, header[f_fhhpx.fhh_mnt], date, false);
    const Record customer
        = positionParties(session, header[f_fhhpx.fhh_klt], header[f_fhhpx.fhh_lvw], header[f_fhhpx.fhh_bvw],
                          header[f_fhhpx.fhh_eigendom], QStringLiteral("FAK"));
    p.customer = text::trim(header[f_fhhpx.fhh_klt]);
    p.language = text::trim(customer[klpx.kl_t]);
    if (!text::trim(header[f_fhhpx.fhh_levad]).isEmpty()
        && !position(session.select(f_kapx), f_kapx.adres, pad(p.customer, 6) + pad(header[f_fhhpx.fhh_levad], 6))) {
        p.refusal = QStringLiteral("Ongeldig leveringsadres");
        return p;
    }

    PrintBuilder b(terms(settings, header[f_fhhpx.fhh_fisk], header[f_fhhpx.fhh_fiskbtw], header[f_fhhpx.fhh_glkort],
                         header[f_fhhpx.fhh_kkon], p.decimals.lines),
                   NewGroups::SkipZeroAmount, rateText);
    Query ql(session.database());
    auto l = ql.from(f_fhpx);
    // There is no loop over sections here, so the order by section and then by line is what keeps
    // the lines of a section together.
    ql.where(l.col(f_fhpx.fh_dok) == Value(kind) && l.col(f_fhpx.fh_nrf) == Value(text::trim(number)))
        .orderBy(l.col(f_fhpx.fh_rnr))
        .orderBy(l.col(f_fhpx.fh_det));
    auto lines = ql.run(QStringLiteral("_historiek"));
    for (lines->goTop(); !lines->eof(); lines->skip()) {
        const Record& d = lines->current();
        PrintRow r;
        r.rnr = text::trim(d[f_fhpx.fh_rnr]);
        r.det = text::trim(d[f_fhpx.fh_det]);
        // Detail and price are always on, as for an invoice.
        r.afddet = r.afdpr = true;
        r.munt = p.currency;
        r.taal = p.language;
        r.gro = text::trim(d[f_fhpx.fh_gro]);
        r.art = text::trim(d[f_fhpx.fh_art]);
        r.btw = text::trim(d[f_fhpx.fh_btw]);
        r.kort = d[f_fhpx.fh_kor];
        r.doms = lineDescription(choices.description, d[f_fhpx.fh_gro], d[f_fhpx.fh_art], d[f_fhpx.fh_oms]);
        r.aant = d[f_fhpx.fh_aan];
        r.vke = text::trim(d[f_fhpx.fh_ehc]);
        r.fisk = header[f_fhhpx.fhh_fisk];
        r.collis = d[f_fhpx.fh_collis];
        r.gewicht = d[f_fhpx.fh_gewicht];
        // The empties count as on the printed invoice, so that the copy shows the total the customer owes.
        r.alg = d[f_fhpx.fh_alg];
        const LineFigures f = figuresOf(d, historyLines());
        const PrintedLine amount = printedLine(settings.prices, f, settings.empties, p.decimals.lines);
        r.prijs = amount.unitPrice;
        r.totprijs = amount.amount;
        b.addLine(std::move(r));
    }
    finish(p, b, globalDiscountText(p.language, header[f_fhhpx.fhh_glkort]));
    return p;
}

// Gives the layout its variables by name. The caller chooses the name for the document number,
// which must differ from the fixed names: a later entry with the same key replaces an earlier one.
// The rows and the VAT table are not among them and stay in the DocumentPrint. A customer without
// a language counts as "N" here, though print.language itself stays empty.
QHash<QString, Value> layoutValues(const DocumentPrint& print, const PrintChoices& choices, const QString& numberName,
                                   const QString& number, const QDate& printDate, bool formula)
{
    QHash<QString, Value> v {
        {numberName, Value(documentNumber(number))},
        {QStringLiteral("AfdDat"), Value(printDate)},
        {QStringLiteral("AfdArt"), Value(Decimal(choices.description))},
        {QStringLiteral("AfdPr"), Value(choices.prices)},
        {QStringLiteral("pv_form"), Value(formula)},
        {QStringLiteral("Munt2"), Value(print.secondCurrency)},
        {QStringLiteral("MntOMR"), Value(print.rate)},
        {QStringLiteral("MntRND"), Value(Decimal(print.decimals.lines))},
        {QStringLiteral("MntRndTot"), Value(Decimal(print.decimals.total))},
        {QStringLiteral("Taal"), Value(print.language.isEmpty() ? QStringLiteral("N") : print.language)},
        {QStringLiteral("Munt"), Value(print.currency)},
        {QStringLiteral("TotExcl"), Value(print.totalExcl)},
        {QStringLiteral("TotBtw"), Value(print.totalVat)},
        {QStringLiteral("TotIncl"), Value(print.totalIncl)},
    };
    return v;
}

} // namespace orv::sales::print
