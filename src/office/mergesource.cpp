/*
 * Turns the current rows of a set of tables into rows of text for a mail merge. build() reads the
 * field list of a data source, settles the type, width and order of the columns and collects the
 * texts that are the same in each record. addRecord() then evaluates the expressions and appends
 * one row, so a successful build() has to come first. The two share columns_, expressions_ and
 * fixedTexts_; the number in each pair is an index into columns_ and equally into a row. The
 * caller positions the tables between calls, and the work area that was current is selected again
 * afterwards.
 */
#include "office/mergesource.h"

#include "platform/data/area.h"
#include "platform/data/session.h"
#include "platform/script/context.h"
#include "platform/script/expression.h"
#include "platform/script/memory_context.h"
#include "routines/dates.h"
#include "routines/host.h"
#include "routines/text.h"
#include "schema/letters.h"

#include <QDate>
#include <algorithm>

namespace orv::office {

using schema::expdfd;
using schema::expdfh;
using schema::expvld;
using schema::word_vertalingen;

namespace {

// addRecord() registers the combined record under this alias, and qualifyRecordFields() puts it
// before each bare ".name", so both must use the same text.
const QString kRecordAlias = QStringLiteral("_rec");

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The expressions of merge fields reach the program's routines too.
class MergeContext : public script::MemoryContext {
public:
    std::optional<Value> callRoutine(const QString& name, std::span<const Value> args) override
    {
        // The base class is asked first, so its routine wins over a program routine of the same
        // name.
        if (auto v = MemoryContext::callRoutine(name, args))
            return v;
        return script::callProgramRoutine(name, args);
    }
};

QString textIn(const data::Record& r, const QString& language)
{
    using schema::WordVertalingen;
    const auto& w = word_vertalingen;
    if (language == QLatin1String("F"))
        return r[w.wv_tekstfr];
    if (language == QLatin1String("E"))
        return r[w.wv_teksten];
    if (language == QLatin1String("D"))
        return r[w.wv_tekstdt];
    // Any other language code, an empty one included, gives the text of wv_tekstnl.
    return r[w.wv_tekstnl];
}

// The work area that was current is current again at the end of the scope.
class KeepCurrentArea {
public:
    explicit KeepCurrentArea(data::DataSession& s) : session_(s), alias_(s.current() ? s.current()->alias() : QString())
    { }
    ~KeepCurrentArea()
    {
        // The area may have been closed within the scope. Looking it up first keeps select() from
        // throwing out of a destructor.
        if (!alias_.isEmpty() && session_.find(alias_))
            session_.select(alias_);
    }
    KeepCurrentArea(const KeepCurrentArea&) = delete;
    KeepCurrentArea& operator=(const KeepCurrentArea&) = delete;

private:
    data::DataSession& session_;
    QString alias_;
};

} // namespace

// Walks the text once and copies quoted and bracketed parts untouched. With alias _rec, ".naam =
// 'a .b'" becomes "_rec.naam = 'a .b'", while "dossiers.naam" stays as it is.
QString qualifyRecordFields(const QString& expression, const QString& alias)
{
    QString out;
    out.reserve(expression.size() + 16);
    // Holds the character that ends the current literal; null means outside one. For "[" that is
    // "]", so the same test closes all three kinds.
    QChar quote;
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const QChar c = expression[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            out += c;
            continue;
        }
        if (c == u'[') {
            quote = u']';
            out += c;
            continue;
        }
        const QChar before = i > 0 ? expression[i - 1] : QChar();
        // A dot begins a field only when a letter or underscore follows and no name, ")" or "]"
        // stands before it. So the dots in "1.5" and "dossiers.naam" are plain text.
        if (c == u'.' && i + 1 < expression.size() && (expression[i + 1].isLetter() || expression[i + 1] == u'_')
            && !(isNameChar(before) || before == u')' || before == u']')) {
            qsizetype end = i + 1;
            while (end < expression.size() && isNameChar(expression[end]))
                ++end;
            if (end < expression.size() && expression[end] == u'.') { // .T., .AND., .NULL.
                out += expression.mid(i, end - i + 1);
                // Stops on the closing dot, which the loop then steps over, so it is not taken for
                // the start of a field: ".NOT..naam" becomes ".NOT._rec.naam".
                i = end;
                continue;
            }
            out += alias + u'.' + expression.mid(i + 1, end - i - 1);
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out;
}

MergeSource::MergeSource(data::DataSession& session, QString formName)
    : session_(&session), formName_(std::move(formName))
{
    setExportTables({});
}

// The order matters: build() takes the first field that matches, while in addRecord() a later
// table overwrites the shared names of an earlier one.
void MergeSource::setExportTables(const std::vector<TypeRow>& listTypes)
{
    tExpTables.clear();
    for (const TypeRow& t : listTypes)
        tExpTables.push_back({t.alias, false, t.code, true});
    tExpTables.push_back({QStringLiteral("dossiers"), false, {}, false});
    tExpTables.push_back({QStringLiteral("dossiers2"), false, {}, false});
}

const data::TableDef* MergeSource::tableOf(const QString& alias) const
{
    try {
        // select() throws when there is no such area; the null given instead makes that table drop
        // out of the merge. It also changes the current area, which is why build() and addRecord()
        // hold a KeepCurrentArea.
        return &session_->select(alias).table();
    } catch (const Error&) {
        return nullptr;
    }
}

// Gives an invalid record when the table is not there, which addRecord() skips. A blank table or
// one at its end gives an empty record of its structure, so its field names are still known to the
// expressions.
data::Record MergeSource::currentOf(const ExportTable& t) const
{
    const data::TableDef* def = tableOf(t.alias);
    if (!def)
        return {};
    data::Area& a = session_->select(t.alias);
    if (t.blank || a.eof())
        return data::Record(*def);
    return a.current();
}

bool MergeSource::build(const QString& dataSource, const QString& language, const QString& documentType,
                        const std::vector<TypeRow>& documentTypes)
{
    columns_.clear();
    expressions_.clear();
    fixedTexts_.clear();
    // The rows of an earlier build go too, since they follow the old column order.
    table_ = {};
    const KeepCurrentArea keep(*session_);

    // 1. The fields of all export tables, table after table.
    std::vector<SourceField> fields;
    for (const ExportTable& t : tExpTables) {
        if (t.alias.isEmpty())
            continue;
        if (const data::TableDef* def = tableOf(t.alias))
            for (const data::FieldDef& f : def->fields())
                fields.push_back({f.name.toUpper(), f.type, f.width, f.decimals});
    }
    if (fields.empty()) {
        routines::message(QStringLiteral("Geen bestanden gedefineerd voor export"), 1);
        return false;
    }
    tExpData.clear();

    // 3. The data source of the form.
    auto& heads = session_->open(expdfh, QStringLiteral("_merge_expdfh"));
    heads.setOrder(expdfh.code.index);
    // The key is two parts of fixed width, each padded or cut: the form name to 50 and the data
    // source to 30. A source "brief" is thus sought with 25 spaces after it.
    const bool found
        = heads.seek(formName_.leftJustified(50, u' ', true) + dataSource.leftJustified(30, u' ', true), true);
    const QString listCode = found ? heads.current()[expdfh.edh_code] : QString();
    session_->close(QStringLiteral("_merge_expdfh"));
    if (!found)
        return false;

    // 4. Its fields with an expression; the type follows from the field the expression names.
    std::vector<MergeColumn> sourceColumns;
    std::vector<QString> sourceExpressions;
    {
        auto& lines = session_->open(expdfd, QStringLiteral("_merge_expdfd"));
        auto& exprs = session_->open(expvld, QStringLiteral("_merge_expvld"));
        lines.setOrder(expdfd.code.index);
        exprs.setOrder(expvld.code.index);
        // Starts at the first line of the list and stops at the first line with another code,
        // which relies on the index keeping the lines of one list together.
        for (bool more = lines.seek(listCode, true); more && !lines.eof(); lines.skip()) {
            if (lines.current()[expdfd.edd_code].trimmed() != listCode.trimmed())
                break;
            const QString field = lines.current()[expdfd.edd_veld];
            // A field without an expression row, or with an empty expression, gets no column at
            // all.
            if (!exprs.seek(formName_.leftJustified(50, u' ', true) + field.leftJustified(30, u' ', true), true))
                continue;
            const QString expression = exprs.current()[expvld.vl_expr].trimmed();
            if (expression.isEmpty())
                continue;
            MergeColumn c;
            c.name = field.trimmed();
            tExpData.emplace_back(c.name, expression);
            // Only a bare field name or the beginning of one can match: ".ds_code" is compared as
            // "DS_CODE". "dossiers.ds_code" or a calculation matches nothing and becomes text of
            // 50 characters.
            QString probe = expression;
            if (probe.startsWith(u'.'))
                probe.remove(0, 1);
            probe = probe.toUpper();
            // A field of exactly that name wins; otherwise the first whose name begins with the expression.
            auto match
                = std::find_if(fields.begin(), fields.end(), [&](const SourceField& f) { return f.name == probe; });
            if (match == fields.end())
                match = std::find_if(fields.begin(), fields.end(), [&](const SourceField& f) {
                    // An expression of just a dot leaves an empty probe, and every name begins
                    // with an empty text; without this test it would take the type of the first
                    // field.
                    return !probe.isEmpty() && f.name.startsWith(probe);
                });
            if (match == fields.end()) {
                c.type = data::FieldType::Char;
                c.width = 50;
            } else if (match->type == data::FieldType::Numeric || match->type == data::FieldType::Integer) {
                c.type = data::FieldType::Char;
                c.width = 20;
                // The column becomes text, but the decimals of the field are kept because show()
                // writes the number with them.
                c.decimals = match->decimals;
                c.fromNumber = true;
            } else if (match->type == data::FieldType::Date) {
                c.type = data::FieldType::Char;
                c.width = 10;
                c.fromDate = true;
            } else {
                c.type = match->type;
                c.width = match->width;
                c.decimals = match->decimals;
            }
            sourceColumns.push_back(c);
            sourceExpressions.push_back(expression);
        }
        session_->close(QStringLiteral("_merge_expdfd"));
        session_->close(QStringLiteral("_merge_expvld"));
    }
    // 5. Column order: by name, whatever the case.
    std::vector<size_t> order(sourceColumns.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indexes are sorted instead of the columns, so that each name keeps its own expression. The
    // sort is stable: names that differ only in case stay in definition order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sourceColumns[a].name.compare(sourceColumns[b].name, Qt::CaseInsensitive) < 0;
    });
    for (size_t i : order) {
        // The size before the push is the index the new column is about to get, so this line has
        // to come before the push; the fixed texts below work the same way.
        expressions_.emplace_back(static_cast<int>(columns_.size()), sourceExpressions[i]);
        columns_.push_back(sourceColumns[i]);
    }

    // 6. Fixed texts in the letter's language; the row of the letter's document type is its title.
    QString title;
    {
        auto& texts = session_->open(word_vertalingen, QStringLiteral("_merge_vertalingen"));
        texts.setOrder(-1);
        for (texts.goTop(); !texts.eof(); texts.skip()) {
            const data::Record& r = texts.current();
            const QString name = r[word_vertalingen.wv_naam].trimmed();
            if (name.isEmpty())
                continue;
            const TypeRow* type = nullptr;
            // A text whose name begins the name of a document type is a title: "Herinnering" fits
            // a type "Herinnering schade". It gets no column of its own, also when it belongs to
            // another type than the letter's.
            for (const TypeRow& t : documentTypes)
                if (t.name.startsWith(name, Qt::CaseInsensitive)) {
                    type = &t;
                    break;
                }
            if (type) {
                // The codes are compared as they are, trailing spaces included, so documentType
                // has to be padded like the codes in the rows.
                if (type->code == documentType)
                    title = textIn(r, language);
                continue;
            }
            fixedTexts_.emplace_back(static_cast<int>(columns_.size()), textIn(r, language).trimmed());
            tExpData.emplace_back(u'_' + name, textIn(r, language).trimmed());
            columns_.push_back({u'_' + name, data::FieldType::Char, 50, 0, false, false});
        }
        session_->close(QStringLiteral("_merge_vertalingen"));
    }
    // 7. The title and today's date.
    fixedTexts_.emplace_back(static_cast<int>(columns_.size()), title.trimmed());
    columns_.push_back({QStringLiteral("_titel"), data::FieldType::Char, 50, 0, false, false});
    fixedTexts_.emplace_back(static_cast<int>(columns_.size()), routines::xDTOC(QDate::currentDate()));
    columns_.push_back({QStringLiteral("_datum"), data::FieldType::Char, 50, 0, false, false});

    for (const MergeColumn& c : columns_)
        table_.columns.append(c.name);
    return true;
}

// The type of the value decides how it is written, not the type of the column; the column gives
// only the decimals and the largest width. Null gives an empty text.
QString MergeSource::show(const Value& v, const MergeColumn& column)
{
    QString text;
    switch (v.type()) {
    case ValueType::Null:
        break;
    case ValueType::Number:
        text = routines::xSTR(v.number(), column.fromNumber ? std::optional<int>(column.decimals) : std::nullopt);
        break;
    case ValueType::Date:
        text = v.date().isNull() ? QString() : routines::xDTOC(v.date());
        break;
    case ValueType::DateTime:
        text = v.dateTime().isNull() ? QString() : v.dateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        break;
    case ValueType::Logical:
        text = v.logical() ? QStringLiteral("Ja") : QStringLiteral("Nee");
        break;
    default:
        text = v.text();
        break;
    }
    // Padding goes before the width is applied: a value of 45 characters padded to 60 stays whole
    // in a column of 50.
    while (text.endsWith(u' '))
        text.chop(1);
    if (column.type == data::FieldType::Char && column.width > 0 && text.size() > column.width)
        text.truncate(column.width);
    return text;
}

void MergeSource::addRecord(const QString& listType)
{
    const KeepCurrentArea keep(*session_);
    // 1-2. The combined source record; the list table's values win over those of the dossier tables.
    QHash<QString, Value> combined;
    auto merge = [&](const data::Record& r) {
        if (!r.isValid())
            return;
        // insert() replaces the value of a name already there, so the last table merged wins;
        // lower case makes the names of different tables meet.
        for (int i = 0; i < r.table()->fieldCount(); ++i)
            combined.insert(r.table()->field(i).name.toLower(), r.value(i));
    };
    MergeContext context;
    QStringList combinedNames;
    std::vector<std::pair<QString, data::Record>> currents;
    for (const ExportTable& t : tExpTables) {
        if (t.alias.isEmpty())
            continue;
        data::Record r = currentOf(t);
        merge(r);
        // Kept apart as well, because a value overwritten in the combined record can still be
        // reached through the alias of its table.
        currents.emplace_back(t.alias, r);
    }
    const ExportTable* listTable = nullptr;
    // The loop runs on after a match, so the last fitting table is used: with two list tables and
    // no listType, that is the second.
    for (const ExportTable& t : tExpTables)
        if (t.list && !t.alias.isEmpty() && (listType.isEmpty() || t.listType == listType))
            listTable = &t;
    // This table was merged above already, but the dossier tables came after it and may have
    // overwritten names they share; merging it again puts its values back on top.
    if (listTable)
        merge(currentOf(*listTable));

    // 3. The expressions see the combined record as ".name" and each table's current record by its alias.
    std::vector<Value> combinedValues;
    // A hash has no fixed order, so names and values are taken in one pass to keep them paired.
    for (auto it = combined.cbegin(); it != combined.cend(); ++it) {
        combinedNames.append(it.key());
        combinedValues.push_back(it.value());
    }
    context.addAlias(kRecordAlias, combinedNames, {combinedValues});
    for (const auto& [alias, r] : currents) {
        if (!r.isValid())
            continue;
        QStringList names;
        std::vector<Value> values;
        for (int i = 0; i < r.table()->fieldCount(); ++i) {
            names.append(r.table()->field(i).name);
            values.push_back(r.value(i));
        }
        context.addAlias(alias, names, {values});
    }

    // 4. The values.
    QStringList row;
    row.reserve(static_cast<qsizetype>(columns_.size()));
    // An empty text for each column makes the assignments by index below valid, and leaves a
    // column blank when its expression fails.
    for (size_t i = 0; i < columns_.size(); ++i)
        row.append(QString());
    for (auto& [column, text] : fixedTexts_)
        row[column] = MergeSource::show(Value(text), columns_[static_cast<size_t>(column)]);
    for (auto& [column, expression] : expressions_) {
        // Emptied by a failure in an earlier record, so the user gets the message once per build
        // and not once per record.
        if (expression.isEmpty())
            continue;
        try {
            // The alias is added here and not in build(), so the error message and tExpData show
            // the expression as it was defined.
            const script::Expression e = script::Expression::parse(qualifyRecordFields(expression, kRecordAlias));
            row[column] = show(e.evaluate(context), columns_[static_cast<size_t>(column)]);
        } catch (const Error&) {
            routines::message(QStringLiteral("Error in expressie : ") + expression, 1);
            // tExpData is in definition order and columns_ is sorted, so the entry is found by
            // name and not by index.
            for (auto& [name, expr] : tExpData)
                if (name.compare(columns_[static_cast<size_t>(column)].name, Qt::CaseInsensitive) == 0)
                    expr.clear();
            expression.clear();
        }
    }
    table_.rows.push_back(row);
    datarecord_ = std::move(combined);
}

} // namespace orv::office
