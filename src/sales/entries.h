// How the entry of an invoice, a credit note or a delivery note is undone when the workstation that entered it
// died (see documents/entries.h): its lines' stock and empties go back, lines taken over from delivery notes go
// back to their notes, its sections and lines are removed and its number is given back.
#pragma once

namespace orv::sales {

void registerEntryUndos();

} // namespace orv::sales
