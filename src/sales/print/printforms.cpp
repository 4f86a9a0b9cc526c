/*
 * The forms that print sales documents: invoices and credit notes, delivery notes, and copies from
 * the history. Each form fills its choices from the settings, its parameters and the customer, and
 * its ok method has the document read into a DocumentPrint. SalesPrintForm::printDocument then
 * sets the values, tables and functions the layout uses, opens the rows as a session cursor and
 * runs the print. The range forms do this once per number found, reading header fields from the
 * work area the print functions leave positioned; only the invoice and delivery-note forms mark a
 * document as printed.
 */
#include "sales/print/printforms.h"

#include "framework/keyinput.h"
#include "masterdata/codetables.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/report/format.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"
#include "routines/numbering.h"
#include "sales/module.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QLabel>

namespace orv::sales::print {

using namespace ui::layout;
using framework::keyBox;
using schema::f_fhhpx;
using schema::f_hfpx;
using schema::f_hlpx;
using schema::klpx;
using session::ms;
using session::msys;

// One shared instance, because bind recognises the choice fields by the address of this table.
const PrintChoiceFields& printChoiceFields()
{
    static const PrintChoiceFields fields;
    return fields;
}

namespace {

// Set while the program loads; the function-local static behind it is built on first use, so the
// order in which source files are initialised does not matter.
const auto& vars = printChoiceFields();

std::vector<ui::ComboBox::Item> descriptionChoices()
{
    // The values are the numbers of the Description enum, which printChoices passes on unchanged.
    return {{QStringLiteral("Omschrijving afdrukken"), Value(Decimal(1))},
            {QStringLiteral("Artikelcode afdrukken"), Value(Decimal(2))},
            {QStringLiteral("Omschrijving + Artcode afdruk."), Value(Decimal(3))}};
}

// A number box as the range takes it: the numeric value, 0 when empty.
int numberOf(const QString& typed)
{
    // Leading zeros are accepted, so "00000120" gives 120. Text that is no number or does not fit
    // an int gives 0, the same as an empty box.
    bool ok = false;
    const int n = text::trim(typed).toInt(&ok);
    return ok ? n : 0;
}

QString eightDigits(int n)
{
    // The numbers are compared as text in the query, and equal length makes that order the numeric
    // one: "00000099" comes before "00000100".
    return QString::number(n).rightJustified(8, u'0');
}

// The numbers of a range that hold a document of the kind, ascending: a wide range costs one query, not a
// seek per number.
template <class Table>
std::vector<QString> numbersIn(data::DataSession& session, const Table& table, const data::TextField& kindField,
                               const data::TextField& numberField, const QString& kind, int from, int to)
{
    std::vector<QString> out;
    // An empty first box arrives as 0 and selects nothing, instead of everything up to the last
    // number.
    if (from <= 0)
        return out;
    data::Query q(session.database());
    auto h = q.from(table);
    q.where(h.col(kindField) == Value(kind) && h.col(numberField) >= Value(eightDigits(from))
            && h.col(numberField) <= Value(eightDigits(to)))
        .orderBy(h.col(numberField));
    auto rows = q.run(QStringLiteral("_reeks"));
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        // The text comparison can also let through values that are not eight digits, which are
        // dropped below. Comparing with the last number taken is enough to find duplicates, as the
        // rows come in ascending order.
        const QString n = text::trim(rows->current()[numberField]);
        // A document transferred twice has two history headers: it is printed once.
        if (n.size() == 8 && std::all_of(n.begin(), n.end(), [](QChar c) { return c.isDigit(); })
            && (out.empty() || out.back() != n))
            out.push_back(n);
    }
    return out;
}

// The first argument of a print form: a number, or the key of its document (the kind before the number).
QString numberArgument(const Value& v)
{
    // An argument that is not text counts as none, and the form then opens with empty boxes.
    if (v.type() != ValueType::Text)
        return {};
    QString s = text::trim(v.text());
    // Nine characters starting with a letter are a document key: "F00001234" becomes "00001234".
    if (s.size() == 9 && s.at(0).isLetter())
        s = s.mid(1);
    // Empty stays empty and is not filled with zeros, because the init methods test for an empty
    // number.
    return s.isEmpty() ? s : routines::NullLead(s, 8);
}

// The VAT table flattened row by row, six entries a row: tFakBTW(r, c) is entry (r - 1) * 6 + c.
std::vector<Value> flatten(const std::vector<VatTableRow>& table)
{
    std::vector<Value> out;
    // The totals' VAT, row 6 and column 4, becomes entry (6 - 1) * 6 + 4 = 34.
    for (const auto& row : table)
        out.insert(out.end(), row.begin(), row.end());
    return out;
}

QString picture(std::span<const Value> args, size_t i, const char* fallback)
{
    // The fallback also serves when the argument is there but is not text.
    return i < args.size() && args[i].type() == ValueType::Text ? args[i].text() : QString::fromLatin1(fallback);
}

// The archive copy's description of a printed document.
printing::ArchiveEntry archiveEntryOf(data::DataSession& session, const QString& kind, const QString& number,
                                      const DocumentPrint& print, const QDate& date, const QString& journal)
{
    printing::ArchiveEntry e {kind, number, text::trim(print.customer), {}, date, text::trim(journal), print.totalIncl};
    auto& k = session.select(klpx);
    data::SavedState keep(k);
    k.setOrder(klpx.code);
    // Customer codes are sought padded to six characters. Without a match the entry keeps its code
    // and an empty name.
    if (!e.relation.isEmpty() && k.seek(e.relation.leftJustified(6), true))
        e.relationName = text::trim(k[klpx.kl_nam]);
    return e;
}

} // namespace

