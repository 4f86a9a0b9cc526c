// The data-entry form: one record of a main table at a time, moved through browsing, typing the key of a
// new record and editing (ui::FormState Browse, NewKey, Edit) by navigation, new, edit, save, undo and delete,
// under record locks. Two ways of binding: to the form's record object (`formfield`), or directly to the
// table's buffered row. What not every form needs is an add-on, made by its accessor the first time the form
// asks for it: direct search, print after save, the copy of a record, a second table, search by example.
//
//     class CountriesForm : public DataForm {
//     public:
//         CountriesForm() : DataForm(QStringLiteral("basis_landen"), schema::ldpx, schema::ldpx.ldcod)
//         {
//             setCaption(QStringLiteral("Landen"));
//             build(Form {
//                 {"Code", key(schema::ldpx.ld_cod).series(QStringLiteral("LND"))},
//                 {"Naam", ui::text(schema::ldpx.ld_oms)},
//             });
//             directSearch(); // an add-on: typing a code while browsing seeks it
//         }
//
//     protected:
//         Refusal controleData() override
//         {
//             if (text::trim(record()[schema::ldpx.ld_oms]).isEmpty())
//                 return Refusal::because(QStringLiteral("Geef een naam"));
//             return {};
//         }
//     };
#pragma once

#include "framework/detail.h"
#include "framework/keyinput.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "platform/ui/navigation.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv {
class Error;
}

namespace orv::framework {

class ActionMenu;
class DirectSearch;
class PrintAfterSave;
class RecordCopy;
class SearchByExample;
class SecondTable;

class DataForm : public ui::FormWindow, public ui::Navigable {
public:
    DataForm(QString name, const data::TableDef& table, const data::Tag& mainIndex, bool formfield = true);
    ~DataForm() override;

    // --- what the form permits; the group's rights can only take these away ---
    bool allowEdit = true;
    bool allowAdd = true;
    bool allowDelete = true;
    bool allowCopy = false;
    QString permisEdit; // permission key needed to edit or delete
    int navIndex = -1; // tag that orders navigation; -1: the main index
    QString lookupForm; // the form F2 opens to find a record; it returns the key
    QString lookupFormAlt; // a second lookup, opened without arguments
    QString filterLookupForm; // the lookup used with a filter; empty: lookupForm
    QString filterForm; // the filter form of Ctrl+F2 (it returns a filter expression, "EXIT" to cancel)
    QString filter = QStringLiteral(".T."); // the form's own filter, handed to its lookup
    // The group part of two-part keys (an article group): sought before the key, handed to the lookup.
    std::function<QString()> tableGroep;
    bool canceled = false; // the last lookup was cancelled
    QString printForm; // the form F3 opens with the key
    QString wordautoForm; // the document-automation form, opened with the key
    // Deleting the record asks whether the goods of its lines go back to stock.
    bool voorraadDelUpd = false;
    bool allowImportExport = true; // the import/export definitions of the table (with the program's switch)
    // The program-wide switch for import/export (off unless the start-up settings turn it on).
    static inline bool importExportEnabled = false;
    // Search-by-example: the Edit state holds search values, not a record.
    bool setFilter = false;
    // Search by example (framework/searchbyexample.h): made when a search starts, or by the first call.
    SearchByExample& searchByExample();
    // Direct search (framework/directsearch.h): typing a key while browsing seeks it; attached by the first call.
    DirectSearch& directSearch();
    // Opened without a key, the form shows its lookup first and does not open when nothing is chosen
    // (also when the setting dataform_autosearch asks it of every form).
    bool autoSearch = false;
    // The control that gets the focus when editing starts (empty: the first field that can be edited).
    QString firstFieldFocus;
    // A new record starts as a copy of the template row, whose key is all nines (record-object forms).
    bool copyTemplate = false;
    bool printDoc = false; // the print form prints the record shown (by its key); else its own selection
    bool printDocGroep = false; // the key goes to the print form with the key input's group before it
    // Print after save (framework/printaftersave.h): attached by the first call.
    PrintAfterSave& printAfterSave();
    // Opened modally without a key: the form makes one record and closes after its save or undo.
    [[nodiscard]] bool creatieRecord() const { return creatieRecord_; }
    // A modal opening: the form hands back the key shown when it closes (empty after a cancelled lookup).
    [[nodiscard]] bool retKey() const { return retKey_; }
    // The detail lines of the active page with lines while the record is edited (the page sets and
    // clears it); the line commands of the toolbar and the menu reach them.
    ui::DetailLines* pageControl = nullptr;

