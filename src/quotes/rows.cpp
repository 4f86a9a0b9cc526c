/*
 * Runs a query on one table and copies its result into records of that table, which the caller can
 * keep after the query's cursor is gone.
 */
#include "quotes/rows.h"

#include "platform/data/cursor.h"

namespace orv::quotes {

std::vector<data::Record> storedRows(data::Query& q, const data::Query::TableRef& from, const data::TableDef& table)
{
    q.select(from.all());
    auto rows = q.run(QStringLiteral("_rijen_") + table.name());
    // The record number comes along as an extra field named after the alias; without it the
    // records get none.
    const int recnoField = rows->table().fieldIndex(QStringLiteral("_rec_") + from.alias());
    std::vector<data::Record> out;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        data::Record r(table);
        for (int i = 0; i < table.fieldCount(); ++i)
            r.load(i, rows->current().value(i));
        if (recnoField >= 0)
            r.setRecno(rows->current().value(recnoField).number().toInt());
        out.push_back(r);
    }
    return out;
}

} // namespace orv::quotes
