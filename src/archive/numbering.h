// The numberings of the documents that the store holds of one kind (purchase invoices "AKF", dispatch
// notes "ZND", sales invoices "VKF", delivery notes "LVB"): one row per document read from its index values, ordered by
// dossier, kind and number, and the numbers missing from each numbering, one row per gap with its first missing number.
#pragma once

#include "archive/store.h"
#include "platform/data/cursor.h"

namespace orv::archive {

struct NumberedDocument {
    QString maatschappij; // the dossier, its first 8 characters
    qint64 docno = 0; // the digits of the document number
    QString typedoc;
    QString derde; // the customer or supplier
    bool operator==(const NumberedDocument&) const = default;
};

// "AKF" for 1 (purchase invoices), "ZND" for 2 (dispatch notes), and the kinds that this program's own
// prints file: "VKF" for 3 (sales invoices), "LVB" for 4 (delivery notes).
QString numberingKind(int sel_doctype);

// The index rows (fileid, name, data) of every document with a "Document type" of exactly the kind,
// ordered by document and sequence.
bool readKindIndex(data::Connection& connection, const QString& kind, StoreRows& into);

// One document per run of rows with the same fileid; the later of two rows of a name wins.
std::vector<NumberedDocument> documentsOf(const StoreRows& index);
// Ordered by dossier, kind and number, equal ones in their order.
std::vector<NumberedDocument> orderedNumbering(std::vector<NumberedDocument> documents);
// The first missing number of every gap of an ordered numbering; a number that comes twice is no gap.
std::vector<NumberedDocument> numberGaps(const std::vector<NumberedDocument>& ordered);

// The rows as a cursor with the columns Maatschappij, Docno, typedoc and derde.
std::unique_ptr<data::Cursor> numberingCursor(const std::vector<NumberedDocument>& rows, const QString& alias);

} // namespace orv::archive
