// The detail-line controller: the lines that belong to one header record (the lines of a document, the
// contacts of a customer), held in a line table, with the line operations of the Detail commands: new,
// insert, delete, previous, next, re-enter, copy and paste.
//
// Two modes. Live (`offline` false): the changes of the current line are held until the line is left (or
// `flushLine` is called, as a document does when a quantity is left), then written to the stored line in one
// short transaction with what they book (`liveWriter`): never a commit per field. Working copy (`offline`
// true): the line table is a copy loaded by requery() and written back only by store(), in one transaction
// with the stock bookings of its hooks.
//
// The line table carries the stored table's fields and two of its own: `id` marks a line loaded from the
// stored table (empty: added since loading; "ignore": a copy to pass over; beginning with "@": counts as
// not yet stored) and `_record` holds the stored row's record number.
//
// Line codes are 6-digit texts in steps of 20 ("000020", "000040"); an inserted line takes the integer
// midpoint of its neighbours; there is no renumbering, and no code beyond 999999.
//
//     auto& lines = addDetail<LineController>(dataSession(), f_dfpx);
//     lines.codeField(f_dfpx.df_det);
//     lines.link({f_dfpx.df_nr}, [this] { return std::vector<Value>{record()[f_hfpx.hf_nr]}; });
//     lines.quantityField(f_dfpx.df_aant);
//     lines.updatefieldproc = [](const Decimal& change, const data::Record& line) { book(line, change); };
#pragma once

#include "framework/detail.h"
#include "platform/data/cursor.h"
#include "platform/data/database.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace orv::data {
class DataSession;
class Query;
class WorkArea;
} // namespace orv::data

namespace orv::ui {
class Control;
}

namespace orv::framework {

class DataForm;

// A new line whose first input is the article group, in a firm that keeps no article groups: the input takes the
// standard group and the focus goes on to the next field. True when it did.
bool takeStandardGroup(DataForm& form, ui::Control& first);

class LineController : public Detail {
public:
    // `table` names the line table (default: the stored table's name with "_lines").
    LineController(data::DataSession& session, const data::TableDef& basefile, const QString& table = {});
    ~LineController() override;
    LineController(const LineController&) = delete;
    LineController& operator=(const LineController&) = delete;

    [[nodiscard]] const data::TableDef& basefile() const { return *basefile_; }
    [[nodiscard]] data::DataSession& session() const { return *session_; }
    // The line table: the lines of the header (of the selected section), deleted ones hidden.
    [[nodiscard]] data::Cursor& lines() const { return *cursor_; }
    // The current line (a blank line at the end of the table).
    [[nodiscard]] const data::Record& line() const { return cursor_->current(); }
    [[nodiscard]] int idField() const { return idField_; }
    [[nodiscard]] int recordField() const { return recordField_; }

    // --- what the lines are ---
    QString detail; // field of the line code; empty: the lines carry no code
    bool ordered = false; // the table stays in code order: the last line holds the highest code
    bool offline = true; // working copy (see above)
    // The header key: the fields of the stored lines that hold it and how to get it from the header.
    void link(QStringList fields, std::function<std::vector<Value>()> key);
    void link(std::initializer_list<data::TextField> fields, std::function<std::vector<Value>()> key);
    // The same options named through the schema's fields.
    template <class T> void codeField(const data::Field<T>& f) { detail = f.name(); }
    template <class T> void sectionField(const data::Field<T>& f) { rubriekcode = f.name(); }
    template <class T> void quantityField(const data::Field<T>& f) { updatefield = f.name(); }
    QStringList hoofd;
    std::function<std::vector<Value>()> masterfield;
    // Sets the header's has-lines flag; called when the first line of a header is created.
    std::function<void()> hoofddetail;
    bool copylast = false; // a new line starts as a copy of the last line
    QStringList copyfields; // else: fields a new line takes over from the last line

    // --- storing ---
    QString updatefield; // quantity field: every change of quantity goes to updatefieldproc
    bool updaterecalways = false; // call updaterecproc for every line even without a quantity field
    bool sqlupdate = false; // per-line storing; off: delete all stored lines and insert them again
    bool sqlupdatenewfields = false; // with sqlupdate: write only the fields that changed
    QString detmainindex; // tag of the stored table that finds a stored line; empty: by record number
    std::function<bool(const data::Record&)> lastlinefilter; // a last line that satisfies it is dropped
    bool requeryGobottom = false; // start on the last line after loading another header

