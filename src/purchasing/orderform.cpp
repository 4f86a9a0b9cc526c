/*
 * Runs the purchase order screen: a header record with a working copy of its lines, shown on pages
 * for general data, lines and total. The constructor wires the controls to handlers, and these
 * write to the header record or the current line and then refresh the controls. Choosing a
 * supplier fills language, currency and terms; choosing an article uses that language and currency
 * to fill the line, so the supplier comes first. Line values pass through line() and setLine(),
 * which act on the controller's current line. Copying an order works on the stored tables instead,
 * in a transaction of its own.
 */
#include "purchasing/orderform.h"

#include "framework/actionmenu.h"
#include "framework/codecombo.h"
#include "framework/descriptionbox.h"
#include "framework/detailgrid.h"
#include "framework/document.h"
#include "framework/keyinput.h"
#include "framework/linecontroller.h"
#include "framework/pageframe.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "purchasing/rules.h"
#include "routines/numbering.h"
#include "routines/prices.h"
#include "routines/purchasing.h"
#include "routines/register.h"
#include "routines/scoped.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/numbering.h"
#include "schema/orders.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/shell.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace orv::purchasing {

using namespace ui::layout;

namespace {
// A year is a number without thousands separator.
void noThousands(ui::Control& c)
{
    // Only a text box has the setting; another kind of control passes through unchanged.
    if (auto* box = dynamic_cast<ui::TextBox*>(&c))
        box->thousands = false;
}
} // namespace
using framework::sortedList;
using schema::f_arpx;
using schema::f_bsdpx;
using schema::f_bshpx;
using schema::lvpx;

namespace {

// The unit names in the order's language.
ui::RowSource unitList(std::function<QString()> language)
{
    // The language is passed as a function and becomes the query's parameter, so the list can
    // follow a change of language on the order. A language other than F, E or D falls back to the
    // eh_omn names.
    return ui::RowSource::query(
        [](const std::vector<Value>& p) {
            const QString l = p.at(0).text();
            const data::TextField& name = l == QLatin1String("F") ? schema::f_ehpx.eh_omf
                : l == QLatin1String("E")                         ? schema::f_ehpx.eh_ome
                : l == QLatin1String("D")                         ? schema::f_ehpx.eh_omd
                                                                  : schema::f_ehpx.eh_omn;
            data::Query q(session::app().database());
            auto t = q.from(schema::f_ehpx);
            // Units without a name in the chosen language are left out, so the list has no blank
            // entries.
            q.where(t.col(name) != Value(QString())).orderBy(t.col(name));
            // The name serves as both shown text and stored code: the line keeps the unit as words
            // in the order's language, not as a key into the unit table.
            q.select(t.col(name), QStringLiteral("shown")).select(t.col(name), QStringLiteral("code"));
            return q.run(QStringLiteral("_units"));
        },
        {[language] { return Value(language()); }});
}

} // namespace

