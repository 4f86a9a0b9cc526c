/*
 * Brings one table file up to the field list of another, and rescues the rows of database tables
 * whose memo columns fail to read. Both jobs gather what they need in memory before they write:
 * SyncTables merges the two field lists and loads the records before it rewrites the file, while
 * DatabaseMemoRepair sorts a table's rows into readable, rescued and lost before it begins a
 * transaction. The repair takes a lock per table before the first read and gives it back after the
 * commit or the failure, then goes on with the next table.
 */
#include "routines/maintenance.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/storage.h"
#include "platform/files/dbf.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace orv::routines {

// ---------------------------------------------------------------- SyncTables

namespace {

bool isNumeric(dbf::FieldType t)
{
    return t == dbf::FieldType::Numeric || t == dbf::FieldType::Float;
}

// A width of 8 with 2 decimals leaves 8 - 2 - 1 = 5 integer digits; a width of 8 without decimals
// leaves all 8.
int integerDigits(const dbf::Field& f)
{
    return f.width - f.decimals - (f.decimals > 0 ? 1 : 0); // the width holds the decimal point
}

// Float is turned down here although isNumeric accepts it: a Float field present in both files can
// be widened, but one that is lacking is not added.
bool addable(dbf::FieldType t)
{
    switch (t) {
    case dbf::FieldType::Character:
    case dbf::FieldType::Date:
    case dbf::FieldType::DateTime:
    case dbf::FieldType::Logical:
    case dbf::FieldType::Memo:
    case dbf::FieldType::Numeric:
        return true;
    default:
        return false;
    }
}

} // namespace

void SyncTables(const QString& destination, const QString& source)
{
    const std::vector<dbf::Field> wanted = dbf::Reader(source).fields();

    std::optional<dbf::Reader> existing;
    try {
        existing.emplace(destination);
    } catch (const Error& e) {
        // Only a missing file leads on to creating one. Any other error goes to the caller, so a
        // file that exists but cannot be read is not replaced by an empty one.
        if (e.kind() != ErrorKind::Missing)
            throw;
    }
    if (!existing) {
        dbf::Writer(destination, wanted).close();
        return;
    }

    // Fields are widened in place and added at the end, so the old fields keep their positions.
    // Both fieldIndex, which searches the old list, and the record values read further down rely
    // on that.
    std::vector<dbf::Field> fields = existing->fields();
    bool changed = false;
    for (const dbf::Field& s : wanted) {
        const int i = existing->fieldIndex(s.name);
        if (i < 0) {
            if (addable(s.type)) {
                fields.push_back(s);
                changed = true;
            }
            continue;
        }
        dbf::Field& d = fields[static_cast<size_t>(i)];
        // Numeric and Float count as different types here, so such a pair is left alone.
        if (d.type != s.type)
            continue;
        if (d.type == dbf::FieldType::Character && s.width > d.width) {
            d.width = s.width;
            changed = true;
        } else if (isNumeric(d.type) && (integerDigits(s) > integerDigits(d) || s.decimals > d.decimals)) {
            // Integer digits and decimals are widened apart, since comparing total widths could
            // cost digits. Width 8 with 2 decimals against width 7 with 3 gives 5 integer digits,
            // 3 decimals and a width of 5 + 3 + 1 = 9.
            const int digits = std::max(integerDigits(s), integerDigits(d));
            d.decimals = std::max(s.decimals, d.decimals);
            d.width = digits + d.decimals + (d.decimals > 0 ? 1 : 0);
            changed = true;
        }
    }
    // Without a difference the file is not rewritten at all, so a repeated call costs only the
    // reading of the two structures.
    if (!changed)
        return;
    // Types of a fixed width take the width of the new file's header form.
    for (dbf::Field& f : fields)
        if (f.type != dbf::FieldType::Character && !isNumeric(f.type))
            f.width = 0;

    // Read everything first: the file is replaced only when the new one is written whole.
    const QString path = existing->path();
    std::vector<dbf::Record> records;
    records.reserve(static_cast<size_t>(existing->recordCount()));
    for (qint64 r = 0; r < existing->recordCount(); ++r)
        records.push_back(existing->record(r));
    // The reader is given up before the writer starts on the same path; the path and the records
    // were copied out of it above.
    existing.reset();

    dbf::Writer out(path, fields);
    for (auto& r : records) {
        r.values.resize(fields.size()); // added fields start blank
        out.append(r.values, r.deleted);
    }
    out.close();
}

// ---------------------------------------------------------------- DatabaseMemoRepair