    // --- sections: the line table holds the lines of one section, the others wait aside ---
    std::function<Value()> rubriek; // the selected section; a null value: sections are not known yet
    QString rubriekcode; // field of a line's section
    [[nodiscard]] const Value& viewparrubriek() const { return viewparrubriek_; }

    // --- history of deleted lines (on when deleteHistArt names the article field) ---
    QString deleteHistArt, deleteHistOms, deleteHistAant, deleteHistVkp, deleteHistKort, deleteHistGroep,
        deleteHistNaam;
    std::function<bool(const data::Record&)> deleteHistFilter;
    QString formName; // written into the history

    // --- hooks; those without a body allow ---
    // The link fields of a prepared new line (header key, section, defaults).
    std::function<void(data::Record& line)> setkey;
    // Before a line is deleted, with the line current: live documents reverse its stock booking here.
    std::function<void()> upddel;
    // Live mode: writes a line that was changed (`write` stores it). A live document runs the write and the
    // stock booking that follows from it in one transaction; without a hook the line is written alone.
    std::function<void(const data::Record& line, const std::function<void()>& write)> liveWriter;
    // Live mode: deletes a stored line (`remove` writes the deletion) and reverses what it booked, in one
    // transaction; when set, `upddel` is not called for stored lines. Without it the deletion is written alone,
    // after `upddel`.
    std::function<void(const data::Record& line, const std::function<void()>& remove)> liveRemover;
    // Live mode: whether what the lines write now is work in progress, made durable by a save to come (a new
    // document being entered, which is undone whole when its workstation dies): its commits do not wait for
    // the disk (see data::Provisional). Without it every write is durable.
    std::function<bool()> inProgress;
    // Working copy: writes the line table back (`steps` does it) inside the caller's transaction; a document
    // books around it what the change of its stored lines books. `books` is false for a write that books
    // nothing (a deletion whose goods stay). Without a hook the steps run alone.
    std::function<void(const std::function<void()>& steps, bool books)> storeWriter;
    // The rows of the working copy that are not deleted: the shown section's and the other sections'.
    [[nodiscard]] std::vector<data::Record> workingRows() const;
    // Live mode: whether writing the line books something (and so takes locks of its own before it writes).
    std::function<bool(const data::Record& line)> writeBooks;
    // The held changes of the current line, as it stands now (null when none are held).
    [[nodiscard]] const data::Record* heldLine() const { return pending_ ? &pending_->after : nullptr; }
    // Before a confirmed delete; false cancels it.
    std::function<bool(const data::Record& line)> deleteBefore;
    std::function<void(const QString& code)> afterdelete;
    // At the start of nextLine(); false cancels the move.
    std::function<bool()> downBefore;
    std::function<void()> save;
    std::function<void()> changeline;
    // Storing: every change of quantity with the line; documents book stock with it.
    std::function<void(const Decimal& change, const data::Record& line)> updatefieldproc;
    // Storing: the line (may be changed: answer true) and the line as loaded (blank for a new line).
    std::function<bool(data::Record& line, const data::Record& loaded)> updaterecproc;

    // --- what the screen around the controller provides ---
    std::function<bool()> pushActive; // stores what the focused control shows; false: refused
    std::function<void()> focusFirstInput;
    std::function<void()> refreshView;
    // A field of the current line was changed, before it is written (its row on the screen shows it again).
    std::function<void()> lineEdited;
    std::function<bool()> stockQuestion; // the form asks whether deleted goods go back to stock

