// The purchase-order form: an order to one supplier with its header, its lines in a working copy written
// back when the order is saved (the document body books what the change puts on order), and its total.
#pragma once

#include "framework/dataform.h"

#include <memory>

class QLabel;

namespace orv::framework {
class DetailGrid;
class DocumentBody;
class PageFrame;
} // namespace orv::framework

namespace orv::purchasing {

class OrderForm : public framework::DataForm {
public:
    OrderForm();
    ~OrderForm() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

    [[nodiscard]] framework::DetailGrid& lines() const { return *lines_; }

protected:
    void initValues() override;
    Refusal controleData() override;
    bool beforeEdit() override;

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

    std::unique_ptr<framework::DocumentBody> body_;
    framework::DetailGrid* lines_ = nullptr;
    framework::PageFrame* pages_ = nullptr;
    QLabel* total_ = nullptr;
};

} // namespace orv::purchasing
