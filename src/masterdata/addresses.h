// A customer's delivery addresses as a drop-down: each shown as name, street and town, in name order, storing
// the address code. Read again whenever the customer changes.
#pragma once

#include "platform/ui/controls.h"

#include <functional>

namespace orv::data {
class DataSession;
}

namespace orv::masterdata {

ui::RowSource deliveryAddresses(data::DataSession& session, std::function<QString()> customer);

} // namespace orv::masterdata
