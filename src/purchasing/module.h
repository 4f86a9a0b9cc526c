// The purchasing screens in the form registry.
#pragma once

namespace orv::purchasing {

void registerForms();

} // namespace orv::purchasing
