#include "messaging/module.h"

#include "messaging/ftpforms.h"
#include "platform/ui/form.h"

namespace orv::messaging {

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("ftpconnect"), [] { return std::make_unique<FtpConnectForm>(); });
}

} // namespace orv::messaging
