/*
 * Gives the printing dialogs a grid of labels and fields and two ways to tie a control to stored
 * data. settingBinding reads and writes a setting in memory. RowBinding serves one field of one
 * table row: take loads and remembers the value, and write compares with it before locking and
 * storing.
 */
#include "printing/widgets.h"

#include "platform/base/text.h"
#include "platform/os/secrets.h"
#include "session/settings.h"
#include "session/sysvar.h"

#include <QGridLayout>
#include <QLabel>

namespace orv::printing {

QWidget* fieldGrid(QWidget* parent, const std::vector<GridRow>& rows)
{
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    int r = 0;
    for (const GridRow& row : rows) {
        if (!row.label.isEmpty()) {
            auto* label = new QLabel(row.label, box);
            label->setBuddy(row.field);
            // A label stands at the top beside a field more than three times its height, else in
            // the middle: with a label of 20, a field of 61 counts as tall and one of 60 does not.
            const bool tall = row.field && row.field->sizeHint().height() > 3 * label->sizeHint().height();
            grid->addWidget(label, r, 0, tall ? Qt::AlignRight | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter);
        }
        if (row.field) {
            row.field->setParent(box);
            grid->addWidget(row.field, r, 1);
        }
        ++r;
    }
    grid->setColumnStretch(1, 1);
    return box;
}

std::unique_ptr<ui::Binding> settingBinding(int index, const data::FieldDef* def)
{
    // The value is fetched from the settings at each call, so there is no copy to go stale. def is
    // passed on as a pointer and must outlive the binding.
    return std::make_unique<ui::FunctionBinding>([index] { return session::sysvar().value(index); },
                                                 [index](const Value& v) { session::sysvar().setValue(index, v); },
                                                 def);
}

RowBinding::RowBinding(data::WorkArea& area, int field, Lock lock, bool secret)
    : area_(&area), field_(field), lock_(lock), secret_(secret), value_(area.table().field(field).blank())
{ }

const data::FieldDef* RowBinding::field() const
{
    return &area_->table().field(field_);
}

// A record that is missing, or a number of zero or less, leaves the field's blank value. Secrets
// are trimmed on the right before decryption.
void RowBinding::take(qint64 recno)
{
    recno_ = recno;
    value_ = field()->blank();
    if (recno_ <= 0 || !area_->goTo(recno_))
        return;
    value_ = area_->current().value(field_);
    if (secret_) {
        try {
            value_ = Value(os::decryptSecret(text::trimRight(value_.text())));
        } catch (const Error&) {
            value_ = Value(QString()); // kept under another installation's key: typed again
        }
    }
}

void RowBinding::write(const Value& v)
{
    // An unchanged value takes no lock and writes nothing, and without a record the edit is
    // dropped.
    if (recno_ <= 0 || session::sameValue(v, value_))
        return;
    if (!area_->goTo(recno_))
        throw Error(ErrorKind::Missing, QStringLiteral("Record bestaat niet meer"));
    const Value stored = secret_ ? Value(os::encryptSecret(v.text())) : v;
    if (lock_ == Lock::Waiting) {
        const auto held = area_->lockWaiting();
        area_->setValue(field_, stored);
    } else {
        // A lock the caller already held is left in place; only one taken here is released.
        const bool had = area_->isLocked();
        if (!had && !area_->tryLock())
            throw Error(ErrorKind::Locked, QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
        area_->goTo(recno_);
        area_->setValue(field_, stored);
        if (!had)
            area_->unlock();
    }
    // The plain value is remembered, not the encrypted one, so the next write compares like with
    // like.
    value_ = field()->normalise(v);
}

} // namespace orv::printing
