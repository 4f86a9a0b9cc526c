/*
 * Maintains a finished product together with its component lines, customer prices and bin lines.
 * The product record waits for the form's save, while the three detail grids write a line when it
 * is left, each tied to the product by its code. Changes in a line run through small handlers that
 * fill the fields derived from it, and bin changes run on into the total on the product. The marks
 * kept when editing starts are compared just before the save, which decides on the questions asked
 * and on copying the components into the orders.
 */
#include "production/productform.h"

#include "framework/actionmenu.h"
#include "framework/descriptionbox.h"
#include "framework/detailgrid.h"
#include "framework/document.h"
#include "framework/keyinput.h"
#include "framework/linecontroller.h"
#include "framework/properties.h"
#include "orders/rules.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "production/rules.h"
#include "routines/scoped.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "session/messages.h"
#include "session/sysvar.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace orv::production {

using namespace ui::layout;
using schema::f_bakpx;
using schema::f_kbdpx;
using schema::f_kbpx;
using schema::f_klprz;

namespace {

// A list for a combo box, read from a table. The table is opened only when the list is asked for,
// under an alias of its own so that its order and position disturb no other area. The session and
// the table are held by reference and must outlive the list; alias and order are copied.
ui::RowSource tableRows(data::DataSession& s, const data::TableDef& table, const QString& alias, int order,
                        const data::TextField& shown, const data::TextField& stored)
{
    return ui::RowSource::table(
        [&s, &table, alias, order]() -> data::Area* {
            auto& a = s.open(table, alias);
            a.setOrder(order);
            return &a;
        },
        shown, stored);
}

// The window that names the orders that had the component list before.
void showServed(const QStringList& served)
{
    ui::showMessage(QStringLiteral("De componentenlijst werd reeds overgenomen in deze \norders, en kan niet meer "
                                   "worden aangepast\n\n")
                        + served.join(QLatin1Char('\n')),
                    ui::MessageType::Information,
                    QStringLiteral("Orders waarvan de componentenlijst reeds werd overgenomen"));
}

} // namespace

