// The rules of the screens that find, list and export customers, without widgets: the selection of the
// customer print and its list and label cursors, the e-mail address file, and the search by phone number
// or contact name. Values the user chose are compared as values; none becomes query text.
#pragma once

#include "platform/data/cursor.h"
#include "platform/data/database.h"

#include <functional>
#include <memory>

namespace orv::masterdata::customers {

// What the customer print selects on; an empty value does not restrict.
struct CustomerSelection {
    QString land; // country
    QString typeklant, typeklant2; // type and subtype
    // "G": status G or blank; "2": G, P or blank; any other code: that status.
    QString soortklant = QStringLiteral("G");
    QString agent;
    QString taal;
    QString postnr; // the postcode begins with it
    QString sector; // the sector begins with it
    QString intresses; // "0"/"1" flags; no "1": no interest condition
    int intressesSelectie = 1; // 1 OF, 2 EN, 3 NIET, 4 EXACTE
    std::function<bool(const data::Record&)> printFilter; // the caller's condition over customer fields
};

// The sort orders: 1 name (and any other value), 2 code, 3 country and postcode, 4 agent, 5 type, 6 lookup name.
enum CustomerOrder { ByName = 1, ByCode, ByCountryAndPostcode, ByAgent, ByType, ByLookupName };

[[nodiscard]] bool interestsChosen(const QString& flags);

// The customer list and labels ("sqlKlt"): every field of the customers and of their country, with the type
// text, the agent name and the payment terms; with `perContact` one row per contact (the contact's fields
// filled, a customer without contacts once with blank contact fields). With interests chosen: per customer,
// the customers whose own interests match; per contact, the contacts whose interests match, and a matching
// customer none of whose contacts match once as the customer. The form of address (`ti_*`) is the
// contact's on a contact row and the customer's otherwise.
std::unique_ptr<data::Cursor> customerListCursor(data::Database& db, const CustomerSelection& selection, int order,
                                                 bool perContact);
// The same rows for the print: per customer read while the print walks them, never held whole.
std::unique_ptr<data::Area> customerListRows(data::Database& db, const CustomerSelection& selection, int order,
                                             bool perContact);

// The mailing file ("sqlKlt"). Per customer, by name: name, second name, address, phone, country name,
// Dutch form of address and e-mail address (without "mailto:"), the customers with interests matching
// under "OF". Per contact (`perContact`), by customer code, one row per contact (only those marked for
// mailing with `mailingOnly`, only those whose interests match "OF" when interests are chosen) with its
// form of address and salutation in its language and its own address, else the customer's; a customer
// without such a contact once as the customer, when its own interests match.
std::unique_ptr<data::Cursor> mailingCursor(data::Database& db, const CustomerSelection& selection, bool perContact,
                                            bool mailingOnly);

// The sheet of one customer ("sqlKlt"): every field of the customer and its country, one row per contact
// (the contact's fields blank for a customer without contacts); no such customer: no row.
std::unique_ptr<data::Cursor> sheetCursor(data::Database& db, const QString& code);
// The detail lines of a customer's sheet ("curKlantDetail"): its delivery addresses (type 1), then its
// contacts (type 2), as asked; one blank row when none resulted.
std::unique_ptr<data::Cursor> sheetDetailCursor(data::Database& db, const QString& code, bool addresses, bool contacts);

// --- the e-mail address file ---

struct EmailSelection {
    QString type; // customer type, compared with the main type
    QString taal;
    QString soort = QStringLiteral("G"); // exact status; empty: every status
    bool promotie = false; // only customers that receive promotions
    QString interesse; // some chosen interest present
};

// One line per customer with an e-mail address that meets the selection, in lookup-name order:
// "Lookup Name;address;phone". Line breaks and ";" inside a value become a blank and ",".
QStringList emailLines(data::Database& db, const EmailSelection& selection);
// Writes the lines, each ended by CR LF, replacing the file; false when it cannot be created.
bool writeEmailFile(const QString& fileName, const QStringList& lines);
// The folder joined with the name (a separating backslash or slash supplied); an empty folder: the name.
QString emailFilePath(const QString& folder, const QString& name);

// --- searching by phone number or contact name ---

struct Found {
    QString name;
    QString code;
};

// The customers (or suppliers) one of whose numbers, or one of whose contacts' numbers, has the same
// digits as the number typed; leading zeros and every other character do not count. Each once.
std::vector<Found> findByPhone(data::Database& db, const QString& number, bool suppliers);
// One row per contact whose name holds the typed text, in any letter case; "*" and "?" are wildcards.
std::vector<Found> findByContact(data::Database& db, const QString& name, bool suppliers);

} // namespace orv::masterdata::customers
