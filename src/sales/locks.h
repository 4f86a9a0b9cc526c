// A record lock held for a scope.
#pragma once

#include "platform/data/session.h"

namespace orv::sales {

// A lock taken with the work area's tryLock, released at the end of the scope whatever the area then stands
// on (even a row that the scope deleted).
class HeldLock {
public:
    HeldLock(data::DataSession& session, const data::TableDef& table, qint64 recno)
        : session_(&session), table_(&table), recno_(recno)
    { }
    ~HeldLock()
    {
        try {
            session_->database().unlockRecord(session_, *table_, recno_);
        } catch (...) { // unlocking never throws out of a destructor
        }
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    data::DataSession* session_;
    const data::TableDef* table_;
    qint64 recno_;
};

} // namespace orv::sales