ProductForm::ProductForm() : DataForm(QStringLiteral("eindfab"), f_kbpx, f_kbpx.code)
{
    setCaption(QStringLiteral("Beheer eindfabrikaten"));
    lookupForm = QStringLiteral("serkb");
    auto& s = dataSession();
    auto groups = framework::sortedList(schema::f_grpx.gr_oms, schema::f_grpx.gr_cod, true);
    groups.listing(schema::f_grpx);
    auto priceGroups = tableRows(s, schema::f_artpg, QStringLiteral("kb_pricegroups"), schema::f_artpg.prijsgroep.index,
                                 schema::f_artpg.ap_oms, schema::f_artpg.ap_cod);
    auto currencies = framework::sortedList(schema::mntpx.mt_oms, schema::mntpx.mt_cod);
    auto invoicingTypes = tableRows(s, schema::arttype, QStringLiteral("kb_invoicingtypes"), schema::arttype.code.index,
                                    schema::arttype.at_oms, schema::arttype.at_code);

    // The component lines: each change reaches its row when the line is left, whatever the product's save.
    components_ = &addDetail<framework::DetailGrid>(*this, f_kbdpx, QStringLiteral("vwkbdpx"));
    auto& cl = *components_;
    cl.columns = {ui::GridColumn::of(f_kbdpx.kbd_oms), ui::GridColumn::of(f_kbdpx.kbd_aant),
                  ui::GridColumn::of(f_kbdpx.kbd_grc), ui::GridColumn::of(f_kbdpx.kbd_art)};
    cl.stretchColumn = 0;
    cl.gridRows = 7;
    cl.moveButtons = true;
    cl.allowinsert = true;
    cl.automaticEnter = false;
    auto& cc = cl.controller();
    cc.offline = false;
    cc.ordered = false;
    cc.codeField(f_kbdpx.kbd_det);
    // The code is read from the record at each call, so the lines follow the product on show.
    cc.link({f_kbdpx.kbd_cod}, [this] { return std::vector<Value> {record()[f_kbpx.kb_cod]}; });
    cc.setkey = [this](data::Record& r) { r.set(f_kbdpx.kbd_cod, record()[f_kbpx.kb_cod]); };
    keepFromStore(cl);
    // After OK the next line starts at its group when it has no article yet, else at its description.
    cl.downAfter = [this] {
        const bool article = !text::trim(components_->controller().line()[f_kbdpx.kbd_art]).isEmpty();
        if (ui::Control* c = control(article ? f_kbdpx.kbd_oms.name() : f_kbdpx.kbd_grc.name()))
            focusControl(c);
    };

    // The customer prices: one row per customer, six tiers of customer and switch prices.
    prices_ = &addDetail<framework::DetailGrid>(*this, f_klprz, QStringLiteral("vwklpz"));
    auto& pl = *prices_;
    pl.columns = {ui::GridColumn::of(f_klprz.kp_klnam).withCaption(QStringLiteral("Klant"))};
    pl.stretchColumn = 0;
    pl.gridRows = 2;
    pl.allowinsert = false;
    pl.moveButtons = true;
    pl.automaticEnter = false;
    auto& pc = pl.controller();
    pc.offline = false;
    pc.ordered = true;
    pc.codeField(f_klprz.kp_det);
    pc.link({f_klprz.kp_kb}, [this] { return std::vector<Value> {record()[f_kbpx.kb_cod]}; });
    pc.setkey = [this](data::Record& r) { r.set(f_klprz.kp_kb, record()[f_kbpx.kb_cod]); };
    keepFromStore(pl);

    // The bin lines, written line by line like the others; the product's own bin fields save with it.
    bins_ = &addDetail<framework::DetailGrid>(*this, f_bakpx, QStringLiteral("vwbak"));
    auto& bl = *bins_;
    bl.columns = {ui::GridColumn::of(f_bakpx.bk_oms), ui::GridColumn::of(f_bakpx.bk_aant),
                  ui::GridColumn::of(f_bakpx.bk_prijs), ui::GridColumn::of(f_bakpx.bk_totaal)};
    bl.stretchColumn = 0;
    bl.gridRows = 5;
    bl.moveButtons = true;
    bl.allowinsert = true;
    bl.automaticEnter = false;
    auto& bc = bl.controller();
    bc.offline = false;
    bc.ordered = false;
    bc.codeField(f_bakpx.bk_code);
    bc.link({f_bakpx.bk_kb}, [this] { return std::vector<Value> {record()[f_kbpx.kb_cod]}; });
    bc.setkey = [this](data::Record& r) { r.set(f_bakpx.bk_kb, record()[f_kbpx.kb_cod]); };
    keepFromStore(bl);
    bl.downAfter = [this] {
        if (ui::Control* c = control(f_bakpx.bk_oms.name()))
            focusControl(c);
    };
    // The bin-item descriptions, offered and taken in upper case; any other text may be typed.
    auto binItems = ui::RowSource::query(
        [&s](const std::vector<Value>&) {
            data::Query q(s.database());
            auto t = q.from(schema::f_defbak);
            const data::Col text = t.col(schema::f_defbak.def_oms).upperCased();
            q.select(text, QStringLiteral("shown")).orderBy(text);
            return q.run(QStringLiteral("_list"));
        },
        {}, 0);

    auto keySpec = key(f_kbpx.kb_cod).mask(f_kbpx.codeMask).upper();

    // Two columns, so that the form fits a small screen: the product's texts and marks, and beside them its
    // stock dates and invoicing types.
    auto general = Row {
        Column {
            Form {
                {"Switch Naam", ui::text(f_kbpx.kb_swtoms)},
                {"Klantnaam", ui::text(f_kbpx.kb_kltoms)},
                {"Laatste update", ui::text(f_kbpx.kb_update)},
                {"", ui::check(f_kbpx.kb_tooling, QStringLiteral("Eerste bestelling moet nog volgen na toolingskost"))},
                {"", ui::check(f_kbpx.kb_modificatie, QStringLiteral("Modificatie componenten")).readOnly()},
                {"", ui::check(f_kbpx.kb_geldig, QStringLiteral("Geldigheid componentenlijst"))},
                {"Intrastatcode", ui::text(f_kbpx.kb_intrastat)},
            },
            Stretch {},
        },
        Column {
            Group {QStringLiteral("Voorraadgegevens"),
                   Form {
                       {"Datum in \"goederen in bewerking\"", ui::date(f_kbpx.kb_datin)},
                       {"Datum uit \"Goederen in bewerking\"", ui::date(f_kbpx.kb_datuit)},
                       {"Waarderingsdatum", ui::date(f_kbpx.kb_datwar)},
                       {"Datum laatst besteld", ui::date(f_kbpx.kb_datbesteld)},
                   }},
            Form {
                {"Facturatietype Opstartkosten", ui::combo(f_kbpx.kb_artypeopstart, invoicingTypes).allowEmpty()},
                {"Facturatietype Toolingskosten", ui::combo(f_kbpx.kb_artypetool, invoicingTypes).allowEmpty()},
                {"Facturatietype Produktkosten", ui::combo(f_kbpx.kb_artypeprod, invoicingTypes).allowEmpty()},
            },
            Stretch {},
        },
        Stretch {},
    };

    auto article = key(f_kbdpx.kbd_art, schema::f_arpx.arcod)
                       .lookup(QStringLiteral("serart"))
                       .filterForm(QStringLiteral("filtart"))
                       .with([this](framework::KeyInput& k) {
                           // An article is known by its group and its code together. The lookup
                           // asks the line for its group, and setGroep writes the group of the
                           // chosen article back to the line, so the pair stays matched.
                           k.tableGroep = [this] { return QString(components_->controller().line()[f_kbdpx.kbd_grc]); };
                           k.setGroep = [this](const QString& g) {
                               components_->controller().lines().setValue(f_kbdpx.kbd_grc.index, Value(g));
                           };
                           k.retGroep = true;
                       })
                       .upper()
                       .onChange([this] { articleChanged(); });
    auto componentsPage = components_->layout(Form {
        {"Groep", ui::combo(f_kbdpx.kbd_grc, groups).allowEmpty().editOnlyIf([this] {
             // The group can be changed only while the line has no article: it is the first part
             // of the article's key, and another group under the same code would point at another
             // article or at none.
             return text::trim(components_->controller().line()[f_kbdpx.kbd_art]).isEmpty();
         })},
        {"Artikel", article},
        {"Omschrijving", ui::text(f_kbdpx.kbd_oms)},
        {"Aantal", ui::number(f_kbdpx.kbd_aant)},
        {"Prijsgroep", ui::combo(f_kbdpx.kbd_prod, priceGroups).allowEmpty()},
    });

    auto customer = key(f_klprz.kp_klt, schema::klpx.code)
                        .lookup(QStringLiteral("serklt"))
                        .filterForm(QStringLiteral("filtklant"))
                        .dataForm(QStringLiteral("klanten"))
                        .zeroFill(6)
                        .describe(QStringLiteral("kp_klnam"), QStringLiteral("klpx.kl_nam"))
                        .validate([this](const Value& v) -> Refusal {
                            const auto& line = prices_->controller().line();
                            // The number of this line's own row goes along with the check, so that
                            // the line can be told from the others; typing its own customer again
                            // must not count as a duplicate.
                            const qint64 own = line.value(prices_->controller().recordField()).number().toInt();
                            if (customerPriced(dataSession(), record()[f_kbpx.kb_cod], v.text(), own))
                                return Refusal::because(customerPricedText);
                            return {};
                        })
                        .onChange([this] { customerChanged(); });
    // The tier grid: a row per tier, the from-quantity, then the customer and the switch prices, each column
    // under its title.
    auto column = [](const char* title, const std::array<data::NumField, 6>& fields) {
        Column c {ui::label(QString::fromLatin1(title))};
        for (const auto& f : fields)
            c.children.push_back(ui::number(f));
        c.spacing(2);
        return c;
    };
    auto priceSet = [&column](const char* caption, const std::array<data::NumField, 6>& opstart,
                              const std::array<data::NumField, 6>& tooling, const std::array<data::NumField, 6>& ehp,
                              const std::array<data::NumField, 6>& kort) {
        return Group {
            QString::fromLatin1(caption),
            Row {column("OPSTART", opstart), column("TOOLING", tooling), column("EHP", ehp), column("KORT", kort)}};
    };
    // Nine columns of six boxes, where the same position in each column is the same tier: the
    // third quantity under VANAF goes with the third box of the eight price columns.
    auto tiers = Row {
        Group {QString(), column("VANAF", f_klprz.kp_van)},
        priceSet("KLANTPRIJZEN", f_klprz.kp_opkl, f_klprz.kp_toolkl, f_klprz.kp_ehpkl, f_klprz.kp_korkl),
        priceSet("SWITCHPRIJZEN", f_klprz.kp_opsw, f_klprz.kp_toolsw, f_klprz.kp_ehpsw, f_klprz.kp_korsw),
        Stretch {},
    };
    auto pricesPage
        = Group {QStringLiteral("Detail - Klantprijzen"),
                 prices_->layout(Column {
                     Form {
                         {"Klant",
                          Row {customer, framework::description(f_klprz.kp_klnam), ui::label(QStringLiteral("Munt")),
                               ui::combo(f_klprz.kp_mnt, currencies).allowEmpty(), Stretch {}}},
                     },
                     tiers,
                 })};

    // The line value and the rest value are read-only because binLineChanged() and binValue()
    // compute them. Quantity and price start from the one line; the coefficient goes straight to
    // binValue(), since it counts in each line.
    auto binPage = Column {
        bins_->layout(Form {
            {"Omschrijving",
             ui::combo(f_bakpx.bk_oms, binItems).allowInput().allowEmpty().configure([](ui::Control& c) {
                 c.widget()->setMinimumWidth(380);
             })},
            {"Aantal", ui::number(f_bakpx.bk_aant).onChange([this] { binLineChanged(); })},
            {"Prijs", ui::number(f_bakpx.bk_prijs).onChange([this] { binLineChanged(); })},
            {"Waarde", ui::number(f_bakpx.bk_totaal).readOnly()},
        }),
        Row {Form {
                 {"Coef",
                  Row {ui::spinner(f_kbpx.kb_coef, Decimal(0), Decimal(100)).onChange([this] { binValue(); }),
                       ui::label(QStringLiteral("%"))}},
                 {"Restwaarde bakje", ui::number(f_kbpx.kb_waarde).readOnly()},
                 {"Bakcode", ui::text(f_kbpx.kb_bak).upper()},
             },
             Form {
                 {"", ui::check(f_kbpx.kb_bew, QStringLiteral("Goederen in bewerking"))},
                 {"Laatste update", ui::date(f_kbpx.kb_updatbak)},
                 {"", ui::check(f_kbpx.kb_updbak, QStringLiteral("Aangepast"))},
             },
             Stretch {}},
    };

    build(Column {
        Form {{"Keyboardcode", Row {keySpec, ui::readOnlyText(f_kbpx.kb_swtoms).name(QStringLiteral("header"))}}},
        Pages {
            Page {QStringLiteral("&Algemeen"), general, QStringLiteral("algemeen")},
            Page {QStringLiteral("&Componenten"), componentsPage, QStringLiteral("componenten")},
            Page {QStringLiteral("&Info"), ui::memo(f_kbpx.kb_memo, 14), QStringLiteral("info")},
            Page {QStringLiteral("&Prijzen"), pricesPage, QStringLiteral("prijzen")},
            Page {QStringLiteral("&Bak"), binPage, QStringLiteral("bak")},
        },
    });

    auto notBrowsing = [this] { return !browsing(); };
    // Asked when the action is chosen, not now: shownKey() then gives the product on show at that
    // moment.
    auto shown = [this] { return std::vector<Value> {Value(shownKey())}; };
    auto kindAndProduct = [this] { return std::vector<Value> {Value(QStringLiteral("B")), Value(shownKey())}; };
    actions().addSeparator(notBrowsing);
    actions().addForm(QStringLiteral("Afdruk bakjes"), QStringLiteral("prtbak"), shown, notBrowsing);
    actions().add(
        QStringLiteral("Gewijzigde bakjes"), [this] { locateChangedBin(); }, notBrowsing);
    actions().add(
        QStringLiteral("Updaten orders"), [this] { updateOrders(); }, notBrowsing);
    actions().addForm(QStringLiteral("Leveringsbon ..  "), QStringLiteral("conlevb"), kindAndProduct, notBrowsing);
    actions().addForm(QStringLiteral("Facturen ..  "), QStringLiteral("confact"), kindAndProduct, notBrowsing);

    if (auto* b = components_->newButton())
        b->setToolTip(QStringLiteral("Nieuw lijn toevoegen (CTRL - PgUp)"));
    if (auto* b = components_->deleteButton())
        b->setToolTip(QStringLiteral("Schrap deze lijn (CTRL - DEL)"));
    if (auto* b = components_->insertButton())
        b->setToolTip(QStringLiteral("Nieuw lijn tussenvoegen (CTRL - INS)"));
    if (auto* b = bins_->newButton())
        b->setToolTip(QStringLiteral("Nieuw lijn toevoegen (CTRL - PgUp)"));
    if (auto* b = bins_->deleteButton())
        b->setToolTip(QStringLiteral("Schrap deze lijn (CTRL - DEL)"));
    if (auto* b = bins_->insertButton())
        b->setToolTip(QStringLiteral("Nieuw lijn tussenvoegen (CTRL - INS)"));
    if (auto* b = prices_->newButton())
        b->setToolTip(QStringLiteral("Nieuw lijn toevoegen (CTRL - PgUp)"));
    if (auto* b = prices_->deleteButton())
        b->setToolTip(QStringLiteral("Schrap deze lijn (CTRL - DEL)"));
}

