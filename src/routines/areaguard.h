// Helpers that the data routines share; not for use outside them.
#pragma once

#include "routines/workareas.h"

namespace orv::routines::detail {

// Brings the caller's current work area back at the end of the scope.
class CallerArea {
public:
    explicit CallerArea(data::DataSession& session) : state_(setDBF(session)) { }
    ~CallerArea()
    {
        try {
            RestDBF(state_);
        } catch (...) { // restoring never throws out of a destructor
        }
    }
    CallerArea(const CallerArea&) = delete;
    CallerArea& operator=(const CallerArea&) = delete;

private:
    DbfState state_;
};

// The key text of a lookup value in the area's current order: a text as it is, another value as the first
// segment of the key.
QString keyText(const data::Area& area, const Value& value);

} // namespace orv::routines::detail
