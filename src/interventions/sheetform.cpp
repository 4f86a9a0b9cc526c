/*
 * Runs the entry form of an intervention sheet: intake, close-out, material lines, working hours
 * and the step to an invoice. The header lives in the form's record, the material lines in the
 * document body and the hour lines in a detail grid, and bind() sends each field to the part that
 * holds it. Lines can reach the database before their sheet does, so creating, saving and undoing
 * each clear up lines by sheet number. Choices in the controls are worked out on a record by
 * shared functions, after which the screen is refreshed. Invoicing writes everything away first,
 * because the invoicing form receives no more than customer and number.
 */
#include "interventions/sheetform.h"

#include "controls/postcode.h"
#include "framework/actionmenu.h"
#include "framework/detailgrid.h"
#include "framework/document.h"
#include "framework/keyinput.h"
#include "framework/pageframe.h"
#include "framework/printaftersave.h"
#include "interventions/invoicing.h"
#include "interventions/sheets.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/boxes.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/interventions.h"
#include "schema/projects.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

namespace orv::interventions {

using namespace ui::layout;
using data::Record;
using framework::DetailGrid;
using namespace orv::schema;

namespace {

// These names tie the pages built in the constructor to the frames that hold the lines, so both
// places use the same constants.
const QString materialPageName = QStringLiteral("materiaal");
const QString hoursPageName = QStringLiteral("werkuren");

// The width follows the font: at an average of 7 pixels a character, 30 characters give 30 * 7 +
// 40 = 250 pixels. It is a minimum, and the layout may still make the control wider.
std::function<void(ui::Control&)> wide(int chars)
{
    return [chars](ui::Control& c) {
        c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * chars + 40);
    };
}

// The line buttons take no focus: the keys do the same (Ctrl+PgUp, Ctrl+Del, Ctrl+Ins).
void lineButtons(DetailGrid& g)
{
    // The other buttons are reached through the parent of the new-line button; a grid without that
    // button is left as it is.
    QWidget* around = g.newButton() ? g.newButton()->parentWidget() : nullptr;
    if (!around)
        return;
    for (QPushButton* button : around->findChildren<QPushButton*>()) {
        // The mnemonic sign is taken out before comparing, since a caption such as "&Toevoegen"
        // would otherwise match nothing. A button with a caption not listed here keeps its tooltip
        // and its focus.
        const QString caption = button->text().remove(QLatin1Char('&'));
        const char* tip = caption == QLatin1String("Toevoegen") ? "Nieuw lijn toevoegen (CTRL - PgUp)"
            : caption == QLatin1String("Verwijderen")           ? "Schrap deze lijn (CTRL - DEL)"
            : caption == QLatin1String("Invoegen")              ? "Nieuw lijn tussenvoegen (CTRL - INS)"
            : caption == QLatin1String("Omhoog")                ? "Eén lijn omhoog"
            : caption == QLatin1String("Omlaag")                ? "Eén lijn omlaag"
                                                                : nullptr;
        if (tip) {
            button->setToolTip(QString::fromUtf8(tip));
            button->setFocusPolicy(Qt::NoFocus);
        }
    }
}

// The row runs from 0 to 4 and is not checked here; row 2 gives if_wcod3.
const data::TextField& repairCode(int row)
{
    const data::TextField* codes[]
        = {&f_invpx.if_wcod1, &f_invpx.if_wcod2, &f_invpx.if_wcod3, &f_invpx.if_wcod4, &f_invpx.if_wcod5};
    return *codes[row];
}

// Keeps the order of repairCode, so that one row number gives a code and the description that goes
// with it.
const data::TextField& repairWork(int row)
{
    const data::TextField* works[]
        = {&f_invpx.if_woms1, &f_invpx.if_woms2, &f_invpx.if_woms3, &f_invpx.if_woms4, &f_invpx.if_woms5};
    return *works[row];
}

} // namespace

