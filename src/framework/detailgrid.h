// The detail grid: the ready-made block in which a data form edits the lines of its record. It holds a
// grid of the lines, a line controller in working-copy mode and the buttons to add, delete and insert a
// line; the form puts its own controls for one line inside it, and an OK button after them confirms the
// line (tabbing onto OK moves to the next line, or adds one after the last).
//
//     auto& lines = addDetail<DetailGrid>(*this, f_dfpx, "lijnen");
//     lines.columns = {ui::GridColumn::of(f_dfpx.df_art), ui::GridColumn::of(f_dfpx.df_aant)};
//     lines.controller().detail = "df_det";
//     lines.controller().link({"df_nr"}, [this] { return std::vector<Value> {record()[f_hfpx.hf_nr]}; });
//     build(Column{
//         Form{{"Nummer", key(f_hfpx.hf_nr)}},
//         lines.layout(Form{{"Artikel", text(f_dfpx.df_art)}, {"Aantal", number(f_dfpx.df_aant)}}),
//     });
#pragma once

#include "framework/linedetail.h"
#include "platform/ui/gridmodel.h"
#include "platform/ui/layout.h"

#include <QPointer>
#include <functional>
#include <vector>

class QPushButton;
class QWidget;

namespace orv::ui {
class Control;
class Grid;
} // namespace orv::ui

namespace orv::framework {

class DataForm;

class DetailGrid : public LineDetail {
public:
    DetailGrid(DataForm& form, const data::TableDef& basefile, const QString& name = {});
    ~DetailGrid() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    [[nodiscard]] QPushButton* newButton() const { return btNew_; }
    [[nodiscard]] QPushButton* deleteButton() const { return btDel_; }
    [[nodiscard]] QPushButton* insertButton() const { return btIns_; }
    [[nodiscard]] ui::Control* okButton() const { return ok_; }

    // The grid's columns (the fields of the line table, or computed).
    std::vector<ui::GridColumn> columns;
    int gridRows = 8; // rows the grid shows without scrolling
    int stretchColumn = -1; // the column that takes the width left over (a description)
    bool shareWidth = false; // without such a column: all columns share the grid's width
    // After a new or inserted line the focus goes to the line's first field.
    bool autoselectfirstfield = true;
    // The first time the lines are entered while a record is being created, a first line is added.
    bool autocreatefirstline = false;
    // Tabbing onto OK confirms the line (when the firm's setting datadetailautomaticenter is on too).
    bool automaticEnter = true;
    // Buttons for the previous and the next line beside those that add, delete and insert.
    bool moveButtons = false;
    // Lines shown only on their own page, and read by nothing else while browsing: a record shown while
    // the page is hidden has its lines read when the page comes to the front (an edit reads them always).
    bool readWhenShown = false;
    // The page came to the front: the lines of the record shown are read if they were put off.
    void pageShown();

    // --- hooks (the line table's own are on controller()) ---
    std::function<bool()> newBefore; // false: no new line
    std::function<bool()> insertBefore; // false: no inserted line
    std::function<void()> newAfter;
    std::function<bool()> downBefore; // false: no move to the next line
    std::function<void()> downAfter;
    std::function<void()> changeline; // the current line changed

    // The block: the grid, the form's controls of one line, then the buttons and OK.
    ui::layout::Node layout(const ui::layout::Node& lineControls);

    // Adds a first line when the record is being created and has none (see autocreatefirstline).
    void addfirstline();
    // Gives every line of the table back to the quantity hook with minus its quantity.
    void upddeleteall();

    // --- Detail ---
    void requery(bool force) override;
    void attach(DataForm& form) override;
    void refresh() override;
    bool newLine() override;
    bool insertLine() override;
    bool deleteLine() override;
    void previousLine() override { lines_.previousLine(); }
    bool nextLine() override;

private:
    QWidget* makeGrid(QWidget* parent);
    QWidget* makeButtons(QWidget* parent);
    void refreshView();
    void showLine(); // every control of the line shows it again
    void focusFirstInput();
    void rowChanged();
    void okEntered();

    QPointer<ui::Grid> grid_;
    QPointer<QWidget> buttons_;
    QPushButton* btNew_ = nullptr;
    QPushButton* btDel_ = nullptr;
    QPushButton* btIns_ = nullptr;
    QPushButton* btUp_ = nullptr;
    QPushButton* btDown_ = nullptr;
    ui::Control* ok_ = nullptr;
    ui::Control* firstInput_ = nullptr;
    bool noFocus_ = false;
    bool firstLineOffered_ = false;
    bool putOff_ = false; // the lines of the record shown are still to be read
    quint64 linesShown_ = 0; // counts the times the controls showed the current line
};

} // namespace orv::framework
