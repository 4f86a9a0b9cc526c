// The chart of accounts: the form "impu", the account lookup "serimp" with its status choice, and the
// list print "prtreknr".
#pragma once

#include "controls/lookup.h"
#include "masterdata/codeform.h"
#include "printing/listprint.h"

class QComboBox;

namespace orv::masterdata {

// "Rekeningnummers": accounts by their typed number, on three pages. A new account takes its fiscal class
// from its first digit; the class must be one of the four; an account that the bookkeeping uses stays.
class AccountsForm : public CodeForm {
public:
    AccountsForm();

protected:
    void initValues() override;
    bool mayDelete() override;
};

// "Opzoeken imputatienummers": the accounts in use, out of use or all.
class AccountLookup : public controls::LookupForm {
public:
    AccountLookup();
    [[nodiscard]] QComboBox* status() const { return status_; }
    // Shows the accounts of a status: "C" in use, "B" out of use, "A" all.
    void showStatus(const QString& code);

protected:
    void initVar() override;

private:
    QComboBox* status_ = nullptr;
};

// The print of the chart, a list print of one kind: every account whose number is longer than two
// characters, in number order.
class AccountsPrint : public printing::ListPrintForm {
public:
    AccountsPrint();
    bool ok() override;
};

} // namespace orv::masterdata
