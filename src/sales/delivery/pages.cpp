// The pages of the delivery-note form: the header with the customer and the defaults of new lines, the
// sections, the lines of one section with the article choice, and the empties. The header fields the lines
// depend on are locked once the note has lines.
#include "sales/delivery/deliveryform.h"

#include "framework/codecombo.h"
#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "masterdata/addresses.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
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
#include "schema/customers.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace orv::sales {

using namespace ui::layout;
using data::Record;
using schema::f_arpx;
using schema::f_dlpx;
using schema::f_hlpx;
using session::ms;
using session::msys;

namespace {
// Looks the setting up in msys() at the call. Conditions that call it inside a lambda therefore
// ask again each time they are evaluated, and do not keep the value from when the page was built.
bool on(const session::BoolSetting& s)
{
    return msys()[s];
}
// Lists wide enough for their longest text.
std::function<void(ui::Control&)> wide(int chars)
{
    // chars is captured by value because the control runs this after wide() has returned. The
    // minimum is the average character width times chars plus 40 pixels: with an average of 7
    // pixels, wide(22) gives 22 * 7 + 40 = 194. It is only a minimum, so the layout may still make
    // the box wider.
    return [chars](ui::Control& c) {
        c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * chars + 40);
    };
}
// A description of a few lines that does not grow with the page.
void fewLines(ui::Control& c)
{
    // Three line heights plus 12 pixels: a line spacing of 16 gives 3 * 16 + 12 = 60. Only the
    // height is limited, so the box still takes the width of its column.
    c.widget()->setMaximumHeight(c.widget()->fontMetrics().lineSpacing() * 3 + 12);
}
} // namespace

// Reads the flag hl_detail of the header and counts no lines. initValues clears it for a new note
// and the callback given in setupGrids sets it, so code that adds lines by another way must set
// the flag too, or the header fields stay open.
bool DeliveryNoteForm::hasLines() const
{
    return record()[f_hlpx.hl_detail];
}

// ---------------------------------------------------------------- the header page