// ---------------------------------------------------------------- the shared base

SalesPrintForm::SalesPrintForm(QString name) : PrintForm(std::move(name)), choices(printChoiceFields())
{
    // Sets the common defaults; the constructors of the derived forms run afterwards and put their
    // own settings over them.
    startChoices();
    setMinimumWidth(560);
}

void SalesPrintForm::startChoices()
{
    // A fresh record, so that nothing chosen for an earlier document stays behind when a kept form
    // is shown again.
    choices = data::Record(printChoiceFields());
    // Without an open database the built-in defaults of PrintSettings apply.
    settings = session::app().hasDatabase() ? PrintSettings::fromSystem() : PrintSettings();
    choices.set(vars.AfdArt, Decimal(1));
    choices.set(vars.AfdPr, true);
    choices.set(vars.AfdDat, clock::today());
}

std::unique_ptr<ui::Binding> SalesPrintForm::bind(const ui::FieldRef& field)
{
    // Only fields of the choice table are handled here; those of other tables go to the base form.
    if (field.table != &printChoiceFields())
        return PrintForm::bind(field);
    const int i = field.index;
    // The functions go through the form to its choices on every call, so the controls stay bound
    // when startChoices replaces the record.
    return std::make_unique<ui::FunctionBinding>([this, i] { return choices.value(i); },
                                                 [this, i](const Value& v) { choices.setValue(i, v); }, &field.def());
}

PrintChoices SalesPrintForm::printChoices() const
{
    PrintChoices c;
    const int choice = static_cast<int>(choices[vars.AfdArt].toInt());
    // A stored setting outside 1 to 3 falls back to the description alone.
    c.description = choice >= 1 && choice <= 3 ? choice : 1;
    c.prices = choices[vars.AfdPr];
    return c;
}

void SalesPrintForm::takeCustomer(const QString& customer, bool copiesToo)
{
    auto& k = session().select(klpx);
    data::SavedState keep(k);
    k.setOrder(klpx.code);
    // An empty or unknown customer leaves the choices and the number of copies as they are.
    if (text::trim(customer).isEmpty() || !k.seek(text::trim(customer).leftJustified(6), true))
        return;
    choices.set(vars.pv_form, k[klpx.kl_form]);
    // A customer without a number of copies keeps the form's own, so the count does not drop to 0.
    if (copiesToo && k[klpx.kl_cop] > Decimal())
        copies = static_cast<int>(k[klpx.kl_cop].toInt());
}

