// What a new sales document that is undone gives back to the documents its lines came from. A subject that
// fills sales documents from documents of its own (the older customer orders) sets the hook in its module,
// without reaching into the sales screens; the invoice and delivery-note forms call it in the undo's
// transaction.
#pragma once

#include "platform/data/record.h"

#include <functional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::sales {

using LinesUndone = std::function<void(data::DataSession& session, const std::vector<data::Record>& lines)>;

// The lines of an undone new invoice, credit note or delivery note that came from older customer orders
// (their order number): the orders come back. Empty until a subject sets it.
LinesUndone& ordersUndone();

} // namespace orv::sales
