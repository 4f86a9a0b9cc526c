// The link with the claims platform's desktop client: its settings, the lock that keeps it to one
// workstation of a dossier at a time, the client's sending number, the dossier log of a requested
// calculation and the dated folders that keep a copy of every file sent and received.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>

namespace orv::data {
class DataSession;
class WorkArea;
} // namespace orv::data

namespace orv::os {
class LockFile;
}

namespace orv::claims {

class ClaimRecord;

struct LinkSettings {
    QString bemiddelaar; // the intermediary's number at the platform
    QString paswoord; // the intermediary's password
    QString goedkNr; // this software's approval number
    QString stationNr; // this installation's station number
    QString bestand; // the outgoing message file; its folder is the client's folder
    QString stationNr2; // the station of vehicle-identification requests and of messages from a dossier screen
    bool winform2 = false; // the newer client: no batch header
    QString importBestand; // the reply file the transfer leaves
    bool printBerekening = false;
    QString standaardExpert;
    QString transferProgram = QStringLiteral("WinfTRF.exe"); // in the client's folder
    QString compressProgram = QStringLiteral("compph32.exe");

    [[nodiscard]] QString clientFolder() const;
};

// The link's settings as the dossier keeps them.
LinkSettings linkSettings();

// The root folder of dossier photos: the program's photo folder when one is set, else the folder "fotos" of
// `dossierFolder`.
QString photoRoot(const QString& dossierFolder);

// The first setting that cannot be used, as the user reads it; an empty text when all can.
QString checkSettings(const LinkSettings& s);

// The dossier's lock on the link: the file Id/Informex.Id in the dossier folder names who holds it. Only one
// holder at a time, whichever workstation or program it is; the lock goes with a holder that dies.
class LinkLock {
public:
    explicit LinkLock(QString dossierFolder);
    ~LinkLock();
    LinkLock(const LinkLock&) = delete;
    LinkLock& operator=(const LinkLock&) = delete;

    // Takes the lock; false when another holds it (or the folder cannot be written).
    bool take();
    // Releases it, adding the shutdown line to the file.
    void release();
    [[nodiscard]] bool held() const { return held_; }
    [[nodiscard]] QString path() const;

private:
    QString folder_;
    std::unique_ptr<os::LockFile> guard_;
    bool held_ = false;
};

// The line written in the lock file: "INFORMEX STARTUP " (or SHUTDOWN), the machine and user, the time and
// the program.
QString lockLine(const QString& word, const QDateTime& when);

// The client's next sending number from winform.ini in `clientFolder`: the number of the "NUMBER" line of
// its "[LOT]" section (lines before the first section count as that section) plus one, or `given` when
// given. With `update` the new number is written back and into LOTNUMBR. Without the file or its line the
// result is `given`, else 1, and nothing is written.
long long nextSendingNumber(const QString& clientFolder, std::optional<long long> given, bool update);

// A row "Informex berekening aangevraagd" in the dossier log when the dossier asks for a calculation
// (ds_iaudatex "J"); nothing otherwise.
void logCalculationRequest(data::DataSession& session, const ClaimRecord& record, const QString& userName,
                           const QDateTime& now);

// A row of the dossier log: a platform entry (`type` "A" a claim dossier, "P" a repair project).
void logDossier(data::DataSession& session, const QString& dossier, const QString& type, const QString& text,
                const QString& userName, const QDateTime& now);

// Removes the rows that `area` shows under its order and range, and then deletes them for good, so that new
// rows may take their keys; rows of the table deleted before stay as they were.
void removeForGood(data::DataSession& session, data::WorkArea& area);

// The dossier log's next line code of a dossier: the last + 20, six digits.
QString nextLogLine(data::DataSession& session, const QString& dossier);

// A new folder under `parent` named by `prefix` and the time ("2024-02-03 om 09h05m07"), with "_2", "_3" ...
// when a folder of that second exists. The folder is made; an empty text when it cannot be.
QString makeStampFolder(const QString& parent, const QDateTime& when, const QString& prefix = {});

} // namespace orv::claims
