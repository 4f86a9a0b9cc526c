/*
 * Shows the rights of the user groups on one form as a grid of tick boxes and writes them back on
 * OK. openRightsEditor() passes the form's name and state as parameters 0 and 1; init() turns them
 * into the key and the visible columns, and fills rows_ and the grid side by side. accept() reads
 * the ticks back by row number, so grid row i must remain rows_[i]: sorting the grid would store
 * rights under the wrong group.
 */
#include "shell/admin/permis.h"

#include "platform/base/text.h"
#include "routines/scoped.h"
#include "schema/shell.h"
#include "shell/admin/rights.h"

#include <QHeaderView>
#include <QTableWidget>

namespace orv::shell::admin {

using namespace ui::layout;
using schema::usergrp;

namespace {

QTableWidgetItem* tick(bool on)
{
    auto* i = new QTableWidgetItem();
    // The cell can be ticked but has no ItemIsEditable, so no text can be typed beside the box.
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    i->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return i;
}

bool ticked(const QTableWidget* g, int row, int column)
{
    // Needs a cell made by tick() at this position; init() fills columns 1 to 4 of each row, the
    // hidden ones too.
    return g->item(row, column)->checkState() == Qt::Checked;
}

} // namespace

PermisForm::PermisForm() : Dialog(QStringLiteral("permis"))
{
    setCaption(QStringLiteral("Instelllen permissies gebruikers"));
    build(Column {
        Widget([this](QWidget* parent) {
            grid_ = new QTableWidget(0, 5, parent);
            grid_->setObjectName(QStringLiteral("rechten"));
            grid_->setHorizontalHeaderLabels({QStringLiteral("Gebruikersgroep"), QStringLiteral("Openen"),
                                              QStringLiteral("Wijzigen"), QStringLiteral("Schrap"),
                                              QStringLiteral("Toevoegen")});
            grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
            for (int c = 1; c < 5; ++c)
                grid_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
            grid_->verticalHeader()->hide();
            grid_->setSelectionMode(QAbstractItemView::SingleSelection);
            // This stops text editors only; Qt handles clicks on a tick box separately, so the
            // ticks keep working.
            grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            grid_->setTabKeyNavigation(false);
            grid_->setMinimumSize(520, 240);
            return grid_;
        }),
        okCancel(true),
    });
}

bool PermisForm::init()
{
    if (!mayOpen(name()))
        return false;
    const session::App& app = session::app();
    // The same condition as in openRightsEditor(), repeated because the form can also be opened by
    // name through the registry.
    if (!app.advancedAccess || app.maker)
        return false;
    // The key under which rights are looked up and stored. Both sides use capitals, so the case in
    // which a caller writes the name doesn't matter.
    path_ = text::upper(parameter(0).text().trimmed());
    const ui::FormState state = ui::formStateFromNumber(static_cast<int>(parameter(1).number().toInt()));
    data::DataSession& session = routines::defaultSession();
    {
        // Starts from the defaults of each group, in code order, which also becomes the order of
        // the grid. The block ends the private area before the stored rights are looked up.
        routines::PrivateArea g(session, usergrp);
        g->setOrder(usergrp.code);
        for (g->goTop(); !g->eof(); g->skip()) {
            Row r;
            r.group = text::trimRight(g->current()[usergrp.ug_code]);
            r.rights.open = g->current()[usergrp.ug_defopen];
            r.rights.edit = g->current()[usergrp.ug_defedit];
            r.rights.remove = g->current()[usergrp.ug_defdel];
            r.rights.add = g->current()[usergrp.ug_defadd];
            rows_.push_back(r);
        }
    }
    // A stored row replaces all four defaults together, they are not merged: a group with default
    // open on and a stored row with open off shows open unticked.
    for (Row& r : rows_)
        if (auto stored = storedRights(session, path_, r.group))
            r.rights = *stored;
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const Row& r = rows_[static_cast<size_t>(i)];
        auto* name = new QTableWidgetItem(r.group);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(i, 0, name);
        grid_->setItem(i, 1, tick(r.rights.open));
        grid_->setItem(i, 2, tick(r.rights.edit));
        grid_->setItem(i, 3, tick(r.rights.remove));
        grid_->setItem(i, 4, tick(r.rights.add));
    }
    // Edit, delete and add act only on data forms in browsing: elsewhere only the open right is offered.
    for (int c = 2; c < 5; ++c)
        grid_->setColumnHidden(c, state != ui::FormState::Browse);
    // Column 1 is the first one that can be ticked. Without any groups there is no cell to select.
    if (!rows_.empty())
        grid_->setCurrentCell(0, 1);
    setCaption(caption() + QStringLiteral(" - ") + path_);
    return true;
}

void PermisForm::accept()
{
    data::DataSession& session = routines::defaultSession();
    // One transaction around all groups: the commit comes after the last row, so a failure halfway
    // doesn't leave some groups changed and others not.
    data::Transaction tx(session.database());
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        // Works on a copy that starts with the loaded rights, so whatever isn't read from the grid
        // keeps its value.
        Row r = rows_[static_cast<size_t>(i)];
        r.rights.open = ticked(grid_, i, 1);
        // Hidden columns are written with the values they were loaded with.
        if (!grid_->isColumnHidden(2)) {
            // Columns 2 to 4 are hidden or shown together, so testing column 2 covers all three.
            r.rights.edit = ticked(grid_, i, 2);
            r.rights.remove = ticked(grid_, i, 3);
            r.rights.add = ticked(grid_, i, 4);
        }
        // Groups that had no stored row get one too. From then on init() finds that row, and later
        // changes to the group's defaults no longer show up for this form.
        storeRights(session, path_, r.group, r.rights);
    }
    tx.commit();
    requestClose();
}

// True means the editor was called up, also when the user cancelled it; false means this session
// may not use it or the form isn't registered.
bool openRightsEditor(ui::FormWindow& form)
{
    const session::App& app = session::app();
    if (!app.advancedAccess || app.maker || !ui::FormRegistry::instance().has(QStringLiteral("permis")))
        return false;
    ui::FormRegistry::instance().openModal(QStringLiteral("permis"),
                                           {Value(form.name().toUpper()), Value(ui::toNumber(form.state()))});
    return true;
}

} // namespace orv::shell::admin
