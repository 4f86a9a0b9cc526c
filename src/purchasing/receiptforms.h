// Goods received against the open purchase-order lines: the list of lines that can still be received,
// filtered by supplier, order, group and article, and the dialog in which one receipt is entered.
#pragma once

#include "platform/data/cursor.h"
#include "platform/data/session.h"
#include "platform/ui/dialogs.h"
#include "purchasing/listforms.h"

#include <memory>

namespace orv::ui {
class Grid;
}

namespace orv::purchasing {

// The open lines to receive, with their order's supplier and currency, of the chosen supplier, order, group
// and article (each restricting only when filled in); call-off blanket orders are left out.
std::unique_ptr<data::Cursor> openLinesToReceive(data::DataSession& session, const QString& supplier,
                                                 const QString& order, const QString& group, const QString& article);

class ReceiptScreen : public ui::Dialog {
public:
    ReceiptScreen();
    ~ReceiptScreen() override;

    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    // Opens the receipt of the current line.
    void receiveCurrent();
    void receiveManual();

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void rerun();

    std::unique_ptr<data::DataSession> session_;
    std::unique_ptr<data::Cursor> lines_;
    ui::Grid* grid_ = nullptr;
    QString supplier_, order_, group_, article_;
    ScreenValues choice_;
};

class ReceiptDialog : public ui::Dialog {
public:
    ReceiptDialog();
    ~ReceiptDialog() override;
    void accept() override;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::unique_ptr<data::DataSession> session_;
    data::Record in_;
    bool manual_ = false;
    QString article_;
    QString project_; // a manual receipt's project
};

} // namespace orv::purchasing
