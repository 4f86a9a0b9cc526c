// The line page of the invoice form: the lines of one section, with the article choice that proposes the
// text, unit, price, VAT code and account, and the stock booking of every change of a line's quantity.
#include "sales/invoice/invoiceform.h"

#include "framework/codecombo.h"
#include "framework/keyinput.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/currency.h"
#include "routines/prices.h"
#include "sales/lines.h"
#include "sales/settings.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/sales.h"
#include "session/systemsettings.h"

#include <QPointer>
#include <QTimer>

namespace orv::sales {

using namespace ui::layout;
using data::Record;
using schema::f_arpx;
using schema::f_dfpx;
using schema::f_hfpx;
using session::ms;
using session::msys;

namespace {
// The setting is read at the moment of the call. The conditions of the page call it from inside
// their lambdas, so they follow the value msys() holds then and not the one it held when the page
// was built.
bool on(const session::BoolSetting& s)
{
    return msys()[s];
}
} // namespace

// Dereferences core_, which must therefore exist before this runs. The columns and the hook set
// here belong to the grid object that linesPage() lays out and quantityLeft() refreshes.
void InvoiceForm::setupLines()
{
    // The first callback marks the header through hf_detail before it refreshes the controls, so
    // that the refresh already sees the mark. The second reads ms_detfak whenever it is asked.
    core_->setupGrids(
        [this] {
            record().set(f_hfpx.hf_detail, true);
            refreshControls();
        },
        [] { return static_cast<bool>(msys()[ms.ms_detfak]); }, QStringLiteral("Leeggoed"));
    framework::DetailGrid& l = core_->lines();
    l.columns = {
        ui::GridColumn::of(f_dfpx.df_art).withCaption(QStringLiteral("Art")).withWidth(12),
        ui::GridColumn::of(f_dfpx.df_oms).withCaption(QStringLiteral("Oms")).withWidth(30),
        ui::GridColumn::of(f_dfpx.df_aant).withCaption(QStringLiteral("#")),
        ui::GridColumn::of(f_dfpx.df_vke).withCaption(QStringLiteral("Per")),
        ui::GridColumn::of(f_dfpx.df_vkp).withCaption(QStringLiteral("Verkoopprijs")),
        ui::GridColumn::of(f_dfpx.df_kort).withCaption(QStringLiteral("Kort")),
    };
    // Counts from zero, so 1 is df_oms. A column inserted before it shifts the stretch to another
    // column unless this number moves along.
    l.stretchColumn = 1;
    // With an article on the line the focus goes to its description. Without one it stays where it
    // is, as it does when df_oms has no control.
    l.downAfter = [this] {
        if (!text::trim(line()[f_dfpx.df_art]).isEmpty())
            if (ui::Control* d = control(f_dfpx.df_oms.name()))
                focusControl(d);
    };
}

// The conditions and handlers below are lambdas that read the current line or header when they are
// called, so one set of controls serves every line. They capture this, so the form must outlive
// the layout.
Node InvoiceForm::linesPage()
{
    // The returned lambda keeps references to the table and the tag, so both must outlive the
    // control; the schema objects passed below do, a temporary would not. The order is set again
    // at each call, after the work area is selected.
    auto table = [this](const data::TableDef& t, const data::Tag& order) {
        return [this, &t, &order]() -> data::Area* {
            auto& a = dataSession().select(t);
            a.setOrder(order);
            return &a;
        };
    };
    auto noArticle = [this] { return text::trim(line()[f_dfpx.df_art]).isEmpty(); };
    // Width in pixels from the control's own font: with an average character of 7 pixels, wide(20)
    // gives 20 * 7 + 40 = 180.
    auto wide = [](int chars) {
        return [chars](ui::Control& c) {
            c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * chars + 40);
        };
    };
    // Needs both the setting and the line's own flag. Stuks shows when this holds and Leeggoed
    // only when it does not, so the two never show together.
    auto weighed = [this] { return on(ms.ms_hoev) && line()[f_dfpx.df_hoev]; };
    // Reached with the mouse only: Tab and Enter pass over it.
    auto mouseOnly = [] { return false; };
    // Keeps the bare pointer, so pass a string literal. The registry is asked at each evaluation,
    // and a copy button stays disabled while its form is not registered.
    auto registered = [](const char* form) {
        return [form] { return ui::FormRegistry::instance().has(QString::fromLatin1(form)); };
    };
    ui::ControlSpec sectionList = core_->sectionChoice(schema::f_rfpx.rf_rnr, [this] { showLines(); });
    // The copy commands stand beside the section list, above the lines they add to.
    return Column {
        Row {
            Form {{"Rubriek", sectionList}},
            ui::button(QStringLiteral("Leveringsbon overnemen"), [this] { copyFrom(QStringLiteral("faktvzn"), false); })
                .name(QStringLiteral("overnemenlvb"))
                .editOnlyIf(registered("faktvzn"))
                .tabStopOnlyIf(mouseOnly),
            ui::button(QStringLiteral("Klantenorder overnemen"), [this] { copyFrom(QStringLiteral("vznord"), true); })
                .name(QStringLiteral("overnemenorder"))
                .editOnlyIf(registered("vznord"))
                .tabStopOnlyIf(mouseOnly),
            Stretch(),
        },
        core_->lines().layout(Row {
            Form {
                {"Groep",
                 ui::combo(f_dfpx.df_grc, sortedList(schema::f_grpx.gr_oms, schema::f_grpx.gr_cod, true))
                     .allowEmpty()
                     .configure(wide(20))
                     .editOnlyIf(noArticle)},
                {"Artikel",
                 key(f_dfpx.df_art, f_arpx.arcod)
                     .lookup(QStringLiteral("serart"))
                     .filterForm(QStringLiteral("filtart"))
                     .with([this](framework::KeyInput& k) {
                         k.upperCase = true;
                         // The group goes both ways: the key input gets the trimmed df_grc of the
                         // line that is current when it asks, and hands a group back through
                         // core_->setLine().
                         k.tableGroep = [this] { return text::trim(line()[f_dfpx.df_grc]); };
                         k.setGroep = [this](const QString& g) { core_->setLine(f_dfpx.df_grc, g); };
                         k.retGroep = true;
                     })
                     .editOnlyIf([this] {
                         // A chosen article can be replaced only while the quantity is zero,
                         // because the quantity is booked on that article. With 5 on the line the
                         // field is locked; after the quantity is set to 0 it opens again, while
                         // Groep stays locked until the article is empty.
                         return text::trim(line()[f_dfpx.df_art]).isEmpty() || line()[f_dfpx.df_aant].isZero();
                     })
                     .onChange([this] {
                         core_->chooseArticle({on(ms.ms_nwoms), true});
                     })},
                {"Omschrijving", ui::text(f_dfpx.df_oms)},
                {"Hoeveelheid", ui::number(f_dfpx.df_aant).onChange([this] { quantityLeft(); })},
                {"Stuks", ui::number(f_dfpx.df_stuks).showOnlyIf(weighed).onChange([this] { quantityLeft(); })},
                {"Leeggoed",
                 ui::number(f_dfpx.df_alg)
                     .showOnlyIf([weighed] { return on(ms.ms_leeggoed) && !weighed(); })
                     .onChange([this] { emptiesOfLineLeft(); })},
            },
            Form {
                {"Verkoopprijs", ui::number(f_dfpx.df_vkp).onChange([this] { core_->priceChanged(); })},
                {"Per", ui::combo(f_dfpx.df_vke, std::vector<ui::ComboBox::Item> {}).allowInput().allowEmpty()},
                {"Btw%",
                 framework::vatCombo(f_dfpx.df_btw)
                     .showOnlyIf([this] { return !static_cast<bool>(record()[f_hfpx.hf_fisk]); })
                     .configure(wide(22))
                     .configure([](ui::Control& c) { c.widget()->setMaximumWidth(c.widget()->minimumWidth()); })
                     .onLeave([this] { core_->leftForOk(DocumentCore::OkBox::vat); })},
                {"ImpNr",
                 key(f_dfpx.df_imp, schema::rkpx.code)
                     .lookup(QStringLiteral("serimp"))
                     .with([](framework::KeyInput& k) { k.upperCase = true; })
                     .showOnlyIf([] { return !on(ms.ms_vastimp); })
                     .onLeave([this] { core_->leftForOk(DocumentCore::OkBox::account); })},
                {"Kort", ui::number(f_dfpx.df_kort)},
                {"Komm",
                 ui::spinner(f_dfpx.df_kom, Decimal(0), Decimal(99))
                     .showOnlyIf([] { return on(ms.ms_kommissie); })
                     .onLeave([this] { core_->leftForOk(DocumentCore::OkBox::commission); })},
                {"facturatietype",
                 ui::combo(f_dfpx.df_artype,
                           ui::RowSource::table(table(schema::arttype, schema::arttype.code), schema::arttype.at_oms,
                                                schema::arttype.at_code))
                     .allowEmpty()},
                {"", ui::check(f_dfpx.df_afddet, QStringLiteral("Afdruk onderl. detail")).tabStopOnlyIf(mouseOnly)},
            },
        }),
    };
}

void InvoiceForm::showLines()
{
    core_->showLines();
}

// Shared by Hoeveelheid and Stuks, so a change of either takes the same booking path. The grid is
// refreshed last, to show the row as reconcile() leaves it.
void InvoiceForm::quantityLeft()
{
    core_->reconcile(line());
    core_->lines().grid()->refreshGrid();
}

void InvoiceForm::emptiesOfLineLeft()
{
    const Record l = line();
    // In the empties section the line itself stands for empties and goes through reconcile() like
    // a quantity. The return keeps it from being booked a second time below. The field is trimmed
    // first, so a padded "000100  " matches too.
    if (text::trim(l[f_dfpx.df_rnr]) == kEmptiesSection) {
        core_->reconcile(l);
        return;
    }
    // The booked state is fetched before articleEmptiesChanged() starts, as its argument, so the
    // change is worked out against what stood before it.
    core_->articleEmptiesChanged(l, core_->articleEmptiesBooked(l));
}

} // namespace orv::sales
