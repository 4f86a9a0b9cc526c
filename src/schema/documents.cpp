/*
 * Declares the docentry table and binds the shared reference to it.
 */
#include "schema/documents.h"

namespace orv::schema {

const Docentry& docentry = data::declareTable<Docentry>();

} // namespace orv::schema
