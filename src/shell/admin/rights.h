// The rights of the logged-in user: module permissions per user (table permis) and per-form rights per
// user group (table proper, else the group's defaults in usergrp). installRights() hands them to the
// application's hooks, which the data forms and the menus ask.
#pragma once

#include "session/app.h"

#include <optional>

namespace orv::data {
class DataSession;
}

namespace orv::shell::admin {

// The group's rights on a form (its full path in capitals): the form's rights row for the group, else the
// group's four defaults; nullopt when there is no rights row and the group does not exist.
std::optional<session::FormRights> rightsOf(data::DataSession& session, const QString& formPath, const QString& group);
// The form's own rights row for the group, without falling back on the group's defaults.
std::optional<session::FormRights> storedRights(data::DataSession& session, const QString& formPath,
                                                const QString& group);
// Writes the form's rights row for the group, adding it when missing.
void storeRights(data::DataSession& session, const QString& formPath, const QString& group,
                 const session::FormRights& rights);

// Fills the application's hooks rightsOf (for the session's group) and perUser (for the logged-in user).
void installRights();

// The rights step for a form that is not a data form: false, with the refusal shown, when the session's
// rights keep it closed (maker mode and rights switched off let every form open).
bool mayOpen(const QString& formName);

} // namespace orv::shell::admin
