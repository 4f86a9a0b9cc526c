// The customer orders that use an article, opened from the articles form with the article's group and code.
#pragma once

#include "platform/ui/dialogs.h"
#include "production/rules.h"

#include <memory>

class QLabel;
class QPushButton;

namespace orv::data {
class Cursor;
}

namespace orv::ui {
class Grid;
}

namespace orv::production {

class ArticleOrdersForm : public ui::Dialog {
public:
    ArticleOrdersForm();
    ~ArticleOrdersForm() override;

protected:
    bool init() override;

private:
    void fill();
    void toggleOpen();
    void openOrder();
    void openPurchase();
    [[nodiscard]] const ArticleOrderRow* selected() const;

    QString article_;
    bool openOnly_ = false;
    ArticleOrders found_;
    std::unique_ptr<data::Cursor> rows_;
    ui::Grid* grid_ = nullptr;
    QPushButton* toggle_ = nullptr;
    QLabel* totals_ = nullptr;
};

} // namespace orv::production
