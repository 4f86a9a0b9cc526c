// Code 128 and Code 39 symbols, encoded here and drawn as vector bars by every output.
#pragma once

#include <QRectF>
#include <QString>
#include <vector>

namespace orv::report::barcode {

// The character that stands for FNC1 in a text to encode (a leading one makes a GS1-128 symbol).
inline constexpr char16_t fnc1 = 202;

struct Symbol {
    std::vector<int> widths; // bar, space, bar, ... in modules, start and stop included
    std::vector<int> values; // Code 128: the symbol values, start and check included
    QString text; // what the symbol holds, check character included (Code 39)
    [[nodiscard]] int modules() const;
};

// Chooses code sets A, B and C along the text (runs of four digits or more in C) and adds the
// modulo 103 check symbol. Throws orv::Error (Invalid) for characters outside ASCII.
Symbol code128(const QString& text);

// Digits, capitals and - . space $ / + %, between start and stop characters; small letters are
// taken as capitals. With `checkDigit` the modulo 43 check character follows the data.
// Throws orv::Error (Invalid) for other characters.
Symbol code39(const QString& text, bool checkDigit);

// The bars of a symbol spread over `box`, with a quiet zone of ten modules on either side.
std::vector<QRectF> layBars(const Symbol& symbol, const QRectF& box);

} // namespace orv::report::barcode
