// The mail-merge component: merges a table of records into a letter document and opens, prints, keeps,
// buffers or mails the result. Callers set its properties and call makeOutput(); it reports its own
// problems to the user under `cAppTitle` and answers whether the run succeeded.
#pragma once

#include "platform/files/worddoc.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orv::office {

// What to do with the merged letter.
enum MergeAction {
    EditMainDocument = -1, // open the letter itself for editing, without merging
    MergeAndOpen = 0, // merge into `mergeDoc` and open it; without `mergeDoc`: open the letter itself
    MergeAndPrint = 1, // merge and print `printCopies` copies; keep the result under `mergeDoc` when given
    MergeToBuffer = 2, // merge and keep the result, to be added to the next letter merged
    MergeAndShowMail = 3, // merge into `mergeDoc` and show the mail with it attached, without sending
    MergeAndSendMail = 4, // as 3, and send it
};

// What the component needs from the program: opening and printing a file, and the mail. Tests replace them.
struct MergeServices {
    std::function<bool(const QString& path)> open;
    std::function<bool(const QString& path, int copies)> print;
    struct Mail {
        QString to, cc, bcc, subject, body, attachment;
        bool send = false;
    };
    std::function<bool(const Mail& mail)> mail;
};
MergeServices& mergeServices();

class MailMerge {
public:
    QString cAppTitle = QStringLiteral("Kiv");
    bool leaveWordOpen = false;
    QString cDocName; // the letter to merge into
    int nTemplate = 1; // 1 form letter (a letter per record), 4 catalogue (all records in one letter)
    files::MergeTable data; // the merge data: columns and records
    int action = MergeAndOpen;
    int printCopies = 1;
    QString mergeDoc; // save the merged letter as this new document; empty: none
    QString word_logpath; // when set, a copy of each produced document is kept there
    QString email_to, email_cc, email_bcc, email_subject, email_body;

    // Runs the action; false when it failed (after telling the user why).
    bool makeOutput();

    // The merged letters kept by MergeToBuffer, added to the next letter merged.
    [[nodiscard]] const std::vector<files::WordDocument>& buffer() const { return buffer_; }
    // Where the last merged letter was written (mergeDoc or a temporary file); empty when none was.
    [[nodiscard]] const QString& lastOutput() const { return lastOutput_; }

private:
    bool fail(const QString& text);
    QString outputPath() const;
    void keepLogCopy(const QString& path) const;

    std::vector<files::WordDocument> buffer_;
    QString lastOutput_;
};

} // namespace orv::office
