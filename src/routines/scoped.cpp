/*
 * Opens a work area for a routine and restores the session state at its end. The caller's area is
 * remembered by alias and looked up again, because it may have been closed meanwhile.
 */
#include "routines/scoped.h"

#include "session/app.h"

#include <atomic>

namespace orv::routines {

namespace {

// Numbers the aliases, so that nested areas on one table do not clash.
std::atomic<int> serial {0};

} // namespace

PrivateArea::PrivateArea(data::DataSession& session, const data::TableDef& table)
    : session_(&session), alias_(QStringLiteral("_r%1_%2").arg(++serial).arg(table.name())),
      showDeleted_(session.showDeleted())
{
    if (data::Area* current = session.current())
        callerAlias_ = current->alias();
    session.setShowDeleted(false);
    area_ = &session.open(table, alias_);
}

PrivateArea::~PrivateArea()
{
    session_->close(alias_);
    session_->setShowDeleted(showDeleted_);
    if (!callerAlias_.isEmpty() && session_->find(callerAlias_)) {
        try {
            session_->select(callerAlias_);
        } catch (...) { // the caller's area is there: selecting it cannot fail
        }
    }
}

data::DataSession& defaultSession()
{
    return session::app().data();
}

} // namespace orv::routines
