// The component lines of a product order as a document's lines: the document layer's mapping of f_orddpx.
#pragma once

#include "documents/fields.h"

namespace orv::orders {

const documents::LineFields& orderLines();

} // namespace orv::orders
