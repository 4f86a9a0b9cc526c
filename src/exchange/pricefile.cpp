/*
 * Brings a supplier's price file into f_arpx and f_larpx, guided by a layout of column places. The
 * field list in artvld is the base: its suffixes name the ML_ values of a layout, and places()
 * turns those into one column range per row, in the same order. PriceFileImport::run turns the
 * file into lines, reads the supplier's records into maps, plans the lines while putting its
 * questions to the user, looks up the articles concerned, and only then writes, in one
 * transaction. The maps are kept up to date during the writing, so a later line finds what an
 * earlier one made.
 */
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
#include <set>
#include <unordered_map>

namespace orv::exchange {

using namespace orv::text;
using schema::f_arpx;
using schema::f_larpx;

// The order of the rows matters: places() gives one entry per row in this order, and run uses one
// index for the row, its place, its field definition and its update flag. The suffixes Akp and Ref
// each stand on an ar_ row and a lar_ row, so one column range fills both fields.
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

// The 20 rows give 18 suffixes, because Akp and Ref occur twice. LevDef needs each once, or it
// would declare the same ML_ names a second time.
QStringList layoutSuffixes()
{
    QStringList out;
    for (const auto& r : artvld())
        if (!out.contains(r.suffix))
            out.append(r.suffix);
    return out;
}

namespace {

// Decides whether the ML_DF default of a suffix is declared as a number or as text. A new numeric
// field in artvld needs its suffix here too.
bool numericSuffix(const QString& s)
{
    static const QStringList numbers {QStringLiteral("Akp"), QStringLiteral("Kor"), QStringLiteral("Vkp"),
                                      QStringLiteral("Fil"), QStringLiteral("Pro")};
    return numbers.contains(s);
}

// Declares the values of a layout. Per suffix there are four: ML_VN (first column), ML_TT (last
// column), ML_DF (default value) and ML_UD (whether an existing article takes the field over). A
// new row in artvld with a new suffix gets its four values here by itself.
struct LevDef : session::SettingsDef {
    LevDef()
    {
        text("ML_Oms");
        text("ML_Bestand");
        // With the start value D the file is read as a table; run reads plain text lines only for
        // A.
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
        // Twenty numbered pairs: groupOf compares the line with ML_Sel1 to ML_Sel20 and answers
        // with the ML_SelGroep of the same number. Its loop bound must follow this count.
        texts("ML_Sel", 20);
        texts("ML_SelGroep", 20);
    }
    // Owns the built names. A list never moves its elements, so the pointers from constData hold
    // as long as the definition lives.
    std::list<QByteArray> names;
};

// The prefix alone chooses the table: lar_ goes to f_larpx, anything else to f_arpx. Null when
// that table has no such field; callers then treat the value as text or leave it unconverted.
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

// One instance for the whole program, built at the first call.
const session::SettingsDef& layoutDefinitions()
{
    static const LevDef d;
    return d;
}

PriceLayout::PriceLayout() : values_(layoutDefinitions(), header)
{
    values_.resetToDefaults();
}

// The values change only once the file has been found and read, so a false return leaves the
// layout as it was.
bool PriceLayout::load(const QString& path)
{
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    const QByteArray bytes = os::readFile(path);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // save writes UTF-8, but a file in the Windows code page is accepted as well: bytes that are
    // no valid UTF-8 are decoded again as 1252. The decoder works when its result is assigned to
    // the string, so the error can be asked for only after that.
    if (utf8.hasError())
        text = fromCp1252(bytes);
    values_.parse(text);
    return true;
}

void PriceLayout::save(const QString& path) const
{
    os::writeFile(path, values_.fileText().toUtf8());
}

// Builds the list anew from the present values at each call, one entry per artvld row and none
// left out, even when no columns are set. A caller that reads many lines should keep the result,
// as run does.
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

// Goes through places() for each call, which is fine for a single value; run has its own faster
// reading with the same conversion. A value that doesn't fit the field's type becomes the field's
// blank, not an error.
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
    // A last column of 0 means that no selection is set, so every line gets the fixed group.
    if (to == 0)
        return text(QStringLiteral("ML_Groep"));
    // Columns count from 1 and both ends belong to the range: 11 to 13 becomes mid(10, 3). A range
    // that starts below 1 or ends before its start gives an empty text, which matches nothing,
    // since empty selection values are passed over.
    const QString columns = from >= 1 && to >= from ? line.mid(from - 1, to - from + 1) : QString();
    for (int n = 1; n <= 20; ++n) {
        const QString value = trim(text(QStringLiteral("ML_Sel%1").arg(n)));
        // The first match wins when two selections hold the same value.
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
    // The test gets a copy, so the name used below stays as it was made here whatever the test
    // does with its argument.
    QString check = n;
    // Refusing ".." as well keeps the name from pointing to a parent folder.
    if (!routines::validFileName(check) || n.contains(QLatin1String("..")))
        return {};
    if (!n.contains(QLatin1String(".LEV")))
        n += QStringLiteral(".LEV");
    return QDir(dataFolder).filePath(n);
}

// The text "AB", CR LF, "C", CR LF is 7 bytes. The first line ends at 2 and the next starts at 4;
// there 4 + 2 is below 7, so "C" is read too, and at 7 the loop ends. An empty line between others
// is kept as an empty text.
QStringList priceFileLines(const QByteArray& bytes)
{
    QStringList lines;
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    while (pos + 2 < size) {
        qsizetype end = bytes.indexOf("\r\n", pos);
        // Taken before end is moved to the file's end: without a closing CR LF the next position
        // is the size itself, which ends the loop.
        const qsizetype next = end < 0 ? size : end + 2;
        if (end < 0)
            end = size;
        // The cut at 600 is made on bytes; in code page 1252 a byte is one character, so it can't
        // split one.
        lines.append(fromCp1252(bytes.mid(pos, std::min<qsizetype>(end - pos, 600))));
        pos = next;
    }
    return lines;
}

// The layout's columns are counted over the joined fields. A character field of width 10, a date
// and a logical stand in columns 1 to 10, 11 to 18 and 19. Deleted records give no line.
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
                // A missing date still takes its eight places, or every field after it would shift
                // to the left.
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
    // The estimate is raised to at least 1 so the division can't fail. 500 lines of an estimated
    // 2000 give 25.00. As the total is an estimate, the figure can pass 100 when line lengths
    // differ.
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

// The record number may arrive as an integer or as text. Any other kind, null included, gives 0.
qint64 recnoOf(const data::SqlValue& v)
{
    if (const auto* i = std::get_if<qint64>(&v))
        return *i;
    if (const auto* t = std::get_if<QString>(&v))
        return t->toLongLong();
    return 0;
}

// One line of the file after the reading pass. The writing pass goes by these alone and asks the
// user nothing, so no question is open while the transaction runs.
struct Planned {
    QString line; // filled to 500
    QString group;
    QString code; // the article code, 25 characters; blank: the line goes by its reference
    QString reference;
    bool skip = false; // counted, nothing written
};

// Expects clearChanges to have been called after the row was read, so that only this line's
// changes count.
bool writeIfChanged(data::Database& db, const data::TableDef& table, data::Record& row)
{
    if (!row.anyChanged())
        return false;
    db.updateRow(table, row, nullptr, true);
    return true;
}

} // namespace

// The steps depend on their order: the supplier's references must be known before the user is
// asked about new ones, and the groups must be gathered from the plan before their articles are
// read. The counts start at zero on each run.
QString PriceFileImport::run()
{
    counts_ = {};
    // The path as typed, found whatever its letter case.
    const QString typed = trim(layout_.text(QStringLiteral("ML_Bestand")));
    const QString file = typed.isEmpty() ? typed : os::resolvePath(typed);
    // Only A, in either case and with blanks around it, means a text file; any other value is read
    // as a table.
    const bool table = upper(trim(layout_.text(QStringLiteral("ML_Type")))) != QStringLiteral("A");
    auto missing = [&file] { return QStringLiteral("Bestand %1 Kan niet worden gevonden ! ").arg(file); };
    if (file.isEmpty() || !QFile::exists(file))
        return missing();
    QStringList raw;
    qint64 size = 0;
    try {
        if (table) {
            raw = tableFileLines(file);
            // Two is added per line as for a CR LF, so the estimate below works the same for both
            // kinds of file.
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
    const auto dialect = db.dialect();
    // Texts go to the database and come back through the field's own form for this dialect, so
    // keys built from rows compare with keys built from the file.
    auto encoded = [dialect](const data::FieldDef& f, const QString& v) {
        return data::storage::encode(dialect, f, f.normalise(Value(v)));
    };
    auto decodedText = [dialect](const data::FieldDef& f, const data::SqlValue& v) {
        return data::storage::decode(dialect, f, v).text();
    };
    // The padding keeps keys apart: group "A" with code "B1" and group "AB" with code "1" would
    // both read "AB1" without it. Each map by article uses this form of 28 characters.
    auto articleKey = [](const QString& group, const QString& code) { return padRight(group, 3) + padRight(code, 25); };

    // The supplier's articles, by article and by reference, read once.
    std::unordered_map<QString, qint64> supplierByArticle;
    std::unordered_map<QString, qint64> supplierByRef;
    {
        data::Statement& st = db.statement(QStringLiteral("SELECT rec_no, lar_grc, lar_cod, lar_ref FROM f_larpx WHERE "
                                                          "rec_deleted = 0 AND lar_lev = ? ORDER BY rec_no"));
        st.execute({encoded(f_larpx.lar_lev.def(), supplier)});
        while (st.next()) {
            const qint64 recno = recnoOf(st.column(0));
            const QString key = articleKey(decodedText(f_larpx.lar_grc.def(), st.column(1)),
                                           decodedText(f_larpx.lar_cod.def(), st.column(2)));
            // emplace keeps the first entry and the rows come by rec_no, so when two records share
            // an article or reference the lowest record number is the one updated.
            supplierByArticle.emplace(key, recno);
            supplierByRef.emplace(padRight(decodedText(f_larpx.lar_ref.def(), st.column(3)), 25), recno);
        }
        st.finish();
    }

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
    // Gives Read_Var just the one place it needs. The field must be in artvld, as at() throws for
    // another name.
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
    std::set<QString> groups; // of the articles the file names
    qint64 estimated = 1;
    for (const QString& rawLine : raw) {
        // Stopping ends the reading only; the lines planned so far are still written.
        if (stopAsked && stopAsked())
            break;
        // The file size over the length of the present line, with 2 for its end: 50,000 bytes with
        // lines of 98 characters give 500. Each line replaces the estimate, so the last one read
        // counts.
        estimated = std::max<qint64>(1, qRound64(static_cast<double>(size) / static_cast<double>(rawLine.size() + 2)));
        Planned p;
        p.line = padRight(rawLine, 500);
        const auto group = layout_.groupOf(p.line);
        // A line outside the selection stays in the plan, so the line count and the line number in
        // an error message still follow the file.
        if (!group) {
            p.skip = true;
            plan.push_back(p);
            continue;
        }
        p.group = *group;
        p.code = padRight(read(QStringLiteral("ar_cod"), p.line).text(), 25);
        if (!trim(p.code).isEmpty()) {
            groups.insert(padRight(p.group, 3));
        } else {
            p.reference = padRight(read(QStringLiteral("lar_ref"), p.line).text(), 25);
            // The answer is kept whatever it is, so a reference that was skipped isn't asked for
            // again on a later line.
            if (!assigned.count(p.reference) && !supplierByRef.count(p.reference)) {
                Assignment a;
                if (assign)
                    a = assign(p.reference, read(QStringLiteral("ar_omn"), p.line).text());
                assigned[p.reference] = a;
                // Stop keeps this line as a counted but unwritten one and reads no further; the
                // earlier lines go on to be written.
                if (a.kind == Assignment::Stop) {
                    p.skip = true;
                    plan.push_back(p);
                    break;
                }
                // The chosen article can lie in a group that no line names, and its record and
                // line numbers must be looked up too.
                if (a.kind == Assignment::Article)
                    groups.insert(padRight(a.article.left(3), 3));
            }
        }
        plan.push_back(p);
    }

    // The articles of those groups, and the highest line number of their supplier articles, read once.
    std::unordered_map<QString, qint64> articleRecno;
    // Taken over all suppliers of the article, not just this one, because new numbers continue
    // from the article's highest.
    std::unordered_map<QString, int> highestLine;
    for (const QString& g : groups) {
        data::Statement& st = db.statement(
            QStringLiteral("SELECT rec_no, ar_cod FROM f_arpx WHERE rec_deleted = 0 AND ar_grc = ? ORDER BY rec_no"));
        st.execute({encoded(f_arpx.ar_grc.def(), g)});
        while (st.next())
            articleRecno.emplace(articleKey(g, decodedText(f_arpx.ar_cod.def(), st.column(1))), recnoOf(st.column(0)));
        st.finish();
        data::Statement& lines = db.statement(QStringLiteral(
            "SELECT lar_cod, MAX(lar_det) FROM f_larpx WHERE rec_deleted = 0 AND lar_grc = ? GROUP BY lar_cod"));
        lines.execute({encoded(f_larpx.lar_grc.def(), g)});
        while (lines.next())
            highestLine[articleKey(g, decodedText(f_larpx.lar_cod.def(), lines.column(0)))]
                = static_cast<int>(leadingNumber(decodedText(f_larpx.lar_det.def(), lines.column(1))).toInt());
        lines.finish();
    }

    // Writing, in one transaction.
    const QDate today = clock::today();
    // The field list's rows by table, with the index of the target field.
    struct Target {
        size_t place;
        int field;
    };
    std::vector<Target> articleTargets, supplierTargets;
    for (size_t i = 0; i < artvld().size(); ++i) {
        const QString& f = artvld()[i].field;
        if (f.startsWith(QLatin1String("lar_")))
            supplierTargets.push_back({i, f_larpx.fieldIndex(f)});
        else if (f != QLatin1String("ar_cod"))
            articleTargets.push_back({i, f_arpx.fieldIndex(f)});
    }
    auto readPlace = [&](size_t i, const QString& line) -> Value {
        const Value v = routines::Read_Var(places[i].field, line, false, std::span(&places[i], 1));
        return defs[i] ? convertFor(*defs[i], v).value_or(defs[i]->blank()) : v;
    };
    // A new article takes every field; an existing one only those with their ML_UD flag set, so
    // values kept by hand survive the import.
    auto takeArticleFields = [&](data::Record& row, const QString& line, bool onlyFlagged) {
        for (const Target& t : articleTargets)
            if (!onlyFlagged || flagged[t.place])
                row.setValue(t.field, readPlace(t.place, line));
    };
    // Supplier articles take all their fields, also on an update; the ML_UD flags don't count
    // here.
    auto takeSupplierFields = [&](data::Record& row, const QString& line) {
        for (const Target& t : supplierTargets)
            row.setValue(t.field, readPlace(t.place, line));
        // Works from the two fields just set, so it must follow the loop. A lar_btp of 80 with a
        // lar_kor of 12.5 gives 80 - 10 = 70.000 in lar_ntp.
        const Decimal gross = row[f_larpx.lar_btp];
        row.set(f_larpx.lar_ntp, (gross - gross * row[f_larpx.lar_kor] / Decimal(100)).round(3));
    };
    auto newSupplierArticle = [&](const QString& article, const QString& line) {
        // A reference into the map, so a second new record for the same article in this run counts
        // on. After 40 comes "000060"; an article without records starts from 0 and gets "000020".
        int& highest = highestLine[article];
        highest += 20;
        data::Record s(f_larpx);
        s.set(f_larpx.lar_grc, article.left(3));
        s.set(f_larpx.lar_cod, article.mid(3));
        s.set(f_larpx.lar_det, QStringLiteral("%1").arg(highest, 6, 10, QLatin1Char('0')));
        s.set(f_larpx.lar_lev, supplier);
        s.set(f_larpx.lar_gem, layout_.value(QStringLiteral("ML_Gem")).logical());
        takeSupplierFields(s, line);
        const qint64 recno = db.insertRow(f_larpx, s);
        // Recorded at once, so a later line with the same article or reference updates this record
        // and doesn't add another.
        supplierByArticle.emplace(article, recno);
        if (!trim(s[f_larpx.lar_ref]).isEmpty())
            supplierByRef.emplace(padRight(s[f_larpx.lar_ref], 25), recno);
    };
    // A record that can no longer be read is passed over. counts_ stays as it is, since its
    // updated figure is about articles.
    auto updateSupplierArticle = [&](qint64 recno, const QString& line) {
        auto row = db.readRow(f_larpx, recno);
        if (!row)
            return;
        row->clearChanges();
        takeSupplierFields(*row, line);
        writeIfChanged(db, f_larpx, *row);
    };

    // Stands outside the try so the error message can name the line; counts_.lines can't serve, as
    // it is set back first.
    qint64 lineNo = 0;
    try {
        data::Transaction tx(db);
        for (const Planned& p : plan) {
            ++lineNo;
            // Tested before the line is counted, so the first report comes at 0 lines and the next
            // at 500.
            if (counts_.lines % 500 == 0 && progress)
                progress(progressText(estimated));
            ++counts_.lines;
            if (p.skip)
                continue;
            if (!trim(p.code).isEmpty()) {
                const QString key = articleKey(p.group, p.code);
                const auto found = articleRecno.find(key);
                std::optional<data::Record> existing;
                if (found != articleRecno.end())
                    existing = db.readRow(f_arpx, found->second);
                // Also taken when the number is known but the record can't be read. A code that
                // stands twice in the file is added by its first line and found by its second,
                // which then changes only the flagged fields.
                if (!existing) {
                    data::Record a(f_arpx);
                    a.set(f_arpx.ar_grc, p.group);
                    a.set(f_arpx.ar_cod, p.code);
                    takeArticleFields(a, p.line, false);
                    a.set(f_arpx.ar_prijsbep, Decimal(1));
                    a.set(f_arpx.ar_datc, today);
                    a.set(f_arpx.ar_creatie, user_);
                    articleRecno[key] = db.insertRow(f_arpx, a);
                    ++counts_.added;
                } else {
                    data::Record& a = *existing;
                    a.clearChanges();
                    takeArticleFields(a, p.line, true);
                    // Must be tested before the date and user are set: those count as changes
                    // themselves, and every article in the file would be written and counted.
                    if (a.anyChanged()) {
                        a.set(f_arpx.ar_datw, today);
                        a.set(f_arpx.ar_wijzig, user_);
                        writeIfChanged(db, f_arpx, a);
                        ++counts_.updated;
                    }
                }
                // Without a supplier in the layout, lines with a code touch only the articles.
                if (!trim(supplier).isEmpty()) {
                    const auto sup = supplierByArticle.find(key);
                    if (sup != supplierByArticle.end())
                        updateSupplierArticle(sup->second, p.line);
                    else
                        newSupplierArticle(key, p.line);
                }
                continue;
            }
            // Looked up again although the user was asked: with one new reference on two lines,
            // the first line adds the supplier article and the second finds it here and updates
            // it.
            if (const auto sup = supplierByRef.find(p.reference); sup != supplierByRef.end()) {
                updateSupplierArticle(sup->second, p.line);
                continue;
            }
            const auto it = assigned.find(p.reference);
            // Nothing is written for a reference the user skipped, or for a choice that holds a
            // group but no code after its first three characters.
            if (it == assigned.end() || it->second.kind != Assignment::Article
                || trim(it->second.article.mid(3)).isEmpty())
                continue;
            // Padded to the 28 characters of articleKey, or it wouldn't be found among the known
            // articles.
            const QString article = padRight(it->second.article, 28);
            if (!articleRecno.count(article)) {
                data::Record a(f_arpx);
                a.set(f_arpx.ar_grc, article.left(3));
                takeArticleFields(a, p.line, false);
                a.set(f_arpx.ar_cod, article.mid(3));
                articleRecno[article] = db.insertRow(f_arpx, a);
            }
            newSupplierArticle(article, p.line);
        }
        tx.commit();
    } catch (const Error& e) {
        // Set back so that counts() agrees with the message that nothing was taken in.
        counts_ = {};
        return QStringLiteral("Inlezen afgebroken op regel %1, er werd niets opgenomen: %2")
            .arg(lineNo)
            .arg(e.message());
    }
    // The loop reports only at multiples of 500, so the final figures need a report of their own.
    if (progress)
        progress(progressText(estimated));
    // Reached only after the commit, so the session hears of no write that failed.
    session_.tableWritten(f_arpx, nullptr);
    session_.tableWritten(f_larpx, nullptr);
    return {};
}

} // namespace orv::exchange
