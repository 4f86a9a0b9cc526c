/*
 * Loads the file named by an import definition into a table. The definition, the key field and the
 * tag are settled first, and the source is read completely into memory before a row is touched. A
 * loop inside one transaction then takes each line from raw text to key to converted values, seeks
 * the tag and updates or appends a row. Expressions run in a context that shows them the current
 * source row, so that row has to be set before they are evaluated. The hook script and the notice
 * to the caller's session come after the commit.
 */
#include "exchange/importengine.h"

#include "exchange/definitions.h"
#include "exchange/exportengine.h"
#include "exchange/values.h"
#include "platform/base/text.h"
#include "platform/files/dbf.h"
#include "platform/script/script.h"
#include "routines/delimited.h"
#include "routines/host.h"
#include "routines/numbering.h"
#include "session/app.h"

#include <QDir>
#include <QFile>

namespace orv::exchange {

using namespace orv::text;

QStringList splitLines(const QString& text)
{
    // One CR LF anywhere decides for the whole text, and a lone LF then stays inside its line.
    const QString end = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(end);
    // A closing line end leaves one empty piece: "a\nb\n" splits into "a", "b" and "". Just that
    // piece goes; blank lines before it stay and count in the line numbers. An empty text gives no
    // lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {

// One target field with its source. For fixed width, from and to are character positions counted
// from 1, both included; for delimited text, from is the number of the field in the line. A table
// file uses source, resolved to sourceIndex once the reader is open, with -1 for no such column.
struct InField {
    int field = -1;
    int from = 0;
    int to = 0;
    QString source;
    int sourceIndex = -1;
    ValueExpression expression;
    bool hasExpression = false;
};

// The fields of a table file's current row, by name, for the expressions of a table-file import.
class SourceContext : public ExchangeContext {
public:
    SourceContext(data::DataSession& session, const dbf::Reader* reader) : ExchangeContext(session), reader_(reader) { }
    void setRow(const dbf::Record* row) { row_ = row; }

    int fieldSlot(const QString& alias, const QString& field) override
    {
        // Only names without an alias are looked up in the source file, and there they go before
        // the base context's fields. With an alias, or with a name that the file lacks, the base
        // context decides.
        if (reader_ && alias.isEmpty()) {
            const int i = reader_->fieldIndex(field);
            if (i >= 0)
                return sourceBase + i;
        }
        return ExchangeContext::fieldSlot(alias, field);
    }
    Value fieldValue(int slot) override
    {
        if (slot >= sourceBase) {
            const auto i = static_cast<size_t>(slot - sourceBase);
            // A blank value comes back while no row is set, so a slot resolved earlier stays
            // usable between rows.
            return row_ && i < row_->values.size() ? row_->values[i] : Value();
        }
        return ExchangeContext::fieldValue(slot);
    }

private:
    // Source columns get slots from 16777216 up (column 3 is 16777219), which is how fieldValue
    // tells them from the base context's slots. The base context's own slots have to stay below
    // this.
    static constexpr int sourceBase = 1 << 24;
    const dbf::Reader* reader_;
    const dbf::Record* row_ = nullptr;
};

QString tableMessage(const char* text, const QString& table)
{
    return QString::fromUtf8(text) + QStringLiteral(" (") + table + QLatin1Char(')');
}

} // namespace

QString importfile(data::DataSession& caller, const QString& tableName, const QString& definition,
                   const ImportOptions& options)
{
    const QString table = trim(tableName);
    // The import works in its own session on the caller's database, so the order, selection and
    // locks set below are held under this session and not under the caller's.
    data::DataSession session(caller.databasePtr());
    const ImportDefinition def = loadImport(session, definition, table);
    const data::TableDef* target = session.database().dictionary().find(lower(table));
    // A table file has no positions to read from, so its definition needs at least one field with
    // a source column or an expression. Text definitions are not held to this.
    bool anySource = false;
    for (const auto& f : def.fields)
        anySource = anySource || !f.sourceColumn.isEmpty() || !f.expression.isEmpty();
    if (!def.exists || !target || (def.type != FixedWidth && def.type != Delimited && def.type != TableFile)
        || (def.type == TableFile && !anySource))
        return tableMessage("Bestandsdefinitie niet gevonden", table);

    // A blank separator means a semicolon; of a longer one the first character counts.
    const QString separator = trim(def.separator).isEmpty() ? QStringLiteral(";") : def.separator.left(1);
    // The key may be written with its table in front: the part after the last dot is taken, so
    // "tab.code" gives "CODE", and a name without a dot is used whole.
    const QString keyName = upper(trim(def.mainCode.section(QLatin1Char('.'), -1)));
    const int keyField = keyName.isEmpty() ? -1 : target->fieldIndex(keyName);

    // The import fields, in the table's field order.
    std::vector<InField> fields;
    // An index into fields, unlike keyField, which is an index into the table. It stays -1 when
    // the file does not supply the key, and the key is then drawn from the counter.
    int keyColumn = -1;
    try {
        for (int i = 0; i < target->fieldCount(); ++i) {
            const QString name = upper(target->field(i).name);
            for (const ImportField& f : def.fields) {
                // The table's name is in upper case here and the comparison is exact, so the
                // definition's field names must be in upper case too.
                if (f.field != name)
                    continue;
                InField in;
                in.field = i;
                in.from = f.from;
                in.to = f.to;
                in.source = f.sourceColumn;
                if (!f.expression.isEmpty()) {
                    in.expression = ValueExpression(f.expression);
                    in.hasExpression = true;
                }
                // Taken before the push, the size is the index that this entry is about to get.
                if (i == keyField)
                    keyColumn = static_cast<int>(fields.size());
                fields.push_back(std::move(in));
                // The first definition of a field counts; a second one for the same field is
                // ignored.
                break;
            }
        }
    } catch (const Error& e) {
        return tableMessage("Fout in de importdefinitie", table) + QStringLiteral(": ") + e.message();
    }
    if (keyColumn < 0 && def.counter.isEmpty())
        return tableMessage("Geen sleutelveld gedefineerd", table);

    // The key's tag: the one named, else the primary tag, else the first that begins with the key field.
    int tag = def.mainIndex.isEmpty() ? -1 : target->tagIndex(lower(def.mainIndex));
    if (tag < 0)
        tag = target->primaryTag();
    if (tag < 0)
        for (int t = 0; t < static_cast<int>(target->tags().size()); ++t)
            if (!target->tagDef(t).segments.empty() && target->tagDef(t).segments.front().field == keyField) {
                tag = t;
                break;
            }
    if (tag < 0)
        return tableMessage("Geen sleutelveld gedefineerd", table);

    // The source.
    if (def.fileName.isEmpty() || !QFile::exists(def.fileName))
        return tableMessage("Import bestand niet gevonden", table);
    QStringList lines;
    std::optional<dbf::Reader> reader;
    std::vector<dbf::Record> rows;
    qint64 count = 0;
    try {
        if (def.type == TableFile) {
            reader.emplace(def.fileName);
            for (qint64 i = 0; i < reader->recordCount(); ++i) {
                dbf::Record r = reader->record(i);
                // Rows marked as deleted are dropped here, so count and the line number in a
                // failure message refer to the rows that are left.
                if (!r.deleted)
                    rows.push_back(std::move(r));
            }
            count = static_cast<qint64>(rows.size());
            for (auto& f : fields)
                f.sourceIndex = f.source.isEmpty() ? -1 : reader->fieldIndex(f.source);
        } else {
            QFile file(def.fileName);
            if (!file.open(QIODevice::ReadOnly))
                return tableMessage("Import bestand kan niet gelezen worden", table);
            lines = splitLines(fromCp1252(file.readAll()));
            count = lines.size();
        }
    } catch (const Error& e) {
        return tableMessage("Import bestand kan niet gelezen worden", table) + QStringLiteral(": ") + e.message();
    }

    data::WorkArea& area = session.select(*target);
    area.setOrder(tag);
    SourceContext context(session, reader ? &*reader : nullptr);
    // The conditional makes a temporary copy, which the reference keeps alive to the end of the
    // function. Without a key field it is a default definition.
    const auto& keyDef = keyField >= 0 ? target->field(keyField) : data::FieldDef {};
    // Declared outside the try so that the handler can still tell which line failed.
    qint64 lineNo = 0;
    try {
        data::Transaction tx(session.database());
        if (def.emptyFirst) {
            routines::notice(QStringLiteral("Bezig met schrappen records van doelbestand [") + table
                             + QStringLiteral("] .."));
            // Emptying needs the whole table, so one held by another session stops the import
            // before anything is removed.
            if (!session.database().tryLockTable(&session, *target))
                throw Error(ErrorKind::Locked, tableMessage("Tabel in gebruik door een ander werkstation", table));
            session.database().zap(*target);
            session.database().unlockTable(&session, *target);
            if (!def.counter.isEmpty())
                routines::ResetNummer(session, def.counter);
        }
        const int keyWidth = target->tagDef(tag).keyWidth(*target);
        qint64 written = 0;
        for (lineNo = 0; lineNo < count; ++lineNo) {
            // Progress goes by rows written and not by lines read; lines skipped for a blank key
            // do not move it.
            if (written == 0 || written % 100 == 0)
                routines::notice(
                    QStringLiteral("Bezig met inlezen van records .. [%1] (%2)").arg(def.fileName).arg(written + 1));
            const QString line = def.type == TableFile ? QString() : lines[static_cast<int>(lineNo)];
            const dbf::Record* source = def.type == TableFile ? &rows[static_cast<size_t>(lineNo)] : nullptr;
            // Has to come before any expression of this line is evaluated, or the expressions
            // would see the previous row.
            context.setRow(source);

            // The unconverted value of a field on this line. Fixed width with from 5 and to 8
            // takes mid(4, 4), four characters; a range that starts below 1 or ends before it
            // starts gives an empty text, as does a table file without the column.
            auto raw = [&](const InField& f) -> Value {
                Value v;
                if (def.type == FixedWidth)
                    v = f.from >= 1 && f.to >= f.from ? line.mid(f.from - 1, f.to - f.from + 1) : QString();
                else if (def.type == Delimited)
                    v = routines::FieldNr(line, f.from, separator);
                else
                    v = f.sourceIndex >= 0 ? source->values[static_cast<size_t>(f.sourceIndex)] : Value(QString());
                return v;
            };

            // The key.
            QString key;
            bool drawn = false;
            if (keyColumn < 0) {
                // Numbers that already occur as a key in the tag are passed over by drawing again.
                for (;;) {
                    key = routines::NullLead(QString::number(routines::NieuwNummer(session, def.counter)), 6);
                    if (!area.seek(key, false))
                        break;
                }
                drawn = true;
            } else {
                const InField& k = fields[static_cast<size_t>(keyColumn)];
                const Value rawKey = raw(k);
                Value keyValue = rawKey;
                // The key's expression is applied here only if it uses the value of the field;
                // otherwise the raw key stands. It receives the raw key as text, before any
                // conversion to the field's type.
                if (k.hasExpression && k.expression.usesValue())
                    keyValue = k.expression.evaluate(context, Value(valueText(rawKey)));
                key = valueText(keyValue);
                // A line with a blank key is passed over without a message and without counting as
                // written.
                if (trim(key).isEmpty())
                    continue;
                key = padRight(key, keyDef.width);
            }

            // The line's values, converted to the fields' types.
            data::Record values(*target);
            // An entry without a value means that convertFor gave none. Such a field keeps its
            // content in an existing row and its initial value in a new one.
            std::vector<std::optional<Value>> converted(fields.size());
            session.select(area.alias());
            for (size_t i = 0; i < fields.size(); ++i) {
                const InField& f = fields[i];
                const data::FieldDef& fd = target->field(f.field);
                std::optional<Value> v = convertFor(fd, raw(f));
                if (f.hasExpression) {
                    // The expression works on the converted value, or on a blank of the field's
                    // type when there is none. Its result may have another type, hence the second
                    // conversion.
                    const Value e = f.expression.evaluate(context, v ? *v : Value::blank(data::valueTypeOf(fd.type)));
                    v = convertFor(fd, e);
                }
                converted[i] = v;
                if (v)
                    values.setValue(f.field, *v);
            }
            // Overrides what the loop put in the key field, so that the row is sought under the
            // key settled above.
            if (keyField >= 0)
                values.setValue(keyField, key);

            // Seek the row: the tag's key from the line's values.
            const QString seekKey = area.keyOf(tag, values).left(keyWidth);
            const bool found = area.seek(seekKey, true);
            if (found) {
                // A single attempt: a row held elsewhere ends the whole import, not just this
                // line.
                if (!area.tryLock())
                    throw Error(ErrorKind::Locked, tableMessage("Record in gebruik door een ander werkstation", table));
                // Field changes are gathered in the row buffer and written together by the commit.
                // On an error the handler below reverts them, ends buffering and unlocks before
                // passing the error on, so the area is not left in buffered mode.
                area.setBuffering(data::Buffering::Row);
                try {
                    for (size_t i = 0; i < fields.size(); ++i)
                        if (converted[i])
                            area.setValue(fields[i].field, *converted[i]);
                    // The key is written back only if it came from the file; a drawn one leaves
                    // the existing row's key alone.
                    if (keyField >= 0 && keyColumn >= 0)
                        area.setValue(keyField, key);
                    area.commit(false);
                } catch (...) {
                    area.revert();
                    area.setBuffering(data::Buffering::None);
                    area.unlock();
                    throw;
                }
                area.setBuffering(data::Buffering::None);
                area.unlock();
            } else {
                data::Record row(*target);
                for (size_t i = 0; i < fields.size(); ++i)
                    if (converted[i])
                        row.setValue(fields[i].field, *converted[i]);
                if (keyField >= 0 && (drawn || keyColumn >= 0))
                    row.setValue(keyField, key);
                area.appendRecord(row);
            }
            ++written;
        }
        tx.commit();
    } catch (const Error& e) {
        routines::notice({});
        session.database().releaseAll(&session);
        QString where;
        // With lineNo 11 the message says "regel 12". Once the loop has finished lineNo equals
        // count, so a failing commit names no line.
        if (lineNo < count)
            where = QStringLiteral(", regel %1").arg(lineNo + 1);
        // A lock message already names the table and is passed on as it is.
        return e.kind() == ErrorKind::Locked
            ? e.message()
            : tableMessage("Import afgebroken", table + where) + QStringLiteral(": ") + e.message();
    }

    // The hook script runs once after the import, with the target table selected.
    const QString folder = options.hookFolder.isEmpty()
        ? QDir(session::app().programFolder).filePath(QStringLiteral("Import"))
        : options.hookFolder;
    // The path is asked for without the definition, so all import definitions of a table share one
    // script.
    QFile hook(hookScriptPath(folder, table));
    if (hook.open(QIODevice::ReadOnly)) {
        const QString text = fromCp1252(hook.readAll());
        if (!text.trimmed().isEmpty()) {
            try {
                // This is the plain context: the script cannot reach the columns of the source
                // file by name as the field expressions can. The transaction is committed by now,
                // so an error in the script leaves the imported rows in place.
                ExchangeContext hookContext(session);
                session.select(*target);
                script::Script::parse(text).run(hookContext);
            } catch (const Error& e) {
                routines::notice({});
                return tableMessage("Fout in het script na import", table) + QStringLiteral(": ") + e.message();
            }
        }
    }
    routines::notice({});
    // The rows were written through another session, so the caller's session has to be told that
    // the table changed.
    caller.tableWritten(*target, nullptr);
    return {};
}

} // namespace orv::exchange