// The order matters here: setupMaterial reaches its grid through body_, setupHours works on
// hours_, and the page frame takes over both. All of them have to exist before build() lays out
// the pages that show them.
InterventionForm::InterventionForm() : DataForm(QStringLiteral("interv"), f_invpx, f_invpx.code)
{
    setCaption(QStringLiteral("Beheer interventiefiches"));
    setSizeable(true);
    navIndex = f_invpx.nav.index;
    lookupForm = QStringLiteral("serinvf");
    lookupFormAlt = QStringLiteral("coninf");
    printForm = QStringLiteral("prtinvf");
    printDoc = true;
    printAfterSave().eersteKnop = 2;

    // The material lines stand on the document layer; they book no stock.
    body_ = std::make_unique<framework::DocumentBody>(*this, nullptr, materialLines(), documents::Booking::never);
    // The body asks for number and customer through functions, so it follows the record when the
    // form moves to another sheet.
    body_->number = [this] { return number(); };
    body_->customer = [this] { return text::trim(record()[f_invpx.if_klt]); };
    setupMaterial();
    hours_ = &addDetail<DetailGrid>(*this, f_inupx, QStringLiteral("uren"));
    setupHours();
    pages_ = &addDetail<framework::PageFrame>(*this, QStringLiteral("pages"));
    body_->framePages(*pages_, {.lines = materialPageName});
    pages_->page(hoursPageName).lines(*hours_);

    build(Column {
        Row {
            Form {{"FicheNummer", key(f_invpx.if_nr).series(QStringLiteral("IVF")).zeroFill(8)}},
            ui::readOnlyText(f_invpx.if_klnam).name(QStringLiteral("kopnaam")).configure(wide(30)),
            Stretch(),
        },
        Pages {
            Page(QStringLiteral("&Inboeken interventie"), intakePage(), QStringLiteral("inboeken")),
            Page(QStringLiteral("&Uitboeken interventie"), closeOutPage(), QStringLiteral("uitboeken")),
            Page(QStringLiteral("Boeken &Materiaalverbruik"), materialPage(), materialPageName),
            Page(QStringLiteral("Boeken &Werkuren"), hoursPage(), hoursPageName),
        },
    });
    keyInput()->acceptDrawn = true; // the number is drawn, never typed
    lineButtons(material());
    lineButtons(*hours_);

    auto browsing = [this] { return state() != ui::FormState::Browse; };
    actions().addSeparator(browsing);
    actions().add(
        QStringLiteral("Zoek fiche"), [this] { nvlocatealt(); }, browsing);
    actions().addForm(
        QStringLiteral("Lijst fiches"), QStringLiteral("prtintv"), [] { return std::vector<Value> {}; }, browsing);
}

InterventionForm::~InterventionForm() = default;

QString InterventionForm::number() const
{
    return text::trim(record()[f_invpx.if_nr]);
}

DetailGrid& InterventionForm::material() const
{
    return body_->lines();
}

DetailGrid& InterventionForm::hours() const
{
    return *hours_;
}

// The null checks cover a call made before the constructor has created the body or the hours grid;
// such a field then falls to the base form.
std::unique_ptr<ui::Binding> InterventionForm::bind(const ui::FieldRef& field)
{
    if (body_ && field.table == &f_invdpx)
        return body_->lines().bind(field);
    if (hours_ && field.table == &f_inupx)
        return hours_->bind(field);
    return DataForm::bind(field);
}

bool InterventionForm::init()
{
    return DataForm::init();
}

bool InterventionForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Page switching gets the key first; the base form sees just the keys that it leaves alone.
    return framework::cyclePages(*this, *pages_, key, mods) || DataForm::handleKey(key, mods);
}

// ---------------------------------------------------------------- the sheet's life

void InterventionForm::initValues()
{
    // A new sheet starts today as open, under the user who enters it.
    Record& r = record();
    r.set(f_invpx.if_user, session::app().user);
    r.set(f_invpx.if_datstart, clock::today());
    r.set(f_invpx.if_status, Decimal(Open));
}

QString InterventionForm::drawKey()
{
    // The series is the same "IVF" that the key control in the constructor names. It has to stay
    // the same, because a number is given back to the series it was drawn from.
    return body_->drawEntry([this] { return DataForm::drawKey(); }, QStringLiteral("IVF"));
}

