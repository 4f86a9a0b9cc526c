// The claims link of the repair-project edition. A repair firm takes part at the platform as an intermediary
// for its repairers: a project goes out through the platform's data toolbox under the login of its repairer,
// its photos through the pictures toolbox, and the toolbox's reply is read back into the project, or kept as
// a waiting reply when no project is known. The link also asks for the firm's mailbox and the insurer list.
//
//     RepairLink link(session, toolboxSettings(), dossierFolder, loadFieldMap(session));
//     if (const auto r = link.makeProjectMessage(project); r && r->isEmpty())
//         link.write();                       // sends, and reads the reply into the project
#pragma once

#include "claims/dispatcher.h"
#include "claims/fieldmap.h"
#include "claims/record.h"
#include "claims/reply.h"
#include "office/letters.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::claims {

// Where the toolbox lives and what it is told besides the login.
struct ToolboxSettings {
    QString communicationFolder; // holds the exchange folders under Communicatie
    QString toolboxFolder; // holds HTB-data.jar and HTB-pictures.jar
    QString environment; // the platform environment
    QString agreement; // this software's agreement number at the platform
    QString java; // the Java runtime; empty: "java" on the system's path
};
// The settings of the open dossier.
ToolboxSettings toolboxSettings();

// The login of a repairer, or of the firm itself, at the platform.
struct PlatformLogin {
    QString accessNr;
    QString accessPw;
    QString intermediary;
    QString intermediaryPw;
    QString counter; // the login's sending counter, six digits
};

// The login of `intermediary` (empty: the firm's own) from informex_logins, with the next number of its
// sending counter drawn, so that no two sends carry the same one. An empty text, or why there is none.
QString platformLogin(data::DataSession& session, const QString& intermediary, PlatformLogin& login);

// The rightmost `width` characters of a number written as text, with leading zeros.
QString zeroPadded(const QString& number, int width);

// A project value as it goes out: as in a claim dossier's message, and an empty date as "  /  /  ".
QString projectValue(const Value& v);

class RepairLink : public office::ClaimsLink {
public:
    RepairLink(data::DataSession& session, ToolboxSettings settings, QString dossierFolder, FieldMap map);

    // --- Requests: each replaces the outgoing text after a login with the firm's own login. ---
    // The mailbox, with the date as the period asked for when given; an empty text or the login's message.
    QString readMailbox(const QDate& date = {});
    // The insurer list.
    QString readInsurers();

    // --- A project going out. ---
    // The check before sending `datarecord`: false when mandatory fields are empty or the user stops at
    // the ones that warn.
    bool checkFields();
    // Adds the project's message to the outgoing text: an empty text, "Niet doorgestuurd", or the login's
    // message; nothing after "Ongeldige dossier", "Ongeldige klant" or "Ongeldige wagen" (shown). One
    // project goes per send: while a message waits, another is "Niet doorgestuurd".
    std::optional<QString> makeProjectMessage(const data::Record& project);
    // Sends the outgoing text through the data toolbox and reads its reply; an empty text, "Fout bij het
    // aanmaken van het exportbestand" or "mislukt". The exchange folders are the dossier's: while another
    // workstation uses them the answer is "Informex is in gebruik" and the outgoing text waits.
    QString write();
    // Sends the project's photos through the pictures toolbox: an empty text, "Geen foto's bij dossier",
    // "Geen foto's of informexnr", "mislukt", "Informex is in gebruik" or the login's message.
    QString sendPhotos(const data::Record& project);

    // --- The reply. ---
    // Reads a reply file into the project last prepared, or into waiting replies.
    void decode(const QString& file, bool vin = false, bool noCalculation = false);
    // Reads one data record: the project code; for a reply without a project the firm's project number it
    // names, else "-1"; an empty text when nothing was stored.
    QString decodeRecord(ReplyRecord& record, bool create, const QString& calculationList,
                         const QString& processingList);
    // What the record would put into an empty project; nothing is stored.
    std::vector<Change> simulate(const QString& recordText);
    // Adds a list to the pages to print; without `add` prints what was collected (for `dossier`).
    void printlist(const QString& text, bool add, bool direct, const QString& dossier);

    std::optional<Read> getrecord(int n) override;
    void removerecord(int n) override;
    void printlist(const QString& text, bool add, bool direct) override { printlist(text, add, direct, {}); }

    [[nodiscard]] const QString& batch() const { return batch_; }
    [[nodiscard]] const QString& dossiernr() const { return dossiernr_; }
    [[nodiscard]] const PlatformLogin& login() const { return login_; }
    [[nodiscard]] std::vector<ReplyRecord>& records() { return records_; }
    // The changes of the whole reply, and of the last record read.
    [[nodiscard]] const std::vector<Change>& changes() const { return changes_; }
    [[nodiscard]] const std::vector<Change>& recordChanges() const { return recordChanges_; }
    [[nodiscard]] office::EventQueue& events() { return events_; }
    [[nodiscard]] const QStringList& shown() const { return shown_; }
    [[nodiscard]] const ClaimRecord& record() const { return record_; }

    QString user; // the user's code, in the log rows
    QString userName; // the user's name, in the dossier log
    QDate today = QDate::currentDate();
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // Shows the result of a reply; by default the result form when the program has one.
    std::function<void(const QString& file)> showResult;
    // Prints the collected list pages; why nothing was printed, or empty.
    std::function<QString(const std::vector<ListLine>& lines, bool direct, const QString& dossier)> printLists;

private:
    // A folder the toolbox reads or writes: Communicatie/<kind>/<way> under the communication folder.
    [[nodiscard]] QString exchangeFolder(const QString& kind, const QString& way) const;
    QString takeLogin(const QString& intermediary);
    // Steps the login's sending counter in its row; why not, when the row cannot be found or locked.
    QString stepCounter();
    bool runToolbox(const QString& archive, const QString& in, const QString& out);
    // Reads a reply file as decode does, without showing the result.
    void readReply(const QString& file, bool vin, bool noCalculation);
    // Told that another workstation uses the link.
    QString inUse();
    void note(const QString& text, const QString& project = {});
    void raise(const QString& event, const QString& code);
    bool relation(const FieldMapRow& row, const QString& target, const Value& before);
    void writeWaiting(const ReplyRecord& reply, const QString& calculationList, const QString& processingList);
    bool storeProject(const QString& code, const ReplyRecord& reply, const QString& calculationList,
                      const QString& processingList);

    data::DataSession& session_;
    ToolboxSettings settings_;
    QString dossierFolder_;
    FieldMap map_;
    QString batch_;
    QString dossiernr_;
    data::Record datarecord_;
    PlatformLogin login_;
    ClaimRecord record_;
    std::vector<ReplyRecord> records_;
    std::vector<Change> changes_;
    std::vector<Change> recordChanges_;
    office::EventQueue events_;
    ListPages lists_;
    QStringList shown_;
    // What the fixed blocks of the record being read brought.
    struct Blocks {
        QDate received;
        QDate waiting;
        QString brokerName;
        QString brokerPhone;
        QString ownNumber;
    } blocks_;
    QSet<QString> stored_; // the fields the record being read stored a value in
};

} // namespace orv::claims
