/*
 * Takes a session from program start to the login in repeated passes. A pass that returns false
 * asks for another one; true means that the start-up has ended. app_.logType carries the wanted
 * maintenance from pass to pass: 1 is none, 2 repair, 3 renewal of the metadata, 4 packing, 5
 * working alone. A pass normally opens the dossier shared; a maintenance step closes it, takes it
 * exclusively together with the status file, does its work and sends the start-up round again.
 */
#include "shell/startup.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/os/paths.h"
#include "schema/all.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/messages.h"
#include "shell/maintenance.h"
#include "shell/metadata.h"
#include "shell/update.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace orv::shell {

namespace {

// Both go to Dsp_Message as the kind of dialog: yesNo where the answer is judged by yes(), stop
// where the answer is not used.
constexpr int yesNo = 3;
constexpr int stop = 6;

bool yes(int answer)
{
    return answer == session::AnswerYes;
}

} // namespace

Startup::Startup(session::App& app, StartupUi& ui) : app_(app), ui_(ui) { }

Startup::~Startup()
{
    release();
}

QString Startup::tr(const char* key, const char* dutch) const
{
    return app_.tr(QString::fromLatin1(key), QString::fromUtf8(dutch));
}

// The application object lets go first, because the database it was given belongs to db_, which is
// emptied last.
void Startup::closeData()
{
    app_.closeDatabase();
    data::Dossiers::forget();
    db_.reset();
}

// Gives back what the session holds in files. It can run more than once, as the passes that end
// the start-up call it and the destructor calls it again.
void Startup::release()
{
    presence_.remove();
    status_.release();
    closeData();
}

// Finds out whether this session is alone. With `hold` it keeps the database and the status file
// exclusively; without it nothing stays open and the answer holds for that moment only. False
// means others are at work or the opening failed; openError_ tells these apart, but it is not
// cleared here, so a caller that reads it clears it first, as repairStep does.
bool Startup::databaseOpenExcl(bool hold)
{
    try {
        // Without a dossier folder there is no database to try, and the status file alone decides.
        bool databaseAlone = true;
        if (!app_.dossierFolder.isEmpty()) {
            // The session's own open database has to go first, or it would stand in the way of
            // opening the dossier alone.
            closeData();
            auto alone = DossierDatabase::open(app_.dossierFolder, true);
            databaseAlone = alone != nullptr;
            if (hold && alone)
                db_ = std::move(alone);
        }
        if (!databaseAlone)
            return false;
        if (hold) {
            // Both holds are needed. When the status file is refused, the database just taken is
            // given back, so that no half hold remains.
            if (!status_.hold(true)) {
                closeData();
                return false;
            }
            if (db_)
                app_.setDatabase(db_->database());
            return true;
        }
        return !status_.inUse();
    } catch (const Error& e) {
        session::logError(e.message());
        openError_ = e;
        closeData();
        return false;
    } catch (const std::exception& e) {
        session::logError(QString::fromUtf8(e.what()));
        closeData();
        return false;
    }
}

bool Startup::openShared()
{
    // Cleared first, so that afterwards an empty openError_ means that no Error was thrown by this
    // attempt; passBody then reports the database as in use.
    openError_.reset();
    try {
        db_ = DossierDatabase::open(app_.dossierFolder, false);
    } catch (const Error& e) {
        session::logError(e.message());
        openError_ = e;
        // An open that throws leaves db_ as it was. Without this an earlier database would be
        // taken for the new one below.
        db_.reset();
    } catch (const std::exception& e) {
        session::logError(QString::fromUtf8(e.what()));
        db_.reset();
    }
    if (!db_)
        return false;
    app_.setDatabase(db_->database());
    return true;
}

// What a pass took to work alone it gives back when it returns, unless the session works alone for good.
void Startup::releasePassHolds()
{
    if (app_.exclusive)
        return;
    // A shared hold stays, since that is what a logged-in session keeps while it runs.
    if (status_.heldExclusively())
        status_.release();
    if (db_ && db_->exclusive())
        closeData();
}

