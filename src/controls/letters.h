// "brieven" ("Standaard brieven"): the firm's standard letter texts. The user keeps the list (a new text
// takes the highest code plus 20, changes are written at once) and picks one: "Overnemen" hands back the
// current text, "Annuleren" nothing. An edit box for letters opens it and takes a text that is not empty.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/navigation.h"

#include <memory>

namespace orv::ui {
class ListBox;
}

namespace orv::controls {

class LetterTexts : public ui::Dialog, public ui::Navigable, public ui::DetailLines {
public:
    LetterTexts();
    ~LetterTexts() override;

    [[nodiscard]] ui::ListBox* names() const { return names_; }
    [[nodiscard]] data::WorkArea& area() const { return *area_; }
    // "Overnemen": the current text becomes the result (when there is one); the form closes.
    void accept() override;

    // The list of texts as the toolbar's and the menu's line commands reach it: new and delete.
    [[nodiscard]] ui::NavState navState() const override;
    void perform(ui::NavAction action) override;
    [[nodiscard]] bool allowNew() const override { return true; }
    [[nodiscard]] bool allowInsert() const override { return false; }
    [[nodiscard]] bool allowDelete() const override { return area_ && !area_->eof(); }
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
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    // Reads the list again and stands on the row of the code (the first row when it is gone).
    void requery(const QString& code);
    [[nodiscard]] QString currentCode() const;

    std::unique_ptr<data::DataSession> session_;
    data::WorkArea* area_ = nullptr;
    ui::ListBox* names_ = nullptr;
    QString picked_;
    bool choosing_ = false;
};

// Lets the user pick a standard letter text; empty when nothing was picked.
QString pickLetterText();

} // namespace orv::controls
