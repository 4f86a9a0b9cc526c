/*
 * Writes the records of one table to a fixed-width or delimited text file, a table file or a
 * workbook, as an export definition prescribes. exportfile builds one Run per call and turns the
 * errors it throws into a notice or a message box. Run::go loads the definition, builds the field
 * list and header line, opens the output, loads the scripts and then walks the filtered records,
 * passing them to exportRecord. The field list must be complete before openOutput, which uses the
 * header line and columns and may remap the columns to those of an existing table file. Text and
 * table rows go out during the walk, while sheet rows are kept in memory and written after it.
 */
#include "exchange/exportengine.h"

#include "exchange/definitions.h"
#include "exchange/values.h"
#include "platform/base/text.h"
#include "platform/files/dbf.h"
#include "platform/files/sheet.h"
#include "platform/script/script.h"
#include "routines/host.h"
#include "routines/register.h"
#include "routines/text.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::exchange {

using namespace orv::text;

// With table "KLANT", definition "Prijs" gives klant_prijs.script, while a blank or the standard
// definition gives klant.script. That second name also serves as the fallback when a definition
// has no script of its own.
QString hookScriptPath(const QString& folder, const QString& table, const QString& definition)
{
    const QString name = trim(definition).isEmpty() || definitionName(definition) == definitionName(standardDefinition)
        ? lower(trim(table))
        : lower(trim(table)) + QLatin1Char('_') + lower(trim(definition));
    return QDir(folder).filePath(name + QStringLiteral(".script"));
}

namespace {

struct OutField {
    QString source;
    script::Expression expression;
    // Counted from 1 with both ends included in a fixed-width line. In a delimited line only this
    // one counts, as the number of the cell.
    int from = 0;
    int to = 0;
    int width = 12;
    // Kept when the expression matches no field name, so a computed number is written with 4
    // decimals.
    int decimals = 4;
    dbf::FieldType column = dbf::FieldType::Character;
    // Empty when the field has no column in the output; exportRecord then skips the field.
    QString columnName;
};

// Thrown inside the run for a failure that ends it with a message.
struct Stop {
    QString message;
    // Shows the message in a box even when the caller asked for a quiet run.
    bool alwaysBox = false;
};

QString withExtension(const QString& file, const QString& extension)
{
    const QFileInfo info(file);
    // Only the last suffix is replaced: "lijst.2.csv" becomes "lijst.2.xlsx". A name without a
    // suffix just gets the extension added.
    const QString base = info.completeSuffix().isEmpty() ? file : file.left(file.size() - info.suffix().size() - 1);
    return base + extension;
}

// The number format of a value source: a field of exactly that name, else the first whose name begins with it.
void numberFormat(const data::TableDef& table, OutField& f)
{
    const QString source = upper(f.source);
    int match = table.fieldIndex(source);
    if (match < 0)
        for (int i = 0; i < table.fieldCount(); ++i)
            if (!source.isEmpty() && upper(table.field(i).name).startsWith(source)) {
                // The first hit in table order wins, so a source "PRIJS" without an exact match
                // takes the format of the first field that starts with PRIJS. An expression such
                // as "PRIJS * 2" is longer than the name and finds nothing here.
                match = i;
                break;
            }
    if (match < 0)
        return;
    const auto& def = table.field(match);
    if (def.type == data::FieldType::Numeric || def.type == data::FieldType::Integer) {
        // An integer field has no decimals whatever its definition says; other numbers keep the
        // decimals of the field.
        f.decimals = def.type == data::FieldType::Integer ? 0 : def.decimals;
        f.width = def.type == data::FieldType::Integer ? 11 : def.width + (def.decimals > 0 ? 1 : 0) + 1;
    } else {
        f.width = std::max(def.width, 1);
        f.decimals = def.decimals;
    }
}

// A delimited value carries no separator and no line break: each becomes a blank.
QString cleanValue(QString text, const QString& separator)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The block layout passes an empty separator. Replacing an empty string would put a blank
    // between all the characters, so it must be kept out here.
    if (!separator.isEmpty())
        text.replace(separator, QStringLiteral(" "));
    return text;
}