bool ProductForm::browsing() const
{
    return state() == ui::FormState::Browse;
}

// Gives a product its starting intrastat code and invoicing types from the system settings. They
// are copies, so a later change of a setting does not reach products that were filled before.
void ProductForm::initValues()
{
    auto& sv = session::sysvar();
    record().set(f_kbpx.kb_intrastat, QString(sv[session::sv.intraeindfab]));
    record().set(f_kbpx.kb_artypeprod, QString(sv[session::sv.artypeprod]));
    record().set(f_kbpx.kb_artypetool, QString(sv[session::sv.artypetool]));
    record().set(f_kbpx.kb_artypeopstart, QString(sv[session::sv.artypeopstart]));
}

// Keeps the marks as they stand before the clerk touches them. beforeSave() needs the old values
// to see whether a mark was switched on in this edit, and modif_ starts again so that bin changes
// of an earlier edit raise no question.
void ProductForm::afterEdit()
{
    modif_ = false;
    oldGeldig_ = record()[f_kbpx.kb_geldig];
    oldBew_ = record()[f_kbpx.kb_bew];
}

// A new product has no earlier marks, so both count as off, and a mark ticked on it is then a
// change. The form also goes back to its first page, whichever was open before.
void ProductForm::afterNew()
{
    modif_ = false;
    oldGeldig_ = false;
    oldBew_ = false;
    if (auto* pages = findChild<QTabWidget*>(QStringLiteral("pages")))
        pages->setCurrentIndex(0);
}

