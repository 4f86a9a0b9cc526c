// Code 128 barcodes (GS1-128 with a leading FNC1) as the character string that a Code 128 barcode font
// draws: value 0 is character 194, values 1 to 94 the characters 33 to 126, values 95 to 106 the
// characters 195 to 206. In the input, character 202 stands for FNC1.
#pragma once

#include <QString>

namespace orv::routines {

// The trimmed text encoded. `returnType` 0 gives the barcode string (start, symbols, check character,
// stop and one blank), 1 the human-readable line (application identifiers in parentheses after an FNC1),
// 2 the check character alone.
QString Code128(const QString& text, int returnType);

} // namespace orv::routines
