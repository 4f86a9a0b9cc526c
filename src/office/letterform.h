// "Word automatisatie": the letter form of a claim dossier. It lists the data sources of the form and the
// letters of the chosen one, and produces the chosen letter (print, dossier letter, print and keep, mail);
// F9 shows the buttons that keep the library. Opened with (dossier, event run, reminder run, letter code,
// command): a command, an event run or a reminder run ends without showing the form.
#pragma once

#include "office/letters.h"
#include "platform/ui/dialogs.h"

#include <functional>
#include <memory>

namespace orv::ui {
class ListBox;
class TextBox;
} // namespace orv::ui

namespace orv::office {

class LetterForm : public ui::Dialog {
public:
    explicit LetterForm(const QString& name);
    ~LetterForm() override;

    [[nodiscard]] LetterBook& book() const { return *book_; }
    [[nodiscard]] bool advanced() const { return advanced_; }
    [[nodiscard]] ui::ListBox* sources() const { return sources_; }
    [[nodiscard]] ui::ListBox* letters() const { return letters_; }
    [[nodiscard]] const std::vector<LetterLine>& letterLines() const { return lines_; }

    // Positions the form on a letter; with a command (P, D, C, E) produces it at once. True when a command ran.
    bool document_search(const QString& code, const QString& command = {});
    void loaddocs();
    void loadedh();
    // The buttons.
    void printLetter();
    void dossierLetter();
    void printAndKeep();
    void mailAndKeep();
    void editLetter();
    void setAdvanced(bool on);

    // The selected data source and letter code.
    QString selectedSource;
    QString selectedCode;

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
    // The concrete form's engine: its events, document types and hooks.
    virtual std::unique_ptr<LetterBook> makeBook(data::DataSession& session) = 0;

private:
    void produce(int type, bool withCopy);
    void setDossier(const QString& code);

    std::unique_ptr<data::DataSession> session_;
    std::unique_ptr<LetterBook> book_;
    ui::ListBox* sources_ = nullptr;
    ui::ListBox* letters_ = nullptr;
    std::vector<LetterLine> lines_;
    bool advanced_ = false;
    QString search_;
};

// "wrddossierauto": the letters of the claim dossiers.
class ClaimLetterForm : public LetterForm {
public:
    ClaimLetterForm();

protected:
    std::unique_ptr<LetterBook> makeBook(data::DataSession& session) override;
};

// The screens that answer the questions of a letter book: input boxes, the definition dialog, the tick lists.
void installLetterQuestions(LetterBook& book);

// The event run of the claim-dossier letters, for the claims link once it has read the platform's replies:
// the automatic letters of the queued events are offered, printed, and each dossier's lists follow its
// letters. No form is shown.
void runClaimEvents(const EventQueue& queue, ClaimsLink* link);

// Asks for an existing file (caption, pattern such as "*.docx"); empty when cancelled. Tests replace it.
std::function<QString(const QString& caption, const QString& pattern)>& fileChooser();

// The events the claims link raises, with the names the letter form shows.
std::vector<std::pair<QString, QString>> claimEvents();
// The document types of letters: "L" is a list document.
std::vector<TypeRow> letterDocumentTypes();

} // namespace orv::office