// Settles the marks and dates that hang on this edit while they can still go into the record. A
// "no" to a question leaves its mark off and the save goes on: the method never refuses.
bool ProductForm::beforeSave()
{
    inWorkDates(record(), creating() ? false : oldBew_, clock::today());
    // The box of this mark is read-only, so in this form the question is the way to switch it on.
    // It is asked at each save of an existing product whose mark is still off.
    if (!creating() && !record()[f_kbpx.kb_modificatie]
        && ui::ask(QStringLiteral("Wenst u de modificatie-status aan te zetten ?")))
        record().set(f_kbpx.kb_modificatie, true);
    // Only the step from off to on copies the components: off before and on now runs
    // updateOrders(), on before and on now does not. For a new product the old state counts as
    // off. The copy runs before the product itself is saved.
    if (record()[f_kbpx.kb_geldig] && !(creating() ? false : oldGeldig_))
        updateOrders();
    // modif_ is set by binValue(), so the question comes only after the bin values were computed
    // again in this edit.
    if (modif_ && !record()[f_kbpx.kb_updbak] && ui::ask(QStringLiteral("Modificatie bakjes aanzetten ?")))
        record().set(f_kbpx.kb_updbak, true);
    return true;
}

// This hook leaves the detail rows alone: no component, price or bin line is removed here.
void ProductForm::deleteDetails(bool) { }

