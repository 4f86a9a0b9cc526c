// Detail data of a data form: data that belong to the header record shown (the lines of a document, the
// addresses of a customer). A form declares its details; the form loads them whenever it reads a record,
// starts editing or undoes, stores them inside the save's transaction and deletes them with the header.
// The detail commands of the toolbar, the menu and the keys act on the form's active detail.
#pragma once

#include "platform/ui/navigation.h"

#include <memory>

namespace orv::ui {
class Binding;
struct FieldRef;
} // namespace orv::ui

namespace orv::framework {

class DataForm;

class Detail : public ui::DetailLines {
public:
    virtual ~Detail() = default;

    // Loads the data of the header shown; without force only when the header changed.
    virtual void requery(bool force) = 0;
    // Stores the data of the header inside the caller's transaction. Refuses by throwing orv::Error with
    // the message to show, after putting its data back as they were before the call.
    virtual void store() = 0;
    // The transaction in which store() succeeded was rolled back: the data go back to how they were.
    virtual void storeFailed() { }
    // Deletes all data of the header inside the caller's transaction; throws orv::Error to refuse.
    virtual void deleteAll(bool noStockUpdate) = 0;
    // The form's controls are built: the detail takes over those bound to its data.
    virtual void attach(DataForm& form) { (void)form; }
    // The form's state changed (edit, browse): the detail shows what it offers now.
    virtual void refresh() { }
    // The binding of a control on a field of the detail's data; nullptr when the field is not its own.
    virtual std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field)
    {
        (void)field;
        return nullptr;
    }

    // --- the line commands; a form offers them only while it edits (FormState::Edit) ---
    bool allownew = false;
    bool allowinsert = false;
    bool allowdelete = false;
    bool allowup = false;
    bool allowdown = false;
    bool allowsave = false;
    // Each answers whether it did something.
    virtual bool newLine() { return false; }
    virtual bool insertLine() { return false; }
    virtual bool deleteLine() { return false; }
    virtual void saveLine() { }
    virtual void previousLine() { }
    virtual bool nextLine() { return false; }
    virtual void reenterLine() { }

    // --- what the toolbar and the menu reach ---
    [[nodiscard]] bool allowNew() const override { return allownew; }
    [[nodiscard]] bool allowInsert() const override { return allowinsert; }
    [[nodiscard]] bool allowDelete() const override { return allowdelete; }
    [[nodiscard]] bool allowUp() const override { return allowup; }
    [[nodiscard]] bool allowDown() const override { return allowdown; }
    void lineNew() override { newLine(); }
    void lineInsert() override { insertLine(); }
    void lineDelete() override { deleteLine(); }
    void lineSave() override { saveLine(); }
    void lineUp() override { previousLine(); }
    void lineDown() override { nextLine(); }
    void lineReenter() override { reenterLine(); }
};

} // namespace orv::framework
