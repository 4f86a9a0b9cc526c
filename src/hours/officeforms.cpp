/*
 * Runs the office screens for correcting the registrations of a project, starting a cumulation
 * run, and viewing and adding the material used per module. The two grid forms build their
 * controls in the constructor, open their work areas in `init`, and from then on show a project by
 * setting a key range on the area behind a grid. A change of project narrows the first grid, and
 * the handler for a change of row then updates what depends on it: the module name, or the second
 * grid with its lines. The dialogs copy their controls into members with `writebuffer` and stop
 * when that fails, before anything is written.
 */
#include "hours/officeforms.h"

#include "framework/keyinput.h"
#include "hours/cumulation.h"
#include "hours/registrations.h"
#include "hours/timeboxes.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "schema/articles.h"
#include "schema/projects.h"
#include "session/app.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace orv::hours {

using framework::keyBox;
using namespace ui::layout;
using schema::f_mvpx;
using schema::f_pjhpx;
using schema::f_pjkpx;
using schema::f_rgpx;

namespace {

// This mark decides what can be edited in the consultation grid: the total on a cumulated row, and
// begin, end and pause on the others.
bool cumulated(const data::Record& r)
{
    return text::trim(r[f_rgpx.rg_cumm]) == QLatin1String("J");
}

QLabel* box(QWidget* parent, const QString& name, int width)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(width);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

// Where the project key stands on a project: its row, else none.
bool standOn(data::WorkArea& pj, const QString& project)
{
    // The order is set on each call because the seek looks up the project in the current one, and
    // the consultation form opens its project area in another order.
    pj.setOrder(f_pjhpx.code);
    return !text::trim(project).isEmpty() && pj.seek(project, true);
}

// A key that no row's key begins with: the grid of no project is empty.
const QString noKey(QLatin1Char('\x01'));

} // namespace

// --- consultation and correction ---

ConsultationForm::ConsultationForm() : FormWindow(QStringLiteral("rgcon")), session_(&session::app().data())
{
    setCaption(QStringLiteral("Consultatie uurregistraties per project"));
    build(Column {
        Form {
            {"Project",
             Row {keyBox(f_pjhpx.ph_nr, f_pjhpx.code, *session_, project)
                      .zeroFill(8)
                      .lookup(QStringLiteral("serpj"))
                      .with([](framework::KeyInput& k) { k.upperCase = true; })
                      .name(QStringLiteral("project"))
                      .onChange([this] {
                          // Column 3 is the begin time, the first one that can be edited. The grid
                          // is the timer's context object, so the call is dropped if the grid is
                          // deleted before the event loop gets to it.
                          projectChosen();
                          // The clerk goes on in the registrations, after the key that left the project.
                          QTimer::singleShot(0, grid_, [this] { grid_->enter(3); });
                      }),
                  Widget([this](QWidget* p) { return customer_ = box(p, QStringLiteral("klant"), 320); }), Stretch()}}},
        Widget([this](QWidget* parent) {
            grid_ = new ui::Grid(parent);
            grid_->setObjectName(QStringLiteral("registraties"));
            grid_->rowsHint = 14;
            return grid_;
        }),
        Row {ui::label(QStringLiteral("Module")),
             Widget([this](QWidget* p) { return module_ = box(p, QStringLiteral("module"), 240); }), Stretch()},
        Buttons {{QStringLiteral("OK"), [this] { requestClose(); }}},
    });
}

// The grid reads its area until it is gone: it goes before the form's areas.
ConsultationForm::~ConsultationForm()
{
    // The handler is taken off first, so that deleting the grid cannot call `moved` on a form that
    // is being taken down.
    grid_->onRowColChange = {};
    delete grid_;
    // The areas belong to the application's session, which can have been closed or replaced while
    // the form was open. `session_` is used only when it is still the current one, and the
    // database is checked before the session is asked for. An alias that `init` never opened is
    // passed over.
    if (session::app().hasDatabase() && &session::app().data() == session_) {
        for (const char* alias : {"rgcon", "pjcon"})
            if (session_->find(QString::fromLatin1(alias)))
                session_->close(QString::fromLatin1(alias));
    }
}

