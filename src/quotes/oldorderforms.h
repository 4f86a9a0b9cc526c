// The screens of the older customer orders: "Leveringsbon uit order" takes ticked orders over into the
// delivery note or invoice being edited, "Afdrukken Magazijnbons" prints their pick notes and
// "Uitzuiveren van klantenorders" purges the delivered ones.
#pragma once

#include "platform/data/cursor.h"
#include "platform/ui/dialogs.h"
#include "printing/printform.h"

namespace orv::ui {
class Grid;
}

namespace orv::quotes {

class OrderTakeOverForm : public ui::Dialog {
public:
    OrderTakeOverForm();
    ~OrderTakeOverForm() override;

    void accept() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }

protected:
    bool init() override;

private:
    [[nodiscard]] bool fromInvoice() const;
    ui::Grid* grid_ = nullptr;
    std::unique_ptr<data::Cursor> orders_;
};

class PurgeOrdersForm : public ui::Dialog {
public:
    PurgeOrdersForm();
    void accept() override;
};

class PickNotePrint : public printing::PrintForm {
public:
    PickNotePrint();
    QString vanbon;
    QString totbon;
    // Prints every order from the first number to the last (the first alone when the last is below it).
    bool ok() override;

protected:
    bool init() override;
    ui::layout::Node selections() override;
};

} // namespace orv::quotes
