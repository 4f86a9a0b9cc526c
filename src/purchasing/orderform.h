// The purchase-order form: an order to one supplier with its header, its lines in a working copy written
// back when the order is saved (with what the change books on order), and its total.
#pragma once

#include "framework/dataform.h"

class QLabel;

namespace orv::framework {
class DetailGrid;
class PageFrame;
} // namespace orv::framework

namespace orv::purchasing {

class OrderForm : public framework::DataForm {
public:
    OrderForm();
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

    [[nodiscard]] framework::DetailGrid& lines() const { return *lines_; }

protected:
    void initValues() override;
    Refusal controleData() override;
    bool beforeEdit() override;
    bool storeViews() override;
    void deleteDetails(bool noStockUpdate) override;

private:
    [[nodiscard]] const data::Record& line() const;
    void setLine(const data::Field<QString>& f, const QString& v);
    void setLine(const data::Field<Decimal>& f, const Decimal& v);
    void supplierChosen();
    void articleChosen();
    void quantityOrUnitChanged();
    void netPrice();
    [[nodiscard]] QString articleOfLine() const;
    [[nodiscard]] QString supplierField(const data::TextField& field) const;
    void copyOrder();
    [[nodiscard]] std::vector<data::Record> workingLines() const;

    framework::DetailGrid* lines_ = nullptr;
    framework::PageFrame* pages_ = nullptr;
    QLabel* total_ = nullptr;
};

} // namespace orv::purchasing
