// The application object's state that every screen reads: who is logged in, in which dossier and
// language, on which workstation, and the dossier's default data session.
#pragma once

#include "platform/data/database.h"
#include "platform/data/session.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace orv::session {

// The rights of a user group on one form: what a right takes away the form cannot do.
struct FormRights {
    bool open = true;
    bool edit = true;
    bool remove = true;
    bool add = true;
};

class App {
public:
    static App& instance();

    QString user; // the user's code
    QString userName;
    QString group; // the user's group
    QString language = QStringLiteral("N");
    QString workstation;
    QString dossier;
    QString dossierFolder;
    QString programFolder;
    bool maker = false; // maker mode: no rights apply
    bool permissions = true; // rights are applied
    bool loadProperties = false; // controls apply their stored properties
    bool allowPropChange = false;
    bool translate = false; // captions are translated

    // The user's temporary folder, always ending with a separator; the error log lies there.
    QString tempFolder;
    QString programName; // upper case
    QString parameters; // the start argument of the stock-terminal mode
    QString messageDossier; // the dossier whose internal messages every dossier shares
    // The document store of the digital archive: "postgres:<conninfo>" or a SQLite file ("sqlite:<file>", a
    // relative file lying in the program folder beside the dossiers). The store's own one wins when both are set.
    QString sqlConnectionString;
    QString sqlConnectionStringQuorvel;
    // The central stock: the participating dossiers ("A;B:2", options after ":") and the stock dossier; both
    // filled, the dossiers share the book stock of their central article groups.
    QString stockDossiers;
    QString stockDossier;
    // The root folder of dossier photos; empty: the folder "fotos" of the dossier folder.
    QString photoFolder;

    // Start-up and session.
    int logType = 1; // login type 1 to 5
    bool repair = true;
    bool loginOk = false;
    bool loggedIn = false;
    bool exclusive = false; // the session holds the database alone
    bool terminate = false; // stop flag of long maintenance runs
    Decimal interfaceVersion = Decimal::of("5.0");
    int openScreens = 0;
    // The code a touch-screen picker handed back (empty: closed without a choice).
    QString touchscreenResult;

    // Modes.
    bool boek = false; // bookkeeping-only use
    bool fact = true; // invoicing edition
    bool rodaxis = false; // claims-platform edition
    bool allProperties = false;
    bool advancedAccess = false;
    bool design = false;
    bool translateDatabase = false;
    bool translateSetup = false;
    bool createTranslation = false;
    bool debug = false; // extra diagnostic messages
    bool modifyReport = false;
    bool tooltips = true;
    bool xpStyle = false;
    bool speedUp = false;
    bool newMessageBox = false; // the program's own message window for notices and questions
    bool allowImportExport = false;
    bool bevcre = true; // a new code made from a key input is confirmed first
    bool messageServer = false;
    bool newMail = false; // the message centre announced new messages that the user has not hidden yet
    int previewsOpen = 0; // reports being previewed on screen
    bool userProperties = false; // settings named with underscores are kept per user and per workstation
    bool geenGrc = false;
    bool printMeldingTonen = true;
    int verplichtColor = 8454016; // background of mandatory fields, RGB 128, 255, 128

    // Hand-over values: a dialog or routine writes them, its caller reads them.
    int mesret = 0; // the button pressed in the program's own message window
    int lastError = 0; // number of the last error caught
    // Lookups: the index tag a lookup hands to the data form that opened it (the form browses in it),
    // the group part of two-part keys (set before a lookup and by the lookup's OK), and the group filter
    // of the open lookup.
    QString searchOrder;
    QString groep;
    // The filter a data form hands to its print form (search-by-example ending in a print).
    QString printFilter;
    QString grFilt;

    // Labels of the customers' interest positions, one per position of the interest string, and the
    // labels as last read or written (the settings keep them in the interest labels file).
    static constexpr int interestCount = 128;
    QStringList interests;

    // The folder of the open dossier, else the program folder.
    [[nodiscard]] QString progdir() const { return dossierFolder.isEmpty() ? programFolder : dossierFolder; }

    // The properties by their established names, for the start-up file and stored expressions: "tooltips",
    // "userproperties", "taal" ... Unknown names: Missing; a value of the wrong kind: Invalid.
    [[nodiscard]] Value property(const QString& name) const;
    void setProperty(const QString& name, const Value& value);
    [[nodiscard]] static bool hasProperty(const QString& name);

    // The dossier's database and the program's default data session.
    void setDatabase(std::shared_ptr<data::Database> db);
    [[nodiscard]] bool hasDatabase() const { return db_ != nullptr; }
    [[nodiscard]] data::Database& database() const;
    [[nodiscard]] const std::shared_ptr<data::Database>& databasePtr() const { return db_; }
    [[nodiscard]] data::DataSession& data() const;
    void closeDatabase();

    // Services that later parts of the program provide; each has a working default.
    // The group's rights on a form (by its name); the default allows everything.
    std::function<std::optional<FormRights>(const QString& formPath)> rightsOf;
    // The translation of a key in the current language; the default gives the default text.
    std::function<QString(const QString& key, const QString& defaultText)> translateKey;
    // Whether the user may use a permission key.
    std::function<bool(const QString& key, bool edit)> perUser;
    // Ends the session as the exit of the main menu does; false when it refuses (screens still open).
    std::function<bool()> endSession;
    // Shows the mail picture of the navigation toolbar anew (newMail); empty where there is no such toolbar.
    std::function<void()> refreshNavigation;

    [[nodiscard]] QString tr(const QString& key, const QString& defaultText) const;

private:
    App();
    std::shared_ptr<data::Database> db_;
    std::unique_ptr<data::DataSession> session_;
};

inline App& app()
{
    return App::instance();
}

} // namespace orv::session
