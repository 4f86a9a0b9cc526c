/*
 * Turns the index rows of one document kind into numbered documents and finds the gaps in their
 * numbering. The functions form a chain: readKindIndex() fetches the rows, documentsOf() folds
 * them into one entry per document, orderedNumbering() sorts, numberGaps() looks for jumps, and
 * numberingCursor() makes either result printable. Each step relies on the order left by the one
 * before.
 */
#include "archive/numbering.h"

#include "platform/base/text.h"
#include "routines/text.h"

#include <algorithm>

namespace orv::archive {

// Option 1 has no case of its own: it takes the default, as does any unknown number.
QString numberingKind(int sel_doctype)
{
    switch (sel_doctype) {
    case 2:
        return QStringLiteral("ZND");
    case 3:
        return QStringLiteral("VKF");
    case 4:
        return QStringLiteral("LVB");
    default:
        return QStringLiteral("AKF");
    }
}

bool readKindIndex(data::Connection& connection, const QString& kind, StoreRows& into)
{
    // The inner SELECT picks the documents by their "Document type" row; the outer one reads all
    // index rows of those documents. ORDER BY fileid keeps a document's rows together, which
    // documentsOf() needs.
    runStatement(connection,
                 QStringLiteral("SELECT fileid, name, data FROM fileindex WHERE fileid IN (SELECT k.fileid FROM "
                                "fileindex k WHERE k.name = 'Document type' AND k.data = ?) ORDER BY fileid, sequence"),
                 {kind}, &into);
    return true;
}

std::vector<NumberedDocument> documentsOf(const StoreRows& index)
{
    std::vector<NumberedDocument> out;
    qint64 current = 0;
    // Marks that a first document was begun, so that a first row with fileid 0 still starts one
    // although current is 0 too.
    bool open = false;
    for (size_t i = 0; i < index.size(); ++i) {
        const qint64 file = index.text(i, QStringLiteral("fileid")).toLongLong();
        if (!open || file != current) {
            out.emplace_back();
            current = file;
            open = true;
        }
        NumberedDocument& d = out.back();
        const QString name = text::trim(index.text(i, QStringLiteral("name")));
        const QString value = index.text(i, QStringLiteral("data"));
        if (name == u"Maatschappij")
            d.maatschappij = text::trimRight(value.left(8));
        else if (name == u"Document type")
            d.typedoc = text::trim(value);
        else if (name == u"Document")
            d.docno = routines::OnlyDigitsNumber(value.left(18)).toInt();
        else if (name == u"Klant" || name == u"Leverancier")
            d.derde = text::trim(value);
    }
    return out;
}

std::vector<NumberedDocument> orderedNumbering(std::vector<NumberedDocument> documents)
{
    std::stable_sort(documents.begin(), documents.end(), [](const NumberedDocument& a, const NumberedDocument& b) {
        if (a.maatschappij != b.maatschappij)
            return a.maatschappij < b.maatschappij;
        if (a.typedoc != b.typedoc)
            return a.typedoc < b.typedoc;
        return a.docno < b.docno;
    });
    return documents;
}

// Expects the order of orderedNumbering(). Each jump gives one row, holding the first number after
// the last one seen: 5, 6, 9 gives 7. Duplicates such as 5, 5, 6 give none. The row's derde stays
// empty, as no document stands behind it.
std::vector<NumberedDocument> numberGaps(const std::vector<NumberedDocument>& ordered)
{
    std::vector<NumberedDocument> gaps;
    QString firm, kind;
    qint64 previous = 0;
    bool started = false;
    for (const NumberedDocument& d : ordered) {
        if (!started || d.maatschappij != firm || d.typedoc != kind) {
            // A new numbering: its first number is never preceded by a gap.
            firm = d.maatschappij;
            kind = d.typedoc;
            previous = d.docno;
            started = true;
            continue;
        }
        if (d.docno > previous + 1)
            gaps.push_back({firm, previous + 1, kind, QString()});
        previous = std::max(previous, d.docno);
    }
    return gaps;
}

std::unique_ptr<data::Cursor> numberingCursor(const std::vector<NumberedDocument>& rows, const QString& alias)
{
    auto def = std::make_unique<data::CursorDef>(alias);
    // add() returns the column's position, kept because def itself is moved into the cursor before
    // the rows are filled.
    const int firm = def->add(QStringLiteral("Maatschappij"), data::FieldType::Char, 8);
    const int number = def->add(QStringLiteral("Docno"), data::FieldType::Numeric, 10);
    const int kind = def->add(QStringLiteral("typedoc"), data::FieldType::Char, 50);
    const int third = def->add(QStringLiteral("derde"), data::FieldType::Char, 50);
    auto cursor = std::make_unique<data::Cursor>(std::move(def), alias);
    for (const NumberedDocument& d : rows) {
        data::Record r(cursor->table());
        r.setValue(firm, Value(d.maatschappij));
        r.setValue(number, Value(Decimal(static_cast<long long>(d.docno))));
        r.setValue(kind, Value(d.typedoc));
        r.setValue(third, Value(d.derde));
        cursor->addRow(std::move(r));
    }
    // Puts the cursor back on its first row for whoever reads it next.
    cursor->goTop();
    return cursor;
}

} // namespace orv::archive