// Runs one pass and turns an Error that escapes from it into a message. The holds are given back
// afterwards on both ways, so that the next pass can open the dossier shared again.
bool Startup::pass(const Arguments& args)
{
    bool result = true;
    try {
        result = passBody(args);
    } catch (const Error& e) {
        // A fault of the database met on the way (a damaged page read at the login): told with its cause,
        // and the start-up ends in order.
        bool done = false;
        // Closed before any question is asked, so that a repair in the next pass does not meet
        // this session's own connection.
        closeData();
        if (openFailed(e, done))
            result = false;
        else if (done) {
            app_.loginOk = false;
            release();
        }
    }
    releasePassHolds();
    return result;
}

// Tells why the dossier did not open. True, with `done` false, asks for a new pass that repairs;
// false means that the start-up ends. The repair is offered once: a second Corrupt error gets the
// advice to restore a backup, which keeps the passes from going round for ever.
bool Startup::openFailed(const Error& e, bool& done)
{
    done = true;
    QString text = e.message();
    if (e.kind() == ErrorKind::Corrupt && !repairOffered_) {
        repairOffered_ = true;
        if (yes(session::Dsp_Message(
                text + QStringLiteral("\nHet dossier is beschadigd. Wenst u het herstel uit te voeren ?"), yesNo))) {
            app_.logType = 2;
            // Remembers that the user has agreed, so that repairStep does not ask again and
            // passBody goes to it even when the dossier will not open shared.
            repairAsked_ = true;
            done = false;
            return true;
        }
        // The user has just seen the cause in the question, so no second message follows.
        return false;
    }
    if (e.kind() == ErrorKind::Corrupt)
        text += QStringLiteral("\nHet herstel kon het dossier niet openen: zet een reservekopie terug.");
    session::Dsp_Message(text, stop);
    return false;
}

