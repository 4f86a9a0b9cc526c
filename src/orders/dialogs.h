// The dialogs around a product order: its customer's open orders onto one delivery note ("ordvzn"), a
// call-off of a blanket order ("afroep") and where its components stand in purchasing ("ordcompstatus").
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/cursor.h"
#include "platform/data/record.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace orv::data {
class DataSession;
}

namespace orv::ui {
class Grid;
}

namespace orv::orders {

class OrdersToNoteForm : public ui::Dialog {
public:
    OrdersToNoteForm();
    ~OrdersToNoteForm() override;

    void accept() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    // The session the orders are read and written in: the order form's when it is open.
    data::DataSession& session() const;

protected:
    bool init() override;

private:
    void customerChanged();
    void load();

    QString customer_;
    ui::Grid* grid_ = nullptr;
    std::unique_ptr<data::Cursor> orders_;
};

class CallOffForm : public ui::Dialog {
public:
    CallOffForm();
    void accept() override;

    data::Record choices;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    QString blanket_;
};

class ComponentStatusForm : public ui::Dialog {
public:
    ComponentStatusForm();
    ~ComponentStatusForm() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    ui::Grid* grid_ = nullptr;
    std::unique_ptr<data::Cursor> rows_;
};

} // namespace orv::orders
