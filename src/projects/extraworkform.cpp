/*
 * Edits one line of extra work in a dialog and shows its selling price while the user types. The
 * controls write into the form's own line, and each change refreshes the price fields, which are
 * calculated from line and project when read. Choosing an article stores a copy of its composition
 * in the database at once, so the form keeps track of the copies it made and of the composition
 * the line came with. OK and Escape then differ in which of these are deleted. The line must be
 * filled before the form starts, because init() notes its composition.
 */
#include "projects/extraworkform.h"

#include "framework/document.h"
#include "framework/keyinput.h"
#include "framework/properties.h"
#include "framework/recordbinding.h"
#include "masterdata/articles/prices.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "projects/extrawork.h"
#include "routines/compositions.h"
#include "routines/ownarea.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/projects.h"
#include "session/app.h"

#include <algorithm>

namespace orv::projects {

using namespace ui::layout;
using schema::f_arpx;
using schema::f_pjhpx;

namespace {

// The parts of the price the form shows.
struct PriceDisplay : data::TableDef {
    PriceDisplay() : TableDef("_meerwerkprijs", "Verkoopprijs meerwerk") { }
    data::NumField material = number("material", 12, 2, "Materiaal");
    data::NumField accessories = number("accessories", 12, 2, "Toebehoren");
    data::NumField labour = number("labour", 12, 2, "Werkuren");
    data::NumField selling = number("selling", 12, 2, "Verkoopprijs");
    data::TextField project = text("project", 60, "Project");
};
// A single instance, since bind() compares table addresses to recognise the display fields.
const PriceDisplay& priceDisplay()
{
    static const PriceDisplay d;
    return d;
}

} // namespace

ExtraWorkForm::ExtraWorkForm()
    : Dialog(QStringLiteral("vstmw")), line(extraWorkLine()), project(f_pjhpx),
      session_(std::make_unique<data::DataSession>(session::app().databasePtr()))
{
    setCaption(QStringLiteral("Meerwerken/Minwerken project"));
    const ExtraWorkLine& v = extraWorkLine();
    const PriceDisplay& d = priceDisplay();
    // With a composition on the line, its price, accessories and minutes come from that
    // composition and are closed to typing; the mark-ups stay open.
    auto noComposition = [this] { return text::trim(line[extraWorkLine().vd_link]).isEmpty(); };
    // Refreshing after every change is what brings the calculated price fields up to date, as they
    // hold no value of their own.
    auto input = [this](ui::ControlSpec s, const char* name) {
        return s.editWhen(ui::EditWhen::Always).name(QString::fromLatin1(name)).onChange([this] { refreshControls(); });
    };
    auto shown
        = [](const data::NumField& f, const char* name) { return ui::readOnlyText(f).name(QString::fromLatin1(name)); };
    build(Column {
        Form {
            {"Project", ui::readOnlyText(d.project).name(QStringLiteral("project")).configure([](ui::Control& c) {
                 c.widget()->setMinimumWidth(380);
             })},
            {"Artikel",
             Row {ui::combo(v.vd_grc, framework::sortedList(schema::f_grpx.gr_oms, schema::f_grpx.gr_cod, true))
                      .allowEmpty()
                      .editWhen(ui::EditWhen::Always)
                      .editOnlyIf([this] { return text::trim(line[extraWorkLine().vd_art]).isEmpty(); })
                      .name(QStringLiteral("groep")),
                  framework::keyBox(v.vd_art, f_arpx.arcod, *session_)
                      .lookup(QStringLiteral("serart"))
                      .filterForm(QStringLiteral("filtart"))
                      .with([this](framework::KeyInput& k) {
                          k.upperCase = true;
                          k.tableGroep = [this] { return text::trim(line[extraWorkLine().vd_grc]); };
                          // The group has to reach vd_grc, where takeExtraWorkArticle reads it to
                          // build the article's key.
                          k.setGroep = [this](const QString& g) { line.set(extraWorkLine().vd_grc, g); };
                          k.retGroep = true;
                      })
                      .name(QStringLiteral("artikel"))
                      .onChange([this] { articleChosen(); })}},
            {"Omschrijving",
             input(ui::text(v.vd_oms), "oms").configure([](ui::Control& c) { c.widget()->setMinimumWidth(380); })},
            {"Aantal", Row {input(ui::number(v.vd_aant), "aantal"), Stretch()}},
            {"Per",
             Row {input(ui::combo(v.vd_vke, framework::sortedList(schema::f_ehpx.eh_omn, schema::f_ehpx.eh_omn))
                            .allowEmpty()
                            .allowInput(),
                        "per"),
                  Stretch()}},
            {"Aankoopprijs",
             Row {input(ui::number(v.vd_prijs), "prijs").editOnlyIf(noComposition), shown(d.material, "materiaal"),
                  Stretch()}},
            {"Toebehoren",
             Row {input(ui::number(v.vd_toeb), "toebehoren").editOnlyIf(noComposition),
                  shown(d.accessories, "toebehorendeel"), Stretch()}},
            {"Montage",
             Row {input(ui::number(v.vd_mont), "montage").editOnlyIf(noComposition), shown(d.labour, "werkuren"),
                  ui::label(QStringLiteral("minuten")), Stretch()}},
            {"Verhogingen",
             Row {input(ui::number(v.vd_verhmat), "verhmat"), input(ui::number(v.vd_verhtoe), "verhtoe"),
                  input(ui::number(v.vd_verhwer), "verhwer"), Stretch()}},
            {"Verkoopprijs", Row {shown(d.selling, "verkoopprijs"), Stretch()}},
        },
        Row {Stretch(), ui::button(QStringLiteral("&Ok"), [this] { accept(); }).name(QStringLiteral("ok"))},
    });
}

ExtraWorkForm::~ExtraWorkForm() = default;

bool ExtraWorkForm::init()
{
    if (!framework::mayOpen(name()))
        return false;
    if (!parameter(0).isNull())
        takeProject(parameter(0).text());
    // Taken once, before an article can be chosen: accept() compares against it to see whether the
    // line's composition was replaced.
    cameWith_ = text::trim(line[extraWorkLine().vd_link]);
    return true;
}

void ExtraWorkForm::takeProject(const QString& number)
{
    const auto p
        = routines::detail::findRow(routines::detail::ownArea(*session_, f_pjhpx), f_pjhpx.code, text::trim(number));
    // An unknown number replaces the project shown before with a blank one, so the line is not
    // priced on the previous project's costs.
    project = p ? *p : data::Record(f_pjhpx);
    refreshControls();
}

// Three kinds of field meet here: those of the line are bound to the record itself, those of the
// price display to functions that ignore writes, and the rest go to the base dialog.
std::unique_ptr<ui::Binding> ExtraWorkForm::bind(const ui::FieldRef& field)
{
    if (field.table == &extraWorkLine())
        return framework::bindRecord(line, field);
    const PriceDisplay& d = priceDisplay();
    if (field.table != &d)
        return Dialog::bind(field);
    const int which = field.index;
    if (which == d.project.index)
        return std::make_unique<ui::FunctionBinding>(
            [this] {
                return Value(text::trim(project[f_pjhpx.ph_nr]) + QStringLiteral("  ")
                             + text::trim(project[f_pjhpx.ph_oms]));
            },
            [](const Value&) {}, &field.def());
    // Each of the four amounts runs the whole calculation again on reading, so it cannot lag
    // behind the line or the project.
    return std::make_unique<ui::FunctionBinding>(
        [this, which, &d] {
            const ExtraWorkPrice p = extraWorkPrice(line, project);
            if (which == d.material.index)
                return Value(p.material);
            if (which == d.accessories.index)
                return Value(p.accessories);
            if (which == d.labour.index)
                return Value(p.labour);
            return Value(p.selling());
        },
        [](const Value&) {}, &field.def());
}

void ExtraWorkForm::accept()
{
    // Writes pending input first; when that fails the form stays open and no composition is
    // deleted.
    if (!writebuffer())
        return;
    // The composition the line came with is replaced by the article chosen since: nothing names it any more.
    if (!cameWith_.isEmpty() && cameWith_ != text::trim(line[extraWorkLine().vd_link])) {
        routines::LinkDel(*session_, cameWith_);
        // Emptied so that a further accept() does not delete the same composition again.
        cameWith_.clear();
    }
    // Must be set before the close is requested: closing() deletes the copies made here when it is
    // still false.
    accepted_ = true;
    requestClose();
}

bool ExtraWorkForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Plain Escape closes without setting accepted_, so closing() takes the cancel path. Combined
    // with Ctrl, Alt or Shift the key goes to the base dialog.
    if (key == Qt::Key_Escape && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        requestClose();
        return true;
    }
    return Dialog::handleKey(key, mods);
}

