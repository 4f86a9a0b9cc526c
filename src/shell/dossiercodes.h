// The codes that open a dossier in maker mode ("maker") and in the six maintenance modes of the login
// ("mode1" to "mode6"). The dossier keeps them itself, as salted hashes in its settings table, so that a
// program folder of one's own (ORVANDA_HOME, or DIR in the start-up file) cannot grant them. They are set
// with `orvanda-tool code <dossier> <key>`; an installation file of an older version hands its codes over
// with `orvanda-tool code <dossier> --from <program folder>`.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace orv::data {
class DataSession;
}

namespace orv::shell {

class DossierCodes {
public:
    // The keys a code may have.
    static const QStringList& keys();
    // The codes of the dossier that the session works in.
    static DossierCodes read(data::DataSession& session);
    // Stores the hash of a code in the dossier (replacing the one it had). Throws Error Invalid for an
    // unknown key.
    static void set(data::DataSession& session, const QString& key, const QString& code);
    // Stores a hash as it stands (one taken from an installation file). Throws Error Invalid for an unknown
    // key or a text that is not a password hash.
    static void setHash(data::DataSession& session, const QString& key, const QString& hash);

    // Whether the typed text is that code (compared without surrounding blanks). False when it is not set.
    [[nodiscard]] bool isCode(const QString& key, const QString& typed) const;
    [[nodiscard]] bool has(const QString& key) const { return hashes_.contains(key.toLower()); }

private:
    QMap<QString, QString> hashes_; // by lower-case key
};

} // namespace orv::shell