bool Startup::passBody(const Arguments& args)
{
    app_.terminate = false;
    // Done before readini, which starts from the program folder. Later passes must not take the
    // current folder again, because it has by then been moved to the dossier.
    if (app_.programFolder.isEmpty())
        app_.programFolder = QDir::currentPath();
    QString fromFile;
    readini(app_, &fromFile);
    if (!app_.loggedIn && !fromFile.isEmpty())
        proposedUser_ = fromFile;
    // Has to precede the update step, which already asks the status file whether anyone is at
    // work.
    status_.setFolder(app_.programFolder);

    // A program update that waits.
    bool updateDone = false;
    // An update that is refused, put off or cannot be started returns false, and the login goes on
    // with the program as it is.
    if (installUpdateStep(updateDone) && updateDone)
        return true;

    // The dossier.
    if (fastLogin && !dossiers.isEmpty()) {
        // A fast login prefers a dossier other than a leading BASE.DOS: from BASE.DOS and DEMO.DOS
        // it takes DEMO.DOS, from BASE.DOS alone it takes that one.
        app_.dossier = dossiers.size() > 1 && text::upper(dossiers.front()) == QLatin1String("BASE.DOS")
            ? dossiers.at(1)
            : dossiers.front();
    } else if (!args.dossier.isEmpty()) {
        app_.dossier = args.dossier;
    } else if (app_.dossier.isEmpty()) {
        // Asked only while no dossier is known, so a pass that follows maintenance goes on with
        // the one chosen before.
        app_.dossier = ui_.chooseDossier(dossiers);
    }
    if (app_.dossier == QLatin1String("Exit")) {
        app_.loginOk = false;
        return true;
    }
    if (delivered && app_.dossier.isEmpty()) {
        app_.loginOk = false;
        release();
        return true;
    }
    app_.dossierFolder = dossierFolder(app_.programFolder, app_.dossier);
    QDir::setCurrent(app_.dossierFolder);

    // The database, opened shared.
    if (!app_.exclusive) {
        // Skipped for a session that works alone: it keeps the database it holds exclusively from
        // one pass to the next.
        if (!openShared()) {
            bool done = true;
            // A refused lock, or a failure that left no Error, is reported as a database in use;
            // other errors may lead to a repair.
            if (!openError_ || openError_->kind() == ErrorKind::Locked)
                session::Dsp_Message(QStringLiteral("Programma kan niet worden geopend, database is in gebruik"), stop);
            else if (app_.logType == 2 && repairAsked_) {
                // The repair of a damaged dossier opens it alone.
                if (repairStep(done))
                    return false;
            } else if (openFailed(*openError_, done))
                return false;
            app_.loginOk = false;
            release();
            return true;
        }
    }

    // The name from args gives way to the one found by initials. If both are missing, the login is
    // given the name from the start-up file.
    QString proposed = args.user;
    if (!args.initials.isEmpty()) {
        auto& users = app_.data().select(schema::users);
        users.setOrder(schema::users.code);
        // The first three characters, in upper case, are looked up: "janssens" searches for "JAN".
        // When nothing is found the name from args stands.
        if (users.seek(text::upper(args.initials.left(3)), true))
            proposed = text::trim(users[schema::users.us_naam]);
    }

    // The metadata, then the maintenance the login asked for.
    if (!updateddbc_ && (metadataNewer(app_.programFolder, app_.dossierFolder) || app_.logType == 3))
        return metadataStep();
    if (app_.logType == 5 && !app_.exclusive) {
        closeData();
        if (!databaseOpenExcl(true)) {
            closeData();
            ui_.showUsers();
            app_.logType
                = yes(session::Dsp_Message(QStringLiteral("Programma is in gebruik, opnieuw proberen ?"), yesNo)) ? 5
                                                                                                                  : 1;
            return false;
        }
        // From here on releasePassHolds leaves the holds alone and later passes do not reopen the
        // database shared. Setting logType back to 1 marks the request as met.
        app_.exclusive = true;
        app_.logType = 1;
    }
    bool done = false;
    if (updateddbc_ && structureStep(done))
        return false;
    if (done)
        return true;
    if (app_.logType == 2 && repairStep(done))
        return false;
    if (done)
        return true;
    if (app_.logType == 4)
        return packStep();

    // Made after the maintenance steps, so that it is there while the login is shown. A file still
    // held from an earlier pass is kept and not made twice.
    if (delivered && !presence_.held())
        presence_.make(app_.dossierFolder, app_.programName);
    updateddbc_ = false;

    if (!app_.loggedIn) {
        app_.loginOk = ui_.login(proposed.isEmpty() ? proposedUser_ : proposed);
        if (!app_.loginOk)
            app_.loggedIn = true;
    }
    if (app_.loginOk) {
        // Refused or cancelled: nobody is logged in, and no maintenance chosen in the dialog is carried out.
        app_.logType = 1;
        app_.loginOk = false;
        release();
        return true;
    }
    // Maintenance was chosen at the login. The database and presence file are let go, and the next
    // pass finds the choice in logType and carries it out.
    if (app_.logType != 1) {
        closeData();
        presence_.remove();
        return false;
    }

    app_.loginOk = true;
    // A session that works alone already holds the file in the stronger mode, and asking for a
    // shared hold would give that up. For the others the shared hold is what makes
    // databaseOpenExcl fail elsewhere while they run.
    if (!(app_.exclusive && status_.heldExclusively()) && !status_.hold(false)) {
        // Somebody updates or packs the database: this session must not work beside it unseen.
        session::Dsp_Message(tr("_SYSTEEM.UPDATE9", "Programma wordt momenteel aangepast. Inloggen onmogelijk"), stop);
        app_.loginOk = false;
        release();
        return true;
    }
    ui_.sessionStarted();
    return true;
}

