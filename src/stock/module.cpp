/*
 * Fills the form registry with the counter and warehouse screens, each under the name by which
 * menus and other forms open it. Forms are made by factories, so nothing is built at registration.
 * The two stock user screens have no class of their own here: they are general forms fed by the
 * definitions above registerForms.
 */
#include "stock/module.h"

#include "controls/lookup.h"
#include "masterdata/codeform.h"
#include "platform/ui/form.h"
#include "platform/ui/layout.h"
#include "schema/counter.h"
#include "stock/correction.h"
#include "stock/entries.h"
#include "stock/inventoryform.h"
#include "stock/invoicingform.h"
#include "stock/prices.h"
#include "stock/prints.h"
#include "stock/register.h"
#include "stock/terminal.h"

namespace orv::stock {

namespace {

masterdata::CodeForm::Def stockUsers()
{
    using namespace orv::schema;
    // The lookup named here must be the name under which the lookup form is registered below, or
    // the code field finds no list to open.
    return {.name = "usersst",
            .caption = "Gebruikers stock",
            .table = &usersst,
            .index = usersst.code,
            .key = masterdata::CodeForm::Key {.label = "code", .field = usersst.ust_code, .mask = "!!!!!!!!!!"},
            .lookup = "serusersst",
            .fields = {{"Naam", ui::text(usersst.ust_naam)}},
            .pageFrame = false};
}

controls::LookupDef stockUsersLookup()
{
    controls::LookupDef d;
    d.name = QStringLiteral("serusersst");
    d.caption = QStringLiteral("Opzoeken stockgebruikers");
    d.table = QStringLiteral("usersst");
    // The lookup hands back the field that the code form uses as its key.
    d.returnKey = QStringLiteral("ust_code");
    d.regfrm = QStringLiteral("SRUSST");
    d.columns = {controls::lookupColumn("ust_code", "code", "Code"),
                 controls::lookupColumn("ust_naam", "naam", "Omschrijving")};
    return d;
}

} // namespace

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    registerEntryUndo();
    r.add(QStringLiteral("usersst"), [] { return masterdata::CodeForm::make(stockUsers()); });
    // The definition is made inside the factory, so each form gets a fresh one.
    r.add(QStringLiteral("serusersst"), [] { return std::make_unique<controls::LookupForm>(stockUsersLookup()); });
    r.add(QStringLiteral("vrrupdord"), [] { return std::make_unique<WithdrawalTerminal>(); });
    r.add(QStringLiteral("vrrupd"), [] { return std::make_unique<CorrectionForm>(); });
    r.add(QStringLiteral("updklprz"), [] { return std::make_unique<SpecialPriceUpdate>(); });
    r.add(QStringLiteral("kassa"), [] { return std::make_unique<CashRegister>(); });
    // The cash register's own menu opens this form by the same name, so a change here must be made
    // there too.
    r.add(QStringLiteral("faktkas"), [] { return std::make_unique<TicketInvoicingForm>(); });
    // The cash register asks the registry for this name before it offers a ticket print; without
    // this entry it silently offers none.
    r.add(QStringLiteral("prttick"), [] { return std::make_unique<TicketPrint>(); });
    r.add(QStringLiteral("prtkas"), [] { return std::make_unique<CashReportPrint>(); });
    r.add(QStringLiteral("prtkfak"), [] { return std::make_unique<CashInvoiceList>(); });
    r.add(QStringLiteral("invent"), [] { return std::make_unique<InventoryForm>(); });
    r.add(QStringLiteral("invart"), [] { return std::make_unique<InventoryLineDialog>(); });
    r.add(QStringLiteral("prtinv"), [] { return std::make_unique<InventoryPrint>(); });
}

} // namespace orv::stock
