/*
 * Three print forms share one pattern: the constructor sets caption, report and defaults, init()
 * takes over the caller's parameters, and ok() builds a cursor, lets the base class run the report
 * and then deals with the result. Confirmations run as one list over a range of orders, the order
 * print makes a separate run per order, and labels are generated rows that come from no table.
 * Marking orders as confirmed or printed follows a successful run and depends on where the output
 * went. The cursors pass through the session, which holds them while the report runs.
 */
#include "orders/prints.h"

#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "orders/choices.h"
#include "orders/rules.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/session.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"
#include "routines/numbering.h"
#include "routines/translation.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "session/app.h"
#include "session/systemsettings.h"

namespace orv::orders {

using namespace ui::layout;
using namespace orv::schema;

namespace {

// Short name for the one shared table of choice fields. It supplies field definitions only; the
// values entered live in the choices member of each form. OrderPrint::init() has a local c that
// hides it.
const OrderChoices& c = orderChoices();

// A label number: a number without thousands separators.
ui::ControlSpec plain(ui::FieldRef field)
{
    // The cast guards the setting: a control that is not a TextBox keeps its defaults instead of
    // failing.
    return ui::number(field).editWhen(ui::EditWhen::Always).configure([](ui::Control& box) {
        if (auto* b = dynamic_cast<ui::TextBox*>(&box))
            b->thousands = false;
    });
}

// Kt(language, Dutch, French, English, German): each order's texts in its customer's language.
report::ScriptEvaluator::Routines customerTexts()
{
    // An empty result means that this routine does not answer the call: another name, or fewer
    // than two arguments. The name is compared without regard to case. Texts left out at the end
    // become empty strings, so a call with a language, a Dutch and a French text passes empty
    // English and German texts to Kt.
    return [](const QString& name, std::span<const Value> args) -> std::optional<Value> {
        if (name.compare(QLatin1StringView("kt"), Qt::CaseInsensitive) != 0 || args.size() < 2)
            return std::nullopt;
        // This local lambda does not get in the way of text::trim below, because a name in front
        // of :: is looked up only among namespaces and types.
        const auto text = [&](std::size_t i) { return i < args.size() ? args[i].text() : QString(); };
        return Value(orv::routines::Kt(text::trim(text(0)), text(1), text(2), text(3), text(4)));
    };
}

} // namespace

// ---------------------------------------------------------------- prtord2

ConfirmationPrint::ConfirmationPrint() : ListPrintForm(QStringLiteral("prtord2")), choices(orderChoices())
{
    setCaption(QStringLiteral("Afdruk orders"));
    rapport = QStringLiteral("OrdBevLS");
    bestandscode = QStringLiteral("ORD");
    allowemail = true;
    printheader = true;
    // The form opens limited to unprinted orders; ok() passes this tick on as unconfirmedOnly.
    choices.set(c.nafdruk, true);
    const auto upper = [](framework::KeyInput& k) { k.upperCase = true; };
    // Both ends of the range get the same key box. The value is taken by reference and must
    // outlive the box, so pass a member such as vanorder, not a local string.
    auto orderKey = [this, upper](QString& value, const char* name) {
        return framework::keyBox(f_ordpx.or_cod, f_ordpx.code, session(), value)
            .zeroFill(8)
            .lookup(QStringLiteral("serord"))
            .dataForm(QStringLiteral("order"))
            .with(upper)
            .name(QString::fromLatin1(name));
    };
    Node page = Column {
        Form {
            {"Klant",
             Row {framework::keyBox(klpx.kl_cod, klpx.code, session(), klant)
                      .zeroFill(6)
                      .lookup(QStringLiteral("serklt"))
                      .dataForm(QStringLiteral("klanten"))
                      .describe(QStringLiteral("kl_nam"), QStringLiteral("kl_nam"))
                      .with(upper)
                      .name(QStringLiteral("klant")),
                  framework::description(klpx.kl_nam).name(QStringLiteral("kl_nam"))}},
            {"Van order", orderKey(vanorder, "vanorder")},
            {"Tot order", orderKey(totorder, "totorder")},
            {"",
             ui::check(c.nafdruk, QStringLiteral("Enkel de niet afgedrukte orders")).editWhen(ui::EditWhen::Always)},
        },
        Stretch {},
    };
    listTypes = {{QStringLiteral("Afdruk orders"), page}};
    routines = customerTexts();
}

// A given order fills both ends of the range, which ok() later recognises as a single order. The
// parameters are stored before the base init() runs. An empty parameter leaves its field as it
// was.
bool ConfirmationPrint::init()
{
    const QString order = text::trim(parameter(0).text());
    const QString customer = text::trim(parameter(1).text());
    if (!order.isEmpty()) {
        vanorder = order;
        totorder = order;
    }
    if (!customer.isEmpty())
        klant = customer;
    return ListPrintForm::init();
}

// Choice fields are recognised by the address of their table, so the comparison works only with
// the single object that orderChoices() returns. Other fields go to the base class.
std::unique_ptr<ui::Binding> ConfirmationPrint::bind(const ui::FieldRef& field)
{
    return field.table == &orderChoices() ? bindChoice(choices, field) : ListPrintForm::bind(field);
}

// Pending input is written first; if that fails nothing is selected or printed. The result is that
// of the list run, even when some orders could not be marked afterwards.
bool ConfirmationPrint::ok()
{
    if (!writebuffer())
        return false;
    ConfirmationSelection s;
    s.customer = klant;
    s.from = vanorder;
    s.to = totorder;
    s.unconfirmedOnly = choices[c.nafdruk];
    data::Cursor& rows = session().addCursor(confirmationRows(session(), s));
    // The addressee of a mail: the customer chosen, or that of the one order of the range.
    oemail.reset();
    // Two empty ends are equal too, but mean no limit rather than one order, hence the first test.
    // Ends that differ only in surrounding spaces count as the same order.
    const bool oneOrder = !text::trim(s.from).isEmpty() && text::trim(s.from) == text::trim(s.to);
    rows.goTop();
    // The first row can stand for the whole run only when one customer or one order was asked for.
    // A wider range, or an empty result, leaves the addressee reset.
    if ((!text::trim(s.customer).isEmpty() || oneOrder) && !rows.eof())
        oemail.klt = text::trim(rows.value(QStringLiteral("or_klt")).text());
    const bool printed = listRun();
    // Only a confirmation that went out marks its order: a failed or cancelled run leaves them unconfirmed.
    if (printed && (output_type == printing::PrinterOutput || output_type == printing::MailOutput)) {
        // The same cursor that was printed is handed over for marking, so the selection is not
        // made a second time. What comes back are the orders that could not be marked, and they go
        // into one warning.
        const QStringList unmarked = markConfirmed(session(), rows, clock::today());
        if (!unmarked.isEmpty())
            ui::showMessage(QStringLiteral("Order %1 werd afgedrukt maar niet als bevestigd gemerkt: %2")
                                .arg(unmarked.join(QStringLiteral(", ")), lockedText),
                            ui::MessageType::Warning);
    }
    return printed;
}

// ---------------------------------------------------------------- prtord

OrderPrint::OrderPrint() : PrintForm(QStringLiteral("prtord"))
{
    setCaption(QStringLiteral("Afdrukken Klantenorders"));
    rapport = QStringLiteral("ordbev");
    bestandscode = QStringLiteral("ORD");
    allowemail = true;
    // The system setting is read only with a database open; without one printheader keeps the
    // value the base class gave it.
    if (session::app().hasDatabase())
        printheader = session::msys()[session::ms.ms_hdord];
    routines = customerTexts();
}

// The single parameter serves for both keys, and its trimmed length decides. For instance 001234
// goes to klantnr, while 12345 is padded to 00012345 and goes to ordernr. An order number of six
// digits must therefore arrive with its leading zeros. Without a parameter both fields stay as
// they are and the focus goes to the order number.
bool OrderPrint::init()
{
    // Six characters are a customer's code; anything else an order number.
    const QString given = text::trim(parameter(0).text());
    if (given.size() == 6)
        klantnr = given;
    else if (!given.isEmpty())
        ordernr = orv::routines::NullLead(given, 8);
    if (!PrintForm::init())
        return false;
    // The lookup uses the names given to the key boxes in selections(); renaming a box there means
    // changing it here. A name that is not found leaves the focus alone.
    if (ui::Control* c = control(given.size() == 6 ? QStringLiteral("klantnr") : QStringLiteral("ordernr")))
        focusControl(c);
    return true;
}

ui::layout::Node OrderPrint::selections()
{
    const auto upper = [](framework::KeyInput& k) { k.upperCase = true; };
    return Form {
        {"OrderNr",
         framework::keyBox(f_ordpx.or_cod, f_ordpx.code, session(), ordernr)
             .zeroFill(8)
             .lookup(QStringLiteral("serord"))
             .name(QStringLiteral("ordernr"))},
        {"KlantNummer",
         Row {framework::keyBox(klpx.kl_cod, klpx.code, session(), klantnr)
                  .zeroFill(6)
                  .lookup(QStringLiteral("serklt"))
                  .filterForm(QStringLiteral("filtklant"))
                  .dataForm(QStringLiteral("klanten"))
                  .describe(QStringLiteral("kl_nam"), QStringLiteral("kl_nam"))
                  .with(upper)
                  .name(QStringLiteral("klantnr")),
              framework::description(klpx.kl_nam).name(QStringLiteral("kl_nam"))}},
    };
}

// Returns true as soon as one order of the batch was printed, so a later failure does not undo the
// result. An order that fails does not stop the loop either.
bool OrderPrint::ok()
{
    if (!writebuffer())
        return false;
    const QStringList numbers = ordersToPrint(session(), klantnr, ordernr);
    // Each run prints a cursor of one row; with no order at all the base says that there is nothing to print.
    const auto oneRow = [this](bool row) -> data::Cursor& {
        auto def = std::make_unique<data::CursorDef>(QStringLiteral("crprtord"));
        def->add(QStringLiteral("xx"), data::FieldType::Char, 1);
        auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("crprtord"));
        if (row)
            cursor->append();
        cursor->acceptChanges();
        cursor->goTop();
        return session().addCursor(std::move(cursor));
    };
    if (numbers.isEmpty()) {
        printRun(oneRow(false));
        session().close(QStringLiteral("crprtord"));
        return false;
    }
    values.insert(QStringLiteral("AfdDat"), Value(clock::today()));
    values.insert(QStringLiteral("AfdArt"), Value(Decimal(1)));
    values.insert(QStringLiteral("AfdPr"), Value(true));
    values.insert(QStringLiteral("pv_form"), Value(false));
    values.insert(QStringLiteral("sel_vanfak"), Value(ordernr));
    values.insert(QStringLiteral("sel_totfak"), Value(QString()));
    // One run per order; the form closes after the last.
    const bool closeAfter = sluiten;
    sluiten = false;
    bool made = false;
    QStringList unmarked;
    for (const QString& number : numbers) {
        // The order must be positioned first, since the keys for the other tables are read from
        // its current record. All positions are set again for each order, before its run.
        standOn(f_ordpx, f_ordpx.code, number);
        const data::Record order = session().find(f_ordpx.name())->current();
        standOn(f_kbpx, f_kbpx.code, order[f_ordpx.or_keyboard]);
        // The address key joins customer and address code. The customer is padded to the full
        // field width so that the address code starts at a fixed place: with a width of 8,
        // customer 001234 and address 02 give 001234, two spaces, then 02.
        standOn(f_kapx, f_kapx.adres,
                text::padRight(order[f_ordpx.or_klt], f_kapx.ka_ref.def().width) + text::trim(order[f_ordpx.or_levad]));
        standOn(lwpx, lwpx.lwcod, order[f_ordpx.or_lvw]);
        standOn(bwpx, bwpx.bwcod, order[f_ordpx.or_bvw]);
        standOn(mntpx, mntpx.mntcod, order[f_ordpx.or_munt]);
        standOn(klpx, klpx.code, order[f_ordpx.or_klt]);
        values.insert(QStringLiteral("FakNr"), Value(number));
        // Addressee and document name are set per order, because one batch may hold orders with
        // different customers.
        oemail.klt = text::trim(order[f_ordpx.or_klt]);
        documentName = QStringLiteral("order_") + number;
        const bool printed = printRun(oneRow(true));
        session().close(QStringLiteral("crprtord"));
        made = made || printed;
        // Only an order that reached the printer is marked printed; a file, a preview or a failed run leaves it.
        if (printed && output_type == printing::PrinterOutput && !markPrinted(session(), number))
            unmarked << withoutLeadingZeros(number);
    }
    if (!unmarked.isEmpty())
        ui::showMessage(QStringLiteral("Order %1 werd afgedrukt maar niet als afgedrukt gemerkt: %2")
                            .arg(unmarked.join(QStringLiteral(", ")), lockedText),
                        ui::MessageType::Warning);
    sluiten = closeAfter;
    if (sluiten)
        requestClose();
    return made;
}

