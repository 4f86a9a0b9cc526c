/*
 * Three screens share one small table of choices and take their project number from their first
 * parameter: one makes the project's request lines, one edits them and one prints them. The editor
 * keeps a table-buffered work area ranged on the project. Its controls read and write the current
 * line through bind(), and its list moves the area by seeking a line code. writeHeld() sends the
 * held changes to the table before a new line, another project, the print or the close, and after
 * a deletion. requery() then fills the list again and sets the position, while choosing_ keeps the
 * list from moving the area.
 */
#include "projects/requestforms.h"

#include "framework/document.h"
#include "framework/keyinput.h"
#include "framework/properties.h"
#include "framework/recordbinding.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/buttons.h"
#include "platform/ui/choices.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"
#include "projects/pricerequests.h"
#include "routines/ownarea.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/suppliers.h"
#include "session/app.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

namespace orv::projects {

using namespace ui::layout;
using data::Record;
using schema::f_arpx;
using schema::f_papx;
using schema::f_pjhpx;
using schema::lvpx;

namespace {

// What the screens ask beside the request lines.
struct RequestChoices : data::TableDef {
    RequestChoices() : TableDef("_prijsaanvraag", "Prijsaanvraag") { }
    data::TextField project = text("project", 8, "Nr project");
    // The editor does not take these three names from the record: its bind() works them out from
    // the supplier codes of the current line each time they are read.
    data::TextField lvnam1 = text("lvnam1", 50, "Naam leverancier 1");
    data::TextField lvnam2 = text("lvnam2", 50, "Naam leverancier 2");
    data::TextField lvnam3 = text("lvnam3", 50, "Naam leverancier 3");
};
const RequestChoices& choicesDef()
{
    // One instance serves the three screens, because their bind() methods recognise a choice field
    // by the address of its table. A second RequestChoices would not be recognised.
    static const RequestChoices c;
    return c;
}

// Every project by number: its number and description shown, its number stored.
std::vector<ui::RowSource::Item> projectItems()
{
    std::vector<ui::RowSource::Item> items;
    // The order is set before the walk, so that the items come in project number order whatever
    // order the area had.
    auto& pj = routines::detail::ownArea(session::app().data(), f_pjhpx);
    pj.setOrder(f_pjhpx.code);
    for (pj.goTop(); !pj.eof(); pj.skip()) {
        const QString nr = text::trim(pj.current()[f_pjhpx.ph_nr]);
        // The value is the trimmed number without the description. Code that needs the full key
        // width pads it again, as projectKey() does.
        items.push_back({nr + QStringLiteral("  ") + text::trim(pj.current()[f_pjhpx.ph_oms]), Value(nr)});
    }
    return items;
}

ui::ControlSpec projectChoice(const RequestChoices& c)
{
    return ui::combo(c.project, ui::RowSource::array(projectItems))
        .allowEmpty()
        .editWhen(ui::EditWhen::Always)
        .name(QStringLiteral("project"));
}

// The key of the lines is the project followed by the line code, so the project must fill its
// whole field before a code is put behind it. In a field 8 wide, "1234" gets four spaces; without
// them the code would start too early and the seek would miss the line.
QString projectKey(const QString& project)
{
    return text::padRight(text::trim(project), f_papx.pa_pj.def().width);
}

} // namespace

// ---------------------------------------------------------------- prijsav

RequestCreation::RequestCreation() : Dialog(QStringLiteral("prijsav")), choices(choicesDef())
{
    setCaption(QStringLiteral("Aanmaken prijsaanvraag"));
    build(Column {
        Form {{"Nr project",
               projectChoice(choicesDef()).configure([](ui::Control& c) { c.widget()->setMinimumWidth(360); })}},
        okCancel(true),
    });
}

RequestCreation::~RequestCreation() = default;

bool RequestCreation::init()
{
    if (!framework::mayOpen(name()))
        return false;
    // Made only once the screen may open; accept() works on this session and so relies on init()
    // having succeeded.
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    choices.set(choicesDef().project, text::trim(parameter(0).text()));
    return true;
}

std::unique_ptr<ui::Binding> RequestCreation::bind(const ui::FieldRef& field)
{
    return field.table == &choicesDef() ? framework::bindRecord(choices, field) : Dialog::bind(field);
}

void RequestCreation::accept()
{
    // The box may still hold a choice that has not reached the record, so it is written there
    // before the project is read.
    if (!writebuffer())
        return;
    const QString project = text::trim(choices[choicesDef().project]);
    if (project.isEmpty()) {
        ui::showMessage(QStringLiteral("Kies eerst een project"), ui::MessageType::Warning);
        return;
    }
    // An error is shown and the dialog stays open with the project still chosen, so that the user
    // can try again or take another one. Only a run without errors reaches requestClose().
    try {
        makePriceRequests(*session_, project);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return;
    }
    requestClose();
}

// ---------------------------------------------------------------- prijsupd

RequestEditor::RequestEditor()
    : FormWindow(QStringLiteral("prijsupd")),
      session_(std::make_unique<data::DataSession>(session::app().databasePtr())), choices_(choicesDef())
{
    setCaption(QStringLiteral("Wijzigen prijsaanvraag"));
    const RequestChoices& c = choicesDef();
    // Evaluated whenever a control asks whether it may be edited, not once here: area_ is still
    // null while the screen is built, and onLine() allows for that.
    auto hasLine = [this] { return onLine(); };
    auto always = [&hasLine](ui::ControlSpec s) { return s.editWhen(ui::EditWhen::Always).editOnlyIf(hasLine); };
    // Builds one supplier row: the key box on the line's supplier field and the name beside it.
    // The code may be left blank, since a line can have fewer than three suppliers. The name box
    // is bound to a function, so it shows another name only when the controls are refreshed.
    auto supplier = [&](const data::TextField& field, const data::TextField& name, const char* control) {
        return Row {framework::keyBox(field, lvpx.code, *session_)
                        .zeroFill(6)
                        .lookup(QStringLiteral("serlev"))
                        .with([](framework::KeyInput& k) { k.allowBlank = true; })
                        // The supplier's name beside it follows the code stored.
                        .onChange([this] { refreshControls(); })
                        .editOnlyIf(hasLine)
                        .name(QString::fromLatin1(control)),
                    ui::readOnlyText(name).configure([](ui::Control& box) { box.widget()->setMinimumWidth(260); })};
    };
    build(Column {
        Form {{"Prijsaanvraag",
               projectChoice(c)
                   .onChange([this] { chooseProject(choices_[choicesDef().project]); })
                   .configure([this](ui::Control& box) {
                       // The mouse chooses the project, which is taken at once; the keys stay with the lines.
                       auto& choice = static_cast<ui::ComboBox&>(box);
                       // Qt sends activated for a choice by the user, not for one set by the
                       // program. The box is written first because chooseProject() is given the
                       // value from choices_. If onChange has already taken the same project, the
                       // second call finds its range in place and returns.
                       QObject::connect(choice.combo(), &QComboBox::activated, choice.combo(), [this, &choice](int) {
                           choice.writebuffer();
                           chooseProject(choices_[choicesDef().project]);
                       });
                       box.widget()->setFocusPolicy(Qt::ClickFocus);
                       box.widget()->setMinimumWidth(360);
                   })}},
        Row {
            ui::listBox(f_papx.pa_code, ui::RowSource::values({}), 12)
                .configure([](ui::Control& box) { box.widget()->setMinimumWidth(320); })
                .name(QStringLiteral("lijnen"))
                .editWhen(ui::EditWhen::Always)
                .into(&lines_),
            Column {
                Form {
                    {"Artikel",
                     Row {always(ui::combo(f_papx.pa_grc,
                                           framework::sortedList(schema::f_grpx.gr_oms, schema::f_grpx.gr_cod, true))
                                     .allowEmpty()
                                     .name(QStringLiteral("groep"))),
                          framework::keyBox(f_papx.pa_art, f_arpx.arcod, *session_)
                              .lookup(QStringLiteral("serart"))
                              .filterForm(QStringLiteral("filtart"))
                              .creaForm(QStringLiteral("artikels"))
                              .with([this](framework::KeyInput& k) {
                                  // These functions run later, while the user works in the box, so
                                  // they look at area_ and the current line at that moment. The
                                  // group is read from and written to the line itself, which keeps
                                  // the group box and the article box on the same value.
                                  k.upperCase = true;
                                  k.tableGroep
                                      = [this] { return area_ ? text::trim((*area_)[f_papx.pa_grc]) : QString(); };
                                  k.setGroep = [this](const QString& g) {
                                      if (onLine())
                                          area_->set(f_papx.pa_grc, g);
                                  };
                                  k.retGroep = true;
                              })
                              .editOnlyIf(hasLine)
                              .name(QStringLiteral("artikel"))
                              .onChange([this] {
                                  // The article's Dutch name, or nothing for a code that is no article.
                                  if (!onLine())
                                      return;
                                  QString name;
                                  // The article key is the group filled up to 3 characters with
                                  // the article code behind it: group "AB" and article "X10" give
                                  // "AB X10". Trimming the group first keeps the padding right
                                  // whatever spaces the field holds.
                                  const QString key = text::padRight(text::trimRight((*area_)[f_papx.pa_grc]), 3)
                                      + text::trimRight((*area_)[f_papx.pa_art]);
                                  if (!text::trim((*area_)[f_papx.pa_art]).isEmpty())
                                      if (const auto a = routines::detail::findRow(
                                              routines::detail::ownArea(*session_, f_arpx), f_arpx.arcod, key))
                                          name = text::trimRight((*a)[f_arpx.ar_omn]);
                                  // This replaces the line's description, also one typed by hand.
                                  // The list shows descriptions, so it is filled again right
                                  // after, standing on the same line.
                                  area_->set(f_papx.pa_oms, name);
                                  requery(currentCode());
                              })}},
                    {"Omsch.", always(ui::text(f_papx.pa_oms).name(QStringLiteral("oms")).onLeave([this] {
                         // The list holds a copy of each description, so a changed text shows
                         // there only after the list is filled again.
                         requery(currentCode());
                     }))},
                    {"Aantal", Row {always(ui::number(f_papx.pa_aant).name(QStringLiteral("aantal"))), Stretch()}},
                    {"Leverancier 1", supplier(f_papx.pa_lev1, c.lvnam1, "lev1")},
                    {"Leverancier 2", supplier(f_papx.pa_lev2, c.lvnam2, "lev2")},
                    {"Leverancier 3", supplier(f_papx.pa_lev3, c.lvnam3, "lev3")},
                },
                Stretch(),
            },
        },
        Widget([this](QWidget* p) {
            auto* row = new QWidget(p);
            auto* l = new QHBoxLayout(row);
            l->setContentsMargins(0, 0, 0, 0);
            auto tool = [&](const char* icon, const char* tip, std::function<void()> run) {
                auto* b = new QToolButton(row);
                b->setIcon(ui::icon(QString::fromLatin1(icon)));
                b->setToolTip(QString::fromUtf8(tip));
                b->setObjectName(QString::fromLatin1(icon));
                b->setFocusPolicy(Qt::NoFocus); // the mouse only: the keys are Ctrl+PgUp and Ctrl+Del
                // The buttons take no focus, so a click does not leave the box being edited. Its
                // text is therefore written first, and the action is dropped when the box refuses
                // it.
                QObject::connect(b, &QToolButton::clicked, b, [this, run = std::move(run)] {
                    if (writebuffer())
                        run();
                });
                l->addWidget(b);
            };
            tool("new", "Nieuw rubriek toevoegen (CTRL -PgUp)", [this] { lineNew(); });
            tool("delete", "Schrap deze rubriek (CTRL - DEL)", [this] { lineDelete(); });
            l->addStretch(1);
            return row;
        }),
    });
    // The signal also comes when the list is refilled by the program, not just when the user
    // moves. choosing_ tells the two apart: during a refill the area must keep the position
    // requery() gave it.
    QObject::connect(lines_->list(), &QListWidget::currentRowChanged, lines_->list(), [this](int) {
        if (!choosing_)
            lines_->commit();
    });
}

RequestEditor::~RequestEditor() = default;

bool RequestEditor::init()
{
    if (!framework::mayOpen(name()))
        return false;
    // The order on project and code comes first, since the range and the seeks build their keys
    // for it. With table buffering the changes to several lines can be held together, so moving to
    // another line does not need a write.
    area_ = &session_->select(f_papx);
    area_->setOrder(f_papx.pacode);
    area_->setBuffering(data::Buffering::Table);
    choices_.set(choicesDef().project, text::trim(parameter(0).text()));
    choosing_ = true;
    chooseProject(choices_[choicesDef().project]);
    choosing_ = false;
    focusControl(lines_);
    return true;
}

QString RequestEditor::project() const
{
    return text::trim(choices_[choicesDef().project]);
}

// Three kinds of field meet here: the project choice sits in choices_, the supplier names are
// worked out and ignore writes, and the fields of the request line go to the current line of the
// area.
std::unique_ptr<ui::Binding> RequestEditor::bind(const ui::FieldRef& field)
{
    const RequestChoices& c = choicesDef();
    if (field.table == &c) {
        if (field.index == c.project.index)
            return framework::bindRecord(choices_, field);
        const int which = field.index == c.lvnam1.index ? f_papx.pa_lev1.index
            : field.index == c.lvnam2.index             ? f_papx.pa_lev2.index
                                                        : f_papx.pa_lev3.index;
        return std::make_unique<ui::FunctionBinding>([this, which] { return Value(supplierName(which)); },
                                                     [](const Value&) {}, &field.def());
    }
    if (field.table != &f_papx)
        return FormWindow::bind(field);
    const int which = field.index;
    // The line code is used for moving, not for editing: writing it seeks that line in the project
    // and leaves the stored code alone. A write of the code already current does nothing, which
    // spares a needless seek and refresh.
    if (which == f_papx.pa_code.index)
        return std::make_unique<ui::FunctionBinding>([this] { return Value(currentCode()); },
                                                     [this](const Value& v) {
                                                         if (!area_ || v.text() == currentCode())
                                                             return;
                                                         area_->seek(projectKey(project()) + v.text(), true);
                                                         refreshControls();
                                                     });
    // Without a current line a field reads as its blank value and a write is dropped, so the
    // controls can be loaded and written while no line is shown.
    return std::make_unique<ui::FunctionBinding>(
        [this, which]() -> Value { return onLine() ? area_->value(which) : f_papx.field(which).blank(); },
        [this, which](const Value& v) {
            if (onLine())
                area_->setValue(which, v);
        },
        &f_papx.field(which));
}

// The code is returned as stored, untrimmed, because the list items carry it in the same form and
// the two are compared and sought as they are.
QString RequestEditor::currentCode() const
{
    return onLine() ? QString(area_->current()[f_papx.pa_code]) : QString();
}

// Looks the name up from the code now in the line, held changes included. A blank code or one
// without a supplier gives an empty name.
QString RequestEditor::supplierName(int field) const
{
    if (!onLine())
        return {};
    const QString code = text::trim(area_->value(field).text());
    if (code.isEmpty())
        return {};
    const auto s = routines::detail::findRow(routines::detail::ownArea(*session_, lvpx), lvpx.code, code);
    return s ? text::trimRight((*s)[lvpx.lv_nam]) : QString();
}

// The first commit stops at a conflict with another user, and the forced one follows only when the
// user agrees. On refusal or another error the changes stay held and the result is false; the
// caller decides whether to stay, go back or revert. Nothing to write counts as success.
bool RequestEditor::writeHeld()
{
    if (!area_ || !area_->hasPending())
        return true;
    try {
        area_->commit();
        return true;
    } catch (const Error& e) {
        if (e.kind() != ErrorKind::Conflict) {
            ui::showMessage(e.message(), ui::MessageType::Stop);
            return false;
        }
    }
    if (!ui::ask(QStringLiteral("Deze lijnen werden intussen door een andere gebruiker gewijzigd. "
                                "Uw wijzigingen toch bewaren ?")))
        return false;
    try {
        area_->commit(true);
        return true;
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return false;
    }
}

void RequestEditor::chooseProject(const QString& chosen)
{
    // The project shown is read back from the range, not from choices_, which already holds the
    // new choice when the box calls this.
    const QString shown = area_ && area_->range() ? text::trim(area_->range()->first) : QString();
    // The test for a range matters on the first call: with no project given, shown and chosen are
    // both empty, yet the range still has to be set.
    if (area_ && area_->range() && shown == text::trim(chosen))
        return;
    if (!writeHeld()) {
        // The lines shown keep their changes: the choice goes back to their project.
        choices_.set(choicesDef().project, shown);
        refreshControls();
        return;
    }
    choices_.set(choicesDef().project, text::trim(chosen));
    const QString key = projectKey(chosen);
    // Both ends are the same project key. The next call reads its first end to know which project
    // is on screen.
    area_->setRange(key, key);
    area_->goTop();
    requery({});
    if (auto* list = lines_->list())
        list->clearSelection();
}

void RequestEditor::requery(const QString& code)
{
    if (!area_)
        return;
    std::vector<ui::RowSource::Item> items;
    if (!project().isEmpty()) {
        // The walk ends past the last line. The saved state brings the area back when the block
        // ends, before the seek below chooses the line to show.
        data::SavedState keep(*area_);
        for (area_->goTop(); !area_->eof(); area_->skip())
            items.push_back(
                {text::trimRight(area_->current()[f_papx.pa_oms]), Value(QString(area_->current()[f_papx.pa_code]))});
    }
    lines_->source() = ui::RowSource::values(std::move(items));
    // An empty code, or one that is no longer in the project, leads to the first line.
    if (code.isEmpty() || !area_->seek(projectKey(project()) + code, true))
        area_->goTop();
    choosing_ = true;
    lines_->requeryList();
    choosing_ = false;
    refreshControls();
}

bool RequestEditor::allowNew() const
{
    return area_ && !project().isEmpty();
}

bool RequestEditor::allowDelete() const
{
    return onLine();
}

bool RequestEditor::onLine() const
{
    // Without a project chosen no line is shown, wherever the area stands.
    return area_ && !project().isEmpty() && !area_->eof();
}

void RequestEditor::lineNew()
{
    // The order counts: the box goes into the area, the area goes to the table, and only then is
    // the next code taken from the project's highest one. After "000040" the new line gets
    // "000060".
    if (!allowNew() || !writebuffer() || !writeHeld())
        return;
    Record r(f_papx);
    const QString code = nextRequestCode(*session_, project());
    r.set(f_papx.pa_pj, project());
    r.set(f_papx.pa_code, code);
    area_->appendRecord(r);
    // Everything held earlier has been written by now, so reverting drops just the new line.
    if (!writeHeld()) {
        area_->revert();
        requery(currentCode());
        return;
    }
    requery(code);
    focusControl(control(QStringLiteral("groep")));
}

void RequestEditor::lineDelete()
{
    if (!allowDelete() || !writebuffer())
        return;
    QString question = session::app().tr(QStringLiteral("_SYSTEEM.Wilt u zeker dit record schrappen"), QString());
    if (question.isEmpty())
        question = QStringLiteral("Wilt u zeker deze detaillijn schrappen");
    if (ui::showMessage(question, ui::MessageType::YesNo) != ui::AnswerYes)
        return;
    QString next;
    {
        data::SavedState keep(*area_);
        area_->skip(1);
        // On the last line the step forward ends past the end, and two steps back reach the line
        // before it. Of three lines with the third current, the area goes to the end and then to
        // the second, which is shown after the deletion.
        if (area_->eof())
            area_->skip(-2);
        next = currentCode();
    }
    // The saved state has put the area back on the line to delete; inside the block above, the
    // neighbour would have been removed.
    area_->remove();
    writeHeld();
    requery(next);
}

void RequestEditor::print()
{
    // The print reads its rows in a session of its own, so held changes must be in the table
    // before it opens.
    if (!writebuffer() || !writeHeld())
        return;
    ui::FormRegistry::instance().open(QStringLiteral("prtpav"), {Value(project())});
}

bool RequestEditor::mayClose()
{
    if (!writebuffer())
        return false;
    if (writeHeld())
        return true;
    if (!ui::ask(QStringLiteral("De wijzigingen konden niet bewaard worden. Toch sluiten ?")))
        return false;
    // Reached only when the write failed and the user closes all the same; the held changes are
    // given up here.
    area_->revert();
    return true;
}

ui::NavState RequestEditor::navState() const
{
    ui::NavState s;
    ui::setLineFlags(s, this);
    s.set(ui::NavAction::Exit, true);
    return s;
}

void RequestEditor::perform(ui::NavAction action)
{
    if (action == ui::NavAction::Exit)
        requestClose();
    else
        ui::performLine(this, action);
}

bool RequestEditor::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Qt marks keys of the numeric keypad with a modifier of their own. Taking it off lets
    // Ctrl+PgUp and Ctrl+Del work from there too. The keys count as handled even when the action
    // is not allowed.
    const auto m = mods & ~Qt::KeypadModifier;
    if (m == Qt::ControlModifier && key == Qt::Key_PageUp) {
        lineNew();
        return true;
    }
    if (m == Qt::ControlModifier && key == Qt::Key_Delete) {
        lineDelete();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

void RequestEditor::contextMenuEvent(QContextMenuEvent* e)
{
    ui::PopupMenu menu;
    menu.add(QStringLiteral("Afdrukken prijsaanvraag"), [this] { print(); });
    // popup() returns while the menu is still open, so the menu is released from its owner here
    // and deletes itself on closing.
    auto* m = menu.build(this).release();
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->popup(e->globalPos());
    e->accept();
}

// ---------------------------------------------------------------- prtpav

RequestPrint::RequestPrint() : PrintForm(QStringLiteral("prtpav")), choices(choicesDef())
{
    setCaption(QStringLiteral("Afdruk prijsaanvraag"));
    rapport = QStringLiteral("prijsav");
    bestandscode = QStringLiteral("LST");
    // Each supplier's request carries the letterhead at its head: the layout draws it per supplier.
    documentName = QStringLiteral("prijsaanvraag");
}

ui::layout::Node RequestPrint::selections()
{
    return Form {{"Nr project",
                  projectChoice(choicesDef()).configure([](ui::Control& c) { c.widget()->setMinimumWidth(360); })}};
}

bool RequestPrint::init()
{
    choices.set(choicesDef().project, text::trim(parameter(0).text()));
    const bool shown = PrintForm::init();
    // The boxes are loaded again from choices after the base has started, so that they show the
    // project given as parameter.
    for (const auto& c : controls())
        c->load();
    return shown;
}

std::unique_ptr<ui::Binding> RequestPrint::bind(const ui::FieldRef& field)
{
    return field.table == &choicesDef() ? framework::bindRecord(choices, field) : PrintForm::bind(field);
}

bool RequestPrint::ok()
{
    if (!writebuffer())
        return false;
    const QString project = text::trim(choices[choicesDef().project]);
    auto& pj = routines::detail::ownArea(session(), f_pjhpx);
    // An empty project is not looked up. It leaves the description empty for the report, just as
    // an unknown number does.
    const auto header = project.isEmpty() ? std::nullopt : routines::detail::findRow(pj, f_pjhpx.code, project);
    values[QStringLiteral("ph_nr")] = Value(project);
    values[QStringLiteral("ph_oms")] = Value(header ? text::trim((*header)[f_pjhpx.ph_oms]) : QString());
    data::Cursor& rows = session().addCursor(priceRequestRows(session(), project));
    rows.goTop();
    // The result is kept so that the cursor is closed after a failed or cancelled print as well as
    // after a successful one.
    const bool printed = printRun(rows);
    session().close(requestRows().name());
    return printed;
}

} // namespace orv::projects