// Copies the component list into the orders of the product, from the menu or from beforeSave(). It
// stops without a message when the clerk may not open "eindcomp" or when the product has no
// component lines.
void ProductForm::updateOrders()
{
    // The copy into the orders is the work of the form "eindcomp": a group that may not open it copies nothing.
    if (!framework::mayOpen(QStringLiteral("eindcomp")))
        return;
    // The line still being typed has not reached its row yet. Writing it out first lets the test
    // below and the copy see it.
    components_->controller().flushLine();
    const QString product = record()[f_kbpx.kb_cod];
    if (orders::componentLines(dataSession(), product).empty())
        return;
    ui::notice(QStringLiteral("Updating van orders .."));
    const auto cleared = qScopeGuard([] { ui::clearNotice(); });
    CopyHooks hooks;
    hooks.held = [](const QString& order) { ui::showMessage(heldOrderText(order), ui::MessageType::Warning); };
    // An order form of this program that shows the order writes its lines first and reads them again after.
    hooks.writing = [](const QString& order, const std::function<void()>& write) {
        framework::DocumentBody::writeFromElsewhere(schema::f_orddpx, order, write);
    };
    const ComponentCopy run = copyComponents(
        dataSession(), product,
        [](const QString& question) { return session::Dsp_Message(question, 3) == session::AnswerYes; }, hooks);
    // Cleared ahead of the guard, so that the notice is gone while the window with the served
    // orders is open.
    ui::clearNotice();
    if (!run.alreadyServed.isEmpty())
        showServed(run.alreadyServed);
}

