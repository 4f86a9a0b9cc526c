// Small helpers of the print library's screens: a control on a value of the screen's own, placed by hand.
#pragma once

#include "platform/data/workarea.h"
#include "platform/ui/form.h"

#include <memory>
#include <vector>

namespace orv::printing {

using ui::addControl;

} // namespace orv::printing

namespace orv::printing {

// Labels and fields in two columns, the fields over the whole width that is left.
struct GridRow {
    QString label;
    QWidget* field = nullptr;
};
QWidget* fieldGrid(QWidget* parent, const std::vector<GridRow>& rows);

// A binding to a setting of the settings object, by its index: edits change the setting in memory.
std::unique_ptr<ui::Binding> settingBinding(int index, const data::FieldDef* def = nullptr);

// One field of one row of a shared table, edited in place. The value shown is the one read when the row
// was taken (take()), so a box the user did not change writes nothing, whatever others wrote meanwhile;
// a changed value is written alone into the row read again under its lock (waiting for it, or one attempt
// that refuses with "Record wordt gewijzigd door een andere gebruiker !"). Without a row the binding shows
// the field's blank and writes nothing. `secret` stores the text encrypted and shows it in the clear.
class RowBinding : public ui::Binding {
public:
    enum class Lock { Once, Waiting };
    RowBinding(data::WorkArea& area, int field, Lock lock = Lock::Once, bool secret = false);

    // Takes the row (0: none) and reads its value.
    void take(qint64 recno);
    [[nodiscard]] qint64 recno() const { return recno_; }
    [[nodiscard]] Value read() const override { return value_; }
    void write(const Value& v) override;
    [[nodiscard]] const data::FieldDef* field() const override;

private:
    data::WorkArea* area_;
    int field_;
    Lock lock_;
    bool secret_;
    qint64 recno_ = 0;
    Value value_;
};

} // namespace orv::printing
