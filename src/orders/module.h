// The product-order screens in the form registry.
#pragma once

namespace orv::orders {

void registerForms();

} // namespace orv::orders
