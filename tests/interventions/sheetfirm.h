// A small service firm on each engine for the intervention sheets: two customers (one French-speaking, one
// paying in pounds that have no rate), a project with two weighing systems, two workers, repair codes and a
// few articles, over the counter's small shop.
#pragma once

#include "screens.h"

#include "platform/data/record.h"

namespace orv::test {

class SheetFirm : public ScreenTest {
protected:
    void SetUp() override;

    // A stored sheet with its status and customer; its material lines as (article, quantity, price, account).
    struct Material {
        const char* article;
        const char* quantity;
        const char* price;
        const char* account = "";
    };
    void sheet(const QString& number, int status, const QString& customer, std::initializer_list<Material> lines = {});
    [[nodiscard]] data::Record sheetRow(const QString& number) const;
    // The lines of an invoice in line order.
    [[nodiscard]] std::vector<data::Record> invoiceLines(const QString& number) const;
};

} // namespace orv::test
