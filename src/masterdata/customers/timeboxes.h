// Time boxes of the customer pages: "hh:mm" with the time box's own keys ("." goes on with the minutes).
#pragma once

#include "platform/ui/layout.h"

#include <memory>

namespace orv::ui {
class Binding;
}

namespace orv::masterdata::customers {

// A time box on a field that pads hours and minutes with zeros but accepts any digits (99:99 too).
ui::ControlSpec freeTimeBox(ui::FieldRef field);
// A checked time box (hours 00 to 23, minutes 00 to 59) that holds its value itself, named `name`.
ui::ControlSpec unboundTimeBox(const QString& name);

} // namespace orv::masterdata::customers
