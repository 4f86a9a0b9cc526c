// The header, rubrics and lines of a quote, mapped once onto their tables for the document layer.
#pragma once

#include "documents/fields.h"

namespace orv::quotes {

const documents::HeaderFields& quoteHeader();
const documents::SectionFields& quoteSections();
const documents::LineFields& quoteLines();

} // namespace orv::quotes
