/*
 * Finds which logged documents have no PDF in the store. loggedDocuments fills a cursor from the
 * log, missingKeys asks the store about each of its rows, missingQuestion puts the keys into a
 * text, and missingDocuments picks the rows of those keys from the same cursor. The walks move the
 * position of the caller's cursor and put it back at the top when they complete.
 */
#include "archive/checklist.h"

#include "platform/base/text.h"
#include "schema/logs.h"

#include <QSet>

namespace orv::archive {

using schema::archief_log;

std::unique_ptr<data::Cursor> loggedDocuments(data::DataSession& session, const CheckSelection& selection,
                                              const QString& alias)
{
    // The alias must be "a", the one logRowsWithNames gives to archief_log.
    const data::Col date {QStringLiteral("a"), &archief_log, archief_log.al_document_datum.index};
    // Any other order value sorts by kind.
    const int first = selection.order == 2 ? archief_log.al_document_datum.index
        : selection.order == 3             ? archief_log.al_relatie_nr.index
        : selection.order == 4             ? archief_log.al_bedrag.index
                                           : archief_log.al_document_type.index;
    return logRowsWithNames(session, documentDateCondition(date, selection.op, selection.from, selection.to), {},
                            {{first, true}, {archief_log.al_document_nr.index, true}}, alias);
}

std::optional<QStringList> missingKeys(ArchiveConnector& store, data::Cursor& logged)
{
    QStringList missing;
    for (logged.goTop(); !logged.eof(); logged.skip()) {
        const QString key = text::trim(logged.current()[archief_log.al_id]);
        StoreRows found;
        // A key 123 is looked for as "123.pdf". None is returned on failure because an empty list
        // means that every document was found.
        if (!store.sqlexec(QStringLiteral("SELECT name FROM \"file\" WHERE id IN (SELECT fileid FROM fileindex "
                                          "WHERE trim(data) = ?)"),
                           found, {key + QStringLiteral(".pdf")}))
            return std::nullopt;
        if (found.empty())
            missing << key;
    }
    logged.goTop();
    return missing;
}

QString missingQuestion(const QStringList& keys)
{
    QStringList quoted;
    for (const QString& k : keys)
        quoted << u'\'' + k + u'\'';
    return QStringLiteral("Volgende docuemten werden niet terug gevonden : ") + quoted.join(u',');
}

std::unique_ptr<data::Cursor> missingDocuments(data::Cursor& logged, const QStringList& keys, const QString& alias)
{
    auto def = data::CursorDef::like(logged.table(), alias, false);
    const int kind = def->add(QStringLiteral("al_document"), data::FieldType::Char, 17);
    auto out = std::make_unique<data::Cursor>(std::move(def), alias);
    // The set only speeds up the lookup: the result follows the order of the logged rows, and two
    // rows with the same key both appear.
    const QSet<QString> wanted(keys.begin(), keys.end());
    for (logged.goTop(); !logged.eof(); logged.skip()) {
        const data::Record& r = logged.current();
        if (!wanted.contains(text::trim(r[archief_log.al_id])))
            continue;
        data::Record o(out->table());
        o.copyByName(r);
        // copyByName has no source for al_document, which the logged rows lack, so it is filled
        // here.
        o.setValue(kind, Value(kindDescription(r[archief_log.al_document_type])));
        out->addRow(std::move(o));
    }
    logged.goTop();
    out->goTop();
    return out;
}

} // namespace orv::archive