bool ConsultationForm::init()
{
    // Both areas are opened under aliases of this form; projectChosen and the destructor find them
    // again by these names.
    data::WorkArea& rg = session_->open(f_rgpx, QStringLiteral("rgcon"));
    rg.setOrder(f_rgpx.pjdat);
    session_->open(f_pjhpx, QStringLiteral("pjcon")).setOrder(f_pjhpx.pjcod);
    auto times = [](const data::Record& r) { return !cumulated(r); };
    std::vector<ui::GridColumn> columns {
        ui::GridColumn::of(f_rgpx.rg_dat).withCaption(QStringLiteral("Datum")),
        ui::GridColumn::of(f_rgpx.rg_mod).withCaption(QStringLiteral("Module")),
        ui::GridColumn::of(f_rgpx.rg_wkn).withCaption(QStringLiteral("Werkn.")),
        ui::GridColumn::of(f_rgpx.rg_bw).withCaption(QStringLiteral("Begin")).edit(),
        ui::GridColumn::of(f_rgpx.rg_ew).withCaption(QStringLiteral("Einde")).edit(),
        ui::GridColumn::of(f_rgpx.rg_pauze).withCaption(QStringLiteral("Pauze")).edit(),
        ui::GridColumn::of(f_rgpx.rg_werktijd).withCaption(QStringLiteral("Totaal")).edit(),
    };
    // Columns 3 to 5 are begin, end and pause, and column 6 is the total. The same numbers are
    // used in cellWritten, in `moved` and where the grid is entered at column 3, so inserting or
    // moving a column means changing all of these places.
    for (int c = 3; c <= 5; ++c)
        columns[static_cast<size_t>(c)].editableIf = times;
    columns[6].editableIf = cumulated;
    grid_->setSource(rg, columns);
    grid_->model()->written = [this](int column, const Value& before) { cellWritten(column, before); };
    grid_->onRowColChange = [this] { moved(); };
    projectChosen();
    return true;
}

// Puts the project area on the chosen project, then limits the grid to that project's
// registrations. It needs both areas open, since the results of the lookups by alias are used
// without a check; `init` therefore calls it last.
void ConsultationForm::projectChosen()
{
    data::WorkArea& rg = *dynamic_cast<data::WorkArea*>(session_->find(QStringLiteral("rgcon")));
    data::WorkArea& pj = *dynamic_cast<data::WorkArea*>(session_->find(QStringLiteral("pjcon")));
    // Until a project is chosen the grid follows the project table's current row.
    if (!text::trim(project).isEmpty())
        standOn(pj, project);
    else if (pj.eof())
        pj.goTop();
    customer_->setText(pj.eof() ? QString() : text::trim(pj[f_pjhpx.ph_klnam]));
    // The project's registrations: the keys of the grid's order that begin with the project.
    data::Record key(f_rgpx);
    key.set(f_rgpx.rg_pj, pj.eof() ? QString() : pj[f_pjhpx.ph_nr]);
    // One key serves as both ends of the range and works as a prefix: it is made with the tag of
    // the project alone, while the grid runs in the order `pjdat`. With the project area at its
    // end, the range matches no row and the grid stays empty.
    const QString k = pj.eof() ? noKey : rg.keyOf(f_rgpx.project, key);
    rg.setRange(k, k);
    rg.goTop();
    grid_->refreshGrid();
    moved();
}

// Runs after the grid has put the typed text in the row. Text that is not a time is replaced by
// the value from before the edit, with a message; a valid time is rewritten in its standard form
// if it differs.
void ConsultationForm::cellWritten(int column, const Value& before)
{
    data::Area& rg = *grid_->area();
    if (column == 6) {
        const std::optional<QString> total = parseTotal(rg[f_rgpx.rg_werktijd]);
        if (!total) {
            ui::showMessage(QStringLiteral("Geef een uur als uu:mm"), ui::MessageType::Warning);
            rg.setValue(f_rgpx.rg_werktijd.index, before);
            return;
        }
        // A cumulated row has no begin and end to work from, so its total is stored as typed and
        // the durations are not computed again.
        if (*total != rg[f_rgpx.rg_werktijd])
            rg.set(f_rgpx.rg_werktijd, *total);
        return;
    }
    const data::TextField* fields[] = {&f_rgpx.rg_bw, &f_rgpx.rg_ew, &f_rgpx.rg_pauze};
    // The array starts at the begin column, so column 3 gives index 0 (begin) and column 5 gives
    // index 2 (pause).
    const data::TextField& field = *fields[column - 3];
    const std::optional<QString> time = parseTime(rg[field]);
    if (!time) {
        ui::showMessage(QStringLiteral("Geef een uur als uu:mm"), ui::MessageType::Warning);
        rg.setValue(field.index, before);
        return;
    }
    if (*time != rg[field])
        rg.set(field, *time);
    // Needed even when the text was already in standard form, because the grid has stored a new
    // begin, end or pause and the durations in the row still belong to the old one.
    recomputeDurations(rg);
}

