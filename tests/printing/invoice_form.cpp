/*
 * Prints a made-up invoice through the real print form, with the records such a print or mail
 * looks up. The two selections steer ok(), which fills a cursor with one row per invoice line,
 * adds up the VAT per rate and hands cursor, totals and addressee to printRun(). The customer
 * codes and the document code FAK link the form to the rows of addInvoiceData(), which belong in
 * the session before a run that needs them.
 */
#include "invoice_form.h"

#include "platform/data/cursor.h"
#include "schema/customers.h"
#include "schema/numbering.h"

namespace orv::printing::test {

// Built on the first call and shared from then on, so whoever asks gets the same selection fields.
const InvoiceSelection& invoiceSelection()
{
    static const InvoiceSelection s;
    return s;
}

InvoicePrint::InvoicePrint(QString layout) : PrintForm(QStringLiteral("prtfactuur"))
{
    setCaption(QStringLiteral("Afdrukken factuur"));
    rapport = std::move(layout);
    // Must equal the nr_cod of the master row in addInvoiceData(), where the mail texts and output
    // options for this document are kept.
    bestandscode = QStringLiteral("FAK");
    allowemail = true;
}

ui::layout::Node InvoicePrint::selections()
{
    using namespace ui::layout;
    const auto& s = invoiceSelection();
    return Form {
        {"Klant", ui::text(s.klant).editWhen(ui::EditWhen::Always).onChange([this] {
             customer = control("klant")->displayed()->text();
         })},
        {"Lijnen", ui::number(s.lijnen).editWhen(ui::EditWhen::Always)},
    };
}

// Returns what printRun() reports. With `lines` at 0 the loop is skipped and the cursor stays
// without rows.
bool InvoicePrint::ok()
{
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("lines"));
    for (const char* f : {"invoice_no", "customer_no", "customer_name", "customer_street", "customer_zip",
                          "customer_city", "customer_country", "customer_vat", "reference", "article", "description"})
        def->add(QString::fromLatin1(f), data::FieldType::Char, 120);
    for (const char* f : {"invoice_date", "due_date"})
        def->add(QString::fromLatin1(f), data::FieldType::Date);
    for (const char* f : {"quantity", "unit_price", "amount", "vat_rate", "vat_amount", "amount_incl"})
        def->add(QString::fromLatin1(f), data::FieldType::Numeric, 12, 2);
    auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("lines"));
    Decimal base6, vat6, base21, vat21;
    for (int i = 1; i <= lines; ++i) {
        // Integer division puts the first third at 6 % and the rest at 21 %. With 10 lines, 1 to 3
        // get 6 %; with fewer than 3 lines, all get 21 %.
        const int rate = i <= lines / 3 ? 6 : 21;
        const Decimal quantity = Decimal(i % 4 + 1);
        const Decimal price = Decimal::fromScaled(1250 + 37 * i, 2);
        const Decimal amount = (quantity * price).round(2);
        // VAT is rounded per line before it is added up, so the totals equal the sum of the
        // printed line amounts.
        const Decimal vat = (amount * Decimal(rate) / Decimal(100)).round(2);
        (rate == 6 ? base6 : base21) += amount;
        (rate == 6 ? vat6 : vat21) += vat;
        // The new row becomes the current one, and the `set` calls below write to it.
        cursor->append();
        const auto set = [&](const char* f, const Value& v) { cursor->setValue(QString::fromLatin1(f), v); };
        set("invoice_no", Value("2026/0042"));
        set("customer_no", Value(customer));
        set("customer_name", Value(customer == u"K2001" ? "Boulangerie du Nord" : "Bakkerij De Gouden Aar BV"));
        set("customer_street", Value("Kerkstraat 12"));
        set("customer_zip", Value("9000"));
        set("customer_city", Value("Gent"));
        set("customer_country", Value("België"));
        set("customer_vat", Value("BE 0456.789.123"));
        set("reference", Value("Bestelling 7781"));
        set("article", Value(QStringLiteral("ART-%1").arg(i, 3, 10, QChar(u'0'))));
        set("description", Value(QStringLiteral("Artikel nummer %1").arg(i)));
        set("invoice_date", Value(QDate(2026, 12, 28)));
        set("due_date", Value(QDate(2027, 1, 27)));
        set("quantity", Value(quantity));
        set("unit_price", Value(price));
        set("amount", Value(amount));
        set("vat_rate", Value(rate));
        set("vat_amount", Value(vat));
        set("amount_incl", Value(amount + vat));
    }
    cursor->acceptChanges();
    // The session takes over the cursor and `cursor` is empty afterwards; from here on the
    // returned reference is used.
    data::Cursor& printed = session().addCursor(std::move(cursor));
    // The three arrays belong together by position: first 6 %, then 21 %, then an empty third
    // place.
    arrays = {
        {QStringLiteral("vat_label"), {Value("6 %"), Value("21 %"), Value("")}},
        {QStringLiteral("vat_base"), {Value(base6), Value(base21), Value()}},
        {QStringLiteral("vat_amount"), {Value(vat6), Value(vat21), Value()}},
    };
    values.insert(QStringLiteral("payment_ref"), Value("+++123/4567/89012+++"));
    // Set before the run, so that a mail made during it knows its addressee.
    oemail.klt = customer;
    const bool done = printRun(printed);
    // Counts only completed runs to the printer; a failed run or another kind of output leaves
    // `printedMarks` as it was.
    if (done && output_type == PrinterOutput)
        ++printedMarks;
    return done;
}

// Adds a Dutch and a French customer and the FAK master row with texts in both languages. The
// flags set nr_emailheader and nr_quorvel_output on that row.
void addInvoiceData(data::DataSession& session, bool letterheadOnMail, bool archived)
{
    using namespace orv::schema;
    auto& k = session.select(klpx);
    for (const auto& [code, name, language, mail] :
         {std::tuple {"K1043", "Bakkerij De Gouden Aar BV", "N", "mailto:boekhouding@goudenaar.be"},
          std::tuple {"K2001", "Boulangerie du Nord", "F", "compta@boulangerie-nord.fr"}}) {
        data::Record r(klpx);
        r.set(klpx.kl_cod, QString::fromLatin1(code));
        r.set(klpx.kl_nam, QString::fromUtf8(name));
        r.set(klpx.kl_t, QString::fromLatin1(language));
        r.set(klpx.kl_email, QString::fromLatin1(mail));
        k.appendRecord(r);
    }
    auto& n = session.select(nrpx);
    data::Record r(nrpx);
    r.set(nrpx.nr_cod, QStringLiteral("FAK"));
    r.set(nrpx.nr_master, true);
    // In step with the invoice number 2026/0042 that ok() prints.
    r.set(nrpx.nr_laatste, 42);
    r.set(nrpx.nr_emailheader, letterheadOnMail);
    r.set(nrpx.nr_quorvel_output, archived);
    r.set(nrpx.nr_emailsubject, QStringLiteral("Uw factuur"));
    r.set(nrpx.nr_emailsubject_fr, QStringLiteral("Votre facture"));
    r.set(nrpx.nr_emailbody, QStringLiteral("Beste klant,\nIn bijlage vindt u uw factuur."));
    r.set(nrpx.nr_emailbody_fr, QStringLiteral("Cher client,\nVeuillez trouver votre facture en annexe."));
    n.appendRecord(r);
}

} // namespace orv::printing::test
