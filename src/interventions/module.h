#pragma once

namespace orv::interventions {

// The intervention sheets, their invoicing, prints and lookups, and the repair codes, by name.
void registerForms();

} // namespace orv::interventions