OrderForm::OrderForm() : DataForm(QStringLiteral("bestel"), f_bshpx, f_bshpx.bhnr)
{
    setCaption(QStringLiteral("Bestellingen leveranciers"));
    lookupForm = QStringLiteral("serbst");
    filterForm = QStringLiteral("filtbs");
    printForm = QStringLiteral("prtbst");
    printDoc = true;

    // The lines are a working copy, written back at the save; what they put on order is booked with them.
    body_ = std::make_unique<framework::DocumentBody>(
        *this, nullptr, orderLineFields(), documents::Booking::onEveryChange, framework::LineMode::workingCopy);
    // Number and supplier are given as functions, because the record behind the form changes with
    // each order shown. A value taken here would stay that of the moment of construction.
    body_->number = [this] { return text::trim(record()[f_bshpx.bh_nr]); };
    body_->supplier = [this] { return text::trim(record()[f_bshpx.bh_lev]); };
    onOrderTerms(body_->ledger().terms);
    // A plain pointer into the document body, which owns the lines; it is valid as long as body_
    // is.
    lines_ = &body_->lines();
    pages_ = &addDetail<framework::PageFrame>(*this, QStringLiteral("pages"));
    body_->framePages(*pages_, {.lines = QStringLiteral("detail")});
    // The total is counted anew each time its page is shown.
    pages_->page(QStringLiteral("totalen")).shown = [this] {
        // The label does not exist until the layout is built further down, so the pointer is
        // tested first. The total comes from the working lines and thus includes changes not saved
        // yet.
        if (total_)
            total_->setText(orderTotal(workingLines()).toString(0));
    };
    lines_->columns
        = {ui::GridColumn::of(f_bsdpx.bd_oms), ui::GridColumn::of(f_bsdpx.bd_aant), ui::GridColumn::of(f_bsdpx.bd_ake),
           ui::GridColumn::of(f_bsdpx.bd_prijs), ui::GridColumn::of(f_bsdpx.bd_kort)};
    lines_->stretchColumn = 0;
    lines_->gridRows = 6;
    lines_->autocreatefirstline = true;
    lines_->moveButtons = true;
    auto& lc = lines_->controller();
    // A new line takes the order's wanted delivery week.
    lc.setkey = [this](data::Record& r) {
        r.set(f_bsdpx.bd_gevww, record()[f_bshpx.bh_gevww]);
        r.set(f_bsdpx.bd_gevjj, record()[f_bshpx.bh_gevjj]);
    };

    // The group can be chosen only while the line has no article. Group and code together form the
    // article's key, so changing the group alone would make the line point at another article or
    // at none.
    const auto noArticle = [this] { return text::trim(line()[f_bsdpx.bd_art]).isEmpty(); };
    Node gegevens = Row {
        Form {
            {"Leverancier",
             Row {key(f_bshpx.bh_lev, lvpx.code)
                      .lookup(QStringLiteral("serlev"))
                      .dataForm(QStringLiteral("leveran"))
                      .zeroFill(6)
                      .onChange([this] { supplierChosen(); }),
                  ui::readOnlyText(f_bshpx.bh_levnaam)}},
            // The name of the supplier's type, under the supplier's own.
            {"Type", framework::description().name(QStringLiteral("lt_oms")).configure([this](ui::Control& c) {
                 if (auto* d = dynamic_cast<framework::DescriptionBox*>(&c)) {
                     d->table = &schema::ltpx;
                     d->mainIndex = schema::ltpx.ltcod.index;
                     d->updateField = QStringLiteral("lt_oms");
                     // The type is not a field of the order. It is looked up through the supplier
                     // each time, and that code then finds the description in the type table.
                     d->updateCode = [this] { return supplierField(lvpx.lv_typ); };
                 }
             })},
            {"Taalcode", framework::codeList(f_bshpx.bh_taal, session::lists().talen)},
            {"Betalingsvw",
             ui::combo(f_bshpx.bh_bvw, sortedList(schema::bwpx.bw_oms, schema::bwpx.bw_cod)).allowEmpty()},
            {"Leveringsvw",
             ui::combo(f_bshpx.bh_lvw, sortedList(schema::lwpx.lw_oms, schema::lwpx.lw_cod)).allowEmpty()},
            {"Muntcode", ui::combo(f_bshpx.bh_munt, sortedList(schema::mntpx.mt_munt, schema::mntpx.mt_cod))},
            {"Leveringsadres", ui::text(f_bshpx.bh_lanaam)},
            {"Straat", ui::text(f_bshpx.bh_lastraat)},
            {"Gemeente", Row {ui::text(f_bshpx.bh_lapnr), ui::text(f_bshpx.bh_lawpl)}},
            {"Onze referentie", ui::text(f_bshpx.bh_ref)},
            {"Ter attentie", ui::text(f_bshpx.bh_tav)},
        },
        Form {
            {"Vaste tekst", ui::memo(f_bshpx.bh_tekst, 3).configure([](ui::Control& c) {
                 // Its three lines, not the height of the column beside it.
                 c.widget()->setMaximumHeight(c.widget()->minimumHeight());
             })},
            {"Datum creatie", ui::date(f_bshpx.bh_datc)},
            {"Opgemaakt door",
             ui::combo(f_bshpx.bh_opmaak, sortedList(schema::users.us_naam, schema::users.us_init)).allowEmpty()},
            {"Projectnr",
             Row {key(f_bshpx.bh_pj, schema::f_pjhpx.pjcod)
                      .lookup(QStringLiteral("serpj"))
                      .filterForm(QStringLiteral("filtpj"))
                      .zeroFill(8)
                      .describe(QStringLiteral("ph_oms"), QStringLiteral("ph_oms")),
                  framework::description(schema::f_pjhpx.ph_oms).name(QStringLiteral("ph_oms"))}},
            {"", ui::check(f_bshpx.bh_prz, QStringLiteral("Afdruk van prijzen op bestelbon"))},
            {"Gewenste lev.termijn (WW/JJJJ)",
             Row {ui::number(f_bshpx.bh_gevww), ui::number(f_bshpx.bh_gevjj).configure(noThousands)}},
            {"", ui::check(f_bshpx.bh_gekeurd, QStringLiteral("Bestelling is goedgekeurd")).readOnly()},
            {"", ui::check(f_bshpx.bh_afroepparent, QStringLiteral("Afroepbestelling")).readOnly()},
            {"", ui::check(f_bshpx.bh_afroepchild, QStringLiteral("Afroep op een afroepbestelling")).readOnly()},
            {"Afroepinformatie", ui::text(f_bshpx.bh_afroepinfo)},
        },
    };

    // The handlers in this part work on the current line. Article, quantity and unit lead to a new
    // price, while price and discount only lead to a new net price.
    Node detail = lines_->layout(Row {
        Form {
            {"Artikel",
             Row {ui::combo(f_bsdpx.bd_grc, sortedList(schema::f_grpx.gr_oms, schema::f_grpx.gr_cod, true))
                      .allowEmpty()
                      .editOnlyIf(noArticle),
                  key(f_bsdpx.bd_art, f_arpx.arcod)
                      .lookup(QStringLiteral("serart"))
                      .filterForm(QStringLiteral("filtart"))
                      .with([this](framework::KeyInput& k) {
                          k.upperCase = true;
                          // The article control holds only the code. The group is read from the
                          // line through this function and written back through the next one, so
                          // that both parts of the key stay together.
                          k.tableGroep = [this] { return text::trim(line()[f_bsdpx.bd_grc]); };
                          k.setGroep = [this](const QString& g) { setLine(f_bsdpx.bd_grc, g); };
                          k.retGroep = true;
                      })
                      .validate([this](const Value& v) -> Refusal {
                          // Runs on the code as typed, before it is accepted. An empty code
                          // passes, since a line may consist of text only.
                          const QString code = text::trim(v.text());
                          if (code.isEmpty())
                              return {};
                          routines::PrivateArea a(dataSession(), f_arpx);
                          // The group is padded to 3 characters before the code: group "AB" with
                          // code "X100" seeks "AB X100". It is built from the typed value, as the
                          // line may still hold the previous code.
                          const QString key = text::padRight(text::trim(line()[f_bsdpx.bd_grc]), 3) + code;
                          // Only an article that is found and not approved is refused here. A code
                          // that is not found passes this check, and articleChosen then empties
                          // the description and prices.
                          if (a->seek(f_arpx.artikel, key, true) && !a->current()[f_arpx.ar_goed])
                              return Refusal::because(QStringLiteral(
                                  "Dit artikel is niet goedgekeurd ! Enkel gekeurde artikels kunnen worden besteld."));
                          return {};
                      })
                      .onChange([this] { articleChosen(); })}},
            {"Omschrijving", ui::text(f_bsdpx.bd_oms)},
            {"Aantal", ui::number(f_bsdpx.bd_aant).onChange([this] { quantityOrUnitChanged(); })},
            {"Per",
             ui::combo(f_bsdpx.bd_ake, unitList([this] { return text::trim(record()[f_bshpx.bh_taal]); }))
                 .allowInput()
                 .allowEmpty()
                 .onChange([this] { quantityOrUnitChanged(); })},
        },
        Form {
            {"Aankoopprijs", ui::number(f_bsdpx.bd_prijs).onChange([this] { netPrice(); })},
            {"Kort", ui::number(f_bsdpx.bd_kort).onChange([this] { netPrice(); })},
            {"Netto prijs", ui::number(f_bsdpx.bd_ntp).readOnly()},
            {"LT(ww/jjjj)", Row {ui::number(f_bsdpx.bd_gevww), ui::number(f_bsdpx.bd_gevjj).configure(noThousands)}},
            {"Ordernr.",
             key(f_bsdpx.bd_ordernr, schema::f_ordpx.code)
                 .lookup(QStringLiteral("serord"))
                 .dataForm(QStringLiteral("order"))
                 .zeroFill(8)},
            {"", framework::description().name(QStringLiteral("lv_opm")).configure([this](ui::Control& c) {
                 // The supplier's remark, for whoever types the lines.
                 if (auto* d = dynamic_cast<framework::DescriptionBox*>(&c)) {
                     d->table = &lvpx;
                     d->mainIndex = lvpx.code.index;
                     d->updateField = QStringLiteral("lv_opm");
                     // Read from the order's supplier, so the remark belongs to the header
                     // although it is shown beside the lines.
                     d->updateCode = [this] { return text::trim(record()[f_bshpx.bh_lev]); };
                 }
             })},
        },
    });

    // The first row stays in view above the pages. The last text of each page is its name:
    // "detail" and "totalen" are the names used above to attach the lines and the recount, so they
    // must stay the same.
    build(Column {
        Form {{"Bestelnummer",
               Row {key(f_bshpx.bh_nr), ui::readOnlyText(f_bshpx.bh_levnaam), ui::readOnlyText(f_bshpx.bh_ref)}}},
        Pages {
            Page {QStringLiteral("&Gegevens"), gegevens, QStringLiteral("gegevens")},
            Page {QStringLiteral("&Detail"), detail, QStringLiteral("detail")},
            Page {QStringLiteral("&Totalen"), Form {{"Totaal van de bestelling", Widget([this](QWidget* parent) {
                                                         // The label belongs to its Qt parent, which deletes
                                                         // it; total_ only points to it.
                                                         total_ = new QLabel(parent);
                                                         total_->setObjectName(QStringLiteral("totaal"));
                                                         return total_;
                                                     })}},
                  QStringLiteral("totalen")},
        },
    });
    // A right click offers the order's print.
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the form's own coordinates and has to be mapped to the screen for
    // the menu. exec waits until the menu is closed, which is why the menu can live on the stack.
    QObject::connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Afdrukken bestelling"), [this] { perform(ui::NavAction::Print); });
        menu.exec(mapToGlobal(at));
    });
    // The number's own lookup, narrowed first by the filter on Ctrl+F2.
    keyInput()->lookupForm = QStringLiteral("opzbst");
    keyInput()->filterForm = QStringLiteral("filtbs");
    keyInput()->series = QStringLiteral("BST");
    // Number 123 becomes 00000123, the full width of an order number, so that a short entry finds
    // the stored order.
    keyInput()->zeroFill = 8;

    actions().addSeparator();
    actions().add(
        QStringLiteral("Copieren"), [this] { copyOrder(); }, [this] { return state() != ui::FormState::Browse; });
    const auto browsing = [this] { return state() != ui::FormState::Browse; };
    actions().addForm(QStringLiteral("Historiek"), QStringLiteral("besthis"), {}, browsing);
    actions().addForm(QStringLiteral("Lijsten"), QStringLiteral("prtopbst2"), {}, browsing);
    // The order number is read when the action is used, not when the menu is built, so the receipt
    // screen gets the order shown at that moment.
    actions().addForm(
        QStringLiteral("Afboeken"), QStringLiteral("afboek"),
        [this] { return std::vector<Value> {Value(text::trim(record()[f_bshpx.bh_nr]))}; }, browsing);
    actions().addModalForm(QStringLiteral("Uitzuiveren"), QStringLiteral("cleanbst"), {}, browsing);
    actions().addSeparator();
    actions().addForm(QStringLiteral("Maak voorstel"), QStringLiteral("bstvst"), {}, browsing);
}

