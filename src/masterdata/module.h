// The master-data screens: articles, suppliers and the code tables.
#pragma once

namespace orv::masterdata {

void registerForms();

} // namespace orv::masterdata