// Copies the program's metadata to the dossier while alone. It returns false in each case: after a
// success the next pass adapts the tables, and after "yes" to the question it tries again.
bool Startup::metadataStep()
{
    closeData();
    if (!databaseOpenExcl(true)) {
        closeData();
        ui_.showUsers();
        if (!yes(session::Dsp_Message(QStringLiteral("Database is in gebruik, wenst u opnieuw te proberen ?"), yesNo,
                                      QStringLiteral("Database aanpassen"))))
            app_.logType = 1;
        return false;
    }
    // Set back so that a renewal asked for with logType 3 is not started again once the copy is
    // done.
    app_.logType = 1;
    copyMetadata(app_.programFolder, app_.dossierFolder, app_.translateDatabase);
    closeData();
    updateddbc_ = true;
    return false;
}

// True when the pass must return false; `done` when the start-up ends.
bool Startup::structureStep(bool& done)
{
    closeData();
    if (!databaseOpenExcl(true)) {
        closeData();
        session::Dsp_Message(
            tr("_SYSTEEM.UPDATE1", "Database dient te worden aangepast ! Iedereen dient het pakket te verlaten"));
        // updateddbc_ is still set, so the next pass comes back to this step.
        return true;
    }
    session::Dsp_Message(tr("_SYSTEEM.UPDATE2", "Database zal nu worden aangepast. Dit kan even duren"));
    try {
        updateStructures(app_.database(), app_.programFolder, app_.dossierFolder,
                         [this](const QString& table) { ui_.notice(table); });
    } catch (const std::exception& e) {
        session::Dsp_Message(QString::fromUtf8(e.what()), stop);
        app_.loginOk = false;
        release();
        done = true;
        return false;
    }
    // Cleared only after the tables have been adapted; the next pass then runs without this step.
    updateddbc_ = false;
    closeData();
    return true;
}

// The results mean the same as in structureStep. When the user declines, it returns false and
// leaves `done` alone, so that the pass goes on to the login.
bool Startup::repairStep(bool& done)
{
    if (!repairAsked_
        && !yes(session::Dsp_Message(
            tr("_SYSTEEM.UPDATE4", "Programma werd niet correct afgesloten, wenst u reparatie uit te voeren ?"),
            yesNo))) {
        app_.logType = 1;
        return false;
    }
    // The agreement counts for one attempt; another round has to ask again.
    repairAsked_ = false;
    closeData();
    // Emptied so that what is found in it below comes from this attempt to open the dossier alone.
    openError_.reset();
    if (!databaseOpenExcl(true)) {
        closeData();
        if (openError_ && openError_->kind() != ErrorKind::Locked) {
            // Not others at work: the database itself cannot be opened.
            session::Dsp_Message(openError_->message()
                                     + QStringLiteral("\nHet herstel kon het dossier niet openen: zet een "
                                                      "reservekopie terug."),
                                 stop);
            app_.loginOk = false;
            release();
            done = true;
            return false;
        }
        ui_.showUsers();
        session::Dsp_Message(
            tr("_SYSTEEM.UPDATE5", "Database dient te worden gecontroleerd ! Iedereen dient het pakket te verlaten"));
        return true;
    }
    session::Dsp_Message(tr("_SYSTEEM.UPDATE6", "Database wordt nu hersteld"));
    try {
        data::Database& db = app_.database();
        const QStringList changes = structureChanges(db);
        if (!changes.isEmpty()) {
            session::Dsp_Message(tr("_SYSTEEM.UPDATE8", "Metagegevens zijn niet gesyncroniseerd !") + QLatin1Char('\n')
                                 + changes.join(QLatin1Char('\n')));
            // With tables that differ from the program's, the indexes are not rebuilt in this
            // round. The request becomes 3, and the next pass renews the metadata and then the
            // structures.
            app_.logType = 3;
            closeData();
            return true;
        }
        // Every index that can be made is made; those that cannot are told with their cause.
        QStringList failures;
        for (const data::TableDef* t : schema::allTables().tables()) {
            ui_.notice(t->name());
            if (!db.tableExists(*t))
                continue;
            for (const Error& e : db.rebuildIndexes(*t))
                failures << e.message();
        }
        // Checked after the rebuilding, so the result describes the database as the repair leaves
        // it.
        const QString damage = db.integrityCheck();
        if (!damage.isEmpty())
            failures << damage;
        if (!failures.isEmpty())
            session::Dsp_Message(failures.join(QLatin1Char('\n')), stop);
    } catch (const std::exception& e) {
        session::Dsp_Message(QString::fromUtf8(e.what()), stop);
        app_.loginOk = false;
        release();
        done = true;
        return false;
    }
    closeData();
    // Failures have been told, but the repair counts as carried out and is not started again by
    // the next pass.
    app_.logType = 1;
    return true;
}

