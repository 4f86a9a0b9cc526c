// Printing and mailing purchase orders, and their approval: an order goes to its supplier only once approved.
#pragma once

#include "platform/data/cursor.h"
#include "platform/data/session.h"
#include "platform/ui/dialogs.h"
#include "printing/printform.h"

#include <memory>

namespace orv::data {
class WorkArea;
}
namespace orv::ui {
class Grid;
}

namespace orv::purchasing {

// The print rows of one order: one per line in line order (one with blank line fields for an order without
// lines), each with the fields of the header, the line, the supplier, the delivery and payment terms, the
// user who made it (without the password) and the currency; a part without a match blank.
std::unique_ptr<data::Cursor> orderPrintRows(data::DataSession& session, const QString& number);

// "Afdrukken bestelling": one order, or every approved order not yet printed, to printer, screen, file or mail.
class OrderPrintForm : public printing::PrintForm {
public:
    OrderPrintForm();
    bool ok() override;
    [[nodiscard]] ui::layout::Node selections() override;

    QString number;
    QDate printDate;
    int mode = 1; // 1 one order, 2 every approved order not yet printed

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    // Prints one order; false when nothing was printed.
    bool printOrder(const QString& order);
};

// "Goedkeuren bestelling": the orders not yet printed with a tick for their approval.
class ApprovalForm : public ui::Dialog {
public:
    ApprovalForm();
    ~ApprovalForm() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }

protected:
    bool init() override;

private:
    std::unique_ptr<data::DataSession> session_;
    data::WorkArea* orders_ = nullptr;
    ui::Grid* grid_ = nullptr;
};

} // namespace orv::purchasing
