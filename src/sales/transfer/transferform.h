// "Overdracht naar boekhouding": the ranges of invoice and credit-note numbers whose printed documents go
// to the bookkeeping. Its older form "Overdracht dokumenten naar boekhouding" always books into the older
// bookkeeping package, with that package's rules, and may open beside the invoice screen.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

namespace orv::sales {

class TransferForm : public ui::Dialog {
public:
    explicit TransferForm(bool older = false);
    ~TransferForm() override;

    void accept() override;

protected:
    bool init() override;
    void showEvent(QShowEvent* e) override;

private:
    bool older_ = false;
    std::unique_ptr<data::DataSession> session_;
    QString invoiceFrom_, invoiceTo_, creditFrom_, creditTo_;
};

} // namespace orv::sales
