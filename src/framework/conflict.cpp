/*
 * Holds the conflict dialog in one function-local static, empty until installed, and falls back on
 * a plain message without it.
 */
#include "framework/conflict.h"

#include "platform/ui/messages.h"

namespace orv::framework {

std::function<void(data::Area&)>& updateConflictDialog()
{
    static std::function<void(data::Area&)> dialog;
    return dialog;
}

void settleUpdateConflict(data::Area& area)
{
    if (updateConflictDialog())
        updateConflictDialog()(area);
    else
        ui::showMessage(QStringLiteral("Update Conflict"));
}

} // namespace orv::framework
