// "Uitzuiveren bestellingen": old purchase orders of which nothing is open any more are deleted.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace orv::purchasing {

class PurgeForm : public ui::Dialog {
public:
    PurgeForm();
    ~PurgeForm() override;
    void accept() override;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::unique_ptr<data::DataSession> session_;
    Value until_;
};

} // namespace orv::purchasing
