// The merge data of letters to customers: every field of the customer, the amounts written as the
// customer reads them, today's date in the customer's language, and the fixed texts of letters in that
// language. No widgets.
#pragma once

#include "platform/files/worddoc.h"

#include <QDate>
#include <QString>

namespace orv::data {
class DataSession;
}

namespace orv::office {

struct CustomerSelection {
    QString from; // customer code, empty: from the first
    QString to; // empty: to the last
    QString language; // N, F, E or D; empty: every language
};

// One record per chosen customer, in code order. Columns: the customer's fields by name (kl_cod, kl_nam ...),
// "datum" (`today` written out in the customer's language), "taal", and "_" + the name of every fixed text.
files::MergeTable customerMergeData(data::DataSession& session, const CustomerSelection& selection, const QDate& today);

// An amount as a letter shows it: grouped thousands, the decimals of its field; in English 1,234.50, else 1.234,50.
QString letterAmount(const QString& number, int decimals, const QString& language);
// A date written out: "29 december 2026", "29 décembre 2026", "29 December 2026", "29. Dezember 2026".
QString letterDate(const QDate& date, const QString& language);

} // namespace orv::office
