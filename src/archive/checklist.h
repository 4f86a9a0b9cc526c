// The check of the archive: for the documents of a period in the local archive log, whether the store
// holds their PDF (an index value equal to the log key + ".pdf", under any index name), and the list of
// those it does not hold.
#pragma once

#include "archive/archivelog.h"
#include "archive/connector.h"

namespace orv::archive {

struct CheckSelection {
    QDate from, to;
    DateOperator op = DateOperator::OnOrBefore;
    int order = 1; // 1 kind, 2 date, 3 relation, 4 amount; each then the document number
};

// The log rows of the period, with the relation's name, in the chosen order.
std::unique_ptr<data::Cursor> loggedDocuments(data::DataSession& session, const CheckSelection& selection,
                                              const QString& alias = QStringLiteral("_logged"));

// The keys of the rows whose PDF the store does not hold, in the rows' order; one statement per row. None
// when a statement failed.
std::optional<QStringList> missingKeys(ArchiveConnector& store, data::Cursor& logged);

// The question before the list: the missing keys, each in single quotes, separated by commas.
QString missingQuestion(const QStringList& keys);

// The logged rows of the missing keys in their order, with al_document, the kind's text.
std::unique_ptr<data::Cursor> missingDocuments(data::Cursor& logged, const QStringList& keys,
                                               const QString& alias = QStringLiteral("sqlKeyFound"));

} // namespace orv::archive
