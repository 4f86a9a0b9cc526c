// The Word automation of one list of a form: its merge variables (table autoexp) and the letters defined for
// it (autodocs). The rules without widgets, and the two small editors over them.
#pragma once

#include "platform/ui/dialogs.h"

#include <QString>
#include <vector>

namespace orv::data {
class DataSession;
}
namespace orv::ui {
class ListBox;
}

namespace orv::office {

struct AutomationVariable {
    QString var; // upper case, up to 50
    QString expr; // up to 100
    QString type = QStringLiteral("C"); // C, N, D or M
    int len = 0;
    int dec = 0;
};

// The variables of a form's list, in table order.
std::vector<AutomationVariable> loadAutomationVariables(data::DataSession& s, const QString& form, int list);
// Replaces the variables of that form's list by these, in one transaction.
void saveAutomationVariables(data::DataSession& s, const QString& form, int list,
                             const std::vector<AutomationVariable>& lines);
// The document names of the letters defined for a form's list, in table order.
QStringList automationDocuments(data::DataSession& s, const QString& form, int list);

// "kivautoexp" ("Automation variables"), opened with (form name, list number).
class AutomationVariables : public ui::Dialog {
public:
    AutomationVariables();
    [[nodiscard]] const std::vector<AutomationVariable>& lines() const { return lines_; }
    [[nodiscard]] int current() const { return current_; }
    void newLine();
    void deleteLine();
    void accept() override;

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void showLines();
    QString form_;
    int list_ = 0;
    std::vector<AutomationVariable> lines_;
    int current_ = -1;
    ui::ListBox* names_ = nullptr;
};

// "kivautodocs" ("Definitie Word rapporten"): the letters of a form's list; new lines come from the
// definition dialog, nothing is stored.
class AutomationDocuments : public ui::Dialog {
public:
    AutomationDocuments();
    [[nodiscard]] QStringList documents() const { return docs_; }
    void newLine();
    void deleteLine();

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void showLines();
    QString form_;
    int list_ = 0;
    QStringList docs_;
    int current_ = -1;
    ui::ListBox* list_box_ = nullptr;
};

} // namespace orv::office
