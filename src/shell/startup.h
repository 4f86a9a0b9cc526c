// The start-up of a session: from the program's start to a user logged in on an open dossier database
// whose structure matches the program. It runs as passes: the entry program calls pass() until it returns
// true. A pass that changed the database or the login type, or that must wait for others, returns false and
// the next pass starts over from the state the earlier ones left; a pass that returns true ends the start-up,
// and the application's loginOk then says whether the session goes on.
//
// Login types (the application's logType), chosen in the login dialog and carried out by the next pass:
//   1 normal, 2 repair the tables and indexes, 3 reload the metadata, 4 pack every table, 5 work alone.
#pragma once

#include "platform/base/error.h"

#include <optional>

#include "shell/dossier.h"
#include "shell/sessionfiles.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace orv::session {
class App;
}

namespace orv::shell {

// What the start-up asks of the screens.
class StartupUi {
public:
    virtual ~StartupUi() = default;
    // The dossier start screen: the chosen dossier folder's name, "Exit" after its idle time-out, or the
    // empty text.
    virtual QString chooseDossier(const QStringList& dossiers) = 0;
    // The login dialog with the proposed user name: false when a user logged in, true when nobody did.
    virtual bool login(const QString& proposedUser) = 0;
    // The list of logged-in users.
    virtual void showUsers() { }
    // A passing notice ("Packing ..."), and the progress of the structure update.
    virtual void notice(const QString& text) { }
    // After a good login: toolbars, status bar, timers, the dossier's own start step.
    virtual void sessionStarted() { }
};

class Startup {
public:
    Startup(session::App& app, StartupUi& ui);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // What the entry program found: the *.DOS entries of the program folder, the fast-login switch and the
    // name the start-up file proposes.
    QStringList dossiers;
    bool fastLogin = false;
    QString pcuser;
    // Only in the delivered program are presence files written and an empty dossier choice ends the start.
    bool delivered = true;

    struct Arguments {
        QString dossier; // open this dossier instead of asking
        QString user; // the name the login proposes
        QString initials; // the user whose code this is is proposed
    };
    // One pass; see the header comment.
    bool pass(const Arguments& args = {});

    // New metadata was copied; the next pass brings the structures up to it.
    [[nodiscard]] bool updatedDbc() const { return updateddbc_; }

    // database_open_excl: whether the session may work alone. Holding, the database stays open exclusively
    // and the login status file is held exclusively; without, both are tested and let go.
    bool databaseOpenExcl(bool hold);
    // Closes the dossier's database (and the session's hold on it).
    void closeData();

    [[nodiscard]] StatusFile& statusFile() { return status_; }
    [[nodiscard]] PresenceFile& presence() { return presence_; }
    // The session files' part of the shutdown: the presence file closed and deleted, the status file let go,
    // the database closed. May run more than once.
    void release();

    // The name a file-driven proposal (the start-up file's USER) gave, until a user logged in.
    [[nodiscard]] const QString& proposedUser() const { return proposedUser_; }

private:
    bool passBody(const Arguments& args);
    bool openShared();
    bool useExclusive();
    void releasePassHolds();
    bool metadataStep();
    bool structureStep(bool& done);
    bool repairStep(bool& done);
    // A database that could not be opened for its own fault (damaged, no access, disk full): told with its
    // cause, a damaged one with the offer of the repair. True when the pass must return false.
    bool openFailed(const Error& e, bool& done);
    bool packStep();
    bool installUpdateStep(bool& done);
    QString tr(const char* key, const char* dutch) const;

    session::App& app_;
    StartupUi& ui_;
    StatusFile status_;
    PresenceFile presence_;
    std::unique_ptr<DossierDatabase> db_;
    bool updateddbc_ = false;
    // Why the last open failed, when it was not a lock held by others.
    std::optional<Error> openError_;
    bool repairOffered_ = false;
    bool repairAsked_ = false;
    QString proposedUser_;
};

} // namespace orv::shell
