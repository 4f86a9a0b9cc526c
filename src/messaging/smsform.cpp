/*
 * Runs the dialog that sends an SMS to a customer, and the timer that collects the gateway's
 * answers. What the user enters lives partly in the record sel and partly in sel_klant and
 * sms_code behind the key boxes; draft() gathers both for the checks and for sendSms. Choosing a
 * customer or a standard text fills sel from the database, after which the number and text can
 * still be edited. accept() checks, remembers the sender, sends and closes, while storeGsm() only
 * writes the number back to the customer. The timer does not depend on an open form.
 */
#include "messaging/smsform.h"

#include "framework/keyinput.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "schema/customers.h"
#include "schema/sms.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/sysvar.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace orv::messaging {

using namespace ui::layout;
using schema::klpx;
using session::sv;
using session::sysvar;

SmsForm::SmsForm() : Dialog(QStringLiteral("kivformsms")), sel(messagingFields())
{
    const MessagingFields& f = messagingFields();
    data::DataSession& data = session::app().data();
    setCaption(QStringLiteral("Versturen Sms-bericht"));
    // focusOn() finds controls by the names given here, and accept() and storeGsm() use those
    // names as literals, so a renamed control has to be renamed there too. The key boxes put their
    // code in sel_klant and sms_code, and on a change call the method that fetches the matching
    // row.
    build(Column {
        Form {
            {"Klant",
             Row {framework::keyBox(klpx.kl_cod, klpx.code, data, sel_klant)
                      .zeroFill(6)
                      .lookup(QStringLiteral("serklt"))
                      .filterForm(QStringLiteral("filtklant"))
                      .dataForm(QStringLiteral("klanten"))
                      .name(QStringLiteral("sel_klant"))
                      .onChange([this] { takeCustomer(); }),
                  ui::readOnlyText(f.sel_klantnaam).name(QStringLiteral("sel_klantnaam")),
                  ui::text(f.sel_gsm).editWhen(ui::EditWhen::Always).name(QStringLiteral("sel_gsm"))}},
            {"Sms",
             Row {framework::keyBox(schema::sms_message.code, schema::sms_message.tagCode, data, sms_code)
                      .with([](framework::KeyInput& k) { k.upperCase = true; })
                      .lookup(QStringLiteral("sersms"))
                      .dataForm(QStringLiteral("sms_message"))
                      .name(QStringLiteral("sms_code"))
                      .onChange([this] { takeStandardText(); }),
                  ui::readOnlyText(f.sms_titel).name(QStringLiteral("sms_titel"))}},
            {"", ui::memo(f.sms_tekst, 5).editWhen(ui::EditWhen::Always).name(QStringLiteral("sms_tekst"))},
            {"Verzender",
             ui::text(f.sel_verzender).editWhen(ui::EditWhen::Always).name(QStringLiteral("sel_verzender"))},
            {"",
             Row {ui::check(f.sel_versturen_nummerplaat, QStringLiteral("Versturen nummerplaat"))
                      .editWhen(ui::EditWhen::Always)
                      .name(QStringLiteral("sel_versturen_nummerplaat")),
                  ui::button(QStringLiteral("Wijzigen"), [this] { storeGsm(); }).name(QStringLiteral("cmdWijzigen"))}},
        },
        okCancel(),
    });
}

std::unique_ptr<ui::Binding> SmsForm::bind(const ui::FieldRef& field)
{
    // Compares addresses: the fields have to come from the one table object that messagingFields()
    // returns. They are then stored in sel; other fields go to the base class.
    if (field.table == &messagingFields())
        return bindTo(sel, field);
    return Dialog::bind(field);
}

