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
#include "sales/settings.h"
#include "sales/totals.h"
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
const QString kAddRefused
    = QStringLiteral("Er dient een klant en muntcode ingevuld te zijn voor u lijnen kan toevoegen");
bool on(const session::BoolSetting& s)
{
    return msys()[s];
}
} // namespace

bool InvoiceForm::mayAddLines() const
{
    if (text::trim(record()[f_hfpx.hf_klt]).isEmpty() || text::trim(record()[f_hfpx.hf_mnt]).isEmpty()) {
        ui::showMessage(kAddRefused, ui::MessageType::Information);
        return false;
    }
    return true;
}

void InvoiceForm::lineDefaults(Record& l)
{
    l.set(f_dfpx.df_doc, kind_);
    l.set(f_dfpx.df_nr, record()[f_hfpx.hf_nr]);
    if (text::trim(l[f_dfpx.df_rnr]).isEmpty())
        l.set(f_dfpx.df_rnr, core_->currentSection());
    l.set(f_dfpx.df_afddet, msys()[ms.ms_detfak]);
    if (on(ms.ms_kommissie))
        l.set(f_dfpx.df_kom, msys()[ms.ms_kom]);
    l.set(f_dfpx.df_btw, record()[f_hfpx.hf_fisk] ? QStringLiteral("B") : text::trim(record()[f_hfpx.hf_stbtw]));
    l.set(f_dfpx.df_imp, on(ms.ms_vastimp) ? QString(msys()[ms.ms_imp]) : text::trim(record()[f_hfpx.hf_stimp]));
}

void InvoiceForm::emptiesDefaults(Record& l)
{
    l.set(f_dfpx.df_doc, kind_);
    l.set(f_dfpx.df_nr, record()[f_hfpx.hf_nr]);
    l.set(f_dfpx.df_btw, QStringLiteral("L"));
    const QString account = text::trim(msys()[ms.ms_lgimp]);
    l.set(f_dfpx.df_imp, account.isEmpty() ? text::trim(record()[f_hfpx.hf_stimp]) : account);
}

void InvoiceForm::setupLines()
{
    DocumentCore& c = *core_;
    auto firstLine = [this] {
        record().set(f_hfpx.hf_detail, true);
        refreshControls();
    };
    auto add = [this] { return mayAddLines(); };

    framework::DetailGrid& s = c.sections();
    s.columns = {ui::GridColumn::of(schema::f_rfpx.rf_oms).withCaption(QStringLiteral("Rubriek")).withWidth(30)};
    s.gridRows = 8;
    s.stretchColumn = 0;
    s.automaticEnter = false;

    framework::DetailGrid& l = c.lines();
    l.columns = {
        ui::GridColumn::of(f_dfpx.df_art).withCaption(QStringLiteral("Art")).withWidth(12),
        ui::GridColumn::of(f_dfpx.df_oms).withCaption(QStringLiteral("Oms")).withWidth(30),
        ui::GridColumn::of(f_dfpx.df_aant).withCaption(QStringLiteral("#")),
        ui::GridColumn::of(f_dfpx.df_vke).withCaption(QStringLiteral("Per")),
        ui::GridColumn::of(f_dfpx.df_vkp).withCaption(QStringLiteral("Verkoopprijs")),
        ui::GridColumn::of(f_dfpx.df_kort).withCaption(QStringLiteral("Kort")),
    };
    l.gridRows = 6;
    l.moveButtons = true;
    l.stretchColumn = 1;
    l.autocreatefirstline = true;
    l.newBefore = add;
    l.insertBefore = add;
    // The checks of the line's own OK; moving down by the line commands passes over them.
    l.downBefore = [this] {
        const ui::Control* ok = core_->lines().okButton();
        return okLine(ok && isFocusedControl(ok));
    };
    l.downAfter = [this] {
        if (!text::trim(line()[f_dfpx.df_art]).isEmpty())
            if (ui::Control* d = control(QStringLiteral("df_oms")))
                focusControl(d);
    };
    l.controller().setkey = [this](Record& r) { lineDefaults(r); };
    l.controller().hoofddetail = firstLine;

    framework::DetailGrid& e = c.empties();
    e.columns = {
        ui::GridColumn::of(f_dfpx.df_clg).withCaption(QStringLiteral("Leeggoed")),
        ui::GridColumn::of(f_dfpx.df_oms).withCaption(QStringLiteral("Omschrijving")).withWidth(30),
        ui::GridColumn::of(f_dfpx.df_alg).withCaption(QStringLiteral("Aantal")),
        ui::GridColumn::of(f_dfpx.df_blg).withCaption(QStringLiteral("Prijs")),
    };
    e.gridRows = 8;
    e.moveButtons = true;
    e.stretchColumn = 1;
    e.newBefore = add;
    e.insertBefore = add;
    e.downBefore = [this] {
        auto& ec = core_->empties().controller();
        if (ec.lines().eof() || ec.lines().recno() >= ec.lines().rowCount())
            return mayAddLines();
        return true;
    };
    e.controller().setkey = [this](Record& r) { emptiesDefaults(r); };
    e.controller().hoofddetail = firstLine;
}

