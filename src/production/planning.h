// The planning weeks of the open orders, moved in one grid next to the week promised to the customer.
#pragma once

#include "platform/ui/dialogs.h"

#include <QHash>

namespace orv::data {
class WorkArea;
}

namespace orv::ui {
class Grid;
}

namespace orv::production {

class PlanningForm : public ui::Dialog {
public:
    PlanningForm();
    ~PlanningForm() override;

protected:
    bool init() override;

private:
    [[nodiscard]] QString switchName(const QString& product);

    ui::Grid* grid_ = nullptr;
    data::WorkArea* orders_ = nullptr;
    QHash<QString, QString> names_;
};

} // namespace orv::production
