// The e-mail button: a click opens a new message in the workstation's mail client, addressed to the
// names an expression gives at that moment (separated by ";"); the user writes and sends it there.
//
//     build(Row{text(klpx.kl_email), controls::mailButton([this] { return record()[klpx.kl_email]; })});
#pragma once

#include "platform/ui/layout.h"

#include <functional>
#include <memory>

namespace orv::controls {

// The mail client of the workstation, as the button reaches it.
class MailClient {
public:
    virtual ~MailClient() = default;
    // Signs on to the client; false when the workstation has none.
    virtual bool signOn() = 0;
    // Opens the client's window for a new message to the recipients (display names, resolved by the
    // client). Empty when the window opened (or the user discarded the message there); else the error.
    virtual QString compose(const QStringList& recipients) = 0;
    virtual void signOff() = 0;
};
// The client in use: the system's default mail program unless a test sets another.
std::unique_ptr<MailClient>& mailClient();

// The recipients of an address list: each piece between ";" without surrounding blanks, empty pieces left out.
QStringList mailRecipients(const QString& list);
// What a click does: signs on, opens the new message for the recipients of `to`, signs off. False when
// no message window could be opened (the user was told why).
bool sendMail(const QString& to);

// The button (no caption, a mail picture); `to` gives the address list when it is clicked.
ui::ControlSpec mailButton(std::function<QString()> to);

} // namespace orv::controls
