// Shared fixture of the printing tests: printers that print into files, a dossier with the print
// framework's tables, the layout folders and helpers that read what was printed.
#pragma once

#include "platform/data/database.h"
#include "platform/net/servers.h" // the loopback servers, and readable QString values in failures
#include "printing/printers.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace orv::printing::test {

// Printers of a test workstation: each prints into a PDF file of its own in `folder`, one file per job
// (name-1.pdf, name-2.pdf ...). The dialogs take their answers from queues.
class FilePrinters : public Printers {
public:
    explicit FilePrinters(QString folder) : folder_(std::move(folder)) { }

    QStringList names = {QStringLiteral("Kantoor"), QStringLiteral("Magazijn")};
    QString defaultName = QStringLiteral("Kantoor");
    std::vector<PrinterRow> rows = {{QStringLiteral("Kantoor"), QStringLiteral("ipp://kantoor"), 9, 0, 0},
                                    {QStringLiteral("Magazijn"), QStringLiteral("ipp://magazijn"), 9, 0, 0}};
    QHash<QString, int> trays = {{QStringLiteral("Magazijn"), 2}};
    bool broken = false; // every job fails as an unavailable printer

    struct Job {
        QString printer;
        int tray = 0;
        int copies = 0;
        int pages = 0;
        QString file;
    };
    std::vector<Job> jobs;
    std::deque<std::optional<QString>> chosen; // answers of the printer choice
    std::deque<std::optional<QString>> setups; // answers of the page set-up: a new environment, or unchanged

    [[nodiscard]] QStringList installed() const override { return names; }
    [[nodiscard]] QString defaultPrinter() const override { return names.isEmpty() ? QString() : defaultName; }
    [[nodiscard]] int defaultTray(const QString& printer) const override { return trays.value(printer, 1); }
    [[nodiscard]] std::vector<PrinterRow> list() const override { return rows; }
    bool print(const report::Document& document, const report::PrinterOptions& options, QString* error) override;
    std::optional<QString> choosePrinter(QWidget*, const QString&) override;
    bool pageSetup(QWidget*, const QString& printer, QString& environment) override;

private:
    QString folder_;
};

// A dossier in a temporary folder: its database with the tables of the print framework, the REPORTS and
// USER folders with the sample layouts, the session of workstation "WS1" and printers that print into files.
class Dossier {
public:
    Dossier();
    ~Dossier();
    Dossier(const Dossier&) = delete;
    Dossier& operator=(const Dossier&) = delete;

    [[nodiscard]] QString path(const QString& name) const { return dir.filePath(name); }
    [[nodiscard]] QString reports() const { return path(QStringLiteral("REPORTS")); }
    // Writes a layout (or any file) into REPORTS.
    void writeReport(const QString& name, const QString& text) const;

    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    FilePrinters* printers = nullptr; // owned by the print framework while the dossier lives
    std::unique_ptr<Printers> previous;
};

// Stores this workstation's print settings of a document code.
void setUsset(const QString& code, const QString& printer, int tray, int copies, const QString& environment = {});

// The workstation name of the tests, padded to 15.
QString workstation();

// Runs a program and gives its standard output; empty when it failed.
QString run(const QString& program, const QStringList& arguments);
// The text of one page of a PDF file (pdftotext -layout), and its number of pages.
QString pdfPage(const QString& pdf, int page);
int pdfPages(const QString& pdf);

} // namespace orv::printing::test
