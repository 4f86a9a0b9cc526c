#include "exchange/pricefile.h"

#include "exchange/values.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/storage.h"
#include "platform/files/dbf.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "routines/text.h"
#include "schema/articles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <list>

namespace orv::exchange {

using namespace orv::text;
using schema::f_arpx;
using schema::f_larpx;

const std::vector<LayoutRow>& artvld()
{
    static const std::vector<LayoutRow> rows = [] {
        std::vector<LayoutRow> r;
        for (const auto& [field, suffix] : std::initializer_list<std::pair<const char*, const char*>> {
                 {"ar_cod", "Art"},     {"ar_omn", "OmNl"}, {"ar_omf", "OmFr"},  {"ar_nve", "VkEhNl"},
                 {"ar_fve", "VkEhFr"},  {"ar_mat", "Ma"},   {"ar_btw", "Btw"},   {"ar_imp", "Imp"},
                 {"ar_prgroep", "PGK"}, {"ar_munt", "Mnt"}, {"ar_akpvv", "Akp"}, {"ar_ref", "Ref"},
                 {"lar_btp", "Akp"},    {"lar_kor", "Kor"}, {"lar_ake", "Ake"},  {"lar_vpe", "Vpe"},
                 {"lar_vkp", "Vkp"},    {"lar_fil", "Fil"}, {"lar_prom", "Pro"}, {"lar_ref", "Ref"}})
            r.push_back({QString::fromLatin1(field), QString::fromLatin1(suffix)});
        return r;
    }();
    return rows;
}

QStringList layoutSuffixes()
{
    QStringList out;
    for (const auto& r : artvld())
        if (!out.contains(r.suffix))
            out.append(r.suffix);
    return out;
}

namespace {

bool numericSuffix(const QString& s)
{
    static const QStringList numbers {QStringLiteral("Akp"), QStringLiteral("Kor"), QStringLiteral("Vkp"),
                                      QStringLiteral("Fil"), QStringLiteral("Pro")};
    return numbers.contains(s);
}

struct LevDef : session::SettingsDef {
    LevDef()
    {
        text("ML_Oms");
        text("ML_Bestand");
        text("ML_Type", QStringLiteral("D"));
        text("ML_Groep");
        text("ML_Lev");
        logical("ML_Gem");
        for (const QString& s : layoutSuffixes()) {
            names.push_back(("ML_VN" + s).toUtf8());
            number(names.back().constData());
            names.push_back(("ML_TT" + s).toUtf8());
            number(names.back().constData());
            names.push_back(("ML_DF" + s).toUtf8());
            if (numericSuffix(s))
                number(names.back().constData());
            else
                text(names.back().constData());
            names.push_back(("ML_UD" + s).toUtf8());
            logical(names.back().constData());
        }
        number("ML_Van");
        number("ML_Tot");
        texts("ML_Sel", 20);
        texts("ML_SelGroep", 20);
    }
    std::list<QByteArray> names;
};

const data::FieldDef* targetField(const QString& name)
{
    const data::TableDef& t = name.startsWith(QLatin1String("lar_")) ? static_cast<const data::TableDef&>(f_larpx)
                                                                     : static_cast<const data::TableDef&>(f_arpx);
    const int i = t.fieldIndex(name);
    return i < 0 ? nullptr : &t.field(i);
}

const QString header
    = QStringLiteral("; Indeling van een leveranciersbestand: één regel per waarde met naam, type en waarde.\r\n");

} // namespace

const session::SettingsDef& layoutDefinitions()
{
    static const LevDef d;
    return d;
}

PriceLayout::PriceLayout() : values_(layoutDefinitions(), header)
{
    values_.resetToDefaults();
}

bool PriceLayout::load(const QString& path)
{
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    const QByteArray bytes = os::readFile(path);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = fromCp1252(bytes);
    values_.parse(text);
    return true;
}

void PriceLayout::save(const QString& path) const
{
    os::writeFile(path, values_.fileText().toUtf8());
}

std::vector<routines::PriceFileField> PriceLayout::places() const
{
    std::vector<routines::PriceFileField> out;
    for (const LayoutRow& r : artvld()) {
        const data::FieldDef* f = targetField(r.field);
        routines::PriceFileField p;
        p.field = r.field;
        p.type = f ? data::valueTypeOf(f->type) : ValueType::Text;
        p.start = static_cast<int>(values_.value(QStringLiteral("ML_VN") + r.suffix).number().toInt());
        p.end = static_cast<int>(values_.value(QStringLiteral("ML_TT") + r.suffix).number().toInt());
        p.defaultValue = values_.value(QStringLiteral("ML_DF") + r.suffix);
        out.push_back(p);
    }
    return out;
}

Value PriceLayout::read(const QString& field, const QString& line) const
{
    const auto p = places();
    const Value v = routines::Read_Var(field, line, false, p);
    const data::FieldDef* f = targetField(field);
    if (!f)
        return v;
    return convertFor(*f, v).value_or(f->blank());
}

std::optional<QString> PriceLayout::groupOf(const QString& line) const
{
    const int from = static_cast<int>(values_.value(QStringLiteral("ML_Van")).number().toInt());
    const int to = static_cast<int>(values_.value(QStringLiteral("ML_Tot")).number().toInt());
    if (to == 0)
        return text(QStringLiteral("ML_Groep"));
    const QString columns = from >= 1 && to >= from ? line.mid(from - 1, to - from + 1) : QString();
    for (int n = 1; n <= 20; ++n) {
        const QString value = trim(text(QStringLiteral("ML_Sel%1").arg(n)));
        if (!value.isEmpty() && value == columns)
            return text(QStringLiteral("ML_SelGroep%1").arg(n));
    }
    return std::nullopt;
}

QString layoutPath(const QString& dataFolder, const QString& name)
{
    QString n = upper(trim(name));
    if (n.isEmpty())
        return {};
    QString check = n;
    if (!routines::validFileName(check) || n.contains(QLatin1String("..")))
        return {};
    if (!n.contains(QLatin1String(".LEV")))
        n += QStringLiteral(".LEV");
    return QDir(dataFolder).filePath(n);
}

QStringList priceFileLines(const QByteArray& bytes)
{
    QStringList lines;
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    while (pos + 2 < size) {
        qsizetype end = bytes.indexOf("\r\n", pos);
        const qsizetype next = end < 0 ? size : end + 2;
        if (end < 0)
            end = size;
        lines.append(fromCp1252(bytes.mid(pos, std::min<qsizetype>(end - pos, 600))));
        pos = next;
    }
    return lines;
}

QStringList tableFileLines(const QString& path)
{
    dbf::Reader reader(path);
    QStringList lines;
    const auto& fields = reader.fields();
    for (qint64 i = 0; i < reader.recordCount(); ++i) {
        const dbf::Record r = reader.record(i);
        if (r.deleted)
            continue;
        QString line;
        for (size_t f = 0; f < fields.size(); ++f) {
            const auto& fd = fields[f];
            const Value& v = r.values[f];
            switch (fd.type) {
            case dbf::FieldType::Character:
                line += padRight(v.text(), fd.width);
                break;
            case dbf::FieldType::Numeric:
            case dbf::FieldType::Float:
                line += fitNumber(v.number(), fd.decimals, fd.width);
                break;
            case dbf::FieldType::Date:
                line += v.date().isValid() ? v.date().toString(QStringLiteral("yyyyMMdd"))
                                           : QString(8, QLatin1Char(' '));
                break;
            case dbf::FieldType::Logical:
                line += v.logical() ? QStringLiteral("T") : QStringLiteral("F");
                break;
            default:
                break; // memo and binary fields have no place in a fixed-width line
            }
        }
        lines.append(line);
    }
    return lines;
}

// --- the run ---

PriceFileImport::PriceFileImport(data::DataSession& session, const PriceLayout& layout, QString user)
    : session_(session), layout_(layout), user_(std::move(user))
{ }

QString PriceFileImport::progressText(qint64 estimated) const
{
    const Decimal pct = (Decimal(static_cast<long long>(counts_.lines)) * Decimal(100)
                         / Decimal(static_cast<long long>(std::max<qint64>(estimated, 1))))
                            .round(2);
    return QStringLiteral("%1 % Completed, %2 Records Processed, %3 Added, %4 Updated.")
        .arg(fitNumber(pct, 2, 6))
        .arg(counts_.lines)
        .arg(counts_.added)
        .arg(counts_.updated);
}

namespace {

// One row by the values of some fields, through one prepared statement: the lookups of a large file.
class RowFinder {
public:
    RowFinder(data::Database& db, const data::TableDef& table, std::vector<int> fields)
        : db_(db), table_(table), fields_(std::move(fields))
    {
        QStringList where;
        for (int f : fields_)
            where << data::storage::quoteIdentifier(table.field(f).name) + QStringLiteral(" = ?");
        sql_ = QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND rec_deleted = 0 ORDER BY rec_no LIMIT 1")
                   .arg(db.selectList(table), data::storage::quoteIdentifier(table.name()),
                        where.join(QStringLiteral(" AND ")));
    }
    std::optional<data::Record> find(const std::vector<Value>& values)
    {
        std::vector<data::SqlValue> params;
        for (size_t i = 0; i < fields_.size(); ++i) {
            const data::FieldDef& f = table_.field(fields_[i]);
            params.push_back(data::storage::encode(db_.dialect(), f, f.normalise(values[i])));
        }
        data::Statement& st = db_.statement(sql_);
        st.execute(params);
        std::optional<data::Record> out;
        if (st.next())
            out = db_.rowFrom(table_, st, 0);
        st.finish();
        return out;
    }

private:
    data::Database& db_;
    const data::TableDef& table_;
    std::vector<int> fields_;
    QString sql_;
};

struct Planned {
    QString line; // filled to 500
    QString group;
    bool skip = false; // counted, nothing written
};

bool writeIfChanged(data::Database& db, const data::TableDef& table, data::Record& row)
{
    if (!row.anyChanged())
        return false;
    db.updateRow(table, row, nullptr, true);
    return true;
}

} // namespace

QString PriceFileImport::run()
{
    counts_ = {};
    // The path as typed, found whatever its letter case.
    const QString typed = trim(layout_.text(QStringLiteral("ML_Bestand")));
    const QString file = typed.isEmpty() ? typed : os::resolvePath(typed);
    const bool table = upper(trim(layout_.text(QStringLiteral("ML_Type")))) != QStringLiteral("A");
    auto missing = [&file] { return QStringLiteral("Bestand %1 Kan niet worden gevonden ! ").arg(file); };
    if (file.isEmpty() || !QFile::exists(file))
        return missing();
    QStringList raw;
    qint64 size = 0;
    try {
        if (table) {
            raw = tableFileLines(file);
            for (const QString& l : raw)
                size += l.size() + 2;
        } else {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                return missing();
            const QByteArray bytes = f.readAll();
            size = bytes.size();
            raw = priceFileLines(bytes);
        }
    } catch (const Error& e) {
        return QStringLiteral("Bestand %1 kan niet gelezen worden: %2").arg(file, e.message());
    }

    const QString supplier = layout_.text(QStringLiteral("ML_Lev"));
    data::Database& db = session_.database();
    RowFinder articles(db, f_arpx, {f_arpx.ar_grc.index, f_arpx.ar_cod.index});
    RowFinder suppliers(db, f_larpx, {f_larpx.lar_grc.index, f_larpx.lar_cod.index, f_larpx.lar_lev.index});
    RowFinder byRef(db, f_larpx, {f_larpx.lar_lev.index, f_larpx.lar_ref.index});
    const QString highestLine
        = QStringLiteral("SELECT MAX(lar_det) FROM f_larpx WHERE lar_grc = ? AND lar_cod = ? AND rec_deleted = 0");

    // The places of the fields, once: a line is read field by field.
    const std::vector<routines::PriceFileField> places = layout_.places();
    std::map<QString, int> placeOf;
    std::vector<const data::FieldDef*> defs;
    std::vector<bool> flagged;
    for (size_t i = 0; i < places.size(); ++i) {
        placeOf[places[i].field] = static_cast<int>(i);
        defs.push_back(targetField(places[i].field));
        flagged.push_back(layout_.value(QStringLiteral("ML_UD") + artvld()[i].suffix).logical());
    }
    auto read = [&](const QString& field, const QString& line) -> Value {
        const int i = placeOf.at(field);
        const Value v = routines::Read_Var(field, line, false, std::span(&places[static_cast<size_t>(i)], 1));
        return defs[static_cast<size_t>(i)]
            ? convertFor(*defs[static_cast<size_t>(i)], v).value_or(defs[static_cast<size_t>(i)]->blank())
            : v;
    };

    // Reading, and asking for the new references, before anything is written.
    std::vector<Planned> plan;
    std::map<QString, Assignment> assigned; // by reference
    qint64 estimated = 1;
    for (const QString& rawLine : raw) {
        if (stopAsked && stopAsked())
            break;
        estimated = std::max<qint64>(1, qRound64(static_cast<double>(size) / static_cast<double>(rawLine.size() + 2)));
        Planned p;
        p.line = padRight(rawLine, 500);
        const auto group = layout_.groupOf(p.line);
        if (!group) {
            p.skip = true;
            plan.push_back(p);
            continue;
        }
        p.group = *group;
        const QString code = padRight(read(QStringLiteral("ar_cod"), p.line).text(), 25);
        if (trim(code).isEmpty()) {
            const QString reference = padRight(read(QStringLiteral("lar_ref"), p.line).text(), 25);
            if (!assigned.count(reference) && !byRef.find({Value(supplier), Value(reference)})) {
                Assignment a;
                if (assign)
                    a = assign(reference, read(QStringLiteral("ar_omn"), p.line).text());
                assigned[reference] = a;
                if (a.kind == Assignment::Stop) {
                    p.skip = true;
                    plan.push_back(p);
                    break;
                }
            }
        }
        plan.push_back(p);
    }

    // Writing, in one transaction.
    const QDate today = clock::today();
    auto takeArticleFields = [&](data::Record& row, const QString& line, bool onlyFlagged) {
        for (size_t i = 0; i < artvld().size(); ++i) {
            const LayoutRow& r = artvld()[i];
            if (!r.field.startsWith(QLatin1String("ar_")) || r.field == QLatin1String("ar_cod"))
                continue;
            if (onlyFlagged && !flagged[i])
                continue;
            row.setValue(r.field, read(r.field, line));
        }
    };
    auto takeSupplierFields = [&](data::Record& row, const QString& line) {
        for (const LayoutRow& r : artvld())
            if (r.field.startsWith(QLatin1String("lar_")))
                row.setValue(r.field, read(r.field, line));
        const Decimal gross = row[f_larpx.lar_btp];
        row.set(f_larpx.lar_ntp, (gross - gross * row[f_larpx.lar_kor] / Decimal(100)).round(3));
    };
    auto nextLine = [&](const QString& article) {
        data::Statement& st = db.statement(highestLine);
        st.execute({data::storage::encode(db.dialect(), f_larpx.lar_grc.def(),
                                          f_larpx.lar_grc.def().normalise(Value(article.left(3)))),
                    data::storage::encode(db.dialect(), f_larpx.lar_cod.def(),
                                          f_larpx.lar_cod.def().normalise(Value(article.mid(3))))});
        int highest = 0;
        if (st.next()) {
            const Value v = data::storage::decode(db.dialect(), f_larpx.lar_det.def(), st.column(0));
            highest = static_cast<int>(leadingNumber(v.text()).toInt());
        }
        st.finish();
        return QStringLiteral("%1").arg(highest + 20, 6, 10, QLatin1Char('0'));
    };
    auto newSupplierArticle = [&](const QString& article, const QString& line) {
        data::Record s(f_larpx);
        s.set(f_larpx.lar_grc, article.left(3));
        s.set(f_larpx.lar_cod, article.mid(3));
        s.set(f_larpx.lar_det, nextLine(article));
        s.set(f_larpx.lar_lev, supplier);
        s.set(f_larpx.lar_gem, layout_.value(QStringLiteral("ML_Gem")).logical());
        takeSupplierFields(s, line);
        db.insertRow(f_larpx, s);
    };

    qint64 lineNo = 0;
    try {
        data::Transaction tx(db);
        for (const Planned& p : plan) {
            ++lineNo;
            if (counts_.lines % 500 == 0 && progress)
                progress(progressText(estimated));
            ++counts_.lines;
            if (p.skip)
                continue;
            const QString code = padRight(read(QStringLiteral("ar_cod"), p.line).text(), 25);
            if (!trim(code).isEmpty()) {
                const QString key = padRight(p.group, 3) + code;
                std::optional<data::Record> found = articles.find({Value(p.group), Value(code)});
                if (!found) {
                    data::Record a(f_arpx);
                    a.set(f_arpx.ar_grc, p.group);
                    a.set(f_arpx.ar_cod, code);
                    takeArticleFields(a, p.line, false);
                    a.set(f_arpx.ar_prijsbep, Decimal(1));
                    a.set(f_arpx.ar_datc, today);
                    a.set(f_arpx.ar_creatie, user_);
                    db.insertRow(f_arpx, a);
                    ++counts_.added;
                } else {
                    data::Record a = *found;
                    takeArticleFields(a, p.line, true);
                    if (a.anyChanged()) {
                        a.set(f_arpx.ar_datw, today);
                        a.set(f_arpx.ar_wijzig, user_);
                        writeIfChanged(db, f_arpx, a);
                        ++counts_.updated;
                    }
                }
                if (!trim(supplier).isEmpty()) {
                    if (auto sup = suppliers.find({Value(p.group), Value(code), Value(supplier)})) {
                        data::Record s = *sup;
                        takeSupplierFields(s, p.line);
                        writeIfChanged(db, f_larpx, s);
                    } else {
                        newSupplierArticle(key, p.line);
                    }
                }
                continue;
            }
            const QString reference = padRight(read(QStringLiteral("lar_ref"), p.line).text(), 25);
            if (auto sup = byRef.find({Value(supplier), Value(reference)})) {
                data::Record s = *sup;
                takeSupplierFields(s, p.line);
                writeIfChanged(db, f_larpx, s);
                continue;
            }
            const auto it = assigned.find(reference);
            if (it == assigned.end() || it->second.kind != Assignment::Article
                || trim(it->second.article.mid(3)).isEmpty())
                continue;
            const QString article = padRight(it->second.article, 28);
            if (!articles.find({Value(article.left(3)), Value(article.mid(3))})) {
                data::Record a(f_arpx);
                a.set(f_arpx.ar_grc, article.left(3));
                takeArticleFields(a, p.line, false);
                a.set(f_arpx.ar_cod, article.mid(3));
                db.insertRow(f_arpx, a);
            }
            newSupplierArticle(article, p.line);
        }
        tx.commit();
    } catch (const Error& e) {
        counts_ = {};
        return QStringLiteral("Inlezen afgebroken op regel %1, er werd niets opgenomen: %2")
            .arg(lineNo)
            .arg(e.message());
    }
    if (progress)
        progress(progressText(estimated));
    session_.tableWritten(f_arpx, nullptr);
    session_.tableWritten(f_larpx, nullptr);
    return {};
}

} // namespace orv::exchange
