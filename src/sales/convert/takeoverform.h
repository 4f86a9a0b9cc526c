// "Fakturatie verzendnotas": the open delivery notes of the document's customer, of which the ticked ones join
// the invoice or credit note being edited.
#pragma once

#include "platform/data/cursor.h"
#include "platform/ui/dialogs.h"

namespace orv::ui {
class Grid;
}

namespace orv::sales {

class TakeOverForm : public ui::Dialog {
public:
    TakeOverForm();
    ~TakeOverForm() override;

    void accept() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }

protected:
    bool init() override;

private:
    ui::Grid* grid_ = nullptr;
    std::unique_ptr<data::Cursor> notes_;
};

} // namespace orv::sales
