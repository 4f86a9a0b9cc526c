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
#include "schema/customers.h"
#include "schema/orders.h"

namespace orv::orders {

using namespace ui::layout;
using namespace orv::schema;

namespace {

const OrderChoices& c = orderChoices();

// A label number: a number without thousands separators.
ui::ControlSpec plain(ui::FieldRef field)
{
    return ui::number(field).editWhen(ui::EditWhen::Always).configure([](ui::Control& box) {
        if (auto* b = dynamic_cast<ui::TextBox*>(&box))
            b->thousands = false;
    });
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
    choices.set(c.nafdruk, true);
    const auto upper = [](framework::KeyInput& k) { k.upperCase = true; };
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
    // Kt(language, Dutch, French, English, German): each confirmation in its customer's language.
    routines = [](const QString& name, std::span<const Value> args) -> std::optional<Value> {
        if (name.compare(QLatin1StringView("kt"), Qt::CaseInsensitive) != 0 || args.size() < 2)
            return std::nullopt;
        const auto text = [&](std::size_t i) { return i < args.size() ? args[i].text() : QString(); };
        return Value(orv::routines::Kt(text::trim(text(0)), text(1), text(2), text(3), text(4)));
    };
}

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

std::unique_ptr<ui::Binding> ConfirmationPrint::bind(const ui::FieldRef& field)
{
    return field.table == &orderChoices() ? bindChoice(choices, field) : ListPrintForm::bind(field);
}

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
    const bool oneOrder = !text::trim(s.from).isEmpty() && text::trim(s.from) == text::trim(s.to);
    rows.goTop();
    if ((!text::trim(s.customer).isEmpty() || oneOrder) && !rows.eof())
        oemail.klt = text::trim(rows.value(QStringLiteral("or_klt")).text());
    const bool printed = listRun();
    // Only a confirmation that went out marks its order: a failed or cancelled run leaves them unconfirmed.
    if (printed && (output_type == printing::PrinterOutput || output_type == printing::MailOutput))
        markConfirmed(session(), rows, clock::today());
    return printed;
}

// ---------------------------------------------------------------- order_printetiket

LabelPrint::LabelPrint() : ListPrintForm(QStringLiteral("order_printetiket")), choices(orderChoices())
{
    setCaption(QStringLiteral("Afdruk etiket"));
    rapport = QStringLiteral("order_etiket39");
    bestandscode = QStringLiteral("ETK");
    labels = true;
    sluiten = false;
    choices.set(c.vannr, Decimal(0));
    choices.set(c.totnr, Decimal(1));
    choices.set(c.code, QStringLiteral("1"));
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
                  ui::text(c.jaartal).editWhen(ui::EditWhen::Always).editOnlyIf(longCode),
                  ui::text(c.weeknr).editWhen(ui::EditWhen::Always).editOnlyIf(longCode),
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
    def->add(QStringLiteral("OrderNr"), data::FieldType::Char, 8);
    def->add(QStringLiteral("Nr"), data::FieldType::Char, 5);
    def->add(QStringLiteral("Barcode"), data::FieldType::Char, 31);
    def->add(QStringLiteral("Tekst"), data::FieldType::Char, 20);
    auto rows = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("CrOrderetiket"));
    for (const Label& l : orders::labels(r)) {
        rows->append();
        rows->setValue(0, Value(l.order));
        rows->setValue(1, Value(l.number));
        rows->setValue(2, Value(l.barcode));
        rows->setValue(3, Value(l.text));
    }
    rows->acceptChanges();
    rows->goTop();
    rapport = r.kind == LabelKind::Code39 ? QStringLiteral("order_etiket39") : QStringLiteral("order_etiket128");
    session().addCursor(std::move(rows));
    const bool printed = listRun(true);
    session().close(QStringLiteral("CrOrderetiket"));
    return printed;
}

} // namespace orv::orders
