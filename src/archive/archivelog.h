// What the archive's lists and searches read of the local archive log (archief_log): the rows of a period
// chosen by a date operator, with the name of the customer or supplier, and the texts of the kinds.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"

#include <QDate>

namespace orv::data {
class DataSession;
}

namespace orv::archive {

// The date operators of the lists: "<=", "=", ">=" and "tussen" (from the from-date to the to-date).
enum class DateOperator { OnOrBefore, On, OnOrAfter, Between };
// The operator of a choice as shown (compared trimmed and in upper case); none for another text.
std::optional<DateOperator> dateOperator(const QString& choice);
QStringList dateOperatorChoices();

// The condition on the document date of the log; empty when the from-date is empty (every row passes).
// "tussen" with an empty to-date finds nothing.
data::Cond documentDateCondition(const data::Col& date, DateOperator op, const QDate& from, const QDate& to);

// The text of a kind of document, padded to 17 characters ("Ongekend" for a kind it does not know).
QString kindDescription(const QString& kind);

// Whether the kind's relation is a customer (LVB, RTB, VKF, VKN, IVF, WKF, ORD) or a supplier (AKF, AKN);
// none for another kind.
std::optional<bool> customerKind(const QString& kind);

// The log rows that meet the condition, every field and al_relatie_naam (the customer's name for "K", the
// supplier's otherwise; empty when not found), in the given order.
std::unique_ptr<data::Cursor> logRowsWithNames(data::DataSession& session, const data::Cond& where,
                                               const std::function<bool(const data::Record&)>& also,
                                               const std::vector<std::pair<int, bool>>& order, const QString& alias);

} // namespace orv::archive
