#include "schema/translation.h"

namespace orv::schema {

const Vertaal& vertaal = data::declareTable<Vertaal>();
const Vertaalu& vertaalu = data::declareTable<Vertaalu>();
const Vertaalx& vertaalx = data::declareTable<Vertaalx>();
const Taal& taal = data::declareTable<Taal>();

} // namespace orv::schema