    // --- operations ---
    // Appends a line after the last one; false when none was added (no code left).
    bool newLine() override;
    // Inserts a line above the current one; false when there is no room between the codes.
    bool insertLine() override;
    // Deletes the current line; false when it was not deleted (no line, No, a hook refused).
    bool deleteLine(bool quiet);
    bool deleteLine() override { return deleteLine(false); }
    // Deletes the lines (record numbers of the line table) without questions or history, each current
    // for upddel; the current line stays current, or the next one when it went (a list's marked rows).
    void deleteRows(const std::vector<qint64>& recnos);
    // Deletes every line that satisfies the condition, in the line table and in the other sections,
    // without questions (the lines of a deleted section), each as `deleteRows` deletes it.
    void deleteLinesWhere(const std::function<bool(const data::Record&)>& which);
    void saveLine() override;
    void previousLine() override;
    // The next line, or a new line after the last; false when downBefore refused.
    bool nextLine() override;
    // Clears the current line except its code.
    void reenterLine() override;
    // Live mode: writes the held changes of the line now, with their booking (`liveWriter`). On a refusal
    // the line takes back its stored values and the error is thrown. Does nothing when nothing is held.
    void flushLine();
    [[nodiscard]] bool holdsChanges() const { return pending_.has_value(); }
    // The lines (record numbers of the line table; none: the current line) into the copy buffer.
    void copyLines(const std::vector<qint64>& recnos = {});
    void pasteLine();
    void pasteLineNew();
    // Appends one record after the last line (its fields by name); `focus` false leaves the focus alone
    // (a line the form adds itself, such as the standard section of a new document).
    void pasteLineRecord(const data::Record& record, bool focus = true);
    [[nodiscard]] bool bufferOk() const { return buffer().ok; }
    // The lines in the copy buffer (none when nothing was copied).
    [[nodiscard]] std::vector<data::Record> bufferedLines() const
    {
        return buffer().ok ? buffer().lines : std::vector<data::Record> {};
    }
    [[nodiscard]] int reccount() const { return static_cast<int>(buffer().lines.size()); }
    LineController* dataobject = nullptr; // whose copy buffer is used; null: its own
    static constexpr int maxlinebuffers = 100;

    // Shows the lines of the selected section.
    void requeryrubriek(bool force);
    // Loads the lines of the header; without force only when the key changed. An empty key empties it.
    void requery(bool force) override;
    // Writes the line table back (working copy) in one transaction; on a refusal the message is shown,
    // nothing is written and the lines stay as they were. True when stored.
    bool storeview(bool deleteAll = false, bool noStockUpdate = false);
    // Forced reload, every line deleted, stored.
    bool deleteall(bool noStockUpdate = false);
    // A record whose `id` storing is to treat as already booked (the form booked it itself).
    void insertrecord(const data::Record& line);

    // --- Detail ---
    void store() override { store(false, false); }
    void storeFailed() override;
    void deleteAll(bool noStockUpdate) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
    [[nodiscard]] bool ownsBinding(const ui::Binding* b) const { return bindings_.count(b) > 0; }

    // Storing inside the caller's transaction; throws orv::Error with the message after restoring the
    // lines as they were.
    void store(bool deleteAll, bool noStockUpdate);

    [[nodiscard]] bool isrequerying() const { return requerying_; }
    [[nodiscard]] bool issaving() const { return saving_; }
    [[nodiscard]] bool reenterActive() const { return reenterActive_; }
    [[nodiscard]] bool sqlupdateinserted() const { return inserted_; }
    [[nodiscard]] const std::vector<Value>& viewpar1() const { return viewpar1_; }
    // The lines as loaded, by `id`.
    [[nodiscard]] const std::map<QString, data::Record>& snapshot() const { return snapshot_; }
    // The lines of the sections not shown.
    [[nodiscard]] const std::vector<data::Record>& otherSections() const { return others_; }
    // The code of a line as a number (0 when it has none).
    [[nodiscard]] long long codeOf(const data::Record& r) const;
    [[nodiscard]] static QString codeText(long long code);

    static const QString ignoreMark;

private:
    // Held around a live write: the write is work in progress when `inProgress` says so.
    [[nodiscard]] data::Provisional provisional() const;
    // Writes the deletion of a live line's stored rows (and what goes `alongside`), through `liveRemover` when
    // set, else in a transaction of its own.
    void removeStored(const data::Record& line, const std::vector<qint64>& recnos,
                      const std::function<void()>& alongside = {});
    struct Buffer {
        std::vector<data::Record> lines;
        bool ok = false;
    };
    struct Saved {
        std::vector<data::Record> rows;
        qint64 recno = 0;
        std::vector<data::Record> others;
        std::map<QString, data::Record> snapshot;
        Value viewparrubriek;
        std::vector<Value> viewpar1;
        bool loaded = false;
        bool inserted = false;
    };

