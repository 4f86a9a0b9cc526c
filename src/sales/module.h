// The sales screens in the form registry.
#pragma once

namespace orv::sales {

void registerForms();

} // namespace orv::sales