bool ProductForm::locateChangedBin()
{
    // The form's own filter is kept and narrowed. With no filter, or ".T.", the condition is
    // kb_updbak alone; "kb_bew .OR. kb_geldig" becomes "(kb_bew .OR. kb_geldig) .AND. kb_updbak".
    // The brackets are needed because .AND. binds tighter than .OR.
    const QString own = text::trim(filter);
    const QString changed = own.isEmpty() || own == QLatin1String(".T.")
        ? QStringLiteral("kb_updbak")
        : QStringLiteral("(") + own + QStringLiteral(") .AND. kb_updbak");
    const Value code = ui::FormRegistry::instance().openModal(
        QStringLiteral("serkbbakmod"), {Value(QString()), Value(QString()), Value(), Value(false), Value(changed)});
    if (text::trim(code.text()).isEmpty())
        return false;
    goTo(code.text());
    return true;
}

// Works out the line just changed and then the whole bin, because the total on the product depends
// on each line. Outside editing, or without a line, nothing is computed.
void ProductForm::binLineChanged()
{
    auto& lines = bins_->controller().lines();
    if (state() != ui::FormState::Edit || lines.eof())
        return;
    const data::Record& l = lines.current();
    lines.setValue(f_bakpx.bk_totaal.index,
                   Value(binLineValue(l[f_bakpx.bk_aant], l[f_bakpx.bk_prijs], record()[f_kbpx.kb_coef])));
    binValue();
}

