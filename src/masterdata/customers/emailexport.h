// "Aanmaken van emailadressen bestand" (kivexpemail): a text file with the lookup name, e-mail address and
// phone number of the selected customers, one line each.
#pragma once

#include "masterdata/customers/selection.h"
#include "platform/ui/dialogs.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orv::masterdata::customers {

class EmailExport : public ui::Dialog {
public:
    EmailExport();

    // The dialog's values.
    QString type, sel_taal, sel_soort = QStringLiteral("G"), klant_interesse;
    QString bestand = QStringLiteral("email.txt");
    QString path;
    bool sel_promotie = false;

    // The folder chosen by "..." (empty: none chosen); a file dialog unless replaced.
    std::function<QString()> chooseFolder;
    void browse();

    [[nodiscard]] QComboBox* typeBox() const { return type_; }
    [[nodiscard]] QComboBox* languageBox() const { return taal_; }
    [[nodiscard]] QComboBox* statusBox() const { return soort_; }
    [[nodiscard]] QLineEdit* fileBox() const { return bestand_; }
    [[nodiscard]] QLineEdit* pathBox() const { return path_; }

    void accept() override;

protected:
    bool init() override;

private:
    void read();
    QComboBox* type_ = nullptr;
    QComboBox* taal_ = nullptr;
    QComboBox* soort_ = nullptr;
    QLineEdit* bestand_ = nullptr;
    QLineEdit* path_ = nullptr;
    QCheckBox* promotie_ = nullptr;
};

} // namespace orv::masterdata::customers
