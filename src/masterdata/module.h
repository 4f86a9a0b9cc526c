// The master data: articles, suppliers and the code tables, by the names their callers open them with.
#pragma once

namespace orv::masterdata {

void registerForms();

} // namespace orv::masterdata
