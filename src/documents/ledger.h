// What a document books: stock for the articles of its lines and returnable empties for its customer.
//
// The ledger keeps one rule: what is booked for a document equals what its stored lines say, unless the user
// answered that goods do not go back. It remembers per stored line what it booked (article, composition,
// quantity, empties code and count) and books the difference whenever a line changes, is entered again or is
// deleted, so that a quantity typed before its article, a replaced empties code or a deleted section cannot
// leave a booking behind. When a document books is its kind's policy:
//
//     Ledger ledger(session, invoiceLines, Booking::onEveryChange);   // invoices, notes, tickets
//     Ledger receipt(session, receiptLines, Booking::onEvent);        // a receipt, when the goods arrive
//     Ledger quote(session, quoteLines, Booking::never);              // quotes, inventories
//     ledger.terms.movementType = [] { return QStringLiteral("F"); };
//     ledger.reconcile(storedLine);
//
// A document whose lines are a working copy written back at its save (a purchase order) books there, per
// article, the difference between what its stored lines said before and say after (`bookChange`); its kind
// may compute what a line books (`LedgerTerms::quantity`: a purchase line's open quantity) and book a fall
// under a movement of its own (`LedgerTerms::fallType`: "B" on order, "KB" off order).
//
// No widgets: the questions go through `terms.ask` and the caller's callbacks.
#pragma once

#include "documents/fields.h"
#include "platform/data/workarea.h"
#include "routines/ask.h"

#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::documents {

enum class Booking {
    onEveryChange, // every change of a line is booked at once
    onEvent, // the lines are booked when the caller says the event happened (goods arrived)
    never, // nothing is booked
};

// What the document's header says about its bookings.
struct LedgerTerms {
    std::function<QString()> movementType; // the stock movement of the lines: "F", "K", "L", "A" ...
    // Set: a booking that lowers the quantity is booked under this movement with the quantity's size ("KB"
    // beside "B"); null: under `movementType` with a negative quantity.
    std::function<QString()> fallType;
    // Set: the quantity a line with an article books, as its kind computes it (ordered less received); null:
    // its quantity, or its pieces for a weight line counted in pieces.
    std::function<Decimal(const data::Record& line)> quantity;
    std::function<QString()> number;
    std::function<QString()> customer;
    std::function<QString()> supplier;
    std::function<QString()> project;
    // Whose empties balance holds the document's empties (null: `customer`).
    std::function<QString()> emptiesHolder;
    std::function<QString()> emptiesType = [] { return QStringLiteral("O"); };
    std::function<bool()> emptiesNegated = [] { return false; }; // credit notes give empties back
    std::function<bool()> emptiesOn = [] { return false; };
    std::function<bool()> weightsInPieces = [] { return false; }; // a weight line books its pieces
    std::function<bool()> stockOn = [] { return true; }; // the firm keeps stock counters
    QString user; // the default information of a movement row
    routines::Ask ask; // asked when an article stays locked
    // The empties section: its lines hold returnable empties, not articles.
    QString emptiesSection = QStringLiteral("000100");
};

class Ledger {
public:
    Ledger(data::DataSession& session, LineFields fields, Booking policy);

    LedgerTerms terms;

    [[nodiscard]] const LineFields& fields() const { return f_; }
    [[nodiscard]] Booking policy() const { return policy_; }
    [[nodiscard]] data::DataSession& session() const { return *session_; }

    // What one stored line books.
    struct Booked {
        QString article; // group (3) + code
        QString link;
        Decimal quantity;
        QString emptiesCode; // a line of the empties section
        Decimal emptiesCount;
        Decimal lineEmpties; // the empties count of an article line, mirrored by an empties line
        friend bool operator==(const Booked&, const Booked&) = default;
    };
    // What the line says it books (under the policy `onEveryChange`).
    [[nodiscard]] Booked says(const data::Record& line) const;
    // The quantity a line books: the kind's own (`terms.quantity`), else its pieces for a weight line counted
    // in pieces, else its quantity; none for a line without an article.
    [[nodiscard]] Decimal bookedQuantity(const data::Record& line) const;
    // What a stored line has booked as it is stored: what it says (booking on every change), what it keeps as
    // booked (on an event), nothing (never).
    [[nodiscard]] Booked storedBooking(const data::Record& line) const;
    // What is booked for the stored line (nothing when it booked nothing).
    [[nodiscard]] Booked booked(qint64 recno) const;
    [[nodiscard]] bool knows(qint64 recno) const { return booked_.count(recno) > 0; }
    // What the stored line has booked when the ledger knows it, else what it says (the ledger has not met it:
    // another screen wrote it since the document was read).
    [[nodiscard]] Booked bookedOrSaid(const data::Record& line) const;

