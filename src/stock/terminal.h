// "vrrupdord", the withdrawal terminal by the shelves: a person chooses an article, says how many pieces leave
// the store (or go back) and for which customer order, and the terminal lowers the article's actual stock,
// warns when it falls below the desired stock and lists what was booked since it opened. Big type, and
// everything by keyboard or scanner: a scanner types the article code and Enter as a person does.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

#include <QDate>
#include <memory>
#include <vector>

class QTableWidget;

namespace orv::stock {

// One row of the terminal's list of bookings.
struct TerminalBooking {
    QDate date;
    QString person; // the first three characters of the stock user's code
    QString group;
    QString article;
    qint64 quantity = 0; // minus the quantity entered
    int number = 0; // running number from 0 in booking order
};

class WithdrawalTerminal : public ui::Dialog {
public:
    WithdrawalTerminal();
    ~WithdrawalTerminal() override;

    data::Record sel;
    QString group;
    QString article;
    QString order;
    // What was booked since the terminal opened, oldest first.
    [[nodiscard]] const std::vector<TerminalBooking>& bookings() const { return bookings_; }

    // "OK": books the entry.
    void book();
    // "Annuleren": clears the entry; the terminal stays open.
    void clearEntry();

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    void cancel() override { clearEntry(); }

private:
    void endProgram();
    void articleChosen();
    void quantityLeft();
    void showBookings();

    std::unique_ptr<data::DataSession> session_;
    std::vector<TerminalBooking> bookings_;
    QTableWidget* list_ = nullptr;
    QString warned_; // the entry the shortage was shown for
};

} // namespace orv::stock
