// Writes that fail in turn, as a full disk would: every insert, update or delete of the given tables counts
// one fault counter in the database down, and the write that brings it to 0 is refused ("schijf vol"). A
// short scenario run with the counter at 1, 2, 3 ... so meets a failure at each of its writes.
//
//     test::installWriteFaults(*db, {&f_hfpx, &f_dfpx, &f_arpx});
//     test::failWrite(*db, n);      // the n-th write from now fails
//     ...
//     test::failWrite(*db, -1);     // none fails
#pragma once

#include <vector>

namespace orv::data {
class Database;
class TableDef;
} // namespace orv::data

namespace orv::test {

void installWriteFaults(data::Database& db, const std::vector<const data::TableDef*>& tables);
void failWrite(data::Database& db, int n);

} // namespace orv::test