namespace {

// Takes a number that comes back either as an integer or as text. Null, other types and text that
// is no number give 0.
qint64 asInteger(const data::SqlValue& v)
{
    if (const auto* i = std::get_if<qint64>(&v))
        return *i;
    if (const auto* s = std::get_if<QString>(&v))
        return s->toLongLong();
    return 0;
}

std::vector<qint64> recordNumbers(data::Database& db, const data::TableDef& t)
{
    // Rows marked deleted are listed too, as there is no condition on the mark. The list is
    // complete and the statement finished before the caller reads or changes a row.
    data::Statement& st = db.statement(
        QStringLiteral("SELECT rec_no FROM %1 ORDER BY rec_no").arg(data::storage::quoteIdentifier(t.name())));
    st.execute({});
    std::vector<qint64> out;
    while (st.next())
        out.push_back(asInteger(st.column(0)));
    st.finish();
    return out;
}

// The row without its long-text columns, which are left empty.
std::optional<data::Record> readWithoutMemos(data::Database& db, const data::TableDef& t, qint64 recno)
{
    // These two columns come first, so the value of fields[k] stands in column k + 2. With a memo
    // at position 1 of three fields, fields holds 0 and 2, read from columns 2 and 3.
    QStringList columns {QStringLiteral("rec_no"), QStringLiteral("rec_deleted")};
    std::vector<int> fields;
    for (int i = 0; i < t.fieldCount(); ++i)
        if (t.field(i).type != data::FieldType::Memo && db.hasColumn(t, i)) {
            columns << data::storage::quoteIdentifier(t.field(i).name);
            fields.push_back(i);
        }
    data::Statement& st
        = db.statement(QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = ?")
                           .arg(columns.join(QStringLiteral(", ")), data::storage::quoteIdentifier(t.name())));
    st.execute({recno});
    std::optional<data::Record> r;
    if (st.next()) {
        r.emplace(t);
        // Every field gets a blank first; the memos and the fields without a column in the
        // database keep it.
        for (int i = 0; i < t.fieldCount(); ++i)
            r->load(i, Value::blank(data::valueTypeOf(t.field(i).type)));
        r->setRecno(asInteger(st.column(0)));
        r->setDeleted(asInteger(st.column(1)) != 0);
        for (size_t k = 0; k < fields.size(); ++k)
            r->load(fields[k],
                    data::storage::decode(db.dialect(), t.field(fields[k]), st.column(static_cast<int>(k) + 2)));
    }
    st.finish();
    return r;
}

bool hasMemo(const data::TableDef& t)
{
    return std::any_of(t.fields().begin(), t.fields().end(),
                       [](const data::FieldDef& f) { return f.type == data::FieldType::Memo; });
}

} // namespace

QString DatabaseMemoRepair(data::Database& db, const QString& reportFolder,
                           const std::function<void(const QString&)>& progress,
                           const std::function<void(const QString&)>& openReport)
{
    QString report;
    // The address of this local serves as the identity of the lock owner, so the variable has to
    // outlive the last unlock.
    const int ownerToken = 0;
    const data::LockOwner owner = &ownerToken;
    for (const data::TableDef* t : db.dictionary().tables()) {
        if (!hasMemo(*t) || !db.tableExists(*t))
            continue;
        if (progress)
            progress(t->name());
        const QString name = t->name().toUpper().leftJustified(10);
        if (!db.tryLockTable(owner, *t)) {
            report += name + QStringLiteral(" -> niet hersteld: de tabel is in gebruik\r\n");
            continue;
        }
        int copied = 0;
        std::vector<data::Record> rescued;
        std::vector<qint64> lost;
        QString failure;
        try {
            for (qint64 recno : recordNumbers(db, *t)) {
                try {
                    // A row that gives false and a row that throws take the same way: a second
                    // read without the memos, and the lost list when that fails too.
                    if (db.readRow(*t, recno)) {
                        ++copied;
                        continue;
                    }
                } catch (const Error&) { }
                std::optional<data::Record> r;
                try {
                    r = readWithoutMemos(db, *t, recno);
                } catch (const Error&) { }
                if (r)
                    rescued.push_back(std::move(*r));
                else
                    lost.push_back(recno);
            }
            // The transaction lives inside the try block, so on an error it ends uncommitted
            // before the handler notes the failure and the table is unlocked.
            data::Transaction tx(db);
            for (const auto& r : rescued)
                db.updateRow(*t, r, nullptr, false);
            for (qint64 recno : lost)
                db.deleteRowForGood(*t, recno);
            db.reindex(*t);
            tx.commit();
        } catch (const Error& e) {
            failure = e.message();
        }
        db.unlockTable(owner, *t);
        // The counts tell how the reads went, also when writing failed afterwards; the failure
        // text then follows on the same line. Of 100 rows with 2 rescued and 1 lost, the line
        // shows 97, 2 and 1.
        report += name
            + QStringLiteral(" -> %1 Copie ok ; %2 Recover zonder memo ; %3 Geen revover")
                  .arg(copied)
                  .arg(rescued.size())
                  .arg(lost.size());
        if (!failure.isEmpty())
            report += QStringLiteral(" ; niet hersteld: ") + failure;
        report += QStringLiteral("\r\n");
    }

    const QString path = QDir(reportFolder).filePath(QStringLiteral("kiv_memorepair_result.txt"));
    QSaveFile file(path);
    // QSaveFile replaces an earlier report only at commit, and commit is reached only when the
    // whole text was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(text::toCp1252(report)) < 0 || !file.commit())
        throw Error(ErrorKind::Io,
                    QStringLiteral("%1 kan niet geschreven worden: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (openReport)
        openReport(path);
    return path;
}

} // namespace orv::routines
