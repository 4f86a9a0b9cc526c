// The undo of a ticket whose register died while it was being entered (see documents/entries.h).
#pragma once

namespace orv::stock {

void registerEntryUndo();

} // namespace orv::stock
