/*
 * Searches the document store and writes a document's bytes to a file to open it. Each search
 * builds a statement with bound values and passes it to run, which connects, executes and
 * disconnects, so a connection serves one statement. Rows land in the caller's StoreRows, and the
 * returned bool tells whether the statement succeeded. A failed statement shows a message only
 * through sqlexec; the other searches leave that to their caller.
 */
#include "archive/connector.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/os/process.h"
#include "routines/files.h"
#include "routines/host.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::archive {

// With " ab " StartsWith gives "AB%" and Contains "%AB%". The wildcards are added after likeText
// so that it does not treat them as part of the value. Upper case is needed because the statements
// compare with upper(...). An empty value under Contains gives "%%", which matches any text.
QString matchPattern(const QString& value, Match how)
{
    const QString v = likeText(text::upper(text::trim(value)));
    switch (how) {
    case Match::StartsWith:
        return v + u'%';
    case Match::EndsWith:
        return u'%' + v;
    case Match::Exact:
        return v;
    case Match::Contains:
        break;
    }
    return u'%' + v + u'%';
}

std::optional<QString> safeDocumentName(const QString& storedName)
{
    const QString trimmed = text::trim(storedName);
    // The last separator of either sort counts, so "a/b\c.pdf" gives "c.pdf". Without a separator
    // cut is -1 and the whole name stays.
    const qsizetype cut = std::max(trimmed.lastIndexOf(u'/'), trimmed.lastIndexOf(u'\\'));
    QString name = text::trim(trimmed.mid(cut + 1));
    routines::validFileName(name);
    name = text::trim(name);
    // "." and ".." name folders, and a stored name that ends in a separator leaves nothing.
    if (name.isEmpty() || name == u"." || name == u"..")
        return std::nullopt;
    return name;
}

// The parameter is moved from first, so target_ is built from the member. Members are initialised
// in the order of their declaration, so quorvelconnectionstring must be declared before target_.
ArchiveConnector::ArchiveConnector(QString connectionString, QString baseFolder)
    : quorvelconnectionstring(std::move(connectionString)),
      openFile([](const QString& path) { return os::openWithProgram(path); }),
      target_(storeTarget(quorvelconnectionstring, baseFolder))
{ }

// The archive's own connection string goes before the general one. Returns null after a message
// when both are blank, so callers must test the result.
std::unique_ptr<ArchiveConnector> ArchiveConnector::create()
{
    const session::App& app = session::app();
    QString cs = text::trim(app.sqlConnectionStringQuorvel);
    if (cs.isEmpty())
        cs = text::trim(app.sqlConnectionString);
    if (cs.isEmpty()) {
        routines::message(QStringLiteral("Geen digitaal archief connectiestring in de kiv.ini file"));
        return nullptr;
    }
    return std::make_unique<ArchiveConnector>(cs, app.programFolder);
}

bool ArchiveConnector::sqlconnect()
{
    if (sqlhandle >= 1)
        return true;
    try {
        connection_ = data::openConnection(target_);
    } catch (const Error&) {
        connection_.reset();
        routines::message(QStringLiteral("Problemen met de SqlConnectie, bestaat de digitaal_archief odbc ?!"));
        return false;
    }
    if (!connection_)
        return false;
    // A handle of 1 or more means connected and -1 closed; the counter gives each new connection
    // another number.
    sqlhandle = ++handles_;
    return true;
}

void ArchiveConnector::sqldisconnect()
{
    if (sqlhandle < 1)
        return;
    connection_.reset();
    sqlhandle = -1;
}

bool ArchiveConnector::run(const QString& sql, StoreRows& into, const std::vector<data::SqlValue>& params, bool loud)
{
    if (!sqlconnect())
        return false;
    bool ok = true;
    try {
        runStatement(*connection_, sql, params, &into);
    } catch (const Error&) {
        ok = false;
        // Drops rows read before the failure. When connecting fails, the caller's rows are left as
        // they were.
        into.clear();
        if (loud)
            routines::message(QStringLiteral("Fout tijdens het verwerken van de gegevens !"));
    }
    // Also closes a connection that the caller had opened with sqlconnect before.
    sqldisconnect();
    return ok;
}

bool ArchiveConnector::sqlexec(const QString& sql, StoreRows& into, const std::vector<data::SqlValue>& params)
{
    return run(sql, into, params, true);
}

