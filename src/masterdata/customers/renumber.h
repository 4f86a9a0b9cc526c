// The form "updklt": moves the documents that still carry a customer's former number ("Oud klantnr") to
// its present number, for the whole customer table at once.
#pragma once

#include "platform/ui/dialogs.h"

class QProgressBar;

namespace orv::masterdata::customers {

class RenumberForm : public ui::Dialog {
public:
    RenumberForm();
    [[nodiscard]] QProgressBar* progress() const { return progress_; }
    // How long the form stays after the run (a key ends the wait early).
    int waitMs = 1000;
    void accept() override;

protected:
    bool init() override;

private:
    QProgressBar* progress_ = nullptr;
};

} // namespace orv::masterdata::customers
