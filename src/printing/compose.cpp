/*
 * Lets the user complete a prepared mail in a dialog whose controls are bound straight to the
 * fields of the sender. init() gathers the contacts of the customer or supplier, toggleContacts()
 * and pickContact() bring them in, and accept() checks the fields and may store the address.
 * composeMail() runs the dialog and turns its result into a yes or no. The sender must outlive the
 * dialog, because the controls keep references into it.
 */
#include "printing/compose.h"

#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "printing/email.h"
#include "printing/widgets.h"
#include "routines/records.h"
#include "routines/scoped.h"
#include "schema/customers.h"
#include "schema/suppliers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace orv::printing {

using namespace ui::layout;
using schema::f_kplvpx;
using schema::f_kppx;
using schema::klpx;
using schema::lvpx;

namespace {

// The contact list beside the mail when it is unfolded.
constexpr int panelWidth = 270;

QString trimmed(const QString& s)
{
    return text::trim(s);
}

// A text of the sender as a control's value.
std::unique_ptr<ui::Binding> member(QString& field)
{
    // Both functions hold a reference to the field, so a change shows in the sender as soon as the
    // control writes its value, and the field must live as long as the binding.
    return std::make_unique<ui::FunctionBinding>([&field] { return Value(field); },
                                                 [&field](const Value& v) { field = v.text(); });
}

} // namespace

ComposeDialog::ComposeDialog(EmailSender& sender) : Dialog(QStringLiteral("sendmail")), sender_(sender)
{
    build(Row {
        Column {
            Widget([this](QWidget* p) {
                // Addressees and subject over the whole width of the body.
                auto* top = new QWidget(p);
                auto* grid = new QGridLayout(top);
                grid->setContentsMargins(0, 0, 0, 0);
                auto* to = addControl<ui::EditBox>(*this, top, QStringLiteral("aan"), member(sender_.to), 2);
                to->edit()->setTabChangesFocus(true);
                // Room for three lines of text, plus 10 pixels for the frame and margins.
                to->edit()->setFixedHeight(to->edit()->fontMetrics().lineSpacing() * 3 + 10);
                auto* subject
                    = addControl<ui::TextBox>(*this, top, QStringLiteral("onderwerp"), member(sender_.subject));
                // Lifts the control's own maximum width, so that the stretching grid column can
                // widen it to match the addressees above.
                subject->edit()->setMaximumWidth(QWIDGETSIZE_MAX);
                grid->addWidget(new QLabel(QStringLiteral("Aan"), top), 0, 0, Qt::AlignTop | Qt::AlignRight);
                grid->addWidget(to->widget(), 0, 1);
                grid->addWidget(new QLabel(QStringLiteral("Onderwerp"), top), 1, 0, Qt::AlignRight);
                grid->addWidget(subject->widget(), 1, 1);
                grid->setColumnStretch(1, 1);
                return top;
            }),
            Widget([this](QWidget* p) {
                auto* c = addControl<ui::EditBox>(*this, p, QStringLiteral("tekst"), member(sender_.body), 12);
                c->edit()->setTabChangesFocus(true);
                c->edit()->setMinimumWidth(420);
                return c->widget();
            }),
            Row {
                Widget([this](QWidget* p) {
                    unfold_ = new QPushButton(QStringLiteral(">>"), p);
                    unfold_->setObjectName(QStringLiteral("kontaktknop"));
                    unfold_->setToolTip(QStringLiteral("Kontaktpersonen"));
                    // Without focus of its own the button leaves the cursor in the field that the
                    // user is typing in.
                    unfold_->setFocusPolicy(Qt::NoFocus);
                    unfold_->setFixedWidth(40);
                    QObject::connect(unfold_, &QPushButton::clicked, this, [this] { toggleContacts(); });
                    return unfold_;
                }),
                Widget([this](QWidget* p) {
                    auto* c = addControl<ui::CheckBox>(
                        *this, p, QStringLiteral("bewaren"),
                        std::make_unique<ui::FunctionBinding>([this] { return Value(save_); },
                                                              [this](const Value& v) { save_ = v.logical(); }),
                        QStringLiteral("Bewaren"));
                    c->widget()->setToolTip(
                        QStringLiteral("e-mail adres bewaren in het klanten of leveranciersbestand"));
                    return c->widget();
                }),
                Stretch(),
                okCancel(),
            },
        },
        Widget([this](QWidget* p) {
            panel_ = new QWidget(p);
            auto* l = new QVBoxLayout(panel_);
            l->setContentsMargins(8, 0, 0, 0);
            l->addWidget(new QLabel(QStringLiteral("Kontaktpersonen"), panel_));
            list_ = new QListWidget(panel_);
            list_->setObjectName(QStringLiteral("kontakten"));
            panel_->setFixedWidth(panelWidth);
            // The row in the list doubles as the index into contacts_, which holds because init()
            // fills the list from contacts_ in the same order. Sorting or filtering the list would
            // break this.
            QObject::connect(list_, &QListWidget::itemDoubleClicked, this,
                             [this](QListWidgetItem* item) { pickContact(list_->row(item)); });
            l->addWidget(list_);
            panel_->hide();
            return panel_;
        }),
    });
    buttons()->ok()->setText(QStringLiteral("&Verzenden"));
    buttons()->ok()->setToolTip(QStringLiteral("Bericht verzenden"));
    buttons()->cancel()->setText(QStringLiteral("&Annuleren"));
    buttons()->cancel()->setToolTip(QStringLiteral("Bericht annuleren"));
}

