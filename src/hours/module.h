// Registers the personnel and hours forms.
#pragma once

namespace orv::hours {

void registerModule();

} // namespace orv::hours