// A value as text in a delimited line or block; nullopt for a type that writes nothing.
std::optional<QString> delimitedText(const Value& v, const OutField& f)
{
    switch (v.type()) {
    case ValueType::Text:
    case ValueType::Memo:
        return trim(v.text());
    case ValueType::Number:
        // Formatted in a wide field of 40 and then trimmed, so the decimals of the field are kept
        // but no padding reaches the file.
        return trim(fitNumber(v.number(), f.decimals, 40));
    case ValueType::Date:
        return dateText(v.date(), true);
    case ValueType::DateTime:
        // The time of day is dropped.
        return dateText(v.dateTime().date(), true);
    case ValueType::Logical:
        return v.logical() ? QStringLiteral("Y") : QStringLiteral("N");
    default:
        // Differs from an empty text, though both callers end up writing an empty value for it.
        return std::nullopt;
    }
}

// A value for an output column of an output table or sheet.
Value columnValue(const Value& v, dbf::FieldType column)
{
    // The column type leads and the value is converted to it. A pair without a conversion, such as
    // a logical in a numeric column or a date with time in any column, gives an empty text for a
    // character column and an empty Value for the others.
    const bool text = v.type() == ValueType::Text || v.type() == ValueType::Memo;
    switch (column) {
    case dbf::FieldType::Character:
        if (text)
            return Value(v.text());
        if (v.type() == ValueType::Number)
            return Value(routines::xSTR(v.number()));
        if (v.type() == ValueType::Date)
            return Value(dateText(v.date(), true));
        if (v.type() == ValueType::Logical)
            return Value(v.logical() ? QStringLiteral("Y") : QStringLiteral("N"));
        return Value(QString());
    case dbf::FieldType::Numeric:
        // A text in a numeric column counts for the number it starts with.
        if (text)
            return Value(leadingNumber(v.text()));
        if (v.type() == ValueType::Number)
            return v;
        return Value();
    case dbf::FieldType::Date:
        if (text)
            return Value(readDate(v.text()));
        if (v.type() == ValueType::Date)
            return v;
        return Value();
    default:
        return Value();
    }
}

// The state of a single export. The field list, columns, line length and sheet rows only grow
// during go, so an object serves for one call of go.
class Run {
public:
    // Opens a session of its own on the caller's database, so the selection, order and filter set
    // by the export are made there and not in the caller's session.
    Run(data::DataSession& caller, const QString& table, const QString& definition, const ExportOptions& options)
        : session_(caller.databasePtr()), table_(table), definition_(definitionName(definition)), options_(options)
    { }

    Value go();

private:
    // Does not return: the throw leaves go, and exportfile shows the message.
    void fail(const QString& message, bool alwaysBox = false) { throw Stop {message, alwaysBox}; }
    void openOutput();
    void writeText(const QString& text);
    void exportRecord(data::Area& area, script::DataContext& context);

    data::DataSession session_;
    QString table_;
    QString definition_;
    ExportOptions options_;
    ExportDefinition def_;
    QString separator_ = QStringLiteral(";");
    bool blocks_ = false;
    std::vector<OutField> fields_;
    // The highest end position of the fields, and so the length of a fixed-width line.
    int lineLength_ = 0;
    // The highest cell number of a delimited line, which can exceed the number of fields when
    // cells are left open.
    int fieldCount_ = 0;
    QString headerLine_;
    // Open only for the two text types. The handle given to the hook script and the check in its
    // write routines both rest on that.
    QFile file_;
    std::unique_ptr<dbf::Writer> table3_;
    // The columns of the output row in file order. When rows are appended to a table file these
    // are the columns of that file, not those of the definition.
    std::vector<dbf::Field> structure_;
    std::vector<std::vector<Value>> sheetRows_;
    QString outputName_;
    script::Script hook_;
    script::Script after_;
    // Set by the script's write routines, which can only hand 0 back to the script. exportRecord
    // reads it after the script has run and ends the export then.
    bool hookWriteFailed_ = false;
};

