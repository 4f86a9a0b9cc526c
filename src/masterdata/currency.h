// Currencies and their exchange rates on screen: the rate-entry dialog "koers" and the currency form with
// the list of the currency's rates.
#pragma once

#include "masterdata/codeform.h"
#include "platform/ui/dialogs.h"

class QPushButton;
class QTableWidget;

namespace orv::masterdata {

// "Ingave Koers": opened modally with the currency's key and code; OK hands the date and the euro rate
// to rateEntry() (see codetables.h), Cancel hands back nothing.
class RateDialog : public ui::Dialog {
public:
    RateDialog();
    void accept() override;

protected:
    bool init() override;
};

// The rates of one currency, newest first, with the buttons that add and delete one. The owner tells
// which currency is shown and whether rates may be added now.
class RatesPanel {
public:
    RatesPanel(std::function<QString()> key, std::function<QString()> code, std::function<bool()> allowed);
    [[nodiscard]] QWidget* make(QWidget* parent);
    // Reads the rates of the currency shown again and sets the buttons.
    void reload();
    [[nodiscard]] QTableWidget* list() const { return list_; }
    [[nodiscard]] QPushButton* addButton() const { return add_; }
    [[nodiscard]] QPushButton* deleteButton() const { return delete_; }
    void addRate();
    void deleteRate();

private:
    std::function<QString()> key_, code_;
    std::function<bool()> allowed_;
    QTableWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    std::vector<qint64> recnos_;
};

// "Munten": the currency form with a key drawn from the counter "MNT". A currency cannot be deleted here;
// a code that another currency holds is refused at the save; rates are added to saved currencies only.
class CurrencyForm : public CodeForm {
public:
    CurrencyForm();
    [[nodiscard]] RatesPanel& rates() { return rates_; }

private:
    class Refresh;
    RatesPanel rates_;
};

} // namespace orv::masterdata
