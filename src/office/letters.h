// The letters of a letter form: a library of letter documents per data source, produced for one claim
// dossier. This is the form's engine without widgets: the lists it shows, the production of a letter with
// its follow-up letters and log entry, the event and reminder runs, and the maintenance of the library.
// What it asks the user goes through the hooks at the bottom; the letter form fills them with its dialogs.
//
// Folders, under the Word folder: <form>\#<data source> the letters (<ad_file>.docx; names beginning with
// "_" are base documents), <form>\A<dossier> the dossier copies, <form>\@templates the templates offered
// for new letters, <form>\LogInformex the copies of the last event run.
#pragma once

#include "office/mailmerge.h"
#include "office/mergesource.h"
#include "platform/data/record.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::office {

// The extension of new letter documents and of the templates offered for new letters. A letter may also be an
// open document text (.odt, made from an .ott template).
inline const QString kLetterExtension = QStringLiteral(".docx");
inline const QString kTemplateExtension = QStringLiteral(".dotx");
inline const QString kOpenLetterExtension = QStringLiteral(".odt");
inline const QString kOpenTemplateExtension = QStringLiteral(".ott");
// The document of a letter named without extension: the .docx that exists, else the .odt that exists, else
// the .docx to be made.
QString letterDocument(const QString& folder, const QString& stem);
// The extension, with its dot, of the document a letter made from `document` gets.
QString letterExtensionOf(const QString& document);

// A line of the letter list: the document name, the name of the event it answers, its code.
struct LetterLine {
    QString doc;
    QString event;
    QString code;
};

// An event raised by the claims link, in the order raised.
struct AutoEvent {
    QString event;
    QString dossier;
    Value record;
    QString info;
};
struct EventQueue {
    std::vector<AutoEvent> events;
    bool logWordDocs = false;
};

// What the event run needs of the claims link: its records read, and the lists it prints.
class ClaimsLink {
public:
    virtual ~ClaimsLink() = default;
    struct Read {
        QString dossier;
        QString data;
    };
    // The n-th record read (from 1), or nothing.
    virtual std::optional<Read> getrecord(int n) = 0;
    virtual void removerecord(int n) = 0;
    virtual void printlist(const QString& text, bool add, bool direct) = 0;
};

// An event letter offered (wrdEvents).
struct EventLetter {
    bool print = true;
    QString event;
    QString info;
    QString doc;
    QString dossier;
    QString listnaam;
    QString oms;
    int eventIndex = 0; // from 1
    QString doccode;
};

// A reminder that has fallen due (curHerinnering).
struct Reminder {
    bool print = false;
    bool mail = false;
    bool remove = false;
    QString dossier;
    QString brief;
    QString schadelijder;
    QString hersteller;
    QString vmodel;
    QString vmerk;
    QString type;
    QString det;
};

class LetterBook {
public:
    // `wordFolder` is the Word folder of the program; the form's own folder lies under it.
    LetterBook(data::DataSession& session, const QString& formName, const QString& wordFolder);
    virtual ~LetterBook();
    LetterBook(const LetterBook&) = delete;
    LetterBook& operator=(const LetterBook&) = delete;

    [[nodiscard]] data::DataSession& session() const { return *session_; }

    // --- the form's state ---
    QString dossier;
    [[nodiscard]] const QString& formname() const { return formname_; } // the form's name padded to 50
    [[nodiscard]] QString formName() const { return formname_.trimmed(); }
    [[nodiscard]] const QString& wordFolder() const { return wordFolder_; }
    QString word_path; // the form's folder, ending in a separator
    QString word_path_templates;
    QString word_path_userfiles;
    QString word_logpath;
    bool askFileName = false; // toggle B
    bool showLogScreen = false; // toggle L
    bool allDocuments = false; // "Alle documenten ook tonen"
    std::vector<std::pair<QString, QString>> prtEvents; // (event name, event code)
    std::vector<TypeRow> typeDocument; // (name, code); code "L" is a list document
    std::vector<TypeRow> typeLijsten; // (name, code, table alias)
    MergeSource source;
    MailMerge mailmerge;
    QString email_to, email_cc, email_bcc, email_subject, email_body;
    const AutoEvent* Event = nullptr;
    bool herinnering = false;