void InterventionForm::giveBackKey(const QString& key)
{
    // Giving back the number and dropping the note of entry belong in one transaction: done apart,
    // a failure in between could leave a note for a number that is free again.
    data::Transaction tx(dataSession().database());
    DataForm::giveBackKey(key);
    body_->entry().drop();
    tx.commit();
    // Told after the commit, so the entry does not count as released while the database could
    // still refuse.
    body_->entry().released();
}

void InterventionForm::onCreate()
{
    // Lines an earlier sheet of this number left behind are not this sheet's.
    {
        data::Transaction tx(dataSession().database());
        deleteSheetLines(dataSession().database(), number());
        tx.commit();
    }
    // Both sets of lines are read again after the commit; until then the grids may still hold the
    // rows just deleted.
    body_->reread();
    hours_->controller().requery(true);
    framework::showPage(*pages_, QStringLiteral("inboeken"));
}

bool InterventionForm::beforeEdit()
{
    // The refusal looks at the status alone. invoice() sets that status in the record, so an
    // invoiced sheet is closed to editing from then on.
    if (record()[f_invpx.if_status].toInt() == Invoiced) {
        ui::showMessage(QStringLiteral("Gefactureerde fiches kunen niet meer worden gewijzigd !"),
                        ui::MessageType::Warning);
        return false;
    }
    return true;
}

Refusal InterventionForm::controleData()
{
    // The customer is the one field this form itself demands; an empty refusal means the sheet may
    // be saved.
    if (text::trim(record()[f_invpx.if_klt]).isEmpty())
        return Refusal::because(QStringLiteral("Er dient een klant ingevuld te worden !"));
    return {};
}

// Writes away the line being edited in both grids. It can throw an Error: closing() and invoice()
// catch it and show the message, while beforeSave and beforeUndo let it pass to their caller.
void InterventionForm::flushLines()
{
    body_->flushLines();
    hours_->controller().flushLine();
}

bool InterventionForm::beforeSave()
{
    // Flushing comes first, so that a line still being edited is judged by what was typed and not
    // dropped as blank.
    flushLines();
    // A line added and left blank is not part of the sheet.
    body_->dropBlankLines();
    // This transaction ends before the save itself begins, so the blank hour lines stay removed
    // even if the save is refused afterwards.
    data::Transaction tx(dataSession().database());
    const int dropped = dropBlankHourLines(dataSession().database(), number());
    tx.commit();
    // The grid is read again just when rows have gone, which otherwise leaves it as it stands.
    if (dropped > 0)
        hours_->controller().requery(true);
    return true;
}

bool InterventionForm::storeViews()
{
    // A saved sheet takes its note of entry away in the save's own transaction.
    if (!DataForm::storeViews())
        return false;
    // Reached when the base form has stored the sheet; after a failed store the note remains, and
    // the entry can still be undone by it.
    body_->entry().drop();
    return true;
}

void InterventionForm::afterSave()
{
    // Second half of the drop in storeViews, kept back until the save is through, in the same
    // order as in giveBackKey.
    body_->entry().released();
}

bool InterventionForm::beforeUndo()
{
    // A line still being edited is written first, so that for a new sheet afterUndo finds it among
    // the stored lines and deletes it with the rest.
    flushLines();
    // The number is kept aside now because the undo takes the new record away. For an existing
    // sheet it stays empty, and afterUndo then deletes nothing.
    undone_ = creating() ? number() : QString();
    return true;
}

void InterventionForm::afterUndo(bool created)
{
    // A new sheet that is undone leaves no lines behind for the next sheet of its number.
    if (created && !undone_.isEmpty()) {
        data::Transaction tx(dataSession().database());
        deleteSheetLines(dataSession().database(), undone_);
        tx.commit();
        // The entry is ended and the lines are read again after the deletion is committed, so
        // neither grid goes on showing lines of the undone sheet.
        body_->endEntry();
        body_->reread();
        hours_->controller().requery(true);
    }
    // Cleared in all cases, so a number cannot carry over to a later undo.
    undone_.clear();
}

void InterventionForm::deleteDetails(bool noStockUpdate)
{
    // A deleted sheet keeps its lines: its number is never drawn again.
    (void)noStockUpdate;
}

