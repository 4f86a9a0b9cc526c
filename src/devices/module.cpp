#include "devices/module.h"

namespace orv::devices {

void registerForms() { }

} // namespace orv::devices
