/*
 * Lets the user view and overwrite the last number of a numbering series without undoing numbers
 * drawn elsewhere in the meantime. setSeries finds the master row of the series, remembers its
 * number in loadedNumber_ and shows it through the binding. save brings the typed text into that
 * binding, locks the master row and compares its number with loadedNumber_ before it writes. Both
 * share one data session and findMaster, which leaves the numbering table on the row they then
 * read or write.
 */
#include "framework/lastnumber.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"
#include "schema/numbering.h"
#include "session/app.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QThread>
#include <QToolButton>

namespace orv::framework {

using schema::nrpx;

LastNumber::LastNumber(ui::FormWindow& form, QString name, QWidget* parent, const QString& series)
    : Control(form, std::move(name), std::make_unique<ui::ValueBinding>(Value(0)))
{
    auto* box = new QWidget(parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    edit_ = new QLineEdit(box);
    edit_->setObjectName(QStringLiteral("laatstenummer"));
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Up to eight digits, or none: displayed reads an empty box as 0.
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), edit_));
    edit_->setMaximumWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 16);
    save_ = new QToolButton(box);
    save_->setObjectName(QStringLiteral("btSave"));
    save_->setIcon(ui::icon(QStringLiteral("save")));
    save_->setToolTip(QStringLiteral("Bewaren"));
    save_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(save_, &QToolButton::clicked, save_, [this] { save(); });
    l->addWidget(edit_);
    l->addWidget(save_);
    l->addStretch(1);
    setWidget(box);
    editWhen = ui::EditWhen::Always;
    if (!series.isEmpty())
        setSeries(series);
    else
        setSeries(QString());
}

LastNumber::~LastNumber() = default;

QWidget* LastNumber::focusWidget() const
{
    return edit_;
}

std::optional<Value> LastNumber::displayed() const
{
    return Value(Decimal(edit_->text().toLongLong()));
}

void LastNumber::display(const Value& v)
{
    edit_->setText(QString::number(v.number().toInt()));
}

void LastNumber::applyEditable(bool editable)
{
    edit_->setReadOnly(!editable);
    // An editable control without a series has no row to write to, so both conditions must hold.
    save_->setEnabled(editable && loaded());
}

// Callers rely on the cursor standing on the master row after true. Several rows can share a code,
// so it seeks the first and walks on while the code matches: with two rows FAK, of which only the
// second is the master, it stops on the second. Stored codes are compared trimmed and in upper
// case, the form setSeries gives series_.
bool LastNumber::findMaster()
{
    auto& a = session_->select(nrpx);
    a.setOrder(nrpx.NrCod);
    if (!a.seek(series_, true))
        return false;
    while (!a.eof() && text::upper(text::trim(a[nrpx.nr_cod])) == series_) {
        if (a[nrpx.nr_master])
            return true;
        a.skip(1);
    }
    return false;
}

void LastNumber::setSeries(const QString& series)
{
    series_ = text::upper(text::trim(series));
    loadedNumber_ = 0;
    if (!series_.isEmpty()) {
        // The session is opened for the first series that is not empty and kept for later ones.
        if (!session_)
            session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
        if (findMaster()) {
            loadedNumber_ = session_->select(nrpx)[nrpx.nr_laatste].toInt();
        } else {
            // A series without a master row gets one at once, with 0.
            data::Record row(nrpx);
            row.set(nrpx.nr_cod, series_);
            row.set(nrpx.nr_master, true);
            row.set(nrpx.nr_laatste, Decimal(0));
            session_->select(nrpx).appendRecord(row);
        }
    }
    binding().write(Value(Decimal(loadedNumber_)));
    load();
    refresh();
}

bool LastNumber::save()
{
    if (!loaded() || !commit())
        return false;
    const qint64 typed = binding().read().number().toInt();
    // In a transaction taken before the master row's lock, as the numbering draws: the lock is let go for the
    // others once the number is stored, and nobody waits to store while holding it.
    data::Transaction tx(session_->database());
    // Sought again inside the transaction, so that the lock below is asked for on the master row,
    // wherever the cursor stood before.
    if (!findMaster())
        return false;
    auto& a = session_->select(nrpx);
    // A short wait for a workstation that draws.
    auto lock = a.lockWaiting([](int attempts) {
        // Ten milliseconds for each of some 300 attempts: it gives up after about three seconds.
        QThread::msleep(10);
        return attempts < 300;
    });
    if (!lock) {
        tx.rollback(); // nobody is told anything while the transaction is open
        ui::showMessage(QStringLiteral("De nummering %1 is in gebruik, probeer later opnieuw").arg(series_),
                        ui::MessageType::Warning);
        return false;
    }
    const qint64 now = a[nrpx.nr_laatste].toInt();
    // With 100 loaded, 90 typed and 103 stored by now, nothing is written and the box shows 103. A
    // second save then compares with 103.
    if (now != loadedNumber_) {
        // Numbers were drawn meanwhile: writing the old value would hand them out again.
        lock.release();
        tx.rollback();
        loadedNumber_ = now;
        binding().write(Value(Decimal(now)));
        load();
        ui::showMessage(QStringLiteral("Intussen werden nummers uitgegeven: het laatste nummer van %1 is nu %2. "
                                       "Er werd niets bewaard.")
                            .arg(series_)
                            .arg(now),
                        ui::MessageType::Warning);
        return false;
    }
    a.set(nrpx.nr_laatste, Decimal(typed));
    tx.commit();
    loadedNumber_ = typed;
    return true;
}

ui::ControlSpec lastNumber(const QString& series)
{
    // The factory holds its own copy of the series, so the caller's string need not outlive this
    // call.
    return ui::ControlSpec(ui::ControlSpec::Kind::Custom, {})
        .name(QStringLiteral("kivlastnumber"))
        .factory([series](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& spec) {
            return std::make_unique<LastNumber>(form, spec.controlName(), parent, series);
        });
}

} // namespace orv::framework
