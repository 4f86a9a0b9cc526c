// The device layer's forms in the form registry.
#pragma once

namespace orv::devices {

void registerForms();

} // namespace orv::devices