OrderForm::~OrderForm() = default;

// Page switching gets the key first; only a key it does not take goes on to the ordinary form
// handling.
bool OrderForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    return framework::cyclePages(*this, *pages_, key, mods) || DataForm::handleKey(key, mods);
}

// Deleted lines stay in the working copy with a mark and are skipped here. The result holds
// copies, so changing them does not change the order.
std::vector<data::Record> OrderForm::workingLines() const
{
    std::vector<data::Record> out;
    for (const data::Record& r : lines_->controller().lines().rows())
        if (!r.deleted())
            out.push_back(r);
    return out;
}

// Refers to whichever line the controller stands on. After an insert or a move it must be asked
// again, as articleChosen does by calling it anew for each value.
const data::Record& OrderForm::line() const
{
    return lines_->controller().line();
}

// Does nothing when there is no current line, so handlers can call it on an order without lines.
void OrderForm::setLine(const data::Field<QString>& f, const QString& v)
{
    auto& c = lines_->controller().lines();
    if (!c.eof())
        c.set(f, v);
}

// The same for numbers, with the same check for a missing current line.
void OrderForm::setLine(const data::Field<Decimal>& f, const Decimal& v)
{
    auto& c = lines_->controller().lines();
    if (!c.eof())
        c.set(f, v);
}

