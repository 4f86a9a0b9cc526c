#include "schema/shell.h"

namespace orv::schema {

const FSysvar& f_sysvar = data::declareTable<FSysvar>();
const Users& users = data::declareTable<Users>();
const Permis& permis = data::declareTable<Permis>();
const Modules& modules = data::declareTable<Modules>();
const Usergrp& usergrp = data::declareTable<Usergrp>();
const Proper& proper = data::declareTable<Proper>();
const Menu& menu = data::declareTable<Menu>();
const Favor& favor = data::declareTable<Favor>();
const FUsset& f_usset = data::declareTable<FUsset>();
const OrderType& order_type = data::declareTable<OrderType>();
const Berichten& berichten = data::declareTable<Berichten>();

} // namespace orv::schema
