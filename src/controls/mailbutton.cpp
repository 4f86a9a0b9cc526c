/*
 * Opens a new message in the workstation's mail program when a button is clicked. mailButton()
 * describes the button, whose click evaluates the address expression and passes it to sendMail().
 * That splits the list, then calls signOn(), compose() and signOff() in this order on the shared
 * client from mailClient(), and shows the user any failure.
 */
#include "controls/mailbutton.h"

#include "platform/ui/buttons.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace orv::controls {

namespace {

// The default mail program through a mail link.
class SystemMailClient final : public MailClient {
public:
    bool signOn() override
    {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        return true;
#else
        // Here opening a link relies on xdg-open, so its absence from the search path means there
        // is no mail client.
        return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
#endif
    }
    QString compose(const QStringList& recipients) override
    {
        QStringList encoded;
        // A comma inside a name must be encoded, because the plain comma separates recipients in
        // the link: "Jan, An" becomes "Jan%2C%20An". The "@" stays readable.
        for (const QString& r : recipients)
            encoded << QString::fromLatin1(QUrl::toPercentEncoding(r, "@"));
        if (QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + encoded.join(QLatin1Char(',')))))
            return {};
        return QStringLiteral("Het e-mailprogramma kon niet geopend worden.");
    }
    void signOff() override { }
};

} // namespace

std::unique_ptr<MailClient>& mailClient()
{
    // Returned by reference so that the client can be replaced. sendMail() dereferences it
    // unchecked, so it must not be left empty.
    static std::unique_ptr<MailClient> client = std::make_unique<SystemMailClient>();
    return client;
}

QStringList mailRecipients(const QString& list)
{
    QStringList out;
    // "jan; ;an" gives two recipients, "jan" and "an"; an empty list gives none, and the message
    // then opens without an addressee.
    for (const QString& piece : list.split(QLatin1Char(';')))
        if (!piece.trimmed().isEmpty())
            out << piece.trimmed();
    return out;
}

bool sendMail(const QString& to)
{
    MailClient& client = *mailClient();
    if (!client.signOn()) {
        ui::showMessage(QStringLiteral("It does not appear that you have MAPI installed. Mail could not be run."),
                        ui::MessageType::Information);
        ui::showMessage(QStringLiteral("Fout bij verzenden e-mail"));
        return false;
    }
    const QString error = client.compose(mailRecipients(to));
    // Signs off before any error is shown, so the client is not held while the message box waits.
    // After a failed signOn() it is not called.
    client.signOff();
    if (!error.isEmpty()) {
        ui::showMessage(error, ui::MessageType::Warning);
        return false;
    }
    return true;
}

ui::ControlSpec mailButton(std::function<QString()> to)
{
    return ui::ControlSpec(ui::ControlSpec::Kind::Custom, {})
        .name(QStringLiteral("cmdMail"))
        .editWhen(ui::EditWhen::Always)
        .factory([to = std::move(to)](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& spec) {
            // The button keeps its own copy of the expression and runs it at each click, so it
            // sees the address of that moment. An empty function counts as an empty list.
            auto b = std::make_unique<ui::Button>(form, spec.controlName(), parent, QString(),
                                                  [to] { sendMail(to ? to() : QString()); });
            b->button()->setIcon(ui::icon(QStringLiteral("mail")));
            b->button()->setToolTip(QStringLiteral("E-mail"));
            return b;
        });
}

} // namespace orv::controls
