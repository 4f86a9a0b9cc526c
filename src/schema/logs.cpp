/*
 * Declares the six register and log tables and binds them to their shared references.
 */
#include "schema/logs.h"

namespace orv::schema {

// The trailing underscore is needed because register is a reserved word in C++.
const Register& register_ = data::declareTable<Register>();
const ArchiefLog& archief_log = data::declareTable<ArchiefLog>();
const Quorvel& quorvel = data::declareTable<Quorvel>();
const LoggingBoekingen& logging_boekingen = data::declareTable<LoggingBoekingen>();
const DeleteHist& delete_hist = data::declareTable<DeleteHist>();
const LogControleBtwnummers& log_controle_btwnummers = data::declareTable<LogControleBtwnummers>();

} // namespace orv::schema
