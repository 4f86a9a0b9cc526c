// The detail lines of a data form in a list box: one row per line, the form's controls of the current line
// beside or below it. Rows can be marked (Shift or Ctrl with the arrows, a click, Ctrl+Space) and the marked
// ones deleted or copied at once; the line commands of the toolbar and the Detail keys work as on a grid, with
// the list's rows as the lines.
//
//     auto& lines = addDetail<LineList>(*this, klad, "adressen");
//     lines.rowText = [](const data::Record& r) { return r.value(klad.ka_naam.index).text(); };
//     lines.controller().link({"ka_klant"}, [this] { return std::vector<Value> {record()[klpx.kl_cod]}; });
//     build(Column {Form {{"Klant", key(klpx.kl_cod)}},
//                   lines.layout(Form {{"Naam", text(klad.ka_naam)}, {"Straat", text(klad.ka_str)}})});
#pragma once

#include "framework/linedetail.h"
#include "platform/ui/layout.h"

#include <QPointer>
#include <functional>
#include <vector>

class QListWidget;

namespace orv::ui {
class Control;
}

namespace orv::framework {

class DataForm;

class LineList : public LineDetail {
public:
    LineList(DataForm& form, const data::TableDef& basefile, const QString& name = {});
    ~LineList() override;
    [[nodiscard]] QListWidget* list() const { return list_; }
    [[nodiscard]] ui::Control* listControl() const { return listControl_; }

    // The text of a line's row (by default its text fields, the line code first).
    std::function<QString(const data::Record& line)> rowText;
    int listRows = 8; // rows the list shows without scrolling

    // The block: the list, then the form's controls of one line.
    ui::layout::Node layout(const ui::layout::Node& lineControls);

    // The texts as listed, and the record numbers (of the line table) of the marked rows, in list order.
    [[nodiscard]] QStringList texts() const;
    [[nodiscard]] std::vector<qint64> marked() const;
    // Marks the rows (from 1), the others not.
    void mark(const std::vector<int>& rows);

    // --- what only a list does with its marked rows; each needs the record edited, but copying ---
    // Deletes every marked row without a question, its goods booked back by the line's hook.
    void deleteSelected();
    // The marked rows (at most 100) into the copy buffer, for paste() and pasteNew().
    void copySelected();
    // The marked rows into a new item of the internal clipboard, named by the user.
    bool copyToClipboard(const QString& type);
    // An item of the clipboard chosen by the user, pasted after the last line; the number of lines.
    int pasteFromClipboard(const QString& type);
    // The copied rows above the current line, or after the last one.
    void paste();
    void pasteNew();
    // Reads the list again from the line table.
    void rebuild();
    // The form that asks what to do with the marked rows: it hands back a command (empty: nothing), run on
    // each marked line in turn, where the line's fields are variables of their own name ("l_kort = 10").
    QString updatescreen;
    // After the command changed a line (its amounts computed again).
    std::function<void()> updatecalc;
    // Runs the command of updatescreen on every marked row; the number of lines it ran on.
    int updateLine();

    // --- Detail ---
    void requery(bool force) override;
    void attach(DataForm& form) override;
    void refresh() override;
    bool newLine() override;
    bool insertLine() override;
    bool deleteLine() override;
    void previousLine() override;
    bool nextLine() override;

private:
    [[nodiscard]] bool editing() const;
    [[nodiscard]] QString textOf(const data::Record& line) const;
    void showCurrent();
    void rowChanged();
    void focusFirstInput();
    void refreshLine();

    QPointer<QListWidget> list_;
    ui::Control* listControl_ = nullptr;
    bool rebuilding_ = false;
};

} // namespace orv::framework
