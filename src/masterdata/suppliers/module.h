// The supplier screens, by the names the menu and the key inputs open them with.
#pragma once

namespace orv::masterdata::suppliers {

void registerSupplierForms();

} // namespace orv::masterdata::suppliers