// Shows the name of the module on the current row. It is called on each change of row or column
// and by projectChosen, and it clears the name when the grid has no row.
void ConsultationForm::moved()
{
    data::Area& rg = *grid_->area();
    if (rg.eof()) {
        module_->clear();
        return;
    }
    data::WorkArea& pk = ownArea(*session_, f_pjkpx);
    data::Record key(f_pjkpx);
    key.set(f_pjkpx.pk_pj, rg[f_rgpx.rg_pj]);
    key.set(f_pjkpx.pk_det, rg[f_rgpx.rg_mod]);
    pk.setOrder(f_pjkpx.Code);
    const bool found = !text::trim(rg[f_rgpx.rg_mod]).isEmpty() && pk.seek(pk.keyOf(f_pjkpx.Code, key), true);
    module_->setText(found ? text::trim(pk[f_pjkpx.pk_vkoms]) : QString());
    // Entering a cumulated total puts it in its full form.
    if (grid_->currentColumn() == 6 && cumulated(rg.current())) {
        // Moving to this cell can therefore write to the row. The comparison keeps a total that is
        // already in full form from being written again at each visit.
        const QString total = normaliseTotal(rg[f_rgpx.rg_werktijd]);
        if (total != rg[f_rgpx.rg_werktijd]) {
            rg.set(f_rgpx.rg_werktijd, total);
            grid_->refreshCurrentRow();
        }
    }
}

// --- cumulation ---

CumulationForm::CumulationForm() : Dialog(QStringLiteral("cumulrg")), upTo(clock::today())
{
    setCaption(QStringLiteral("Cummulatie van prestaties"));
    build(Column {
        Form {{"Cumulatie tot datum", Row {dateOn(QStringLiteral("datum"), upTo), Stretch()}}},
        Widget([this](QWidget* p) {
            status_ = new QLabel(p);
            status_->setObjectName(QStringLiteral("status"));
            return status_;
        }),
        okCancel(),
    });
}

// Runs the cumulation on the interface thread, so the window does not respond until it is done.
// Held and skipped registrations each get their own message, held ones first, and a run without
// either closes without a word.
void CumulationForm::accept()
{
    if (!writebuffer())
        return;
    status_->setText(QStringLiteral("Bezig met cummulatie ..."));
    status_->repaint(); // seen before the run holds the screen
    const CumulationRun run = cumulate(session::app().data(), upTo);
    if (const QString held = heldMessage(run); !held.isEmpty())
        ui::showMessage(held, ui::MessageType::Warning);
    if (const QString skipped = skippedMessage(run); !skipped.isEmpty())
        ui::showMessage(skipped);
    requestClose();
}

// --- material used ---