    [[nodiscard]] Buffer& buffer() const;
    [[nodiscard]] data::Record blankLine() const;
    [[nodiscard]] data::Record asStored(const data::Record& line) const;
    [[nodiscard]] std::vector<qint64> liveRows() const; // indexes of the rows not deleted, in order
    [[nodiscard]] long long highestCode() const;
    [[nodiscard]] long long lastCode() const;
    [[nodiscard]] bool keyEmpty(const std::vector<Value>& key) const;
    [[nodiscard]] QString keyText() const;
    [[nodiscard]] bool carriesIds() const { return !updatefield.isEmpty() || updaterecalways || sqlupdate; }
    [[nodiscard]] QString freshId();
    // Appends a prepared line (live: also stores it) and makes it current.
    void appendLine(data::Record line);
    void putValues(qint64 row, const data::Record& values);
    // Live mode: a change of a line's field, held until the line is left.
    void holdChange(const data::Record& before, const data::Record& after);
    void replaceRows(const std::vector<data::Record>& rows);
    void rebuildInCodeOrder();
    // The code a line inserted above the current one takes; none when there is no room.
    std::optional<long long> roomAbove();
    void placeInserted(data::Record line, long long code);
    [[nodiscard]] data::Record fromBuffer(const data::Record& entry) const;
    void changed();
    [[nodiscard]] QString refusedText(const data::Record& row) const;
    void storeSteps(const std::vector<Value>& key, bool deleteAll, bool noStockUpdate);
    void deleteStoredLines(const std::vector<Value>& key);
    void bringBackOtherSections();
    void dropFilteredLines();
    void runStoreHooks(bool deleteAll);
    void insertAllLines();
    void writeChangedLines();
    void goToCode(long long code);
    void reloadLive(long long code);
    void prepareNew(data::Record& line, long long code);
    void writeDeleteHistory();

    [[nodiscard]] std::optional<qint64> findStored(const data::Record& loaded, QString& key);
    void stampCreate(data::Record& r) const;
    void stampUpdate(data::Record& r, QStringList* fields) const;
    [[nodiscard]] Saved saveState() const;
    void restoreState(const Saved& s);
    void showLines();
    void focus();
    // Stores what the focused control shows and, with `flush`, writes the held changes of the line.
    bool push(bool flush = true);
    [[nodiscard]] int field(const QString& name) const;
    [[nodiscard]] int storedField(const QString& name) const;

    data::DataSession* session_;
    const data::TableDef* basefile_;
    std::unique_ptr<data::Cursor> cursor_;
    int idField_ = -1;
    int recordField_ = -1;
    std::map<QString, data::Record> snapshot_;
    std::vector<data::Record> others_;
    std::vector<Value> viewpar1_;
    Value viewparrubriek_;
    bool loaded_ = false;
    bool stale_ = false; // stored since loading: the next requery reads again
    bool requerying_ = false;
    bool saving_ = false;
    bool reenterActive_ = false;
    bool inserted_ = false;
    bool selfWriting_ = false;
    // Live mode: the changed line (its stored record number), as loaded and as it stands now.
    struct Pending {
        qint64 recno = 0;
        data::Record before;
        data::Record after;
    };
    std::optional<Pending> pending_;
    std::optional<Saved> beforeStore_;
    mutable Buffer ownBuffer_;
    long long idSeq_ = 0;
    data::WorkArea* finder_ = nullptr;
    std::set<const ui::Binding*> bindings_;
    // The query that loads the lines, for the link fields and the order it was made for; the header's key is
    // bound to it at each load.
    struct LoadQuery {
        data::Database* db = nullptr;
        QStringList shape;
        std::unique_ptr<data::Query> query;
    };
    std::unique_ptr<LoadQuery> load_;
    data::Query& loadQuery(size_t keys);
};

} // namespace orv::framework
