// Every table of the program. The tables register themselves when their file is loaded; calling
// allTables() makes sure that every schema file is linked in and its tables are in the dictionary before
// a database is created or brought up to date.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

const data::Dictionary& allTables();

} // namespace orv::schema
