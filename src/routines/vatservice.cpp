#include "routines/vatservice.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/os/process.h"
#include "routines/host.h"
#include "routines/scoped.h"
#include "schema/logs.h"
#include "session/app.h"

#include <QDir>
#include <QFileInfo>

namespace orv::routines {

namespace {

std::function<net::VatCheck(const QString&, const QString&)>& asker()
{
    static std::function<net::VatCheck(const QString&, const QString&)> a;
    return a;
}

constexpr int tries = 5;
const char* const componentFile = "VuRozEzadodi.dll";

QString orUnknown(const std::optional<QString>& text)
{
    return text ? text::trim(*text) : QStringLiteral("Onbekend");
}

void logCheck(data::DataSession& session, const QString& customer, int status, const QString& message)
{
    using schema::log_controle_btwnummers;
    PrivateArea a(session, log_controle_btwnummers);
    data::Record row(log_controle_btwnummers);
    row.set(log_controle_btwnummers.lcb_klant, customer);
    row.set(log_controle_btwnummers.lcb_datum, clock::now());
    row.set(log_controle_btwnummers.lcb_user, session::app().user);
    row.set(log_controle_btwnummers.lcb_status, Decimal(status));
    row.set(log_controle_btwnummers.lcb_melding, message);
    a->appendRecord(row);
}

} // namespace

net::VatCheckClient& vatClient()
{
    static net::VatCheckClient client;
    return client;
}

void setVatAsker(std::function<net::VatCheck(const QString& country, const QString& number)> a)
{
    asker() = std::move(a);
}

int CheckVatService(data::DataSession& session, const QString& country, const QString& number, QString* message,
                    const QString& customer)
{
    QString text;
    int status = net::VatCheck::NotChecked;
    if (text::trim(country).isEmpty() || text::trim(number).isEmpty()) {
        if (message)
            *message = QStringLiteral("Gegevens onvolledig");
        return status;
    }
    const bool installed = asker() || !vatClient().address().trimmed().isEmpty();
    if (installed) {
        net::VatCheck answer;
        for (int attempt = 1; attempt <= tries; ++attempt) {
            answer = asker() ? asker()(country, number) : vatClient().check(country, number);
            status = answer.status;
            if (status > 0)
                break;
            notice(QStringLiteral("poging %1..").arg(attempt), 1000);
        }
        if (status == net::VatCheck::Valid)
            text = QStringLiteral("Ondernemingsnummer klant is geldig : \r\n\r\n") + orUnknown(answer.name)
                + QStringLiteral("\r\n") + orUnknown(answer.address);
        else if (status > net::VatCheck::Valid)
            text = QStringLiteral("Ondernemingsnummer klant ongeldig");
        else
            text = answer.errorMessage;
    } else {
        text = QString::fromUtf8("Service niet geïnstalleerd op deze pc");
        RegisterVatService();
    }
    if (!text::trim(customer).isEmpty() && setting(QStringLiteral("optie_vatservice_log")).logical())
        logCheck(session, customer, status, text);
    if (message)
        *message = text;
    return status;
}

int CheckVatService(const QString& country, const QString& number, QString* message, const QString& customer)
{
    return CheckVatService(defaultSession(), country, number, message, customer);
}

std::optional<QString> FindRegAsm()
{
    const QString windows = qEnvironmentVariable("windir");
    if (windows.isEmpty())
        return std::nullopt;
    const QDir framework(QDir(QDir::fromNativeSeparators(windows)).filePath(QStringLiteral("Microsoft.Net/Framework")));
    const QStringList versions = framework.entryList({QStringLiteral("v2.*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    if (versions.size() != 1)
        return std::nullopt;
    const QFileInfo tool(QDir(framework.filePath(versions.front())).filePath(QStringLiteral("RegAsm.exe")));
    if (!tool.isFile())
        return std::nullopt;
    return QDir::toNativeSeparators(tool.absoluteFilePath());
}

bool RegisterVatService()
{
    const auto tool = FindRegAsm();
    if (!tool)
        return false;
    const QFileInfo component(QDir(session::app().programFolder).filePath(QString::fromLatin1(componentFile)));
    if (!component.isFile())
        return false;
    return os::runProgram(*tool, {QDir::toNativeSeparators(component.absoluteFilePath())}) == 0;
}

} // namespace orv::routines
