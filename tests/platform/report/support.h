// Shared fixture of the report tests: a small firm, an invoice cursor and helpers that read pages.
#pragma once

#include "platform/report/document.h"
#include "platform/report/source.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

namespace orv::report::test {

QString reportsDir();
// A temporary folder for the files a test writes; removed at the end of the test program.
QString tempPath(const QString& name);

// Invoice lines ordered by VAT rate: `lines` of them, every fifth with a long description.
std::unique_ptr<MemoryRowSource> invoiceLines(int lines);
RunData invoiceData(RowSource* rows);

// The texts of one page, in the order they were placed.
QStringList texts(const Page& page);
QString joined(const Page& page);

// Runs a program and gives its standard output; empty when it failed.
QString run(const QString& program, const QStringList& arguments);
// The file converted to PDF by the office programs (word processor, spreadsheet), when they are installed;
// empty otherwise.
QString officePdf(const QString& file);
// Runs a program; true when it ended well.
bool runs(const QString& program, const QStringList& arguments);

} // namespace orv::report::test