// Prints one document that was already read and tells whether the run succeeded. The caller sets
// the archive entry beforehand and decides about marking and closing afterwards.
bool SalesPrintForm::printDocument(const DocumentPrint& print, CursorKind kind, const QString& numberName,
                                   const QString& number, const QString& tableName, const QHash<QString, Value>& extra)
{
    values = layoutValues(print, printChoices(), numberName, number, choices[vars.AfdDat], choices[vars.pv_form]);
    // The extra values go in last and replace those of the same name: the history form blanks
    // Munt2 this way.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        values.insert(it.key(), it.value());
    // Cleared first, so that no table of the previous document in a range remains.
    arrays.clear();
    arrays.insert(tableName, flatten(print.vat));
    if (kind == CursorKind::Invoice)
        arrays.insert(QStringLiteral("tFakBTW2"), flatten(print.vat2));
    // The function below is stored in the form and can outlive the print passed in, so it captures
    // copies and no references.
    const std::vector<VatTableRow> table = print.vat;
    const QString language = print.language.toUpper();
    const QString lowerTable = tableName.toLower();
    routines = [table, language, lowerTable](const QString& name, std::span<const Value> args) -> std::optional<Value> {
        const QString n = name.toLower();
        // tFakBTW(row, column) of the VAT table.
        if (n == lowerTable && args.size() == 2) {
            // A negative argument becomes a very large unsigned number and fails the range test,
            // as 0 does. Outside the table the answer is empty text, so a layout may ask for rows
            // a document does not have.
            const auto r = static_cast<size_t>(args[0].number().toInt());
            const auto c = static_cast<size_t>(args[1].number().toInt());
            if (r >= 1 && r <= table.size() && c >= 1 && c <= 6)
                return table[r - 1][c - 1];
            return Value(QString());
        }
        // BtwKolom(column [, picture]): the column over every row with a code, one line each, so that the
        // summary grows with the codes.
        if (n == u"btwkolom" && !args.empty()) {
            const auto c = static_cast<size_t>(args[0].number().toInt());
            if (c < 1 || c > 6)
                return Value(QString());
            QStringList lines;
            // The totals row is not among these rows. A document with two codes gives two lines,
            // which stay level across columns because each column walks the same rows.
            for (int r : vatCodeRows(table)) {
                const Value& v = table[static_cast<size_t>(r - 1)][c - 1];
                // Amounts take the picture given or the default one; the code and the rate text go
                // out as they are.
                lines << (v.type() == ValueType::Number ? report::formatValue(v, picture(args, 1, "#,##0.00"))
                                                        : v.text());
            }
            return Value(lines.join(u'\n'));
        }
        // Kt(Dutch, French, English, German): the text in the customer's language, Dutch when it has none.
        if (n == u"kt" && !args.empty()) {
            // The position of the text in the call: F takes the second, E the third, D the fourth.
            // When that argument is missing or empty, the first one is used.
            const size_t at = language == u"F" ? 1 : language == u"E" ? 2 : language == u"D" ? 3 : 0;
            const QString t = at < args.size() ? args[at].text() : QString();
            return Value(t.isEmpty() ? args[0].text() : t);
        }
        // No value means the name is not one of these functions, which differs from an empty
        // answer.
        return std::nullopt;
    };
    oemail.klt = print.customer;
    // A file of the document proposes its kind and number as its name.
    const bool credit = extra.value(QStringLiteral("Soort")).text() == u"K";
    // Credit note 00001234 gives "kredietnota_00001234". A delivery note passes no Soort and is
    // told apart by the cursor kind.
    documentName = (kind == CursorKind::DeliveryNote ? QStringLiteral("leveringsbon_")
                        : credit                     ? QStringLiteral("kredietnota_")
                                                     : QStringLiteral("factuur_"))
        + number;
    const QString alias = kind == CursorKind::Invoice ? QStringLiteral("fakt2") : QStringLiteral("lvbon2");
    // The session takes over the cursor under its alias. It is closed again below, so that the
    // next document of a range can use the same alias.
    data::Cursor& cursor = session().addCursor(makeCursor(print.rows, kind, alias));
    // Switched off during the run and put back after it, so that a range can go on after its first
    // document; the ok methods look at the setting when they are done.
    const bool keepOpen = sluiten;
    sluiten = false;
    const bool made = printRun(cursor);
    sluiten = keepOpen;
    session().close(alias);
    return made;
}

