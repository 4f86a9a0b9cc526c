// The searches of the archive search form, without its widgets: the keyword search over the local archive
// log (with an optional full-text term looked up in the store), the free-text search in the store, and
// fetching a found document into the document folder.
#pragma once

#include "archive/archivelog.h"
#include "archive/connector.h"

namespace orv::archive {

struct KeywordCriteria {
    QString documentType; // a kind code, empty for any
    QString relationType = QStringLiteral("Klant"); // "Klant" or "Leverancier"
    QString relation; // the customer or supplier code
    QString documentNo;
    QString journal;
    Decimal amount; // 0: any
    QDate from, to;
    QString op = QStringLiteral(">=");
    QString fullText; // a term the document's text holds
};

// Whether the criteria may be searched: a document type or a relation code is given.
bool searchable(const KeywordCriteria& c);

// The stored number as the search compares it: read as a number (leading zeros drop, reading stops at the
// first character that cannot belong to it) and written as a whole number.
QString comparableNumber(const QString& stored);

// The keyword result (QryIndexKey): al_document_datum, al_document_type (the journal when there is one),
// al_document_nr, relatie, al_bedrag, al_id; newest first, then the highest number. With a full-text term
// only the rows whose document text holds it; none, after "Fout tijdens het opzoeken van de gegevens ?",
// when the store cannot be asked.
std::unique_ptr<data::Cursor> keywordSearch(data::DataSession& session, ArchiveConnector& store,
                                            const KeywordCriteria& criteria,
                                            const QString& alias = QStringLiteral("QryIndexKey"));

// The empty keyword result, with its columns.
std::unique_ptr<data::Cursor> keywordCursor(const QString& alias = QStringLiteral("QryIndexKey"));

// The free-text result (crFreeSearch, newest first): every stored document whose text holds the term, with
// the kind, number, date and relation of its log row when the log has one. None when the store failed.
std::unique_ptr<data::Cursor> freeTextSearch(data::DataSession& session, ArchiveConnector& store, const QString& term,
                                             const QString& dossier, bool withContent,
                                             const QString& alias = QStringLiteral("sqlFreeSearch"));
// The empty free-text result, with its columns.
std::unique_ptr<data::Cursor> freeTextCursor(const QString& alias = QStringLiteral("sqlFreeSearch"));

// Fetches the newest stored copy of a logged document and writes it, under its stored name made safe, into
// the folder, then opens it. The failures are told: "Fout tijdens het ophalen van het document !", "Geen
// Document gevonden in de archivering", "Problemen tijdens het terug zetten van het document !".
bool openLoggedDocument(ArchiveConnector& store, const QString& logId, const QString& folder);
// The same for a document of the free-text result, by its store id and its file name.
bool openStoredDocument(ArchiveConnector& store, const QString& fileId, const QString& fileName, const QString& folder);

// --- the older search form over the store's own index ---

// The index names of the store that the older search form offers: those with an active row of the table
// quorvel that has a caption; (caption, index name) in the store's order of names.
std::vector<std::pair<QString, QString>> offeredIndexes(data::DataSession& session, const StoreRows& names);

// Whether a "Datum" index value (day/month/year) meets the operator; an unreadable value never does.
bool storeDateMatches(const QString& datum, DateOperator op, const QDate& from, const QDate& to);

// The condition of the relation: an index row "derde" (in any case) holding the code, or the name when
// there is one.
IndexCondition relationCondition(const QString& code, const QString& name);

} // namespace orv::archive
