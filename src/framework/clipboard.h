// The internal clipboard: named sets of copied detail lines, kept while the program runs, so that lines copied on
// one record can be pasted into another record of the same kind, also on another form. Items are numbered from 1
// in the order they were made and are never removed.
#pragma once

#include "platform/data/record.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

#include <memory>
#include <optional>
#include <vector>

namespace orv::data {
class Cursor;
}

namespace orv::framework {

class LineController;

class Clipboard {
public:
    struct Item {
        QString type; // the kind of lines: pasted only where that kind is asked for
        QString naam;
        std::vector<data::Record> records;
    };
    static Clipboard& instance();

    // A new item; its number.
    int createItem(const QString& type, const QString& naam);
    void addItem(int item, const data::Record& record);
    // The record at that place of the item (both from 1); nullopt beyond its records.
    [[nodiscard]] std::optional<data::Record> getItem(int item, int record) const;
    [[nodiscard]] const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
};

// "Clipboard": the items of one kind, by name. OK gives the chosen item's number, Cancel 0. It does not open when
// no item of the kind exists ("Geen overeenkomstige items gevonden in het clipboard").
class ClipboardPaste : public ui::Dialog {
public:
    ClipboardPaste();
    ~ClipboardPaste() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    void accept() override;
    void cancel() override;

protected:
    bool init() override;

private:
    ui::Grid* grid_ = nullptr;
    std::unique_ptr<data::Cursor> rows_;
};

// Copies the lines (record numbers of the line table; none: the current line) into a new item, named by the user;
// false when the user gave no name.
bool copyClipboard(LineController& lines, const QString& type, const std::vector<qint64>& recnos = {});
// Lets the user choose an item of the kind and pastes its lines after the last line; the number pasted.
int pasteClipboard(LineController& lines, const QString& type);

} // namespace orv::framework
