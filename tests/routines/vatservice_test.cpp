/*
 * Runs the VAT number check against a local Python HTTP server and compares three results of each
 * lookup: the returned code, the message, and the rows written to the log table. The fixture
 * points the shared client at that server, collects the notices the host is asked to show and
 * answers the setting that turns logging on. Client and host outlive a test, so what is set on
 * them has to be undone afterwards. A separate test without a dossier covers the registration of
 * the component, with a shell script in the place of RegAsm.exe.
 */
#include "dossier.h"
#include "routines/host.h"
#include "routines/vatservice.h"
#include "schema/logs.h"
#include "session/app.h"

#include <QFile>

using namespace orv;
using namespace orv::routines;
using orv::testing::PythonServer;

namespace {

class VatService : public test::DossierTest {
protected:
    void SetUp() override
    {
        DossierTest::SetUp();
        dossier->create({&schema::log_controle_btwnummers});
        vatClient().setAddress(QStringLiteral("http://127.0.0.1:%1/checkVatService").arg(server.port()));
        vatClient().setTimeout(2000);
        // Text and wait are kept together, so "poging 1../1000" checks both. The callback returns
        // at once, so the waits asked for cost the test no time.
        host().notice
            = [this](const QString& text, int waitMs) { notices << QStringLiteral("%1/%2").arg(text).arg(waitMs); };
        // logOn is read at the moment of the call, so a test can switch logging off halfway. Other
        // settings get an empty Value.
        host().setting = [this](const QString& name) {
            return name == QLatin1String("optie_vatservice_log") ? Value(logOn) : Value();
        };
        session::app().user = QStringLiteral("JD");
    }
    void TearDown() override
    {
        // Both callbacks capture this fixture and must be gone before it is destroyed, or a later
        // call would reach a dead object.
        host().notice = nullptr;
        host().setting = nullptr;
        vatClient().setAddress(QString::fromLatin1(net::VatCheckClient::defaultAddress));
        DossierTest::TearDown();
    }
    // Gives one string per log row: customer, status, user and the first 30 characters of the
    // message. The cut keeps the variable tail of a message out of the comparison.
    QStringList logged()
    {
        using schema::log_controle_btwnummers;
        QStringList out;
        auto& a = s().select(log_controle_btwnummers);
        for (a.goTop(); !a.eof(); a.skip(1))
            out << a[log_controle_btwnummers.lcb_klant] + QLatin1Char(' ')
                    + a[log_controle_btwnummers.lcb_status].toString() + QLatin1Char(' ')
                    + a[log_controle_btwnummers.lcb_user] + QLatin1Char(' ')
                    + a[log_controle_btwnummers.lcb_melding].left(30);
        return out;
    }

