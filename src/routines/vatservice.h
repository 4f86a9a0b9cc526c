// The online check of a customer's VAT number with the European VIES service, as the customer form's
// button "Controleer" runs it: it asks the service (again, while it gives no answer, up to five times),
// turns the answer into the message for the user, logs the check when the log is switched on, and returns
// the status that the form stores with the customer: 0 no answer, 1 not checked, 2 valid, 3 (or more)
// invalid.
#pragma once

#include "platform/data/session.h"
#include "platform/net/vatcheck.h"

#include <QString>
#include <functional>
#include <optional>

namespace orv::routines {

// The client the check uses; the program sets its address and time-out from the settings. An empty
// address means the service is not installed on this workstation.
net::VatCheckClient& vatClient();
// Replaces how the service is asked (tests); empty: the client above.
void setVatAsker(std::function<net::VatCheck(const QString& country, const QString& number)> asker);

// The check of `number` in `country`. `message` receives the text to show. With a customer code the check
// is logged in log_controle_btwnummers when the setting optie_vatservice_log is on.
int CheckVatService(data::DataSession& session, const QString& country, const QString& number, QString* message,
                    const QString& customer = {});
int CheckVatService(const QString& country, const QString& number, QString* message, const QString& customer = {});

// The registration tool of the component that older installations used, under the Windows folder:
// Microsoft.Net\Framework\v2.*\RegAsm.exe when exactly one such version folder exists.
std::optional<QString> FindRegAsm();
// Registers the component file VuRozEzadodi.dll of the program folder with that tool; true only when the
// tool ran and reported success.
bool RegisterVatService();

} // namespace orv::routines
