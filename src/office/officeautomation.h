// "Office Automation": the base of letter screens that keep a library of letters per kind of data and merge a
// record set into them. The user picks a data source, a document type and a letter, and edits the letter,
// merges it into a new document, or prints it merged. A concrete screen supplies its data sources, its
// selection pages and the data through the hooks. Opened with (record code, archive folder).
#pragma once

#include "office/library.h"
#include "office/mailmerge.h"
#include "platform/ui/dialogs.h"

#include <memory>
#include <optional>

namespace orv::ui {
class ListBox;
}

namespace orv::office {

class OfficeAutomation : public ui::Dialog {
public:
    explicit OfficeAutomation(const QString& name);
    ~OfficeAutomation() override;

    QString automation_code;
    QString automation_document_path;
    QString automation_archief_path;
    QString input_record_code;
    QString sel_datasource;
    bool show_advanced_options = false;
    std::vector<std::pair<QString, QString>> tDatasources; // display text, data source name
    MailMerge mailmerge;

    [[nodiscard]] QString get_automation_document_path() const { return automation_document_path; }
    [[nodiscard]] QString get_automation_document_datasource_path() const;
    [[nodiscard]] QString get_automation_archief_path() const { return automation_archief_path; }
    [[nodiscard]] LetterLibrary& library() const { return *library_; }
    [[nodiscard]] ui::ListBox* letterList() const { return letters_; }

    void documents_read();
    bool documents_save();
    // The chosen letter and its path; nothing when none is chosen.
    [[nodiscard]] std::optional<std::pair<QString, LibraryEntry>> document_selected() const;
    // -1 edit the letter, 0 merge into a new document and open it, 1 print (with `copy` also keep it).
    void document_open(int action, bool copy);

    // The buttons.
    void newLetter();
    void importLetter();
    void copyLetter();
    void deleteLetter();
    void editEntry();
    void addDocumentType();

    QString selectedType;
    QString selectedCode;

protected:
    // Builds the screen with the concrete screen's selection pages (one per data source, in order).
    void buildScreen(ui::layout::Node selections);
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

    // --- the hooks of the concrete screen ---
    virtual void initvar_user() = 0;
    // The records to merge for the data source; nothing when none could be made.
    virtual std::optional<files::MergeTable> select_data(const QString& dataSource) = 0;
    // The full path of the new document to create.
    virtual QString select_merge_name(const QString& dataSource, const LibraryEntry& letter) = 0;
    virtual void document_log(const QString& dataSource, const QString& file, int action, const QString& remark);

private:
    void showPage();
    // The properties dialog on an entry; false after Cancel.
    bool editProperties(LibraryEntry& e);

    std::unique_ptr<LetterLibrary> library_;
    ui::ListBox* sources_ = nullptr;
    ui::ListBox* types_ = nullptr;
    ui::ListBox* letters_ = nullptr;
    QWidget* pages_ = nullptr;
};

// "kivofficeautomation_file_properties": code, file name and copies of a letter. OK refuses an empty name.
class FileProperties : public ui::Dialog {
public:
    FileProperties(std::shared_ptr<LibraryEntry> entry);
    void accept() override;

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::shared_ptr<LibraryEntry> entry_;
};

// "kivofficeautomation_merge_options": the copies to print and a remark for the new document.
class MergeOptions : public ui::Dialog {
public:
    struct Choice {
        int copies = 1;
        QString remark;
        bool ok = false;
    };
    explicit MergeOptions(std::shared_ptr<Choice> choice);
    void accept() override;

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    std::shared_ptr<Choice> choice_;
};

// "klantbrieven": letters and mailings to the customers chosen on its page.
class CustomerLetterLibrary : public OfficeAutomation {
public:
    CustomerLetterLibrary();

protected:
    bool init() override;
    void initvar_user() override;
    std::optional<files::MergeTable> select_data(const QString& dataSource) override;
    QString select_merge_name(const QString& dataSource, const LibraryEntry& letter) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    QString from_, to_, language_;
};

} // namespace orv::office
