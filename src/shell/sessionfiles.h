// The plain files through which a session configures itself and the sessions of one installation know
// about each other: the start-up files KIV.INI, the user's temporary folder, the login status file that
// every running session holds, and one presence file per session in the dossier's Id folder.
#pragma once

#include "platform/os/filelock.h"

#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <vector>

namespace orv::session {
class App;
}

namespace orv::shell {

inline constexpr const char* startupFileName = "KIV.INI";
inline constexpr const char* statusFileName = "kivlogin.ini";

struct IniLine {
    QString key;
    QString value;
};
// The key=value lines of a start-up file: lines of up to 600 characters, read while at least three
// characters remain; key and value trimmed (and upper-cased when asked). A file that does not open gives none.
std::vector<IniLine> readIniFile(const QString& path, bool upperCase);

// What the entry program takes from the start-up file.
struct EntryKeys {
    QString dir; // DIR: serves as the program folder
    QString user; // USER, upper case: the name the login proposes
    bool fastLogin = false; // FASTLOGIN, whatever its value
    bool repair = true; // REPAIR: off only with NO
};
EntryKeys readEntryKeys(const QString& file);

// The properties that no start-up file may set: the outcome of the login and what it grants.
bool protectedProperty(const QString& name);

// Applies the lines of a start-up file to the application object's properties: a switch takes true for a value
// that begins with YES and false for one that begins with NO, a text property the text, a numeric one the
// number. Protected properties, names that are no property and values of the wrong kind are ignored. The key
// USER only proposes a name: it is handed back in `proposedUser`, and not at all once a user is logged in.
void applyIniLines(session::App& app, const std::vector<IniLine>& lines, QString* proposedUser);

// readini: the program folder's start-up file, then the user's (in the temporary folder), whose upper-cased
// values win; then the workstation and the message dossier are completed.
void readini(session::App& app, QString* proposedUser);

// The workstation's network identification: machine name, " # " and the user's login name.
QString networkId();
QString networkUser();

// The user's temporary folder, ending with '/': `kiv` in the profile folder, else `kiv` in TMP, else a folder
// `kivtemp` in the system's temporary folder; made when missing. Report layouts, tables, memo files, PDF files
// and indexes left in it are deleted; other files stay.
QString maketempdir(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// The login status file of the program folder, held by this session shared or exclusively.
class StatusFile {
public:
    explicit StatusFile(QString programFolder = {});
    // The program folder whose file this is; kept while the file is held.
    void setFolder(const QString& programFolder)
    {
        if (!held())
            folder_ = programFolder;
    }
    [[nodiscard]] QString path() const;
    // Holds the file in the asked mode (made with its text when missing), letting go of a hold of the other
    // mode first. False when another session's hold refuses it. Throws Error Io when it cannot be opened.
    bool hold(bool exclusive);
    void release();
    [[nodiscard]] bool held() const { return lock_ && lock_->holdsWhole(); }
    [[nodiscard]] bool heldExclusively() const { return held() && lock_->wholeMode() == os::LockMode::Exclusive; }
    // Whether some session holds it (false for a missing file).
    [[nodiscard]] bool inUse() const;

private:
    QString folder_;
    std::unique_ptr<os::LockFile> lock_;
};

// The session's presence file in the dossier's Id folder, held from its creation until the session ends.
class PresenceFile {
public:
    PresenceFile() = default;
    ~PresenceFile();
    PresenceFile(const PresenceFile&) = delete;
    PresenceFile& operator=(const PresenceFile&) = delete;

    // userid_make: "user_" + eight unique letters and digits + ".Id" in <dossier>/Id; its one line tells who.
    void make(const QString& dossierFolder, const QString& programName);
    // Closes and deletes it; nothing when none is held.
    void remove();
    [[nodiscard]] bool held() const { return lock_ != nullptr; }
    [[nodiscard]] const QString& path() const { return path_; }
    [[nodiscard]] QString name() const; // without folder and extension
    // The message file beside it.
    [[nodiscard]] QString messageFile() const;

private:
    QString path_;
    std::unique_ptr<os::LockFile> lock_;
};

// restoredefault: makes `progdir` the current folder when it is not; true when it moved.
bool restoredefault(const QString& progdir);

} // namespace orv::shell
