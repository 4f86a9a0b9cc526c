// The quotes and the older customer orders in the form and routine registries.
#pragma once

namespace orv::quotes {

void registerForms();

} // namespace orv::quotes
