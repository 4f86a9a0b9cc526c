// Per-object properties in table proper: values a workstation keeps for itself (window sizes, column
// order and widths), keyed by its network identification, and the administrator's switches of controls.
#pragma once

#include <QString>

namespace orv::data {
class DataSession;
}

namespace orv::shell {

// The value this workstation stored for the object's property, as text; "-1" when there is none.
QString userpropertyRead(data::DataSession& session, const QString& property, const QString& path);
// Stores the value for this workstation. A row another session holds locked keeps its value: the
// preference is lost that one time, without a message.
void userpropertyWrite(data::DataSession& session, const QString& property, const QString& value, const QString& path);
// Turns the administrator's switch of an object's property to the opposite of `current` (what the
// caller showed); path and property are taken as given.
void writeprop(data::DataSession& session, const QString& path, const QString& property, bool current);

// Lets sizeable forms keep their window size per workstation in the dossier's default session.
void installWindowSizes();

} // namespace orv::shell