// Looks the supplier up afresh in an area of its own and returns the trimmed field, or an empty
// text when the code is not found.
QString OrderForm::supplierField(const data::TextField& field) const
{
    routines::PrivateArea suppliers(dataSession(), lvpx);
    if (!suppliers->seek(lvpx.code, text::trim(record()[f_bshpx.bh_lev]), true))
        return {};
    return text::trim(suppliers->current()[field]);
}

// Gives the article's key as the index expects it, or an empty text for a line without an article.
// Group "A" with code "100" gives "A  100". Callers test for empty before they seek, as the group
// alone is no key.
QString OrderForm::articleOfLine() const
{
    const QString code = text::trim(line()[f_bsdpx.bd_art]);
    if (code.isEmpty())
        return {};
    return text::padRight(text::trim(line()[f_bsdpx.bd_grc]), 3) + code;
}

// Fills a new order with defaults. Language and currency are only a start, as supplierChosen
// replaces them once a supplier is known.
void OrderForm::initValues()
{
    routines::PrivateArea counters(dataSession(), schema::nrpx);
    // The standard text comes from the first BST counter marked as master. Other counters with
    // that code are passed over, and without a master the text is left as it was.
    for (counters->goTop(); !counters->eof(); counters->skip())
        if (text::trim(counters->current()[schema::nrpx.nr_cod]) == QLatin1String("BST")
            && counters->current()[schema::nrpx.nr_master]) {
            record().set(f_bshpx.bh_tekst, counters->current()[schema::nrpx.nr_tekst]);
            break;
        }
    const auto& ms = session::msys();
    record().set(f_bshpx.bh_datc, clock::today());
    record().set(f_bshpx.bh_lanaam, ms[session::ms.ms_lanaam]);
    record().set(f_bshpx.bh_lastraat, ms[session::ms.ms_lastraat]);
    record().set(f_bshpx.bh_lapnr, ms[session::ms.ms_lapnr]);
    record().set(f_bshpx.bh_lawpl, ms[session::ms.ms_lawpl]);
    record().set(f_bshpx.bh_opmaak, session::app().user);
    record().set(f_bshpx.bh_taal, QStringLiteral("N"));
    record().set(f_bshpx.bh_munt, ms[session::ms.ms_munt]);
    // Week and year are taken from one result, so that they belong to the same week also around
    // the turn of the year.
    const WeekYear wanted = nextWeek(clock::today());
    record().set(f_bshpx.bh_gevww, wanted.week);
    record().set(f_bshpx.bh_gevjj, wanted.year);
    // A new order starts on the first page, where the supplier is entered, even when the previous
    // order was left on another one.
    if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("pages")))
        tabs->setCurrentIndex(0);
}

