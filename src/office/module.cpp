#include "office/module.h"

#include "office/mailmerge.h"

namespace orv::office {

void registerForms() { }

} // namespace orv::office
