// The pages of the delivery-note form: the header with the customer and the defaults of new lines, the
// sections, the lines of one section with the article choice, and the empties. The header fields the lines
// depend on are locked once the note has lines.
#include "sales/delivery/deliveryform.h"

#include "framework/codecombo.h"
#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/currency.h"
#include "routines/prices.h"
#include "sales/settings.h"
#include "sales/totals.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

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
const QString kAddRefused
    = QStringLiteral("Er dient een klant en muntcode ingevuld te zijn voor u lijnen kan toevoegen");
bool on(const session::BoolSetting& s)
{
    return msys()[s];
}
// Lists wide enough for their longest text.
std::function<void(ui::Control&)> wide(int chars)
{
    return [chars](ui::Control& c) {
        c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * chars + 40);
    };
}
} // namespace

bool DeliveryNoteForm::hasLines() const
{
    return record()[f_hlpx.hl_detail];
}

// ---------------------------------------------------------------- the header page

Node DeliveryNoteForm::customerPage()
{
    auto table = [this](const data::TableDef& t, const data::Tag& order) {
        return [this, &t, &order]() -> data::Area* {
            auto& a = dataSession().select(t);
            a.setOrder(order);
            return &a;
        };
    };
    auto noLines = [this] { return !hasLines(); };
    auto commission = [] { return on(ms.ms_kommissie); };
    // The customer's delivery addresses, by name.
    auto addresses = [this] {
        std::vector<ui::ComboBox::Item> items;
        const QString customer = text::trim(record()[f_hlpx.hl_klt]);
        if (customer.isEmpty())
            return items;
        data::Query q(dataSession().database());
        auto a = q.from(schema::f_kapx);
        q.where(a.col(schema::f_kapx.ka_ref) == Value(customer));
        q.orderBy(a.col(schema::f_kapx.ka_nam));
        auto rows = q.run(QStringLiteral("_addresses"));
        for (const Record& r : rows->rows())
            items.push_back({text::trimRight(r[schema::f_kapx.ka_nam]) + QStringLiteral(", ")
                                 + text::trimRight(r[schema::f_kapx.ka_str]) + QStringLiteral(", ")
                                 + text::trimRight(r[schema::f_kapx.ka_gem]),
                             Value(text::trim(r[schema::f_kapx.ka_cod]))});
        return items;
    };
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
                   ui::combo(f_hlpx.hl_mnt,
                             ui::RowSource::table(table(schema::mntpx, schema::mntpx.mntcod), schema::mntpx.mt_oms,
                                                  schema::mntpx.mt_cod))
                       .editOnlyIf(noLines)
                       .configure(wide(18))},
                  {"Info boekh.", ui::text(f_hlpx.hl_bh)},
                  {"Betalingsvw",
                   ui::combo(f_hlpx.hl_bvw,
                             ui::RowSource::table(table(schema::bwpx, schema::bwpx.bwoms), schema::bwpx.bw_oms,
                                                  schema::bwpx.bw_cod))
                       .allowEmpty()
                       .configure(wide(22))},
                  {"Fin. Korting %", ui::spinner(f_hlpx.hl_kkon, Decimal(0), Decimal(100))},
                  {"Leveringsadres",
                   ui::combo(f_hlpx.hl_levad, std::vector<ui::ComboBox::Item> {})
                       .allowEmpty()
                       .name(QStringLiteral("hl_levad"))
                       .configure(wide(30))
                       .onEnter([this, addresses] {
                           if (auto* box = dynamic_cast<ui::ComboBox*>(control(QStringLiteral("hl_levad")))) {
                               box->setItems(addresses());
                               box->load();
                           }
                       })},
                  {"leveringsvw",
                   ui::combo(f_hlpx.hl_lvw,
                             ui::RowSource::table(table(schema::lwpx, schema::lwpx.lwcod), schema::lwpx.lw_oms,
                                                  schema::lwpx.lw_cod))
                       .allowEmpty()
                       .configure(wide(22))},
                  {"Ref. Klant", ui::text(f_hlpx.hl_ref)},
                  {"Agent",
                   ui::combo(f_hlpx.hl_agent,
                             ui::RowSource::table(table(schema::agpx, schema::agpx.naam), schema::agpx.ag_naam,
                                                  schema::agpx.ag_cod))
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

void DeliveryNoteForm::takeOverCustomer()
{
    const QString code = text::trim(record()[f_hlpx.hl_klt]);
    if (code.isEmpty())
        return;
    auto& k = dataSession().select(schema::klpx);
    k.setOrder(schema::klpx.code);
    if (!k.seek(code, true))
        return;
    const Record c = k.current();
    Record& r = record();
    r.set(f_hlpx.hl_naam, c[schema::klpx.kl_nam]);
    r.set(f_hlpx.hl_taal, c[schema::klpx.kl_t]);
    r.set(f_hlpx.hl_bvw, c[schema::klpx.kl_bvw]);
    r.set(f_hlpx.hl_mnt, c[schema::klpx.kl_mnt]);
    r.set(f_hlpx.hl_agent, c[schema::klpx.kl_agt]);
    r.set(f_hlpx.hl_stkom, c[schema::klpx.kl_kom]);
    r.set(f_hlpx.hl_kkon, c[schema::klpx.kl_kkon]);
    r.set(f_hlpx.hl_regie, c[schema::klpx.kl_regie]);
    r.set(f_hlpx.hl_srt, c[schema::klpx.kl_srt]);
    r.set(f_hlpx.hl_glkort, c[schema::klpx.kl_kort]);
    const QString kind = text::trim(c[schema::klpx.kl_srt]);
    if (kind == QLatin1String("B") || kind == QLatin1String("P") || kind == QLatin1String("V"))
        r.set(f_hlpx.hl_stbtw, msys()[ms.ms_btwcode]);
    else if (kind == QLatin1String("U"))
        r.set(f_hlpx.hl_stbtw, QStringLiteral("E"));
    else if (kind == QLatin1String("N"))
        r.set(f_hlpx.hl_stbtw, QStringLiteral("N"));
    refreshControls();
}

// ---------------------------------------------------------------- the sections page

Node DeliveryNoteForm::sectionsPage()
{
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

bool DeliveryNoteForm::mayAddLines() const
{
    if (text::trim(record()[f_hlpx.hl_klt]).isEmpty() || text::trim(record()[f_hlpx.hl_mnt]).isEmpty()) {
        ui::showMessage(kAddRefused, ui::MessageType::Information);
        return false;
    }
    return true;
}

void DeliveryNoteForm::lineDefaults(Record& l)
{
    l.set(f_dlpx.dl_nrl, record()[f_hlpx.hl_nrl]);
    if (text::trim(l[f_dlpx.dl_rub]).isEmpty())
        l.set(f_dlpx.dl_rub, core_->currentSection());
    l.set(f_dlpx.dl_afddet, msys()[ms.ms_detlev]);
    if (on(ms.ms_kommissie))
        l.set(f_dlpx.dl_kom, msys()[ms.ms_kom]);
    l.set(f_dlpx.dl_btw, record()[f_hlpx.hl_fisk] ? QStringLiteral("B") : text::trim(record()[f_hlpx.hl_stbtw]));
    l.set(f_dlpx.dl_imp, on(ms.ms_vastimp) ? QString(msys()[ms.ms_imp]) : text::trim(record()[f_hlpx.hl_stimp]));
}

void DeliveryNoteForm::emptiesDefaults(Record& l)
{
    l.set(f_dlpx.dl_nrl, record()[f_hlpx.hl_nrl]);
    l.set(f_dlpx.dl_btw, QStringLiteral("L"));
    const QString account = text::trim(msys()[ms.ms_lgimp]);
    l.set(f_dlpx.dl_imp, account.isEmpty() ? text::trim(record()[f_hlpx.hl_stimp]) : account);
}

void DeliveryNoteForm::setupGrids()
{
    DocumentCore& c = *core_;
    auto firstLine = [this] {
        record().set(f_hlpx.hl_detail, true);
        refreshControls();
    };
    auto add = [this] { return mayAddLines(); };

    framework::DetailGrid& s = c.sections();
    s.columns = {ui::GridColumn::of(schema::f_rlpx.rl_oms).withCaption(QStringLiteral("Rubriek")).withWidth(30)};
    s.gridRows = 8;
    s.stretchColumn = 0;
    s.automaticEnter = false;

    framework::DetailGrid& l = c.lines();
    l.columns = {
        ui::GridColumn::of(f_dlpx.dl_oms).withCaption(QStringLiteral("Omschrijving")).withWidth(30),
        ui::GridColumn::of(f_dlpx.dl_aant).withCaption(QStringLiteral("Hoeveelheid")),
        ui::GridColumn::of(f_dlpx.dl_vke).withCaption(QStringLiteral("Per")),
        ui::GridColumn::of(f_dlpx.dl_vkp).withCaption(QStringLiteral("Verkoopprijs")),
        ui::GridColumn::of(f_dlpx.dl_kort).withCaption(QStringLiteral("Kort")),
    };
    l.gridRows = 6;
    l.stretchColumn = 0;
    l.autocreatefirstline = true;
    l.newBefore = add;
    l.insertBefore = add;
    // The checks of the line's own OK; moving down by the line commands passes over them.
    l.downBefore = [this] {
        const ui::Control* ok = core_->lines().okButton();
        return okLine(ok && isFocusedControl(ok));
    };
    l.downAfter = [this] {
        const bool article = !text::trim(line()[f_dlpx.dl_art]).isEmpty();
        if (ui::Control* d = control(article ? QStringLiteral("dl_oms") : QStringLiteral("dl_grc")))
            focusControl(d);
    };
    l.controller().setkey = [this](Record& r) { lineDefaults(r); };
    l.controller().hoofddetail = firstLine;

    framework::DetailGrid& e = c.empties();
    e.columns = {
        ui::GridColumn::of(f_dlpx.dl_clg).withCaption(QStringLiteral("Code")),
        ui::GridColumn::of(f_dlpx.dl_oms).withCaption(QStringLiteral("Omschrijving")).withWidth(30),
        ui::GridColumn::of(f_dlpx.dl_alg).withCaption(QStringLiteral("Aantal")),
        ui::GridColumn::of(f_dlpx.dl_blg).withCaption(QStringLiteral("Prijs")),
    };
    e.gridRows = 8;
    e.stretchColumn = 1;
    e.newBefore = add;
    e.insertBefore = add;
    e.downBefore = [this] {
        auto& ec = core_->empties().controller();
        if (ec.lines().eof() || ec.lines().recno() >= ec.lines().rowCount())
            return mayAddLines();
        return true;
    };
    e.downAfter = [this] {
        if (ui::Control* d = control(QStringLiteral("lg_clg")))
            focusControl(d);
    };
    e.controller().setkey = [this](Record& r) { emptiesDefaults(r); };
    e.controller().hoofddetail = firstLine;
}

Node DeliveryNoteForm::linesPage()
{
    auto table = [this](const data::TableDef& t, const data::Tag& order) {
        return [this, &t, &order]() -> data::Area* {
            auto& a = dataSession().select(t);
            a.setOrder(order);
            return &a;
        };
    };
    auto noArticle = [this] { return text::trim(line()[f_dlpx.dl_art]).isEmpty(); };
    ui::ControlSpec sectionList = ui::combo(schema::f_rlpx.rl_rnr, std::vector<ui::ComboBox::Item> {})
                                      .factory([this](ui::FormWindow& form, QWidget* parent,
                                                      const ui::ControlSpec& spec) -> std::unique_ptr<ui::Control> {
                                          auto box = std::make_unique<ui::ComboBox>(
                                              form, spec.controlName(),
                                              std::make_unique<ui::FunctionBinding>(
                                                  [this] { return Value(sectionChoice_); },
                                                  [this](const Value& v) { sectionChoice_ = text::trim(v.text()); }),
                                              parent, std::vector<ui::ComboBox::Item> {});
                                          sectionList_ = box.get();
                                          return box;
                                      })
                                      .name(QStringLiteral("rubriek"))
                                      .editState(0)
                                      .showOnlyIf([] { return on(ms.ms_rub); })
                                      .configure(wide(30))
                                      .onEnter([this] { sectionListRefresh(); })
                                      .onChange([this] {
                                          core_->setCurrentSection(sectionChoice_);
                                          showLines();
                                      });
    auto reconcile = [this] {
        core_->reconcile(line());
        core_->lines().grid()->refreshGrid();
    };
    return Column {
        Form {{"Rubriek", sectionList}},
        core_->lines().layout(Row {
            Form {
                {"Groep",
                 ui::combo(f_dlpx.dl_grc,
                           ui::RowSource::table(table(schema::f_grpx, schema::f_grpx.groms), schema::f_grpx.gr_oms,
                                                schema::f_grpx.gr_cod))
                     .allowEmpty()
                     .editOnlyIf(noArticle)},
                {"Art",
                 key(f_dlpx.dl_art, f_arpx.arcod)
                     .lookup(QStringLiteral("serart"))
                     .filterForm(QStringLiteral("filtart"))
                     .with([this](framework::KeyInput& k) {
                         k.upperCase = true;
                         k.tableGroep = [this] { return text::trim(line()[f_dlpx.dl_grc]); };
                         k.setGroep = [this](const QString& g) { setLine(QStringLiteral("dl_grc"), g); };
                         k.retGroep = true;
                     })
                     .editOnlyIf([this] {
                         return text::trim(line()[f_dlpx.dl_art]).isEmpty() || line()[f_dlpx.dl_aant].isZero();
                     })
                     .onChange([this] { chooseArticle(); })},
                {"Oms", ui::text(f_dlpx.dl_oms)},
                {"#", ui::number(f_dlpx.dl_aant).onChange(reconcile)},
                {"Per", ui::combo(f_dlpx.dl_vke, std::vector<ui::ComboBox::Item> {}).allowInput().allowEmpty()},
                {"Verkoopprijs", ui::number(f_dlpx.dl_vkp).onChange([this] { priceLeft(); })},
                {"Kort", ui::number(f_dlpx.dl_kort)},
            },
            Form {
                {"Btw%",
                 framework::vatCombo(f_dlpx.dl_btw)
                     .showOnlyIf([this] { return !static_cast<bool>(record()[f_hlpx.hl_fisk]); })
                     .configure(wide(22))
                     .onLeave([this] { leftForOk(QStringLiteral("dl_btw")); })},
                {"ImpNr",
                 key(f_dlpx.dl_imp, schema::rkpx.code)
                     .lookup(QStringLiteral("serimp"))
                     .with([](framework::KeyInput& k) { k.upperCase = true; })
                     .showOnlyIf([] { return !on(ms.ms_vastimp); })
                     .onLeave([this] { leftForOk(QStringLiteral("dl_imp")); })},
                {"Komm",
                 ui::spinner(f_dlpx.dl_kom, Decimal(0), Decimal(99))
                     .showOnlyIf([] { return on(ms.ms_kommissie); })
                     .onLeave([this] { leftForOk(QStringLiteral("dl_kom")); })},
                {"Gewicht", ui::number(f_dlpx.dl_gewicht)},
                {"# Colis", ui::number(f_dlpx.dl_collis)},
                {"facturatietype",
                 ui::combo(f_dlpx.dl_artype,
                           ui::RowSource::table(table(schema::arttype, schema::arttype.code), schema::arttype.at_oms,
                                                schema::arttype.at_code))
                     .allowEmpty()},
                {"", ui::check(f_dlpx.dl_afddet, QStringLiteral("Afdruk onderl. detail"))},
            },
        }),
        Row {
            ui::button(QStringLiteral("Klantenorder overnemen"), [this] { takeOverOrder(); })
                .name(QStringLiteral("overnemenorder"))
                .editOnlyIf([] { return ui::FormRegistry::instance().has(QStringLiteral("vznord")); }),
            Stretch(),
        },
    };
}

void DeliveryNoteForm::sectionListRefresh()
{
    if (!sectionList_)
        return;
    std::vector<ui::ComboBox::Item> items;
    for (const auto& [code, title] : core_->storedSections())
        items.push_back({title.left(30), Value(code)});
    sectionList_->setItems(items);
    sectionChoice_ = core_->currentSection();
    sectionList_->load();
}

void DeliveryNoteForm::showLines()
{
    // Another screen may have written lines into the note: the page reads them again.
    core_->sections().controller().requery(true);
    const auto sections = core_->storedSections();
    bool present = false;
    for (const auto& s : sections)
        present = present || s.first == core_->currentSection();
    if (!present || !on(ms.ms_rub))
        core_->setCurrentSection(sections.empty() ? kStandardSection : sections.front().first);
    core_->lines().controller().requery(true);
    core_->adoptStoredLines(false);
    sectionListRefresh();
    // The units in the note's language.
    if (auto* unit = dynamic_cast<ui::ComboBox*>(control(QStringLiteral("dl_vke")))) {
        const QString language = text::trim(record()[f_hlpx.hl_taal]);
        const auto& u = schema::f_ehpx;
        const int name = language == QLatin1String("F") ? u.eh_omf.index
            : language == QLatin1String("E")            ? u.eh_ome.index
            : language == QLatin1String("D")            ? u.eh_omd.index
                                                        : u.eh_omn.index;
        QStringList names;
        auto& a = dataSession().select(u);
        for (a.goTop(); !a.eof(); a.skip())
            if (const QString n = text::trimRight(a.current().value(name).text()); !n.isEmpty())
                names << n;
        names.sort();
        names.removeDuplicates();
        std::vector<ui::ComboBox::Item> items;
        for (const QString& n : names)
            items.push_back({n, Value(n)});
        unit->setItems(items);
    }
    refreshControls();
}

void DeliveryNoteForm::chooseArticle()
{
    const Record l = line();
    const QString group = text::trim(l[f_dlpx.dl_grc]);
    const QString code = text::trim(l[f_dlpx.dl_art]);
    auto& a = dataSession().select(f_arpx);
    a.setOrder(f_arpx.arcod);
    const bool found = !code.isEmpty() && a.seek(text::padRight(group, 3) + code, true);
    const QString stbtw = text::trim(record()[f_hlpx.hl_stbtw]);
    if (found) {
        const Record art = a.current();
        const QString language = text::trim(record()[f_hlpx.hl_taal]);
        QString name = text::trimRight(art[f_arpx.ar_omn]);
        QString unit = text::trimRight(art[f_arpx.ar_nve]);
        if (language == QLatin1String("F")) {
            name = text::trimRight(art[f_arpx.ar_omf]);
            unit = text::trimRight(art[f_arpx.ar_fve]);
        } else if (language == QLatin1String("E")) {
            name = text::trimRight(art[f_arpx.ar_ome]);
            unit = text::trimRight(art[f_arpx.ar_eve]);
        } else if (language == QLatin1String("D")) {
            name = text::trimRight(art[f_arpx.ar_omd]);
            unit = text::trimRight(art[f_arpx.ar_dve]);
        }
        if (name.isEmpty())
            name = text::trimRight(art[f_arpx.ar_omn]);
        if (unit.isEmpty())
            unit = text::trimRight(art[f_arpx.ar_nve]);
        setLine(QStringLiteral("dl_artype"), art[f_arpx.ar_artype]);
        setLine(QStringLiteral("dl_oms"), name);
        setLine(QStringLiteral("dl_vke"), unit);
        if (!text::trim(art[f_arpx.ar_imp]).isEmpty())
            setLine(QStringLiteral("dl_imp"), art[f_arpx.ar_imp]);
        // A rate code on the header lets the article choose its rate; a regime or fiscal representation
        // keeps the code the line was given.
        if (!rateOfText(vatCodeText(stbtw)).isZero() && !record()[f_hlpx.hl_fisk]) {
            const QString own = text::trim(art[f_arpx.ar_btw]);
            setLine(QStringLiteral("dl_btw"), own.isEmpty() ? stbtw : own);
        }
        const routines::PriceSettings prices = priceSettings();
        const Decimal base = routines::KlPrijsArt(dataSession(), prices, text::trim(record()[f_hlpx.hl_klt]),
                                                  text::padRight(group, 3) + code);
        const auto price = routines::PrMunt(dataSession(), prices.currency, record()[f_hlpx.hl_dat],
                                            text::trim(record()[f_hlpx.hl_mnt]), base);
        setLine(QStringLiteral("dl_vkp"), price.value_or(Decimal(0)));
        setLine(QStringLiteral("dl_hoev"), art[f_arpx.ar_hoev]);
        setLine(QStringLiteral("dl_clg"), art[f_arpx.ar_leeg]);
    } else {
        setLine(QStringLiteral("dl_oms"), QString());
        setLine(QStringLiteral("dl_link"), QString());
        setLine(QStringLiteral("dl_vke"), QString());
        setLine(QStringLiteral("dl_artype"), QString());
        if (!on(ms.ms_vastimp))
            setLine(QStringLiteral("dl_imp"), text::trim(record()[f_hlpx.hl_stimp]));
        setLine(QStringLiteral("dl_btw"), stbtw);
        setLine(QStringLiteral("dl_hoev"), false);
    }
    // A quantity typed before the article is booked now that the article is known.
    core_->reconcile(line());
    core_->lines().grid()->refreshGrid();
    refreshControls();
    if (found && on(ms.ms_nwoms))
        if (ui::Control* q = control(QStringLiteral("dl_aant")))
            focusControl(q);
}

void DeliveryNoteForm::priceLeft()
{
    const Record l = line();
    const QString article = text::padRight(text::trim(l[f_dlpx.dl_grc]), 3) + text::trim(l[f_dlpx.dl_art]);
    if (text::trim(article).size() > 3)
        routines::UpdKlPrijs(dataSession(), priceSettings(), text::trim(record()[f_hlpx.hl_klt]), article,
                             l[f_dlpx.dl_vkp], text::trim(record()[f_hlpx.hl_mnt]));
    core_->lines().grid()->refreshGrid();
}

bool DeliveryNoteForm::okLine(bool checks)
{
    // The line's own OK stops at the first of the shown VAT code, account and commission that is empty.
    auto shownAndEmpty = [this](const char* name, bool zeroEmpty) -> ui::Control* {
        ui::Control* c = control(QString::fromLatin1(name));
        if (!c || !c->shown())
            return nullptr;
        const Value v = c->binding().read();
        const bool empty = zeroEmpty ? v.number().isZero() : text::trim(v.text()).isEmpty();
        return empty ? c : nullptr;
    };
    auto& lc = core_->lines().controller();
    if (!lc.lines().eof() && checks)
        for (auto [name, zero] : {std::pair {"dl_btw", false}, {"dl_imp", false}, {"dl_kom", true}})
            if (ui::Control* c = shownAndEmpty(name, zero)) {
                focusControl(c);
                return false;
            }
    // Past the last line a new one is added: only with a customer and a currency.
    if (lc.lines().eof() || lc.lines().recno() >= lc.lines().rowCount())
        return mayAddLines();
    return true;
}

void DeliveryNoteForm::leftForOk(const QString& box)
{
    // Leaving the last of the VAT code, account and commission boxes by the keyboard ends the line.
    const int key = lastKey();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Tab)
        return;
    auto shown = [this](const char* name) {
        const ui::Control* c = control(QString::fromLatin1(name));
        return c && c->shown();
    };
    const bool press = box == QLatin1String("dl_kom") || enter
        || (box == QLatin1String("dl_btw") && !shown("dl_imp") && !shown("dl_kom"))
        || (box == QLatin1String("dl_imp") && !shown("dl_kom"));
    if (!press)
        return;
    // Once: the line's own OK (reached by that Tab) may have ended it already.
    QPointer<DeliveryNoteForm> self(this);
    const Value leftLine = line().value(QStringLiteral("_record"));
    QTimer::singleShot(0, this, [self, leftLine] {
        if (!self || self->status() != 2 || compare(self->line().value(QStringLiteral("_record")), leftLine) != 0)
            return;
        if (!self->okLine(true) || !self->core_->lines().nextLine())
            return;
        const bool article = !text::trim(self->line()[f_dlpx.dl_art]).isEmpty();
        if (ui::Control* c = self->control(article ? QStringLiteral("dl_oms") : QStringLiteral("dl_grc")))
            self->focusControl(c);
    });
}

void DeliveryNoteForm::takeOverOrder()
{
    if (status() != 2 || !ui::FormRegistry::instance().has(QStringLiteral("vznord")) || !writebuffer())
        return;
    ui::FormWindow* w = ui::FormRegistry::instance().open(QStringLiteral("vznord"),
                                                          {record()[f_hlpx.hl_klt], record()[f_hlpx.hl_mnt],
                                                           record()[f_hlpx.hl_fiskbtw], record()[f_hlpx.hl_agent],
                                                           Value(text::trim(record()[f_hlpx.hl_nrl]))});
    QPointer<DeliveryNoteForm> self(this);
    auto reread = [self] {
        if (!self)
            return;
        self->core_->reread();
        self->showLines();
    };
    if (!w || w->closed()) {
        reread();
        return;
    }
    auto before = w->onClosed;
    w->onClosed = [before, reread](ui::FormWindow& f) {
        if (before)
            before(f);
        reread();
    };
}

// ---------------------------------------------------------------- the empties page

Node DeliveryNoteForm::emptiesPage()
{
    // The controls between the two markers bind to the empties grid, not to the line grid.
    auto marker = [this](bool start) {
        return Widget([this, start](QWidget* parent) {
            bindEmpties_ = start;
            auto* w = new QWidget(parent);
            w->setFixedSize(0, 0);
            return w;
        });
    };
    return core_->empties().layout(Column {
        marker(true),
        Group(QStringLiteral("Leeggoed"),
              Form {
                  {"Code",
                   key(f_dlpx.dl_clg, schema::f_lgpx.code)
                       .lookup(QStringLiteral("serleeg"))
                       .dataForm(QStringLiteral("leeg"))
                       .with([](framework::KeyInput& k) { k.upperCase = true; })
                       .name(QStringLiteral("lg_clg"))
                       .onChange([this] { emptiesCodeLeft(); })},
                  {"Omschrijving", ui::text(f_dlpx.dl_oms).name(QStringLiteral("lg_oms"))},
                  {"Aantal", ui::number(f_dlpx.dl_alg).name(QStringLiteral("lg_alg")).onChange([this] {
                       core_->reconcile(emptiesLine());
                       core_->empties().grid()->refreshGrid();
                   })},
                  {"Prijs", ui::number(f_dlpx.dl_blg).name(QStringLiteral("lg_blg"))},
              }),
        marker(false),
    });
}

void DeliveryNoteForm::emptiesCodeLeft()
{
    const QString code = text::trim(emptiesLine()[f_dlpx.dl_clg]).toUpper();
    const auto item = code.isEmpty() || !core_->emptiesItem ? std::nullopt : core_->emptiesItem(code);
    if (item) {
        setEmptiesLine(QStringLiteral("dl_oms"), item->first);
        setEmptiesLine(QStringLiteral("dl_blg"), item->second);
    } else {
        setEmptiesLine(QStringLiteral("dl_oms"), QString());
        setEmptiesLine(QStringLiteral("dl_alg"), Decimal(0));
        setEmptiesLine(QStringLiteral("dl_blg"), Decimal(0));
    }
    // The count leaves the former code and, when it stays, goes onto the new one.
    core_->reconcile(emptiesLine());
    core_->empties().grid()->refreshGrid();
    refreshControls();
}

} // namespace orv::sales