void InterventionForm::requeryDetail(bool force)
{
    // The base form reads its details first; the body then takes over the stored material lines of
    // the sheet now shown.
    DataForm::requeryDetail(force);
    body_->adoptStoredLines(true);
}

void InterventionForm::closing()
{
    // A line being edited is saved when the window closes. An Error is shown and goes no further,
    // so the base form can still finish closing.
    if (state() == ui::FormState::Edit) {
        try {
            flushLines();
        } catch (const Error& e) {
            ui::showMessage(e.message(), ui::MessageType::Warning);
        }
    }
    DataForm::closing();
}

// ---------------------------------------------------------------- intake and close-out

Node InterventionForm::intakePage()
{
    // The customer can be edited while the sheet has no project. The function reads the record
    // anew at each call, so the field opens and closes as the project changes.
    auto noProject = [this] { return text::trim(record()[f_invpx.if_pj]).isEmpty(); };
    // The list receives a function and not the project itself, because the page is built once
    // while the project changes with each sheet.
    auto systems = weighingSystemList(dataSession(), [this] { return QString(record()[f_invpx.if_pj]); });
    return Row {
        Form {
            {"Startdatum", ui::date(f_invpx.if_datstart)},
            {"Opstelling",
             Column {ui::text(f_invpx.if_naam).configure(wide(40)), ui::text(f_invpx.if_straat).configure(wide(40)),
                     controls::postalCode(f_invpx.if_pnr, f_invpx.if_wpl)}
                 .spacing(4)},
            {"Afdeling", ui::text(f_invpx.if_afdeling)},
            {"Contact", ui::text(f_invpx.if_aanvraag)},
            {"Defect",
             Column {ui::text(f_invpx.if_prob1).configure(wide(50)), ui::text(f_invpx.if_prob2).configure(wide(50)),
                     ui::text(f_invpx.if_prob3).configure(wide(50))}
                 .spacing(4)},
        },
        Form {
            {"Project",
             Row {key(f_invpx.if_pj, f_pjhpx.code)
                      .lookup(QStringLiteral("serpj"))
                      .filterForm(QStringLiteral("filtpj"))
                      .zeroFill(8)
                      .with([](framework::KeyInput& k) { k.upperCase = true; })
                      .onChange([this] { projectChosen(); }),
                  ui::readOnlyText(f_invpx.if_omspj).configure(wide(34))}},
            {"Klant",
             Row {key(f_invpx.if_klt, klpx.code)
                      .lookup(QStringLiteral("serklt"))
                      .filterForm(QStringLiteral("filtklant"))
                      .dataForm(QStringLiteral("klanten"))
                      .zeroFill(6)
                      .with([](framework::KeyInput& k) { k.upperCase = true; })
                      .editOnlyIf(noProject)
                      .onChange([this] { customerChosen(); }),
                  ui::readOnlyText(f_invpx.if_klnam).configure(wide(34))}},
            {"Telefoon", ui::text(f_invpx.if_tel).configure(wide(20))},
            {"Weegsysteem", ui::combo(f_invpx.if_weeg, std::move(systems)).allowEmpty().configure([](ui::Control& c) {
                 // One width whatever the project's systems: the page stays as it is when a project is chosen.
                 c.widget()->setFixedWidth(c.widget()->fontMetrics().averageCharWidth() * 28 + 40);
             })},
            {"Km afstand heen", ui::readOnlyText(f_invpx.if_km).name(QStringLiteral("kmheen"))},
        },
        Stretch(),
    };
}

