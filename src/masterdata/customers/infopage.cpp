// Page "Info": the visit day and interval, the closing day and the opening hours as free text, the routing,
// the identity-card number and the bank data of the customer. A Belgian account number completes the
// IBAN, BIC and bank from the bank codes, and a Belgian IBAN the account number. Beside the customer's
// name stand the identity-card button, which shows the customer of a card or starts a new one from it,
// and (with the switch PRINT_ETIKET) the address-label button.
#include "framework/codecombo.h"
#include "framework/idcard.h"
#include "masterdata/codekey.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/pages.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/ui/messages.h"
#include "routines/bank.h"
#include "routines/checks.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/codelists.h"

#include <QPushButton>
#include <QRegularExpression>

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::klpx;

// Two groups of bound controls, with the completion of the bank data hung on leaving the account
// and IBAN boxes. The card button works in two steps: readCard() keeps the holder in pending_ and
// asks the form for a new customer, and takeHolder() copies it into the record, called either from
// initValues() or by readCard() itself once a code is there.
class InfoPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;

    Node layout() override
    {
        const auto& rt = schema::rtpx;
        Form general {
            {"Bezoekdag", framework::codeList(klpx.kl_bezoek, session::lists().tdagen).allowEmpty()},
            {"Regelmaat van bezoek: om de",
             Row {ui::spinner(klpx.kl_dagen, Decimal(0), Decimal(999)), ui::label(QStringLiteral("dagen")), Stretch()}},
            {"Sluitingsdag", framework::codeList(klpx.kl_gesloten, session::lists().tdagen).allowEmpty()},
            {"Openingsuren", ui::memo(klpx.kl_infopen, 3)},
            {"Routing",
             Row {codeKey(klpx.kl_routing, rt, rt.code, QStringLiteral("serrout")).upper(),
                  codeName(klpx.kl_routing, rt, rt.code, rt.rt_oms)}},
            {"Eid nr", ui::text(klpx.kl_rvc8)},
        };
        Form bank {
            {"Rekeningnr",
             ui::text(klpx.kl_bank)
                 .name(QStringLiteral("kl_bank_info"))
                 .validate([this](const Value& v) -> Refusal {
                     // The check holds for Belgian customers only; with another kl_eeg the account
                     // is accepted as typed.
                     if (!belgian() || routines::Controle_Belgisch_Reknr(text::trim(v.text())))
                         return {};
                     // The message is shown here, so the refusal itself is silent and the user is
                     // told once.
                     ui::showMessage(QStringLiteral("Ongeldig rekeningnr"), ui::MessageType::Information);
                     return Refusal::silent();
                 })
                 .onLeave([this] { accountLeft(); })},
            {"BIC code", ui::text(klpx.kl_swift).upper()},
            {"Iban nr",
             ui::text(klpx.kl_iban)
                 .upper()
                 .validate([this](const Value& v) -> Refusal {
                     // The check returns an optional, and any value in it lets the box be left, an
                     // empty string included; ibanLeft() tests for that empty string before it
                     // writes the result.
                     if (!belgian() || routines::Controle_Belgisch_Iban(text::trim(v.text())))
                         return {};
                     ui::showMessage(QStringLiteral("Ongeldig iban nr"), ui::MessageType::Information);
                     return Refusal::silent();
                 })
                 .onLeave([this] { ibanLeft(); })},
            {"Bank", ui::text(klpx.kl_bankgeg1)},
        };
        return Row {Group {QStringLiteral("Algemene info"), general}, Group {QStringLiteral("Bankgegevens"), bank}};
    }

    std::vector<Node> headerItems() override
    {
        std::vector<Node> items;
        items.push_back(ui::button(QStringLiteral("eID"), [this] { readCard(); })
                            .name(QStringLiteral("eid"))
                            .editWhen(ui::EditWhen::Browse)
                            .configure([](ui::Control& c) {
                                c.tabStop = false; // Enter belongs to the form (a code typed while browsing)
                                if (auto* b = qobject_cast<QPushButton*>(c.widget())) {
                                    b->setFocusPolicy(Qt::NoFocus);
                                    // An auto-default button in a dialog is pressed by Enter,
                                    // which would start a card reading instead of reaching the
                                    // form.
                                    b->setAutoDefault(false);
                                    b->setToolTip(QStringLiteral("Identiteitskaart inlezen"));
                                }
                            }));
        if (form().switches().printEtiket)
            items.push_back(ui::button(QStringLiteral("Etiket"),
                                       [this] {
                                           ui::FormRegistry::instance().openModal(
                                               QStringLiteral("klanten_etiket_print"),
                                               {Value(form().code()), Value(true)});
                                       })
                                .name(QStringLiteral("etiket"))
                                .editWhen(ui::EditWhen::Browse)
                                .configure([](ui::Control& c) {
                                    if (auto* b = qobject_cast<QPushButton*>(c.widget()))
                                        b->setFocusPolicy(Qt::NoFocus);
                                }));
        return items;
    }

    void initValues() override
    {
        if (pending_)
            takeHolder();
    }