// ---------------------------------------------------------------- invoices and credit notes

InvoicePrintForm::InvoicePrintForm() : SalesPrintForm(QStringLiteral("prtfak"))
{
    setCaption(QStringLiteral("Afdrukken Facturen"));
    // The kind is fixed when the form is built: the labels, the lookup filter and the keys sought
    // all depend on it.
    kind = lastInvoiceKind();
    startInvoiceChoices();
    // Offered after every saved invoice: built once, shown again for the next.
    setKeptForReuse(true);
}

// The part of the start values that belongs to invoices, shared by the constructor and renew so
// that both begin alike.
void InvoicePrintForm::startInvoiceChoices()
{
    rapport = QStringLiteral("factuur");
    bestandscode = QStringLiteral("FAK");
    allowemail = true;
    sel_vanfak.clear();
    sel_totfak.clear();
    // Without a database the printing defaults of the base stay in place.
    if (session::app().hasDatabase()) {
        printcopies = !msys()[ms.ms_percopie];
        printheader = msys()[ms.ms_hdfak];
        choices.set(vars.AfdArt, msys()[ms.ms_fkafd]);
    }
}

bool InvoicePrintForm::renew()
{
    // The boxes of the numbers are built for the kind of document: of another kind, a new form is built.
    if (kind != lastInvoiceKind() || !PrintForm::renew())
        return false;
    // In this order, because startChoices sets the description choice to 1 and startInvoiceChoices
    // then puts the system setting in its place.
    startChoices();
    startInvoiceChoices();
    return true;
}

Node InvoicePrintForm::selections()
{
    // Copied into the lookup functions below, which therefore keep the letter the form was built
    // for.
    const QString letter = kind;
    auto number = [this, letter](QString& value, const char* name) {
        return keyBox(f_hfpx.hf_nr, f_hfpx.code, session(), value)
            .zeroFill(8)
            .lookup(QStringLiteral("serfact"))
            .with([letter](framework::KeyInput& k) {
                k.tableGroep = [letter] { return letter; };
                k.tableGroepOpzform = [letter] { return letter; };
                k.filter = QStringLiteral("hf_doc = '%1'").arg(letter);
            })
            .name(QString::fromLatin1(name));
    };
    const bool invoices = kind != u"K";
    return Form {
        {invoices ? "Van factuur" : "Van kredietnota", number(sel_vanfak, "sel_vanfak").onChange([this] {
             // Typing the first number fetches that customer's form choice and copies. The
             // header's state is saved around the seek, which changes the order and the position.
             auto& h = session().select(f_hfpx);
             data::SavedState keep(h);
             h.setOrder(f_hfpx.code);
             if (h.seek(kind + routines::NullLead(sel_vanfak, 8), true))
                 takeCustomer(h[f_hfpx.hf_klt], true);
             refreshControls();
         })},
        {invoices ? "Tot factuur" : "Tot kredietnota", number(sel_totfak, "sel_totfak")},
        {"", ui::optionGroup(vars.AfdArt, descriptionChoices(), true).name(QStringLiteral("AfdArt"))},
        {"", ui::check(vars.pv_form, QStringLiteral("'Voor waar en ..'")).name(QStringLiteral("pv_form"))},
    };
}

