// The stock booking of a document line: the article's three stock counters move by the movement type,
// one movement row goes into the log f_bvpx, and the components of the line's composition are booked the
// same way, one level after another. Document forms call it whenever a line quantity changes, so stock
// follows the documents before they are saved.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "routines/ask.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace orv::routines {

// One movement as a document line hands it over. Empty texts and zero numbers count as not given.
struct StockMovement {
    QString article; // group (3) + code; a trimmed key is accepted
    QString link; // the line's composition code: its components are booked too
    Decimal quantity; // signed: new minus old line quantity, negated for a deleted line
    QString type; // movement type, one or two letters: "L", "F", "K", "T", "B", "KB", "W", "A" ...
    QString document;
    QString project;
    Decimal purchasePrice;
    Decimal salePrice;
    QString supplier;
    QString customer; // "MAN": a manual booking without customer; "PL<team>": a team, no customer
    Decimal cancelled; // released from a reservation or an order
    Decimal ordered; // the ordered quantity of a receipt (type "A")
    QString unit; // default the article's unit
    QDate date; // default today
    QString text; // the movement's information; default the user's code
};

// The settings a booking reads; the caller fills them from the settings object and the session.
struct StockSettings {
    bool updvoor = true; // updvoor: stock counters move at all
    bool magvoor = false; // magvoor: warehouse stock (its hook has no effect)
    QString user; // the logged-in user's code, the default information of a movement row
    // The central stock shared by several dossiers: set when it exists and is switched on; it receives
    // every movement (the component bookings included) once it is booked here.
    std::function<void(const StockMovement&)> centralStock;
};

// Asked with "Artikel <article> in gebruik, Opnieuw proberen ?" when an article row stays locked after
// 100 attempts; true (Yes) gives 200 further attempts, false (No) gives up that article's booking.
using LockQuestion = Ask;

// Books the movement and the components of its link. Each article's counter change and its movement row
// are stored in one transaction under the article's record lock, which is held for nothing else. False
// when a lock was given up for this article or a component: that article's counters stay and it gets no
// movement row, while the other articles are still booked. Without a question the booking gives up after
// 100 attempts.
bool UpdVrr(data::DataSession& session, const StockMovement& movement, const StockSettings& settings,
            const LockQuestion& ask = {});

// The article locks that bookings of these articles take (group (3) + code each), taken now and waiting as a
// booking waits, for a caller that books inside a transaction of its own: taken before its transaction, the
// wait keeps no other workstation from writing, and the bookings then find them held. Held until the
// returned locks go; nothing when one was given up (those taken are let go). Unknown articles are passed over.
std::optional<std::vector<data::WorkArea::RowLock>>
lockArticles(data::DataSession& session, const QStringList& articles, const LockQuestion& ask = {});

// The central stock of the open dossier, when the installation keeps one: a booking whose settings name no
// central stock of their own hands its movements to this one. Set after the dossier is opened; an empty
// hook when it closes.
void setCentralStock(std::function<void(const StockMovement&)> hook);

// The articles (group (3) + code) that a booking of a composition moves: those of its lines and, through
// their own compositions, theirs; each once, a composition that names itself again passed over.
[[nodiscard]] QStringList componentsOf(data::DataSession& session, const QString& link);

// The warehouse-stock hook of a booking without composition; it has no effect.
void SamUpdVrr(const QString& article);

} // namespace orv::routines
