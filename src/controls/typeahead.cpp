/*
 * Turns key presses in a grid into a search text and moves the grid's area to the row that fits
 * it. key() sorts a press into an edit, and search() does the rest in a fixed order: applyOrder(),
 * the edit, the zero-filling, seek(), then the refresh and the update callback. start() takes the
 * same path without editing the text. applied_ remembers the tag in force, so the order is set
 * again only for another tag or after setKeyRange().
 */
#include "controls/typeahead.h"

#include "platform/base/text.h"

#include <QKeyEvent>

namespace orv::controls {

TypeAhead::TypeAhead(ui::Grid& grid) : grid_(&grid) { }

const SearchColumn* TypeAhead::column(int i) const
{
    return i >= 0 && i < static_cast<int>(columns.size()) ? &columns[static_cast<size_t>(i)] : nullptr;
}

void TypeAhead::setKeyRange(const QString& tag, const QString& low, const QString& high)
{
    data::Area& a = *grid_->area();
    a.setOrder(tag);
    a.clearRange();
    ranged_ = false;
    rangeLow_ = low;
    rangeHigh_ = high.isEmpty() ? low : high;
    if (!rangeLow_.isEmpty() || !high.isEmpty()) {
        a.setRange(rangeLow_, rangeHigh_);
        // Only a lower bound makes the grid count as ranged, because seek() measures its prefix by
        // the length of rangeLow_.
        ranged_ = !rangeLow_.isEmpty();
    }
    a.goTop();
    // Makes the next search apply its column's order again in place of the tag set here.
    applied_.clear();
    grid_->refreshGrid();
}

void TypeAhead::start(int column)
{
    search(column, Edit::Keep, {});
}

bool TypeAhead::key(int column, const QKeyEvent& e)
{
    const Qt::KeyboardModifiers mods = e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    // Tested before noSearch, so these keys are swallowed even where typing does not search.
    if (e.key() == Qt::Key_Insert || (ctrl && e.key() == Qt::Key_V))
        return true; // no insert mode and nothing pasted
    if (noSearch)
        return false;
    if ((e.key() == Qt::Key_End && !mods) || (ctrl && e.key() == Qt::Key_F))
        return search(column, Edit::Keep, {});
    if ((e.key() == Qt::Key_Delete && !mods) || (ctrl && e.key() == Qt::Key_G))
        return search(column, Edit::Clear, {});
    if (e.key() == Qt::Key_Backspace && !mods)
        return search(column, Edit::Back, {});
    const QString typed = e.text();
    if (!mods && typed.size() == 1 && typed.at(0).isPrint())
        return search(column, Edit::Char, typed);
    return false;
}

bool TypeAhead::applyOrder(int column, Edit edit)
{
    const SearchColumn& c = columns.at(static_cast<size_t>(column));
    if (applied_ == c.order)
        return false;
    // A new column starts a new search; the init keystroke keeps the text the lookup was given.
    if (edit != Edit::Keep)
        searchText.clear();
    data::Area& a = *grid_->area();
    if (c.createIndex || createIndexes) {
        // Built once per column and then reused: column 2 gets own_2, with the group field, where
        // one applies, ahead of the column's own field.
        auto it = ownOrders_.find(column);
        if (it == ownOrders_.end()) {
            data::TagDef own;
            own.name = QStringLiteral("own_%1").arg(column);
            if (groupField >= 0 && !noGroupFirst)
                own.segments.push_back({groupField, false});
            const int field = grid_->model()->column(column).field;
            if (field >= 0)
                own.segments.push_back({field, true});
            it = ownOrders_.emplace(column, a.addTemporaryOrder(own)).first;
        }
        a.setOrder(it->second);
    } else {
        a.setOrder(c.order);
        if (ranged_)
            a.setRange(rangeLow_, rangeHigh_);
    }
    applied_ = c.order;
    return true;
}

QString TypeAhead::currentKey() const
{
    const data::Area& a = *grid_->area();
    const data::TagDef* tag = a.orderDef();
    if (!tag || a.eof())
        return {};
    return data::keys::keyText(a.table(), *tag, a.current());
}

void TypeAhead::seek(const SearchColumn& c)
{
    data::Area& a = *grid_->area();
    if (ranged_ || masterKey) {
        // In a range the prefix comes from the key of the row the grid stands on: with the range A
        // to C and a row under B, "12" seeks B12.
        const QString prefix = ranged_ ? currentKey().left(static_cast<int>(rangeLow_.size())) : masterKey();
        a.seek(prefix + searchText, false);
        return;
    }
    if (c.group) {
        a.seek(c.group() + searchText, false);
        return;
    }
    a.seek(searchText, false);
    // A zero-filled number is left whole, since cutting digits off its end would make another
    // number.
    if (c.nullLeadPos > 0)
        return;
    // Drop what no key continues: the text shrinks until the row found begins with it.
    while (!searchText.isEmpty() && !currentKey().startsWith(searchText)) {
        // If JAN exists but nothing begins with JANX, the X goes and, with `exact`, JAN is sought
        // again. A text that becomes empty ends the loop without another seek.
        searchText.chop(1);
        if (searchText.isEmpty() || !exact)
            break;
        a.seek(searchText, false);
    }
}

bool TypeAhead::search(int column, Edit edit, const QString& typed)
{
    const SearchColumn* c = this->column(column);
    if (!c || c->order.isEmpty())
        return true; // a column that does not search swallows what is typed
    if (!grid_->area())
        return true;
    applyOrder(column, edit);
    switch (edit) {
    case Edit::Keep:
        break;
    case Edit::Clear:
        searchText.clear();
        break;
    case Edit::Back:
        if (!searchText.isEmpty()) {
            searchText.chop(1);
            const auto n = searchText.size();
            if (n > 0 && c->mask.size() >= n && c->mask.at(n - 1).toUpper() != QLatin1Char('X'))
                searchText.chop(1);
        }
        break;
    case Edit::Char: {
        searchText += text::upper(typed);
        const auto n = searchText.size();
        // With the mask "xx xx xxxx", a 2 typed after 1 gives "12", and the blank that comes next
        // in the mask is added at once.
        if (c->mask.size() > n && c->mask.at(n).toUpper() != QLatin1Char('X'))
            searchText += c->mask.at(n);
        break;
    }
    }
    // Old zeros come off before new ones go on: at width 8, 00000001 with a typed 2 is reduced to
    // 12 and becomes 00000012. Reading stops at the first character that is not a digit, and no
    // digits at all count as 0.
    if (c->nullLeadPos > 0) {
        QString digits;
        for (QChar ch : text::trim(searchText)) {
            if (!ch.isDigit())
                break;
            digits += ch;
        }
        while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        if (digits.isEmpty())
            digits = QStringLiteral("0");
        searchText = digits.size() >= c->nullLeadPos
            ? digits
            : QString(c->nullLeadPos - digits.size(), QLatin1Char('0')) + digits;
    }
    seek(*c);
    grid_->refreshGrid();
    if (update)
        update();
    return true;
}

} // namespace orv::controls
