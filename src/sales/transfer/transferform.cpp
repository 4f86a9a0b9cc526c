/*
 * Asks for a range of invoice numbers and a range of credit-note numbers and starts the transfer
 * with them on OK. The four boxes are bound by reference to the form's own strings, which accept()
 * passes on as they stand, so it relies on the run to handle empty or reversed ranges. One flag,
 * fixed at construction, picks the caption, the labels and the rules of the transfer. Boxes and
 * transfer share the one data session that the form owns.
 */
#include "sales/transfer/transferform.h"

#include "framework/keyinput.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"
#include "sales/transfer/transfer.h"
#include "schema/sales.h"
#include "session/app.h"

namespace orv::sales {

using namespace ui::layout;
using framework::keyBox;
using schema::f_hfpx;

TransferForm::TransferForm(bool older)
    : Dialog(older ? QStringLiteral("updboekold") : QStringLiteral("updboek")), older_(older)
{
    const QString caption = older ? QStringLiteral("Overdracht dokumenten naar boekhouding")
                                  : QStringLiteral("Overdracht naar boekhouding");
    setCaption(caption);
    setMinimumWidth(fontMetrics().horizontalAdvance(caption) * 2);
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    // The boxes take existing documents of their kind only; F2 lists those documents.
    auto number = [this](QString& value, const data::Tag& kind, const char* letter, const char* name) {
        return keyBox(f_hfpx.hf_nr, kind, *session_, value)
            .zeroFill(8)
            .lookup(QStringLiteral("serfact"))
            .with([letter](framework::KeyInput& k) {
                k.upperCase = true;
                k.tableGroepOpzform = [letter] { return QString::fromLatin1(letter); };
                // The kind's letter keeps the two ranges apart: "K" gives the filter hf_doc = 'K'.
                // The lambdas copy only the pointer, which stays good after the constructor
                // because it points to a string literal.
                k.filter = QStringLiteral("hf_doc = '%1'").arg(QLatin1StringView(letter));
            })
            .name(QString::fromLatin1(name));
    };
    const char* labels[2][4] = {{"Van nr faktuur", "Tot nr faktuur", "Van nr creditnota", "Tot nr creditnota"},
                                {"Van nr. faktuur ", "Tot nr faktuur", "Van nr kredietnota", "Tot nr kredietnota"}};
    const auto& label = labels[older ? 1 : 0];
    build(Column {
        Form {
            {label[0], number(invoiceFrom_, f_hfpx.FactNr, "F", "vanfak")},
            {label[1], number(invoiceTo_, f_hfpx.FactNr, "F", "totfak")},
            {label[2], number(creditFrom_, f_hfpx.Krediet, "K", "vankn")},
            {label[3], number(creditTo_, f_hfpx.Krediet, "K", "totkn")},
        },
        okCancel(),
    });
}

TransferForm::~TransferForm() = default;

bool TransferForm::init()
{
    if (!older_ && ui::FormRegistry::instance().isOpen(QStringLiteral("factuur"))) {
        ui::showMessage(QStringLiteral("sluit eerst het factuurscherm af"), ui::MessageType::Information);
        return false;
    }
    // The keyboard starts in the first number.
    if (ui::Control* first = control(QStringLiteral("vanfak")))
        focusControl(first);
    return true;
}

void TransferForm::showEvent(QShowEvent* e)
{
    Dialog::showEvent(e);
    // Steps in only when the focused control's widget lacks the keyboard, so focus already in
    // place is left alone; each pointer is tested before the next is used.
    if (!focusedControl() || !focusedControl()->focusWidget() || !focusedControl()->focusWidget()->hasFocus())
        if (ui::Control* first = control(QStringLiteral("vanfak")))
            focusControl(first);
}

void TransferForm::accept()
{
    InvoiceTransfer transfer(*session_, TransferSettings::fromSession());
    transfer.olderScreen = older_;
    bool ran = false;
    {
        ui::Progress progress(QStringLiteral("Overboeken facturen naar de boekhouding ..."));
        // The callback holds a reference to the progress display, which ends with this block while
        // the transfer lives on for its summary. A second run after the block would need a new
        // callback.
        transfer.onDocument = [&progress](const QString& kind, const QString& number) {
            progress.setText(QStringLiteral("%1 %2").arg(
                kind == u"K" ? QStringLiteral("Kredietnota") : QStringLiteral("Factuur"), number));
            progress.step();
        };
        ran = transfer.run({invoiceFrom_, invoiceTo_}, {creditFrom_, creditTo_});
    }
    // A run that stopped before any document leaves the form open with its numbers still filled
    // in.
    if (!ran)
        return;
    // The run ends with what it did, also when it booked nothing.
    ui::showMessage(transfer.summary(), ui::MessageType::Information);
    requestClose();
}

} // namespace orv::sales
