/*
 * Collects the choices for a bulk change of special prices and runs it. The customer and article
 * codes are held in their own members, the other choices in sel; accept gathers both into one
 * PriceUpdate and passes it to updateSpecialPrices with the price settings and today's date. The
 * work is done on the form's own data session, which the key boxes use as well.
 */
#include "stock/prices.h"

#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "framework/properties.h"
#include "masterdata/articles/prices.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "session/app.h"
#include "stock/fields.h"
#include "stock/warehouse.h"

namespace orv::stock {

using namespace ui::layout;
using namespace orv::schema;

namespace {

const ScreenFields& f = screenFields();

} // namespace

SpecialPriceUpdate::SpecialPriceUpdate() : Dialog(QStringLiteral("updklprz")), sel(screenFields())
{
    // The session must exist before build, because the key boxes are given it.
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    setCaption(QStringLiteral("Prijsupdate speciale prijsfiches"));
    build(Column {
        Form {
            {"Code Klant",
             Row {framework::keyBox(klpx.kl_cod, klpx.code, *session_, customer)
                      .zeroFill(6)
                      .lookup(QStringLiteral("serklt"))
                      .filterForm(QStringLiteral("filtklant"))
                      .describe(QStringLiteral("kl_nam"), QStringLiteral("kl_nam"))
                      .with([](framework::KeyInput& k) { k.upperCase = true; })
                      .name(QStringLiteral("klant")),
                  framework::description(klpx.kl_nam).name(QStringLiteral("kl_nam"))}},
            {"Artikel",
             Row {
                 always(ui::combo(f.groep, groupList()).allowEmpty().configure(wide(24)).name(QStringLiteral("groep"))),
                 framework::keyBox(f_arpx.ar_cod, f_arpx.arcod, *session_, article)
                     .lookup(QStringLiteral("serart"))
                     .with([this](framework::KeyInput& k) {
                         k.upperCase = true;
                         // Read at the moment of the call, so the article box works with the group
                         // chosen then and not with the one at construction.
                         k.tableGroep = [this] { return text::trim(sel[f.groep]); };
                         // The other direction: a group coming from the article box is put in sel,
                         // and the refresh makes the group combo show it.
                         k.setGroep = [this](const QString& g) {
                             sel.set(f.groep, g);
                             refreshControls();
                         };
                         k.retGroep = true;
                     })
                     .name(QStringLiteral("artikel"))}},
            {"Verkoopprijs verhogen/verlagen met bedrag",
             always(ui::number(f.verhbed)
                        .validate([](const Value& v) {
                            // Five positions of digits or a minus sign, as the field holds them (-9999 to
                            // 99999); and no decimals.
                            const Decimal d = v.number();
                            // An amount passes only if rounding leaves it unchanged: -5 and 12.00
                            // pass, 12.50 is refused.
                            return d == d.round(0) ? Refusal()
                                                   : Refusal::because(QStringLiteral("Geef een geheel bedrag"));
                        })
                        .name(QStringLiteral("verhbed")))},
            {"percent", always(ui::spinner(f.verhper, Decimal(-1000), Decimal(1000)).name(QStringLiteral("verhper")))},
            {"",
             always(ui::check(f.creatie, QStringLiteral("Automatiche creatie klantprijs"))
                        .name(QStringLiteral("creatie")))},
        },
        okCancel(false),
    });
}

SpecialPriceUpdate::~SpecialPriceUpdate() = default;

std::unique_ptr<ui::Binding> SpecialPriceUpdate::bind(const ui::FieldRef& field)
{
    // Fields of the screen table are kept in sel; a field of any other table goes to the base
    // class.
    if (field.table == &screenFields())
        return bindTo(sel, field);
    return Dialog::bind(field);
}

bool SpecialPriceUpdate::init()
{
    if (!framework::mayOpen(name()))
        return false;
    // A caller may pass a customer code as first parameter to open the form with that customer
    // filled in. It has to be set before refreshControls.
    customer = text::trim(parameter(0).text());
    sel.set(f.verhbed, Decimal());
    sel.set(f.verhper, Decimal());
    refreshControls();
    return true;
}

void SpecialPriceUpdate::accept()
{
    if (!writebuffer())
        return;
    ui::notice(QStringLiteral("Even geduld, bezig met verwerken ..."));
    PriceUpdate u;
    u.customer = customer;
    u.group = text::trim(sel[f.groep]);
    u.article = text::trim(article);
    // Read as a plain value and turned into a number, the same way the validation above sees it.
    u.amount = sel.value(f.verhbed.index).number();
    u.percentage = sel[f.verhper];
    u.create = sel[f.creatie];
    const PriceUpdateRun run = updateSpecialPrices(*session_, masterdata::priceSettings(), u, clock::today());
    // Prices that were passed over don't stop the run: the others are done, the user gets the
    // count, and the form closes all the same.
    if (run.passedOver > 0)
        ui::showMessage(
            QStringLiteral("%1 prijs(zen) in gebruik op een andere werkpost werden niet aangepast").arg(run.passedOver),
            ui::MessageType::Warning);
    ui::notice(QStringLiteral("Verwerking voltooid !"), 2000);
    requestClose();
}

} // namespace orv::stock