Node DeliveryNoteForm::customerPage()
{
    // Shared by the customer, the currency, the account, the VAT code and the two fields of the
    // fiscal representation. The flag is read when the condition is evaluated, so a change of
    // hl_detail needs refreshControls() before the page follows it.
    auto noLines = [this] { return !hasLines(); };
    // Only hides the agent and the commission percentage: takeOverCustomer fills both in the
    // header whether they are shown or not.
    auto commission = [] { return on(ms.ms_kommissie); };
    return Row {
        Group(QStringLiteral("Klantgegevens"),
              Form {
                  {"Code klant",
                   key(f_hlpx.hl_klt, schema::klpx.code)
                       .lookup(QStringLiteral("serklt"))
                       .filterForm(QStringLiteral("filtklant"))
                       .dataForm(QStringLiteral("klanten"))
                       .zeroFill(6)
                       .with([](framework::KeyInput& k) { k.upperCase = true; })
                       .editOnlyIf(noLines)
                       .onChange([this] { takeOverCustomer(); })},
                  {"Muntcode",
                   ui::combo(f_hlpx.hl_mnt, sortedList(schema::mntpx.mt_oms, schema::mntpx.mt_cod))
                       .editOnlyIf(noLines)
                       .configure(wide(18))},
                  {"Info boekh.", ui::text(f_hlpx.hl_bh)},
                  {"Betalingsvw",
                   ui::combo(f_hlpx.hl_bvw, sortedList(schema::bwpx.bw_oms, schema::bwpx.bw_cod, true))
                       .allowEmpty()
                       .configure(wide(22))},
                  {"Fin. Korting %", ui::spinner(f_hlpx.hl_kkon, Decimal(0), Decimal(100))},
                  {"Leveringsadres",
                   ui::combo(f_hlpx.hl_levad,
                             masterdata::deliveryAddresses(dataSession(),
                                                           [this] { return text::trim(record()[f_hlpx.hl_klt]); }))
                       .allowEmpty()
                       .name(QStringLiteral("hl_levad"))
                       .configure([](ui::Control& c) {
                           // As wide as a name, street and town: the page keeps its place from note to note.
                           auto* box = static_cast<ui::ComboBox&>(c).combo();
                           // With this policy the width hint follows the minimum length set next
                           // and not the texts in the list. Both calls are needed: the addresses
                           // change with the customer, and a width taken from them would change
                           // too.
                           box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                           box->setMinimumContentsLength(40);
                           // A long address that the box cuts shows whole under the mouse.
                           QObject::connect(box, &QComboBox::currentTextChanged, box, &QWidget::setToolTip);
                       })},
                  {"leveringsvw",
                   ui::combo(f_hlpx.hl_lvw, sortedList(schema::lwpx.lw_oms, schema::lwpx.lw_cod, true))
                       .allowEmpty()
                       .configure(wide(22))},
                  {"Ref. Klant", ui::text(f_hlpx.hl_ref)},
                  {"Agent",
                   ui::combo(f_hlpx.hl_agent, sortedList(schema::agpx.ag_naam, schema::agpx.ag_cod))
                       .allowEmpty()
                       .showOnlyIf(commission)},
                  {"Komm. %", ui::spinner(f_hlpx.hl_stkom, Decimal(0), Decimal(99)).showOnlyIf(commission)},
                  {"Datum", ui::date(f_hlpx.hl_dat)},
              }),
        Column {
            Group(
                QStringLiteral("Voor te stellen op detailniveau"),
                Form {
                    {"Imputatienr",
                     key(f_hlpx.hl_stimp, schema::rkpx.code)
                         .lookup(QStringLiteral("serimp"))
                         .with([](framework::KeyInput& k) { k.upperCase = true; })
                         .editOnlyIf(noLines)},
                    {"standaard BTW-tarief",
                     framework::vatCombo(f_hlpx.hl_stbtw).editOnlyIf(noLines).configure(wide(22))},
                    {"", ui::check(f_hlpx.hl_fisk, QStringLiteral(" Fiskale vertegenwoordiging")).editOnlyIf(noLines)},
                    {"Btw % voor fiskale vertegenwoordiging",
                     ui::spinner(f_hlpx.hl_fiskbtw, Decimal(0), Decimal(100)).editOnlyIf(noLines)},
                }),
            Form {
                {"Soort", framework::codeList(f_hlpx.hl_srt, session::lists().soort).readOnly().configure(wide(22))},
                {"Globale korting", ui::spinner(f_hlpx.hl_glkort, Decimal(0), Decimal(100))},
                {"Transporteur",
                 Row {key(f_hlpx.hl_transp, schema::transp.code)
                          .lookup(QStringLiteral("sertransp"))
                          .dataForm(QStringLiteral("transp"))
                          .describe(QStringLiteral("transpnaam"), QStringLiteral("tr_naam"))
                          .with([](framework::KeyInput& k) { k.upperCase = true; }),
                      framework::description().name(QStringLiteral("transpnaam"))}},
                {"Eigend.clausule",
                 key(f_hlpx.hl_eigendom, schema::eigenvb.code)
                     .lookup(QStringLiteral("sereigen"))
                     .dataForm(QStringLiteral("eigenvb"))
                     .with([](framework::KeyInput& k) { k.upperCase = true; })},
                {"", ui::check(f_hlpx.hl_fakt, QStringLiteral("Gefaktureerd"))},
            },
            Stretch(),
        },
    };
}