// Computes each bin line again with the present coefficient, adds them up and puts the sum on the
// product. A new coefficient changes lines that nobody opened, and those are written to the table
// here.
void ProductForm::binValue()
{
    if (state() != ui::FormState::Edit)
        return;
    auto& bc = bins_->controller();
    auto& lines = bc.lines();
    const Decimal coef = record()[f_kbpx.kb_coef];
    // This number counts in the grid's own lines, while row further down is the number in the
    // stored table; the two must not be mixed. 0 stands for no current line.
    const qint64 current = lines.eof() ? 0 : lines.recno();
    Decimal total;
    std::vector<std::pair<qint64, Decimal>> stored;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        const data::Record& l = lines.current();
        const Decimal value = binLineValue(l[f_bakpx.bk_aant], l[f_bakpx.bk_prijs], coef);
        if (l[f_bakpx.bk_totaal] != value)
            lines.setValue(f_bakpx.bk_totaal.index, Value(value));
        total += value;
        // The line being edited reaches its row when it is left; the others are written here.
        const qint64 row = lines.current().value(bc.recordField()).number().toInt();
        // A line without a row number above 0 has no stored row to write to. With three lines, the
        // second current and the third not stored yet, only the first goes into the list.
        if (lines.recno() != current && row > 0)
            stored.emplace_back(row, value);
    }
    // The walk ends past the last line, so the clerk is put back on the line being edited.
    if (current != 0)
        lines.goTo(current);
    if (!stored.empty()) {
        // A private area moves on its own, so the grid keeps its place. The values go in as one
        // transaction, and a row that can no longer be found is passed over.
        routines::PrivateArea rows(dataSession(), f_bakpx);
        data::Transaction tx(dataSession().database());
        for (const auto& [row, value] : stored)
            if (rows->goTo(row))
                rows->set(f_bakpx.bk_totaal, value);
        tx.commit();
    }
    // The total and its date stay in the record until the product is saved, unlike the line values
    // written above.
    record().set(f_kbpx.kb_waarde, total);
    record().set(f_kbpx.kb_updatbak, clock::today());
    modif_ = true;
    refreshControls();
}

// Fills the line from its article: description and price group come from the article table. An
// empty or unknown article clears the description, so no text of the former article stays behind.
void ProductForm::articleChanged()
{
    auto& lc = components_->controller();
    if (lc.lines().eof())
        return;
    const data::Record& line = lc.line();
    routines::PrivateArea articles(dataSession(), schema::f_arpx);
    articles->setOrder(schema::f_arpx.arcod.index);
    // The key has the group in exactly three places, then the article: group "A" with article
    // "1234" is sought as "A  1234", and an empty group counts as three spaces. A longer group is
    // cut off at three.
    const QString key
        = QString(line[f_kbdpx.kbd_grc]).leftJustified(3, QLatin1Char(' '), true) + QString(line[f_kbdpx.kbd_art]);
    if (!text::trim(line[f_kbdpx.kbd_art]).isEmpty() && articles->seek(key, true)) {
        lc.lines().setValue(f_kbdpx.kbd_oms.index, Value(QString(articles->current()[schema::f_arpx.ar_omn])));
        lc.lines().setValue(f_kbdpx.kbd_prod.index, Value(QString(articles->current()[schema::f_arpx.ar_prgroep])));
    } else {
        lc.lines().setValue(f_kbdpx.kbd_oms.index, Value(QString()));
    }
    refreshControls();
}

// Takes currency and name over from the customer; one that is not found changes neither. The
// currency is set anew when another customer is found, so a different one has to be chosen after
// the customer.
void ProductForm::customerChanged()
{
    auto& pc = prices_->controller();
    if (pc.lines().eof())
        return;
    routines::PrivateArea customers(dataSession(), schema::klpx);
    customers->setOrder(schema::klpx.klcode.index);
    if (customers->seek(customerCode(pc.line()[f_klprz.kp_klt]), true)) {
        pc.lines().setValue(f_klprz.kp_mnt.index, Value(QString(customers->current()[schema::klpx.kl_mnt])));
        pc.lines().setValue(f_klprz.kp_klnam.index, Value(QString(customers->current()[schema::klpx.kl_nam])));
    }
    refreshControls();
}

} // namespace orv::production
