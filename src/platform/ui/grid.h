// The grid: a table of rows of a work area or cursor, with columns declared from fields. The grid's
// current row is the area's current row. Over a table the grid holds a window of rows that it fetches
// as it scrolls; its scroll bar then shows the approximate place in the whole table, Ctrl+Home and
// Ctrl+End jump to the ends.
//
//     auto* grid = new ui::Grid(parent);
//     grid->setSource(area, {ui::GridColumn::of(klpx.kl_cod).ordered(klpx.klcod),
//                            ui::GridColumn::of(klpx.kl_naam).ordered(klpx.klnaam)});
#pragma once

#include "platform/ui/gridmodel.h"

#include <QWidget>
#include <functional>
#include <memory>

class QTableView;
class QScrollBar;
class QKeyEvent;

namespace orv::ui {

class GridView;

class Grid : public QWidget {
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // Shows the rows of the area in these columns and stands on the area's current row.
    void setSource(data::Area& area, std::vector<GridColumn> columns);
    [[nodiscard]] GridModel* model() const { return model_.get(); }
    [[nodiscard]] data::Area* area() const { return model_ ? &model_->area() : nullptr; }
    [[nodiscard]] QTableView* view() const;

    // --- position ---
    [[nodiscard]] int currentRow() const;
    [[nodiscard]] int currentColumn() const;
    void setCurrentColumn(int column);
    // Takes the focus, on the current row (the first when none) in `column`; false, with the focus left where
    // it is, when the grid has no rows. A form calls it once its key chose what the grid shows.
    bool enter(int column = 0);
    // Reads the rows again around the area's current row and stands on it (after a seek, a change of
    // order or of the rows).
    void refreshGrid();
    // Shows the current row again as the area holds it, without reading the others (after a change of
    // that row alone that leaves it at its place in the order).
    void refreshCurrentRow();
    void goTop();
    void goBottom();
    // The record number of the row the grid stands on; 0 when there is none.
    [[nodiscard]] qint64 activeRecno() const;
    // The texts of the rows shown on screen, one line per row, cells separated by " | " (tests, and
    // what a reader of the screen sees).
    [[nodiscard]] QStringList visibleTexts() const;
    // Row height in pixels; 0: from the font.
    void setRowHeight(int pixels);
    // Column width in characters.
    void setColumnWidth(int column, int chars);
    // Room for every column and this many rows (the size a form gives the grid at first).
    int rowsHint = 15;
    [[nodiscard]] QSize sizeHint() const override;

    // --- sorting and searching by the headers (grids over cursors) ---
    // A click on a header sorts by its column, a right click sorts descending, a double click asks for a
    // text and stands on the first row that holds it; only while `sortAllowed` says so (a form that is
    // browsing, not editing).
    bool headerClickSort = false;
    std::function<bool()> sortAllowed;
    void sortBy(int column, bool descending);
    void searchColumn(int column);

    // --- lists: a logical field of the rows marks them as selected (shown green) ---
    // A click on a cell toggles it (only in column `selectFieldColumn`, counted from the leftmost column
    // in view, when that is not 0), and so does "+"; only while `selectOnlyIf` holds for the row.
    void setSelectField(int field);
    [[nodiscard]] int selectField() const { return selectField_; }
    std::function<bool()> selectOnlyIf;
    int selectFieldColumn = 0;
    void toggleSelected();

    // --- columns ---
    // The display position (from 1, leftmost) of a column, and the column at a display position (-1 when
    // none). Columns are counted in the order they were made, whatever the user moved.
    [[nodiscard]] int displayPosition(int column) const;
    [[nodiscard]] int columnAt(int position) const;

    // --- the column order and widths kept per workstation ---
    // When on (before setSource), the user may move columns by their headers; the order and widths are read
    // when the columns are set and written when the grid goes, by the path of each column: the grid's path,
    // ".Columns(" and the column's number from 1 ("KIVZOEK.KIVBROWSE1.COLUMNS(2)"). The grid's path is
    // `layoutPath`, or else its form's name followed by the names of its containers and its own.
    bool saveLayout = false;
    QString layoutPath;
    [[nodiscard]] QString columnPath(int column) const;
    // Writes the order and widths now (the grid does it itself when it goes).
    void storeLayout();

    // --- translated headers ---
    // While captions are translated, each header takes the translation of "$CODE" or of the grid's path +
    // ".Column(n).Caption.Header1.Caption" when the columns are set; in translation mode a middle click on a
    // header opens the translation editor on that key.
    [[nodiscard]] QString headerKey(int column) const;
    void editHeader(int column);

    // --- hooks ---
    // After the current row or column changed.
    std::function<void()> onRowColChange;
    // Keys before the grid handles them; true consumes the key.
    std::function<bool(QKeyEvent*)> onKey;
    // A double click on a row.
    std::function<void()> onDoubleClick;

private:
    friend class GridView;
    void rowColChanged(int previousRow);
    bool handleKey(QKeyEvent* e);
    void ensureRows();
    void updatePosition();
    void positionAction(int action);
    void jump(double fraction);
    // Reads the rows again (`read` gives the row to stand on) while the current row the view moves with the
    // rows that go and come reaches neither the area nor the hooks: the grid stands on its row after.
    int quietly(const std::function<int()>& read);
    // The row to stand on after the rows were read again (the column is the one in force before).
    void standOn(int row, int column, bool center);
    [[nodiscard]] int visibleRows() const;
    [[nodiscard]] int charWidth() const;

    void restoreLayout();
    [[nodiscard]] QString ownPath() const;
    bool eventFilter(QObject* watched, QEvent* e) override;
    std::vector<QString> headerKeys_;

    GridView* view_;
    QScrollBar* position_;
    QString path_; // the grid's path, fixed when the columns were set
    bool layoutRead_ = false;
    std::unique_ptr<GridModel> model_;
    bool adjusting_ = false;
    int selectField_ = -1;
};

} // namespace orv::ui
