/*
 * Lets the user write a message and hands it to the message store. The controls are bound to the
 * fields of `sel`, a record in memory, so nothing is stored while the user types. init() fills in
 * the recipient and subject given by the caller, and accept() checks the time, completes the start
 * of a repeated message and passes everything on in one call.
 */
#include "messaging/senddialog.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "routines/messagestore.h"
#include "schema/shell.h"
#include "session/app.h"

#include <QRegularExpression>

namespace orv::messaging {

using namespace ui::layout;

namespace {

// Reads the users one by one and compares without regard to case or surrounding blanks in the
// stored name: a stored "Jan  " matches "jan". The name passed in has to be trimmed already. Each
// check runs the query again.
bool knownUser(const QString& name)
{
    data::Query q(session::app().database());
    auto u = q.from(schema::users);
    q.select(u.col(schema::users.us_naam));
    auto rows = q.run(QStringLiteral("berichten_users"));
    for (rows->goTop(); !rows->eof(); rows->skip())
        if (text::trim(rows->current()[schema::users.us_naam]).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

SendDialog::SendDialog() : Dialog(QStringLiteral("kivberichtenstuur")), sel(messagingFields())
{
    const MessagingFields& f = messagingFields();
    setCaption(QStringLiteral("Verstuur een bericht"));
    build(Column {
        Pages {
            Page(QStringLiteral("Bericht"),
                 Form {
                     {"Aan",
                      ui::text(f.aan)
                          .editWhen(ui::EditWhen::Always)
                          .name(QStringLiteral("txtAan"))
                          .validate([](const Value& v) {
                              // An empty recipient is accepted because it addresses every user;
                              // only a name that is filled in has to exist.
                              const QString name = text::trim(v.text());
                              return name.isEmpty() || knownUser(name)
                                  ? Refusal()
                                  : Refusal::because(QStringLiteral("Gebruiker niet gevonden"));
                          })},
                     {"Onderwerp",
                      ui::text(f.onderwerp).editWhen(ui::EditWhen::Always).name(QStringLiteral("txtOnderwerp"))},
                     {"Bericht",
                      ui::memo(f.bericht, 5).editWhen(ui::EditWhen::Always).name(QStringLiteral("txtBericht"))},
                 }),
            Page(QStringLiteral("Instellingen"),
                 Form {
                     {"Datum",
                      Row {ui::date(f.levdat).editWhen(ui::EditWhen::Always).name(QStringLiteral("txtDatum")),
                           ui::text(f.levuur).editWhen(ui::EditWhen::Always).name(QStringLiteral("txtUur"))}},
                     {"Herhalen iedere",
                      Row {ui::spinner(f.maanden, Decimal(0), Decimal(99))
                               .editWhen(ui::EditWhen::Always)
                               .name(QStringLiteral("spnMaanden")),
                           ui::label(QStringLiteral("maand   en")),
                           ui::spinner(f.dagen, Decimal(0), Decimal(99))
                               .editWhen(ui::EditWhen::Always)
                               .name(QStringLiteral("spnDagen")),
                           ui::label(QStringLiteral("dagen"))}},
                 }),
        },
        okCancel(),
    });
    buttons()->ok()->setText(QStringLiteral("Verzenden"));
}

// Recognises the dialog's own fields by the address of their table, so messagingFields() has to
// return the same object on every call. Other fields go to the base class.
std::unique_ptr<ui::Binding> SendDialog::bind(const ui::FieldRef& field)
{
    if (field.table == &messagingFields())
        return bindTo(sel, field);
    return Dialog::bind(field);
}

// Parameter 0 is the recipient and parameter 1 the subject. The controls are refreshed after both
// are set, since they would otherwise not show the new values. With a recipient given, typing
// starts in the message text.
bool SendDialog::init()
{
    const MessagingFields& f = messagingFields();
    sel.set(f.aan, parameter(0).text());
    sel.set(f.onderwerp, parameter(1).text());
    refreshControls();
    if (!parameter(0).text().isEmpty())
        focusControl(control(QStringLiteral("txtBericht")));
    return true;
}

// A wrong time leaves the dialog open with the entries intact and the cursor in the time box;
// nothing has been sent at that point.
void SendDialog::accept()
{
    const MessagingFields& f = messagingFields();
    QString time = text::trim(sel[f.levuur]);
    // Needs two digits on both sides: "09:30" and "23:59" pass, "9:30" and "24:00" do not. An
    // empty time is allowed.
    if (!time.isEmpty()
        && !QRegularExpression(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$")).match(time).hasMatch()) {
        ui::showMessage(QStringLiteral("Ongeldig uur (uu:mm)"), ui::MessageType::Warning);
        focusControl(control(QStringLiteral("txtUur")));
        return;
    }
    QDate date = sel[f.levdat];
    const int months = static_cast<int>(Decimal(sel[f.maanden]).toInt());
    const int days = static_cast<int>(Decimal(sel[f.dagen]).toInt());
    // A repetition needs a moment to count from. With 1 month, no date and no time, the message
    // starts today at "00:00"; a date or time that was entered is kept. Without a repetition, an
    // empty date or time is passed on as it is.
    if (months > 0 || days > 0) {
        if (!date.isValid())
            date = clock::today();
        if (time.isEmpty())
            time = QStringLiteral("00:00");
    }
    // The recipient is trimmed, as it was for the check on the user name; the subject and the text
    // go out exactly as typed.
    routines::messageStore().zendbericht(session::app().userName, text::trim(sel[f.aan]), sel[f.onderwerp],
                                         sel[f.bericht], date, time, months, days);
    requestClose();
}

} // namespace orv::messaging
