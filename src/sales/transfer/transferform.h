// "Overdracht naar boekhouding": the ranges of invoice and credit-note numbers whose printed documents go
// to the bookkeeping.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

namespace orv::sales {

class TransferForm : public ui::Dialog {
public:
    TransferForm();
    ~TransferForm() override;

    void accept() override;

protected:
    bool init() override;
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<data::DataSession> session_;
    QString invoiceFrom_, invoiceTo_, creditFrom_, creditTo_;
};

} // namespace orv::sales