// Runs when the customer code changes and copies the customer's data into the header, so that the
// note carries its own name, language, currency and terms. They replace what initValues or an
// earlier customer put there, also where the customer's own field is blank or zero.
void DeliveryNoteForm::takeOverCustomer()
{
    const QString code = text::trim(record()[f_hlpx.hl_klt]);
    // An empty code, like one that the seek below does not find, leaves the header as it was.
    if (code.isEmpty())
        return;
    // The order is set before the seek, so that the text is looked up as a customer code, whatever
    // order the table was last used in.
    auto& k = dataSession().select(schema::klpx);
    k.setOrder(schema::klpx.code);
    if (!k.seek(code, true))
        return;
    // c is a copy of the customer's row, while r refers to the form's own record: the assignments
    // below change the note and never the customer.
    const Record c = k.current();
    Record& r = record();
    r.set(f_hlpx.hl_naam, c[schema::klpx.kl_nam]);
    r.set(f_hlpx.hl_taal, c[schema::klpx.kl_t]);
    r.set(f_hlpx.hl_bvw, c[schema::klpx.kl_bvw]);
    // Replaces the "BEF" that initValues gives a new note. The currency is open to this change
    // only while the note has no lines, because the customer code is locked after that.
    r.set(f_hlpx.hl_mnt, c[schema::klpx.kl_mnt]);
    r.set(f_hlpx.hl_agent, c[schema::klpx.kl_agt]);
    // Takes the place of the general percentage from the settings, which initValues had filled in.
    // A customer with 0 therefore gives a note with 0, and not the general percentage.
    r.set(f_hlpx.hl_stkom, c[schema::klpx.kl_kom]);
    r.set(f_hlpx.hl_kkon, c[schema::klpx.kl_kkon]);
    r.set(f_hlpx.hl_regie, c[schema::klpx.kl_regie]);
    r.set(f_hlpx.hl_srt, c[schema::klpx.kl_srt]);
    r.set(f_hlpx.hl_glkort, c[schema::klpx.kl_kort]);
    // Trimmed, because the comparisons below are with a single letter.
    const QString kind = text::trim(c[schema::klpx.kl_srt]);
    // The customer's kind chooses the VAT code proposed for new lines. B, P and V take the code
    // from the settings, U takes "E" and N takes "N"; with "U" the first test fails and the second
    // sets "E". Another kind, or a blank one, leaves hl_stbtw as it stands.
    if (kind == QLatin1String("B") || kind == QLatin1String("P") || kind == QLatin1String("V"))
        r.set(f_hlpx.hl_stbtw, msys()[ms.ms_btwcode]);
    else if (kind == QLatin1String("U"))
        r.set(f_hlpx.hl_stbtw, QStringLiteral("E"));
    else if (kind == QLatin1String("N"))
        r.set(f_hlpx.hl_stbtw, QStringLiteral("N"));
    // The values were set in the record and not through the controls, so the page has to be told
    // to show them.
    refreshControls();
}

// ---------------------------------------------------------------- the sections page

Node DeliveryNoteForm::sectionsPage()
{
    // The fields edit the section that is current in the grid. A changed description repaints the
    // grid, so that its row does not go on showing the old text.
    return core_->sections().layout(Row {
        Form {
            {"Omschrijving",
             ui::text(schema::f_rlpx.rl_oms).onChange([this] { core_->sections().grid()->refreshGrid(); })},
            {"", ui::check(schema::f_rlpx.rl_afdpr, QStringLiteral("Afdruk prijzen"))},
            {"", ui::check(schema::f_rlpx.rl_afddet, QStringLiteral("Afdruk detail"))},
            {"", ui::check(schema::f_rlpx.rl_afdhf, QStringLiteral("Afdruk titel"))},
        },
        Stretch(),
    });
}

// ---------------------------------------------------------------- the lines page

void DeliveryNoteForm::setupGrids()
{
    // Called by the constructor once core_ exists and before build(), since linesPage and
    // emptiesPage lay out the grids that are prepared here. The callbacks look up the line and the
    // controls only when they run.
    core_->setupGrids(
        [this] {
            // This is what locks the header: hasLines() is true from here on, and the refresh
            // after it makes the fields with the condition noLines go read-only at once.
            record().set(f_hlpx.hl_detail, true);
            refreshControls();
        },
        [] { return static_cast<bool>(msys()[ms.ms_detlev]); }, QStringLiteral("Code"));
    framework::DetailGrid& l = core_->lines();
    l.columns = {
        ui::GridColumn::of(f_dlpx.dl_oms).withCaption(QStringLiteral("Omschrijving")).withWidth(30),
        ui::GridColumn::of(f_dlpx.dl_aant).withCaption(QStringLiteral("Hoeveelheid")),
        ui::GridColumn::of(f_dlpx.dl_vke).withCaption(QStringLiteral("Per")),
        ui::GridColumn::of(f_dlpx.dl_vkp).withCaption(QStringLiteral("Verkoopprijs")),
        ui::GridColumn::of(f_dlpx.dl_kort).withCaption(QStringLiteral("Kort")),
    };
    // An index into the columns above, here the description. It must move along when the columns
    // are put in another order.
    l.stretchColumn = 0;
    // The next line starts at its group when it has no article, else at its description.
    l.downAfter = [this] {
        // With an article on the line the group box is locked (see noArticle in linesPage), so the
        // focus goes to the description instead. A control that is not found leaves the focus
        // where it is.
        const bool article = !text::trim(line()[f_dlpx.dl_art]).isEmpty();
        if (ui::Control* d = control(article ? f_dlpx.dl_oms.name() : f_dlpx.dl_grc.name()))
            focusControl(d);
    };
    // "Ok" on an empties line goes on to the code of the next.
    core_->empties().downAfter = [this] {
        // The name is the one emptiesPage gives to the box of dl_clg; the two must stay the same,
        // or the focus no longer moves.
        if (ui::Control* d = control(QStringLiteral("lg_clg")))
            focusControl(d);
    };
}

