// The digital archive's screens and routines in the form registry.
#pragma once

namespace orv::archive {

void registerForms();

} // namespace orv::archive
