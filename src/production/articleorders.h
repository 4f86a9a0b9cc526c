// The customer orders that use an article, opened from the articles form with the article's group and code.
#pragma once

#include "platform/ui/dialogs.h"
#include "printing/listprint.h"
#include "production/rules.h"

#include <memory>

class QLabel;
class QListWidget;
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
    ui::Grid* grid_ = nullptr;
    QPushButton* toggle_ = nullptr;
    QLabel* totals_ = nullptr;
};

} // namespace orv::production

namespace orv::production {

// The finished products whose component list holds an article.
class ArticleProductsForm : public ui::Dialog {
public:
    ArticleProductsForm();

protected:
    bool init() override;

private:
    QListWidget* list_ = nullptr;
};

} // namespace orv::production

namespace orv::production {

// The print of a list of the orders of an article: the cursor the caller names, from the program's shared
// work areas, in the order its rows stand.
class ArticleOrdersPrint : public printing::ListPrintForm {
public:
    ArticleOrdersPrint();
    bool ok() override;

protected:
    bool init() override;

private:
    QString cursor_;
};

} // namespace orv::production
