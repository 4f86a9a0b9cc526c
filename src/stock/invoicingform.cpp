/*
 * Asks for a period and, if wanted, this register only, then invoices the cash tickets in it. The
 * typed choices live in sel, which bind ties to the controls; init presets them, and accept writes
 * them back and hands them to invoiceTickets on the form's own data session. The dialog closes
 * only after a run that threw nothing.
 */
#include "stock/invoicingform.h"

#include "framework/properties.h"
#include "platform/base/clock.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "session/app.h"
#include "session/messages.h"
#include "stock/fields.h"
#include "stock/invoicing.h"
#include "stock/tickets.h"

namespace orv::stock {

using namespace ui::layout;

namespace {

const ScreenFields& f = screenFields();

} // namespace

TicketInvoicingForm::TicketInvoicingForm() : Dialog(QStringLiteral("faktkas")), sel(screenFields())
{
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    setCaption(QStringLiteral("Factureren kassatickets"));
    build(Column {
        Form {
            {"Van datum", always(ui::date(f.vandat).name(QStringLiteral("sel_vandat")))},
            {"Tot datum", always(ui::date(f.totdat).name(QStringLiteral("sel_totdat")))},
        },
        ui::label(QStringLiteral("Alle gelecteerde kassatickets worden op gefactureerd")),
        always(ui::check(f.kassa, QStringLiteral("Enkel van deze kassa.")).name(QStringLiteral("kassa"))),
        okCancel(false),
    });
    buttons()->cancel()->setText(QStringLiteral("Annuleren"));
}

TicketInvoicingForm::~TicketInvoicingForm() = default;

std::unique_ptr<ui::Binding> TicketInvoicingForm::bind(const ui::FieldRef& field)
{
    if (field.table == &screenFields())
        return bindTo(sel, field);
    return Dialog::bind(field);
}

bool TicketInvoicingForm::init()
{
    if (!framework::mayOpen(name()))
        return false;
    // Both dates start at today, so confirming at once covers just today's tickets. They are set
    // before refreshControls so that the controls show them.
    sel.set(f.vandat, clock::today());
    sel.set(f.totdat, clock::today());
    refreshControls();
    return true;
}

void TicketInvoicingForm::accept()
{
    // sel may lag behind the control being typed in until writebuffer has run; when it refuses,
    // nothing is invoiced.
    if (!writebuffer())
        return;
    try {
        invoiceTickets(*session_, invoicingTerms(), sel[f.vandat], sel[f.totdat],
                       sel[f.kassa] ? thisRegister() : QString());
    } catch (const std::exception& e) {
        // Nothing was marked nor invoiced: the run can be made again.
        ui::showMessage(session::tryErrorMessage(e), ui::MessageType::Stop);
        // Leaving before requestClose keeps the dialog open with its dates for another try.
        return;
    }
    requestClose();
}

} // namespace orv::stock