// An empty refusal means the order is accepted; the supplier is the only thing demanded here.
Refusal OrderForm::controleData()
{
    if (text::trim(record()[f_bshpx.bh_lev]).isEmpty())
        return Refusal::because(QStringLiteral("Elke bestelling dient een leverancier te hebben !"));
    return {};
}

bool OrderForm::beforeEdit()
{
    // Asked of the stored order: another workstation may have received goods against it since it was shown.
    routines::PrivateArea stored(dataSession(), f_bshpx);
    // An order that is not found in the table is judged by the record on screen, so the question
    // has an answer in either case.
    const bool received = stored->seek(f_bshpx.bhnr, text::trim(record()[f_bshpx.bh_nr]), true)
        ? static_cast<bool>(stored->current()[f_bshpx.bh_afboek])
        : static_cast<bool>(record()[f_bshpx.bh_afboek]);
    if (received) {
        ui::showMessage(
            QStringLiteral("Er werd reeds afgeboekt op deze bestelbon. U kunt deze bon niet meer wijzigen !"));
        return false;
    }
    return true;
}

// Copies the supplier's settings into the order header. The checks come first, so that a refused
// supplier leaves no language, currency or terms behind. A refusal clears both code and name,
// otherwise the name of a refused supplier would stay on screen.
void OrderForm::supplierChosen()
{
    const QString code = text::trim(record()[f_bshpx.bh_lev]);
    const auto& ms = session::msys();
    // Emptying the supplier is allowed while editing; language, currency, price printing and name
    // return to neutral values. controleData still demands a supplier.
    if (code.isEmpty()) {
        record().set(f_bshpx.bh_taal, QStringLiteral("N"));
        record().set(f_bshpx.bh_munt, ms[session::ms.ms_munt]);
        record().set(f_bshpx.bh_prz, false);
        record().set(f_bshpx.bh_levnaam, QString());
        refreshControls();
        return;
    }
    routines::PrivateArea suppliers(dataSession(), lvpx);
    // An unknown code leaves the header as it is, without a message.
    if (!suppliers->seek(lvpx.code, code, true))
        return;
    // A copy of the row, so the values used further down do not depend on where the supplier area
    // stands.
    const data::Record s = suppliers->current();
    routines::PrivateArea types(dataSession(), schema::ltpx);
    if (!types->seek(schema::ltpx.ltcod, text::trim(s[lvpx.lv_typ]), true)) {
        ui::showMessage(QStringLiteral("Geen type toegekend aan deze leverancier"));
        record().set(f_bshpx.bh_lev, QString());
        record().set(f_bshpx.bh_levnaam, QString());
        refreshControls();
        return;
    }
    if (types->current()[schema::ltpx.lt_nbest]) {
        // A type marked as no longer to be ordered from stops the choice, unless the user has the
        // LEVTYPE permission. That user gets a warning and goes on to the assignments below.
        if (routines::PerUser(dataSession(), session::app().user, QStringLiteral("LEVTYPE"))) {
            ui::showMessage(QStringLiteral("Opgelet ! Deze leverancier staat op status 'niet meer bestellen'"));
        } else {
            ui::showMessage(QStringLiteral("Er mag niet meer besteld worden bij deze leverancier"));
            record().set(f_bshpx.bh_lev, QString());
            record().set(f_bshpx.bh_levnaam, QString());
            refreshControls();
            return;
        }
    }
    record().set(f_bshpx.bh_taal, s[lvpx.lv_t]);
    const QString currency = text::trim(s[lvpx.lv_mnt]);
    // A supplier without a currency gets the one from the system settings, so the price lookup for
    // the lines has a currency to work with.
    record().set(f_bshpx.bh_munt, currency.isEmpty() ? ms[session::ms.ms_munt] : currency);
    record().set(f_bshpx.bh_prz, s[lvpx.lv_prz]);
    record().set(f_bshpx.bh_bvw, s[lvpx.lv_bvw]);
    record().set(f_bshpx.bh_lvw, s[lvpx.lv_rvc4]);
    record().set(f_bshpx.bh_levnaam, s[lvpx.lv_nam]);
    refreshControls();
}

