// The lookup form: a modal "Opzoeken" window with a grid of columns over a table, in which typing in a
// column jumps to the rows whose key begins with what was typed. OK (Enter, double click) hands back the
// chosen key, Cancel (Esc) an empty value.
//
// The calling protocol: a data form, a key input or a text box opens a lookup by name with
// ui::FormRegistry::openModal(name, args) and takes its result. The arguments, by position (an empty or
// false value counts as not given):
//   0 the text already typed, which the lookup seeks in its starting column
//   1 the group code of a two-part key (an article group, a document kind)
//   2 not used (return on Enter)
//   3 true: the user is to change the group first; the remembered column is not started
//   4 a filter expression of the caller; when given the group is not used
//   5 a filter expression from a filter form; when given it is the lookup's filter instead of 4
//   6 true: hand back the whole chosen row (see chosenRecord()), the result being its record number
// On OK the lookup also sets the group of the chosen row (session::app().groep), remembers the column per
// user, and hands that column's order to the data form in session::app().searchOrder.
#pragma once

#include "controls/typeahead.h"
#include "platform/ui/dialogs.h"

#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;

namespace orv::data {
class DataSession;
}

namespace orv::controls {

// A column of a lookup: a field of the table and how it searches.
struct LookupColumn {
    QString field;
    QString order; // the tag that orders the column; empty: not searchable
    QString caption; // empty: the field's caption
    int width = 0; // characters; 0: from the field
    bool createIndex = false;
    int nullLeadPos = 0;
    QString mask;
    bool groupPrefix = false; // the group filter goes before the search text in the seek
    bool enterIsDown = false;
    bool orderReverse = false;
};

// A column of a definition: its field, the tag that orders it (empty: not searched) and its header.
LookupColumn lookupColumn(const char* field, const char* order, const char* caption);

// What a concrete lookup declares.
struct LookupDef {
    QString name; // the form's name in the registry
    QString caption = QStringLiteral("Opzoeken");
    QString table; // the table shown (a dictionary table)
    QString returnKey; // the field whose value is handed back
    QString regfrm; // the register key of the last used column; empty: nothing remembered, no order handed back
    std::vector<LookupColumn> columns;
    bool noReturnOrder = false; // remember the column, but never hand its order back
    // The lookup keeps the base's own name: with the setting browsesearch_allowadjust on it is of fixed size
    // and keeps no column layout (a lookup with a name of its own may then be adjusted).
    bool baseName = false;
    bool bottom = false; // start on the last row
    QString groupField; // the field that holds a row's group (two-part keys)
    bool groupRange = true; // the group it is opened with limits the rows (else a form of its own follows groups)
};

// The whole row of the last lookup confirmed with "return the record".
const data::Record& chosenRecord();
void keepChosenRecord(const data::Record& row);

class LookupForm : public ui::Dialog {
public:
    explicit LookupForm(LookupDef def);
    ~LookupForm() override;

    [[nodiscard]] const LookupDef& definition() const { return def_; }
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    [[nodiscard]] TypeAhead& typeAhead() const { return *typeAhead_; }
    [[nodiscard]] data::Area* area() const { return area_; }
    // The display position of the grid's active column (1 = leftmost); 0 before any.
    [[nodiscard]] int column() const { return column_; }
    // The group filter in force (a copy of the group filter the lookup was opened with).
    [[nodiscard]] const QString& groep() const { return groep_; }
    // The caption without the search text.
    [[nodiscard]] const QString& oldCaption() const { return oldCaption_; }

    void accept() override;
    void cancel() override;

protected:
    bool init() override;
    // Hook: the group code the lookup was opened with (the article lookup positions its group list).
    virtual void setGroep(const Value& code) { (void)code; }
    // Hook: runs last when the form opens.
    virtual void initVar() { }
    // The group that goes before the search text in the columns that take it.
    [[nodiscard]] virtual QString groupPrefix() const { return groep_; }
    // A drop-down above the grid that chooses which rows are shown (a status), its label before it and
    // outside the Tab order; `chosen` hears the code of the item chosen. Widgets added to `row` follow it.
    QComboBox* addChoice(const QString& label, const QString& name, std::function<void(const QString&)> chosen,
                         QHBoxLayout** row = nullptr);
    // After the rows shown changed: the first column searches again, with the focus.
    void searchFirstColumn();

private:
    void buildForm();
    void update();
    void startColumn(int column, bool focus);
    bool gridKey(QKeyEvent* e);
    [[nodiscard]] int rememberedColumn() const;

    LookupDef def_;
    std::unique_ptr<data::DataSession> session_;
    data::Area* area_ = nullptr;
    const data::TableDef* table_ = nullptr;
    ui::Grid* grid_ = nullptr;
    std::unique_ptr<TypeAhead> typeAhead_;
    int column_ = 0;
    QString groep_;
    QString oldCaption_;
    bool returnRecord_ = false;
    bool hasFilter_ = false;
};

} // namespace orv::controls
