// Page "Gegevens": name, address, VAT number, phones, language, currency, kind and status of the
// customer, its dates, and the online check of its VAT number when the firm uses that service.
#include "controls/postcode.h"
#include "framework/codecombo.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/lists.h"
#include "masterdata/customers/pages.h"
#include "masterdata/customers/rules.h"
#include "masterdata/customers/vatlog.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"
#include "routines/checks.h"
#include "routines/records.h"
#include "routines/vatservice.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/sysvar.h"

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::klpx;

// The form's fields with the small rules that tie them together: handlers write derived values
// into the customer's record, and refreshControls then brings them to the boxes. The handlers
// capture the page itself, so the page has to live as long as the controls built from its layout.
class GeneralPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;

    Node layout() override
    {
        CustomerForm& f = form();
        const auto& sv = session::sv;
        const bool vatService = session::sysvar()[sv.optie_vatservice];
        // The log needs both settings: with the service off, the log setting alone shows no
        // button.
        const bool vatLog = vatService && session::sysvar()[sv.optie_vatservice_log];
        // Passed on as a function, so the controls hold the condition and not an answer taken
        // while the page is built. Fields without it (title, GSM, website, bank number, info) are
        // not tied to where the customer is kept.
        auto free = [] { return !CustomerForm::keptElsewhere(); };
        // Takes a copy of the condition, since the control keeps it after layout() has returned.
        // The setting adreslower turns the forced capitals off.
        auto address = [free](const data::TextField& field) {
            return ui::text(field).editOnlyIf(free).configure([](ui::Control& c) {
                if (auto* t = dynamic_cast<ui::TextBox*>(&c))
                    t->upperCase = !session::sysvar()[session::sv.adreslower];
            });
        };
        data::DataSession& s = f.dataSession();

        Form left {
            {"Opvraag", ui::text(klpx.kl_opv).upper().editOnlyIf(free).onLeave([this] { lookupNameLeft(); })},
            {"Naam", ui::text(klpx.kl_nam).upper().editOnlyIf(free).onChange([this] { nameChanged(); }).onLeave([this] {
                 form().refreshControls();
             })},
            {"Naam 2", ui::text(klpx.kl_nam2).upper().editOnlyIf(free)},
            {"Titel",
             ui::combo(klpx.kl_titel, tableItems(s, schema::titels, schema::titels.ti_omn, schema::titels.ti_cod, true))
                 .allowEmpty()},
            {"Adres", address(klpx.kl_str)},
        };
        if (session::sysvar()[sv.klant_straat2])
            addRow(left, "Adres 2", address(klpx.kl_str2));
        addRow(left, "Postnr", controls::postalCode(klpx.kl_pnr, klpx.kl_wpl, {ui::EditWhen::Edit, free, false}));
        addRow(left, "Land",
               Row {ui::combo(klpx.kl_lnd, tableItems(s, schema::ldpx, schema::ldpx.ld_oms, schema::ldpx.ld_cod, true))
                        .allowEmpty()
                        .editOnlyIf(free)
                        .onChange([this] { countryChosen(); }),
                    ui::readOnlyText(klpx.kl_eeg)});
        addRow(left, "Taal", framework::codeList(klpx.kl_t, session::lists().talen).editOnlyIf(free));
        // The refusal is silent because the check reports its own reason through the callbacks set
        // in vatNumberValid; a message here would be a second one.
        addRow(
            left, "BTW Nr",
            ui::text(klpx.kl_nbtw)
                .upper()
                .editOnlyIf(free)
                .name(QStringLiteral("Btwnr"))
                .validate([this](const Value& v) { return vatNumberValid(v.text()) ? Refusal() : Refusal::silent(); }));
        if (vatService) {
            // Only the pointer is captured, so the text given must outlive the controls, as the
            // string literals below do.
            auto tip = [](const char* text) {
                return [text](ui::Control& c) {
                    if (c.widget()) {
                        c.widget()->setToolTip(QString::fromUtf8(text));
                        c.widget()->setFocusPolicy(Qt::NoFocus); // the Tab key passes it
                    }
                };
            };
            // The values match the results of the online check, which checkOnline stores as they
            // come: a 2 shows as "Geldig", a 3 as "Ongeldig", a 0 as blank. Status and date are
            // read-only because that check fills them, while the button works in every state of
            // the form.
            Row status {
                ui::combo(klpx.kl_rvn2,
                          {{QString(), Value(Decimal(0))},
                           {QStringLiteral("Niet Gecontroleerd"), Value(Decimal(1))},
                           {QStringLiteral("Geldig"), Value(Decimal(2))},
                           {QStringLiteral("Ongeldig"), Value(Decimal(3))}})
                    .name(QStringLiteral("cbxStatusOndernemingsnummer"))
                    .readOnly(),
                ui::date(klpx.kl_rvdat2).readOnly(),
                ui::button(QStringLiteral("Controleer"), [this] { checkOnline(); })
                    .name(QStringLiteral("btnVatService"))
                    .editWhen(ui::EditWhen::Always)
                    .configure(tip("Controleer ondernemingsnummer")),
            };
            if (vatLog)
                status.children.push_back(ui::button(QStringLiteral("L"), [this] { exportVatLog(form()); })
                                              .name(QStringLiteral("btnVatLog"))
                                              .editWhen(ui::EditWhen::Always)
                                              .configure(tip("Log controle btw-nummers")));
            addRow(left, "Status", status);
        }

        Form right {
            {"Telefoon", phones(klpx.kl_tel).editOnlyIf(free)},
            {"Fax", phones(klpx.kl_fax).editOnlyIf(free)},
            {"GSM", ui::text(klpx.kl_gsm)},
            {"E-Mail", ui::hyperlink(klpx.kl_email).editOnlyIf(free).onChange([this] { emailChanged(); })},
            {"Website", ui::hyperlink(klpx.kl_website)},
            {"Munt",
             ui::combo(klpx.kl_mnt, tableItems(s, schema::mntpx, schema::mntpx.mt_munt, schema::mntpx.mt_cod, false))
                 .editOnlyIf(free)},
            {"Banknr", ui::text(klpx.kl_bank)},
            {"Soort", framework::codeList(klpx.kl_srt, session::lists().tKlantSoort).allowEmpty().editOnlyIf(free)},
            {"Info", ui::text(klpx.kl_rvc4)},
            {"Status",
             framework::codeList(klpx.kl_klstatus, session::lists().tklstatus)

                 .editOnlyIf(free)
                 .name(QStringLiteral("kl_klstatus"))},
            {"Creatie", ui::date(klpx.kl_datc).readOnly()},
            {"Wijziging", Row {ui::date(klpx.kl_datw).readOnly(), ui::text(klpx.kl_userw).readOnly()}},
            {"Verkoop", ui::date(klpx.kl_datv).readOnly()},
        };
        // The stretch takes the spare height, so the two columns stay at the top.
        return Column {Row {left, right}, Stretch()};
    }

