// The settings of the installation, kept in the file ORVANDA.CFG in the program folder and written only by
// `orvanda-tool`: the public key that program updates are signed with. Nothing of it is built into the
// program: an installation without a key installs no update.
//
//     updatekey=<base64 Ed25519 public key>
//
// The maker and mode codes of the login are the dossier's own (shell/dossiercodes.h): a program folder cannot
// grant them. A file of an older version may still hold their hashes (maker=$argon2id$..., mode1= ...);
// `orvanda-tool code <dossier> --from <program folder>` hands them to a dossier.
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

    // Stores the hash of a code under its key, as a file of an older version held it.
    void setCode(const QString& key, const QString& code);
    [[nodiscard]] QString updateKey() const { return value(QStringLiteral("updatekey")); }

private:
    QMap<QString, QString> values_;
};

} // namespace orv::shell