bool InvoicePrintForm::init()
{
    // A second argument prints at once: true to the stored output, a file name into that file.
    directcloseparameter = !parameter(1).isNull() && !parameter(1).isEmpty();
    // A number passed in fills both boxes, making a range of one document.
    sel_vanfak = sel_totfak = numberArgument(parameter(0));
    // Done before the base init, so that the customer's form choice and copies are already set
    // when it runs.
    if (!sel_vanfak.isEmpty() && session::app().hasDatabase()) {
        auto& h = session().select(f_hfpx);
        h.setOrder(f_hfpx.code);
        if (h.seek(kind + sel_vanfak, true))
            takeCustomer(h[f_hfpx.hf_klt], true);
    }
    return PrintForm::init();
}

bool InvoicePrintForm::ok()
{
    const int from = numberOf(sel_vanfak);
    // An empty or smaller last number prints the first alone: 120 with an empty box gives the
    // range 120 to 120.
    const int to = std::max(from, numberOf(sel_totfak));
    bool any = false;
    bool failed = false;
    for (const QString& number : numbersIn(session(), f_hfpx, f_hfpx.hf_doc, f_hfpx.hf_nr, kind, from, to)) {
        // Called with its default store argument, so that reading the invoice also writes an empty
        // date and the rate into its header.
        const DocumentPrint p = invoicePrint(session(), settings, printChoices(), kind, number);
        if (!p.found)
            continue;
        any = true;
        // The payment terms and the date are read from the header the call above left positioned;
        // moving that work area in between would give the due date of another invoice.
        const QDate due = masterdata::dueDate(session().database(), session().select(f_hfpx)[f_hfpx.hf_bvw],
                                              session().select(f_hfpx)[f_hfpx.hf_dat]);
        // Must be set before printDocument, which starts the run. The kind code keeps credit notes
        // apart from invoices.
        archiveEntry
            = archiveEntryOf(session(), kind == u"K" ? QStringLiteral("VKN") : QStringLiteral("VKF"), number, p,
                             session().select(f_hfpx)[f_hfpx.hf_dat], session().select(f_hfpx)[f_hfpx.hf_dagboek]);
        const bool made
            = printDocument(p, CursorKind::Invoice, QStringLiteral("FakNr"), number, QStringLiteral("tFakBTW"),
                            {{QStringLiteral("Soort"), Value(kind)}, {QStringLiteral("VervalDatum"), Value(due)}});
        // Only a document handed to the printer without an error counts as printed.
        if (made && output_type == printing::PrinterOutput)
            markInvoicePrinted(session(), kind, number);
        // A failed document does not stop the range; the failure is kept for the result.
        failed = failed || !made;
    }
    // Closing waits until the whole range is done, and the form stays open when no document was
    // found.
    if (any && sluiten)
        requestClose();
    return any && !failed;
}

// ---------------------------------------------------------------- delivery notes

DeliveryNotePrintForm::DeliveryNotePrintForm() : SalesPrintForm(QStringLiteral("prtlvb"))
{
    setCaption(QStringLiteral("Afdrukken leveringsbon"));
    rapport = QStringLiteral("levbon");
    bestandscode = QStringLiteral("LVB");
    allowemail = true;
    // The system settings replace the base choices for description and prices; a customer's own
    // preference can still change the prices in init.
    if (session::app().hasDatabase()) {
        printheader = msys()[ms.ms_hdlvb];
        choices.set(vars.AfdArt, msys()[ms.ms_lvafd]);
        choices.set(vars.AfdPr, msys()[ms.ms_levbpr]);
    }
}

