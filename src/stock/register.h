// "kassa", the cash register: a ticket per sale, its lines typed or scanned one after another, each line's
// stock booked the moment its quantity is left; "Afsluiten" totals the ticket, converts it into the currency
// the customer pays in and gives the change. A saved ticket is not edited again; it is invoiced later with
// the other tickets of the day ("faktkas").
#pragma once

#include "framework/dataform.h"
#include "framework/document.h"

#include <memory>

class QLabel;

namespace orv::stock {

class CashRegister : public framework::DataForm {
public:
    CashRegister();
    ~CashRegister() override;

    [[nodiscard]] framework::DocumentBody& body() const { return *body_; }
    [[nodiscard]] const data::Record& line() const;

    // "Afsluiten": the total of the lines, in the ticket's currency, and the change; the focus goes to
    // "Ontvangen".
    void closeTicket();
    // Asks whether the ticket shown is printed, and prints it.
    void askPrint();

protected:
    bool init() override;
    void perform(ui::NavAction action) override;
    void initValues() override;
    void onCreate() override;
    void afterNew() override;
    QString drawKey() override;
    void giveBackKey(const QString& key) override;
    Refusal controleData() override;
    bool beforeSave() override;
    bool storeViews() override;
    void afterSave() override;
    bool beforeDelete() override;
    void deleteDetails(bool noStockUpdate) override;
    bool beforeUndo() override;
    void afterUndo(bool created) override;
    void requeryDetail(bool force) override;
    void recordSelected() override;

private:
    void customerLeft();
    void articleChosen();
    void quantityLeft();
    void recomputeChange();
    void showCurrencies();

    std::unique_ptr<framework::DocumentBody> body_;
    QLabel* standardName_ = nullptr;
    QLabel* currencyName_ = nullptr;
    QLabel* receivedName_ = nullptr;
    bool reverseOnDelete_ = false;
};

} // namespace orv::stock
