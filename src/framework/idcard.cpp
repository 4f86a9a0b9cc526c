/*
 * Turns a click on the eID button into a customer code in the key box. The click obtains the card
 * readers, reads the holder and keeps it, then hands it either to the handler set on the button or
 * to the default routine. That routine looks for a customer with the card's national number. When
 * it finds none, it draws an unused code from the key's series, stores a new row and lets the
 * key's data form complete it. An empty code coming back means there is nothing to put into the
 * key.
 */
#include "framework/idcard.h"

#include "framework/dataform.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/script/data_context.h"
#include "platform/ui/messages.h"
#include "schema/customers.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QLineEdit>

namespace orv::framework {

// Emptying this function is allowed: `read` tests it before the call and then reports missing card
// reader software, as it does when the function returns null.
std::function<std::unique_ptr<os::CardReaders>()> IdCardButton::readers = [] { return os::smartCardReaders(); };

namespace {
const QString kTryAgain = QStringLiteral("Probeer opnieuw");
}

IdCardButton::IdCardButton(KeyInput& key, QWidget* parent) : QPushButton(QStringLiteral("eID"), parent), key_(&key)
{
    setObjectName(QStringLiteral("eid"));
    // A click leaves the keyboard focus where it was, so the user's place in the form is not lost.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("Identiteitskaart inlezen"));
    setAutoDefault(false);
    setFixedWidth(fontMetrics().horizontalAdvance(text()) + 20);
    QObject::connect(this, &QPushButton::clicked, this, [this] { read(); });
}

// Each failure shows its message and returns before `holder` is touched, so after a failed read it
// still has the holder of an earlier card, if there was one.
void IdCardButton::read()
{
    std::unique_ptr<os::CardReaders> all = readers ? readers() : nullptr;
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
        ui::showMessage(QStringLiteral("Geen kaart gevonden"), ui::MessageType::Information);
        return;
    case os::IdentityRead::Status::NoHolder:
        ui::showMessage(kTryAgain, ui::MessageType::Information);
        return;
    case os::IdentityRead::Status::Ok:
        break;
    }
    holder = r.holder;
    ui::notice(QStringLiteral("Bezig met inlezen id ..."));
    // A handler replaces the default entirely: no customer is looked up or created and the key is
    // not set here.
    if (verwerkid) {
        verwerkid(*holder);
    } else {
        const QString code = findOrCreateCustomer(*key_, *holder);
        if (!code.isEmpty() && key_->editable())
            key_->setKeyAndConfirm(code);
    }
    ui::notice(QStringLiteral("Id ingelezen ..."), 1500);
    key_->refresh();
}

QString findOrCreateCustomer(KeyInput& key, const os::IdentityHolder& holder)
{
    const QString national = text::trim(holder.nationalIdNumber);
    if (national.isEmpty()) {
        // An empty number would match every customer that has none.
        ui::showMessage(kTryAgain, ui::MessageType::Information);
        return {};
    }
    const schema::Klpx& k = schema::klpx;
    session::App& app = session::app();
    data::DataSession s(app.databasePtr());
    auto& a = s.select(k);
    {
        // The number reaches the filter as a variable, not as part of the expression text, so no
        // character in it can change the expression.
        auto context = std::make_shared<script::DataContext>(s);
        context->setVariable(QStringLiteral("m_rvc8"), national);
        // The inner block bounds the filter's life: the state is put back at its end, before the
        // code search below, which must see all customers and not just those with this number.
        data::SavedState keep(a);
        a.setFilter(script::makeFilter(a, QStringLiteral("alltrim(kl_rvc8) == m_rvc8"), context));
        a.goTop();
        if (!a.eof())
            return text::trimRight(a[k.kl_cod]);
    }
    // Without a series or a drawing function the routine can only look up, never create.
    if (key.series.isEmpty() || !KeyInput::drawNumber) {
        ui::showMessage(QStringLiteral("Geen klant met dit rijksregisternummer"), ui::MessageType::Information);
        return {};
    }
    // The series may stand below codes that exist: draw again while a row holds the code, deleted rows too.
    QString code;
    s.setShowDeleted(true);
    a.setOrder(k.code);
    // If the first two codes drawn are taken and the third is free, the third pass breaks with
    // that one. A taken code is cleared, so 1000 taken codes in a row end with an empty code and
    // no customer is made.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        code = KeyInput::drawNumber(key.series, 6);
        if (code.isEmpty() || !a.seek(code, true))
            break;
        code.clear();
    }
    s.setShowDeleted(false);
    if (code.isEmpty())
        return {};
    data::Record row(k);
    // Only the last name is upper-cased; the first name keeps the card's spelling.
    const QString name = text::upper(text::trim(holder.lastName)) + QLatin1Char(' ') + text::trim(holder.firstName);
    row.set(k.kl_cod, code);
    row.set(k.kl_nam, name);
    row.set(k.kl_opv, name);
    row.set(k.kl_str, text::upper(text::trim(holder.address.streetAndNumber)));
    row.set(k.kl_pnr, text::trim(holder.address.postcode));
    row.set(k.kl_wpl, text::upper(text::trim(holder.address.city)));
    row.set(k.kl_rvc8, national);
    row.set(k.kl_datc, clock::today());
    row.set(k.kl_datw, clock::today());
    row.set(k.kl_mnt, session::msys()[session::ms.ms_munt]);
    row.set(k.kl_lnd, QStringLiteral("000020"));
    row.set(k.kl_eeg, QStringLiteral("BE"));
    row.set(k.kl_t, QStringLiteral("N"));
    row.set(k.kl_prijsgroep, session::msys()[session::ms.ms_klprgroep]);
    row.set(k.kl_cop, session::msys()[session::ms.ms_klcop]);
    row.set(k.kl_klstatus, QStringLiteral("G"));
    row.set(k.kl_srt, session::sysvar()[session::sv.srtklt]);
    row.set(k.kl_typ, session::sysvar()[session::sv.typklt]);
    row.set(k.kl_bvw, session::sysvar()[session::sv.bvwklt]);
    row.set(k.kl_agt, session::sysvar()[session::sv.klant_agent]);
    // Stored at once: the code is taken for good, also when the user then leaves the customer form.
    a.appendRecord(row);
    if (key.dataform.isEmpty())
        return code;
    // The caller gets what the form returns, not the code drawn above; when that is empty, the key
    // box stays unchanged although the row exists.
    const Value r = ui::FormRegistry::instance().openModal(
        key.dataform, {Value(code), Value(true), Value(false), Value(false), Value(true)});
    return text::trimRight(r.text());
}

} // namespace orv::framework