Node InterventionForm::closeOutPage()
{
    data::DataSession& s = dataSession();
    Column works {};
    // The row is copied into the change handler, which runs long after this loop has ended; a
    // reference would point at a variable that is gone.
    for (int row = 0; row < 5; ++row) {
        works.children.push_back(Row {key(repairCode(row), f_herspx.code)
                                          .lookup(QStringLiteral("serherst"))
                                          .with([](framework::KeyInput& k) {
                                              k.upperCase = true;
                                              k.keepStored = true;
                                          })
                                          .onChange([this, row] { repairChosen(row); }),
                                      ui::text(repairWork(row)).configure(wide(44))});
    }
    return Row {
        Group(QStringLiteral("Uitgevoerde werken"), works),
        Column {
            Group(QStringLiteral("Uitboekingsinformatie"),
                  Form {
                      {"Calibratierapport &Nr", ui::text(f_invpx.if_kalirap).upper()},
                      {"Uitgevoerd &Door", ui::combo(f_invpx.if_kalidoor, workers(s)).allowEmpty().configure(wide(24))},
                      {"&Calibratie", ui::combo(f_invpx.if_kali, calibrationItems()).allowEmpty()},
                      {"&Status", ui::combo(f_invpx.if_status, statusItems()).name(QStringLiteral("status"))},
                  }),
            Row {Stretch(),
                 ui::button(QStringLiteral("Factureren"), [this] { invoice(); }).name(QStringLiteral("factureren"))},
            Stretch(),
        },
        Stretch(),
    };
}

void InterventionForm::projectChosen()
{
    // takeProject works on the record behind the controls, not on the controls, so what it fills
    // in shows after the refresh. customerChosen follows the same two steps.
    takeProject(dataSession(), record());
    refreshControls();
}

void InterventionForm::customerChosen()
{
    takeCustomer(dataSession(), record());
    refreshControls();
}

void InterventionForm::repairChosen(int row)
{
    // A code with a text replaces the description in its own row: a choice in row 2 reads if_wcod3
    // and writes if_woms3. A code that yields no text leaves what was typed there.
    if (const QString work = repairText(dataSession(), record()[repairCode(row)]); !work.isEmpty()) {
        record().set(repairWork(row), work);
        refreshControls();
    }
}

// ---------------------------------------------------------------- the lines

void InterventionForm::setupMaterial()
{
    DetailGrid& g = material();
    g.columns = {
        ui::GridColumn::of(f_invdpx.id_oms).withCaption(QStringLiteral("Omschrijving")).withWidth(40),
        ui::GridColumn::of(f_invdpx.id_aant).withCaption(QStringLiteral("Aantal")),
        ui::GridColumn::of(f_invdpx.id_prijs).withCaption(QStringLiteral("Prijs")),
        ui::GridColumn::of(f_invdpx.id_vke).withCaption(QStringLiteral("Eenheid")),
    };
    // Column 0, the description, takes up the spare width.
    g.stretchColumn = 0;
    g.gridRows = 7;
    g.moveButtons = true;
    // After OK the line's first field: the group when it has no article, else the description.
    g.downAfter = [this] {
        const bool article = !text::trim(body_->line()[f_invdpx.id_art]).isEmpty();
        if (ui::Control* c = control(article ? f_invdpx.id_oms.name() : f_invdpx.id_grc.name()))
            focusControl(c);
    };
}

Node InterventionForm::materialPage()
{
    // Once the line has an article the group can no longer be edited; emptying the article opens
    // it again. The downAfter handler uses the same test to choose the field that gets the focus.
    auto noArticle = [this] { return text::trim(body_->line()[f_invdpx.id_art]).isEmpty(); };
    // Read once while the page is built, so a changed setting shows in a form opened later. With
    // the setting on, the "ImpNr" field is left out.
    const bool fixedAccount = session::msys()[session::ms.ms_vastimp];
    return material().layout(Row {
        Form {
            {"Groep",
             ui::combo(f_invdpx.id_grc, framework::sortedList(f_grpx.gr_oms, f_grpx.gr_cod, true))
                 .allowEmpty()
                 .editOnlyIf(noArticle)
                 .configure(wide(20))},
            {"Artikel",
             key(f_invdpx.id_art, f_arpx.arcod)
                 .lookup(QStringLiteral("serart"))
                 .filterForm(QStringLiteral("filtart"))
                 .with([this](framework::KeyInput& k) {
                     // The key input and the line share the group: it reads the group from the
                     // current line, and a group it hands back is written to that same line.
                     k.upperCase = true;
                     k.tableGroep = [this] { return text::trim(body_->line()[f_invdpx.id_grc]); };
                     k.setGroep = [this](const QString& g) { body_->setLine(f_invdpx.id_grc, g); };
                     k.retGroep = true;
                 })
                 .onChange([this] { articleChosen(); })},
            {"Omschrijving", ui::text(f_invdpx.id_oms).configure(wide(40))},
        },
        Form {
            {"Aantal", ui::number(f_invdpx.id_aant)},
            {"Prijs", ui::number(f_invdpx.id_prijs)},
            {"Eenheid",
             ui::combo(f_invdpx.id_vke, framework::sortedList(f_ehpx.eh_omn, f_ehpx.eh_omn)).allowEmpty().allowInput()},
            {"ImpNr",
             Node(key(f_invdpx.id_imp, rkpx.code).lookup(QStringLiteral("serimp")).with([](framework::KeyInput& k) {
                 k.upperCase = true;
             })).when([fixedAccount] { return !fixedAccount; })},
            {"Km Afstand heen", ui::readOnlyText(f_invpx.if_km).name(QStringLiteral("km"))},
        },
    });
}

