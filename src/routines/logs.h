// Routines of single business areas that the whole program shares: the customer's log, interest
// profiles, the log of the digital archive, claiming a bookkeeping journal, and two bookkeeping lookups.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace orv::routines {

// --- customer log ---

// Adds an internal note ("I") with the logged-in user, today and the time to the customer's log, on the
// next line code of the customer (steps of 20). Kind 1 (or 0): straight into klant_log, which is then
// selected at its first row; any other kind: into the customer form's open log view "vwklant_log", saved
// with the form (Missing when it is not open).
void KlantLog_Add(data::DataSession& session, int kind, const QString& customer, const QString& text);
void KlantLog_Add(int kind, const QString& customer, const QString& text);

// --- interests: one character per interest, "1" when it applies ---

// Whether the customer's string matches the selection. Option 1: some selected interest; 2: all selected
// interests; 3: none of them; 4: exactly this profile. Positions run over the longer string: a blank or a
// missing position counts as "0".
bool intresseSelect(const QString& customer, const QString& selection, int option = 1);
// The labels of the interests of the string joined by "+", filled with blanks to 200 characters. Without
// labels, the application's interest list.
QString Oms_Interesse(const QString& interests, const QStringList& labels);
QString Oms_Interesse(const QString& interests);

// The text of a log-entry kind from the application's list of kinds, or an empty text.
QString logTypeOms(const QString& kind);

// --- digital archive ---

// Adds a row for a filed document (without an identifier: a new one, "_" and nine letters and digits) or
// updates the row of the identifier; returns the identifier. The relation is a customer ("K") for the kinds
// LVB, IVF, VKF, VKN, WKF and ORD, else a supplier ("L").
QString Update_Archief_Log(data::DataSession& session, const QString& kind, const QString& number,
                           const QString& relation, const QDate& date, const QString& journal, const Decimal& amount,
                           const QString& id = {});
QString Update_Archief_Log(const QString& kind, const QString& number, const QString& relation, const QDate& date,
                           const QString& journal, const Decimal& amount, const QString& id = {});

// Appends a line "2026-12-28 - 14:05:09 - HOST#user - message" to digitaalArchief.txt in the folder of the
// setting digitaal_archief_logging_directory (the root folder when it is empty), creating the folder.
// False, after the message "Problemen tijdens het aanmaken van de log directory", when the folder cannot
// be made; the line is then not written.
bool digitaal_archief_log(const QString& message);

// --- bookkeeping ---

// Claims the journal for the logged-in user under a lock that other workstations see: an empty text when
// the claim holds, else "Gebruiker <user> is aan het boeken". The claim lasts until releaseDagboek or the
// end of the data session.
QString Logging_Dagboek(data::DataSession& session, const QString& journal);
QString Logging_Dagboek(const QString& journal);
void releaseDagboek(data::DataSession& session, const QString& journal);
void releaseDagboek(const QString& journal);

// The VAT treatment of a purchase on the account: the account's own VAT information, else by its first
// digits: 60 "H", 20 to 27 "I", 61 "D", any other "B".
QString Bepaal_Btw_Info_Aankoop(data::DataSession& session, const QString& account);
QString Bepaal_Btw_Info_Aankoop(const QString& account);

// Whether the bookkeeping holds entries of the customer in the bookkeeping year (the setting ms_lbj) or one
// of the five years before.
bool KlantInBoekhouding(data::DataSession& session, const QString& customer);
bool KlantInBoekhouding(const QString& customer);

} // namespace orv::routines
