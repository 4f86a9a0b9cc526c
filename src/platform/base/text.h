// Padded text, upper case as the indexes see it, and code page 1252.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv::text {

// Fills with blanks or cuts to exactly `width` characters.
QString padRight(const QString& s, int width);
QString padLeft(const QString& s, int width);
QString trimRight(const QString& s);
QString trimLeft(const QString& s);
QString trim(const QString& s);
// Repeats `c` `n` times; n <= 0 gives an empty text.
QString repeat(QChar c, int n);

// A text typed through a mask as it is stored: each "!" of the mask takes the next typed character in upper
// case (a blank when the typing ran out), every other character of the mask is put in as it stands, and a
// typed character equal to it there is taken as that character. Typing beyond the mask is dropped; a text of
// blanks alone gives an empty text. throughMask("!! !! !!!!", "ds010100") is "DS 01 0100".
QString throughMask(const QString& mask, const QString& typed);

// Upper case as every index and comparison of the program sees it: ASCII letters and the letters of
// code page 1252 (é -> É, ÿ -> Ÿ). The databases compute the same function, so a seek on an upper-cased
// tag finds what the C++ side computes.
QString upper(const QString& s);
QString lower(const QString& s);

// Code page 1252, the encoding of table files and older text files. Characters outside it become '?'.
QByteArray toCp1252(const QString& s);
QString fromCp1252(const QByteArray& bytes);
bool isCp1252(const QString& s);

// Bytewise comparison of two texts as if both were padded with blanks to the same width.
int comparePadded(const QString& a, const QString& b);

} // namespace orv::text
