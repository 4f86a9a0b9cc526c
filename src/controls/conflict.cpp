/*
 * Compares three states of one row: as it was read, as it is stored now and as it was changed
 * here. The constructor fills the list once, and accept() or cancel() then settles the row on the
 * same area. The dialog keeps only a pointer to that area, so the area must outlive it.
 */
#include "controls/conflict.h"

#include "platform/base/error.h"
#include "platform/data/session.h"
#include "platform/ui/gridmodel.h"
#include "platform/ui/messages.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace orv::controls {

using namespace ui::layout;

namespace {

// The row as it is stored now, read past every pending change.
data::Record storedRow(data::Area& area)
{
    // An area that is not a WorkArea offers no database to read again. Its original() then counts
    // as the stored row, which leaves the list empty.
    auto* w = dynamic_cast<data::WorkArea*>(&area);
    if (!w)
        return area.original();
    // A session of its own reads the row apart from the pending changes in the caller's area. The
    // record is returned by value because this session ends with the function. If the row cannot
    // be reached any more, original() takes its place.
    data::DataSession fresh(w->database().shared_from_this());
    data::WorkArea& a = fresh.select(area.table());
    return a.goTo(area.recno()) ? a.current() : area.original();
}

} // namespace

UpdateConflict::UpdateConflict(data::Area& area) : Dialog(QStringLiteral("kivupdatecheck")), area_(&area)
{
    setCaption(QStringLiteral("Update Conflict"));
    build(Column {
        Widget([this](QWidget* p) {
            grid_ = new QTableWidget(p);
            grid_->setColumnCount(3);
            grid_->setHorizontalHeaderLabels(
                {QStringLiteral("Veld"), QStringLiteral("Uw waarde"), QStringLiteral("Opgeslagen waarde")});
            grid_->verticalHeader()->setVisible(false);
            grid_->verticalHeader()->setDefaultSectionSize(17);
            grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
            grid_->horizontalHeader()->setStretchLastSection(true);
            grid_->setMinimumSize(520, 200);
            return grid_;
        }),
        okCancel(true),
    });
    buttons()->ok()->setText(QStringLiteral("&Bijwerken"));
    buttons()->cancel()->setText(QStringLiteral("&Terugzetten"));

    const data::Record read = area.original();
    const data::Record stored = storedRow(area);
    const data::Record mine = area.current();
    const data::TableDef& t = area.table();
    for (int i = 0; i < t.fieldCount(); ++i) {
        // Read 10, stored 12 and typed 15 gives a row with 15 and 12. Read 10, stored 10 and typed
        // 15 gives none, since only this side changed the field.
        if (compare(read.value(i), stored.value(i)) == 0)
            continue; // not changed by the other workstation
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        const data::FieldDef& f = t.field(i);
        grid_->setItem(row, 0, new QTableWidgetItem(f.caption.isEmpty() ? f.name : f.caption));
        grid_->setItem(row, 1, new QTableWidgetItem(ui::cellText(&f, mine.value(i))));
        grid_->setItem(row, 2, new QTableWidgetItem(ui::cellText(&f, stored.value(i))));
    }
    grid_->resizeColumnsToContents();
    QFont small(QStringLiteral("Arial"), 8);
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(small);
}

void UpdateConflict::accept()
{
    try {
        area_->commit(true);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
        // After a failed commit the dialog stays open, so the user can try again or choose
        // "Terugzetten".
        return;
    }
    requestClose();
}

void UpdateConflict::cancel()
{
    area_->revert();
    requestClose();
}

} // namespace orv::controls
