/*
 * Fills empty bank fields of a relation from the ones already known. Both entry points derive a
 * three-character bank code, look it up through bankOf and write through fill, which leaves
 * anything already entered alone.
 */
#include "routines/bank.h"

#include "platform/base/text.h"
#include "routines/checks.h"
#include "routines/scoped.h"
#include "schema/customers.h"

namespace orv::routines {

using schema::bic;

std::pair<QString, QString> bankOf(data::DataSession& session, const QString& bankCode)
{
    const QString code = text::trim(bankCode);
    if (code.size() != 3)
        return {};
    PrivateArea b(session, bic);
    if (!b->seek(bic.nr, code, true))
        return {};
    return {text::trim(b->current()[bic.bi_code]), text::trim(b->current()[bic.bi_bank])};
}

namespace {

// True only when the field was blank and there was something to put in it.
bool fill(QString& field, const QString& value)
{
    if (!text::trim(field).isEmpty() || value.isEmpty())
        return false;
    field = value;
    return true;
}

} // namespace

bool completeFromAccount(data::DataSession& session, BankData& data, bool belgian)
{
    const QString account = text::trim(data.account);
    if (!belgian || account.isEmpty() || !text::trim(data.iban).isEmpty())
        return false;
    const auto [code, name] = bankOf(session, account.left(3));
    if (code.isEmpty() && name.isEmpty())
        return false;
    bool filled = fill(data.bic, code);
    // fill comes before the || so that it runs even when an earlier field was already filled.
    filled = fill(data.bank, name) || filled;
    filled = fill(data.iban, Reknr_to_Iban(QStringLiteral("BE"), account)) || filled;
    return filled;
}

bool completeFromIban(data::DataSession& session, BankData& data, bool belgian)
{
    const QString iban = text::trim(data.iban);
    if (!text::upper(iban).startsWith(QLatin1String("BE")))
        return false;
    bool filled = fill(data.account, Iban_to_Reknr(iban));
    if (belgian) {
        // The IBAN is expected with its blanks: in "BE00 1234 ..." position 5 is the first
        // character after the blank, giving "123". Without blanks the wrong characters would be
        // taken.
        const auto [code, name] = bankOf(session, iban.mid(5, 3));
        filled = fill(data.bic, code) || filled;
        filled = fill(data.bank, name) || filled;
    }
    return filled;
}

} // namespace orv::routines
