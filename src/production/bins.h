// The print of the products' bins: what each bin holds, or the value of every bin, recomputed from its lines
// at the product's coefficient and written back to the lines and the products.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/record.h"
#include "printing/listprint.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace orv::data {
class Cursor;
class DataSession;
} // namespace orv::data

namespace orv::production {

// The two sorts of both lists.
enum BinSort { ByProduct = 1, ByBin = 2 };

// Every bin line with all fields of its product (blank when the product is gone), "sqlKeyboard": only the
// lines of `product` when one is given, and without the products whose goods are in work when
// `leaveOutInWork`. By product, or by bin code and then product; a product's lines in line order.
std::unique_ptr<data::Cursor> binContents(data::DataSession& session, const QString& product, bool leaveOutInWork,
                                          int sort);

// One bin valued: its cost (quantity x price over its lines), its residual value (the lines' values at the
// coefficient, each to the cent) and the same at the second coefficient, rounded once.
struct BinValue {
    QString bin; // the bin code's first six places
    QString product;
    QString switchName;
    Decimal cost;
    Decimal coefficient;
    Decimal value;
    Decimal secondCoefficient;
    Decimal secondValue;
};
struct BinValues {
    std::vector<BinValue> rows; // the products that have bin lines, by product code
    // The products left as they were because another workstation held them or one of their lines: their
    // values are listed all the same.
    QStringList locked;
};
// Values every product's bin and writes each line's value and each product's residual value at once (a
// product without lines is worth 0). A product that it cannot lock with all its lines is not written.
BinValues revalueBins(data::DataSession& session);

// The value list "sqlKeyboard", by product or by bin code (then product).
std::unique_ptr<data::Cursor> binValueCursor(const std::vector<BinValue>& rows, int sort);

// The print of the bins: "Inhoud bakjes" (the lines, layout "bak") and "Lijst waarde bakjes" (the values,
// layout "bakjes"), opened with a product code for the first.
class BinPrint : public printing::ListPrintForm {
public:
    BinPrint();
    bool ok() override;

    QString keyboard; // the product of the contents list; empty: every product
    data::Record choices; // nbewerking: leave the products whose goods are in work out of the contents list

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
};

} // namespace orv::production
