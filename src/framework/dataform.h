// The data-entry form: one record of a main table at a time, moved through browsing (1), typing the key
// of a new record (3) and editing (2) by navigation, new, edit, save, undo and delete, under record
// locks. Two ways of binding: to the form's record object (`formfield`), or directly to the table's
// buffered row.
//
//     class LandenForm : public DataForm {
//     public:
//         LandenForm() : DataForm("landen", lnpx, lnpx.LnCod)
//         {
//             setCaption("Landen");
//             build(Form{
//                 {"Code", key(lnpx.ln_cod).series("LND")},
//                 {"Omschrijving", text(lnpx.ln_oms)},
//             });
//         }
//     };
#pragma once

#include "framework/detail.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "platform/ui/navigation.h"

#include <memory>

namespace orv::framework {

class ActionMenu;
class KeyInput;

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
    QString printForm; // the form F3 opens with the key
    QString wordautoForm; // the document-automation form, opened with the key
    // Deleting the record asks whether the goods of its lines go back to stock.
    bool voorraadDelUpd = false;
    bool allowImportExport = true; // the import/export definitions of the table (with the program's switch)
    bool allowPrintFilter = false; // search-by-example may end in a print
    bool allowExportFilter = false; // search-by-example may end in an export
    // The program-wide switch for import/export (off unless the start-up settings turn it on).
    static inline bool importExportEnabled = false;
    // Search-by-example: Status 2 holds search values, not a record.
    bool setFilter = false;
    // The detail lines of the active page with lines while the record is edited (the page sets and
    // clears it); the line commands of the toolbar and the menu reach them.
    ui::DetailLines* pageControl = nullptr;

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
    bool nvdelete(bool noQuestion = false);
    void nvlocate();
    void nvprint();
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

    // The master key control of the form (Status 3); set by key().
    [[nodiscard]] KeyInput* keyInput() const { return keyInput_; }
    // Called by the master key input when a key was typed in Status 3: moves onto the existing record in
    // edit, or starts a new record. Returns the refusal message (empty: accepted; "-1": refused silently).
    QString acceptKey(const QString& key);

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
    // The last key pressed on the form (a control that takes the focus tells Tab from a click).
    [[nodiscard]] int lastKey() const { return lastKey_; }

protected:
    // The master key input of the main table.
    ui::ControlSpec key(ui::FieldRef field);

    // --- hooks; those without a body allow ---
    virtual bool beforeEdit() { return true; }
    virtual void afterEdit() { }
    virtual void initValues() { }
    virtual void onCreate() { }
    // Checks the record before it is saved: empty valid, "-1" refused without message, else the message.
    virtual QString controleData() { return {}; }
    virtual bool beforeSave() { return true; }
    virtual void afterSave() { }
    // Stores the detail data after the header, inside the save's transaction; false (or an orv::Error)
    // refuses the save. By default every declared detail stores itself.
    virtual bool storeViews();
    // Loads the detail data of the record shown; by default every declared detail.
    virtual void requeryDetail(bool force);
    virtual bool beforeDelete() { return true; }
    // Deletes the detail data, inside the delete's transaction; by default every declared detail.
    virtual void deleteDetails(bool noStockUpdate);
    virtual void recordSelected() { }
    virtual void beforeUndo() { }
    virtual void afterUndo(bool created) { (void)created; }
    // The key New proposes (and, with acceptDrawn, takes): by default the key input's next number.
    virtual QString drawKey();
    // A drawn number that was not used is given back to the key input's numbering series.
    virtual void giveBackKey(const QString& key);
    // Search-by-example ends with its values as a filter: 1 locate, 2 print, 3 export.
    virtual void nvsavefilter(int how) { (void)how; }

    bool init() override;
    bool mayClose() override;
    void closing() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    friend class KeyInput;
    void setNavOrder();
    void updateEnds();
    bool position();
    void refreshAll();
    void setupActions();
    void updateActions();
    void stamp(data::Record& r, bool created) const;
    bool checkMandatory();
    void noRights() const;
    void detailsNotStored();
    [[nodiscard]] QString keyOf(const data::Record& r) const;

    const data::TableDef* table_;
    data::Tag mainIndex_;
    bool formfield_;
    std::unique_ptr<data::DataSession> session_;
    std::vector<std::unique_ptr<Detail>> details_; // destroyed before the session they use
    int lastKey_ = 0;
    data::WorkArea* area_ = nullptr;
    data::Record record_;
    data::Record recordOld_;
    KeyInput* keyInput_ = nullptr;
    bool creatie_ = false;
    bool newRec_ = false;
    bool undoing_ = false;
    bool nvBof_ = true;
    bool nvEof_ = true;
    bool nvTableEmpty_ = true;
    qint64 editRec_ = 0;
    QString drawnKey_;
    std::unique_ptr<ActionMenu> actions_;
    bool actionsPlaced_ = false;
};

} // namespace orv::framework