Node DeliveryNotePrintForm::selections()
{
    return Form {
        {"Nr leveringsbon",
         keyBox(f_hlpx.hl_nrl, f_hlpx.code, session(), LvbNr)
             .zeroFill(8)
             .lookup(QStringLiteral("serlevb"))
             .with([](framework::KeyInput& k) { k.upperCase = true; })
             .name(QStringLiteral("LvbNr"))
             .onChange([this] {
                 // The delivery-note key is the number alone, without a letter for the kind. The
                 // customer's copies are not taken over here.
                 auto& h = session().select(f_hlpx);
                 data::SavedState keep(h);
                 h.setOrder(f_hlpx.code);
                 if (h.seek(routines::NullLead(LvbNr, 8), true))
                     takeCustomer(h[f_hlpx.hl_klt], false);
                 refreshControls();
             })},
        {"Datum afdruk", ui::date(vars.AfdDat).name(QStringLiteral("AfdDat"))},
        {"", ui::optionGroup(vars.AfdArt, descriptionChoices(), true).name(QStringLiteral("AfdArt"))},
        {"", ui::check(vars.AfdPr, QStringLiteral("Prijzen")).name(QStringLiteral("AfdPr"))},
        {"", ui::check(vars.pv_form, QStringLiteral("' Voor waar en ..'")).name(QStringLiteral("pv_form"))},
    };
}

bool DeliveryNotePrintForm::init()
{
    // Any second argument that is not empty makes the form print at once.
    directcloseparameter = !parameter(1).isNull() && !parameter(1).isEmpty();
    LvbNr = numberArgument(parameter(0));
    if (!LvbNr.isEmpty() && session::app().hasDatabase()) {
        auto& h = session().select(f_hlpx);
        h.setOrder(f_hlpx.code);
        if (h.seek(LvbNr, true)) {
            // Copied out of the header record before other work areas are selected.
            const QString customer = h[f_hlpx.hl_klt];
            takeCustomer(customer, false);
            // Code "G" switches the prices off and any other code switches them on; a blank one
            // keeps the system setting.
            auto& k = session().select(klpx);
            k.setOrder(klpx.code);
            // The customer's price preference, once at opening.
            if (k.seek(text::trim(customer).leftJustified(6), true) && !text::trim(k[klpx.kl_vznpr]).isEmpty())
                choices.set(vars.AfdPr, text::trim(k[klpx.kl_vznpr]) != u"G");
        }
    }
    return PrintForm::init();
}

bool DeliveryNotePrintForm::ok()
{
    const DocumentPrint p = deliveryNotePrint(session(), settings, printChoices(), LvbNr);
    if (!p.found)
        return false;
    // The refusal is shown and the form stays open, so that another number can be given.
    if (!p.refusal.isEmpty()) {
        ui::showMessage(p.refusal);
        return false;
    }
    // The number filled to eight digits, as used for the seek, the archive, the file name and the
    // mark.
    const QString number = routines::NullLead(text::trim(LvbNr), 8);
    {
        // In a block of its own, so that the saved state of the header ends before the print
        // starts. A header that is not found gives an empty date.
        auto& h = session().select(f_hlpx);
        data::SavedState keep(h);
        h.setOrder(f_hlpx.code);
        const QDate date = h.seek(number, true) ? h[f_hlpx.hl_dat] : QDate();
        archiveEntry = archiveEntryOf(session(), QStringLiteral("LVB"), number, p, date, QString());
    }
    const bool made
        = printDocument(p, CursorKind::DeliveryNote, QStringLiteral("LvbNr"), number, QStringLiteral("tVznBTW"));
    // A preview or a file leaves the note unmarked, and so does a print that failed.
    if (made && output_type == printing::PrinterOutput)
        markDeliveryNotePrinted(session(), number);
    if (sluiten)
        requestClose();
    return made;
}

// ---------------------------------------------------------------- re-print from the history