// Packs the tables while alone. It returns false in each case, and since logType is 1 by then, the
// next pass goes on to the login.
bool Startup::packStep()
{
    closeData();
    // The condition is itself an attempt. After "yes" a second one follows in the body; if that
    // fails too, the users are shown and the loop tries once more before asking again.
    while (!databaseOpenExcl(true)) {
        closeData();
        if (!yes(session::Dsp_Message(QStringLiteral("Programma is in gebruik, wenst u opnieuw te proberen ?"), yesNo,
                                      QStringLiteral("Bestanden optimaliseren")))) {
            app_.logType = 1;
            return false;
        }
        if (!databaseOpenExcl(true)) {
            closeData();
            ui_.showUsers();
            continue;
        }
        break;
    }
    try {
        data::Database& db = app_.database();
        // A copy of the list is sorted, so the dictionary keeps its own order while the notices
        // appear by table name.
        std::vector<const data::TableDef*> tables(schema::allTables().tables().begin(),
                                                  schema::allTables().tables().end());
        std::sort(tables.begin(), tables.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
        for (const data::TableDef* t : tables) {
            if (!db.tableExists(*t))
                continue;
            ui_.notice(QStringLiteral("Packing %1 ..").arg(t->name()));
            db.pack(*t);
        }
    } catch (const std::exception& e) {
        // The first failure ends the packing: the tables after it are left as they are, and the
        // start-up still goes on.
        session::Dsp_Message(QString::fromUtf8(e.what()), stop);
    }
    closeData();
    app_.logType = 1;
    return false;
}

// True, with `done` set, means that the installer has been started and the session must end. False
// means that the start-up goes on, because no update waits, it was not accepted, or the user did
// not want to wait for the others.
bool Startup::installUpdateStep(bool& done)
{
    ProgramUpdate update(app_.programFolder);
    if (!update.waiting())
        return false;
    // Asked without a hold, as the session only needs to know that nobody else is at work and
    // keeps nothing open itself.
    bool alone = databaseOpenExcl(false);
    while (true) {
        if (alone) {
            QString why;
            if (!update.verify(&why)) {
                session::logError(why);
                session::Dsp_Message(QStringLiteral("De programma-update die in %1 wacht, wordt niet geïnstalleerd: "
                                                    "%2\nDownload ze opnieuw of verwijder ze.")
                                         .arg(QDir::toNativeSeparators(update.archive()), why),
                                     stop);
                return false;
            }
            if (!update.startInstaller()) {
                session::Dsp_Message(QStringLiteral("Het programma kan niet worden bijgewerkt"), stop);
                return false;
            }
            app_.loginOk = false;
            release();
            done = true;
            return true;
        }
        if (!yes(session::Dsp_Message(QStringLiteral("Programma is in gebruik, wenst u opnieuw te proberen ?"), yesNo,
                                      QStringLiteral("Update programma inlezen"))))
            return false;
        // Tried again at once after "yes". The list of users appears only when that fails, before
        // the question returns.
        alone = databaseOpenExcl(false);
        if (!alone)
            ui_.showUsers();
    }
}

} // namespace orv::shell
