#include "schema/letters.h"

namespace orv::schema {

const FBrief& f_brief = data::declareTable<FBrief>();

} // namespace orv::schema
