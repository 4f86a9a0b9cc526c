// "Update Conflict": the fields of a row that another workstation changed since it was read, with the value
// typed here and the value stored there. "Bijwerken" (the default button) stores the values typed over the
// other's; "Terugzetten" drops them and shows the stored row.
#pragma once

#include "platform/data/area.h"
#include "platform/ui/dialogs.h"

class QTableWidget;

namespace orv::controls {

class UpdateConflict : public ui::Dialog {
public:
    explicit UpdateConflict(data::Area& area);
    [[nodiscard]] QTableWidget* grid() const { return grid_; }
    // Bijwerken: the typed values are written over the stored ones.
    void accept() override;
    // Terugzetten: the typed values are dropped.
    void cancel() override;

private:
    data::Area* area_;
    QTableWidget* grid_ = nullptr;
};

} // namespace orv::controls
