// Number and value formatting of the functions STR, VAL, TRANSFORM and PADR. Internal to the script library.
#pragma once

#include "platform/base/value.h"

namespace orv::script::detail {

// A value as text without a picture: numbers plainly ("12.5"), dates day/month/year, logicals ".T."/".F.".
QString plainText(const Value& v);
// STR(): right-aligned in `width`, rounded to `decimals`; fewer decimals when it does not fit, asterisks when even
// the whole part does not.
QString formatStr(const Decimal& n, int width, int decimals);
// VAL(): the number at the start of the text ("  12.5abc" is 12.5), 0 when there is none.
Decimal numberPrefix(const QString& s);
// TRANSFORM() with a picture such as "@!", "@Z 999,999.99", "@E 999,999.99" (1.234,50), "@R 999-999".
QString transform(const Value& v, const QString& picture);

} // namespace orv::script::detail