private:
    // A box of two lines for phone numbers.
    static ui::ControlSpec phones(const data::TextField& field)
    {
        // The height is capped at two text lines plus 16 pixels for the edges: with a line spacing
        // of 15 that is 46.
        return ui::memo(field, 2).configure([](ui::Control& c) {
            if (QWidget* w = c.widget())
                w->setMaximumHeight(w->fontMetrics().lineSpacing() * 2 + 16);
        });
    }

    // Label and control are paired by their position, so both lists must grow together. Rows
    // appear in the order of the calls, which is why the optional ones are added between the fixed
    // ones.
    static void addRow(Form& form, const char* label, Node node)
    {
        form.labels.push_back(QString::fromUtf8(label));
        form.children.push_back(std::move(node));
    }

    // The handlers that fill in fields test this first: in a search the boxes hold search terms,
    // and these must not spill over into other fields.
    bool editing() const { return form().state() == ui::FormState::Edit && !form().searching(); }

    // Proposes the lookup name as the name, but only while the name is blank, so a name already
    // typed is kept. It sets kl_namext as well, just as nameChanged does for a typed name.
    void lookupNameLeft()
    {
        data::Record& r = form().record();
        if (editing() && text::trim(r[klpx.kl_nam]).isEmpty()) {
            r.set(klpx.kl_nam, r[klpx.kl_opv]);
            r.set(klpx.kl_namext, r[klpx.kl_opv]);
            form().refreshControls();
        }
    }

    // kl_namext follows each change of the name and loses what it held. The boxes are not
    // refreshed here but when the name box is left.
    void nameChanged()
    {
        if (!editing())
            return;
        form().record().set(klpx.kl_namext, form().record()[klpx.kl_nam]);
    }

    // Copies the address only into a blank kl_email_rappels. Once that field is filled, a later
    // change of the e-mail address leaves it alone.
    void emailChanged()
    {
        data::Record& r = form().record();
        if (editing() && text::trim(r[klpx.kl_email_rappels]).isEmpty()) {
            r.set(klpx.kl_email_rappels, r[klpx.kl_email]);
            form().refreshControls();
        }
    }

    // Derives kl_eeg from the country by looking up ld_btw in the country table. Both VAT checks
    // read kl_eeg, so the country has to be chosen before a number can be checked against it.
    void countryChosen()
    {
        if (!editing())
            return;
        data::Record& r = form().record();
        const QString country = text::trim(r[klpx.kl_lnd]);
        QString prefix;
        // Without a country the lookup is skipped and the prefix stays empty, which clears the one
        // left by the country before.
        if (!country.isEmpty())
            prefix = routines::GetDataField(form().dataSession(), QStringLiteral("ldpx"), QStringLiteral("ldcod"),
                                            Value(country), QStringLiteral("ld_btw"))
                         .text();
        r.set(klpx.kl_eeg, text::trim(prefix));
        form().refreshControls();
    }

    // Checks the number as passed in by the box, together with the prefix and customer code from
    // the record.
    bool vatNumberValid(const QString& number) const
    {
        // Search terms need not be complete VAT numbers, so they pass unchecked.
        if (form().searching())
            return true;
        routines::CustomerChecks checks = customerChecks(form().dataSession());
        checks.language = session::app().language;
        // The check gives its time in seconds and the notice takes milliseconds: 3 becomes 3000.
        checks.notice = [](const QString& text, int seconds) { ui::notice(text, seconds * 1000); };
        checks.message = [](const QString& text) { ui::showMessage(text, ui::MessageType::Information); };
        return routines::ControleBTW(form().record()[klpx.kl_eeg], number, form().record()[klpx.kl_cod], false, checks);
    }

    // Asks the service about the number in the record, shows the answer, and keeps it only when
    // the customer is being edited.
    void checkOnline()
    {
        if (!session::sysvar()[session::sv.optie_vatservice])
            return;
        CustomerForm& f = form();
        data::Record& r = f.record();
        QString message;
        const int status = routines::CheckVatService(f.dataSession(), r[klpx.kl_eeg], r[klpx.kl_nbtw], &message,
                                                     text::trim(r[klpx.kl_cod]));
        const QString caption = QStringLiteral("Controle ondernemingsnummer");
        // Results 1 (not checked) and 3 (invalid) show as a stop message, 2 (valid) as
        // information. Another result shows nothing.
        if (status == 1 || status == 3)
            ui::showMessage(message, ui::MessageType::Stop, caption);
        else if (status == 2)
            ui::showMessage(message, ui::MessageType::Information, caption);
        // The button also works while the customer is only being viewed. The message then appears,
        // but the record stays unchanged.
        if (f.state() == ui::FormState::Edit) {
            r.set(klpx.kl_rvn2, Decimal(status));
            r.set(klpx.kl_rvdat2, clock::today());
            f.refreshControls();
        }
    }
};

} // namespace

// The class is local to this file, so other code gets the page through this function, as a plain
// CustomerPage owned by the caller.
std::unique_ptr<CustomerPage> makeGeneralPage(CustomerForm& form)
{
    return std::make_unique<GeneralPage>(form);
}

} // namespace orv::masterdata::customers
