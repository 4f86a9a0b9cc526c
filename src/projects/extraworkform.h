// "vstmw" ("Meerwerken/Minwerken project"): one line of extra or reduced work on a project, with its unit selling
// price from material, accessories and labour. The caller hands the line in and reads it back.
#pragma once

#include "platform/data/record.h"
#include "platform/ui/dialogs.h"

#include <memory>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::projects {

class ExtraWorkForm : public ui::Dialog {
public:
    ExtraWorkForm();
    ~ExtraWorkForm() override;

    data::Record line; // the line's variables (ExtraWorkLine)
    data::Record project; // the project it is priced on (f_pjhpx)
    // The line was left with OK; Escape leaves it as it came in. Left with OK on another article, the
    // composition the line came with is deleted.
    [[nodiscard]] bool accepted() const { return accepted_; }
    void accept() override;
    // Reads the project of that number (a blank project when none has it).
    void takeProject(const QString& number);

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    void closing() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void articleChosen();
    bool accepted_ = false;
    std::vector<QString> copies_; // the compositions copied here for the articles chosen
    QString cameWith_; // the line's own composition when the form opened
    std::unique_ptr<data::DataSession> session_;
};

// Edits the line on the project in the dialog; the line comes back as the user left it with OK, unchanged after
// Escape. True after OK.
bool editExtraWork(data::Record& line, const data::Record& project);

} // namespace orv::projects
