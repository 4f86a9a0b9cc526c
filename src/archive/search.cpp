/*
 * Answers the archive searches and opens the documents they find. keywordSearch starts from the
 * archive log and asks the store only to narrow the rows by a full-text term; freeTextSearch goes
 * the other way, from file names in the store to their log rows. Log and store are joined by the
 * log key: it is the stored file's name without extension, and the value of the index "indexkey".
 * The results are cursors with fixed columns, and a null cursor means that the store could not
 * answer.
 */
#include "archive/search.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "routines/host.h"
#include "schema/customers.h"
#include "schema/logs.h"
#include "schema/suppliers.h"

#include <QDir>
#include <QSet>
#include <QTimeZone>
#include <algorithm>

namespace orv::archive {

using schema::archief_log;

namespace {

QString documentFolderPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// The store's creation time as a local date.
QDate creationDate(const QString& stored)
{
    // The first 19 characters leave out fractions of a second. Text that does not fit the format
    // gives an empty date.
    QDateTime t = QDateTime::fromString(stored.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        return {};
    // The stored time is UTC, so the local date can differ: 23:30 on 1 March is already 2 March in
    // a zone one hour ahead.
    t.setTimeZone(QTimeZone::utc());
    return t.toLocalTime().date();
}

} // namespace

bool searchable(const KeywordCriteria& c)
{
    // A document type or a relation is required; a date, amount, journal or number alone is not
    // enough.
    return !text::trim(c.documentType).isEmpty() || !text::trim(c.relation).isEmpty();
}

// Reduces a stored number to its leading whole number, as text, so that a long run of digits
// cannot overflow. " -0012/A" gives "-12", and "000", "-0" and "ABC" all give "0".
QString comparableNumber(const QString& stored)
{
    const QString s = text::trimLeft(stored);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
        negative = s.at(i++) == u'-';
    QString digits;
    while (i < s.size() && s.at(i).isDigit())
        digits += s.at(i++);
    // Stops at one digit, so that zeros alone leave "0" and not an empty text.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.isEmpty() || digits == u"0")
        return QStringLiteral("0");
    return negative ? u'-' + digits : digits;
}

// Filters in three steps: conditions on the log's fields, a test of the document number in code,
// and last the full-text term in the store. Blank criteria add nothing.
std::unique_ptr<data::Cursor> keywordSearch(data::DataSession& session, ArchiveConnector& store,
                                            const KeywordCriteria& c, const QString& alias)
{
    const QString a = QStringLiteral("a");
    auto col = [&](int field) { return data::Col {a, &archief_log, field}; };
    data::Cond where;
    // The first condition takes the place of the empty one; later ones are joined to it with
    // "and".
    auto add = [&](const data::Cond& x) { where = where.empty() ? x : where && x; };
    if (const auto op = dateOperator(c.op); op && c.from.isValid())
        add(documentDateCondition(col(archief_log.al_document_datum.index), *op, c.from, c.to));
    if (!text::trim(c.relation).isEmpty()) {
        // The log keeps the relation type as one capital letter, so "Klant" is searched as "K" and
        // "Leverancier" as "L".
        add(col(archief_log.al_relatie_soort.index) == Value(text::upper(text::trim(c.relationType).left(1))));
        add(col(archief_log.al_relatie_nr.index) == Value(c.relation));
    }
    if (!text::trim(c.documentType).isEmpty())
        add(col(archief_log.al_document_type.index) == Value(c.documentType));
    if (!text::trim(c.journal).isEmpty())
        add(col(archief_log.al_dagboek.index) == Value(c.journal));
    // Zero means that no amount was asked for.
    if (!c.amount.isZero())
        add(col(archief_log.al_bedrag.index) == Value(c.amount));
    std::function<bool(const data::Record&)> number;
    // Stored numbers can have leading zeros or a suffix, so they are compared after
    // comparableNumber: a wanted "12" finds "00012". The wanted number has to be in that form
    // already. Without one the test stays empty.
    if (const QString wanted = text::trim(c.documentNo); !wanted.isEmpty())
        number = [wanted](const data::Record& r) {
            return comparableNumber(r.value(archief_log.al_document_nr.name()).text()) == wanted;
        };
    auto logged
        = logRowsWithNames(session, where, number,
                           {{archief_log.al_document_datum.index, false}, {archief_log.al_document_nr.index, false}},
                           QStringLiteral("_keywords"));

    // The full-text term: the log keys of the stored documents whose text holds it.
    std::optional<QSet<QString>> keys;
    // keys without a value means no full-text term; an empty set means that no document holds it,
    // and then every row is dropped. With no log rows left the store is not asked at all.
    if (!text::trim(c.fullText).isEmpty() && logged->rowCount() > 0) {
        StoreRows found;
        if (!store.sqlexec(QStringLiteral("SELECT i.data FROM fileindex i JOIN \"file\" f ON i.fileid = f.id WHERE "
                                          "i.name = 'indexkey' AND upper(coalesce(f.text, '')) LIKE ? ESCAPE '\\'"),
                           found, {matchPattern(c.fullText, Match::Contains)})) {
            routines::message(QStringLiteral("Fout tijdens het opzoeken van de gegevens ?"), 6);
            return nullptr;
        }
        keys.emplace();
        // The index value can carry an extension. "ab12.pdf" becomes "AB12", in capitals on both
        // sides of the comparison below.
        for (size_t i = 0; i < found.size(); ++i)
            keys->insert(text::upper(text::trim(found.text(i, QStringLiteral("data")).section(u'.', 0, 0))));
    }

    auto out = keywordCursor(alias);
    const data::TableDef& t = out->table();
    const int date = t.fieldIndex(QStringLiteral("al_document_datum"));
    const int kind = t.fieldIndex(QStringLiteral("al_document_type"));
    const int nr = t.fieldIndex(QStringLiteral("al_document_nr"));
    const int name = t.fieldIndex(QStringLiteral("relatie"));
    const int amount = t.fieldIndex(QStringLiteral("al_bedrag"));
    const int id = t.fieldIndex(QStringLiteral("al_id"));
    for (logged->goTop(); !logged->eof(); logged->skip()) {
        const data::Record& r = logged->current();
        if (keys && !keys->contains(text::upper(text::trim(r[archief_log.al_id]))))
            continue;
        data::Record o(out->table());
        o.setValue(date, Value(r[archief_log.al_document_datum]));
        const QString journal = text::trim(r[archief_log.al_dagboek]);
        // The journal, where there is one, is shown in place of the document type.
        o.setValue(kind, Value(journal.isEmpty() ? r[archief_log.al_document_type] : journal));
        o.setValue(nr, Value(r[archief_log.al_document_nr]));
        // Cut to the 30 characters of the column.
        o.setValue(name, Value(r.value(QStringLiteral("al_relatie_naam")).text().left(30)));
        o.setValue(amount, Value(r[archief_log.al_bedrag]));
        o.setValue(id, Value(r[archief_log.al_id]));
        out->addRow(std::move(o));
    }
    out->goTop();
    return out;
}

std::unique_ptr<data::Cursor> keywordCursor(const QString& alias)
{
    // keywordSearch looks these columns up by name, so a renamed column has to be changed there as
    // well.
    auto def = std::make_unique<data::CursorDef>(alias);
    def->add(QStringLiteral("al_document_datum"), data::FieldType::Date);
    def->add(QStringLiteral("al_document_type"), data::FieldType::Char, 10);
    def->add(QStringLiteral("al_document_nr"), data::FieldType::Char, 20);
    def->add(QStringLiteral("relatie"), data::FieldType::Char, 30);
    def->add(QStringLiteral("al_bedrag"), data::FieldType::Numeric, 14, 2);
    def->add(QStringLiteral("al_id"), data::FieldType::Char, 10);
    return std::make_unique<data::Cursor>(std::move(def), alias);
}

std::unique_ptr<data::Cursor> freeTextCursor(const QString& alias)
{
    // Keeps two ids apart: cr_id is the key of the log row, cr_id_sql the id of the document in
    // the store.
    auto def = std::make_unique<data::CursorDef>(alias);
    def->add(QStringLiteral("cr_id"), data::FieldType::Char, 20);
    def->add(QStringLiteral("cr_datum"), data::FieldType::Date);
    def->add(QStringLiteral("cr_soort"), data::FieldType::Char, 3);
    def->add(QStringLiteral("cr_nummer"), data::FieldType::Char, 8);
    def->add(QStringLiteral("cr_naam"), data::FieldType::Char, 50);
    def->add(QStringLiteral("cr_filename"), data::FieldType::Char, 100);
    def->add(QStringLiteral("cr_id_sql"), data::FieldType::Char, 20);
    return std::make_unique<data::Cursor>(std::move(def), alias);
}

// Lists the stored files that match the term, each with the data of its log row if it has one. A
// file without a log row is still listed, with its name and creation date only.
std::unique_ptr<data::Cursor> freeTextSearch(data::DataSession& session, ArchiveConnector& store, const QString& term,
                                             const QString& dossier, bool withContent, const QString& alias)
{
    StoreRows found;
    if (!store.getfilenames(term, found, dossier, withContent))
        return nullptr;
    std::vector<data::Record> rows;
    auto out = freeTextCursor(alias);
    const data::TableDef& t = out->table();
    auto& log = session.select(archief_log);
    data::SavedState keep(log);
    log.setOrder(archief_log.code);
    for (size_t i = 0; i < found.size(); ++i) {
        const QString file = text::trim(found.text(i, QStringLiteral("filename")));
        data::Record o(t);
        const qsizetype point = file.lastIndexOf(u'.');
        // The key is the name up to its last point, in capitals and cut to the width of cr_id:
        // "ab12.pdf" gives "AB12".
        const QString id = text::upper(point >= 0 ? file.left(point) : file).left(20);
        o.setValue(QStringLiteral("cr_id"), Value(id));
        o.setValue(QStringLiteral("cr_filename"), Value(file));
        o.setValue(QStringLiteral("cr_id_sql"), Value(found.text(i, QStringLiteral("id"))));
        // The creation date is set first and stands only for files without a log row; the date of
        // the document replaces it below.
        o.setValue(QStringLiteral("cr_datum"), Value(creationDate(found.text(i, QStringLiteral("datum_creatie")))));
        // The key is compared once more after the seek, so that a row with another key is not
        // taken for this file.
        if (!id.isEmpty() && log.seek(id, true) && text::trim(log[archief_log.al_id]) == id) {
            const QString journal = text::trim(log[archief_log.al_dagboek]);
            o.setValue(QStringLiteral("cr_soort"),
                       Value(journal.isEmpty() ? log[archief_log.al_document_type] : journal));
            o.setValue(QStringLiteral("cr_datum"), Value(log[archief_log.al_document_datum]));
            o.setValue(QStringLiteral("cr_nummer"), Value(log[archief_log.al_document_nr]));
            const QString relation = text::trim(log[archief_log.al_relatie_nr]);
            QString name;
            // "K" is looked up among the customers, anything else among the suppliers. An unknown
            // code leaves the name empty.
            if (text::trim(log[archief_log.al_relatie_soort]) == u"K") {
                auto& k = session.select(schema::klpx);
                data::SavedState keepK(k);
                k.setOrder(schema::klpx.code);
                if (!relation.isEmpty() && k.seek(relation, true))
                    name = k[schema::klpx.kl_nam];
            } else {
                auto& l = session.select(schema::lvpx);
                data::SavedState keepL(l);
                l.setOrder(schema::lvpx.code);
                if (!relation.isEmpty() && l.seek(relation, true))
                    name = l[schema::lvpx.lv_nam];
            }
            o.setValue(QStringLiteral("cr_naam"), Value(text::trim(name)));
        }
        rows.push_back(std::move(o));
    }
    const int date = t.fieldIndex(QStringLiteral("cr_datum"));
    // Newest first. The stable sort keeps files of the same date in the order the store gave;
    // sorting is done before the records move into the cursor.
    std::stable_sort(rows.begin(), rows.end(), [date](const data::Record& x, const data::Record& y) {
        return x.value(date).date() > y.value(date).date();
    });
    for (data::Record& r : rows)
        out->addRow(std::move(r));
    out->goTop();
    return out;
}

bool openLoggedDocument(ArchiveConnector& store, const QString& logId, const QString& folder)
{
    routines::notice(QStringLiteral("Openen document....."));
    const QString key = text::trim(logId);
    StoreRows found;
    // The index value is the key itself or the key with an extension: "AB12" finds "AB12" and
    // "AB12.pdf" but not "AB123.pdf". likeText prepares the key for LIKE, so that its characters
    // do not act as wildcards. Of several matches the newest is taken.
    const bool ran = store.sqlexec(
        QStringLiteral("SELECT substr(f.name, 1, 80) AS filename, f.data, f.extension FROM \"file\" f WHERE f.id IN "
                       "(SELECT fileid FROM fileindex WHERE name = 'indexkey' AND (data = ? OR data LIKE ? ESCAPE "
                       "'\\')) ORDER BY f.utctimestamp DESC LIMIT 1"),
        found, {key, likeText(key) + QStringLiteral(".%")});
    // The status text goes away before the result is judged, so it does not remain behind a
    // message.
    routines::notice({});
    if (!ran) {
        routines::message(QStringLiteral("Fout tijdens het ophalen van het document !"), 6);
        return false;
    }
    if (found.empty()) {
        routines::message(QStringLiteral("Geen Document gevonden in de archivering"), 6);
        return false;
    }
    const auto name = safeDocumentName(found.text(0, QStringLiteral("filename")));
    if (!name) {
        routines::message(QStringLiteral("Problemen tijdens het terug zetten van het document !"));
        return false;
    }
    return store.opendoc(found.bytes(0, QStringLiteral("data")), documentFolderPath(folder, *name));
}

bool openStoredDocument(ArchiveConnector& store, const QString& fileId, const QString& fileName, const QString& folder)
{
    routines::notice(QStringLiteral("Openen document"));
    StoreRows found;
    const bool ran = store.sqlexec(QStringLiteral("SELECT data, extension FROM \"file\" WHERE id = ?"), found,
                                   {text::lower(QString(fileId).remove(u' ')).toLongLong()});
    routines::notice({});
    if (!ran)
        return false;
    if (found.empty()) {
        routines::message(QStringLiteral("Geen Document gevonden in de archivering"), 6);
        return false;
    }
    // All blanks go, also inside the name: "nota maart.pdf" is written as "notamaart.pdf".
    const auto name = safeDocumentName(QString(fileName).remove(u' '));
    if (!name) {
        routines::message(QStringLiteral("Problemen tijdens het terug zetten van het document !"));
        return false;
    }
    return store.opendoc(found.bytes(0, QStringLiteral("data")), documentFolderPath(folder, *name));
}

std::vector<std::pair<QString, QString>> offeredIndexes(data::DataSession& session, const StoreRows& names)
{
    std::vector<std::pair<QString, QString>> out;
    auto& q = session.select(schema::quorvel);
    data::SavedState keep(q);
    q.setOrder(-1);
    for (size_t i = 0; i < names.size(); ++i) {
        const QString name = text::trim(names.text(i, QStringLiteral("name")));
        // The table is read from the top for each name, and the first active row with a caption
        // wins; the break keeps a name from being offered twice. Names without such a row are left
        // out, the others keep their order.
        for (q.goTop(); !q.eof(); q.skip()) {
            const QString caption = text::trim(q[schema::quorvel.indexcaption]);
            if (text::trim(q[schema::quorvel.indexkey]) == name && q[schema::quorvel.active] && !caption.isEmpty()) {
                out.emplace_back(caption, name);
                break;
            }
        }
    }
    return out;
}

bool storeDateMatches(const QString& datum, DateOperator op, const QDate& from, const QDate& to)
{
    // Dates are read with two digits for day and month first, then with one or two, so "1/3/2024"
    // counts as well.
    QDate d = QDate::fromString(text::trim(datum), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(text::trim(datum), QStringLiteral("d/M/yyyy"));
    // A stored text that is no date never matches, whatever the operator.
    if (!d.isValid() || !from.isValid())
        return false;
    switch (op) {
    case DateOperator::OnOrBefore:
        return d <= from;
    case DateOperator::On:
        return d == from;
    case DateOperator::OnOrAfter:
        return d >= from;
    case DateOperator::Between:
        // Both ends belong to the range; without a valid end date nothing matches.
        return to.isValid() && d >= from && d <= to;
    }
    return false;
}

IndexCondition relationCondition(const QString& code, const QString& name)
{
    // Code and name are patterns of one condition, because both are looked for in the same index
    // "derde".
    IndexCondition c {QStringLiteral("derde"), {matchPattern(code, Match::Contains)}, true};
    // An empty name would match every value: only the code counts then.
    if (!text::trim(name).isEmpty())
        c.patterns << matchPattern(name, Match::Contains);
    return c;
}

} // namespace orv::archive
