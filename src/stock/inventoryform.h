// "invent", the inventories: a list of them by date, the chosen one's lines in a grid whose quantity and
// price show the "B" or (Ctrl+F) the "W" figures, a search by typing in the description, and the buttons
// that make a new inventory, delete one, add a line ("invart") and print ("prtinv").
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

#include <memory>

class QLabel;

namespace orv::ui {
class Grid;
}

namespace orv::stock {

class InventoryForm : public ui::FormWindow {
public:
    InventoryForm();
    ~InventoryForm() override;

    // The inventory chosen in the list; empty when there is none.
    [[nodiscard]] QString currentLink() const;
    // The "W" figures are shown.
    [[nodiscard]] bool showsW() const { return w_; }
    [[nodiscard]] ui::Grid* lines() const { return lines_; }
    [[nodiscard]] const QString& searchText() const { return search_; }

    void newInventory();
    void deleteInventory();
    void addLines();
    void print();
    void switchFigures();

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    void showLines();
    void setLineColumns();
    bool typeAhead(int key, const QString& text);
    void sortBy(int tag);

    std::unique_ptr<data::DataSession> session_;
    ui::Grid* list_ = nullptr;
    ui::Grid* lines_ = nullptr;
    QLabel* searchBox_ = nullptr;
    QString search_;
    QString shownLink_;
    bool w_ = false;
};

// "invart": lines typed into an inventory, one after another.
class InventoryLineDialog : public ui::Dialog {
public:
    InventoryLineDialog();
    ~InventoryLineDialog() override;
    data::Record sel;
    QString article;
    void accept() override;
    // "Nieuwe Lijn": the line is added and the dialog waits for the next.
    void nextLine();

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void articleChosen();
    bool append();

    std::unique_ptr<data::DataSession> session_;
    QString link_;
    bool looked_ = false; // the article came from the lookup
};

} // namespace orv::stock
