// The finished-product screens in the form registry.
#pragma once

namespace orv::production {

void registerForms();

} // namespace orv::production
