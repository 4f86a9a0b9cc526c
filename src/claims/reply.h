// The incoming side of the claims link: the reply file split into records, the fixed-width values of a
// dossier record, and the decoder that reads a dossier record into the claim dossier: its fields through
// the field map, the vehicle's registration, its calculation lines, previous claims and wreck offers, the
// changes it made and the events from which letters are printed.
#pragma once

#include "claims/fieldmap.h"
#include "claims/record.h"
#include "office/letters.h"
#include "platform/base/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::claims {

// One record of a reply: type "S", "R" or "L", its list number, its lines (each ending in CR LF), the dossier
// it was decoded for ("-1" for one that waits) and the waiting row it was made from.
struct ReplyRecord {
    QString type;
    int lijstnr = 0;
    QString data;
    QString dossier;
    QString id;
};

// Whether the record is of list `list` and type `type`.
[[nodiscard]] bool isList(const ReplyRecord& r, int list, const char* type);
// The processing list that belongs to the dossier record at `i`: the first list 99 "L" naming "INF504" after
// it, before the next record of type "R" or of a list up to 9. Null when there is none.
ReplyRecord* processingListOf(std::vector<ReplyRecord>& records, size_t i);
// A calculation list (list 9 "S") that only identifies the reply: "INFORMEX" at its first or second
// character, and at most two lines.
[[nodiscard]] bool identificationOnly(const ReplyRecord& r);

// Splits a reply into records. With a path the file is read (and must hold the trailer characters 18 and
// 19); without one `text` is read as a calculation list followed by whatever records it holds. Returns an
// empty text or the reason nothing was read.
QString splitReply(const QString& path, const QString& text, std::vector<ReplyRecord>& records);

// The lines of a record without their CR LF.
QStringList replyLines(const QString& text);
// The block number of a record line (its columns 1-2); -1 when they hold no number.
int blockNumber(const QString& line);

// A row of what was read from the platform (dosinf): a whole file, a record or a list.
struct ReadLog {
    QString dossier;
    QString type; // "READ", "LIST 9S", "LIST 99L"
    QString data;
    QDateTime when;
    QString user;
    long long order = 0; // the platform's order number of a list kept under "999999"
};
void logRead(data::DataSession& session, const ReadLog& entry);

// A six-digit date YYMMDD (or eight digits YYYYMMDD); the century puts the year at most ten years after
// `today`'s. An impossible date gives a null date.
QDate replyDate(const QString& raw, const QDate& today);
// A number with an optional trailing sign ("000125-" is -125); `decimals` implied decimals. Null when empty.
std::optional<Decimal> replyNumber(const QString& raw, int decimals = 0);
// A reply's text read for a field by the type of the field's present value: dates as replyDate reads them,
// numbers as replyNumber does, anything else as the text itself. A blank text (or a date of zeros) gives the
// empty value of the type; a text that is there but cannot be read gives nothing.
std::optional<Value> replyValue(const Value& present, const QString& raw, const QDate& today);
// The working line of line `i` for the field map: the line padded to 132, then the next line from its third
// column padded to 132 when it carries the next block number, else 132 blanks.
QString fieldLine(const QStringList& lines, qsizetype i);
// The remark codes kept from pairs of two digits above zero.
QString checkaanmerk(const QString& codes);

// The codes of the other dossiers of a plate, each followed by a blank; empty for no plate or "GEEN".
QString previousDossiers(data::DataSession& session, const QString& plate, const QString& code);

// Adds a reply that waits for its dossier to `dossiers_wacht`: `row` with the record's data, a new identifier
// and the lists that came with it. A calculation list of more than four lines is a calculation; a shorter
// one only confirms a new order.
void addWaitingReply(data::DataSession& session, data::Record row, const QString& recordData,
                     const QString& calculationList, const QString& processingList);

// A value as the change rows show it: dates short, numbers in their shortest form, flags J or N, texts
// trimmed in lower case.
QString changeText(const Value& v);

// A field a reply changed in an existing dossier, or a relation number that was not found.
struct Change {
    QString dossier;
    QString oms;
    QString oldValue;
    QString newValue;
    bool error = false;
    QString informex;
};

class DossierDecoder {
public:
    DossierDecoder(data::DataSession& session, FieldMap map, office::EventQueue& events);

    // Decodes a dossier record: the dossier code, "-1" when it waits, or an empty text when nothing was done.
    QString decode(ReplyRecord& record, bool create, const QString& calculationList, const QString& processingList,
                   bool vin);
    // The dry run: what the record holds, as change rows with an empty old value; nothing is stored.
    std::vector<Change> simulate(const QString& recordText);

    [[nodiscard]] const std::vector<Change>& changes() const { return changes_; }
    // The change rows of the last decoding, handed over once: the cursor is empty afterwards.
    std::vector<Change> takeChanges() { return std::exchange(changes_, {}); }
    [[nodiscard]] const QStringList& shown() const { return shown_; }
    [[nodiscard]] const ClaimRecord& record() const { return record_; }

    QString standaardExpert;
    QString user; // the user's initials, in the log rows
    QString photoRoot; // the root of dossier photos: A<dossier>, I<order number>
    QDate today = QDate::currentDate();

private:
    struct Lookup {
        QString code;
        bool isNew = true;
        bool estimate = false;
    };
    Lookup find(const QString& text, bool create, bool vin);
    bool readDossier(const QString& code);
    void firstPass(const QStringList& lines, bool vin, bool existing, bool confirmation);
    void raise(const QString& event, const QString& info = {});
    // Shows a fault and keeps it in the dossier log (not in the dry run). While the decoder writes, the
    // fault is shown once the writing has ended, so that no workstation waits on the clerk's answer.
    void show(const QString& text);
    // Holds the faults shown from its making to its end, and then shows them in order.
    class HeldMessages;
    // A value of the field map that is there but cannot be read for its field.
    void unreadable(const FieldMapRow& row, const QString& raw);
    // A number or date of a repeating block: blank is zero or no date; one that cannot be read is shown and
    // gives nothing, so that its field is left out.
    std::optional<Decimal> blockValue(int block, const QString& raw, int decimals = 0);
    std::optional<QDate> blockDate(int block, const QString& raw);
    void secondPass(const QStringList& lines, const QString& code, bool existing, bool confirmation, bool estimate,
                    bool vin);
    void writeWaiting(const ReplyRecord& reply, const QString& calculationList, const QString& processingList);
    void logRead(const QString& code, const QString& type, const QString& data);
    bool movePhotos(long long order, const QString& code);
    void searchList(long long order, const QString& code);

    data::DataSession& session_;
    FieldMap map_;
    office::EventQueue& events_;
    ClaimRecord record_;
    std::vector<Change> changes_;
    QStringList shown_;
    QStringList held_; // faults to show when the writing has ended
    bool holding_ = false;
    size_t firstEvent_ = 0;
    bool logFaults_ = false;
    QString faultDossier_;
    // What the fixed blocks brought.
    QString block12_;
    QString plate13_;
    QString model61_;
    QString versions62_;
};

} // namespace orv::claims
