/*
 * Runs the helper processes behind the network tests. The constructor starts a script, blocks
 * until it prints its port and keeps that number; the destructor kills the process. A failure to
 * start is recorded as a test failure and leaves the port at or below 0 rather than throwing. The
 * certificate comes from the openssl program and is shared by all callers in the test program.
 */
#include "servers.h"

#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace orv::testing {

namespace {

const char* const python = "/usr/bin/python3";

} // namespace

PythonServer::PythonServer(const QString& script, const QStringList& arguments, bool withDir)
{
    QStringList args {QStringLiteral(ORV_NET_FIXTURES "/") + script};
    if (withDir)
        args << dir_.path();
    args << arguments;
    // Set before the start, and kept apart from standard output, which has to begin with the port
    // line.
    process_.setStandardErrorFile(dir_.filePath(QStringLiteral("server.log")));
    process_.start(QString::fromLatin1(python), args);
    if (!process_.waitForStarted(5000)) {
        ADD_FAILURE() << "cannot start " << script.toStdString();
        // port_ keeps its initial 0 here.
        return;
    }
    // Waits for a complete line, since the output may arrive in pieces. The loop also ends when
    // ten seconds bring nothing new or the process exits.
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) { }
    // Empty or non-numeric output converts to 0, which the next check reports together with the
    // server's log.
    port_ = process_.readLine().trimmed().toInt();
    if (port_ <= 0)
        ADD_FAILURE() << script.toStdString() << " did not start: " << log().toStdString();
}

PythonServer::~PythonServer()
{
    // Runs before the members are destroyed, so the server is gone before its work folder is
    // removed.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString PythonServer::log() const
{
    QFile f(dir_.filePath(QStringLiteral("server.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const Certificate& loopbackCertificate()
{
    // Static, because the folder is deleted with its object and the returned paths must stay valid
    // until the program ends.
    static QTemporaryDir dir;
    // The initialiser runs once, on the first call; later calls get the same paths without running
    // openssl again.
    static const Certificate made = [] {
        Certificate c {dir.filePath(QStringLiteral("cert.pem")), dir.filePath(QStringLiteral("key.pem"))};
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), c.key, QStringLiteral("-out"), c.cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
            ADD_FAILURE() << "openssl: " << openssl.readAll().toStdString();
        return c;
    }();
    return made;
}

int closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free one.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when `probe` goes
}

} // namespace orv::testing
