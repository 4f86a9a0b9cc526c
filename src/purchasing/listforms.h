// The screens that follow purchase orders after ordering: the purchase history, the consultation of open
// lines, the delivery terms, and their prints.
#pragma once

#include "platform/data/cursor.h"
#include "platform/data/session.h"
#include "platform/ui/dialogs.h"
#include "printing/listprint.h"
#include "purchasing/lists.h"

#include <memory>

namespace orv::ui {
class Grid;
}

namespace orv::purchasing {

// Controls of a screen bound to values the screen holds itself, declared as the fields of a small table.
class ScreenValues {
public:
    explicit ScreenValues(const data::TableDef& table) : table_(&table), values_(table) { }
    // The binding of a control on one of the table's fields; null for another table's field.
    [[nodiscard]] std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field);
    [[nodiscard]] data::Record& values() { return values_; }

private:
    const data::TableDef* table_;
    data::Record values_;
};

// The grid takes the width of all its columns (at most what the screen holds), so that none is hidden behind
// a scroll bar.
void fitColumns(ui::Grid& grid);

// The drop-down of purchase orders: bound to a text field of the screen's own values, listing the orders of
// the supplier and project the functions give (each restricting only when filled in), read again when they change
// and each time the box is entered; `emptied` runs when it is entered and lists no order.
ui::ControlSpec orderDropDown(const ui::FieldRef& field, std::function<QString()> supplier,
                              std::function<QString()> project, bool withoutBlanketOrders,
                              std::function<void()> emptied);

// A box that shows one field of the row a screen's list stands on (empty while it stands on none) and is
// never edited; `current` gives that row, or null. The box is named after the field.
ui::ControlSpec rowBox(const ui::FieldRef& field, std::function<const data::Record*()> current);
// The row boxes of the form show the row the list now stands on.
void showRow(ui::FormWindow& form);

// The drop-down of article groups by their name in upper case, bound to a text field of the screen's own values,
// which may stay empty; with `withCode` each name shows its code after it.
ui::ControlSpec groupDropDown(const ui::FieldRef& field, bool withCode = false);

// "Historiek bestellingen": every line, open or closed, of a supplier, an order or an article.
class HistoryForm : public ui::Dialog {
public:
    HistoryForm();
    ~HistoryForm() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    void search();

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::unique_ptr<data::DataSession> session_;
    std::unique_ptr<data::Cursor> rows_;
    ui::Grid* grid_ = nullptr;
    QString supplier_, order_, group_, article_;
    ScreenValues inputs_;
};

// "Consulatie openstaande bestellingen": the open lines with their article's stock, and their print.
class ConsultationForm : public ui::Dialog {
public:
    ConsultationForm();
    ~ConsultationForm() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    [[nodiscard]] const OpenLineChoice& choice() const { return choice_; }
    void rebuild();

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::unique_ptr<data::DataSession> session_;
    std::unique_ptr<data::Cursor> rows_;
    ui::Grid* grid_ = nullptr;
    OpenLineChoice choice_;
    ScreenValues inputs_;
};

class ConsultationPrint : public printing::ListPrintForm {
public:
    ConsultationPrint();
    bool ok() override;
};

// "Leveringstermijnen van bestellingen": the requested and promised terms per line, one line or all at once.
class TermsForm : public ui::Dialog {
public:
    TermsForm();
    ~TermsForm() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    void setLine();
    void setAll();

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void rerun();
    [[nodiscard]] BulkTerms bulk();
    void changed(const data::Record& before, const data::Record& after);

    std::unique_ptr<data::DataSession> session_;
    std::unique_ptr<data::Cursor> rows_;
    ui::Grid* grid_ = nullptr;
    QString supplier_, project_, order_;
    ScreenValues inputs_;
    bool writing_ = false;
};

class TermsPrint : public printing::ListPrintForm {
public:
    TermsPrint();
    bool ok() override;

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    ScreenValues inputs_;
};

// "Lijst openstaande bestellingen": the open lines, the lines without a promised term and the lines delivered
// within a period, per supplier.
class OrderListsPrint : public printing::ListPrintForm {
public:
    OrderListsPrint();
    bool ok() override;
    QString lev;
    QDate vandatum, totdatum;

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    ScreenValues inputs_;
};

// "Afdrukken openstaande bestellingen": the open lines of a supplier, whatever their quantity.
class OpenOrdersPrint : public printing::PrintForm {
public:
    OpenOrdersPrint();
    bool ok() override;
    [[nodiscard]] ui::layout::Node selections() override;
    QString pv_lev;
};

} // namespace orv::purchasing