Node DeliveryNoteForm::linesPage()
{
    // Makes a row source that selects the table and sets its order again at each call, as other
    // code may have changed the order in between. The inner lambda holds references to the table
    // and the order, so pass only objects that outlive the page, such as those of the schema, and
    // no temporaries.
    auto table = [this](const data::TableDef& t, const data::Tag& order) {
        return [this, &t, &order]() -> data::Area* {
            auto& a = dataSession().select(t);
            a.setOrder(order);
            return &a;
        };
    };
    // The group can be chosen only while the line has no article; after that the two must keep
    // matching.
    auto noArticle = [this] { return text::trim(line()[f_dlpx.dl_art]).isEmpty(); };
    ui::ControlSpec sectionList = core_->sectionChoice(schema::f_rlpx.rl_rnr, [this] { showLines(); });
    // The line is reconciled before the grid is repainted, so that the row shows what the
    // reconciling left in it. Line fields are read through line(), which gives the current line at
    // that moment.
    auto reconcile = [this] {
        core_->reconcile(line());
        core_->lines().grid()->refreshGrid();
    };
    // The boxes for VAT, account and commission each tell core_ when they are left, and which one
    // it was. Which of them show depends on the fiscal representation of the note and on two
    // settings, so no single box can be counted on as the last one.
    return Column {
        Form {{"Rubriek", sectionList}},
        core_->lines().layout(Row {
            Form {
                {"Groep",
                 ui::combo(f_dlpx.dl_grc, sortedList(schema::f_grpx.gr_oms, schema::f_grpx.gr_cod, true))
                     .allowEmpty()
                     .editOnlyIf(noArticle)},
                {"Art",
                 key(f_dlpx.dl_art, f_arpx.arcod)
                     .lookup(QStringLiteral("serart"))
                     .filterForm(QStringLiteral("filtart"))
                     .with([this](framework::KeyInput& k) {
                         k.upperCase = true;
                         // The article box and the line share the group in both directions: this
                         // hands the box the group of the current line, and setGroep puts a group
                         // back. That goes through core_->setLine because line() gives a read-only
                         // record.
                         k.tableGroep = [this] { return text::trim(line()[f_dlpx.dl_grc]); };
                         k.setGroep = [this](const QString& g) { core_->setLine(f_dlpx.dl_grc, g); };
                         k.retGroep = true;
                     })
                     .editOnlyIf([this] {
                         // An article can be replaced only while no quantity stands on the line,
                         // as a quantity has its stock booked at once. A line with 5 pieces keeps
                         // its article; set to 0, it opens the box again.
                         return text::trim(line()[f_dlpx.dl_art]).isEmpty() || line()[f_dlpx.dl_aant].isZero();
                     })
                     .onChange([this] { core_->chooseArticle({}); })},
                {"Oms", ui::memo(f_dlpx.dl_oms, 2).configure(fewLines)},
                {"#", ui::number(f_dlpx.dl_aant).onChange(reconcile)},
                {"Per", ui::combo(f_dlpx.dl_vke, std::vector<ui::ComboBox::Item> {}).allowInput().allowEmpty()},
                {"Verkoopprijs", ui::number(f_dlpx.dl_vkp).onChange([this] { core_->priceChanged(); })},
                {"Kort", ui::number(f_dlpx.dl_kort)},
            },
            Form {
                {"Btw%",
                 framework::vatCombo(f_dlpx.dl_btw)
                     .showOnlyIf([this] { return !static_cast<bool>(record()[f_hlpx.hl_fisk]); })
                     .configure(wide(22))
                     .onLeave([this] { core_->leftForOk(DocumentCore::OkBox::vat); })},
                {"ImpNr",
                 key(f_dlpx.dl_imp, schema::rkpx.code)
                     .lookup(QStringLiteral("serimp"))
                     .with([](framework::KeyInput& k) { k.upperCase = true; })
                     .showOnlyIf([] { return !on(ms.ms_vastimp); })
                     .onLeave([this] { core_->leftForOk(DocumentCore::OkBox::account); })},
                {"Komm",
                 ui::spinner(f_dlpx.dl_kom, Decimal(0), Decimal(99))
                     .showOnlyIf([] { return on(ms.ms_kommissie); })
                     .onLeave([this] { core_->leftForOk(DocumentCore::OkBox::commission); })},
                {"Gewicht", ui::number(f_dlpx.dl_gewicht)},
                {"# Colis", ui::number(f_dlpx.dl_collis)},
                {"facturatietype",
                 ui::combo(f_dlpx.dl_artype,
                           ui::RowSource::table(table(schema::arttype, schema::arttype.code), schema::arttype.at_oms,
                                                schema::arttype.at_code))
                     .allowEmpty()},
                // Changed with the mouse only.
                {"", ui::check(f_dlpx.dl_afddet, QStringLiteral("Afdruk onderl. detail")).tabStopOnlyIf([] {
                     return false;
                 })},
            },
        }),
        Row {
            ui::button(QStringLiteral("Klantenorder overnemen"), [this] { takeOverOrder(); })
                .name(QStringLiteral("overnemenorder"))
                .editOnlyIf([] { return ui::FormRegistry::instance().has(QStringLiteral("vznord")); })
                .tabStopOnlyIf([] { return false; }), // a mouse click, as on the invoice
            Stretch(),
        },
    };
}

