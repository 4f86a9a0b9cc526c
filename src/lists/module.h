// The office's lists: statistics, article lists, the invoice history, stock movements and consultations.
#pragma once

namespace orv::lists {

void registerForms();

} // namespace orv::lists
