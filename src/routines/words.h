// Amounts written out in words, in capitals, in Dutch or in Belgian French (SEPTANTE, NONANTE), followed by
// a currency word and the cents: "TWAALF FR. NUL VIJF CENT" for 12.05 in Dutch.
#pragma once

#include "platform/base/decimal.h"

#include <QString>

namespace orv::routines {

// The amount (its sign dropped, rounded to cents) in words, a blank, the currency word ("FR." when empty)
// and, when there are cents, a blank and the cents in words followed by " CENT". Dutch for a language code
// beginning with "N" in either case, French otherwise. An empty text from 1 000 000 000 on.
QString mand(const Decimal& amount, const QString& language, const QString& currency = {});
// The same without a currency word; the blanks around it stay.
QString Letters(const Decimal& amount, const QString& language);

} // namespace orv::routines