void InterventionForm::articleChosen()
{
    // Comes before the line is read and changed, so that the fields set below belong to one turn
    // of the line.
    body_->beginLineTurn();
    // The article is worked out on a copy of the line, which leaves the line itself untouched
    // until the results are written back through the body.
    Record l(f_invdpx);
    const Record& shown = body_->line();
    for (int i = 0; i < f_invdpx.fieldCount(); ++i)
        l.load(i, shown.value(i));
    // The terms come from the system settings and the customer from the header as it stands now.
    takeArticle(dataSession(), ArticleTerms::fromSystem(), text::trim(record()[f_invpx.if_klt]), l);
    // Just these four text fields and the price below go back to the line. Anything else
    // takeArticle changes in the copy is lost, so a further field it fills must be added here.
    for (const data::TextField* f : {&f_invdpx.id_oms, &f_invdpx.id_vke, &f_invdpx.id_imp, &f_invdpx.id_btw})
        body_->setLine(*f, l[*f]);
    body_->setLine(f_invdpx.id_prijs, Value(l[f_invdpx.id_prijs]));
    // Grid and entry fields show the same line, and both need refreshing.
    material().grid()->refreshGrid();
    refreshControls();
}

// Hour lines go to the database as lines of their own, apart from the save of the sheet. That is
// why onCreate, beforeSave and afterUndo clean them up there by sheet number and then requery this
// grid.
void InterventionForm::setupHours()
{
    DetailGrid& g = *hours_;
    framework::LineController& c = g.controller();
    c.offline = false;
    c.ordered = true;
    c.codeField(f_inupx.inu_det);
    // The link is a function, so after a move to another sheet a requery fetches the lines of that
    // sheet's number.
    c.link({f_inupx.inu_nr}, [this] { return std::vector<Value> {Value(number())}; });
    c.copyfields = {f_inupx.inu_dat.name()};
    g.columns = {
        ui::GridColumn::of(f_inupx.inu_wkn).withCaption(QStringLiteral("Pers.")),
        ui::GridColumn::of(f_inupx.inu_dat).withCaption(QStringLiteral("Datum")),
        ui::GridColumn::of(f_inupx.inu_vwpl).withCaption(QStringLiteral("VT WPL")),
        ui::GridColumn::of(f_inupx.inu_bw).withCaption(QStringLiteral("AK KL")),
        ui::GridColumn::of(f_inupx.inu_ew).withCaption(QStringLiteral("VT KL")),
        ui::GridColumn::of(f_inupx.inu_awpl).withCaption(QStringLiteral("AK WPL")),
        ui::GridColumn::of(f_inupx.inu_km).withCaption(QStringLiteral("Km")),
        ui::GridColumn::of(f_inupx.inu_tottijd).withCaption(QStringLiteral("Totaal")),
    };
    g.gridRows = 7;
    g.shareWidth = true;
    g.moveButtons = true;
    g.downAfter = [this] {
        // The next line starts at the worker, the first field of the page.
        if (ui::Control* w = control(f_inupx.inu_wkn.name()))
            focusControl(w);
    };
}

