/*
 * Copies a dossier's tables row by row into a database of the other kind and then makes the
 * dossier use it. copyDossier() settles the target, holds both databases exclusively, clears and
 * rebuilds the target's tables, and for each table runs the copy, carries over the record-number
 * sequence and compares the row counts. Values are decoded from the source's stored form and
 * encoded again for the target. The server file is changed last, so an error before that leaves
 * the dossier on its old database.
 */
#include "tools/dossiercopy.h"

#include "platform/base/error.h"
#include "platform/data/storage.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "schema/all.h"
#include "shell/dossier.h"
#include "tools/batch.h"
#include "tools/targets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <numeric>

namespace orv::tools {

namespace {

using data::Database;
using data::Dialect;
using data::SqlValue;
using data::storage::quoteIdentifier;

// Accepts a number that arrives as an integer or as text; another kind of value, or text that is
// no number, gives 0.
qint64 toInt(const SqlValue& v)
{
    if (const auto* n = std::get_if<qint64>(&v))
        return *n;
    if (const auto* s = std::get_if<QString>(&v))
        return s->toLongLong();
    return 0;
}

// The first column of the first row as a number. A query without rows gives 0, which
// lastRecordNumber() relies on for a table that has no sequence row yet.
qint64 queryInt(Database& db, const QString& sql, const std::vector<SqlValue>& params = {})
{
    auto st = db.connection().prepare(sql);
    st->execute(params);
    const qint64 n = st->next() ? toInt(st->column(0)) : 0;
    st->finish();
    return n;
}

// The highest record number the table has handed out, whether its row still exists or not.
qint64 lastRecordNumber(Database& db, const data::TableDef& table)
{
    // The rows alone are not enough: if the highest row left is 90 but numbers up to 95 were
    // handed out, the sequence still says 95, and that has to be the result.
    const qint64 highest
        = queryInt(db, QStringLiteral("SELECT COALESCE(MAX(rec_no), 0) FROM %1").arg(quoteIdentifier(table.name())));
    qint64 sequence = 0;
    if (db.dialect() == Dialect::Sqlite)
        sequence = queryInt(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table.name()});
    else
        sequence = queryInt(db,
                            QStringLiteral("SELECT COALESCE(last_value, 0) FROM pg_sequences WHERE schemaname || '.' "
                                           "|| sequencename = pg_get_serial_sequence(?, 'rec_no')"),
                            {table.name()});
    return std::max(highest, sequence);
}

// Makes the next new row of the table get the number after `last`. With 0 nothing was ever handed
// out and the fresh sequence is left alone; setval would refuse 0 for a sequence that starts at 1.
void setLastRecordNumber(Database& db, const data::TableDef& table, qint64 last)
{
    if (last <= 0)
        return;
    if (db.dialect() == Dialect::Sqlite) {
        // SQLite adds a table's row to sqlite_sequence at its first insert, and the name there is
        // not unique. A table that was copied without rows therefore needs the INSERT, and one
        // with rows the UPDATE, or it would get a second entry.
        auto up = db.connection().prepare(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"));
        up->execute({last, table.name()});
        const bool found = up->changes() > 0;
        up->finish();
        if (!found) {
            auto in = db.connection().prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
            in->execute({table.name(), last});
            in->finish();
        }
    } else {
        // With two arguments setval marks the value as used, so the next row gets last + 1.
        auto st = db.connection().prepare(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'rec_no'), ?)"));
        st->execute({table.name(), QString::number(last)});
        st->finish();
    }
}

// Streams the table in record-number order and returns the number of rows written. Rows marked as
// deleted are read like the others, since the SELECT has no condition.
qint64 copyTable(Database& from, Database& into, const data::TableDef& table)
{
    std::vector<int> fields(static_cast<size_t>(table.fieldCount()));
    std::iota(fields.begin(), fields.end(), 0);
    BatchInsert out(into, table, fields, /*recordNumbers=*/true);
    auto read = from.connection().prepare(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rec_no").arg(from.selectList(table), quoteIdentifier(table.name())));
    read->execute({});
    while (read->next()) {
        std::vector<SqlValue> row;
        row.reserve(fields.size() + 2);
        // The select list begins with the record number and the deletion mark, so field i stands
        // in column i + 2.
        row.emplace_back(toInt(read->column(0)));
        row.emplace_back(qint64(toInt(read->column(1)) != 0 ? 1 : 0));
        for (int i = 0; i < table.fieldCount(); ++i) {
            const data::FieldDef& f = table.field(i);
            row.push_back(data::storage::encode(into.dialect(), f,
                                                data::storage::decode(from.dialect(), f, read->column(i + 2))));
        }
        out.add(std::move(row));
    }
    read->finish();
    // The last group is written here; rows() would miss it before this call.
    out.finish();
    return out.rows();
}

// For PostgreSQL the server file is written anew. For SQLite it is moved aside, and a dossier
// without one needs no change.
void pointServerFile(const QString& dossierFolder, const QString& target)
{
    const QString file = shell::serverFile(dossierFolder);
    if (target.startsWith(QLatin1String("postgres:"))) {
        os::writeFile(file,
                      ("# De database van dit dossier; het paswoord hoort in het pgpass-bestand van de gebruiker.\n"
                       + target + "\n")
                          .toUtf8());
        return;
    }
    if (!QFileInfo::exists(file))
        return;
    // QFile::rename does not overwrite, so an earlier set-aside file has to go first.
    const QString aside = file + QStringLiteral(".old");
    QFile::remove(aside);
    if (!QFile::rename(file, aside))
        throw Error(ErrorKind::Io, QStringLiteral("%1 kan niet worden hernoemd").arg(QDir::toNativeSeparators(file)));
}

} // namespace

CopyReport copyDossier(const QString& dossierFolder, const QString& target, bool replace,
                       const std::function<void(const QString&, qint64)>& progress)
{
    const QString source = shell::connectionOf(dossierFolder);
    const QString ownFile = os::resolvePath(shell::dataFolder(dossierFolder),
                                            QString::fromLatin1(shell::databaseName) + QStringLiteral(".db"));
    QString to = target.trimmed();
    if (to == QLatin1String("sqlite") || to == QLatin1String("sqlite:"))
        to = QStringLiteral("sqlite:") + ownFile;
    else if (to.startsWith(QLatin1String("postgres:")))
        to = serverTarget(to);
    else
        throw Error(
            ErrorKind::Invalid,
            QStringLiteral("Het doel is postgres:<verbinding> of sqlite (het bestand in DATA), niet %1").arg(to));
    // Compared after the short form has been written out in full, so that "sqlite" is recognised
    // as the dossier's own file.
    if (to == source)
        throw Error(ErrorKind::Invalid, QStringLiteral("Het dossier staat al in %1").arg(to));

    schema::allTables();
    const auto from = shell::DossierDatabase::open(dossierFolder, /*exclusive=*/true);
    if (!from)
        throw Error(ErrorKind::Locked, QStringLiteral("Het dossier is in gebruik; het kan nu niet worden gekopieerd"));
    const auto into = shell::DossierDatabase::openTarget(to, /*exclusive=*/true);
    if (!into)
        throw Error(ErrorKind::Locked, QStringLiteral("De doeldatabase is in gebruik"));
    Database& src = *from->database();
    Database& dst = *into->database();

    QStringList present;
    for (const data::TableDef* t : dst.dictionary().tables())
        if (dst.tableExists(*t))
            present << t->name();
    if (!present.isEmpty()) {
        if (!replace)
            throw Error(ErrorKind::Invalid,
                        QStringLiteral("%1 bevat al %2 tabellen van een dossier (zoals %3); met --replace worden ze "
                                       "vervangen")
                            .arg(dst.connection().description())
                            .arg(present.size())
                            .arg(present.front()));
        for (const QString& name : present)
            dst.connection().exec(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(name)));
    }
    dst.updateAll();

    CopyReport report;
    report.target = to;
    for (const data::TableDef* t : dst.dictionary().tables()) {
        // A table the source does not have stays empty in the target.
        if (!src.tableExists(*t))
            continue;
        const qint64 rows = copyTable(src, dst, *t);
        const qint64 last = lastRecordNumber(src, *t);
        setLastRecordNumber(dst, *t, last);
        const qint64 copied = queryInt(dst, QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteIdentifier(t->name())));
        const qint64 original
            = queryInt(src, QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteIdentifier(t->name())));
        // The rows written, the rows now in the target and the rows in the source have to agree
        // before the next table is begun.
        if (copied != original || copied != rows)
            throw Error(
                ErrorKind::Internal,
                QStringLiteral("%1: %2 rijen gekopieerd, %3 in het dossier").arg(t->name()).arg(copied).arg(original));
        if (rows > 0)
            ++report.tables;
        report.rows += rows;
        if (progress)
            progress(t->name(), rows);
    }
    pointServerFile(dossierFolder, to);
    return report;
}

} // namespace orv::tools