bool ComposeDialog::init()
{
    setCaption(QStringLiteral("e-mail versturen (%1)").arg(trimmed(sender_.emailnaam)));
    data::DataSession& s = sender_.session ? *sender_.session : routines::defaultSession();
    // Collects the contacts of one owner: it seeks the first row under the owner's code and walks
    // on while the code stays the same, which needs an order that keeps an owner's rows together.
    // Contacts without an address are passed over.
    const auto collect = [&](const data::TableDef& table, const data::Tag& tag, const QString& owner,
                             const data::TextField& ref, const data::TextField& name, const data::TextField& email) {
        routines::PrivateArea a(s, table);
        a->setOrder(tag);
        // The code is padded to 6 characters for the seek, "K12" to "K12" and three spaces, while
        // the loop compares trimmed codes.
        a->seek(text::padRight(owner, 6), false);
        for (; !a->eof() && trimmed(a->current()[ref]) == trimmed(owner); a->skip(1)) {
            const QString address = trimmed(a->current()[email]);
            if (!address.isEmpty())
                contacts_.push_back({trimmed(a->current()[name]) + QStringLiteral(" (") + address + u')', address});
        }
    };
    // The customer goes first: with both codes filled in, the supplier's contacts are not listed.
    // saveAddress() chooses in the same order.
    if (!trimmed(sender_.klt).isEmpty())
        collect(f_kppx, f_kppx.klant, sender_.klt, f_kppx.kp_ref, f_kppx.kp_nam, f_kppx.kp_email);
    else if (!trimmed(sender_.lev).isEmpty())
        collect(f_kplvpx, f_kplvpx.lev, sender_.lev, f_kplvpx.kp_ref, f_kplvpx.kp_nam, f_kplvpx.kp_email);
    for (const Contact& c : contacts_)
        list_->addItem(c.name);
    unfold_->setVisible(!contacts_.empty());
    refreshControls();
    focusControl(control(QStringLiteral("aan")));
    return true;
}

// isVisibleTo() tells whether the panel would show once the dialog does, so the answer is also
// right while the dialog itself is not on screen.
bool ComposeDialog::unfolded() const
{
    return panel_->isVisibleTo(this);
}

void ComposeDialog::toggleContacts()
{
    const bool show = !unfolded();
    // The width without the panel, measured before the panel changes. A folded dialog of 500
    // pixels unfolds to 770 and folds back to 500.
    const int folded = show ? width() : width() - panelWidth;
    panel_->setVisible(show);
    unfold_->setText(show ? QStringLiteral("<<") : QStringLiteral(">>"));
    // Drops the minimum width so that resize() may make the dialog narrower again.
    setMinimumWidth(0);
    resize(show ? folded + panelWidth : folded, height());
}

void ComposeDialog::pickContact(int row)
{
    if (row < 0 || row >= static_cast<int>(contacts_.size()))
        return;
    // Text still being typed must reach the sender first; otherwise the new address would join an
    // older list, and load() below would overwrite what was typed.
    writebuffer();
    QString list = trimmed(sender_.to);
    // Puts in a separator only where one is needed: both "x" and "x;" become "x;y" when y is
    // picked, and an empty list becomes just "y".
    if (!list.isEmpty() && !list.endsWith(u';'))
        list += u';';
    sender_.to = list + trimmed(contacts_[static_cast<size_t>(row)].email);
    control(QStringLiteral("aan"))->load();
}

void ComposeDialog::saveAddress()
{
    data::DataSession& s = sender_.session ? *sender_.session : routines::defaultSession();
    const Value address(sender_.to);
    // A refused lock leaves the address unstored; the mail goes on.
    if (!trimmed(sender_.klt).isEmpty()) {
        // A contact's row is found by the customer's code and the contact's code, each padded to 6
        // characters: "K1" and "7" make a key of 12. Without that flag the address goes to the
        // customer's own row.
        if (sender_.email_van_contact)
            routines::UpdateDataField(s, QStringLiteral("f_kppx"), QStringLiteral("klant"),
                                      Value(text::padRight(sender_.klt, 6) + text::padRight(sender_.contact, 6)),
                                      QStringLiteral("kp_email"), address);
        else
            routines::UpdateDataField(s, QStringLiteral("klpx"), QStringLiteral("code"), Value(sender_.klt),
                                      QStringLiteral("kl_email"), address);
    } else if (!trimmed(sender_.lev).isEmpty()) {
        // For a supplier the address goes to the supplier's own row; the contact flag is not
        // looked at here.
        routines::UpdateDataField(s, QStringLiteral("lvpx"), QStringLiteral("code"), Value(sender_.lev),
                                  QStringLiteral("lv_email"), address);
    }
}

// A blank field keeps the dialog open and stores nothing. The address is stored only after this
// check, so an empty one does not replace an address on file.
void ComposeDialog::accept()
{
    if (trimmed(sender_.to).isEmpty() || trimmed(sender_.subject).isEmpty() || trimmed(sender_.body).isEmpty()) {
        ui::showMessage(QStringLiteral("De velden 'Aan', 'Onderwerp' en 'Tekst' dienen verplicht ingevuld te worden."),
                        ui::MessageType::Warning);
        return;
    }
    if (save_)
        saveAddress();
    result = Value(true);
    requestClose();
}

void ComposeDialog::cancel()
{
    // Besides the false result, the emptied addressees also show the sender's user that the mail
    // was called off.
    sender_.to.clear();
    result = Value(false);
    requestClose();
}

// A dialog that does not start is deleted here and also gives false, but then the sender keeps its
// addressees, since cancel() has not run.
bool composeMail(EmailSender& sender)
{
    auto* dialog = new ComposeDialog(sender);
    if (!dialog->start()) {
        delete dialog;
        return false;
    }
    return dialog->exec().logical();
}

} // namespace orv::printing
