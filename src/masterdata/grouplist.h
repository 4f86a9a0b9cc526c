// "Opzoeken groepscodes" as a list: a search text, a choice of order (group code or description) and the
// list of the article groups; OK hands back the group code of the row the list stands on.
#pragma once

#include "platform/ui/dialogs.h"

#include <memory>

class QRadioButton;

namespace orv::data {
class DataSession;
class WorkArea;
} // namespace orv::data

namespace orv::ui {
class Grid;
}

namespace orv::masterdata {

class GroupList : public ui::Dialog {
public:
    GroupList();
    ~GroupList() override;

    // 1: by group code, 2: by description.
    void setOrder(int order);
    [[nodiscard]] int order() const { return order_; }
    // Moves the list to the first row whose key in the current order begins with the text.
    void search(const QString& text);
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    [[nodiscard]] data::WorkArea* area() const { return area_; }
    void accept() override;
    void cancel() override;

protected:
    bool init() override;

private:
    std::unique_ptr<data::DataSession> session_;
    data::WorkArea* area_ = nullptr;
    ui::Grid* grid_ = nullptr;
    ui::TextBox* searchBox_ = nullptr;
    QRadioButton* byCode_ = nullptr;
    QRadioButton* byName_ = nullptr;
    int order_ = 1;
    bool filtered_ = false;
    int ownOrders_[2] = {-1, -1};
};

} // namespace orv::masterdata