Node InterventionForm::hoursPage()
{
    // The four time boxes are made alike, and a change in any of them leads to timesChanged, so
    // the totals follow each time entered.
    auto time = [this](const data::TextField& f) {
        return ui::timeBox(f)
            .configure([](ui::Control& c) {
                // The setting belongs to the time box, while the layout hands over a plain
                // control, hence the cast.
                if (auto* box = dynamic_cast<ui::TimeBox*>(&c))
                    box->keepBlank = true;
            })
            .onChange([this] { timesChanged(); });
    };
    return hours_->layout(Column {
        Form {
            {"Personeelslid", ui::combo(f_inupx.inu_wkn, workers(dataSession())).allowEmpty().configure(wide(28))},
            {"Datum", ui::date(f_inupx.inu_dat)},
        },
        Row {
            Form {{"VT WPL", time(f_inupx.inu_vwpl)}},
            Form {{"AK KL", time(f_inupx.inu_bw)}},
            Form {{"VT KL", time(f_inupx.inu_ew)}},
            Form {{"AK WPL", time(f_inupx.inu_awpl)}},
            Stretch(),
        },
        Row {
            Form {{"VPL in KM", ui::number(f_inupx.inu_km)}},
            Form {{"Totaal", ui::readOnlyText(f_inupx.inu_tottijd).name(QStringLiteral("totaal"))}},
            Stretch(),
        },
    });
}

void InterventionForm::timesChanged()
{
    data::Cursor& lines = hours_->controller().lines();
    // Without a current line there is nothing to calculate.
    if (lines.eof())
        return;
    // As in articleChosen, the calculation runs on a copy holding all fields of the line, so
    // computeHours sees the four times together.
    Record l(f_inupx);
    for (int i = 0; i < f_inupx.fieldCount(); ++i)
        l.load(i, lines.value(i));
    computeHours(l);
    // Just the values that differ are written, so a recalculation with the same outcome does not
    // mark the line as changed. The total is shown on this page; the other two are stored with the
    // line, and the travel time is printed by sheetPrint.
    for (const data::TextField* f : {&f_inupx.inu_tottijd, &f_inupx.inu_werktijd, &f_inupx.inu_vpltijd})
        if (l[*f] != lines.value(f->index).text())
            lines.setValue(f->index, Value(l[*f]));
    hours_->grid()->refreshGrid();
    refreshControls();
}

// ---------------------------------------------------------------- invoicing

void InterventionForm::invoice()
{
    // writebuffer comes before the checks, so a status or customer just chosen in a control is
    // already in the record when it is tested.
    if (state() != ui::FormState::Edit || !writebuffer())
        return;
    // A sheet has to be closed out first. This refuses an open sheet and equally one that has been
    // invoiced before.
    if (record()[f_invpx.if_status].toInt() != ClosedOut) {
        ui::showMessage(notClosedOut, ui::MessageType::Information);
        return;
    }
    if (text::trim(record()[f_invpx.if_klt]).isEmpty()) {
        ui::showMessage(QStringLiteral("Er dient eerst een klant te worden ingevuld !"), ui::MessageType::Information);
        return;
    }
    // What the lines hold is written first: the invoice is made of the stored lines.
    try {
        flushLines();
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return;
    }
    // A sheet still being created must be stored before the invoicing form opens, since that form
    // is given its number and not its contents. If storing fails, no invoice is begun.
    if (creating() && !storeNew())
        return;
    // The customer goes first and the number second. A false answer means no invoice was made, and
    // the sheet stays in editing with its status unchanged.
    const Value made = ui::FormRegistry::instance().openModal(
        QStringLiteral("faktinv"), {Value(text::trim(record()[f_invpx.if_klt])), Value(number())});
    if (!made.logical())
        return;
    // The form's record still holds the old status; saving it unchanged would write that back over
    // the stored one.
    record().set(f_invpx.if_status, Decimal(Invoiced));
    // The invoice exists and the sheet is stored as invoiced: the form's save only ends the editing.
    if (!nvsave())
        nvsave(true);
    // The new invoice is what the clerk works on next.
    if (ui::FormWindow* made = ui::FormRegistry::instance().find(QStringLiteral("factuur"))) {
        // In a multi-document window the frame around the form has to be made the active one; a
        // form without such a frame is reached by activateWindow alone.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(made->parentWidget()))
            frame->mdiArea()->setActiveSubWindow(frame);
        made->activateWindow();
    }
}

} // namespace orv::interventions