bool SmsForm::init()
{
    const MessagingFields& f = messagingFields();
    sel_nummerplaat = text::trim(parameter(0).text());
    // This name lasts only when no customer code is passed; otherwise takeCustomer() below
    // replaces or clears it.
    sel.set(f.sel_klantnaam, parameter(1).text());
    // With a key of six, "123" becomes "000123", while a code with a letter in it stays as passed.
    // The test for empty comes first because all_of is true for an empty range, and padding would
    // then make a key of zeros.
    sel_klant = text::trim(parameter(2).text());
    // A customer code passed as a number is the six-digit key.
    if (!sel_klant.isEmpty() && std::all_of(sel_klant.begin(), sel_klant.end(), [](QChar c) { return c.isDigit(); }))
        sel_klant = sel_klant.rightJustified(klpx.kl_cod.def().width, QLatin1Char('0'));
    // The sender starts as the one that accept() last saved in the settings.
    sel.set(f.sel_verzender, text::trim(sysvar()[sv.sms_sender]));
    setCaption(QStringLiteral("Versturen Sms-bericht : ") + text::trim(parameter(1).text()) + QStringLiteral(" - ")
               + sel_nummerplaat);
    refreshControls();
    // The key was set in code here, so the lookup is called directly. With the customer known, the
    // cursor goes on to the standard text.
    if (!sel_klant.isEmpty()) {
        takeCustomer();
        focusOn(QStringLiteral("sms_code"));
    }
    return true;
}

void SmsForm::focusOn(const QString& what)
{
    if (ui::Control* c = control(what))
        focusControl(c);
}

// Looks up sel_klant and overwrites both name and number, so a number typed by hand is lost when
// the customer changes, unless storeGsm() has saved it first.
void SmsForm::takeCustomer()
{
    const MessagingFields& f = messagingFields();
    data::WorkArea& a = session::app().data().select(klpx);
    data::SavedState keep(a);
    a.setOrder(klpx.code);
    if (!sel_klant.isEmpty() && a.seek(text::padRight(sel_klant, klpx.kl_cod.def().width), true)) {
        sel.set(f.sel_klantnaam, text::trimRight(a[klpx.kl_nam]));
        sel.set(f.sel_gsm, text::trim(a[klpx.kl_gsm]));
    } else {
        // No customer: neither a name nor a number of the one before stays on the form.
        sel.set(f.sel_klantnaam, QString());
        sel.set(f.sel_gsm, QString());
    }
    refreshControls();
}

// A code that is found replaces the title and the whole message. An empty or unknown code clears
// only the title, so text already typed stays on the form.
void SmsForm::takeStandardText()
{
    const MessagingFields& f = messagingFields();
    data::WorkArea& a = session::app().data().select(schema::sms_message);
    data::SavedState keep(a);
    a.setOrder(schema::sms_message.tagCode);
    if (!sms_code.isEmpty()
        && a.seek(text::padRight(text::upper(sms_code), schema::sms_message.code.def().width), true)) {
        sel.set(f.sms_titel, text::trimRight(a[schema::sms_message.sms_omschrijving]));
        sel.set(f.sms_tekst, a[schema::sms_message.sms_message]);
    } else {
        sel.set(f.sms_titel, QString());
    }
    refreshControls();
}

// Copies what sel and the members hold at this moment. Both callers run writebuffer() first and
// stop when it fails.
SmsDraft SmsForm::draft() const
{
    const MessagingFields& f = messagingFields();
    SmsDraft d;
    d.customer = sel_klant;
    d.customerName = sel[f.sel_klantnaam];
    d.gsm = sel[f.sel_gsm];
    d.text = sel[f.sms_tekst];
    d.plate = sel_nummerplaat;
    d.sendPlate = sel[f.sel_versturen_nummerplaat];
    d.messageCode = text::trim(sms_code);
    d.messageTitle = sel[f.sms_titel];
    return d;
}

