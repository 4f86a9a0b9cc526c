// "leverpj" ("Uitleveren van projecten"): the open lines of a customer's projects, what is delivered now of each
// or that its rest is cancelled; OK makes one delivery note per project.
#pragma once

#include "platform/data/cursor.h"
#include "platform/data/record.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace orv::data {
class DataSession;
}

namespace orv::ui {
class Grid;
}

namespace orv::projects {

class ProjectDeliveryForm : public ui::Dialog {
public:
    ProjectDeliveryForm();
    ~ProjectDeliveryForm() override;

    void accept() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    // The notes the last OK made.
    [[nodiscard]] const std::vector<QString>& notes() const { return notes_; }

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    // Reads the customer's lines again; nothing typed is kept.
    void load();
    void cellWritten(int column, const Value& before);

    std::unique_ptr<data::DataSession> session_;
    data::Record choices_;
    QString customer_;
    ui::Grid* grid_ = nullptr;
    std::unique_ptr<data::Cursor> rows_;
    std::vector<QString> notes_;
};

} // namespace orv::projects
