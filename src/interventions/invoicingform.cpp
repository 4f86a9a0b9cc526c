/*
 * Collects the invoicing choices in a dialog and hands them to invoiceSheet(), which does all the
 * checking and writing of the invoice. init() fills the boxes from the customer and sheet passed
 * as parameters, and accept() gathers them into an InvoiceChoice. The customer and account live in
 * members of their own, the other boxes in the record sel_, reached through bind(). The session is
 * shared with an open sheet form or owned here, and every lookup and the invoicing itself go
 * through that one session.
 */
#include "interventions/invoicingform.h"

#include "framework/codecombo.h"
#include "framework/descriptionbox.h"
#include "framework/document.h"
#include "framework/keyinput.h"
#include "framework/properties.h"
#include "interventions/sheetform.h"
#include "platform/base/text.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/systemsettings.h"

namespace orv::interventions {

using namespace ui::layout;

namespace {

// The boxes of the dialog that belong to no table.
struct ChoiceFields : data::TableDef {
    ChoiceFields() : TableDef("_faktinv", "Facturatie van interventiefiche") { }
    data::TextField munt = text("munt", 6, "Muntcode");
    data::TextField btw = text("btw", 1, "standaard BTW-tarief");
    data::TextField bvw = text("bvw", 6, "Betalingsvw");
    data::BoolField fisk = logical("fisk", "Fiskale vertegenwoordiging");
    data::NumField fiskpct = number("fiskpct", 5, 2, "% voor fisk. vtw");
    data::BoolField direct = logical("direct", "Directe afdruk factuur na aanmaak");
};

// There must be one instance: bind() recognises the dialog's own fields by the address of this
// table, and sel_ is laid out by it.
const ChoiceFields& c()
{
    static const ChoiceFields f;
    return f;
}

ui::ControlSpec always(ui::ControlSpec spec)
{
    return spec.editWhen(ui::EditWhen::Always);
}

} // namespace

SheetInvoicingForm::SheetInvoicingForm() : Dialog(QStringLiteral("faktinv")), sel_(c())
{
    setCaption(QStringLiteral("Facturatie van interventiefiche"));
    // Opened from the sheet form, the invoice is made in its session, which holds the sheet's lock.
    sheetForm_ = dynamic_cast<InterventionForm*>(ui::FormRegistry::instance().find(QStringLiteral("interv")));
    // session_ is the pointer used everywhere; own_ is filled just when no sheet form is open, and
    // then keeps the session alive as long as the dialog.
    if (sheetForm_) {
        session_ = &sheetForm_->dataSession();
    } else {
        own_ = std::make_unique<data::DataSession>(session::app().databasePtr());
        session_ = own_.get();
    }
    // Read once while the dialog is built. With it off the account box is not shown, yet account_
    // keeps the account from the settings and still goes into the invoice.
    const bool accounts = session::msys()[session::ms.ms_bh];
    build(Column {
        Form {
            {"Code klant",
             Row {framework::keyBox(schema::klpx.kl_cod, schema::klpx.code, *session_, customer_)
                      .zeroFill(6)
                      .lookup(QStringLiteral("serklt"))
                      .filterForm(QStringLiteral("filtklant"))
                      .dataForm(QStringLiteral("klanten"))
                      .with([](framework::KeyInput& k) { k.upperCase = true; })
                      .describe(QStringLiteral("klantnaam"), QStringLiteral("kl_nam"))
                      .name(QStringLiteral("klant"))
                      .onChange([this] { customerChosen(); }),
                  framework::description(schema::klpx.kl_nam)
                      .name(QStringLiteral("klantnaam"))
                      .configure([](ui::Control& c) {
                          c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * 30);
                      }),
                  Stretch()}},
            {"Muntcode",
             always(ui::combo(c().munt, framework::sortedList(schema::mntpx.mt_oms, schema::mntpx.mt_cod))
                        .name(QStringLiteral("munt")))},
            {"standaard BTW-tarief", Row {always(framework::vatCombo(c().btw).name(QStringLiteral("btw"))), Stretch()}},
            {"Betalingsvw",
             always(ui::combo(c().bvw, framework::sortedList(schema::bwpx.bw_oms, schema::bwpx.bw_cod, true))
                        .allowEmpty()
                        .name(QStringLiteral("bvw")))},
            {"Imputatienr",
             Node(framework::keyBox(schema::rkpx.rk_cod, schema::rkpx.code, *session_, account_)
                      .lookup(QStringLiteral("serimp"))
                      .with([](framework::KeyInput& k) { k.upperCase = true; })
                      .name(QStringLiteral("imp")))
                 .when([accounts] { return accounts; })},
            {"",
             always(ui::check(c().fisk, QStringLiteral("Fiskale vertegenwoordiging")).name(QStringLiteral("fisk")))},
            {"% voor fisk. vtw",
             Row {always(ui::spinner(c().fiskpct, Decimal(0), Decimal(99)).name(QStringLiteral("fiskpct"))),
                  Stretch()}},
            {"",
             always(ui::check(c().direct, QStringLiteral("Directe afdruk factuur na aanmaak"))
                        .name(QStringLiteral("direct")))},
        },
        okCancel(false),
    });
}

