// "Uitgebreid zoeken" (kivsearchtel): customers or suppliers by a phone or mobile number however it was
// typed, or by a part of a contact's name; a double click on a hit opens its customer or supplier form.
#pragma once

#include "masterdata/customers/selection.h"
#include "platform/ui/dialogs.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orv::masterdata::customers {

class PhoneSearch : public ui::Dialog {
public:
    PhoneSearch();
    [[nodiscard]] QLineEdit* number() const { return number_; }
    [[nodiscard]] QLineEdit* contact() const { return contact_; }
    [[nodiscard]] QTableWidget* results() const { return results_; }
    [[nodiscard]] const std::vector<Found>& found() const { return found_; }

    // The four searches of the buttons.
    void searchPhone(bool suppliers);
    void searchContact(bool suppliers);
    // Opens the form of the current hit and closes the dialog (a double click).
    void openCurrent();

private:
    void show(std::vector<Found> rows, bool suppliers);
    QLineEdit* number_ = nullptr;
    QLineEdit* contact_ = nullptr;
    QTableWidget* results_ = nullptr;
    std::vector<Found> found_;
    bool suppliers_ = false;
    bool searched_ = false;
};

} // namespace orv::masterdata::customers