    // Built with the fixture object, thus before SetUp runs, which needs the port for the address.
    PythonServer server {QStringLiteral("http_server.py"), {}};
    QStringList notices;
    bool logOn = true;
};

TEST_P(VatService, AnswersOfTheServiceBecomeTheCustomersStatus)
{
    QString message;
    // The dots in the number do no harm. Code 2 goes with a valid number, 3 with an invalid one, 0
    // with a service that gave no answer, and 1 with a question that was not put.
    EXPECT_EQ(
        CheckVatService(s(), QStringLiteral("BE"), QStringLiteral("0417.497.106"), &message, QStringLiteral("000001")),
        2);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Ondernemingsnummer klant is geldig : \r\n\r\n")))
        << message.toStdString();
    EXPECT_TRUE(notices.isEmpty());

    // No customer is passed here, and the log compared below has no row for this call.
    EXPECT_EQ(CheckVatService(s(), QStringLiteral("BE"), QStringLiteral("0999999999"), &message), 2);
    EXPECT_EQ(message, QStringLiteral("Ondernemingsnummer klant is geldig : \r\n\r\nOnbekend\r\nOnbekend"));

    EXPECT_EQ(
        CheckVatService(s(), QStringLiteral("BE"), QStringLiteral("0123456789"), &message, QStringLiteral("000002")),
        3);
    EXPECT_EQ(message, QStringLiteral("Ondernemingsnummer klant ongeldig"));

    // A member state that does not answer: five tries, each with its notice and a second's wait.
    EXPECT_EQ(
        CheckVatService(s(), QStringLiteral("BE"), QStringLiteral("0000000001"), &message, QStringLiteral("000003")),
        0);
    // The notices are never cleared, so this also shows that the three answered calls before it
    // gave none.
    EXPECT_EQ(notices,
              (QStringList {QStringLiteral("poging 1../1000"), QStringLiteral("poging 2../1000"),
                            QStringLiteral("poging 3../1000"), QStringLiteral("poging 4../1000"),
                            QStringLiteral("poging 5../1000")}));
    EXPECT_TRUE(message.contains(QStringLiteral("lidstaat is niet beschikbaar"))) << message.toStdString();

    // Incomplete data: no question, no log.
    EXPECT_EQ(CheckVatService(s(), QString(), QStringLiteral("0417497106"), &message, QStringLiteral("000004")), 1);
    EXPECT_EQ(message, QStringLiteral("Gegevens onvolledig"));

    EXPECT_EQ(logged().join(QLatin1Char('|')).toStdString(),
              (QStringList {QStringLiteral("000001 2 JD Ondernemingsnummer klant is ge"),
                            QStringLiteral("000002 3 JD Ondernemingsnummer klant ongel"),
                            QStringLiteral("000003 0 JD De dienst van de lidstaat is n")})
                  .join(QLatin1Char('|'))
                  .toStdString());
    // The same number was logged for customer 000002; with the setting off the count stays at 3.
    logOn = false;
    CheckVatService(s(), QStringLiteral("BE"), QStringLiteral("0123456789"), &message, QStringLiteral("000005"));
    EXPECT_EQ(logged().size(), 3);
}

TEST_P(VatService, WithoutTheServiceTheUserIsToldSo)
{
    // An empty address means there is no service. The code is 1, as for incomplete data, but this
    // refusal does get a log row.
    vatClient().setAddress(QString());
    QString message;
    EXPECT_EQ(
        CheckVatService(s(), QStringLiteral("BE"), QStringLiteral("0417497106"), &message, QStringLiteral("000001")),
        1);
    EXPECT_EQ(message, QString::fromUtf8("Service niet geïnstalleerd op deze pc"));
    EXPECT_EQ(logged().size(), 1);

    // An unreachable service is asked five times and reported.
    vatClient().setAddress(QStringLiteral("http://127.0.0.1:%1/checkVatService").arg(orv::testing::closedPort()));
    EXPECT_EQ(CheckVatService(s(), QStringLiteral("BE"), QStringLiteral("0417497106"), &message), 0);
    // Counts the notices of both calls, so the one without an address gave none.
    EXPECT_EQ(notices.size(), 5);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Controledienst niet bereikbaar"))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, VatService, ::testing::Values(std::string("sqlite")),
                         [](const auto& info) { return info.param; });

TEST(VatServiceRegistration, TrueOnlyWhenTheToolSucceeds)
{
    QTemporaryDir windows, program;
    const QString framework = windows.filePath(QStringLiteral("Microsoft.Net/Framework"));
    // The search starts from this variable, so a temporary folder can take the place of the
    // Windows folder and be filled step by step.
    qputenv("windir", windows.path().toLocal8Bit());
    EXPECT_FALSE(FindRegAsm());
    ASSERT_TRUE(QDir().mkpath(framework + QStringLiteral("/v2.0.50727")));
    EXPECT_FALSE(FindRegAsm());
    const QString tool = framework + QStringLiteral("/v2.0.50727/RegAsm.exe");
    auto writeTool = [&](int exitCode) {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script stores its first argument in the file "asked" beside itself and ends with the
        // chosen exit code, so the test sees what was passed and decides whether the tool
        // succeeds.
        f.write(
            QStringLiteral("#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\nexit %1\n").arg(exitCode).toUtf8());
        f.close();
        // Without the execute permission the script could not be started.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    writeTool(0);
    ASSERT_TRUE(FindRegAsm());
    EXPECT_TRUE(FindRegAsm()->endsWith(QStringLiteral("RegAsm.exe")));

    session::app().programFolder = program.path();
    EXPECT_FALSE(RegisterVatService()); // the component file is missing
    QFile component(program.filePath(QStringLiteral("VuRozEzadodi.dll")));
    // An empty file will do, because the script never opens the component.
    ASSERT_TRUE(component.open(QIODevice::WriteOnly));
    component.close();
    EXPECT_TRUE(RegisterVatService());
    QFile asked(framework + QStringLiteral("/v2.0.50727/asked"));
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    EXPECT_TRUE(asked.readAll().trimmed().endsWith("VuRozEzadodi.dll"));
    // Tool and component are both present now, so the exit code 3 alone makes the registration
    // fail.
    writeTool(3);
    EXPECT_FALSE(RegisterVatService());

    // This folder holds no tool, yet its presence is enough to make the search come back empty,
    // although the earlier tool is still there.
    ASSERT_TRUE(QDir().mkpath(framework + QStringLiteral("/v2.1")));
    EXPECT_FALSE(FindRegAsm()); // two versions: which one is not known
    qunsetenv("windir");
    EXPECT_FALSE(RegisterVatService());
}

} // namespace