// Fills the current line in a fixed order: description and unit, then price, then net price, and
// last a possible start-up line. Each step uses what the one before it has set.
void OrderForm::articleChosen()
{
    const QString article = articleOfLine();
    routines::PrivateArea a(dataSession(), f_arpx);
    // Without a known article the description, reference, price and discount are emptied and the
    // net price follows. Quantity and unit stay as typed.
    if (article.isEmpty() || !a->seek(f_arpx.artikel, article, true)) {
        setLine(f_bsdpx.bd_oms, QString());
        setLine(f_bsdpx.bd_ref, QString());
        setLine(f_bsdpx.bd_prijs, Decimal());
        setLine(f_bsdpx.bd_kort, Decimal());
        netPrice();
        return;
    }
    const data::Record art = a->current();
    const QString language = text::trim(record()[f_bshpx.bh_taal]);
    // Name and unit fall back separately. On a French order, an article with a French unit but no
    // French name gets its ar_omn name together with the French unit.
    const auto pick = [&](const data::TextField& name, const data::TextField& unit) {
        const QString n = text::trim(art[name]);
        const QString u = text::trim(art[unit]);
        setLine(f_bsdpx.bd_oms, n.isEmpty() ? art[f_arpx.ar_omn] : art[name]);
        setLine(f_bsdpx.bd_ake, u.isEmpty() ? art[f_arpx.ar_nve] : art[unit]);
    };
    if (language == QLatin1String("F"))
        pick(f_arpx.ar_omf, f_arpx.ar_fve);
    else if (language == QLatin1String("E"))
        pick(f_arpx.ar_ome, f_arpx.ar_eve);
    else if (language == QLatin1String("D"))
        pick(f_arpx.ar_omd, f_arpx.ar_dve);
    else
        pick(f_arpx.ar_omn, f_arpx.ar_nve);
    const QString currency = record()[f_bshpx.bh_munt];
    // Must come after the unit has been set, because the price is asked for the line's quantity in
    // that unit and in the order's currency.
    setLine(f_bsdpx.bd_prijs,
            PrBstArt(dataSession(), article, line()[f_bsdpx.bd_aant], currency, line()[f_bsdpx.bd_ake]));
    netPrice();

    // A start-up cost goes on a line of its own just above the article's line.
    const QDate printed = record()[f_bshpx.bh_dat];
    // The order's print date is passed along with article and currency. A result of zero means
    // there is no start-up line to add.
    const Decimal startup = startupCost(dataSession(), article, currency, printed);
    if (!startup.isZero()) {
        auto& lc = lines_->controller();
        // The inserted line becomes the current one, so the setLine calls below fill that line and
        // not the article's. When the insert is refused, no start-up cost is added and the
        // article's line is left alone.
        if (lc.insertLine()) {
            setLine(f_bsdpx.bd_aant, Decimal(1));
            setLine(f_bsdpx.bd_oms, QStringLiteral("Opstartkosten"));
            setLine(f_bsdpx.bd_prijs, startup);
            // The net price is set directly to the same amount: with quantity 1 and no discount
            // there is nothing to work out.
            setLine(f_bsdpx.bd_ntp, startup);
            lc.requeryrubriek(false);
            // Goes back down from the start-up line to the article's line, so that typing
            // continues there, in the description.
            lc.nextLine();
            if (auto* c = control(QStringLiteral("bd_oms")))
                focusControl(c);
        }
    }
    refreshControls();
}

