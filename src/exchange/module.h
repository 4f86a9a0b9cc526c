// The data exchange: import and export definitions and their editor, the runners, supplier price files and
// the batches between sister firms.
#pragma once

namespace orv::exchange {

void registerForms();

} // namespace orv::exchange
