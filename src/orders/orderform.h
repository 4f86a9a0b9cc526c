// The product order form "order": one customer order of one finished product, its quantities and prices,
// its planning, its component lines and the roads that lead from it (call-off, delivery note, labels).
#pragma once

#include "framework/dataform.h"

#include <QString>
#include <memory>

namespace orv::framework {
class DetailGrid;
class DocumentBody;
class PageFrame;
} // namespace orv::framework

namespace orv::orders {

class OrderForm : public framework::DataForm {
public:
    OrderForm();
    ~OrderForm() override;

protected:
    bool init() override;
    void perform(ui::NavAction action) override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    QString drawKey() override;
    void giveBackKey(const QString& key) override;
    void onCreate() override;
    void closing() override;
    void initValues() override;
    Refusal controleData() override;
    bool beforeSave() override;
    bool storeViews() override;
    void afterSave() override;
    void afterCreate() override;
    bool beforeUndo() override;
    void afterUndo(bool created) override;
    void deleteDetails(bool noStockUpdate) override;

private:
    void customerChosen();
    void productChosen();
    void quantityChanged();
    void deliveredChanged();
    void priceTypeChanged();
    void orderTypeChanged();
    void reconfirmTicked();
    void blanketTicked();
    void infoChosen();
    void print();
    void clearOrdered();
    bool mayAddLine();
    [[nodiscard]] bool browsing() const;
    [[nodiscard]] QString number() const;

    std::unique_ptr<framework::DocumentBody> body_;
    framework::DetailGrid* lines_ = nullptr;
    framework::PageFrame* pages_ = nullptr;
    bool toolingNote_ = false; // the save makes the tooling note (the clerk said yes)
    QString undoneNew_; // the number of the new order being undone
};

} // namespace orv::orders
