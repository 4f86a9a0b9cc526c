// The purchasing office on screen, on each engine: a dossier with the program's tables, the clerk JD at work
// on 4 March 2026 (week 10), an office printer that prints into PDF files, a mail server on loopback, and the
// keys and clicks of the clerk's stories.
#pragma once

#include "sales/support/salesdb.h"

#include "driver.h"
#include "officeprinter.h"

#include "platform/net/servers.h"
#include "printing/config.h"
#include "printing/printers.h"

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace orv::test {

class PurchasingOffice : public SalesDatabase {
protected:
    void SetUp() override;
    void TearDown() override;

    ui::FormWindow& open(const QString& name, std::vector<Value> args = {});
    // The button with that caption, clicked with the mouse.
    void press(QWidget& w, const QString& caption);
    // Into the box, over what it holds, and out with Tab.
    void fill(ui::FormWindow& f, const char* control, const QString& text);
    // The entry of the form's action menu, chosen with the mouse.
    void action(ui::FormWindow& f, const QString& caption);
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
