/*
 * Stores print jobs as numbered PDF files and reads their text back with the pdftotext program,
 * which must be installed.
 */
#include "officeprinter.h"

#include "platform/report/output.h"

#include <QDir>
#include <QProcess>

namespace orv::test {

OfficePrinter::OfficePrinter(QString folder, QString name) : folder_(std::move(folder)), name_(std::move(name)) { }

bool OfficePrinter::print(const report::Document& document, const report::PrinterOptions&, QString* error)
{
    if (!failure.isEmpty()) {
        *error = failure;
        return false;
    }
    // The number follows from the jobs that succeeded: with one in the list the next is job2.pdf,
    // and a failed job leaves its number to the next.
    const QString file = QDir(folder_).filePath(QStringLiteral("job%1.pdf").arg(jobs.size() + 1));
    report::PdfOutput pdf(file);
    if (!pdf.write(document)) {
        *error = pdf.errorText();
        return false;
    }
    jobs << file;
    return true;
}

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace orv::test
