// Fills mail subjects and bodies: every "[expression]" in a text is replaced by its value.
#pragma once

#include <QString>

namespace orv::script {

class Context;

// One pass from left to right: each "[" with a later "]" has the expression between them evaluated once and
// replaced; the inserted values are plain text and are never evaluated again. A text value goes in unchanged
// (blanks included), a number as its digits rounded to a whole number, a memo trimmed; any other type, an unknown
// name or a failing expression gives "{VAR NOT FOUND}". A "[" without a later "]" leaves the rest as it stands.
// Never throws.
QString fillTemplate(const QString& text, Context& context);

} // namespace orv::script
