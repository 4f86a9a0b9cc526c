// The office printer of a test workstation: every job it is handed lands as a PDF of its own in a folder
// (job1.pdf, job2.pdf ...), and the text of such a PDF reads back as its reader lays it out. A test
// program that prints through the print framework compiles officeprinter.cpp with its own sources.
#pragma once

#include "printing/printers.h"

#include <QString>
#include <QStringList>

namespace orv::test {

class OfficePrinter : public printing::Printers {
public:
    explicit OfficePrinter(QString folder, QString name = QStringLiteral("Kantoor"));
    [[nodiscard]] QStringList installed() const override { return {name_}; }
    [[nodiscard]] QString defaultPrinter() const override { return name_; }
    [[nodiscard]] int defaultTray(const QString&) const override { return 1; }
    [[nodiscard]] std::vector<printing::PrinterRow> list() const override { return {}; }
    bool print(const report::Document& document, const report::PrinterOptions& options, QString* error) override;

    QStringList jobs; // the PDF of every job, in order
    // The printer is out of paper: every job fails with this text.
    QString failure;

private:
    QString folder_;
    QString name_;
};

// The text of a PDF as its reader lays it out, a form feed after every page.
QString pdfText(const QString& file);

} // namespace orv::test