void Run::writeText(const QString& text)
{
    // The length is compared in encoded bytes, not in characters, because that is what write
    // reports.
    const QByteArray bytes = toCp1252(text + QStringLiteral("\r\n"));
    if (file_.write(bytes) != bytes.size())
        fail(QStringLiteral("Bestand kan niet worden aangemaakt (") + def_.fileName + QLatin1Char(')'));
}

void Run::openOutput()
{
    const QString& name = def_.fileName;
    if (def_.type == FixedWidth || def_.type == Delimited) {
        file_.setFileName(name);
        if (def_.append && !name.isEmpty() && QFile::exists(name)) {
            if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
                fail(QStringLiteral("Bestand kan niet worden geopend (") + name + QLatin1Char(')'));
            // Returning here leaves out the header line, which would otherwise land in the middle
            // of the existing rows.
            return;
        }
        if (name.isEmpty() || !file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(QStringLiteral("Bestand kan niet worden aangemaakt (") + name + QLatin1Char(')'));
        if (!headerLine_.isEmpty())
            writeText(headerLine_);
        return;
    }
    static const QString noTable = QStringLiteral("DBF bestand kan niet worden aangemaakt of geopend");
    if (def_.type == Sheet) {
        // The workbook is written whole at the end; a workbook already there cannot be appended to.
        outputName_ = withExtension(name, QStringLiteral(".xlsx"));
        if (name.isEmpty() || (def_.append && QFile::exists(outputName_)))
            fail(noTable);
        // Tests whether the workbook can be written before any record is processed, since the real
        // write comes last. Opening for read and write leaves existing content alone but creates a
        // missing file, which is therefore removed again.
        QFile probe(outputName_);
        const bool existed = probe.exists();
        if (!probe.open(QIODevice::ReadWrite))
            fail(noTable);
        probe.close();
        if (!existed)
            probe.remove();
        return;
    }
    // A table file: a new one, or with the append flag the rows of the one there first.
    outputName_ = withExtension(name, QStringLiteral(".dbf"));
    try {
        std::optional<dbf::Reader> old;
        if (def_.append && QFile::exists(outputName_))
            old.emplace(outputName_);
        // The columns of the existing file win over those of the definition, so an append does not
        // change its layout.
        std::vector<dbf::Field> fields = old ? old->fields() : structure_;
        table3_ = std::make_unique<dbf::Writer>(outputName_, fields, dbf::WriteOptions {true, true});
        if (old) {
            for (qint64 i = 0; i < old->recordCount(); ++i) {
                const dbf::Record r = old->record(i);
                // Deleted rows are copied too, with their mark.
                table3_->append(r.values, r.deleted);
            }
            // The columns of this run go to the columns of the same name.
            for (auto& f : fields_) {
                const int at = old->fieldIndex(f.columnName);
                // A column the existing file lacks gets an empty name and is left out of the
                // appended rows.
                f.columnName = at < 0 ? QString() : fields[static_cast<size_t>(at)].name;
                // The value must be converted to the type the file already has, even if the
                // definition asks for another.
                if (at >= 0)
                    f.column = fields[static_cast<size_t>(at)].type;
            }
            // exportRecord sizes its rows by this list, so it must match the columns given to the
            // writer.
            structure_ = fields;
        }
    } catch (const Error&) {
        table3_.reset();
        fail(noTable);
    }
}

void Run::exportRecord(data::Area& area, script::DataContext& context)
{
    // A hook script replaces the built-in output altogether: the fields of the definition are not
    // written, and the script puts out its own lines through fputs and fwrite.
    if (!hook_.isNull()) {
        context.setVariable(QStringLiteral("handle"), Value(file_.isOpen() ? 1 : 0));
        hook_.run(context);
        if (hookWriteFailed_)
            fail(QStringLiteral("Bestand kan niet worden aangemaakt (") + def_.fileName + QLatin1Char(')'));
        return;
    }
    if (def_.type == FixedWidth) {
        // Starts as blanks, so gaps between fields and skipped fields stay blank. Where two fields
        // overlap, the later one overwrites the earlier.
        QString line(lineLength_, QLatin1Char(' '));
        for (const auto& f : fields_) {
            if (f.expression.isNull() || f.from < 1 || f.to < f.from)
                continue;
            // From 11 to 20 gives a width of 10, placed at index 10 of the line.
            const int width = f.to - f.from + 1;
            const Value v = f.expression.evaluate(context);
            QString text;
            switch (v.type()) {
            case ValueType::Text:
            case ValueType::Memo:
                text = padRight(v.text(), width).left(width);
                break;
            case ValueType::Number:
                text = fitNumber(v.number(), f.decimals, width);
                break;
            case ValueType::Date:
                text = padRight(dateText(v.date(), false), width).left(width);
                break;
            case ValueType::DateTime:
                text = padRight(dateText(v.dateTime().date(), false), width).left(width);
                break;
            case ValueType::Logical:
                text = padRight(v.logical() ? QStringLiteral("Y") : QStringLiteral("N"), width);
                break;
            default:
                // Continues the loop over the fields, leaving the positions of this field blank.
                continue;
            }
            // Done one character for one, so the text keeps its width and the record stays on one
            // line.
            text.replace(QLatin1Char('\r'), QLatin1Char(' '));
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            line.replace(f.from - 1, width, text);
        }
        writeText(line);
    } else if (def_.type == Delimited) {
        if (blocks_) {
            QString block;
            bool started = false;
            for (const auto& f : fields_) {
                if (f.expression.isNull())
                    continue;
                const QString text
                    = cleanValue(delimitedText(f.expression.evaluate(context), f).value_or(QString()), {});
                // Empty values before the first filled one are dropped, later ones give an empty
                // line. The values "", "Jan", "", "Gent" become the lines "Jan", "" and "Gent".
                if (!started) {
                    if (text.isEmpty())
                        continue;
                    block = text;
                    started = true;
                } else {
                    block += QStringLiteral("\r\n") + text;
                }
            }
            writeText(block);
        } else {
            // A cell no field claims holds one blank. With A in cell 1, B in cell 3 and ";" as
            // separator the line reads "A; ;B;", including the separator after the last cell.
            QStringList values(fieldCount_, QStringLiteral(" "));
            for (const auto& f : fields_) {
                if (f.expression.isNull() || f.from < 1 || f.from > fieldCount_)
                    continue;
                const auto text = delimitedText(f.expression.evaluate(context), f);
                // A claimed cell without a value becomes empty, unlike the blank of an unclaimed
                // one.
                values[f.from - 1] = text ? cleanValue(*text, separator_) : QString();
            }
            writeText(fieldCount_ == 0 ? QString() : values.join(separator_) + separator_);
        }
    } else {
        // Has a place for each output column; those no field fills keep an empty Value.
        std::vector<Value> row(structure_.size());
        for (size_t c = 0; c < fields_.size(); ++c) {
            const auto& f = fields_[c];
            if (f.expression.isNull() || f.columnName.isEmpty())
                continue;
            size_t at = 0;
            while (at < structure_.size() && upper(structure_[at].name) != upper(f.columnName))
                ++at;
            if (at == structure_.size())
                continue;
            row[at] = columnValue(f.expression.evaluate(context), f.column);
        }
        if (def_.type == TableFile) {
            try {
                table3_->append(row);
            } catch (const Error& e) {
                fail(QStringLiteral("Bestand kan niet worden aangemaakt (") + outputName_ + QStringLiteral("): ")
                     + e.message());
            }
        } else {
            sheetRows_.push_back(std::move(row));
        }
    }
}

// Gives false when the definition does not exist, true when nothing was to be written, and the
// file name as text after a completed export. As exportfile also returns true after a failure,
// only the text tells a caller that the export was completed.
Value Run::go()
{
    // The header.
    def_ = loadExport(session_, definition_, table_);
    if (!def_.exists)
        return Value(false);
    if (def_.type != FixedWidth && def_.type != Delimited && def_.type != TableFile && def_.type != Sheet)
        return Value(true); // nothing is written for XML or a definition without a type
    if (!trim(def_.separator).isEmpty())
        separator_ = def_.separator.left(1);
    // A separator "C" is not a character to write but selects the block layout, with each value on
    // its own line.
    blocks_ = def_.type == Delimited && separator_ == QStringLiteral("C");
    // A filter given by the caller replaces the one of the definition, even when it is empty.
    const QString filterText = options_.filter ? *options_.filter : def_.filter;

    // The filter form's further filter.
    QString further;
    if (!trim(def_.filterForm).isEmpty()) {
        Value answer;
        if (auto* host = routines::formHost())
            answer = host->openModal(trim(def_.filterForm), {});
        // No form host, a cancelled form and a blank answer all end the export here, before the
        // output is opened, so an existing file stays untouched.
        if (answer.type() != ValueType::Text || trim(answer.text()).isEmpty())
            return Value(true);
        further = trim(answer.text());
    }

    const data::TableDef* table = session_.database().dictionary().find(lower(trim(table_)));
    if (!table)
        fail(QStringLiteral("Tabel niet gevonden (") + trim(table_) + QLatin1Char(')'));
    data::WorkArea& area = session_.select(*table);
    auto context = std::make_shared<ExchangeContext>(session_);

    // The output fields, and the cells of the header line.
    std::vector<std::pair<int, QString>> headers;
    for (const ExportField& ef : def_.fields) {
        OutField f;
        f.from = ef.from;
        f.to = ef.to;
        f.source = ef.expression;
        if (def_.type == FixedWidth)
            lineLength_ = std::max(lineLength_, ef.to);
        if (def_.type == Delimited)
            fieldCount_ = std::max(fieldCount_, ef.from);
        if (def_.type == TableFile || def_.type == Sheet) {
            // A table or sheet column needs a name, a type and a width. This is checked before the
            // output is opened, and the message comes as a box even in a quiet run.
            if (ef.description.isEmpty() || ef.columnType.isEmpty() || ef.width <= 0)
                fail(QStringLiteral("Niet alle veldgegevens werden ingevuld"), true);
            f.columnName = ef.description;
            f.column = ef.columnType == QStringLiteral("N") ? dbf::FieldType::Numeric
                : ef.columnType == QStringLiteral("D")      ? dbf::FieldType::Date
                                                            : dbf::FieldType::Character;
            // A date column is 8 wide whatever the definition says, and only numeric columns keep
            // decimals.
            structure_.push_back({ef.description, f.column, f.column == dbf::FieldType::Date ? 8 : ef.width,
                                  f.column == dbf::FieldType::Numeric ? ef.decimals : 0});
        }
        numberFormat(*table, f);
        if (!f.source.isEmpty())
            f.expression = script::Expression::parse(f.source);
        // A field without an expression is kept as well: it writes no value, but its column, cell
        // or positions still count in the layout.
        fields_.push_back(f);
        // The lower bound protects the index at - 1 used when the header line is filled.
        if (def_.type == Delimited && def_.columnHeaders && !blocks_ && ef.from >= 1)
            headers.emplace_back(ef.from, cleanValue(ef.description, separator_));
    }
    if (!headers.empty()) {
        QStringList head(fieldCount_, QStringLiteral(" "));
        for (const auto& [at, text] : headers)
            head[at - 1] = text;
        headerLine_ = head.join(separator_) + separator_;
    }

    openOutput();

    const QString folder = options_.hookFolder.isEmpty()
        ? QDir(session::app().programFolder).filePath(QStringLiteral("Export"))
        : options_.hookFolder;
    QString hookFile = hookScriptPath(folder, table_, definition_);
    // A definition without its own script falls back to the one of the table.
    if (!QFile::exists(hookFile))
        hookFile = hookScriptPath(folder, table_);
    QFile hook(hookFile);
    if (hook.open(QIODevice::ReadOnly)) {
        const QString text = fromCp1252(hook.readAll());
        // A blank script counts as none, so the fields of the definition are written as usual.
        if (!text.trimmed().isEmpty())
            hook_ = script::Script::parse(text);
    }
    // Runs after each exported record, while that record is still locked, and not once at the end.
    if (!trim(def_.afterExport).isEmpty())
        after_ = script::Script::parse(def_.afterExport);
    context->routines = [this](const QString& name, std::span<const Value> args) -> std::optional<Value> {
        if ((name == QLatin1String("fputs") || name == QLatin1String("fwrite")) && !args.empty()) {
            // Only handle 1 is accepted, the value exportRecord puts in the variable "handle"
            // while a text file is open. For a table file or sheet the handle is 0 and nothing is
            // written.
            if (!file_.isOpen() || args[0].number() != Decimal(1))
                return Value(0);
            const QString text = args.size() > 1 ? args[1].text() : QString();
            const QByteArray bytes = toCp1252(name == QLatin1String("fputs") ? text + QStringLiteral("\r\n") : text);
            if (file_.write(bytes) != bytes.size()) {
                hookWriteFailed_ = true;
                return Value(0);
            }
            // The count includes the line break of fputs: "abc" gives 5 there and 3 with fwrite.
            return Value(static_cast<int>(bytes.size()));
        }
        return std::nullopt;
    };

    area.setOrder(-1);
    QString condition = trim(filterText);
    // The brackets keep an OR inside one condition from taking in the other: "A OR B" with "C"
    // must become "(A OR B) AND (C)".
    if (!further.isEmpty())
        condition = condition.isEmpty() ? further : QStringLiteral("(%1) AND (%2)").arg(condition, further);
    area.setFilter(script::makeFilter(area, condition, context));
    session_.select(area.alias());

    int n = 0;
    for (area.goTop(); !area.eof(); area.skip(1)) {
        // Shown at the first record and after every 50 exported ones, so the text counts 1, 51,
        // 101.
        if (n == 0 || n % 50 == 0)
            routines::notice(QStringLiteral("Even geduld, bezig met exporteren .. (%1)").arg(n + 1));
        // A record that cannot be locked is left out of the export without a message, and the walk
        // goes on.
        if (!area.tryLock())
            continue;
        try {
            exportRecord(area, *context);
            ++n;
            if (!after_.isNull())
                after_.run(*context);
        } catch (...) {
            // The lock must also be released when the export breaks off; the error then travels on
            // to exportfile.
            area.unlock();
            throw;
        }
        area.unlock();
    }
    area.clearFilter();

    if (file_.isOpen()) {
        // Written bytes may still sit in the buffer, so a full disk can show up only here.
        if (!file_.flush())
            fail(QStringLiteral("Bestand kan niet worden aangemaakt (") + def_.fileName + QLatin1Char(')'));
        file_.close();
    }
    if (table3_) {
        try {
            // Closed explicitly so that a failure can be reported; it would otherwise go unnoticed
            // in the clean-up of the writer.
            table3_->close();
        } catch (const Error&) {
            fail(QStringLiteral("Bestand kan niet worden aangemaakt (") + outputName_ + QLatin1Char(')'));
        }
    }
    if (def_.type == Sheet) {
        QStringList columns;
        for (const auto& f : structure_)
            columns.append(f.name);
        // The sheet rows reach the disk only here, so an export that breaks off earlier writes no
        // workbook.
        if (!files::writeSheet(outputName_, columns, sheetRows_))
            fail(QStringLiteral("Bestand kan niet worden aangemaakt (") + outputName_ + QLatin1Char(')'));
    }
    routines::notice({});
    // The name as the definition has it; for a table file or sheet the extension on disk can
    // differ, as openOutput replaces it.
    return Value(def_.fileName);
}

} // namespace

Value exportfile(data::DataSession& session, const QString& table, const QString& definition,
                 const ExportOptions& options)
{
    Run run(session, table, definition, options);
    try {
        return run.go();
    } catch (const Stop& stop) {
        // Clears the progress text first, so it does not stay behind the error message.
        routines::notice({});
        if (options.quiet && !stop.alwaysBox)
            routines::notice(stop.message);
        else
            routines::message(stop.message, 1);
        return Value(true);
    } catch (const Error& e) {
        routines::notice({});
        if (options.quiet)
            routines::notice(e.message());
        else
            routines::message(e.message(), 1);
        return Value(true);
    }
}

} // namespace orv::exchange
