/*
 * Builds the options dialog on top of the session's settings: init() reloads sysvar() from the
 * store and fills the controls, the controls edit those settings, and accept() saves them. The two
 * buttons beside a field change a setting in code and then refresh the controls, as the boxes
 * don't follow by themselves. The background colour is kept as one number, which colourOf() and
 * numberOf() convert from and to a QColor. The tick box for editing reports stands apart: it
 * writes straight to the running session.
 */
#include "shell/admin/settingsforms.h"

#include "platform/base/error.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "session/app.h"
#include "session/sysvar.h"
#include "shell/admin/rights.h"
#include "shell/admin/settingcontrols.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>

namespace orv::shell::admin {

using namespace ui::layout;
using session::sv;
using session::sysvar;

// Held in a replaceable function so that another picker can take the place of the Qt dialog.
// Cancelling must yield an invalid colour, as QColorDialog does; pickBackColour() relies on that.
std::function<QColor(const QColor&)> OptionsDialog::colourPicker = [](const QColor& current) {
    return QColorDialog::getColor(current, ui::messageParent(), QStringLiteral("Kleur achtergrond"));
};

// Red sits in the lowest byte, then green, then blue: 33023 is 128 * 256 + 255, so it gives red
// 255, green 128, blue 0. Bits above the lowest 24 are ignored.
QColor colourOf(const Decimal& number)
{
    const long long n = number.toInt();
    return QColor(static_cast<int>(n & 0xff), static_cast<int>((n >> 8) & 0xff), static_cast<int>((n >> 16) & 0xff));
}

// The inverse of colourOf(): red 255, green 128, blue 0 gives 255 + 32768 + 0 = 33023. This is the
// reverse of Qt's own 0xRRGGBB order, so QColor::rgb() can't be used instead. The largest result,
// 16777215, fits the nine positions of the field; the alpha channel is dropped.
Decimal numberOf(const QColor& colour)
{
    return Decimal(static_cast<long long>(colour.red()) + colour.green() * 256LL + colour.blue() * 65536LL);
}

namespace {

// A time as hours and minutes, "HH:MM"; empty is no time.
Refusal checkTime(ui::TextBox* box, const Value& v)
{
    const QString t = v.text().trimmed();
    // Empty is accepted and left as it is; clearShutdownTime() puts the setting in exactly this
    // state.
    if (t.isEmpty())
        return {};
    const QStringList parts = t.split(QLatin1Char(':'));
    bool hok = false;
    // Minutes may be left out altogether, so without a colon they count as valid and zero: "7"
    // becomes "07:00". With a colon they must be a number: "7:" is refused, "7:5" becomes "07:05".
    bool mok = parts.size() < 2;
    const int h = parts.value(0).trimmed().toInt(&hok);
    const int m = parts.size() < 2 ? 0 : parts.value(1).trimmed().toInt(&mok);
    if (!hok || h < 0 || h > 23) {
        ui::showMessage(QStringLiteral("Ongeldige uur ingave !"), ui::MessageType::Warning,
                        QStringLiteral("Ongeldige tijdsingave"));
        // The message box has already told the user what is wrong, so the refusal carries no text
        // of its own.
        return Refusal::silent();
    }
    if (!mok || m < 0 || m > 59) {
        ui::showMessage(QStringLiteral("Ongeldige minuten ingave"), ui::MessageType::Warning,
                        QStringLiteral("Ongeldige tijdsingave"));
        return Refusal::silent();
    }
    // Rewrites the entry in the fixed two-digit form. Without a box the value is still checked,
    // just not reformatted.
    if (box)
        box->edit()->setText(QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')));
    return {};
}

// Every control of the dialog is always enabled.
ui::ControlSpec option(session::Setting<bool> s, const QString& caption)
{
    return settingCheck(sysvar(), s, caption).editWhen(ui::EditWhen::Always);
}

} // namespace

OptionsDialog::OptionsDialog() : Dialog(QStringLiteral("opties"))
{
    setCaption(QStringLiteral("Optieinstellingen"));
    build(Column {
        Row {
            Column {
                option(sv.shortCutMenu, QStringLiteral("Gebruik snelmenu (RECHTS click& SPACE + RECHTS click)")),
                option(sv.xpstyle, QStringLiteral("XP-Style (vanaf Windows XP)")),
                option(sv.hideiconbar, QStringLiteral("Verberg Toolbar Klanten, Artikels, Leveranciers ..")),
                option(sv.datadetailautomaticenter, QStringLiteral("DataDetail : Automatische 'Enter' ")),
                option(sv.datadetailtabstop,
                       QStringLiteral("DataDetail : Alle velden kunnen wijzigen via toetsenbord")),
                option(sv.bezoekopv, QStringLiteral("Bezoekopvolging per klant bijhouden")),
                option(sv.voorraaddelupd, QStringLiteral("Vragen om goederen terug in voorraad bij schrappen")),
                option(sv.citrixfix, QStringLiteral("Probleem met Citrix (Varnel)")),
                option(sv.set_confirm, QStringLiteral("Input altijd bevestigen (een vol veld verlaten met Enter)")),
                option(sv.dataform_autosearch, QStringLiteral("Dataform: opzoekscherm standaard openen")),
                option(sv.print_preview_builtin,
                       QStringLiteral("Altijd het eigen afdrukvoorbeeld gebruiken (probleem met het voorbeeld van "
                                      "de rapportexport)")),
                Form {
                    {"Automatisch afsluiten op",
                     Row {settingText(sysvar(), sv.shutdown_time, 5)
                              .editWhen(ui::EditWhen::Always)
                              .validate([this](const Value& v) {
                                  // The box is looked up by name when the check runs, because it
                                  // doesn't exist yet while this layout is being described. The
                                  // cast gives null when the control is missing or of another
                                  // type, which checkTime() allows for.
                                  return checkTime(dynamic_cast<ui::TextBox*>(control(QStringLiteral("shutdown_time"))),
                                                   v);
                              }),
                          Widget([this](QWidget* p) {
                              auto* b = new QPushButton(QStringLiteral("Uitschakelen"), p);
                              b->setObjectName(QStringLiteral("uitschakelen"));
                              // A click leaves the focus where it was, and Tab passes the button
                              // by.
                              b->setFocusPolicy(Qt::NoFocus);
                              QObject::connect(b, &QPushButton::clicked, this, [this] { clearShutdownTime(); });
                              return b;
                          })}},
                },
            },
            Column {
                option(sv.email_outlook, QStringLiteral("Email sturen via Outlook")),
                option(sv.print_preview_exporter_modal, QStringLiteral("Voorbeeld van de rapportexport modaal tonen")),
                option(sv.optie_vatservice, QStringLiteral("Controle ondernemingsnr via internet")),
                Form {
                    {"Kleur achtergrond",
                     Row {settingNumber(sysvar(), sv.screen_backcolor, 9, 0).editWhen(ui::EditWhen::Always),
                          Widget([this](QWidget* p) {
                              auto* b = new QPushButton(QStringLiteral("..."), p);
                              b->setObjectName(QStringLiteral("kleur"));
                              b->setFixedWidth(36);
                              QObject::connect(b, &QPushButton::clicked, this, [this] { pickBackColour(); });
                              return b;
                          })}},
                },
                option(sv.digitaal_archief, QStringLiteral("Afdruk etiket aankoopfacturen (digitaal archief)")),
                Widget([this](QWidget* p) {
                    // The report-editing switch of this run: not a stored setting.
                    auto* box = new QCheckBox(QStringLiteral("Modify Reports"), p);
                    box->setObjectName(QStringLiteral("modifyreport"));
                    // Set before the signal is connected, so showing the current state doesn't
                    // write it back.
                    box->setChecked(session::app().modifyReport);
                    // Takes effect with the click, so "Annuleren" doesn't undo it and accept() has
                    // no part in it.
                    QObject::connect(box, &QCheckBox::toggled, this, [](bool on) { session::app().modifyReport = on; });
                    return box;
                }),
                option(sv.ftp_disablepasv, QStringLiteral("FTP : disable Passive Mode")),
                option(sv.voorraadbewegingen_importeren_exporteren,
                       QStringLiteral("Voorraadbewegingen exporteren & importeren")),
                option(sv.report_behavior_90, QStringLiteral("Report Behavior 90")),
                option(sv.document_opmaak, QStringLiteral("Document Opmaak")),
                option(sv.facturatie_net,
                       QStringLiteral("Facturatie in .Net (Beheer klanten en leverancier blokkeren)")),
                Stretch(),
            },
        },
        okCancel(true),
    });
}

bool OptionsDialog::init()
{
    // The right is checked before anything is loaded, so a refused user causes no reload.
    if (!mayOpen(name()))
        return false;
    // Always from the stored values.
    try {
        sysvar().load();
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return false;
    }
    // The controls were built in the constructor, before this load, and have to be brought in line
    // with the fresh values.
    refreshControls();
    return true;
}

void OptionsDialog::accept()
{
    // When saving fails the dialog stays open after the message, so the user can try again or
    // cancel.
    try {
        sysvar().save();
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return;
    }
    requestClose();
}

void OptionsDialog::clearShutdownTime()
{
    sysvar().set(sv.shutdown_time, QString());
    refreshControls();
}

void OptionsDialog::pickBackColour()
{
    // What was typed goes to the settings first: the picker then starts from the number on screen,
    // and the refresh at the end doesn't overwrite other entries with older values. If an entry is
    // refused, no picker opens.
    if (!writebuffer())
        return;
    // An empty picker function gives an invalid colour, the same outcome as cancelling: the
    // setting keeps its value. Black is a valid colour, so 0 can be chosen.
    const QColor chosen = colourPicker ? colourPicker(colourOf(sysvar()[sv.screen_backcolor])) : QColor();
    if (!chosen.isValid())
        return;
    sysvar().set(sv.screen_backcolor, numberOf(chosen));
    refreshControls();
}

// Opens through the registry rather than building the dialog itself, so "opties" must be
// registered; init() can still refuse to show it.
void kivOpties()
{
    ui::FormRegistry::instance().openModal(QStringLiteral("opties"));
}

} // namespace orv::shell::admin
