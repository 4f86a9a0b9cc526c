// Ready-made pieces over lists: moving items between two lists, and ticking rows in a dialog.
#pragma once

#include "platform/ui/dialogs.h"

#include <QWidget>

class QListWidget;
class QPushButton;
class QTableWidget;

namespace orv::data {
class Area;
}

namespace orv::ui {

// Two lists side by side, the available items and the chosen ones, with ">" ">>" "<" "<<" between them; a
// double click moves an item across. Items move as their text.
class MoveList : public QWidget {
public:
    explicit MoveList(QWidget* parent = nullptr);
    [[nodiscard]] QListWidget* source() const { return source_; }
    [[nodiscard]] QListWidget* selected() const { return selected_; }
    void setItems(const QStringList& available, const QStringList& chosen = {});
    [[nodiscard]] QStringList available() const;
    [[nodiscard]] QStringList chosen() const;
    // The buttons: ">" the marked items to the right, ">>" all, "<" and "<<" back.
    void moveRight(bool all);
    void moveLeft(bool all);
    [[nodiscard]] QPushButton* button(const QString& caption) const;

private:
    static void move(QListWidget* from, QListWidget* to, bool all);
    QListWidget* source_;
    QListWidget* selected_;
    std::vector<QPushButton*> buttons_;
};

// A dialog that lists descriptions with a tick each and hands back the codes of the ticked rows: in
// table mode the codes one after another, in list mode each between quotes, separated by commas. Opened
// with the selection it gave before, it ticks those rows again (whole codes only). Cancel hands back
// nothing.
class MultiSelect : public Dialog {
public:
    struct Row {
        QString description;
        QString code;
    };
    // Table mode lists the table's rows (`rows` read from an area); list mode the given rows.
    MultiSelect(std::vector<Row> rows, bool listMode, const QString& caption = {});
    // The rows of a table from the top, in its present order: description and code fields.
    static std::vector<Row> rowsOf(data::Area& area, int descriptionField, int codeField);

    [[nodiscard]] QTableWidget* grid() const { return grid_; }
    [[nodiscard]] bool ticked(int row) const;
    void setTicked(int row, bool on);
    // Which rows a selection text ticks.
    [[nodiscard]] static std::vector<bool> tickedBy(const std::vector<Row>& rows, const QString& selection,
                                                    bool listMode);
    [[nodiscard]] QString selection() const;
    void accept() override;
    void cancel() override;

    // Opens the dialog on a selection; the new selection, or nullopt after Cancel.
    static std::optional<QString> pick(std::vector<Row> rows, bool listMode, const QString& selection,
                                       const QString& caption = {});

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    std::vector<Row> rows_;
    bool listMode_;
    QTableWidget* grid_ = nullptr;
};

} // namespace orv::ui