// Asks only the price again. Description, unit and discount keep what was typed, but a price typed
// by hand on a line with a known article is replaced.
void OrderForm::quantityOrUnitChanged()
{
    // A line without an article (a text, a start-up cost) keeps the price typed.
    const QString article = articleOfLine();
    routines::PrivateArea a(dataSession(), f_arpx);
    if (article.isEmpty() || !a->seek(f_arpx.artikel, article, true))
        return;
    setLine(
        f_bsdpx.bd_prijs,
        PrBstArt(dataSession(), article, line()[f_bsdpx.bd_aant], record()[f_bshpx.bh_munt], line()[f_bsdpx.bd_ake]));
    netPrice();
}

// Works out the net price from the line's price and its discount percentage. The field is
// read-only on screen, so code that changes either value has to call this, or the net price stays
// behind.
void OrderForm::netPrice()
{
    setLine(f_bsdpx.bd_ntp, routines::MinPercent(line()[f_bsdpx.bd_prijs], line()[f_bsdpx.bd_kort]));
    refreshControls();
}

// Works from the stored order and its stored lines, not from the working copy on screen. The form
// itself is not moved to the copy.
void OrderForm::copyOrder()
{
    if (!ui::ask(QStringLiteral("Wenst u zeker deze bestelling te copieren")))
        return;
    // The copy and what its lines put on order are one transaction; the articles are locked before it.
    const QString number = text::trim(record()[f_bshpx.bh_nr]);
    const QString supplier = text::trim(record()[f_bshpx.bh_lev]);
    // Declared before the ledger, which refers to it. It is empty until the copy has been made;
    // the ledger is therefore created without an order number and asks for it through the function
    // below.
    QString copy;
    documents::Ledger ledger
        = orderLedger(dataSession(), QString(), supplier, [](const QString& q) { return ui::ask(q); });
    ledger.terms.number = [&copy] { return copy; };
    try {
        // The copy has the same articles as its source, so the source's lines tell what to lock.
        // The locks are declared before the transaction and so are released after it has ended;
        // the other way round someone else could get at the articles before the commit.
        const auto locks = ledger.lockArticlesOf(orderLines(dataSession(), number));
        data::Transaction tx(dataSession().database());
        // The new number is drawn from the BST series by the copy routine, inside the transaction.
        copy = routines::CopyBest(
            dataSession(), number, [](const QString&) { return true; },
            [this] { return routines::NieuwNummer(dataSession(), QStringLiteral("BST")); });
        // An empty number means no copy was made, so there is nothing to book. Otherwise the
        // change runs from no lines to the copy's lines, which puts their quantities on order in
        // full.
        if (!copy.isEmpty())
            ledger.bookChange({}, orderLines(dataSession(), copy));
        tx.commit();
    } catch (const Error& e) {
        // An error raised on the way skips the commit; the user gets its message and the form
        // stays open.
        ui::showMessage(e.message());
    }
}

} // namespace orv::purchasing