// The one way to show lines for the page frame, the section choice and the take-over of an order.
void DeliveryNoteForm::showLines()
{
    core_->showLines();
}

// Opens the order screen for this note's customer and reads the note's lines again once that
// screen has closed, whether it closes before open() returns or later.
void DeliveryNoteForm::takeOverOrder()
{
    // writebuffer() stands last, so that it runs only when the screen can be opened at all; when
    // it gives false the take-over stops there.
    if (state() != ui::FormState::Edit || !ui::FormRegistry::instance().has(QStringLiteral("vznord")) || !writebuffer())
        return;
    // The values are passed by position, so their order is part of the agreement with the screen:
    // customer, currency, fiscal VAT percentage, agent and the number of this note.
    ui::FormWindow* w = ui::FormRegistry::instance().open(QStringLiteral("vznord"),
                                                          {record()[f_hlpx.hl_klt], record()[f_hlpx.hl_mnt],
                                                           record()[f_hlpx.hl_fiskbtw], record()[f_hlpx.hl_agent],
                                                           Value(text::trim(record()[f_hlpx.hl_nrl]))});
    // The order screen may close after this form is gone. The QPointer is null by then and the
    // callback does nothing, where a plain this would point to a destroyed form.
    QPointer<DeliveryNoteForm> self(this);
    auto reread = [self] {
        if (!self)
            return;
        // First read what is stored, then show it; the other way round the page would show the
        // lines from before the take-over.
        self->core_->reread();
        self->showLines();
    };
    // Without a window, or with one that has closed already, a handler set now would come too
    // late, so the lines are read again right here.
    if (!w || w->closed()) {
        reread();
        return;
    }
    // onClosed holds one handler. The one already there is kept and called first, or setting ours
    // would silently drop it.
    auto before = w->onClosed;
    // Both are captured by value, because the handler runs long after this method and its locals
    // have ended.
    w->onClosed = [before, reread](ui::FormWindow& f) {
        if (before)
            before(f);
        reread();
    };
}

// ---------------------------------------------------------------- the empties page

Node DeliveryNoteForm::emptiesPage()
{
    // These boxes edit the same table as the line page, and dl_oms is on both pages. The names
    // with "lg_" keep the controls apart, so that a search for dl_oms by its own name finds the
    // box of the line page.
    return core_->emptiesLayout(
        Group(QStringLiteral("Leeggoed"),
              Form {
                  {"Code",
                   key(f_dlpx.dl_clg, schema::f_lgpx.code)
                       .lookup(QStringLiteral("serleeg"))
                       .dataForm(QStringLiteral("leeg"))
                       .with([](framework::KeyInput& k) { k.upperCase = true; })
                       .name(QStringLiteral("lg_clg"))
                       .onChange([this] { core_->emptiesCodeChanged(); })},
                  {"Omschrijving", ui::memo(f_dlpx.dl_oms, 2).name(QStringLiteral("lg_oms")).configure(fewLines)},
                  {"Aantal", ui::number(f_dlpx.dl_alg).name(QStringLiteral("lg_alg")).onChange([this] {
                       // The counterpart of reconcile on the line page: a count of empties moves
                       // the customer's balance and not the stock of an article, so it has its own
                       // path in core_.
                       core_->emptiesCountChanged();
                   })},
                  {"Prijs", ui::number(f_dlpx.dl_blg).name(QStringLiteral("lg_blg"))},
              }));
}

} // namespace orv::sales
