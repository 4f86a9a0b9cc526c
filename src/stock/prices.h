// "updklprz", the bulk update of customers' special prices: raised or lowered by an amount or a percentage,
// for one customer or all, one article, one group or all; or each customer's current price made into a
// special price.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace orv::stock {

class SpecialPriceUpdate : public ui::Dialog {
public:
    SpecialPriceUpdate();
    ~SpecialPriceUpdate() override;

    data::Record sel;
    QString customer;
    QString article;
    void accept() override;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::unique_ptr<data::DataSession> session_;
};

} // namespace orv::stock
