// "kivberichtenstuur": sends a message to one user, or to every user when "Aan" is left empty, now or
// from a delivery date and time on, once or repeated every so many months and days.
#pragma once

#include "messaging/fields.h"
#include "platform/ui/dialogs.h"

namespace orv::messaging {

class SendDialog : public ui::Dialog {
public:
    SendDialog();
    data::Record sel;
    void accept() override;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
};

} // namespace orv::messaging
