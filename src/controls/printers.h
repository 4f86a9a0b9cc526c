// "printers_setup" ("Setup printers"): the installed printers, all ticked when it opens; Ok writes the
// ticked ones to the user's printer list file, which the printer routines read. It opens for every user,
// whatever the rights, and by itself when a user has no printer list yet.
#pragma once

#include "platform/data/cursor.h"
#include "platform/ui/dialogs.h"
#include "routines/printers.h"

#include <functional>
#include <memory>

namespace orv::ui {
class Grid;
}

namespace orv::controls {

class PrinterSetup : public ui::Dialog {
public:
    PrinterSetup();
    ~PrinterSetup() override;

    // The installed printers in the system's order, with their port and paper (the paper-size number,
    // length and width in tenths of a millimetre); the system's printers unless a test sets its own.
    static std::function<std::vector<routines::PrinterRow>()>& installed();
    // The line of the printer list for one printer: five fields, each followed by ";".
    [[nodiscard]] static QString line(const routines::PrinterRow& printer);

    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    [[nodiscard]] data::Cursor& cursor() const { return *cursor_; }
    // Ok: writes the file and closes.
    void accept() override;
    void cancel() override { requestClose(); }

protected:
    bool init() override;

private:
    std::vector<routines::PrinterRow> printers_;
    std::unique_ptr<data::Cursor> cursor_;
    ui::Grid* grid_ = nullptr;
};

} // namespace orv::controls