HistoryPrintForm::HistoryPrintForm() : SalesPrintForm(QStringLiteral("prtherfk"))
{
    setCaption(QStringLiteral("Herafdrukken Facturen"));
    rapport = QStringLiteral("factuur2");
    bestandscode = QStringLiteral("FAK");
    allowemail = false;
    // Fixed at one: this form calls takeCustomer without the customer's number of copies.
    copies = 1;
    // The text printed on the copy. The user can change it, and a French-speaking customer gets
    // the French version in fromNumberChanged.
    choices.set(vars.Tekst, QStringLiteral("Kopie op aanvraag van de klant"));
    choices.set(vars.Soort, QStringLiteral("F"));
    if (session::app().hasDatabase()) {
        printcopies = !msys()[ms.ms_percopie];
        printheader = msys()[ms.ms_hdfak];
        choices.set(vars.AfdArt, msys()[ms.ms_fkafd]);
    }
}

Node HistoryPrintForm::selections()
{
    auto number = [this](QString& value, const char* name) {
        return keyBox(f_fhhpx.fhh_nr, f_fhhpx.code, session(), value)
            .zeroFill(8)
            .lookup(QStringLiteral("serfact2"))
            .with([this](framework::KeyInput& k) {
                // These functions read the kind each time they are called and follow a change by
                // themselves. The filter is a finished text, which is why chooseKind writes it
                // again.
                k.tableGroep = [this] { return kind; };
                k.tableGroepOpzform = [this] { return kind; };
                k.filter = QStringLiteral("fhh_doc = '%1'").arg(kind);
            })
            .name(QString::fromLatin1(name));
    };
    return Form {
        {"Soort",
         ui::combo(vars.Soort,
                   {{QStringLiteral("Factuur"), Value(QStringLiteral("F"))},
                    {QStringLiteral("Kredietnota"), Value(QStringLiteral("K"))}})
             .name(QStringLiteral("soort"))
             .onLeave([this] { chooseKind(choices[vars.Soort]); })},
        {"Van factuur", number(sel_vanfak, "sel_vanfak").onChange([this] { fromNumberChanged(); })},
        {"Tot factuur", number(sel_totfak, "sel_totfak")},
        {"", ui::optionGroup(vars.AfdArt, descriptionChoices(), true).name(QStringLiteral("AfdArt"))},
        {"", ui::check(vars.pv_form, QStringLiteral("'Voor waar en ..'")).name(QStringLiteral("pv_form"))},
        {"Afdrukken tekst", ui::text(vars.Tekst).name(QStringLiteral("tekst"))},
    };
}

void HistoryPrintForm::chooseKind(const QString& chosen)
{
    // Everything but K counts as an invoice, and the choice field is set to the same letter so
    // that the combo and the kind agree.
    kind = text::trim(chosen) == u"K" ? QStringLiteral("K") : QStringLiteral("F");
    choices.set(vars.Soort, kind);
    const bool invoices = kind == u"F";
    // The labels are found by their text, in the wording of either kind, and remembered for later
    // calls. Changing the wording in selections without changing it here would leave them unfound.
    if (!fromLabel_ || !toLabel_) {
        for (QLabel* l : findChildren<QLabel*>()) {
            if (l->text() == u"Van factuur" || l->text() == u"Van kredietnota")
                fromLabel_ = l;
            if (l->text() == u"Tot factuur" || l->text() == u"Tot kredietnota")
                toLabel_ = l;
        }
    }
    if (fromLabel_)
        fromLabel_->setText(invoices ? QStringLiteral("Van factuur") : QStringLiteral("Van kredietnota"));
    if (toLabel_)
        toLabel_->setText(invoices ? QStringLiteral("Tot factuur") : QStringLiteral("Tot kredietnota"));
    // The lookup of both boxes lists documents of the kind.
    for (const char* name : {"sel_vanfak", "sel_totfak"})
        if (auto* k = dynamic_cast<framework::KeyInput*>(control(QString::fromLatin1(name))))
            k->filter = QStringLiteral("fhh_doc = '%1'").arg(kind);
    refreshControls();
}

