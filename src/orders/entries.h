// The undo of a product order whose workstation died while it was being entered (see documents/entries.h).
#pragma once

namespace orv::orders {

void registerEntryUndo();

} // namespace orv::orders
