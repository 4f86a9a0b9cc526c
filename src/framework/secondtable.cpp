#include "framework/secondtable.h"

#include "framework/dataform.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "session/app.h"

namespace orv::framework {

SecondTable::SecondTable(DataForm& form, const data::TableDef& table, const data::Tag& index)
    : form_(form), table_(&table), index_(index), area_(&form.dataSession().select(table)), record_(table),
      recordOld_(table)
{
    area_->setBuffering(data::Buffering::Table);
    area_->setOrder(index);
}

bool SecondTable::link()
{
    // The main index's key of the record shown, sought in the second table's tag of that name.
    area_->setOrder(index_);
    return area_->seek(data::keys::keyText(*form_.table_, form_.mainIndex_.def(), form_.record_), true);
}

void SecondTable::load()
{
    if (!form_.area_->eof() && link())
        record_ = area_->current();
    else
        record_ = data::Record(*table_);
}

void SecondTable::blank(const QString& fullKey)
{
    record_ = template_ ? *template_ : data::Record(*table_);
    if (fullKey.isEmpty())
        return;
    // The same key, split over the second table's tag.
    auto split = data::keys::split(*table_, index_.def(), fullKey);
    for (size_t i = 0; i < split.values.size(); ++i)
        record_.setValue(index_.def().segments[i].field, split.values[i]);
}

std::unique_ptr<ui::Binding> SecondTable::bind(const ui::FieldRef& field)
{
    if (!field.valid() || field.table != table_)
        return nullptr;
    const int i = field.index;
    return std::make_unique<ui::FunctionBinding>([this, i] { return record_.value(i); },
                                                 [this, i](const Value& v) { record_.setValue(i, v); }, &field.def());
}

bool SecondTable::beginEdit()
{
    // The rest of the record: without it nothing is edited.
    if (!link())
        return false;
    area_->skip(0);
    editRec_ = area_->recno();
    record_ = area_->current();
    recordOld_ = record_;
    return true;
}

void SecondTable::beginNew()
{
    template_.reset();
    editRec_ = 0;
}

void SecondTable::readTemplate(const QString& fullKey)
{
    // The second table's template row, when it has one; its key is not taken over either.
    data::SavedState keep2(*area_);
    area_->setOrder(index_);
    if (area_->seek(fullKey, true)) {
        data::Record r2(*table_);
        r2.copyByName(area_->current());
        for (const auto& seg : index_.def().segments)
            r2.setValue(seg.field, table_->field(seg.field).blank());
        template_ = r2;
    }
}

void SecondTable::store(bool created)
{
    // The rest of the record first, into its own row; both are written or neither.
    form_.stamp(record_, created);
    if (created) {
        area_->appendRecord(record_);
    } else {
        if (editRec_ <= 0 || !area_->goTo(editRec_))
            throw Error(ErrorKind::Missing, QStringLiteral("Deel van het record werd niet teruggevonden"));
        area_->gather(record_);
    }
    area_->commit();
}

void SecondTable::remove()
{
    // The rest of the record goes with it, when it is there and not in use elsewhere.
    if (link() && area_->tryLock()) {
        const int d2 = table_->fieldIndex(QStringLiteral("deleted"));
        const int u2 = table_->fieldIndex(QStringLiteral("deleted_user"));
        if (d2 >= 0)
            area_->setValue(d2, clock::now());
        if (u2 >= 0)
            area_->setValue(u2, session::app().user);
        area_->remove();
        area_->commit();
    }
}

void SecondTable::revert()
{
    area_->revert();
}

void SecondTable::undone()
{
    area_->revert();
    editRec_ = 0;
}

} // namespace orv::framework
