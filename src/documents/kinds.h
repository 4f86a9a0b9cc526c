// The mappings of document kinds that more than one subject writes: the delivery note, which the sales
// screens keep and the product orders fill.
#pragma once

#include "documents/fields.h"

namespace orv::documents {

const SectionFields& deliveryNoteSections();
const LineFields& deliveryNoteLines();

} // namespace orv::documents
