// Document and key numbering. Every series ("FAK", "LVB", "KLT" ...) has one master row in nrpx with the
// last number handed out; rows of numbers that were given back are handed out again first. Drawing waits
// for the series' lock as long as it takes, so that two workstations never get the same number.
//
// Each routine works in a work area of its own in the given data session (the application's default
// session when none is given) and leaves the caller's areas as they were.
#pragma once

#include "platform/data/session.h"

#include <QString>
#include <optional>

namespace orv::routines {

// The next number of the series: a returned number when the series has one, else the last number plus
// one. The first draw of a new series creates its master row and gives 1.
qint64 NieuwNummer(data::DataSession& session, const QString& series);
qint64 NieuwNummer(const QString& series);

// Gives a drawn number that was not used back: the master goes down by one when it is the series' last
// number; any other number is lost (the series then has a gap).
void NieuwReturn(data::DataSession& session, const QString& series, qint64 number);
void NieuwReturn(const QString& series, qint64 number);

// Gives a drawn number back for reuse: the master goes down by one when it is the series' last number; any
// other number becomes a returned number of the series, which the next draw hands out first (once).
void ReturnNumber(data::DataSession& session, const QString& series, qint64 number);

// Sets the series' last number to the number a user typed instead of the drawn one (also lower than the
// present one), creating the master row when the series has none.
void RegisterKey(data::DataSession& session, const QString& series, qint64 number);
void RegisterKey(const QString& series, qint64 number);

// Adds a returned-number row, handed out by the next draw.
void DeleteKey(data::DataSession& session, const QString& series, qint64 number);
void DeleteKey(const QString& series, qint64 number);

// Starts the series again: its returned numbers are removed and the master's last number set to 0, so
// that the next draw gives 1. The master row keeps the series' document texts and switches.
void ResetNummer(data::DataSession& session, const QString& series);
void ResetNummer(const QString& series);

// The value trimmed, filled with leading zeros and cut to its rightmost `width` characters ("12", 8 ->
// "00000012"; a longer value keeps its last digits). Without a width, the width is the value's length as
// passed. The pointer form writes the result back into the value.
QString NullLead(const QString& value, std::optional<int> width = std::nullopt);
QString NullLead(QString* value, std::optional<int> width = std::nullopt);

// A document number of the series that no header row holds yet, as 8 digits; the sections and lines
// that an earlier document of that number left behind are removed. Series with a header table: "LVB",
// "FAK", "ORD", "OFT", "MAG", "IVF", "TBH"; any other gives an empty text. Throws Missing when the header
// table of the series is not part of this program's dictionary.
QString NewDoc(data::DataSession& session, const QString& series);
QString NewDoc(const QString& series);

// Removes the section and line rows of a document number: kind "L" delivery notes, "F" invoices, "K"
// credit notes, "O" orders; any other kind does nothing.
void CleanDoc(data::DataSession& session, const QString& kind, const QString& number);
void CleanDoc(const QString& kind, const QString& number);

// 99999999 less the number, zero-filled to 8 digits: an ascending order on it lists the highest first.
QString ReverseOrder(const QString& number);

// The numbering of the key-input control: the next number of the series zero-filled to the width; a
// drawn key given back; a key typed instead of the drawn one registered. Keys that are not numbers are
// left alone.
QString drawKey(const QString& series, int width);
void giveBackKey(const QString& series, const QString& key);
void registerTypedKey(const QString& series, const QString& key);

} // namespace orv::routines
