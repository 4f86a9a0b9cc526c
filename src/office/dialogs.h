// The dialogs of the letter forms: a letter's definition ("Documentgegevens"), the event letters to run
// ("Uit te voeren events"), the reminders due, and the log screen of a letter that is logged. Each hands its
// answer to a shared outcome that the caller reads once the dialog has closed.
#pragma once

#include "office/definitions.h"
#include "office/letters.h"
#include "platform/ui/dialogs.h"

#include <memory>
#include <optional>

class QTableWidget;

namespace orv::office {

class DefinitionDialog : public ui::Dialog {
public:
    struct Outcome {
        std::optional<data::Record> record;
        QString templatePath;
    };
    // Template folders 1 and 2: when either is given the dialog creates a definition, else it edits one.
    DefinitionDialog(const QString& folder1, const QString& folder2, std::vector<std::pair<QString, QString>> events,
                     const data::Record& record, const QString& documentFolder, std::shared_ptr<Outcome> outcome);
    ~DefinitionDialog() override;

    [[nodiscard]] bool creating() const override { return creating_; }
    [[nodiscard]] data::Record& record() { return record_; }
    [[nodiscard]] const std::vector<LetterTemplate>& templates() const { return templates_; }
    void accept() override;
    void cancel() override;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void pickField();
    [[nodiscard]] QString fileOf(const QString& code) const;

    bool creating_;
    QString folder1_, folder2_, documentFolder_, oldFile_;
    std::vector<std::pair<QString, QString>> events_;
    data::Record record_;
    std::vector<LetterTemplate> templates_;
    QString template_;
    std::shared_ptr<Outcome> outcome_;
};

// Asks the definition dialog; nothing after Cancel.
std::optional<LetterBook::Questions::Definition> askDefinition(const QString& folder1, const QString& folder2,
                                                               const std::vector<std::pair<QString, QString>>& events,
                                                               const data::Record& record,
                                                               const QString& documentFolder);

// A list of rows with tick columns: the event letters (one tick, "Ok" keeps them, "Annuleren" unticks all)
// and the reminders (print, mail, delete).
class TickList : public ui::Dialog {
public:
    TickList(const QString& name, const QString& caption, QStringList headers, std::vector<QStringList> rows,
             int tickColumns, std::vector<std::vector<bool>> ticks,
             std::shared_ptr<std::vector<std::vector<bool>>> outcome);
    [[nodiscard]] QTableWidget* grid() const { return grid_; }
    void setTick(int row, int column, bool on);
    void accept() override;
    void cancel() override;

private:
    QTableWidget* grid_ = nullptr;
    int tickColumns_;
    std::shared_ptr<std::vector<std::vector<bool>>> outcome_;
};

bool chooseEventLetters(std::vector<EventLetter>& rows);
void chooseReminders(std::vector<Reminder>& rows);

// "Logging dossier": the description, reminder date and reminder letter of a letter being logged.
class LogScreen : public ui::Dialog {
public:
    explicit LogScreen(std::shared_ptr<data::Record> row);
    void accept() override
    {
        result = Value(true);
        requestClose();
    }

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::shared_ptr<data::Record> row_;
};

} // namespace orv::office
