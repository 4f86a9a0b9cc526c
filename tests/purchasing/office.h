// The purchasing office on screen, on each engine: a dossier with the program's tables, the clerk JD at work
// on 4 March 2026 (week 10), an office printer that prints into PDF files, a mail server on loopback, and the
// keys and clicks of the clerk's stories.
#pragma once

#include "sales/support/salesdb.h"

#include "driver.h"

#include "platform/net/servers.h"
#include "printing/config.h"
#include "printing/printers.h"

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace orv::test {

// The office printer: every job lands as a PDF in a folder, one file per job.
class OfficePrinter : public printing::Printers {
public:
    explicit OfficePrinter(QString folder) : folder_(std::move(folder)) { }
    [[nodiscard]] QStringList installed() const override { return {QStringLiteral("Kantoor")}; }
    [[nodiscard]] QString defaultPrinter() const override { return QStringLiteral("Kantoor"); }
    [[nodiscard]] int defaultTray(const QString&) const override { return 1; }
    [[nodiscard]] std::vector<printing::PrinterRow> list() const override { return {}; }
    bool print(const report::Document& document, const report::PrinterOptions&, QString* error) override;
    QStringList jobs;
    // The printer is out of paper: every job fails with this text.
    QString failure;

private:
    QString folder_;
};

// The text of a PDF as its reader lays it out.
QString pdfText(const QString& file);

class PurchasingOffice : public SalesDatabase {
protected:
    void SetUp() override;
    void TearDown() override;

    ui::FormWindow& open(const QString& name, std::vector<Value> args = {});
    // The button with that caption, clicked with the mouse.
    void press(QWidget& w, const QString& caption);
    // Into the box, over what it holds, and out with Tab.
    void fill(ui::FormWindow& f, const char* control, const QString& text);
    // Ctrl+Tab until the page of that name is in front.
    void toPage(ui::FormWindow& f, const char* name);
    [[nodiscard]] static QString page(ui::FormWindow& f);

    // The mails the server received, oldest first, and the text of a mail's PDF attachment.
    [[nodiscard]] std::vector<QJsonObject> mails() const;
    QString attachmentText(const QJsonObject& mail);

    QTemporaryDir dir;
    Driver drive;
    orv::testing::PythonServer server {QStringLiteral("smtp_server.py"),
                                       {QStringLiteral("--mode"), QStringLiteral("plain")}};
    OfficePrinter* printer = nullptr;

private:
    printing::PrintConfig saved_;
    std::unique_ptr<printing::Printers> previousPrinters_;
};

} // namespace orv::test