SheetInvoicingForm::~SheetInvoicingForm() = default;

// Fields of the dialog's own table are read from and written to sel_ by their index; a field of
// any other table is left to the base class.
std::unique_ptr<ui::Binding> SheetInvoicingForm::bind(const ui::FieldRef& field)
{
    if (field.table == &c()) {
        const int i = field.index;
        return std::make_unique<ui::FunctionBinding>([this, i] { return sel_.value(i); },
                                                     [this, i](const Value& v) { sel_.setValue(i, v); }, &field.def());
    }
    return Dialog::bind(field);
}

// Expects the customer code as the first parameter and the sheet number as the second. The sheet
// number is trimmed here because accept() compares it with the number in the sheet form.
bool SheetInvoicingForm::init()
{
    if (!framework::mayOpen(name()))
        return false;
    sheet_ = text::trim(parameter(1).text());
    const InvoiceChoice start = startChoice(*session_, InvoicingSettings::fromSystem(), parameter(0).text());
    customer_ = start.customer;
    account_ = start.account;
    sel_.set(c().munt, start.currency);
    sel_.set(c().btw, start.vat);
    sel_.set(c().bvw, start.paymentTerms);
    sel_.set(c().fisk, false);
    sel_.set(c().fiskpct, Decimal());
    sel_.set(c().direct, true);
    // The answer is false from the start, so closing the dialog in whatever way before an invoice
    // is made reports that none was.
    result = Value(false);
    refreshControls();
    return true;
}

// A customer that does not exist empties the payment terms, since paymentTermsOf() then returns an
// empty string. Terms picked by hand for the former customer are replaced as well.
void SheetInvoicingForm::customerChosen()
{
    // Another customer brings its payment terms; the currency stays.
    sel_.set(c().bvw, paymentTermsOf(*session_, customer_));
    refreshControls();
}

// Whenever something fails, whether the pending input, the invoicing itself or one of its checks,
// this returns without closing, so the choices stay on the screen and OK can be tried again.
void SheetInvoicingForm::accept()
{
    if (!writebuffer())
        return;
    InvoiceChoice choice;
    choice.customer = text::trim(customer_);
    choice.currency = text::trim(sel_[c().munt]);
    choice.vat = text::trim(sel_[c().btw]);
    choice.paymentTerms = text::trim(sel_[c().bvw]);
    choice.account = text::trim(account_);
    choice.fiscal = sel_[c().fisk];
    choice.fiscalRate = sel_[c().fiskpct];
    choice.directPrint = sel_[c().direct];
    const data::Record* edited = nullptr;
    // The form's record may stand in for the stored sheet just when the form is editing this very
    // sheet. If it has moved to another number or is not in edit, `edited` stays null and
    // invoiceSheet() uses the stored row.
    if (sheetForm_ && sheetForm_->state() == ui::FormState::Edit && sheetForm_->number() == sheet_)
        edited = &sheetForm_->record();
    InvoiceOutcome made;
    // A refusal comes back in the outcome, while a failure during the writing comes as an
    // exception. Both end in a message, but of a different type.
    try {
        made = invoiceSheet(*session_, InvoicingSettings::fromSystem(), sheet_, choice, edited);
    } catch (const std::exception& e) {
        ui::showMessage(session::tryErrorMessage(e), ui::MessageType::Stop);
        return;
    }
    if (!made.made()) {
        ui::showMessage(made.refusal, ui::MessageType::Warning);
        return;
    }
    // The result is set before the close is requested, for the caller to find it. Opening the
    // invoice afterwards uses the locals `made` and `choice`, so it does not depend on the
    // dialog's members any more. The last argument passes on the wish to print.
    result = Value(true);
    requestClose();
    ui::FormRegistry::instance().open(QStringLiteral("factuur"),
                                      {Value(QStringLiteral("F")), Value(made.invoice), Value(choice.directPrint)});
}

void SheetInvoicingForm::cancel()
{
    result = Value(false);
    requestClose();
}

} // namespace orv::interventions