MaterialForm::MaterialForm()
    : FormWindow(QStringLiteral("verbruik")),
      session_(std::make_unique<data::DataSession>(session::app().data().databasePtr()))
{
    // This form works in a session of its own on the application's database, so its orders, ranges
    // and positions stay apart from those of other screens. The session is made in the initialiser
    // list because the project box below is already bound to it.
    setCaption(QStringLiteral("Materiaalverbruik"));
    build(Column {
        Form {{"Project nr",
               Row {keyBox(f_pjhpx.ph_nr, f_pjhpx.code, *session_, project)
                        .zeroFill(8)
                        .lookup(QStringLiteral("serpj"))
                        .filterForm(QStringLiteral("filtpj"))
                        .with([](framework::KeyInput& k) { k.upperCase = true; })
                        .name(QStringLiteral("project"))
                        .onChange([this] {
                            projectChosen();
                            // The clerk goes on in the modules, after the key that left the project.
                            QTimer::singleShot(0, modules_, [this] { modules_->enter(); });
                        }),
                    Widget([this](QWidget* p) { return description_ = box(p, QStringLiteral("prj"), 360); }),
                    Stretch()}}},
        Row {
            Column {ui::label(QStringLiteral("Modules voor project")), Widget([this](QWidget* parent) {
                        modules_ = new ui::Grid(parent);
                        modules_->setObjectName(QStringLiteral("modules"));
                        modules_->rowsHint = 12;
                        return modules_;
                    })},
            Column {Widget([this](QWidget* parent) {
                        lines_ = new ui::Grid(parent);
                        lines_->setObjectName(QStringLiteral("verbruik"));
                        lines_->rowsHint = 12;
                        return lines_;
                    }),
                    Row {Stretch(), Widget([this](QWidget* parent) {
                             auto* w = new QWidget(parent);
                             auto* l = new QHBoxLayout(w);
                             l->setContentsMargins(0, 0, 0, 0);
                             auto* add = new QPushButton(QStringLiteral("Nieuwe lijn"), w);
                             add->setObjectName(QStringLiteral("nieuw"));
                             add->setIcon(w->style()->standardIcon(QStyle::SP_FileIcon));
                             // Without focus, a click on either button leaves the keyboard where
                             // it was, and the Tab key passes them by.
                             add->setFocusPolicy(Qt::NoFocus);
                             auto* del = new QPushButton(QStringLiteral("Schrappen"), w);
                             del->setObjectName(QStringLiteral("schrappen"));
                             del->setIcon(w->style()->standardIcon(QStyle::SP_TrashIcon));
                             del->setFocusPolicy(Qt::NoFocus);
                             QObject::connect(add, &QPushButton::clicked, this, [this] { addLines(); });
                             QObject::connect(del, &QPushButton::clicked, this, [this] { deleteLine(); });
                             l->addWidget(add);
                             l->addWidget(del);
                             return w;
                         })}},
        },
        Buttons {{QStringLiteral("OK"), [this] { requestClose(); }}},
    });
}

MaterialForm::~MaterialForm()
{
    // Both grids read areas of `session_`, which is destroyed after this body as a member, so they
    // are deleted here. The handler goes first because moduleChosen uses both grids.
    modules_->onRowColChange = {};
    delete modules_;
    delete lines_;
}

bool MaterialForm::init()
{
    data::WorkArea& pj = session_->open(f_pjhpx, QStringLiteral("pjverbr"));
    // The project comes from the caller, for instance "00000101" from a stored command. Without
    // one, the form starts on the row where the application's project table stands, and with that
    // table at its end the project stays empty.
    project = text::trim(parameter(0).text());
    if (project.isEmpty()) {
        data::WorkArea& shared = session::app().data().select(f_pjhpx);
        if (!shared.eof())
            project = text::trimRight(shared[f_pjhpx.ph_nr]);
    }
    (void)pj;
    data::WorkArea& pk = session_->open(f_pjkpx, QStringLiteral("pkverbr"));
    pk.setOrder(f_pjkpx.project);
    data::WorkArea& mv = session_->open(f_mvpx, QStringLiteral("mvverbr"));
    mv.setOrder(f_mvpx.mod);
    modules_->setSource(pk, {ui::GridColumn::of(f_pjkpx.pk_vkoms).withCaption(QStringLiteral("Module"))});
    modules_->onRowColChange = [this] { moduleChosen(); };
    std::vector<ui::GridColumn> columns {
        ui::GridColumn::of(f_mvpx.mv_grc).withCaption(QStringLiteral("Groep")),
        ui::GridColumn::of(f_mvpx.mv_art).withCaption(QStringLiteral("Artikel")).withWidth(16),
        ui::GridColumn::of(f_mvpx.mv_oms).withCaption(QStringLiteral("Omschrijving")).withWidth(26),
        ui::GridColumn::of(f_mvpx.mv_aant).withCaption(QStringLiteral("Aantal")).edit(),
        ui::GridColumn::of(f_mvpx.mv_vke).withCaption(QStringLiteral("Per")),
        ui::GridColumn::of(f_mvpx.mv_kp).withCaption(QStringLiteral("Prijs")),
        ui::GridColumn::of(f_mvpx.mv_nrfak).withCaption(QStringLiteral("Faktuurnr")),
    };
    lines_->setSource(mv, columns);
    // Called after both grids have their source, because it goes on to moduleChosen, which uses
    // the area of each.
    projectChosen();
    return true;
}

