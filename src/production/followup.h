// The follow-up of the orders' components at the suppliers: for every component line the purchase line
// that covers it, what was ordered and received, the weeks asked of and confirmed by the supplier, and its
// status; the lines not yet confirmed or confirmed late become reminders to the suppliers.
//
// A component line is covered by the purchase line that names its order and line (`bd_ordernr`,
// `bd_orderdet`); without one, a purchase order made for the order as a whole (`bh_ordernr`) gives its
// number alone. An order without a number matches nothing.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/dictionary.h"
#include "platform/data/record.h"
#include "platform/ui/control.h"
#include "platform/ui/layout.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace orv::data {
class Cursor;
class DataSession;
} // namespace orv::data

namespace orv::printing {
class ListPrintForm;
}

namespace orv::production {

// What the clerk chooses for the follow-up.
struct FollowUpSelection {
    QString order; // only this order; empty: every order
    bool openOrders = false; // only orders not marked delivered
    bool unconfirmed = false; // only lines asked of a supplier and not confirmed
    bool notReceived = true; // only lines without a receipt date
    bool overdue = false; // only lines whose confirmed week has passed
    int week = 0; // with a week: only orders planned up to this week and year
    int year = 0;
    bool ordered = false; // only lines with a purchase order
};

// Purchase status of a component line.
inline const QString delayed = QStringLiteral("V"); // the confirmed week lies before this week
inline const QString unconfirmed = QStringLiteral("O"); // a purchase line without a confirmed week
inline const QString notOrdered = QStringLiteral("B"); // no purchase line and no purchase order for the order
// Delivery status: the order is punctual and its promised week is near.
inline const QString punctual = QStringLiteral("P");

struct FollowUpRow {
    QString line; // or_det
    QString description;
    QString purchaseOrder;
    QString purchaseLine;
    int priority = 0;
    QString purchaseStatus; // delayed, unconfirmed, notOrdered or empty
    QString deliveryStatus; // punctual or empty
    QString product;
    QString order;
    Decimal ordered; // on the purchase line
    Decimal received;
    QString wanted; // " 9/2026": the week asked of the supplier; empty without one
    QString confirmed;
    QDate receivedOn;
    QString productDescription;
    QString customer;
    QString customerName;
    Decimal products; // the products the customer ordered
    int planWeek = 0;
    int planYear = 0;
    int promisedWeek = 0;
    int promisedYear = 0;
    QDate purchaseDate;
    QString supplier;
    QString supplierName;
};

struct Reminder {
    QString supplier;
    QString supplierName;
    QString purchaseOrder;
    QString description;
    Decimal balance; // ordered less received
    QString reason;
    QString confirmed;
};

struct FollowUp {
    std::vector<FollowUpRow> rows; // by order number, each order's lines in line order
    std::vector<Reminder> reminders; // by supplier, then purchase order
};

// The follow-up of the orders of the selection (blanket orders left out) as it stands on `today`.
// `punctualWeeks` is how many weeks ahead a punctual order's promised week counts as near.
FollowUp followUp(data::DataSession& session, const FollowUpSelection& selection, const QDate& today,
                  int punctualWeeks);

// The print rows "sqlOrder", sorted by the dialog's sort (1 planning week, 2 order number, 3 product),
// then by order number.
std::unique_ptr<data::Cursor> followUpCursor(const std::vector<FollowUpRow>& rows, int sort);

// The reminders as a sheet: a row of the column names, then one row per reminder, written over the file.
// False when it could not be written.
bool writeReminders(const QString& path, const std::vector<Reminder>& reminders);
inline const QString remindersFile = QStringLiteral("Aanmaning.xls");

// The choices of the follow-up on the order-list dialog, kept in the dialog's own record.
struct FollowUpChoices : data::TableDef {
    FollowUpChoices() : TableDef("_opvolging", "Opvolging ordercomponenten") { }
    data::BoolField openstaand = logical("openstaand", "Enkel openstaande orders");
    data::BoolField nbev = logical("nbev", "Enkel niet bevestigde orderlijnen");
    data::BoolField ngelev = logical("ngelev", "Enkel niet geleverde orderlijnen");
    data::BoolField overtijd = logical("overtijd", "Enkel orderlijnen waarvan de leverdatum is overschreden");
    data::NumField week2 = number("week2", 2, 0, "Week");
    data::NumField jaar2 = number("jaar2", 4, 0, "Jaar");
    data::BoolField besteld = logical("besteld", "Enkel orderlijnen die werden besteld");
    data::BoolField aanmaning = logical("aanmaning", "Aanmaningsbestand aanmaken (aanmaning.xls)");
};
const FollowUpChoices& followUpChoices();
// A record of the choices with their defaults: only lines not received.
data::Record defaultFollowUpChoices();
FollowUpSelection selectionOf(const data::Record& choices, const QString& order);

// The selection page of the follow-up, for the order-list dialog `form`: the order in `order` (with its
// lookup, the order form behind its Data button and the customer's name beside it) and the choices above.
// The dialog binds the page's fields to its record of the choices (orders::bindChoice).
ui::layout::Node followUpPage(printing::ListPrintForm& form, QString& order);

// The follow-up printed from the dialog `form` with the layout "opord", in the dialog's sort; when it is
// asked for, the reminders file is written in the program folder first. True when the output was made.
bool printFollowUp(printing::ListPrintForm& form, const data::Record& choices, const QString& order,
                   const QDate& today);

} // namespace orv::production