void HistoryPrintForm::fromNumberChanged()
{
    auto& h = session().select(f_fhhpx);
    data::SavedState keep(h);
    h.setOrder(f_fhhpx.code);
    if (h.seek(kind + routines::NullLead(sel_vanfak, 8), true)) {
        const QString customer = h[f_fhhpx.fhh_klt];
        takeCustomer(customer, false);
        auto& k = session().select(klpx);
        k.setOrder(klpx.code);
        // The customer is sought again for the language, since takeCustomer hands back only the
        // choices it sets.
        if (k.seek(text::trim(customer).leftJustified(6), true) && text::trim(k[klpx.kl_t]) == u"F")
            choices.set(vars.Tekst, QStringLiteral("Copie sur demande du client"));
    }
    // Any change of the first number pulls the last one along, so a range is widened after the
    // first number is in.
    sel_totfak = sel_vanfak;
    refreshControls();
}

bool HistoryPrintForm::init()
{
    const Value first = parameter(0);
    // Here the first argument is the kind and the second the number, unlike in the other two
    // forms.
    if (first.type() == ValueType::Text && !text::trim(first.text()).isEmpty()) {
        kind = text::trim(first.text()) == u"K" ? QStringLiteral("K") : QStringLiteral("F");
        sel_vanfak = sel_totfak = numberArgument(parameter(1));
    }
    choices.set(vars.Soort, kind);
    if (!sel_vanfak.isEmpty() && session::app().hasDatabase()) {
        auto& h = session().select(f_fhhpx);
        h.setOrder(f_fhhpx.code);
        if (h.seek(kind + sel_vanfak, true)) {
            takeCustomer(h[f_fhhpx.fhh_klt], false);
        } else {
            // An unknown number is reported and the form falls back to empty boxes for invoices.
            ui::showMessage(QStringLiteral("Onbekende factuur"));
            sel_vanfak.clear();
            sel_totfak.clear();
            kind = QStringLiteral("F");
            choices.set(vars.Soort, kind);
        }
    }
    const bool shown = PrintForm::init();
    // Called once the kind is settled, because the unknown number above may have changed it; it
    // brings the labels and both lookup filters in line.
    chooseKind(kind);
    return shown;
}

bool HistoryPrintForm::ok()
{
    const int from = numberOf(sel_vanfak);
    const int to = numberOf(sel_totfak);
    // Both numbers are required here, whereas the invoice form accepts an empty last one.
    if (from == 0 || to == 0) {
        ui::showMessage(QStringLiteral("Gelieve eerst de nummers in te geven!"));
        return false;
    }
    bool any = false;
    bool failed = false;
    for (const QString& number :
         numbersIn(session(), f_fhhpx, f_fhhpx.fhh_doc, f_fhhpx.fhh_nr, kind, from, std::max(from, to))) {
        const DocumentPrint p = historyPrint(session(), settings, printChoices(), kind, number);
        if (!p.found)
            continue;
        // A refused document is reported and skipped and the range goes on. It does not count as
        // printed, so a range with nothing but refusals returns false.
        if (!p.refusal.isEmpty()) {
            ui::showMessage(p.refusal);
            continue;
        }
        any = true;
        // Read from the history header that historyPrint left positioned, so it has to follow that
        // call.
        const QDate due = masterdata::dueDate(session().database(), session().select(f_fhhpx)[f_fhhpx.fhh_bvw],
                                              session().select(f_fhhpx)[f_fhhpx.fhh_dat]);
        // The print stands before the "or" on purpose: with the earlier failure first, the short
        // circuit would skip every document after a failed one. The history itself is not marked
        // afterwards.
        failed = !printDocument(p, CursorKind::Invoice, QStringLiteral("FakNr"), number, QStringLiteral("tFakBTW"),
                                {{QStringLiteral("Tekst"), Value(text::trim(choices[vars.Tekst]))},
                                 {QStringLiteral("Munt2"), Value(QString())},
                                 {QStringLiteral("Soort"), Value(kind)},
                                 {QStringLiteral("VervalDatum"), Value(due)}})
            || failed;
    }
    if (any && sluiten)
        requestClose();
    // True when at least one document was printed and none of them failed.
    return any && !failed;
}

} // namespace orv::sales::print
