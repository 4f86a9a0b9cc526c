#include "exchange/module.h"

#include "platform/ui/form.h"

namespace orv::exchange {

void registerForms() { }

} // namespace orv::exchange
