// The basic-parameters form "paramet": one page per small code table (a list of its rows beside the
// fields of the selected row) and a page with the names of the customer price categories. Every change is
// written when its field is left, a new row at once, a deleted row at once; OK writes the settings file.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "platform/ui/navigation.h"

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QTabWidget;

namespace orv::masterdata {

class ParametForm;
class RatesPanel;

// The line controller of one table page: the list of the table's rows in the order entered, the row
// selected in it as the table's current row, and new and delete.
class ParamPage : public ui::DetailLines {
public:
    ParamPage(ParametForm& form, data::DataSession& session, const data::TableDef& table, int codeField, int listField,
              QString name);

    const QString name; // the page's object name
    const data::TableDef& table;
    data::WorkArea& area;
    const int codeField;
    const int listField;
    QString naam; // the control of the row's main field: it gets the focus after New
    QListWidget* list = nullptr;
    std::function<void(data::Record&)> setkey; // the defaults of a new row
    std::function<bool()> deleteRule; // false: the current row may not go (the message is shown)
    qint64 justAdded = 0; // the row that New added and that is still selected
    RatesPanel* rates = nullptr;

    // Adds a row with the next code; false when none could be added.
    bool newRow();
    // Deletes the current row after the question; false when it stays.
    bool deleteRow();
    // Reads the list again and keeps the current row selected.
    void requeryList();
    // Makes a row of the list current (its index in the list).
    void selectRow(int index);
    // The page became the shown page: the list and the fields show the table again.
    void refresh();

    [[nodiscard]] bool allowNew() const override { return true; }
    [[nodiscard]] bool allowInsert() const override { return false; }
    [[nodiscard]] bool allowDelete() const override { return true; }
    [[nodiscard]] bool allowUp() const override { return false; }
    [[nodiscard]] bool allowDown() const override { return false; }
    void lineNew() override { newRow(); }
    void lineInsert() override { }
    void lineDelete() override { deleteRow(); }
    void lineSave() override { }
    void lineUp() override { }
    void lineDown() override { }
    void lineReenter() override { }

private:
    ParametForm& form_;
    bool filling_ = false;
    friend class ParametForm;
};

class ParametForm : public ui::FormWindow, public ui::Navigable {
public:
    ParametForm();
    ~ParametForm() override;

    [[nodiscard]] ui::NavState navState() const override;
    void perform(ui::NavAction action) override;

    // The controller of the page shown; none on the price-category page.
    [[nodiscard]] ParamPage* pageControl() const { return active_; }
    [[nodiscard]] ParamPage* page(const QString& name) const;
    [[nodiscard]] QTabWidget* tabs() const { return tabs_; }
    // Shows the page of that object name.
    void showPage(const QString& name);
    // "Ok": writes the settings file and closes.
    void ok();
    [[nodiscard]] data::DataSession& dataSession() const { return *session_; }

protected:
    bool init() override;
    void closing() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    ParamPage& addPage(const data::TableDef& table, int codeField, int listField, const QString& name,
                       const QString& naam);
    void pageShown(int index);

    std::unique_ptr<data::DataSession> session_;
    std::vector<std::unique_ptr<ParamPage>> pages_;
    std::unique_ptr<RatesPanel> rates_;
    QTabWidget* tabs_ = nullptr;
    ParamPage* active_ = nullptr;
    std::vector<std::pair<QLabel*, QString>> headings_;
};

} // namespace orv::masterdata
