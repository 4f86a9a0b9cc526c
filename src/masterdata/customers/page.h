// A page of the customer form. Each page lives in a file of its own and joins the form in three steps:
//
//   1. Derive from CustomerPage and build the page's content in layout(); a page of lines declares its
//      lines in its constructor (form.addDetail<...>(form, ...)) and hands them back from lines(), so that
//      the line commands (Ctrl+PgUp, Ctrl+Del) reach them while the page is in front during an edit.
//   2. Declare its maker in pages.h:  std::unique_ptr<CustomerPage> makeVisitsPage(CustomerForm& form);
//   3. Add one line to the list in pages.cpp, at its place among the tabs, with its member name, caption
//      and the condition under which it exists:
//          {"bezoeken", "&Bezoeken", [](const CustomerForm& f) { return f.visitsOn(); }, makeVisitsPage},
//
// A page that is left out is never made: its lines are then neither loaded nor stored. The hooks below run
// for every page that exists, in tab order; a page overrides only those it needs.
#pragma once

#include "platform/ui/layout.h"

#include <functional>
#include <memory>
#include <vector>

namespace orv::framework {
class DetailGrid;
}

namespace orv::masterdata::customers {

class CustomerForm;

class CustomerPage {
public:
    explicit CustomerPage(CustomerForm& form) : form_(form) { }
    virtual ~CustomerPage() = default;
    CustomerPage(const CustomerPage&) = delete;
    CustomerPage& operator=(const CustomerPage&) = delete;

    // The page's content, asked once while the form is built.
    [[nodiscard]] virtual ui::layout::Node layout() = 0;
    // Controls the page puts in the form's header line, after the customer's name (buttons that belong to
    // the customer rather than to a page); asked once, after layout().
    [[nodiscard]] virtual std::vector<ui::layout::Node> headerItems() { return {}; }
    // The lines the page edits; null for a page of fields.
    [[nodiscard]] virtual framework::DetailGrid* lines() { return nullptr; }

    // The form's widgets and controls exist (buttons can take their tooltips, hooks can be chained).
    virtual void built() { }
    // A new code was accepted: the page fills its defaults into the record.
    virtual void initValues() { }
    // A customer was loaded (navigation, lookup, a new code, after a save or an undo).
    virtual void recordSelected() { }
    // The save is about to write the customer; false refuses it (the page said why).
    virtual bool beforeSave() { return true; }
    // The page came to the front.
    virtual void activated() { }

protected:
    [[nodiscard]] CustomerForm& form() const { return form_; }

private:
    CustomerForm& form_;
};

// One page of the list in pages.cpp.
struct PageEntry {
    const char* name; // the member name: the page's object name and the key of its caption's translation
    const char* caption; // the tab's caption, "&" before the access key
    std::function<bool(const CustomerForm&)> exists; // null: always
    std::function<std::unique_ptr<CustomerPage>(CustomerForm&)> make;
};

// The pages in the order of their tabs.
const std::vector<PageEntry>& customerPages();

} // namespace orv::masterdata::customers
