/*
 * Gives each mail test its own SQLite dossier in a temporary folder and undoes what the test
 * changed in the settings shared by the whole program. SetUp opens the database, hands it to the
 * application and only then copies the settings; TearDown writes them back and closes the
 * database. In between, a test adds its rows, points the settings at a server and reads back the
 * JSON files that the server wrote per mail. ModalScript stands apart from the fixture: it
 * replaces the modal handler while it exists and gives each form the next step.
 */
#include "mail_support.h"

#include "driver.h"
#include "platform/os/secrets.h"
#include "printing/email.h"
#include "schema/all.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPixmap>
#include <QWidget>

namespace orv::printing::test {

using session::sv;

void MailDossier::SetUp()
{
    // A failure here ends SetUp and skips the test body, but GoogleTest still calls TearDown.
    ASSERT_TRUE(dir.isValid());
    auto& app = session::app();
    app.closeDatabase();
    app.workstation = QStringLiteral("WS1");
    app.dossierFolder = dir.path();
    app.programFolder = dir.path();
    // This folder carries its closing slash, unlike the two above.
    app.tempFolder = dir.path() + u'/';
    app.language = QStringLiteral("N");
    os::setSecretKeyFolder(dir.path());
    db = data::Database::open(QStringLiteral("sqlite:") + path(QStringLiteral("d.db")), schema::allTables());
    db->updateAll();
    app.setDatabase(db);

    auto& v = session::sysvar();
    // Values are kept by position, so index i must mean the same definition here and in TearDown.
    for (int i = 0; i < v.definitions().count(); ++i)
        sysvarValues_.push_back(v.value(i));
    auto& m = session::msys();
    for (int i = 0; i < m.definitions().count(); ++i)
        msysValues_.push_back(m.value(i));
    // Shortens the pause for the tests. TearDown writes a fixed 1000 and not a saved value, so the
    // two places belong together.
    EmailSender::attachmentPauseMs() = 5;
    EmailSender::trustedCertificates() = orv::testing::loopbackCertificate().cert;
    savedConfig_ = config();
    config().tempDir = path(QStringLiteral("tmp"));
    // A draft that opens fails the test. A test that does expect one sets its own openFile after
    // SetUp; TearDown restores the configuration either way.
    config().openFile = [](const QString&) {
        ADD_FAILURE() << "no draft expected";
        return false;
    };
}

// The loops run over the saved values, so nothing is written back for settings that SetUp did not
// get to save.
void MailDossier::TearDown()
{
    auto& v = session::sysvar();
    for (size_t i = 0; i < sysvarValues_.size(); ++i)
        v.setValue(static_cast<int>(i), sysvarValues_[i]);
    auto& m = session::msys();
    for (size_t i = 0; i < msysValues_.size(); ++i)
        m.setValue(static_cast<int>(i), msysValues_[i]);
    EmailSender::attachmentPauseMs() = 1000;
    EmailSender::trustedCertificates().clear();
    config() = savedConfig_;
    session::app().closeDatabase();
}

// Call it after SetUp has saved the settings, so that TearDown can undo these values. The port
// comes from the server object, which must therefore exist first.
void MailDossier::useServer(const orv::testing::PythonServer& server)
{
    auto& v = session::sysvar();
    v.set(sv.email_cdo_server, QStringLiteral("127.0.0.1"));
    v.set(sv.email_cdo_port, server.port());
    v.set(sv.email_cdo_from, QStringLiteral("Facturatie <factuur@firma.be>"));
    v.set(sv.email_cdo_authenticate, 1);
    v.set(sv.email_cdo_secure, false);
    // The test servers speak plain text when asked: the administrator let this host go without TLS.
    v.set(sv.smtp_plaintext_hosts, QStringLiteral("127.0.0.1"));
}

// An existing file of that name is replaced. The file closes when the function returns, so the
// caller finds the full content; the path is returned even when opening failed, with the failure
// recorded.
QString MailDossier::writeFile(const QString& name, const QByteArray& data) const
{
    const QString p = path(name);
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    return p;
}

void MailDossier::addCustomer(const QString& code, const QString& name, const QString& email, const QString& language)
{
    auto& a = session::app().data().select(schema::klpx);
    data::Record r(schema::klpx);
    r.set(schema::klpx.kl_cod, code);
    r.set(schema::klpx.kl_nam, name);
    r.set(schema::klpx.kl_email, email);
    r.set(schema::klpx.kl_t, language);
    a.appendRecord(r);
}

// The customer code in kp_ref ties the contact to a row of addCustomer(); nothing here checks that
// this row exists.
void MailDossier::addContact(const QString& customer, const QString& code, const QString& name, const QString& email)
{
    auto& a = session::app().data().select(schema::f_kppx);
    data::Record r(schema::f_kppx);
    r.set(schema::f_kppx.kp_ref, customer);
    r.set(schema::f_kppx.kp_cod, code);
    r.set(schema::f_kppx.kp_nam, name);
    r.set(schema::f_kppx.kp_email, email);
    a.appendRecord(r);
}

void MailDossier::addSupplier(const QString& code, const QString& name, const QString& email)
{
    auto& a = session::app().data().select(schema::lvpx);
    data::Record r(schema::lvpx);
    r.set(schema::lvpx.lv_cod, code);
    r.set(schema::lvpx.lv_nam, name);
    r.set(schema::lvpx.lv_email, email);
    a.appendRecord(r);
}

// The fields are named as for a customer's contact, but the rows go to a table of their own, so a
// customer and a supplier may share a code.
void MailDossier::addSupplierContact(const QString& supplier, const QString& code, const QString& name,
                                     const QString& email)
{
    auto& a = session::app().data().select(schema::f_kplvpx);
    data::Record r(schema::f_kplvpx);
    r.set(schema::f_kplvpx.kp_ref, supplier);
    r.set(schema::f_kplvpx.kp_cod, code);
    r.set(schema::f_kplvpx.kp_nam, name);
    r.set(schema::f_kplvpx.kp_email, email);
    a.appendRecord(r);
}

void MailDossier::addMaster(const QString& code, const QString& subject, const QString& body, bool dialog)
{
    auto& a = session::app().data().select(schema::nrpx);
    data::Record r(schema::nrpx);
    r.set(schema::nrpx.nr_cod, code);
    r.set(schema::nrpx.nr_master, true);
    r.set(schema::nrpx.nr_emailsubject, subject);
    // The body is stored as a memo value, unlike the subject, which goes in as plain text.
    r.set(schema::nrpx.nr_emailbody, Value::memo(body));
    r.set(schema::nrpx.nr_emaildlg, dialog);
    a.appendRecord(r);
}

std::vector<QJsonObject> received(const orv::testing::PythonServer& server)
{
    std::vector<QJsonObject> out;
    const QDir d(server.dir());
    QStringList names = d.entryList({QStringLiteral("*.json")}, QDir::Files);
    // Sorts on the number before the first dot. Sorted as text, 10.json would come before 2.json
    // and the mails would no longer be in order of arrival.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.section(u'.', 0, 0).toInt() < b.section(u'.', 0, 0).toInt();
    });
    for (const QString& name : names) {
        QFile f(d.filePath(name));
        // A file that cannot be opened is left out, while one that is not valid JSON still counts,
        // as an empty object.
        if (f.open(QIODevice::ReadOnly))
            out.push_back(QJsonDocument::fromJson(f.readAll()).object());
    }
    return out;
}

void snapshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("ORV_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The handler holds a pointer to this object, which is why the class cannot be copied. Scripts
// that overlap must end in reverse order, so that each puts back the handler it found.
ModalScript::ModalScript(std::vector<std::function<void(ui::FormWindow&)>> steps) : steps_(std::move(steps))
{
    previous_ = ui::setModalHandler([this](ui::FormWindow& f) {
        captions << f.caption();
        // The extra form is closed so that the code that opened it can go on. shown_ stays as it
        // is, so the destructor does not report the same form again.
        if (shown_ >= static_cast<int>(steps_.size())) {
            ADD_FAILURE() << "unexpected modal form " << f.name().toStdString();
            f.requestClose();
            return;
        }
        orv::test::Driver::activate(f);
        // The count goes up before the step runs, so a modal form opened from within a step gets
        // the next step and not the same one.
        steps_[static_cast<size_t>(shown_++)](f);
        orv::test::Driver::settle();
    });
}

// Steps that were never reached fail the test as well: with two steps and one form shown, 1 is
// compared with 2.
ModalScript::~ModalScript()
{
    ui::setModalHandler(std::move(previous_));
    EXPECT_EQ(shown_, static_cast<int>(steps_.size())) << "modal forms shown";
}

} // namespace orv::printing::test
