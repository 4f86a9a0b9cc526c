// The purchase proposal on screen: made from minimum stock, corrected per supplier, and turned into orders.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace orv::data {
class WorkArea;
}
namespace orv::ui {
class Grid;
}

namespace orv::purchasing {

class ScreenValues;

// "Aanmaak van bestelvoorstel": the stock articles below their minimum, of a group and a supplier.
class MinimumStockForm : public ui::Dialog {
public:
    MinimumStockForm();
    ~MinimumStockForm() override;
    void accept() override;

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::unique_ptr<data::DataSession> session_;
    std::unique_ptr<ScreenValues> inputs_; // the group chosen
    QString supplier_;
};

// "Toevoegen bij bestelvoorstel" of the customer-order form, with the order's number: after its question the
// order's purchased components join the proposal; nothing is shown.
class ProposalFromOrder : public ui::Dialog {
public:
    ProposalFromOrder();

protected:
    bool init() override;
};

// "Aanpassen van bestelvoorstel": the proposal's suppliers and their lines, which become purchase orders.
class ProposalForm : public ui::Dialog {
public:
    ProposalForm();
    ~ProposalForm() override;

    [[nodiscard]] ui::Grid* suppliers() const { return heads_; }
    [[nodiscard]] ui::Grid* lines() const { return lines_; }
    void deleteSupplier();
    void deleteLine();
    void makeOrders();

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void showLines();
    [[nodiscard]] QString supplier() const;

    std::unique_ptr<data::DataSession> session_;
    data::WorkArea* headArea_ = nullptr;
    data::WorkArea* lineArea_ = nullptr;
    ui::Grid* heads_ = nullptr;
    ui::Grid* lines_ = nullptr;
    Value week_, year_;
};

} // namespace orv::purchasing
