// "vrrupd", the manual stock correction: the book stock, the quantity reserved by customer orders and the
// quantity on order at suppliers of one article, each set by hand. A changed book stock is booked as a
// correction movement; only what the user changed is written.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace orv::stock {

class CorrectionForm : public ui::Dialog {
public:
    CorrectionForm();
    ~CorrectionForm() override;

    data::Record sel;
    QString article;
    // An article was found: the new values can be typed.
    [[nodiscard]] bool chosen() const { return chosen_; }
    void accept() override;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void articleChosen();

    std::unique_ptr<data::DataSession> session_;
    bool chosen_ = false;
    QString group_; // the article found
    QString code_;
};

} // namespace orv::stock
