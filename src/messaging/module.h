// Messages between workstations, SMS, FTP transfers and spreadsheets: their screens and routines in the
// form registry.
#pragma once

namespace orv::messaging {

void registerForms();

} // namespace orv::messaging
