// The object property table: values stored per object of the screens, keyed by the object's full path in
// upper case. Stored object properties are the rows without a workstation; the per-workstation rows of the
// same path (window sizes, grid columns) are never read or written here, apart from the reset of an object.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"

#include <QString>
#include <optional>
#include <vector>

namespace orv::session {

// One stored object property: the object's path, the property's code and a value of each kind.
struct PropertyRow {
    QString path;
    QString code;
    QString text;
    Decimal number;
    bool logical = false;
};

// The path as the table keys it: upper case, at most the width of the path field.
QString propertyPath(const QString& path);

// The stored properties of one object, in the table's order.
std::vector<PropertyRow> storedProperties(data::DataSession& session, const QString& path);
// The stored properties of a form and of every object on it (the paths that begin with the form's name and
// a "."), read with one query and ordered by path.
std::vector<PropertyRow> storedPropertiesOfForm(data::DataSession& session, const QString& form);
// The stored row of one property of one object.
std::optional<PropertyRow> storedProperty(data::DataSession& session, const QString& path, const QString& code);
// Stores the three values of one property of one object, adding the row when there is none.
void storeProperty(data::DataSession& session, const PropertyRow& row);
// Switches a logical property over: a stored row has its value inverted; without one a row is added with
// the opposite of the value the object shows now.
void toggleProperty(data::DataSession& session, const QString& path, const QString& code, bool shown);
// Deletes every row of the object's exact path, whatever its code or workstation; the rows of other paths
// stay, also those that begin with this path.
void resetProperties(data::DataSession& session, const QString& path);

} // namespace orv::session
