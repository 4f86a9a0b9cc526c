// Shared by the mail tests: a dossier with the program's tables, the mail settings of the dossier put back
// after each test, a loopback SMTP server and the mails it received, and modal screens driven by a script.
#pragma once

#include "platform/base/value.h"
#include "platform/data/database.h"
#include "platform/net/servers.h"
#include "platform/ui/form.h"
#include "printing/config.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace orv::printing::test {

class MailDossier : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] QString path(const QString& name) const { return dir.filePath(name); }
    // Points the dossier's SMTP settings at the server (no authentication, not secure).
    void useServer(const orv::testing::PythonServer& server);
    // A file of that name and text in the dossier folder; its path.
    QString writeFile(const QString& name, const QByteArray& data) const;

    // Rows of the small firm.
    void addCustomer(const QString& code, const QString& name, const QString& email, const QString& language = {});
    void addContact(const QString& customer, const QString& code, const QString& name, const QString& email);
    void addSupplier(const QString& code, const QString& name, const QString& email);
    void addSupplierContact(const QString& supplier, const QString& code, const QString& name, const QString& email);
    void addMaster(const QString& code, const QString& subject, const QString& body, bool dialog = false);

    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;

private:
    std::vector<Value> sysvarValues_;
    std::vector<Value> msysValues_;
    PrintConfig savedConfig_;
};

// The mails the server received, oldest first, as its mail parser read them.
std::vector<QJsonObject> received(const orv::testing::PythonServer& server);

// Writes a picture of the widget into the folder that ORV_SCREENSHOTS names, to look at a screen; does
// nothing without it.
void snapshot(QWidget& widget, const QString& name);

// Drives the next modal forms with the steps given, in order; a modal form without a step fails the test.
class ModalScript {
public:
    explicit ModalScript(std::vector<std::function<void(ui::FormWindow&)>> steps);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    [[nodiscard]] int shown() const { return shown_; }
    QStringList captions;

private:
    std::vector<std::function<void(ui::FormWindow&)>> steps_;
    int shown_ = 0;
    ui::ModalHandler previous_;
};

} // namespace orv::printing::test
