// The settings of the installation, kept in the file ORVANDA.CFG in the program folder and written only by
// `orvanda-tool`: the hashes of the maker password and the six mode codes of the login, and the public key
// that program updates are signed with. Nothing of it is built into the program: an installation that has
// not set a code cannot open that session, and one without a key installs no update.
//
//     maker=$argon2id$...
//     mode1=$argon2id$...            run-time property editing        mode4  design, all properties
//     mode2=...                      run-time, all properties         mode5  translation, run-time
//     mode3=...                      design property editing          mode6  translation, design
//     updatekey=<base64 Ed25519 public key>
#pragma once

#include <QMap>
#include <QString>

namespace orv::shell {

inline constexpr const char* installationFileName = "ORVANDA.CFG";

class Installation {
public:
    // Reads the file of the program folder; a missing file is an installation without codes or key.
    static Installation read(const QString& programFolder);
    // Writes the file, replacing it at once. Throws Error Io.
    void write(const QString& programFolder) const;

    [[nodiscard]] QString value(const QString& key) const { return values_.value(key.toLower()); }
    void setValue(const QString& key, const QString& value) { values_.insert(key.toLower(), value); }

    // Stores the hash of a code (the maker password, "maker", or "mode1" to "mode6").
    void setCode(const QString& key, const QString& code);
    // Whether the typed text is that code (compared without surrounding blanks). False when it is not set.
    [[nodiscard]] bool isCode(const QString& key, const QString& typed) const;
    [[nodiscard]] QString updateKey() const { return value(QStringLiteral("updatekey")); }

private:
    QMap<QString, QString> values_;
};

} // namespace orv::shell
