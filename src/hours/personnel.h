// The personnel file's rules: badge codes and the lists of workers and hour kinds that screens offer.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/controls.h"

namespace orv::hours {

// A badge code as stored: trimmed and zero-padded on the left to six characters; empty stays empty.
QString padBadge(const QString& badge);

// Why the worker may not keep the badge: the other worker holding it; empty when none does.
QString badgeRefusal(data::DataSession& session, const QString& worker, const QString& badge);

// Every worker, name shown and code stored, in name order.
std::vector<ui::ComboBox::Item> workerItems(data::DataSession& session);
// Every hour kind, description shown and code stored, in description order.
std::vector<ui::ComboBox::Item> hourKindItems(data::DataSession& session);

} // namespace orv::hours
