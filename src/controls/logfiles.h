// The log page of a relation (a supplier, a customer): the log lines of the record shown in a detail
// grid, each line optionally pointing to a file in the relation's own files folder. Files and mails
// dropped on the grid are copied into that folder and logged at once; a mail arrives as an RFC 822
// message (an ".eml" file or the message itself). A double click, or the open button, opens a line's file
// with the program the system has for it.
//
//     log = &addDetail<controls::LogFiles>(*this, controls::LogTable {...}, QStringLiteral("Leveranciers"),
//                                          [this] { return record()[lvpx.lv_cod]; });
//     build(Pages {..., Page {"&Logging", log->page(), "logging"}});
#pragma once

#include "framework/detailgrid.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

class QMimeData;
class QObject;

namespace orv::controls {

// The fields of a log table.
struct LogTable {
    ui::FieldRef owner; // the relation's code
    ui::FieldRef line; // the 6-digit line code
    ui::FieldRef type; // the kind of line, a letter of the list of log kinds
    ui::FieldRef date;
    ui::FieldRef time; // "hh:mm:ss"
    ui::FieldRef user; // the user's name
    ui::FieldRef description;
    ui::FieldRef file; // the file's name, without folder, in the relation's files folder
    QString codeTag = QStringLiteral("code"); // owner + line: numbers new lines
    QString detailTag = QStringLiteral("detail"); // finds a stored line again when the log is written back
};

class LogFiles : public framework::DetailGrid {
public:
    // `folderName`: the folder under "Bestanden" that holds a folder per relation code.
    LogFiles(framework::DataForm& form, LogTable fields, QString folderName, std::function<QString()> ownerCode);
    ~LogFiles() override;

    [[nodiscard]] const LogTable& fields() const { return fields_; }
    // The log is loaded and written also in the bookkeeping-only mode (by default it is left alone then).
    bool keptInBookkeeping = false;
    // The grid, the fields of the current line and the open button.
    ui::layout::Node page();

    // The relation's files folder, each level made when missing; without a closing separator.
    [[nodiscard]] QString folder() const;
    // Adds a line straight to the stored table and commits it: kind "F" (a file) is stored as "D".
    // An invalid time leaves the line's time empty.
    void insert(const QString& type, const QDate& date, const QTime& time, const QString& description,
                const QString& file);
    // Handles what was dropped on the grid: mails (message/rfc822 data or ".eml" files) and other files.
    // Answers whether the data held anything to log.
    bool drop(const QMimeData& data);
    // Copies the files into the folder and logs each; the first failure is shown and stops the rest.
    void dropFiles(const QStringList& paths);
    // Stores one mail message in the folder and logs it with its subject, sender and recipients.
    void dropMail(const QByteArray& message);
    // Opens the current line's file; nothing happens when it does not exist.
    void openFile();

    // A name in the folder that no file holds yet: "_2", "_3" ... go before the extension.
    [[nodiscard]] static QString freeName(const QString& folder, const QString& name);

    void requery(bool force) override;
    void store() override;
    void attach(framework::DataForm& form) override;

private:
    [[nodiscard]] bool browsing() const;
    framework::DataForm* form_;
    LogTable fields_;
    QString folderName_;
    std::function<QString()> ownerCode_;
    std::unique_ptr<QObject> dropFilter_;
};

// The parts of an RFC 822 message a log line shows.
struct MailSummary {
    QString subject;
    QString sender; // the sender's name, else the address
    QString recipients;
    QDateTime received; // of the last hop, else the message's date
};
MailSummary readMail(const QByteArray& message);

} // namespace orv::controls
