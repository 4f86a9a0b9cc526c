// A work area of a routine's own on a table, for the length of the routine. It is opened under an alias of
// its own, so that the caller's area on the same table keeps its order, filter and position; deleted rows
// are hidden meanwhile; at the end the area is closed and the caller's current area is selected again.
#pragma once

#include "platform/data/session.h"

namespace orv::routines {

class PrivateArea {
public:
    PrivateArea(data::DataSession& session, const data::TableDef& table);
    ~PrivateArea();
    PrivateArea(const PrivateArea&) = delete;
    PrivateArea& operator=(const PrivateArea&) = delete;

    data::WorkArea& operator*() const { return *area_; }
    data::WorkArea* operator->() const { return area_; }
    [[nodiscard]] data::WorkArea& area() const { return *area_; }

private:
    data::DataSession* session_;
    QString alias_;
    QString callerAlias_;
    bool showDeleted_;
    data::WorkArea* area_;
};

// The session a routine works in when the caller names none: the application's default data session.
data::DataSession& defaultSession();

} // namespace orv::routines