    // Takes stored lines as booked (after loading a document, or after another screen wrote lines into it);
    // lines already known keep what was booked for them. With `forget` the ledger starts afresh.
    void adopt(const std::vector<data::Record>& stored, bool forget);
    // A new line that books nothing yet.
    void added(qint64 recno) { booked_[recno] = Booked {}; }
    // Books the difference between the line as stored now and what was booked for it (by the policy:
    // `onEvent` waits for `event`, `never` books nothing).
    void reconcile(const data::Record& line);
    // The event of an `onEvent` document happened for this line: its difference is booked now. The caller
    // stores the line's booked quantity (`LineFields::bookedQuantity`) in the same transaction.
    void event(const data::Record& line);
    // Whether writing the line changes what it books (the stock part), so that it wants the articles' locks.
    [[nodiscard]] bool bookingChanges(const data::Record& line) const;
    // Writes a changed line and books it in one transaction, the locks of its articles (a composition's
    // components included) and empties balances taken first, so that the stored line and the stock never
    // part. When the user gives up waiting for an article, nothing is written (an Error of kind Locked).
    void writeAndBook(const data::Record& line, const std::function<void()>& write);
    // The locks that booking these lines takes: of their articles as stored and as they say, a composition's
    // components included, taken now and waiting as a booking waits. The user who gives up waiting gets an
    // Error of kind Locked, and the caller writes nothing.
    [[nodiscard]] std::vector<data::WorkArea::RowLock> lockArticlesOf(const std::vector<data::Record>& lines) const;
    // Everything that writing, booking or reversing these lines locks: their articles (`lockArticlesOf`), then
    // the empties balances of the codes they book as stored and as they say.
    [[nodiscard]] std::vector<data::WorkArea::RowLock> lockLines(const std::vector<data::Record>& lines) const;

    // How a deleted line is reversed: its stock goes back unless told not to, its empties always.
    struct Reversal {
        bool stock = true;
        bool empties = true;
        std::function<bool(const data::Record& line)> keepStock; // goods another document booked
    };
    // Reverses what the line booked; the ledger forgets it.
    void reverse(const data::Record& line, const Reversal& how);
    // Deletes lines (`remove` writes the deletion) and reverses what they booked, in one transaction, the
    // articles' and balances' locks taken first; the user who gives up waiting for one gets an Error of kind
    // Locked, and nothing is deleted or reversed.
    void removeAndReverse(const std::vector<data::Record>& lines, const Reversal& how,
                          const std::function<void()>& remove);
    // A working copy was written back: books per article (with its composition) and per empties code the
    // difference between what the stored lines said before and what they say after, inside the caller's
    // transaction, the locks taken before it (`lockArticlesOf` both, `lockBalances`). The ledger keeps no
    // memory per line for it.
    void bookChange(const std::vector<data::Record>& before, const std::vector<data::Record>& after);
    // The locks that `bookChange` from `before` to `after` needs: of the articles (with their compositions'
    // components) and the empties balances whose booking changes, none when nothing changes (a save of the
    // header alone). The user who gives up waiting gets an Error of kind Locked.
    [[nodiscard]] std::vector<data::WorkArea::RowLock> lockChange(const std::vector<data::Record>& before,
                                                                  const std::vector<data::Record>& after) const;
    // The locks of the empties balances of these codes for each holder, taken as their bookings take them.
    [[nodiscard]] std::vector<data::WorkArea::RowLock> lockBalances(const QStringList& codes,
                                                                    const QStringList& holders) const;
    // The ledger forgets the line without booking (a row dropped that booked nothing).
    void forget(qint64 recno) { booked_.erase(recno); }
    void forgetAll() { booked_.clear(); }
    // The customer changed: the empties of the lines move from the former holder to the new one, inside the
    // caller's transaction.
    void customerChanged(const std::vector<data::Record>& stored, const QString& former, const QString& now);
    // The same in a transaction of its own, both holders' balances locked first.
    void changeCustomer(const std::vector<data::Record>& stored, const QString& former, const QString& now);
    // The empties count of an article line as mirrored by the empties lines.
    [[nodiscard]] Decimal lineEmpties(qint64 recno) const;
    void setLineEmpties(qint64 recno, const Decimal& count) { booked_[recno].lineEmpties = count; }

    // What the ledger knows, taken back unless kept: a write and its booking that fail together leave the
    // ledger as it was, as the rolled-back transaction leaves the tables.
    class Keep {
    public:
        explicit Keep(Ledger& ledger) : ledger_(&ledger), saved_(ledger.booked_) { }
        ~Keep()
        {
            if (ledger_)
                ledger_->booked_ = std::move(saved_);
        }
        Keep(const Keep&) = delete;
        Keep& operator=(const Keep&) = delete;
        void keep() { ledger_ = nullptr; }

    private:
        Ledger* ledger_;
        std::map<qint64, Booked> saved_;
    };

    // Books the empties count on the holder's balance (a line of the empties section that the caller wrote).
    void bookEmpties(const QString& code, const QString& holder, const Decimal& count);
    [[nodiscard]] QString emptiesHolder() const;

private:
    // What a working copy's lines book after, less what they booked before: per article and composition the
    // quantity with a line that stands for its movement, per empties code the count; the unchanged left out.
    struct Change {
        std::map<std::pair<QString, QString>, std::pair<Decimal, data::Record>> stock;
        std::map<QString, Decimal> empties;
    };
    [[nodiscard]] Change changeOf(const std::vector<data::Record>& before,
                                  const std::vector<data::Record>& after) const;
    [[nodiscard]] std::vector<data::WorkArea::RowLock>
    lockArticles(const std::vector<std::pair<QString, QString>>& articles) const;
    void book(const QString& article, const QString& link, const Decimal& quantity, const data::Record& line,
              bool reversal = false);
    void bookDifference(const data::Record& line);

    data::DataSession* session_;
    LineFields f_;
    Booking policy_;
    std::map<qint64, Booked> booked_;
};

} // namespace orv::documents
