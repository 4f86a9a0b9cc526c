/*
 * Builds the dialog for the mail server settings and the button that opens it. Each control is
 * tied to one entry of session::sysvar() by settingBinding, so an edit changes the setting in
 * memory and accept has only to save. cancel takes over the last field and closes without saving.
 * editSmtpSettings must start the dialog before it runs it, and the button calls that function on
 * a click.
 */
#include "printing/smtpsettings.h"

#include "printing/widgets.h"
#include "session/sysvar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace orv::printing {

using namespace ui::layout;
using session::sv;

namespace {

// The port binding keeps a pointer to this definition, so it is static and outlives every dialog
// that uses it.
const data::FieldDef& portField()
{
    static const data::FieldDef def = [] {
        data::FieldDef d;
        d.name = QStringLiteral("email_cdo_port");
        d.type = data::FieldType::Integer;
        d.width = 4;
        d.caption = QStringLiteral("Server Poort");
        return d;
    }();
    return def;
}

} // namespace

SmtpSettingsDialog::SmtpSettingsDialog() : Dialog(QStringLiteral("kiv_email_cdo_parameters"))
{
    setCaption(QStringLiteral("Email configuratie"));
    build(Column {
        Widget([this](QWidget* p) {
            auto* server = addControl<ui::TextBox>(*this, p, QStringLiteral("server"),
                                                   settingBinding(sv.email_cdo_server.index));
            server->edit()->setMinimumWidth(300);
            auto* port = addControl<ui::TextBox>(*this, p, QStringLiteral("poort"),
                                                 settingBinding(sv.email_cdo_port.index, &portField()));
            port->edit()->setMaxLength(4);
            // Together with the length limit this admits nothing but digits, at most four, such as
            // 25 or 587. An empty field is accepted too.
            port->edit()->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), port->edit()));
            auto* user
                = addControl<ui::TextBox>(*this, p, QStringLiteral("user"), settingBinding(sv.email_cdo_user.index));
            auto* password = addControl<ui::TextBox>(*this, p, QStringLiteral("password"),
                                                     settingBinding(sv.email_cdo_password.index));
            // Only the display is masked: the binding still passes the typed text to the setting.
            password->edit()->setEchoMode(QLineEdit::Password);
            auto* secure = addControl<ui::CheckBox>(*this, p, QStringLiteral("secure"),
                                                    settingBinding(sv.email_cdo_secure.index), QString());
            auto* from
                = addControl<ui::TextBox>(*this, p, QStringLiteral("from"), settingBinding(sv.email_cdo_from.index));
            // The setting holds the number of the choice, 1 or 2, not its caption, so a caption
            // can change without touching stored settings.
            auto* authentication = addControl<ui::ComboBox>(
                *this, p, QStringLiteral("authenticatie"), settingBinding(sv.email_cdo_authenticate.index),
                std::vector<ui::ComboBox::Item> {{QStringLiteral("Geen"), Value(1)},
                                                 {QStringLiteral("Basic"), Value(2)}});
            return fieldGrid(p,
                             {{QStringLiteral("SMTP server"), server->widget()},
                              {QStringLiteral("Server Poort"), port->widget()},
                              {QStringLiteral("User"), user->widget()},
                              {QStringLiteral("Password"), password->widget()},
                              {QStringLiteral("Secure (SSL)"), secure->widget()},
                              {QStringLiteral("From"), from->widget()},
                              {QStringLiteral("Authenticatie"), authentication->widget()}});
        }),
        okCancel(),
    });
    // Comes after build, because the controls it fills from the settings do not exist earlier.
    refreshControls();
}

void SmtpSettingsDialog::accept()
{
    session::sysvar().save();
    requestClose();
}

void SmtpSettingsDialog::cancel()
{
    writebuffer();
    requestClose();
}

void editSmtpSettings()
{
    auto* dialog = new SmtpSettingsDialog;
    // A dialog that does not start is never run, so it is deleted here. After exec the pointer is
    // not used again.
    if (!dialog->start()) {
        delete dialog;
        return;
    }
    dialog->exec();
}

EmailConfigButton::EmailConfigButton(QWidget* parent) : QPushButton(QStringLiteral("Email config"), parent)
{
    setObjectName(QStringLiteral("kivcdo_email_config"));
    // With the button as context the connection ends when the button is destroyed.
    QObject::connect(this, &QPushButton::clicked, this, [] { editSmtpSettings(); });
}

} // namespace orv::printing