// ---------------------------------------------------------------- order_printetiket

LabelPrint::LabelPrint() : ListPrintForm(QStringLiteral("order_printetiket")), choices(orderChoices())
{
    setCaption(QStringLiteral("Afdruk etiket"));
    rapport = QStringLiteral("order_etiket39");
    bestandscode = QStringLiteral("ETK");
    labels = true;
    sluiten = false;
    // Without further input the form asks for numbers 0 to 1 in Code 39. The code choice is kept
    // as text, and kindChosen(), longCode and ok() compare it with the same strings 1, 2 and 3.
    choices.set(c.vannr, Decimal(0));
    choices.set(c.totnr, Decimal(1));
    choices.set(c.code, QStringLiteral("1"));
    // Passed as a condition to the four boxes below, it reads the choice at the time it is called,
    // so they are editable only while code 3 is selected.
    const auto longCode = [this] { return text::trim(choices[c.code]) == QLatin1StringView("3"); };
    Node page = Column {
        Form {
            {"Ordernr", ui::text(c.ordernr).readOnly()},
            {"Van nr", plain(c.vannr)},
            {"Tot nr", plain(c.totnr)},
            {"Vrije tekst", ui::text(c.vrije_tekst).editWhen(ui::EditWhen::Always)},
            {"Code",
             ui::optionGroup(c.code,
                             {{QStringLiteral("Code 39"), Value(QStringLiteral("1"))},
                              {QStringLiteral("Code 128"), Value(QStringLiteral("2"))},
                              {QStringLiteral("Code 128 (25)"), Value(QStringLiteral("3"))}})
                 .editWhen(ui::EditWhen::Always)
                 .name(QStringLiteral("code"))
                 .onChange([this] { kindChosen(); })},
            {"",
             Row {ui::text(c.productnr).upper().editWhen(ui::EditWhen::Always).editOnlyIf(longCode),
                  ui::text(c.editienr).upper().editWhen(ui::EditWhen::Always).editOnlyIf(longCode),
                  ui::text(c.jaartal).digits().editWhen(ui::EditWhen::Always).editOnlyIf(longCode),
                  ui::text(c.weeknr).digits().editWhen(ui::EditWhen::Always).editOnlyIf(longCode),
                  ui::label(QStringLiteral("(product, editie, jaar, week,autonummer)"))}},
        },
        Stretch {},
    };
    listTypes = {{QStringLiteral("Orderetiket"), page}};
}

