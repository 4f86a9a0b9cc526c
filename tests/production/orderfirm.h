// A small firm that builds to order, on each engine: two customers, two products (one with its component
// list and bins), nine orders planned over the turn of the year, a blanket order with two call-offs, and
// the purchase orders made for some of their component lines. Today is Friday 20 March 2026, week 12.
//
//   order  customer  product     type  plan     promised  prio  balance  delivered
//   01     000001    DS 01 0100  G     10/2026  11/2026   2     50
//   02     000002    DS 01 0100  G     -        -         0     20
//   03     000001    KK 02 0200  G     2/2027   20/2026   1     30
//   04     000002    DS 01 0100  G     3/2027   13/2026   0     10
//   05     000001    DS 01 0100  T     10/2026  -         0     5
//   06     000002    DS 01 0100  G     9/2026   9/2026    0     3        yes
//   07     000001    KK 02 0200  G     54/2026  12/2026   0     8
//   08     000002    DS 01 0100  G     53/2026  14/2026   0     4
//   09     000001    DS 01 0100  G     10/2026  10/2026   1     6
//   10     000001    DS 01 0100  blanket order of 500, called off by 11 (100, two lines) and 12 (60, none)
#pragma once

#include "sales/support/salesdb.h"

namespace orv::test {

class OrderFirm : public SalesDatabase {
protected:
    void SetUp() override;
    void TearDown() override;

    void order(const char* number, const char* customer, const char* product, const char* type, int planWeek,
               int planYear, int promisedWeek, int promisedYear, int priority, const char* balance,
               bool delivered = false, Fields extra = {});
    void line(const char* order, const char* det, const char* article, const char* quantity, bool ordered,
              const char* priceGroup = "000020");
};

} // namespace orv::test