// Limits the module grid to the chosen project and then lets moduleChosen fill the lines. An empty
// or unknown project gives an empty description and two empty grids; the current row of the
// project area is not used in its place, unlike in the consultation form.
void MaterialForm::projectChosen()
{
    data::WorkArea& pj = *dynamic_cast<data::WorkArea*>(session_->find(QStringLiteral("pjverbr")));
    const bool found = standOn(pj, project);
    description_->setText(found ? text::trim(pj[f_pjhpx.ph_oms]) : QString());
    data::Area& pk = *modules_->area();
    data::Record key(f_pjkpx);
    key.set(f_pjkpx.pk_pj, found ? QString(pj[f_pjhpx.ph_nr]) : QString());
    const QString k = found ? pk.keyOf(f_pjkpx.project, key) : noKey;
    pk.setRange(k, k);
    pk.goTop();
    modules_->refreshGrid();
    moduleChosen();
}

void MaterialForm::moduleChosen()
{
    data::Area& pk = *modules_->area();
    data::Area& mv = *lines_->area();
    // The lines of the module: project and module make the whole key of the lines' order.
    data::Record key(f_mvpx);
    if (!pk.eof()) {
        key.set(f_mvpx.mv_pj, pk[f_pjkpx.pk_pj]);
        key.set(f_mvpx.mv_mod, pk[f_pjkpx.pk_det]);
    }
    // Without a current module the key record is still blank, and a blank key could match lines
    // that have no project or module. `noKey` keeps the grid empty instead.
    const QString k = pk.eof() ? noKey : mv.keyOf(f_mvpx.mod, key);
    mv.setRange(k, k);
    mv.goTop();
    lines_->refreshGrid();
}

void MaterialForm::addLines()
{
    if (text::trim(project).isEmpty()) {
        ui::showMessage(QStringLiteral("Projectnummer is niet ingevuld !"));
        return;
    }
    data::Area& pk = *modules_->area();
    if (pk.eof()) {
        ui::showMessage(QString::fromUtf8("Er dient minstens één module aanwezig te zijn"));
        return;
    }
    // The order of the parameters matters: MaterialLineDialog::init reads the project first and
    // the module second. The dialog can add several lines before it closes, and the lines are read
    // again afterwards.
    ui::FormRegistry::instance().openModal(QStringLiteral("verbrart"),
                                           {Value(text::trimRight(pk[f_pjkpx.pk_pj])), Value(pk[f_pjkpx.pk_det])});
    moduleChosen();
}

void MaterialForm::deleteLine()
{
    data::Area& mv = *lines_->area();
    if (mv.eof())
        return;
    if (!ui::ask(QStringLiteral("Wenst u zeker deze verbruikslijn te schrappen")))
        return;
    // Deletes the line on which the grid stands, after the question above. Reading the module
    // again puts the grid back on its first line.
    mv.remove();
    moduleChosen();
}

// --- a consumption line ---

MaterialLineDialog::MaterialLineDialog() : Dialog(QStringLiteral("verbrart"))
{
    setCaption(QStringLiteral("Verbruikslijn toevoegen"));
}

