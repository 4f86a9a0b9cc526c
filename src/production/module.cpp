/*
 * Gives the form registry a factory for each screen name, so that a screen can be opened by its
 * string. Screens with a class of their own are made directly, while the lookups and the two code
 * forms are general classes fed with a description from the functions at the top. Those functions
 * run inside the factories, so each form gets a freshly built description and none is shared. The
 * strings tie the parts together: the `lookup` of a code form is the name under which its lookup
 * is registered at the bottom.
 */
#include "production/module.h"

#include "controls/lookup.h"
#include "masterdata/codeform.h"
#include "platform/ui/form.h"
#include "platform/ui/layout.h"
#include "production/articleorders.h"
#include "production/bins.h"
#include "production/orderprints.h"
#include "production/planning.h"
#include "production/productform.h"
#include "schema/orders.h"

namespace orv::production {

namespace {

// Shares its table, return key and `regfrm` with changedBinsLookup; the name, the captions and the
// order of the columns set the two apart.
controls::LookupDef productLookup()
{
    controls::LookupDef d;
    d.name = QStringLiteral("serkb");
    d.caption = QStringLiteral("Opzoeken eindfabrikaten");
    d.table = QStringLiteral("f_kbpx");
    d.returnKey = QStringLiteral("kb_cod");
    d.regfrm = QStringLiteral("SRKB");
    // Built apart from the list, because the mask has to be set before the column is copied into
    // `columns`.
    controls::LookupColumn code = controls::lookupColumn("kb_cod", "code", "Code");
    // The spaces of a product code come by themselves while it is typed.
    code.mask = QStringLiteral("xx xx xxxx");
    d.columns = {code, controls::lookupColumn("kb_kltoms", "kltoms", "Klantomschrijving"),
                 controls::lookupColumn("kb_swtoms", "swtoms", "Switchomschrijving"),
                 controls::lookupColumn("kb_bak", "bak", "Keyboard")};
    return d;
}

// The products whose bins were changed: the product form opens it with a filter on that mark.
controls::LookupDef changedBinsLookup()
{
    controls::LookupDef d;
    d.name = QStringLiteral("serkbbakmod");
    d.caption = QStringLiteral("Opzoeken eindfabrikaten");
    d.table = QStringLiteral("f_kbpx");
    d.returnKey = QStringLiteral("kb_cod");
    d.regfrm = QStringLiteral("SRKB");
    controls::LookupColumn code = controls::lookupColumn("kb_cod", "code", "Keyboard");
    code.mask = QStringLiteral("xx xx xxxx");
    // The bin stands directly after the code here, whereas productLookup shows it last.
    d.columns = {code, controls::lookupColumn("kb_bak", "", "Bak"),
                 controls::lookupColumn("kb_kltoms", "", "Klantomschrijving"),
                 controls::lookupColumn("kb_swtoms", "", "Switchomschrijving")};
    return d;
}

// The description is the first column, yet the code is what comes back: `returnKey` names the
// field, and the place of a column plays no part in it.
controls::LookupDef binItemLookup()
{
    controls::LookupDef d;
    d.name = QStringLiteral("serdefbak");
    d.caption = QStringLiteral("Opzoeken definities stockgegevens keyboard");
    d.table = QStringLiteral("f_defbak");
    d.returnKey = QStringLiteral("def_code");
    d.regfrm = QStringLiteral("SRDEF");
    d.columns = {controls::lookupColumn("def_oms", "oms", "Omschrijving"),
                 controls::lookupColumn("def_code", "code", "Code")};
    return d;
}

controls::LookupDef orderInfoLookup()
{
    controls::LookupDef d;
    d.name = QStringLiteral("serordinfo");
    d.caption = QStringLiteral("Opzoeken orderinformatie");
    d.table = QStringLiteral("ordinfo");
    d.returnKey = QStringLiteral("io_code");
    d.regfrm = QStringLiteral("SERIO");
    controls::LookupColumn code = controls::lookupColumn("io_code", "code", "Code");
    code.nullLeadPos = 6;
    // `code` is copied into the list, so a setting made on it after this line would be lost.
    d.columns = {controls::lookupColumn("io_oms", "oms", "Omschrijving"), code};
    return d;
}

// Designated initializers have to follow the order in which CodeForm::Def declares its members, so
// a new entry cannot be put just anywhere. The table is passed by address and must outlive the
// form, which the global schema object does.
masterdata::CodeForm::Def orderInfoForm()
{
    using masterdata::CodeForm;
    return {.name = "ordinfo",
            .caption = "Informatie orders",
            .table = &schema::ordinfo,
            .index = schema::ordinfo.code,
            .key = CodeForm::Key {.label = "Code", .field = schema::ordinfo.io_code, .series = "ORI"},
            .lookup = "serordinfo",
            .fields = {{"Omschrijving", ui::text(schema::ordinfo.io_oms)},
                       {"Informatie", ui::memo(schema::ordinfo.io_info, 10)}}};
}

// The key has an input mask and no series, the reverse of orderInfoForm, whose key names the
// series "ORI" and has no mask.
masterdata::CodeForm::Def binItemForm()
{
    using masterdata::CodeForm;
    return {.name = "kbbakdef",
            .caption = "Definitie stockgegevens keyboard",
            .table = &schema::f_defbak,
            .index = schema::f_defbak.code,
            .key = CodeForm::Key {.label = "Definitiecode", .field = schema::f_defbak.def_code, .mask = "!!!!!!"},
            .lookup = "serdefbak",
            .fields = {{"Omschrijving", ui::text(schema::f_defbak.def_oms)}}};
}

} // namespace

// A name given here is also used as plain text elsewhere, as in the `lookup` of the code forms.
// The compiler does not check that the two agree, so rename both together.
void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("eindfab"), [] { return std::make_unique<ProductForm>(); });
    r.add(QStringLiteral("artkb"), [] { return std::make_unique<ArticleProductsForm>(); });
    r.add(QStringLiteral("artord"), [] { return std::make_unique<ArticleOrdersForm>(); });
    r.add(QStringLiteral("prtarord"), [] { return std::make_unique<ArticleOrdersPrint>(); });
    r.add(QStringLiteral("prtbak"), [] { return std::make_unique<BinPrint>(); });
    r.add(QStringLiteral("ordplan"), [] { return std::make_unique<PlanningForm>(); });
    r.add(QStringLiteral("prtordls"), [] { return std::make_unique<OrderListPrint>(); });
    r.add(QStringLiteral("prtprod2"), [] { return std::make_unique<ProductionSheetPrint>(); });
    r.add(QStringLiteral("prtprod"), [] { return std::make_unique<OlderSheetPrint>(); });
    r.add(QStringLiteral("serkb"), [] { return std::make_unique<controls::LookupForm>(productLookup()); });
    r.add(QStringLiteral("serkbbakmod"), [] { return std::make_unique<controls::LookupForm>(changedBinsLookup()); });
    r.add(QStringLiteral("serordinfo"), [] { return std::make_unique<controls::LookupForm>(orderInfoLookup()); });
    // Code forms come from CodeForm::make, which takes the description, instead of from
    // make_unique as the other forms do.
    r.add(QStringLiteral("ordinfo"), [] { return masterdata::CodeForm::make(orderInfoForm()); });
    r.add(QStringLiteral("kbbakdef"), [] { return masterdata::CodeForm::make(binItemForm()); });
    r.add(QStringLiteral("serdefbak"), [] { return std::make_unique<controls::LookupForm>(binItemLookup()); });
}

} // namespace orv::production
