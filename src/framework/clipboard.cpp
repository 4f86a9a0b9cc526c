/*
 * Keeps named sets of copied lines in memory and pastes them into another set of lines.
 * copyClipboard creates an item and fills it with records; ClipboardPaste lets the user choose
 * among the items of one type and returns the item's number; pasteClipboard then reads the records
 * one by one. Items and records are numbered from 1, so that 0 can mean that nothing was chosen.
 */
#include "framework/clipboard.h"

#include "framework/linecontroller.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/ui/messages.h"

namespace orv::framework {

Clipboard& Clipboard::instance()
{
    static Clipboard c;
    return c;
}

// The number returned is the item's position plus one, so it holds only while no earlier item is
// removed from items_.
int Clipboard::createItem(const QString& type, const QString& naam)
{
    items_.push_back({type, naam, {}});
    return static_cast<int>(items_.size());
}

void Clipboard::addItem(int item, const data::Record& record)
{
    if (item < 1 || item > static_cast<int>(items_.size()))
        return;
    // A copied line keeps every field but its long texts.
    data::Record r = record;
    // Only the copy r is blanked; the caller's record keeps its memos. A record without a table
    // skips the loop and is stored as it is.
    for (int i = 0; r.table() && i < r.table()->fieldCount(); ++i)
        if (r.table()->field(i).type == data::FieldType::Memo)
            r.load(i, r.table()->field(i).blank());
    items_[static_cast<size_t>(item - 1)].records.push_back(std::move(r));
}

// nullopt past the last record is what ends the loop in pasteClipboard. The record is returned as
// a copy, so an item can be pasted repeatedly.
std::optional<data::Record> Clipboard::getItem(int item, int record) const
{
    if (item < 1 || item > static_cast<int>(items_.size()))
        return std::nullopt;
    const auto& records = items_[static_cast<size_t>(item - 1)].records;
    if (record < 1 || record > static_cast<int>(records.size()))
        return std::nullopt;
    return records[static_cast<size_t>(record - 1)];
}

ClipboardPaste::ClipboardPaste() : Dialog(QStringLiteral("clipboardpaste"))
{
    setCaption(QStringLiteral("Clipboard"));
    using namespace ui::layout;
    build(Column {
        Widget([this](QWidget* parent) {
            grid_ = new ui::Grid(parent);
            grid_->setObjectName(QStringLiteral("data"));
            grid_->rowsHint = 10;
            return grid_;
        }),
        okCancel(true),
    });
    grid_->onDoubleClick = [this] { buttons()->pressOk(); };
}

// Members such as rows_ are destroyed before the base class deletes the child widgets, so the grid
// has to go first, by hand.
ClipboardPaste::~ClipboardPaste()
{
    delete grid_; // its model reads the cursor
}

bool ClipboardPaste::init()
{
    const QString type = parameter(0).text();
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("curClipboard"));
    const int naam = def->add(QStringLiteral("cur_naam"), data::FieldType::Char, 50);
    const int index = def->add(QStringLiteral("cur_index"), data::FieldType::Numeric, 6);
    rows_ = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("curClipboard"));
    const auto& items = Clipboard::instance().items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].type != type)
            continue;
        data::Record r(rows_->table());
        r.setValue(naam, items[i].naam);
        // Stores the position in the whole clipboard, not the row in this list. With items of
        // types A, B, A and type A asked for, the two rows hold 1 and 3.
        r.setValue(index, Value(static_cast<long long>(i + 1)));
        rows_->appendRecord(r);
    }
    if (rows_->count() == 0) {
        ui::showMessage(QStringLiteral("Geen overeenkomstige items gevonden in het clipboard"));
        return false;
    }
    rows_->goTop();
    ui::GridColumn c = ui::GridColumn::of(ui::FieldRef(&rows_->table(), naam));
    c.caption = QStringLiteral("Selectie");
    grid_->setSource(*rows_, {c});
    // Preset, so that closing without a choice counts as no item.
    result = Value(0);
    return true;
}

void ClipboardPaste::accept()
{
    if (!rows_->eof())
        result = rows_->value(QStringLiteral("cur_index"));
    requestClose();
}

void ClipboardPaste::cancel()
{
    result = Value(0);
    requestClose();
}

// An empty name ends the copy before any item is created. Without recnos the current line is
// taken.
bool copyClipboard(LineController& lines, const QString& type, const std::vector<qint64>& recnos)
{
    const QString naam = ui::inputBox(QString(), QStringLiteral("Naam voor het clipboard item"));
    if (naam.isEmpty())
        return false;
    Clipboard& c = Clipboard::instance();
    const int item = c.createItem(type, naam);
    data::Cursor& table = lines.lines();
    std::vector<qint64> which = recnos;
    if (which.empty() && !table.eof())
        which.push_back(table.recno());
    for (qint64 recno : which)
        if (recno >= 1 && recno <= table.rowCount() && !table.rows()[static_cast<size_t>(recno - 1)].deleted())
            c.addItem(item, table.rows()[static_cast<size_t>(recno - 1)]);
    return true;
}

int pasteClipboard(LineController& lines, const QString& type)
{
    // The dialog deletes itself when it closes.
    auto dialog = std::make_unique<ClipboardPaste>();
    dialog->parameters = {Value(type)};
    // If the dialog does not start, the unique_ptr still owns it and deletes it; only a started
    // dialog is released.
    if (!dialog->start())
        return 0;
    const int item = static_cast<int>(dialog.release()->exec().number().toInt());
    int pasted = 0;
    // Item 0 skips the loop. An item of two lines pastes at i = 1 and 2, stops at 3 and returns 2.
    for (int i = 1; item > 0; ++i) {
        auto r = Clipboard::instance().getItem(item, i);
        if (!r)
            break;
        lines.pasteLineRecord(*r);
        ++pasted;
    }
    return pasted;
}

} // namespace orv::framework