bool MaterialLineDialog::init()
{
    project_ = parameter(0).text();
    module_ = parameter(1).text();
    // Offers the article groups by description in capitals, with the group code as the value
    // behind each. The rows are read without regard to order and sorted on the shown text; groups
    // with equal descriptions keep the order in which they were read.
    auto groups = [] {
        std::vector<ui::ComboBox::Item> items;
        data::WorkArea& gr = ownArea(session::app().data(), schema::f_grpx);
        gr.setOrder(-1);
        for (gr.goTop(); !gr.eof(); gr.skip())
            items.push_back({text::upper(text::trim(gr[schema::f_grpx.gr_oms])),
                             Value(text::trimRight(gr[schema::f_grpx.gr_cod]))});
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
        return items;
    };
    build(Column {
        ui::label(QStringLiteral("Lijnen toevoegen")),
        Form {
            {"Artikel",
             Row {comboOn(QStringLiteral("groep"), group, groups).onLeave([this] { refreshControls(); }),
                  // An article of the chosen group; the lookup offers that group's and, an article chosen
                  // there of another group, takes its group too. A code of no article is kept as typed.
                  keyBox(f_mvpx.mv_art, schema::f_arpx.arcod, session::app().data(), article)
                      .lookup(QStringLiteral("serart"))
                      .filterForm(QStringLiteral("filtart"))
                      .with([this](framework::KeyInput& k) {
                          k.upperCase = true;
                          k.allowInvalidInput = true;
                          // A function and not a fixed value, so that the lookup sees the group as
                          // it is at that moment, also after the clerk has picked another.
                          k.tableGroep = [this] { return text::trim(group); };
                          // The refresh makes the group box show the group that came with the
                          // article.
                          k.setGroep = [this](const QString& g) {
                              group = text::trimRight(g);
                              refreshControls();
                          };
                          k.retGroep = true;
                      })
                      .name(QStringLiteral("artikel"))
                      .onChange([this] { articleChanged(); })}},
            {"Omschrijving", textOn(QStringLiteral("oms"), description, 42)},
            {"Aantal", Row {numberOn(QStringLiteral("aantal"), quantity, f_mvpx.mv_aant.def()), Stretch()}},
            {"Aankoopprijs", Row {numberOn(QStringLiteral("prijs"), price, f_mvpx.mv_kp.def()), Stretch()}},
            {"Factuur", Row {textOn(QStringLiteral("factuur"), invoice, 8), Stretch()}},
        },
        Row {ui::button(QStringLiteral("Nieuwe Lijn"), [this] { newLine(); }), Stretch(), okCancel()},
    });
    return true;
}

// Fills in the description and the purchase price of a known article, which the clerk can still
// change. With a code typed, known or not, the focus then goes to the quantity; with an empty code
// it stays where the key took it.
void MaterialLineDialog::articleChanged()
{
    // The article of the group with exactly this code: an empty or unknown code is not found.
    data::WorkArea& ar = ownArea(session::app().data(), schema::f_arpx);
    const QString code = text::trimRight(article);
    bool found = false;
    if (!code.isEmpty()) {
        data::Record key(schema::f_arpx);
        // Group and code form the key together, so an article with the same code in another group
        // is not found.
        key.set(schema::f_arpx.ar_grc, group);
        key.set(schema::f_arpx.ar_cod, code);
        ar.setOrder(schema::f_arpx.arcod);
        found = ar.seek(ar.keyOf(schema::f_arpx.arcod, key), true);
    }
    if (found) {
        description = text::trimRight(ar[schema::f_arpx.ar_omn]);
        price = ar[schema::f_arpx.ar_akp];
    } else {
        description.clear();
    }
    refreshControls();
    // After the key that left the article has moved on.
    if (!code.isEmpty())
        QTimer::singleShot(0, this, [this] { focusControl(control(QStringLiteral("aantal"))); });
}

// Adds one line for the project and module given to the dialog, dated today. It takes the members
// as they are, so the callers run `writebuffer` first to bring in what was typed.
void MaterialLineDialog::append()
{
    data::WorkArea& mv = ownArea(session::app().data(), f_mvpx);
    data::Record line(f_mvpx);
    line.set(f_mvpx.mv_pj, project_);
    line.set(f_mvpx.mv_mod, module_);
    line.set(f_mvpx.mv_dat, clock::today());
    line.set(f_mvpx.mv_grc, group);
    line.set(f_mvpx.mv_art, article);
    line.set(f_mvpx.mv_oms, description);
    line.set(f_mvpx.mv_aant, quantity);
    line.set(f_mvpx.mv_kp, price);
    line.set(f_mvpx.mv_nrfak, invoice);
    mv.appendRecord(line);
}

// Project and module are left alone, so the next line goes to the same module. The refresh is
// needed because clearing the members does not by itself change what the controls show.
void MaterialLineDialog::blank()
{
    group.clear();
    article.clear();
    description.clear();
    invoice.clear();
    quantity = Decimal();
    price = Decimal();
    refreshControls();
}

// Stores the line and keeps the dialog open for another, starting again at the group. When
// `writebuffer` fails, nothing is stored and the typed values stay.
void MaterialLineDialog::newLine()
{
    if (!writebuffer())
        return;
    append();
    blank();
    focusControl(control(QStringLiteral("groep")));
}

// Stores the line on display as well before closing, so a last line needs no separate click on the
// button for a new one.
void MaterialLineDialog::accept()
{
    if (!writebuffer())
        return;
    append();
    requestClose();
}

} // namespace orv::hours