private:
    // Reads the record at each call, so the answer follows a change of kl_eeg; an empty one counts
    // as not Belgian.
    [[nodiscard]] bool belgian() const { return text::trim(form().record()[klpx.kl_eeg]) == QLatin1String("BE"); }

    // The bank data of the record, completed by the shared bank rules and written back.
    template <class Complete> void completeBank(Complete complete)
    {
        data::Record& r = form().record();
        // The rules work on trimmed copies, filled in the order account, IBAN, BIC, bank. The
        // record is written only when complete() returns true; otherwise all four fields stay
        // untouched.
        routines::BankData d {text::trim(r[klpx.kl_bank]), text::trim(r[klpx.kl_iban]), text::trim(r[klpx.kl_swift]),
                              text::trim(r[klpx.kl_bankgeg1])};
        if (complete(d)) {
            r.set(klpx.kl_bank, d.account);
            r.set(klpx.kl_iban, d.iban);
            r.set(klpx.kl_swift, d.bic);
            r.set(klpx.kl_bankgeg1, d.bank);
        }
    }

    void accountLeft()
    {
        // An emptied account completes nothing, so the IBAN, BIC and bank already in the record
        // stay.
        if (!text::trim(form().record()[klpx.kl_bank]).isEmpty())
            completeBank([this](routines::BankData& d) {
                return routines::completeFromAccount(form().dataSession(), d, belgian());
            });
        form().refreshControls();
    }

    void ibanLeft()
    {
        if (belgian()) {
            // The laid-out IBAN goes into the record before completeBank(), which reads the record
            // afresh and so passes the laid-out form to the shared rules.
            const QString iban = text::trim(form().record()[klpx.kl_iban]);
            if (auto laidOut = routines::Controle_Belgisch_Iban(iban); laidOut && !laidOut->isEmpty())
                form().record().set(klpx.kl_iban, *laidOut);
        }
        completeBank(
            [this](routines::BankData& d) { return routines::completeFromIban(form().dataSession(), d, belgian()); });
        if (ui::Control* c = form().control(QStringLiteral("kl_iban")))
            c->load();
        form().refreshControls();
    }

    // The identity card: the customer with its national number, else a new customer from the card.
    void readCard()
    {
        std::unique_ptr<os::CardReaders> all
            = framework::IdCardButton::readers ? framework::IdCardButton::readers() : nullptr;
        if (!all) {
            ui::showMessage(QStringLiteral("Kaartlezersoftware is niet geinstalleerd"), ui::MessageType::Information);
            return;
        }
        const os::IdentityRead r = os::readIdentity(*all);
        switch (r.status) {
        case os::IdentityRead::Status::NoReader:
            ui::showMessage(QStringLiteral("Geen kaartlezer gevonden"), ui::MessageType::Information);
            return;
        case os::IdentityRead::Status::NoCard:
        case os::IdentityRead::Status::NoHolder:
            ui::showMessage(QStringLiteral("Geen kaart gevonden"), ui::MessageType::Information);
            return;
        case os::IdentityRead::Status::Ok:
            break;
        }
        // A card without a national number must stop here: customerWith() compares trimmed texts,
        // so an empty number would match the first customer whose kl_rvc8 is blank.
        const QString national = text::trim(r.holder.nationalIdNumber);
        if (national.isEmpty()) {
            ui::showMessage(QStringLiteral("Geen kaart gevonden"), ui::MessageType::Information);
            return;
        }
        ui::notice(QStringLiteral("Bezig met zoeken id ..."));
        const QString code = customerWith(national);
        if (!code.isEmpty()) {
            form().goTo(code);
            ui::notice(QString());
            return;
        }
        ui::notice(QString());
        // The holder is stored before nvnew(), so that initValues() finds it if it runs during
        // that call. If the form still waits for a code afterwards, the holder stays pending until
        // initValues() runs.
        pending_ = r.holder;
        form().nvnew();
        // A code drawn at once was accepted already: the card's data go in now.
        if (pending_ && form().state() != ui::FormState::Browse && !form().code().isEmpty())
            takeHolder();
        // Back in Browse no new customer is being entered; the holder is dropped, or the next
        // customer entered by hand would get this card's name and address.
        if (form().state() == ui::FormState::Browse)
            pending_.reset();
        form().refreshControls();
    }

    // Walks the customer file to the first trimmed kl_rvc8 equal to the number and returns that
    // customer's code, or an empty string when none matches. It uses a session of its own on the
    // same database, so the walk does not move the form's current record.
    [[nodiscard]] QString customerWith(const QString& national) const
    {
        data::DataSession s(form().dataSession().databasePtr());
        auto& a = s.select(klpx);
        for (a.goTop(); !a.eof(); a.skip())
            if (text::trim(a[klpx.kl_rvc8]) == national)
                return text::trim(a[klpx.kl_cod]);
        return {};
    }

    // Needs a pending holder; both callers test for one first. It copies the holder out and clears
    // pending_ before writing, so one card fills one record.
    void takeHolder()
    {
        const os::IdentityHolder h = *pending_;
        pending_.reset();
        data::Record& rec = form().record();
        // Last name first, in capitals: "Peeters" and "An" become "PEETERS AN". The outer trim
        // removes the joining space when one of the two is missing.
        const QString name
            = text::upper(text::trim(text::trim(h.lastName) + QLatin1Char(' ') + text::trim(h.firstName)));
        rec.set(klpx.kl_nam, name);
        rec.set(klpx.kl_opv, name);
        rec.set(klpx.kl_str, text::upper(text::trim(h.address.streetAndNumber)));
        rec.set(klpx.kl_pnr, text::trim(h.address.postcode));
        rec.set(klpx.kl_wpl, text::upper(text::trim(h.address.city)));
        // This is the field customerWith() searches, so once the customer is saved the same card
        // leads back to it.
        rec.set(klpx.kl_rvc8, text::trim(h.nationalIdNumber));
        form().refreshControls();
    }

    // The card holder waiting for a new record; set only by readCard(), and emptied when it is
    // used or when no new customer is started.
    std::optional<os::IdentityHolder> pending_;
};

} // namespace

std::unique_ptr<CustomerPage> makeInfoPage(CustomerForm& form)
{
    return std::make_unique<InfoPage>(form);
}

} // namespace orv::masterdata::customers