bool LabelPrint::init()
{
    choices.set(c.ordernr, text::trim(parameter(0).text()));
    return ListPrintForm::init();
}

std::unique_ptr<ui::Binding> LabelPrint::bind(const ui::FieldRef& field)
{
    return field.table == &orderChoices() ? bindChoice(choices, field) : ListPrintForm::bind(field);
}

// Each time code 3 is chosen a number is requested again under ETO and stored with five positions,
// for example 42 as 00042. The refresh follows for every kind, so that the boxes tied to longCode
// also lock again when another code is picked.
void LabelPrint::kindChosen()
{
    if (text::trim(choices[c.code]) == QLatin1StringView("3"))
        choices.set(c.serienr,
                    routines::NullLead(QString::number(routines::NieuwNummer(session(), QStringLiteral("ETO"))), 5));
    refreshControls();
}

bool LabelPrint::ok()
{
    if (!writebuffer())
        return false;
    LabelRequest r;
    r.order = choices[c.ordernr];
    r.from = static_cast<int>(Decimal(choices[c.vannr]).toInt());
    r.to = static_cast<int>(Decimal(choices[c.totnr]).toInt());
    r.text = choices[c.vrije_tekst];
    const QString kind = text::trim(choices[c.code]);
    // Any value other than the three known ones, an empty one included, becomes None and ends in
    // the warning below, before a cursor is made.
    r.kind = kind == QLatin1StringView("1") ? LabelKind::Code39
        : kind == QLatin1StringView("2")    ? LabelKind::Code128
        : kind == QLatin1StringView("3")    ? LabelKind::Code128Long
                                            : LabelKind::None;
    if (r.kind == LabelKind::None) {
        ui::showMessage(QStringLiteral("Er is geen code geselecteerd"), ui::MessageType::Warning);
        return false;
    }
    r.product = choices[c.productnr];
    r.edition = choices[c.editienr];
    r.year = choices[c.jaartal];
    r.week = choices[c.weeknr];
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("CrOrderetiket"));
    // The rows are filled by position further down, so the order of these fields must match the
    // indexes 0 to 3 there.
    def->add(QStringLiteral("OrderNr"), data::FieldType::Char, 8);
    def->add(QStringLiteral("Nr"), data::FieldType::Char, 5);
    def->add(QStringLiteral("Barcode"), data::FieldType::Char, 31);
    def->add(QStringLiteral("Tekst"), data::FieldType::Char, 20);
    auto rows = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("CrOrderetiket"));
    // The qualification is needed: inside this class plain labels is the member that the
    // constructor sets to true, which hides the function.
    for (const Label& l : orders::labels(r)) {
        rows->append();
        rows->setValue(0, Value(l.order));
        rows->setValue(1, Value(l.number));
        rows->setValue(2, Value(l.barcode));
        rows->setValue(3, Value(l.text));
    }
    rows->acceptChanges();
    rows->goTop();
    // The report is chosen anew on each run, as the form can be used again with another code. Both
    // Code 128 kinds share one layout.
    rapport = r.kind == LabelKind::Code39 ? QStringLiteral("order_etiket39") : QStringLiteral("order_etiket128");
    // Ownership moves to the session here and rows is null afterwards. The cursor is closed by
    // name after the run, whether or not printing succeeded.
    session().addCursor(std::move(rows));
    const bool printed = listRun(true);
    session().close(QStringLiteral("CrOrderetiket"));
    return printed;
}

} // namespace orv::orders
