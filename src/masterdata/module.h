// The master-data subject: the code tables, the currencies, the chart of accounts and the
// basic-parameters form.
#pragma once

namespace orv::masterdata {

// Adds the subject's forms to the form registry.
void registerForms();

} // namespace orv::masterdata