    // Attaches a second table that holds the rest of the record (framework/secondtable.h), joined one to one:
    // the same key on its tag of the main index's name. Record-object forms only; call before build(), so
    // that its controls bind to it.
    void setTable2(const data::TableDef& table2, const data::Tag& index2);
    [[nodiscard]] const data::TableDef* table2() const; // null without a second table
    // The second table's part of the record (blank when it lacks the row); only with a second table.
    [[nodiscard]] data::Record& record2();
    [[nodiscard]] const data::Record& record2Old() const;
    // Seeks the second table's row of the record shown; true when found (always without a second table).
    bool linktable2();

    [[nodiscard]] bool formfield() const { return formfield_; }
    [[nodiscard]] const data::TableDef& table() const { return *table_; }
    [[nodiscard]] const data::Tag& mainIndex() const { return mainIndex_; }
    [[nodiscard]] data::DataSession& dataSession() const { return *session_; }
    [[nodiscard]] data::WorkArea& area() const { return *area_; }
    // The record object: what the form shows and edits (formfield), else a copy of the current row.
    [[nodiscard]] data::Record& record() { return record_; }
    [[nodiscard]] const data::Record& record() const { return record_; }
    [[nodiscard]] const data::Record& recordOld() const { return recordOld_; }
    [[nodiscard]] bool creating() const override { return creatie_; }
    // Search-by-example: the controls take search values and compare marks.
    [[nodiscard]] bool searching() const override { return setFilter; }
    [[nodiscard]] bool ownsField(const ui::FieldRef& field) const override
    {
        return field.valid() && field.table == table_;
    }
    [[nodiscard]] bool bof() const { return nvBof_; }
    [[nodiscard]] bool eof() const { return nvEof_; }
    [[nodiscard]] bool tableEmpty() const { return nvTableEmpty_; }
    // The key of the record shown.
    [[nodiscard]] QString shownKey() const;

    // --- operations: the toolbar, the menu and the keys call these ---
    void nvgofirst();
    void nvgoprev();
    void nvgonext();
    void nvgolast();
    bool nvedit();
    bool nvnew();
    // Saves the record; false leaves the form editing with what was typed.
    bool nvsave(bool noCheck = false);
    bool nvundo(bool ask = true);
    // A new record of a record-object form stored as it stands, with its lock, while editing goes on: the
    // save writes it again and an undo removes it. For a document that takes stored rows of others while it
    // is typed (delivery notes taken over), so that what it took is never left without it when the program
    // dies before the save. True when it is stored (or was no new record); false shows why.
    bool storeNew();
    bool nvdelete(bool noQuestion = false);
    // Copies the record shown under a new key through the copy add-on (framework/recordcopy.h); false when not
    // copied. A form whose copy takes more than the record (its addresses and contacts) copies in its own way.
    virtual bool nvcopy(bool noQuestion = false);
    // The copy of the record shown and its hooks: attached by the first call (or the first copy).
    RecordCopy& recordCopy();
    // Finds a record through the lookup; true when one was chosen.
    bool nvlocate();
    void nvlocatealt();
    // Finds a record through the lookup over the rows of a filter: the filter form's, or the given one.
    void nvfiltloc(const QString& filter = {});
    // Search-by-example: the fields take search values and compare marks.
    void nvsearch();
    // The search values as a filter expression (".T." without any); the form shows its record again.
    QString makefilter();
    // Search-by-example ends with its values as a filter: 1 locate, 2 print, 3 export.
    void nvsavefilter(int how = 1);
    // Seeks the typed direct-search text; true when a record is shown (false without direct search).
    bool nvDirectSearch();
    void nvprint(const QString& filter = {});
    void nvwordauto();
    void nvimportexport();
    // Shows the record with that key (the nearest following one when it does not exist).
    bool goTo(const QString& key);
    void nvreread();