    // --- the lists ---
    // The data sources of the form, in table order.
    [[nodiscard]] QStringList dataSources() const;
    // The letters of a data source whose document exists, by document name; the language filter is the
    // dossier's language unless all documents are shown.
    [[nodiscard]] std::vector<LetterLine> letters(const QString& dataSource) const;
    // The language of the dossier (ds_utaal), empty without dossier.
    [[nodiscard]] QString dossierLanguage() const;
    // The definition of a letter, or nothing.
    [[nodiscard]] std::optional<data::Record> definition(const QString& code) const;
    // The document of a definition: <form folder>#<data source>\<ad_file>.docx.
    [[nodiscard]] QString autodoc2file(const data::Record& definition) const;
    [[nodiscard]] QString sourceFolder(const QString& dataSource) const;
    // The name of a dossier copy: document name + "_" + yyyymmdd + "_" + hhmmss.
    [[nodiscard]] static QString copyName(const QString& docName);

    // --- production ---
    // Produces one letter (types as MergeAction); false on every way out before the merge ran, and when
    // the merge failed.
    bool opendoc(int type, const QString& code, const QString& newName = {}, std::optional<bool> noLogScreen = {},
                 bool leaveWordOpen = false);
    // Where the last production put its dossier copy (relative to the Word folder); empty when none.
    [[nodiscard]] const QString& lastCopy() const { return lastCopy_; }

    // The event run: the automatic letters of the events, chosen in `choose`; the dossier's lists of the
    // claims link print after its letters.
    void doevents(const EventQueue& queue, ClaimsLink* link);
    // The reminder run over the dossier log; true when it ran (also when it ended on a missing dossier).
    bool printherinnering();

    // --- maintenance of the library ---
    // "Nieuwe bron": a data-source name of 1 to 29 characters, valid as a folder name.
    bool newSource(const QString& name);
    bool newLetter(const QString& dataSource);
    bool importLetter(const QString& dataSource, const QString& file);
    bool copyLetter(const QString& dataSource, const QString& code);
    bool deleteLetter(const QString& code);
    bool editLetter(const QString& dataSource, const QString& code);
    bool changeCode(const QString& code);

    // --- what the concrete letter form provides ---
    virtual void set_email_info(const QString& profile);
    virtual void doslog(const QString& description, const QString& code, const QString& document, bool noLogScreen);
    virtual bool makedata(const QString& listType);

    // --- what the screens answer ---
    struct Questions {
        // A line of text (prompt, title, proposal); empty when cancelled.
        std::function<QString(const QString& prompt, const QString& title, const QString& value)> input;
        // The file-name dialog with a proposal; empty to cancel.
        std::function<QString(const QString& proposal)> fileName;
        // The definition dialog: (template folder 1, template folder 2, record, document folder) -> the
        // edited record and the chosen template's path, or nothing after Cancel.
        struct Definition {
            data::Record record;
            QString templatePath;
        };
        std::function<std::optional<Definition>(const QString& folder1, const QString& folder2,
                                                const data::Record& record, const QString& documentFolder)>
            definition;
        // The data-source editor (form name, data-source name).
        std::function<void(const QString& form, const QString& dataSource)> editSource;
        // The event letters to produce: untick what not; false cancels all.
        std::function<bool(std::vector<EventLetter>& rows)> chooseEvents;
        // The reminders: tick print, mail or delete.
        std::function<void(std::vector<Reminder>& rows)> chooseReminders;
        // The log screen of a letter logged: the log row may be changed before it is stored.
        std::function<void(data::Record& logRow)> logScreen;
        // Whether the workstation has the database to itself.
        std::function<bool()> exclusive;
        std::function<void(const QString& text)> status;
    } ask;

protected:
    bool yes(const QString& question) const;

private:
    bool produce(int type, const QString& code, const QString& newName, bool noLogScreen, bool leaveWordOpen);
    [[nodiscard]] bool codeExists(const QString& code) const;
    // Asks a new code as import and copy do; empty when refused or cancelled.
    QString askNewCode(const QString& title);
    void addRow(const data::Record& r);

    data::DataSession* session_;
    QString formname_;
    QString wordFolder_;
    QString lastCopy_;
    std::vector<QString> chain_; // the letters being produced, for follow-up letters that lead back
};

// The claim-dossier letters: the export tables are the dossier's two tables, the log is the dossier log.
class ClaimLetters : public LetterBook {
public:
    using LetterBook::LetterBook;
    void set_email_info(const QString& profile) override;
    void doslog(const QString& description, const QString& code, const QString& document, bool noLogScreen) override;
    bool makedata(const QString& listType) override;
};

// The next line code of a dossier's rows on a tag of (dossier, line): the last + 20, "000020" first.
QString nextLineCode(data::DataSession& session, const data::TableDef& table, int tag, int dossierField,
                     const QString& dossier, int lineField);

} // namespace orv::office
