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
                 .validate([this](const Value& v) {
                     if (!belgian() || routines::Controle_Belgisch_Reknr(text::trim(v.text())))
                         return QString();
                     ui::showMessage(QStringLiteral("Ongeldig rekeningnr"), ui::MessageType::Information);
                     return QStringLiteral("-1");
                 })
                 .onLeave([this] { accountLeft(); })},
            {"BIC code", ui::text(klpx.kl_swift).upper()},
            {"Iban nr",
             ui::text(klpx.kl_iban)
                 .upper()
                 .validate([this](const Value& v) {
                     if (!belgian() || routines::Controle_Belgisch_Iban(text::trim(v.text())))
                         return QString();
                     ui::showMessage(QStringLiteral("Ongeldig iban nr"), ui::MessageType::Information);
                     return QStringLiteral("-1");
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
                            .editState(1)
                            .configure([](ui::Control& c) {
                                if (auto* b = qobject_cast<QPushButton*>(c.widget())) {
                                    b->setFocusPolicy(Qt::NoFocus);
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
                                .editState(1)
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
    [[nodiscard]] bool belgian() const { return text::trim(form().record()[klpx.kl_eeg]) == QLatin1String("BE"); }

    void fillEmpty(const data::TextField& f, const QString& value)
    {
        if (text::trim(form().record()[f]).isEmpty())
            form().record().set(f, value);
    }

    // The bank of the first three digits of an account number; false when the bank codes do not know them.
    bool bankOf(const QString& digits, QString& bicCode, QString& name)
    {
        data::DataSession s(form().dataSession().databasePtr());
        auto& b = s.select(schema::bic);
        b.setOrder(schema::bic.nr);
        if (digits.size() < 3 || !b.seek(digits.left(3), true))
            return false;
        bicCode = text::trim(b[schema::bic.bi_code]);
        name = text::trim(b[schema::bic.bi_bank]);
        return true;
    }

    void accountLeft()
    {
        const QString account = text::trim(form().record()[klpx.kl_bank]);
        if (belgian() && !account.isEmpty() && text::trim(form().record()[klpx.kl_iban]).isEmpty()) {
            const QString iban = routines::Reknr_to_Iban(QStringLiteral("BE"), account);
            QString bicCode, name;
            QString digits = account;
            digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
            if (bankOf(digits, bicCode, name)) {
                fillEmpty(klpx.kl_swift, bicCode);
                fillEmpty(klpx.kl_bankgeg1, name);
                fillEmpty(klpx.kl_iban, iban);
            }
        }
        form().refreshControls();
    }

    void ibanLeft()
    {
        QString iban = text::trim(form().record()[klpx.kl_iban]);
        if (belgian()) {
            if (auto laidOut = routines::Controle_Belgisch_Iban(iban); laidOut && !laidOut->isEmpty()) {
                iban = *laidOut;
                form().record().set(klpx.kl_iban, iban);
            }
        }
        if (iban.toUpper().startsWith(QLatin1String("BE"))) {
            fillEmpty(klpx.kl_bank, routines::Iban_to_Reknr(iban));
            QString bicCode, name;
            if (belgian() && bankOf(iban.mid(5, 3), bicCode, name)) {
                fillEmpty(klpx.kl_swift, bicCode);
                fillEmpty(klpx.kl_bankgeg1, name);
            }
        }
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
        pending_ = r.holder;
        form().nvnew();
        // A code drawn at once was accepted already: the card's data go in now.
        if (pending_ && form().status() != 1 && !form().code().isEmpty())
            takeHolder();
        if (form().status() == 1)
            pending_.reset();
        form().refreshControls();
    }

    [[nodiscard]] QString customerWith(const QString& national) const
    {
        data::DataSession s(form().dataSession().databasePtr());
        auto& a = s.select(klpx);
        for (a.goTop(); !a.eof(); a.skip())
            if (text::trim(a[klpx.kl_rvc8]) == national)
                return text::trim(a[klpx.kl_cod]);
        return {};
    }

    void takeHolder()
    {
        const os::IdentityHolder h = *pending_;
        pending_.reset();
        data::Record& rec = form().record();
        const QString name
            = text::upper(text::trim(text::trim(h.lastName) + QLatin1Char(' ') + text::trim(h.firstName)));
        rec.set(klpx.kl_nam, name);
        rec.set(klpx.kl_opv, name);
        rec.set(klpx.kl_str, text::upper(text::trim(h.address.streetAndNumber)));
        rec.set(klpx.kl_pnr, text::trim(h.address.postcode));
        rec.set(klpx.kl_wpl, text::upper(text::trim(h.address.city)));
        rec.set(klpx.kl_rvc8, text::trim(h.nationalIdNumber));
        form().refreshControls();
    }

    std::optional<os::IdentityHolder> pending_;
};

} // namespace

std::unique_ptr<CustomerPage> makeInfoPage(CustomerForm& form)
{
    return std::make_unique<InfoPage>(form);
}

} // namespace orv::masterdata::customers
