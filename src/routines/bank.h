// The bank data of a customer or supplier that complete each other: a Belgian account number gives the
// IBAN, and the bank code (the first three digits of the account) gives the BIC and the bank's name from
// the bank-code table.
#pragma once

#include "platform/data/session.h"

#include <QString>

namespace orv::routines {

struct BankData {
    QString account; // the old Belgian account number, nnn-nnnnnnn-nn
    QString iban; // held with a blank after every four characters
    QString bic;
    QString bank; // the bank's name
};

// The BIC and name of the bank with that three-digit code; empty when the code is not in the table.
std::pair<QString, QString> bankOf(data::DataSession& session, const QString& bankCode);

// After a good account number of a Belgian relation whose IBAN is empty: when the bank code is known, the
// IBAN computed from the account, the BIC and the bank name, each only where still empty. An unknown bank
// code fills nothing, not even the IBAN. True when something was filled in.
bool completeFromAccount(data::DataSession& session, BankData& data, bool belgian);

// After a good IBAN that begins with "BE": an empty account number becomes the one the IBAN holds; for a
// Belgian relation the bank code in the IBAN (its sixth to eighth characters) fills the BIC and the bank
// name where still empty. True when something was filled in.
bool completeFromIban(data::DataSession& session, BankData& data, bool belgian);

} // namespace orv::routines
