// The start-up that forms of the control library share with the base form: the right of the user's group to
// open the form.
#pragma once

#include "platform/base/value.h"

#include <vector>

namespace orv::data {
class TableDef;
}
namespace orv::ui {
class FormWindow;
}

namespace orv::controls {

// True when the group may open the form; otherwise the refusal is shown ("Geen rechten", or that the rights are
// not set up) and the form is not to open.
bool openRight(const ui::FormWindow& form);

// The table of the open dossier that a lookup shows: null (after saying so) when no dossier is open. Throws
// Missing for a table the dossier's dictionary lacks.
const data::TableDef* dossierTable(const QString& name);

// An argument of the lookup protocol counts as given when it is neither empty nor false.
inline bool argumentGiven(const std::vector<Value>& args, size_t i)
{
    return i < args.size() && !args[i].isNull() && !args[i].isEmpty();
}

} // namespace orv::controls