Node InvoiceForm::linesPage()
{
    auto table = [this](const data::TableDef& t, const data::Tag& order) {
        return [this, &t, &order]() -> data::Area* {
            auto& a = dataSession().select(t);
            a.setOrder(order);
            return &a;
        };
    };
    auto noArticle = [this] { return text::trim(line()[f_dfpx.df_art]).isEmpty(); };
    auto wide = [](int chars) {
        return [chars](ui::Control& c) {
            c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * chars + 40);
        };
    };
    auto weighed = [this] { return on(ms.ms_hoev) && line()[f_dfpx.df_hoev]; };
    // Reached with the mouse only: Tab and Enter pass over it.
    auto mouseOnly = [] { return false; };
    auto registered = [](const char* form) {
        return [form] { return ui::FormRegistry::instance().has(QString::fromLatin1(form)); };
    };
    ui::ControlSpec sectionList = ui::combo(schema::f_rfpx.rf_rnr, std::vector<ui::ComboBox::Item> {})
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
                         k.tableGroep = [this] { return text::trim(line()[f_dfpx.df_grc]); };
                         k.setGroep = [this](const QString& g) { setLine(QStringLiteral("df_grc"), g); };
                         k.retGroep = true;
                     })
                     .editOnlyIf([this] {
                         return text::trim(line()[f_dfpx.df_art]).isEmpty() || line()[f_dfpx.df_aant].isZero();
                     })
                     .onChange([this] { chooseArticle(); })},
                {"Omschrijving", ui::text(f_dfpx.df_oms)},
                {"Hoeveelheid", ui::number(f_dfpx.df_aant).onChange([this] { quantityLeft(); })},
                {"Stuks", ui::number(f_dfpx.df_stuks).showOnlyIf(weighed).onChange([this] { quantityLeft(); })},
                {"Leeggoed",
                 ui::number(f_dfpx.df_alg)
                     .showOnlyIf([weighed] { return on(ms.ms_leeggoed) && !weighed(); })
                     .onChange([this] { emptiesOfLineLeft(); })},
            },
            Form {
                {"Verkoopprijs", ui::number(f_dfpx.df_vkp).onChange([this] { priceLeft(); })},
                {"Per", ui::combo(f_dfpx.df_vke, std::vector<ui::ComboBox::Item> {}).allowInput().allowEmpty()},
                {"Btw%",
                 framework::vatCombo(f_dfpx.df_btw)
                     .showOnlyIf([this] { return !static_cast<bool>(record()[f_hfpx.hf_fisk]); })
                     .configure(wide(22))
                     .configure([](ui::Control& c) { c.widget()->setMaximumWidth(c.widget()->minimumWidth()); })
                     .onLeave([this] { leftForOk(QStringLiteral("df_btw")); })},
                {"ImpNr",
                 key(f_dfpx.df_imp, schema::rkpx.code)
                     .lookup(QStringLiteral("serimp"))
                     .with([](framework::KeyInput& k) { k.upperCase = true; })
                     .showOnlyIf([] { return !on(ms.ms_vastimp); })
                     .onLeave([this] { leftForOk(QStringLiteral("df_imp")); })},
                {"Kort", ui::number(f_dfpx.df_kort)},
                {"Komm",
                 ui::spinner(f_dfpx.df_kom, Decimal(0), Decimal(99))
                     .showOnlyIf([] { return on(ms.ms_kommissie); })
                     .onLeave([this] { leftForOk(QStringLiteral("df_kom")); })},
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

void InvoiceForm::sectionListRefresh()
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

void InvoiceForm::showLines()
{
    // Another screen may have written lines into the document: the page reads them again.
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
    // The units in the document's language.
    if (auto* unit = dynamic_cast<ui::ComboBox*>(control(QStringLiteral("df_vke")))) {
        const QString language = text::trim(record()[f_hfpx.hf_taal]);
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

void InvoiceForm::chooseArticle()
{
    const Record l = line();
    const QString group = text::trim(l[f_dfpx.df_grc]);
    const QString code = text::trim(l[f_dfpx.df_art]);
    auto& a = dataSession().select(f_arpx);
    a.setOrder(f_arpx.arcod);
    const bool found = !code.isEmpty() && a.seek(text::padRight(group, 3) + code, true);
    const QString stimp = text::trim(record()[f_hfpx.hf_stimp]);
    const QString stbtw = text::trim(record()[f_hfpx.hf_stbtw]);
    if (found) {
        const Record art = a.current();
        const QString language = text::trim(record()[f_hfpx.hf_taal]);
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
        setLine(QStringLiteral("df_artype"), art[f_arpx.ar_artype]);
        if (!on(ms.ms_nwoms) || text::trim(l[f_dfpx.df_oms]).isEmpty())
            setLine(QStringLiteral("df_oms"), name);
        setLine(QStringLiteral("df_vke"), unit);
        if (!text::trim(art[f_arpx.ar_imp]).isEmpty())
            setLine(QStringLiteral("df_imp"), art[f_arpx.ar_imp]);
        // A rate code on the header lets the article choose its rate; a regime or fiscal representation
        // keeps the code the line was given.
        if (stbtw.toInt() != 0 && !record()[f_hfpx.hf_fisk]) {
            const QString own = text::trim(art[f_arpx.ar_btw]);
            setLine(QStringLiteral("df_btw"), own.isEmpty() ? stbtw : own);
        }
        const routines::PriceSettings prices = priceSettings();
        const Decimal base = routines::KlPrijsArt(dataSession(), prices, text::trim(record()[f_hfpx.hf_klt]),
                                                  text::padRight(group, 3) + code);
        const auto price = routines::PrMunt(dataSession(), prices.currency, record()[f_hfpx.hf_dat],
                                            text::trim(record()[f_hfpx.hf_mnt]), base);
        setLine(QStringLiteral("df_vkp"), price.value_or(Decimal(0)));
        setLine(QStringLiteral("df_hoev"), art[f_arpx.ar_hoev]);
        setLine(QStringLiteral("df_clg"), art[f_arpx.ar_leeg]);
    } else {
        setLine(QStringLiteral("df_oms"), QString());
        setLine(QStringLiteral("df_link"), QString());
        setLine(QStringLiteral("df_vke"), QString());
        if (!on(ms.ms_vastimp))
            setLine(QStringLiteral("df_imp"), stimp);
        setLine(QStringLiteral("df_btw"), stbtw);
        setLine(QStringLiteral("df_hoev"), false);
        setLine(QStringLiteral("df_clg"), QString());
        setLine(QStringLiteral("df_artype"), QString());
    }
    // A quantity typed before the article is booked now that the article is known.
    core_->reconcile(line());
    core_->lines().grid()->refreshGrid();
    refreshControls();
    if (found && on(ms.ms_nwoms))
        if (ui::Control* q = control(QStringLiteral("df_aant")))
            focusControl(q);
}

void InvoiceForm::quantityLeft()
{
    core_->reconcile(line());
    core_->lines().grid()->refreshGrid();
}

void InvoiceForm::emptiesOfLineLeft()
{
    const Record l = line();
    if (text::trim(l[f_dfpx.df_rnr]) == kEmptiesSection) {
        core_->reconcile(l);
        return;
    }
    core_->articleEmptiesChanged(l, core_->articleEmptiesBooked(l));
}

void InvoiceForm::priceLeft()
{
    const Record l = line();
    const QString article = text::padRight(text::trim(l[f_dfpx.df_grc]), 3) + text::trim(l[f_dfpx.df_art]);
    if (text::trim(article).size() > 3)
        routines::UpdKlPrijs(dataSession(), priceSettings(), text::trim(record()[f_hfpx.hf_klt]), article,
                             l[f_dfpx.df_vkp], text::trim(record()[f_hfpx.hf_mnt]));
    core_->lines().grid()->refreshGrid();
}

void InvoiceForm::leftForOk(const QString& box)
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
    const bool press = box == QLatin1String("df_kom") || enter
        || (box == QLatin1String("df_btw") && !shown("df_imp") && !shown("df_kom"))
        || (box == QLatin1String("df_imp") && !shown("df_kom"));
    if (!press)
        return;
    // Once: the line's own OK (reached by that Tab) may have ended it already.
    QPointer<InvoiceForm> self(this);
    const Value leftLine = line().value(QStringLiteral("_record"));
    QTimer::singleShot(0, this, [self, leftLine] {
        if (!self || self->status() != 2 || compare(self->line().value(QStringLiteral("_record")), leftLine) != 0)
            return;
        if (!self->okLine(true) || !self->core_->lines().nextLine())
            return;
        // The next line starts at its group when it has no article, else at its description.
        const bool article = !text::trim(self->line()[f_dfpx.df_art]).isEmpty();
        if (ui::Control* c = self->control(article ? QStringLiteral("df_oms") : QStringLiteral("df_grc")))
            self->focusControl(c);
    });
}

bool InvoiceForm::okLine(bool checks)
{
    auto shownAndEmpty = [this](const char* name, bool zeroEmpty) -> ui::Control* {
        ui::Control* c = control(QString::fromLatin1(name));
        if (!c || !c->shown())
            return nullptr;
        const Value v = c->binding().read();
        const bool empty = zeroEmpty ? v.number().isZero() : text::trim(v.text()).isEmpty();
        return empty ? c : nullptr;
    };
    auto& lc = core_->lines().controller();
    if (!lc.lines().eof() && checks) {
        for (auto [name, zero] : {std::pair {"df_btw", false}, {"df_imp", false}, {"df_kom", true}})
            if (ui::Control* c = shownAndEmpty(name, zero)) {
                focusControl(c);
                return false;
            }
    }
    // Past the last line a new one is added: only with a customer and a currency.
    if (lc.lines().eof() || lc.lines().recno() >= lc.lines().rowCount())
        return mayAddLines();
    return true;
}

} // namespace orv::sales
