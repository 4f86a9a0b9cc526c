#include "messaging/module.h"

#include "messaging/centre.h"
#include "messaging/ftpforms.h"
#include "messaging/senddialog.h"
#include "messaging/smsform.h"
#include "messaging/systempanel.h"
#include "platform/ui/form.h"

namespace orv::messaging {

namespace {

// "messageserver" by name (Ctrl+F9, the toolbar's mail picture): the session's one centre comes forward;
// no second window opens.
class CentreForward : public ui::FormWindow {
public:
    CentreForward() : FormWindow(QStringLiteral("messageserver")) { }

protected:
    bool init() override
    {
        startMessageCentre();
        if (MessageCentre* c = MessageCentre::instance())
            c->showmessages();
        return false;
    }
};

} // namespace

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("ftpconnect"), [] { return std::make_unique<FtpConnectForm>(); });
    r.add(QStringLiteral("messageserver"), [] { return std::make_unique<CentreForward>(); });
    r.add(QStringLiteral("kivberichtensysteem"), [] { return std::make_unique<SystemPanel>(); });
    r.add(QStringLiteral("kivberichtenstuur"), [] { return std::make_unique<SendDialog>(); });
    r.add(QStringLiteral("kivformsms"), [] { return std::make_unique<SmsForm>(); });
}

} // namespace orv::messaging