    [[nodiscard]] ui::NavState navState() const override;
    void perform(ui::NavAction action) override;
    // Runs an action without asking the toolbar's state: the action menu, whose entries have conditions
    // of their own, and whose refusals come from the operations themselves.
    void run(ui::NavAction action);

    // The "Acties" button. A form adds its own entries (after the standard ones, which come first).
    [[nodiscard]] ActionMenu& actions();

    // The master key control of the form (typed in FormState::NewKey); set by key().
    [[nodiscard]] KeyInput* keyInput() const { return keyInput_; }
    // Called by the master key input when a key was typed in FormState::NewKey: moves onto the existing record in
    // edit, or starts a new record; a refusal leaves the form where it was.
    Refusal acceptKey(const QString& key);

    // --- detail data (lines, addresses ...): loaded, stored and deleted with the record ---
    // Declares a detail of the form; call before build(), so that its controls bind to it.
    template <class D, class... Args> D& addDetail(Args&&... args)
    {
        auto d = std::make_unique<D>(std::forward<Args>(args)...);
        D& ref = *d;
        details_.push_back(std::move(d));
        return ref;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Detail>>& details() const { return details_; }
    // Points the line commands at these lines (null: none).
    void setPageControl(ui::DetailLines* lines);
    // A detail that is loaded with the record but neither stored nor deleted by the form.
    void keepFromStore(const Detail& d) { notStored_.push_back(&d); }
    // The writes of a record: its save, its deletion, the undo of a new record (its lines go with it).
    enum class Write { save, remove, undoNew };
    // Locks that a write of the record needs for what its details book, taken before the write's transaction
    // (for the undo of a new record: before `beforeUndo`) and held until it ends, so that nobody waits or is
    // asked inside it. Taking them may throw an Error (Locked, when the user gave up waiting): the write is
    // then not made.
    void lockBeforeWrite(std::function<std::vector<data::WorkArea::RowLock>(Write)> take)
    {
        writeLocks_.push_back(std::move(take));
    }
    // The last key pressed on the form (a control that takes the focus tells Tab from a click).
    [[nodiscard]] int lastKey() const { return lastKey_; }
    // Stores what the focused control shows as if Enter were pressed in it (a key chosen in a lookup).
    bool confirmFocused()
    {
        lastKey_ = Qt::Key_Return;
        return writebuffer();
    }

protected:
    // The master key input of the main table.
    KeySpec key(ui::FieldRef field);
    // A key input for a code of another table, sought on its tag.
    KeySpec key(ui::FieldRef field, const data::Tag& keyTag);

    // --- hooks; those without a body allow ---
    // Before editing starts; false refuses it (the hook shows its own message).
    virtual bool beforeEdit() { return true; }
    virtual void afterEdit() { }
    virtual void initValues() { }
    virtual void onCreate() { }
    // Checks the record before it is saved; a refusal with a message shows it, and the form goes on editing.
    virtual Refusal controleData() { return {}; }
    virtual bool beforeSave() { return true; }
    virtual void afterSave() { }
    // After the first save of a new record; by default the after-save hook.
    virtual void afterCreate() { afterSave(); }
    virtual void beforeNew() { }
    virtual void afterNew() { }
    // During the save, once the checks passed and before the record is written.
    virtual void eventSave() { }
    // At the end of every save, also the internal one of an undo.
    virtual void autoEvents() { }
    // Stores the detail data after the header, inside the save's transaction; false (or an orv::Error)
    // refuses the save. By default every declared detail stores itself.
    virtual bool storeViews();
    // Loads the detail data of the record shown; by default every declared detail.
    virtual void requeryDetail(bool force);
    virtual bool beforeDelete() { return true; }
    // Deletes the detail data, inside the delete's transaction; by default every declared detail.
    virtual void deleteDetails(bool noStockUpdate);
    virtual void recordSelected() { }
    // Before an undo, its write locks held; for a new record inside the undo's transaction, whose Error undoes
    // nothing and is shown. False: the undo does not go on (the form stays as it was, having told the user why).
    virtual bool beforeUndo() { return true; }
    virtual void afterUndo(bool created) { (void)created; }
    // The key New proposes (and, with acceptDrawn, takes): by default the key input's next number.
    virtual QString drawKey();
    // A drawn number that was not used is given back to the key input's numbering series.
    virtual void giveBackKey(const QString& key);

    bool init() override;
    bool mayClose() override;
    void closing() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    friend class KeyInput;
    void setNavOrder();
    // Which of the ends of the navigation order the current row stands at. A move that knows one end
    // already (a step forwards has a row before it) passes it.
    struct Ends {
        std::optional<bool> bof, eof;
    };
    void updateEnds(Ends known = {});
    // Puts the area on the shown row again (after something else moved it). `reread`: also when it still
    // stands there, so that a row gone meanwhile is noticed.
    bool position(bool reread = true);
    // Shows the area's current row, its ends and lines; `justRead`: the move read the row itself.
    void showCurrent(bool justRead, Ends known);
    void refreshAll();
    void setupActions();
    void updateActions();
    void stamp(data::Record& r, bool created) const;
    bool checkMandatory();
    void noRights() const;
    void detailsNotStored();
    void editExisting(const QString& key);
    QString duplicateText(const QString& key, const Error& e);
    QString drawFree();
    KeySpec keySpec(ui::FieldRef field, const data::Tag* keyTag);
    bool seekGroupKey(const QString& key);
    void focusFirstField();
    std::optional<data::Record> templateRecord();
    friend class DirectSearch;
    friend class PrintAfterSave;
    friend class RecordCopy;
    friend class SearchByExample;
    friend class SecondTable;
    [[nodiscard]] QString printKey() const;
    void closeWith(const Value& key);
    [[nodiscard]] QString keyOf(const data::Record& r) const;

    const data::TableDef* table_;
    data::Tag mainIndex_;
    bool formfield_;
    std::unique_ptr<data::DataSession> session_;
    std::vector<std::unique_ptr<Detail>> details_; // destroyed before the session they use
    std::vector<const Detail*> notStored_;
    std::vector<std::function<std::vector<data::WorkArea::RowLock>(Write)>> writeLocks_;
    [[nodiscard]] std::vector<data::WorkArea::RowLock> takeWriteLocks(Write write) const;
    int lastKey_ = 0;
    data::WorkArea* area_ = nullptr;
    data::Record record_;
    data::Record recordOld_;
    KeyInput* keyInput_ = nullptr;
    bool creatie_ = false;
    bool storedNew_ = false; // the new record was stored before its save (storeNew)
    bool newRec_ = false;
    bool undoing_ = false;
    bool nvBof_ = true;
    bool nvEof_ = true;
    bool nvTableEmpty_ = true;
    qint64 editRec_ = 0;
    QString drawnKey_;
    std::unique_ptr<DirectSearch> directSearch_;
    std::optional<QString> oldCaption_; // the caption while it shows a search text
    bool retKey_ = false;
    bool creatieRecord_ = false;
    bool resultSet_ = false;
    bool groupAdd_ = true; // the group's right to add records to this form
    std::optional<data::Record> template_;
    std::unique_ptr<SecondTable> secondTable_;
    std::unique_ptr<ActionMenu> actions_;
    std::unique_ptr<PrintAfterSave> printAfterSave_;
    std::unique_ptr<RecordCopy> recordCopy_;
    std::unique_ptr<SearchByExample> searchByExample_;
    bool actionsPlaced_ = false;
};

} // namespace orv::framework
