// What the suppliers were asked for the customer orders: the purchase line made for a component line
// (`bd_ordernr`, `bd_orderdet`) and, for an order as a whole, the purchase order that names it
// (`bh_ordernr`). The first of each counts, in the order of their tags; an order without a number
// matches nothing.
#pragma once

#include "platform/base/decimal.h"

#include <QHash>
#include <QString>

namespace orv::data {
class DataSession;
}

namespace orv::production {

// What a list shows of a purchase line.
struct PurchaseLine {
    QString number; // bd_nr
    QString line; // bd_det
    Decimal ordered;
    Decimal received;
    int confirmedWeek = 0;
    int confirmedYear = 0;
};

class PurchaseLinks {
public:
    struct Options {
        QString order; // only the links of this order; empty: of every order
        bool suppliers = false; // also the supplier name of every purchase order
    };
    PurchaseLinks(data::DataSession& session, const Options& options);

    // The purchase line of a component line; none when there is none.
    [[nodiscard]] const PurchaseLine* line(const QString& order, const QString& line) const;
    // The purchase order made for the order as a whole; empty when none.
    [[nodiscard]] QString forOrder(const QString& order) const;
    // The supplier name of a purchase order (with `suppliers`); empty when it is not found.
    [[nodiscard]] QString supplierName(const QString& purchaseOrder) const;

private:
    QHash<QString, PurchaseLine> lines_;
    QHash<QString, QString> wholeOrder_;
    QHash<QString, QString> supplier_;
};

} // namespace orv::production
