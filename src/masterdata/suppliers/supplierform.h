// The supplier form: a supplier's data, payment and bank data, contacts, memo and booking data on
// pages, and optionally its log with attached files.
#pragma once

#include "framework/dataform.h"
#include "routines/bank.h"

namespace orv::controls {
class LogFiles;
}
namespace orv::framework {
class DetailGrid;
}

namespace orv::masterdata::suppliers {

class SupplierForm : public framework::DataForm {
public:
    struct Options {
        bool showLogging = false; // the page "Logging" with the log and attached files
        bool showDossier = false; // the page "Dossier info"
    };
    SupplierForm() : SupplierForm(Options {}) { }
    explicit SupplierForm(Options options);

    [[nodiscard]] framework::DetailGrid* contacts() const { return contacts_; }
    [[nodiscard]] controls::LogFiles* log() const { return log_; }

    void perform(ui::NavAction action) override;

    // The reasons that keep a supplier from being deleted; empty when none.
    [[nodiscard]] QString deleteRefusal(const QString& code);

protected:
    void initValues() override;
    bool beforeSave() override;
    bool beforeDelete() override;
    bool init() override;

private:
    void contactChanged();
    void countryChosen();
    void accountLeft();
    [[nodiscard]] routines::BankData bankData();
    void takeBankData(const routines::BankData& data);
    void ibanLeft();
    [[nodiscard]] bool fixedByOtherApplication() const;
    [[nodiscard]] bool belgian() const;

    Options options_;
    framework::DetailGrid* contacts_ = nullptr;
    controls::LogFiles* log_ = nullptr;
};

} // namespace orv::masterdata::suppliers