// Example: the line came with composition A. The first article gives copy B; A is not in copies_
// and stays. A second article gives C, and B is deleted because this form made it. OK then deletes
// A and keeps C, while Escape deletes C and keeps A.
void ExtraWorkForm::articleChosen()
{
    const QString before = text::trim(line[extraWorkLine().vd_link]);
    takeExtraWorkArticle(*session_, masterdata::compositionSettings(), line, project);
    const QString after = text::trim(line[extraWorkLine().vd_link]);
    // A copy this form made for an article chosen before is nobody's: it goes. A copy the line came with stays
    // the caller's.
    if (before != after) {
        if (const auto made = std::find(copies_.begin(), copies_.end(), before); made != copies_.end()) {
            routines::LinkDel(*session_, before);
            copies_.erase(made);
        }
        if (!after.isEmpty())
            copies_.push_back(after);
    }
    refreshControls();
}

void ExtraWorkForm::closing()
{
    // Left with Escape, the line keeps its own composition and the copies made here are nobody's.
    if (!accepted_)
        for (const QString& code : copies_)
            routines::LinkDel(*session_, code);
    // After OK the copy still listed is the one the line names, and from here on it belongs to the
    // line.
    copies_.clear();
    Dialog::closing();
}

bool editExtraWork(data::Record& line, const data::Record& project)
{
    // A form deletes itself once it has closed.
    auto* form = new ExtraWorkForm;
    // The form works on copies, so nothing reaches the caller's line while the user is editing.
    // They are set before start() because init() reads the composition from the line.
    form->line = line;
    form->project = project;
    if (!form->start()) {
        // A form that did not start does not go through closing, so it is deleted here.
        delete form;
        return false;
    }
    form->exec();
    const bool accepted = form->accepted();
    // After Escape the form's line may name a composition that closing() has deleted; it must not
    // be copied back.
    if (accepted)
        line = form->line;
    return accepted;
}

} // namespace orv::projects
