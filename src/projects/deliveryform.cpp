/*
 * Shows a dialog in which a customer is chosen, the open project lines are ticked or given a
 * quantity, and OK delivers them. `load` copies the lines into an in-memory cursor that feeds the
 * grid, `cellWritten` keeps tick and quantity in step while editing, and `accept` turns the rows
 * into entries for `deliverProjectLines`. The database is untouched by the editing itself; the
 * quantities are checked again when they are delivered. The cursor in `rows_` is shared by the
 * grid, the project box and `accept`, so its lifetime and replacement need care.
 */
#include "projects/deliveryform.h"

#include "framework/keyinput.h"
#include "framework/properties.h"
#include "framework/recordbinding.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "projects/delivery.h"
#include "routines/ownarea.h"
#include "schema/customers.h"
#include "schema/projects.h"
#include "session/app.h"

#include <QHeaderView>
#include <QTableView>
#include <QTimer>

namespace orv::projects {

using namespace ui::layout;
using data::Record;
using namespace orv::schema;

namespace {

// The rows of the list: what the clerk ticks and types, and what the line shows of itself.
struct DeliveryRows : data::TableDef {
    DeliveryRows() : TableDef("vwlevpj", "Uit te leveren projectlijnen") { }
    data::BoolField levtot = logical("levtot", " V");
    data::BoolField annul = logical("annul", " X");
    data::NumField nulev = number("nulev", 12, 3, "Nu leveren");
    data::NumField aant = number("aant", 12, 3, "Te leveren");
    data::TextField project = text("project", 8, "Project");
    data::TextField oms = text("oms", 60, "Omschrijving");
    data::TextField grc = text("grc", 3, "Groep");
    data::TextField art = text("art", 25, "Artikel");
    data::TextField phoms = text("phoms", 100, "Project");
    // Holds the record number of the project line. It has no column in the grid, and `accept` uses
    // it to tell the delivery which line a row stands for.
    data::NumField line = number("line", 12, 0, "Lijn");
};
const DeliveryRows& deliveryRows()
{
    static const DeliveryRows r;
    return r;
}

// Describes the two read-only boxes of the dialog. No rows are ever stored under it in this form;
// `bind` supplies the values.
struct DeliveryChoices : data::TableDef {
    DeliveryChoices() : TableDef("_leverpj", "Uitleveren van projecten") { }
    data::TextField klnaam = text("klnaam", 30, "Naam");
    data::TextField phoms = text("phoms", 100, "Project");
};
const DeliveryChoices& deliveryChoices()
{
    // A single shared instance matters here: `bind` recognises the fields of this table by its
    // address.
    static const DeliveryChoices c;
    return c;
}

} // namespace

ProjectDeliveryForm::ProjectDeliveryForm()
    : Dialog(QStringLiteral("leverpj")), session_(std::make_unique<data::DataSession>(session::app().databasePtr())),
      choices_(deliveryChoices())
{
    setCaption(QStringLiteral("Uitleveren van projecten"));
    const DeliveryChoices& c = deliveryChoices();
    build(Column {
        Form {{"Klant",
               Row {framework::keyBox(klpx.kl_cod, klpx.code, *session_, customer_)
                        .zeroFill(6)
                        .lookup(QStringLiteral("serklt"))
                        .filterForm(QStringLiteral("filtklant"))
                        .with([](framework::KeyInput& k) { k.upperCase = true; })
                        .name(QStringLiteral("klant"))
                        .onChange([this] {
                            // Replaces the whole list, so ticks and quantities entered for the
                            // previous customer are dropped.
                            load();
                            // The clerk goes on in the list, after the key that left the customer has moved on.
                            if (rows_->rowCount() > 0)
                                QTimer::singleShot(0, grid_, [this] {
                                    grid_->view()->setFocus(Qt::TabFocusReason);
                                    grid_->view()->setCurrentIndex(grid_->view()->model()->index(0, 0));
                                });
                        }),
                    ui::readOnlyText(c.klnaam).name(QStringLiteral("naam")).configure([](ui::Control& box) {
                        box.widget()->setMinimumWidth(260);
                    }),
                    Stretch()}}},
        Group(QStringLiteral("Selecties"), Widget([this](QWidget* p) {
                  // The pointer is kept because `load`, the timer above and the destructor all
                  // need the grid after the layout is built.
                  grid_ = new ui::Grid(p);
                  grid_->setObjectName(QStringLiteral("selecties"));
                  grid_->rowsHint = 12;
                  return grid_;
              })),
        Form {{"Project", ui::readOnlyText(c.phoms).name(QStringLiteral("project")).configure([](ui::Control& box) {
                   box.widget()->setMinimumWidth(480);
               })}},
        okCancel(false),
    });
}

ProjectDeliveryForm::~ProjectDeliveryForm()
{
    // Members are destroyed before the base class, so a grid left to its parent widget would still
    // be there after `rows_` had gone.
    delete grid_; // its model reads the rows
}

bool ProjectDeliveryForm::init()
{
    if (!framework::mayOpen(name()))
        return false;
    // Needed even without a customer: the list is then empty, but this call is what gives the grid
    // its columns and handlers.
    load();
    if (ui::Control* k = control(QStringLiteral("klant")))
        focusControl(k);
    return true;
}

std::unique_ptr<ui::Binding> ProjectDeliveryForm::bind(const ui::FieldRef& field)
{
    const DeliveryChoices& c = deliveryChoices();
    // Fields of other tables are left to the base class; the two of `deliveryChoices` have no
    // stored record and are calculated on each read.
    if (field.table != &c)
        return Dialog::bind(field);
    if (field.index == c.klnaam.index)
        return std::make_unique<ui::FunctionBinding>(
            [this] {
                // The name is looked up afresh on each read, so it follows `customer_` without
                // being stored; an empty or unknown customer gives an empty text. The empty setter
                // goes with the box being read-only.
                const auto k = customer_.isEmpty()
                    ? std::nullopt
                    : routines::detail::findRow(routines::detail::ownArea(*session_, klpx), klpx.code, customer_);
                return Value(k ? text::trimRight((*k)[klpx.kl_nam]) : QString());
            },
            [](const Value&) {}, &field.def());
    return std::make_unique<ui::FunctionBinding>(
        [this] {
            // Follows the row the grid stands on. The test on `rows_` covers reads before the
            // first `load`, and the end-of-file test covers an empty list.
            return Value(rows_ && !rows_->eof() ? text::trimRight(rows_->current()[deliveryRows().phoms]) : QString());
        },
        [](const Value&) {}, &field.def());
}

void ProjectDeliveryForm::load()
{
    const DeliveryRows& f = deliveryRows();
    // Filled as a local cursor, while the grid goes on reading the previous one.
    auto rows = std::make_unique<data::Cursor>(data::CursorDef::like(f, f.name()), f.name());
    for (const ProjectLine& l : deliverableLines(*session_, customer_)) {
        rows->append();
        rows->set(f.levtot, false);
        rows->set(f.annul, false);
        rows->set(f.nulev, Decimal(0));
        rows->set(f.aant, Decimal(l.line[f_pjdpx.pd_aant]));
        rows->set(f.project, QString(l.line[f_pjdpx.pd_nr]));
        // Cut to the width of the list's own column, which is defined separately from that of the
        // project line.
        rows->set(f.oms, text::trimRight(l.line[f_pjdpx.pd_oms]).left(f.oms.def().width));
        rows->set(f.grc, QString(l.line[f_pjdpx.pd_grc]));
        rows->set(f.art, QString(l.line[f_pjdpx.pd_art]));
        rows->set(f.phoms, text::trimRight(l.project[f_pjhpx.ph_oms]));
        rows->set(f.line, Decimal(l.line.recno()));
    }
    rows->acceptChanges();
    rows->goTop();
    const data::TableDef& t = rows->table();
    auto column = [&t](const auto& field) { return ui::GridColumn::of({&t, field.index}); };
    // The order of these columns is relied on elsewhere: `cellWritten` tests for 0 (the " V" tick)
    // and 2 (the quantity), and the stretched column below is 5, the description.
    grid_->setSource(*rows,
                     {column(f.levtot).withWidth(3).edit(), column(f.annul).withWidth(3).edit(), column(f.nulev).edit(),
                      column(f.aant), column(f.project), column(f.oms).withWidth(40), column(f.grc).withWidth(5),
                      column(f.art).withWidth(16)});
    grid_->model()->written = [this](int column, const Value& before) { cellWritten(column, before); };
    // Moving to another row has to refresh the project box, whose text is taken from the current
    // row.
    grid_->onRowColChange = [this] { refreshControls(); };
    // Comes after `setSource`, because this assignment destroys the previous cursor. Moving the
    // pointer leaves the cursor itself in place, so the reference given to the grid stays valid.
    rows_ = std::move(rows);
    grid_->view()->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    refreshControls();
}

void ProjectDeliveryForm::cellWritten(int column, const Value& before)
{
    const DeliveryRows& f = deliveryRows();
    data::Cursor& r = *rows_;
    // The " X" tick in column 1 needs no handling here; it is read when the dialog is accepted.
    if (column == 0) {
        // " V" delivers all that is left, and unticked nothing.
        r.set(f.nulev, r[f.levtot] ? Decimal(r[f.aant]) : Decimal(0));
    } else if (column == 2) {
        // The typed value is already in the row at this point, so a refusal has to put the old one
        // back: with 10 to deliver, typing 12 over 3 gives the warning and returns the cell to 3.
        const QString refused = refuseQuantity(r[f.nulev], r[f.aant]);
        if (!refused.isEmpty()) {
            r.setValue(f.nulev.index, before);
            ui::showMessage(refused, ui::MessageType::Warning);
        }
    }
}

void ProjectDeliveryForm::accept()
{
    // Ends here when it fails: the dialog stays open and nothing is delivered.
    if (!writebuffer())
        return;
    const DeliveryRows& f = deliveryRows();
    std::vector<LineDelivery> entries;
    // Rows without a tick or quantity are passed along as well; `deliverProjectLines` skips them.
    // The order of the list is kept, and it decides the order of the notes.
    for (const Record& r : rows_->rows()) {
        if (r.deleted())
            continue;
        entries.push_back({.recno = Decimal(r[f.line]).toInt(), .now = r[f.nulev], .close = bool(r[f.annul])});
    }
    const DeliveryOutcome out = deliverProjectLines(*session_, entries);
    // After a refusal the dialog stays open with the entries as they were. The list is not read
    // again, so the quantities shown can be older than those the refusal was based on.
    if (!out.done) {
        ui::showMessage(out.message, ui::MessageType::Warning);
        return;
    }
    // Stored before the close is requested, so the note numbers are in place when closing starts.
    notes_ = out.notes;
    requestClose();
}

} // namespace orv::projects
