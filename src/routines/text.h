// Small text routines every screen and export uses: numbers to and from text, digit and letter filters,
// case of names, lines and words of texts with line breaks, folding of accented letters, and a few more.
// Text arguments may be padded with blanks, as fixed-width fields are; a routine trims only where it says so.
// A digit is 0 to 9; a letter is an alphabetic character of code page 1252, accented letters included.
#pragma once

#include "platform/base/decimal.h"
#include "platform/base/value.h"

#include <QString>
#include <optional>
#include <span>

namespace orv::routines {

// --- Numbers and text ---

// The number with 8 decimals at most (rounded), without trailing zeros or a trailing decimal sign; with
// `decimals`, padded with zeros to at least that many decimals. `sign` is the decimal sign ("." when empty).
QString xSTR(const Decimal& number, std::optional<int> decimals = std::nullopt, const QString& sign = {});

// The number written at the start of the text; reading stops at the first character that cannot continue it.
// Without `sign` the text is read as it stands. With "," every "." is a thousands separator and the first ","
// the decimal point; with another sign every "," is dropped and the first `sign` is the point. With
// `decimals` the result is rounded to that many decimals.
Decimal xVAL(const QString& text, const QString& sign = {}, std::optional<int> decimals = std::nullopt);

// Digits only (leading zeros allowed) below 10 000 000 000, or "-" and at most nine digits without a leading
// zero; surrounding blanks ignored.
bool IsNumber(const QString& text);

// Without the zeros at the very start, then trimmed; a text of zeros only comes back unchanged.
QString nullTrim(const QString& text);

// Exactly `digits` upper-case hexadecimal digits (1 to 8) of the number's 32-bit value; a negative number
// first has 16^digits added (-1 with 2 gives FF).
QString Dec2Hex(long long number, int digits = 2);
// The trimmed text read as hexadecimal (either case); 0 when it is no hexadecimal number.
long long Hex2Dec(const QString& text);

// The number formatted by a picture mask ("9" or "#" a digit, "." the decimal point, "," a thousands
// separator, anything else as written), shown with "," as decimal sign and "." between thousands, trimmed.
// A number that does not fit gives asterisks.
QString xTransform(const Decimal& number, const QString& mask);

// The input mask of a price: `maskStandard` when `currency` is the standard currency, else `maskOther`.
QString PrMask(const QString& currency, const QString& standardCurrency, const QString& maskStandard,
               const QString& maskOther);

// --- Filters and tests ---

bool isDigit(QChar c);
bool isLetter(QChar c);

// The digits of the text, in their order.
QString OnlyDigits(const QString& text);
// The digits of the text read as a whole number (0 when there are none).
Decimal OnlyDigitsNumber(const QString& text);
// The letters of the text, trimmed.
QString OnlyChars(const QString& text);
// The digits and letters of the trimmed text, in upper case.
QString OnlyAlpha(const QString& text);
// The trimmed text holds only digits (true for an empty text).
bool AllDigit(const QString& text);
// The trimmed text holds only digits and A to F in either case (true for an empty text).
bool AllHex(const QString& text);
// With `noInputCheck` (the settings switch) always true; else the trimmed text holds only digits, letters,
// blanks and points.
bool AllAlpha(const QString& text, bool noInputCheck = false);
// A text with a character outside 32..122 other than ë ï Ë Ï £ É €; false for a value that is no text.
bool illegalChar(const Value& value);

// A contains-expression: terms joined by "&" (and) and "|" (or), applied from left to right without
// precedence; each term is true when it occurs in the text (case-sensitive).
bool Bevat(const QString& expression, const QString& text);
// Upper case, trimmed.
QString UT(const QString& text);
// The whole text matches the pattern; "*" stands for any run of characters, "?" for one character.
bool LK(const QString& pattern, const QString& text);
// low <= value <= high.
bool BT(const Value& value, const Value& low, const Value& high);

// --- Shaping text ---

// Cut to `length` when given, with every CR LF replaced by ". ".
QString StripText(const QString& text, std::optional<int> length = std::nullopt);
// Without blanks (or points), padded with blanks to the former length.
QString StripSpaces(const QString& text);
QString StripPoints(const QString& text);
// Without one leading "=", trimmed.
QString Strip_IsGelijkAan(const QString& text);
// Every "+" replaced by "," (the index expression a+b becomes the field list a,b).
QString PlusIsComma(const QString& text);
// The trimmed text preceded by blanks up to `width`; a longer text comes back trimmed.
QString AlignR(const QString& text, int width);
// Trimmed, lower case, with the first character and each one after a blank in upper case.
QString LowerHL(const QString& text);
QString firstUpper(const QString& text);
// Without a leading "mailto:" in any case.
QString Remove_Mailto(const QString& address);
// Each character of the right-trimmed text followed by CR LF.
QString textVertical(const QString& text);
// The spreadsheet column name: 1 A, 26 Z, 27 AA, 703 AAA; 0 (or less) an empty text.
QString ExcelColumnLetter(long long column);
// The value at position `number` (1 to 9); an empty text outside 1..9, a null value when not given.
Value Keuze(int number, std::span<const Value> values);
// Every "&" replaced by a blank.
QString Check_Xml_Waarde(const QString& text);
// The text between the first <element> and the next </element that follows it; empty when either is missing.
QString get_xml_waarde(const QString& line, const QString& element);
// Right-trims every text value of a record copy in place.
void trim_object(std::span<Value> fields);
// The copy marker of printed layouts: the first call (and the first after a reset) gives an empty text,
// every further call "COPIE". `reset` removes the marker and gives an empty text.
QString Copie(bool reset = false);

// Folds the accented letters and a few signs of export files to plain ones. Mode 1 keeps the case,
// mode 2 puts the text in upper case, mode 3 in lower case; "€" becomes "euro" in every mode.
QString clearText(const QString& text, int mode = 1);

// --- Lines and words ---

// Lines end with CR LF; a rest after the last pair counts as a line when it is not empty. No wrapping.
int xMEMLINES(const QString& text);
// Line `number` (from 1) without its line end; empty when there is no such line.
QString xMLINE(const QString& text, int number);
// Words are separated by any of `separators`; runs of separators count as one and empty words do not count.
// Blanks belong to the words unless a blank is among the separators.
int xGetWordCount(const QString& text, const QString& separators);
QString xGetWordNum(const QString& text, int number, const QString& separators);

} // namespace orv::routines
