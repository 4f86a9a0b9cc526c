// The screens of a project's price requests: "prijsav" makes the request lines from the project's lines,
// "prijsupd" edits them (the article, the quantity and up to three suppliers a line) and "prtpav" prints one
// request per supplier asked.
#pragma once

#include "platform/data/record.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/navigation.h"
#include "printing/printform.h"

#include <memory>

namespace orv::data {
class DataSession;
class WorkArea;
} // namespace orv::data

namespace orv::ui {
class ListBox;
}

namespace orv::projects {

// "Aanmaken prijsaanvraag": the project (its number the start value) and OK, which makes its request lines.
class RequestCreation : public ui::Dialog {
public:
    RequestCreation();
    ~RequestCreation() override;
    void accept() override;
    data::Record choices;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::unique_ptr<data::DataSession> session_;
};

// "Wijzigen prijsaanvraag": the request lines of the project chosen, one at a time. Changes to a line are held
// and written with the others when a line is added or deleted, another project is chosen and the screen closes.
class RequestEditor : public ui::FormWindow, public ui::Navigable, public ui::DetailLines {
public:
    RequestEditor();
    ~RequestEditor() override;

    [[nodiscard]] ui::ListBox* lines() const { return lines_; }
    [[nodiscard]] data::WorkArea& area() const { return *area_; }
    [[nodiscard]] QString project() const;
    // Chooses the project: what is held for the one shown is written first.
    void chooseProject(const QString& project);
    // The right click's one entry: the print of the requests of the project shown.
    void print();
    // Writes the held changes; false when they could not be written and the user kept the screen.
    bool writeHeld();

    [[nodiscard]] ui::NavState navState() const override;
    void perform(ui::NavAction action) override;
    [[nodiscard]] bool allowNew() const override;
    [[nodiscard]] bool allowInsert() const override { return false; }
    [[nodiscard]] bool allowDelete() const override;
    [[nodiscard]] bool allowUp() const override { return false; }
    [[nodiscard]] bool allowDown() const override { return false; }
    void lineNew() override;
    void lineInsert() override { }
    void lineDelete() override;
    void lineSave() override { }
    void lineUp() override { }
    void lineDown() override { }
    void lineReenter() override { }

protected:
    bool init() override;
    bool mayClose() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    // Reads the project's lines again and stands on the line of the code (the first when it is gone).
    void requery(const QString& code);
    [[nodiscard]] QString currentCode() const;
    [[nodiscard]] QString supplierName(int field) const;
    // A line of the project chosen is shown.
    [[nodiscard]] bool onLine() const;

    std::unique_ptr<data::DataSession> session_;
    data::WorkArea* area_ = nullptr;
    ui::ListBox* lines_ = nullptr;
    data::Record choices_;
    bool choosing_ = false;
};

// "Afdruk prijsaanvraag": the request of the chosen project, one per supplier asked.
class RequestPrint : public printing::PrintForm {
public:
    RequestPrint();
    ui::layout::Node selections() override;
    bool ok() override;
    data::Record choices;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
};

} // namespace orv::projects