bool ArchiveConnector::getfilenames(const QString& term, StoreRows& into, const QString& dossier, bool withContent)
{
    QString sql = QStringLiteral("SELECT f.id, substr(f.name, 1, 80) AS filename, f.utccreated AS datum_creatie");
    if (withContent)
        sql += QStringLiteral(", f.data");
    // A null text is compared as empty, so an empty term also finds documents without text.
    sql += QStringLiteral(" FROM \"file\" f WHERE upper(coalesce(f.text, '')) LIKE ? ESCAPE '\\'");
    std::vector<data::SqlValue> params {matchPattern(term, Match::Contains)};
    if (!text::trim(dossier).isEmpty()) {
        // The store compares the first seven characters, trailing blanks ignored.
        sql += QStringLiteral(" AND f.id IN (SELECT i.fileid FROM fileindex i WHERE upper(i.name) = 'MAATSCHAPPIJ'"
                              " AND rtrim(substr(upper(i.data), 1, 7)) = ?)");
        // Cutting can leave a blank at the end: "abcdef gh" becomes "ABCDEF " and then "ABCDEF",
        // as the statement's rtrim does with the stored value.
        params.emplace_back(text::trimRight(text::upper(text::trim(dossier)).left(7)));
    }
    return run(sql, into, params, false);
}

bool ArchiveConnector::getfilenamesindexkeys(const QString& fileId, StoreRows& into)
{
    // An id that is not a number becomes 0 in toLongLong.
    return run(QStringLiteral("SELECT name, data, utctimestamp FROM fileindex WHERE fileid = ? ORDER BY sequence"),
               into, {text::trim(fileId).toLongLong()}, false);
}

bool ArchiveConnector::keysearch(const std::vector<IndexCondition>& conditions, StoreRows& into,
                                 const QString& freeTerm)
{
    // The join drops documents without a "Datum" index row and repeats those with several. "1 = 1"
    // lets each condition below start with AND.
    QString sql = QStringLiteral(
        "SELECT f.id, substr(f.name, 1, 80) AS filename, f.data, f.extension, d.data AS datum, d.id AS fileindexid, "
        "d.utctimestamp FROM \"file\" f JOIN fileindex d ON d.fileid = f.id AND d.name = 'Datum' WHERE 1 = 1");
    std::vector<data::SqlValue> params;
    // Every condition must be met by one index row of the document at least.
    for (const IndexCondition& c : conditions) {
        sql += c.anyCase
            ? QStringLiteral(" AND EXISTS (SELECT 1 FROM fileindex c WHERE c.fileid = f.id"
                             " AND lower(c.name) = ?")
            : QStringLiteral(" AND EXISTS (SELECT 1 FROM fileindex c WHERE c.fileid = f.id AND c.name = ?");
        // Values are bound in the order of their question marks: the name, then its patterns. The
        // patterns go in unchanged and meet upper(c.data), so they should be in upper case, as
        // matchPattern returns them.
        params.emplace_back(c.anyCase ? text::lower(text::trim(c.name)) : text::trim(c.name));
        QStringList alternatives;
        for (const QString& p : c.patterns) {
            alternatives << QStringLiteral("upper(c.data) LIKE ? ESCAPE '\\'");
            params.emplace_back(p);
        }
        // Without patterns it is enough that the document has an index row of that name.
        if (!alternatives.isEmpty())
            sql += QStringLiteral(" AND (") + alternatives.join(QStringLiteral(" OR ")) + u')';
        sql += u')';
    }
    if (!text::trim(freeTerm).isEmpty()) {
        sql += QStringLiteral(" AND upper(coalesce(f.text, '')) LIKE ? ESCAPE '\\'");
        params.emplace_back(matchPattern(freeTerm, Match::Contains));
    }
    sql += QStringLiteral(" ORDER BY f.name DESC");
    return run(sql, into, params, false);
}

bool ArchiveConnector::opendoc(const QByteArray& bytes, const QString& path)
{
    QFile file(path);
    // The folder must exist already, and a file at the path is overwritten. A short write counts
    // as failure.
    bool ok = QFileInfo(path).dir().exists() && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
    // Closed before opening, so that the other program finds all bytes on disk. An empty openFile
    // means that writing alone is enough.
    file.close();
    ok = ok && (!openFile || openFile(path));
    if (!ok)
        routines::message(QStringLiteral("Problemen tijdens het terug zetten van het document !"));
    return ok;
}

} // namespace orv::archive
