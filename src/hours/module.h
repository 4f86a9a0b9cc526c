// Registers the personnel and hours forms.
#pragma once

namespace orv::hours {

void registerForms();

} // namespace orv::hours
