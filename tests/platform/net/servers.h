// Loopback servers in Python for the network tests: each binds a free port on 127.0.0.1, tells it on its
// first output line, and is killed when the fixture ends.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace orv::testing {

class PythonServer {
public:
    // Runs fixtures/<script> with the arguments; the work folder (dir()) comes first when `withDir` is set.
    PythonServer(const QString& script, const QStringList& arguments, bool withDir = true);
    ~PythonServer();
    PythonServer(const PythonServer&) = delete;
    PythonServer& operator=(const PythonServer&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] QString dir() const { return dir_.path(); }
    // What the server wrote on its error output, for failure messages.
    [[nodiscard]] QString log() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 and localhost, made once per test program.
struct Certificate {
    QString cert;
    QString key;
};
const Certificate& loopbackCertificate();

// A port on which nothing listens.
int closedPort();

} // namespace orv::testing
