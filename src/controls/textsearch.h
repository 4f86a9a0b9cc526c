// The type-to-search lookup: the user types a few characters and Enter, and the form shows every row of a
// table in which any of a list of fields contains the text, in any letter case. It answers the lookup
// protocol (see lookup.h): the first argument is the text to start with, the sixth a filter from a filter
// form, the seventh asks for the whole row (chosenRecord(), the result being its record number), the eighth
// names the calling form. OK gives
// the chosen row's key; Cancel, or OK on an empty result, the empty text.
//
// A concrete lookup derives from it and sets the search properties, normally in initVar().
#pragma once

#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

#include <memory>

class QLabel;

namespace orv::data {
class Cursor;
class DataSession;
} // namespace orv::data

namespace orv::controls {

class TextSearchForm : public ui::Dialog {
public:
    explicit TextSearchForm(QString name);
    ~TextSearchForm() override;

    // --- what a concrete form sets ---
    bool allowSearch = true; // the user may type a search text
    QString baseFile; // the table searched
    QString showFields; // the fields shown, comma-separated, in column order
    QString searchFields; // the fields searched for the text
    QString returnField; // the field whose value is handed back
    QString orderBy; // the fields that order the rows; empty: record order
    QString sqlFilter; // a condition of the form itself, always applied
    QString captions; // the column captions, comma-separated ("$key": translated, "&expr": its value)
    QString groupField; // the field that holds a row's group (two-part keys)

    // --- state ---
    // The eighth argument: the form that opened the lookup, kept for the concrete form.
    Value callingForm;
    [[nodiscard]] const QString& lastSearch() const { return lastSearch_; }
    // The search text as typed so far.
    [[nodiscard]] const QString& searchText() const { return text_; }
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    [[nodiscard]] data::Cursor* rows() const { return cursor_; }
    // The condition of the last query, as it would be read (for the concrete form).
    [[nodiscard]] const QString& queryCondition() const { return condition_; }
    // Runs the query for the present search text and shows its rows.
    void makeQuery();

    void accept() override;
    void cancel() override;

protected:
    bool init() override;
    // Hook: the concrete form sets its properties here, before the first query.
    virtual void initVar() { }

private:
    bool gridKey(QKeyEvent* e);
    void showText();
    [[nodiscard]] QString captionOf(int column, const QStringList& list) const;

    ui::Grid* grid_ = nullptr;
    QLabel* label_ = nullptr;
    ui::TextBox* box_ = nullptr;
    std::unique_ptr<data::DataSession> session_;
    data::Cursor* cursor_ = nullptr;
    const data::TableDef* table_ = nullptr;
    QString text_;
    QString lastSearch_;
    QString condition_;
    QString userFilter_;
    bool returnRecord_ = false;
};

} // namespace orv::controls