// Puts the number on the form into the customer's row without sending anything. Each failure
// returns before the row is changed.
void SmsForm::storeGsm()
{
    if (!writebuffer())
        return;
    const SmsDraft d = draft();
    if (text::trim(d.customer).isEmpty()) {
        ui::showMessage(QStringLiteral("Geleive een klant te selecteren !"), ui::MessageType::Warning);
        focusOn(QStringLiteral("sel_klant"));
        return;
    }
    if (const SmsCheck g = checkGsm(d.gsm); !g.message.isEmpty()) {
        ui::showMessage(g.message, ui::MessageType::Warning);
        focusOn(QStringLiteral("sel_gsm"));
        return;
    }
    data::WorkArea& a = session::app().data().select(klpx);
    data::SavedState keep(a);
    a.setOrder(klpx.code);
    // sel_klant may hold a code that takeCustomer() did not find, so the row is sought again; a
    // miss gives the same message as an empty code.
    if (!a.seek(text::padRight(d.customer, klpx.kl_cod.def().width), true)) {
        ui::showMessage(QStringLiteral("Geleive een klant te selecteren !"), ui::MessageType::Warning);
        focusOn(QStringLiteral("sel_klant"));
        return;
    }
    // The lock is taken just for this one field and released right after it. When another user
    // holds the row, the typed number stays on the form for a new attempt.
    if (!a.tryLock()) {
        ui::showMessage(QStringLiteral("Klant is in gebruik door een andere gebruiker"), ui::MessageType::Warning);
        return;
    }
    a.set(klpx.kl_gsm, text::trim(d.gsm));
    a.unlock();
    ui::showMessage(QStringLiteral("Klantnummer aangepast !"));
}

// Every failure returns without closing, so the draft stays on the form and can be corrected and
// sent again.
void SmsForm::accept()
{
    if (!writebuffer())
        return;
    const MessagingFields& f = messagingFields();
    const SmsDraft d = draft();
    // Trimmed once, so that the check, the comparison with the settings and the sending all work
    // with the same text.
    const QString sender = text::trim(sel[f.sel_verzender]);
    const session::Sysvar& s = sysvar();
    const SmsCheck check = checkSms(d, s[sv.sms_in], s[sv.sms_uit], sender);
    if (!check.message.isEmpty()) {
        ui::showMessage(check.message, ui::MessageType::Warning);
        // Translates the focus words of checkSms into control names. An empty word matches none of
        // them, and the cursor stays put.
        if (check.focus == u"klant")
            focusOn(QStringLiteral("sel_klant"));
        else if (check.focus == u"bericht")
            focusOn(QStringLiteral("sms_tekst"));
        else if (check.focus == u"gsm")
            focusOn(QStringLiteral("sel_gsm"));
        return;
    }
    // A changed sender becomes the new default for later forms. An empty one never gets here, as
    // checkSms refuses it. The setting is saved before the sending, so it is kept even when
    // sendSms fails.
    if (sender != text::trim(s[sv.sms_sender])) {
        sysvar().set(sv.sms_sender, sender);
        sysvar().save();
    }
    const SmsSent sent = sendSms(session::app().data(), d, s[sv.sms_uit], sender);
    if (!sent.ok) {
        ui::showMessage(sent.error, ui::MessageType::Stop);
        return;
    }
    requestClose();
}

void startSmsStatusTimer()
{
    // The static pointer allows one timer per process: later calls return at once, and a changed
    // interval does not reach a timer that already runs. With an interval of zero or less nothing
    // is created, so a later call can still start it.
    static QTimer* timer = nullptr;
    const int interval = static_cast<int>(sysvar()[sv.sms_interval].toInt());
    if (interval <= 0 || timer)
        return;
    // Owned by the application object and not by a window, so closing a form does not end the
    // polling.
    timer = new QTimer(qApp);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, [] {
        // Without an open database this turn is skipped; the timer keeps running and tries again
        // at the next one.
        if (!session::app().hasDatabase())
            return;
        // Exceptions may not travel through Qt's event loop, so an error is logged here and the
        // next turn goes on as usual.
        try {
            // The folder is read from the settings at every turn, so a change counts from the next
            // one. An empty folder makes readSmsStatus return at once.
            readSmsStatus(session::app().data(), sysvar()[sv.sms_in],
                          [](const QString& text) { ui::notice(text, 3000); });
        } catch (const std::exception& e) {
            session::logError(QString::fromUtf8(e.what()));
        }
    });
    timer->start();
}

} // namespace orv::messaging
