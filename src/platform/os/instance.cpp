/*
 * Keeps one copy per user and dossier by an exclusive lock on a file, and lets later copies reach
 * that copy over a local socket. Both names come from a hash of user and dossier, so copies with
 * the same pair meet without further agreement. claim takes the lock before it touches the socket,
 * and the lock alone decides who is first. notifyFirst sends one line and waits for the receipt,
 * which the first copy writes from its event loop.
 */
#include "platform/os/instance.h"

#include "platform/os/filelock.h"
#include "platform/os/paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace orv::os {

namespace {

constexpr int maxMessage = 4096;

// Copies must arrive at the same folder, or they would not see each other's lock. Without
// XDG_RUNTIME_DIR that is the temporary folder.
QString stateFolder()
{
    QString folder;
#ifndef _WIN32
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
#endif
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// Members are destroyed from the last to the first, so the server is gone before the lock is
// released and its cleanup cannot hit the socket of a new first copy.
struct SingleInstance::Impl {
    QString name;
    QString lockPath;
    QString serverName;
    LockFile lock;
    std::unique_ptr<QLocalServer> server;
    std::function<void(const QByteArray&)> handler;
};

SingleInstance::SingleInstance(const QString& user, const QString& dossier) : d(std::make_unique<Impl>())
{
    // The line break keeps the parts distinct: user "ab" with dossier "c" differs from "a" with
    // "bc". Hashing gives a name of fixed length that is valid as a file name.
    const QString key = user.trimmed().toLower() + QLatin1Char('\n') + normalizePath(dossier.trimmed()).toLower();
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    d->name = QStringLiteral("orvanda-") + QString::fromLatin1(hash);
    const QString folder = stateFolder();
    d->lockPath = folder + QLatin1Char('/') + d->name + QStringLiteral(".lock");
#ifdef _WIN32
    d->serverName = d->name; // a named pipe of this session
#else
    d->serverName = folder + QLatin1Char('/') + d->name + QStringLiteral(".sock");
#endif
}

SingleInstance::~SingleInstance()
{
    if (d->server)
        d->server->close();
}

const QString& SingleInstance::name() const
{
    return d->name;
}

bool SingleInstance::isFirst() const
{
    return d->lock.holdsWhole();
}

bool SingleInstance::claim()
{
    if (isFirst())
        return true;
    if (!d->lock.isOpen())
        d->lock.open(d->lockPath);
    if (!d->lock.lockWhole(LockMode::Exclusive))
        return false;
    // Holding the lock, any socket left behind belongs to a copy that died.
    QLocalServer::removeServer(d->serverName);
    d->server = std::make_unique<QLocalServer>();
    d->server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!d->server->listen(d->serverName)) {
        // Still the only copy; later copies just cannot reach it.
        d->server.reset();
        return true;
    }
    QLocalServer* server = d->server.get();
    Impl* impl = d.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, impl] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, impl] {
                // A line may arrive in pieces, so wait for the rest, but not once more than
                // maxMessage bytes stand without an end.
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > maxMessage)
                        socket->abort();
                    return;
                }
                const QByteArray message = socket->readLine(maxMessage).trimmed();
                // The receipt goes out before the handler runs, so a slow handler does not use up
                // the sender's timeout.
                socket->write("ok\n");
                socket->flush();
                if (impl->handler)
                    impl->handler(message);
            });
        }
    });
    return true;
}

bool SingleInstance::notifyFirst(const QByteArray& message, int timeoutMs)
{
#ifdef _WIN32
    // Lets the running copy bring its window to the front.
    AllowSetForegroundWindow(ASFW_ANY);
#endif
    // One deadline covers connecting, sending and the receipt: if connecting takes 400 of 3000 ms,
    // 2600 remain for the rest. A timeout of 0 gives false without a try.
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray line = message;
    // A line break ends the message on the other side, so those inside it become spaces.
    line.replace('\n', ' ');
    line.append('\n');
    // The first copy may have taken the lock a moment ago and not listen yet.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(d->serverName);
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
            socket.write(line);
            if (!socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))))
                return false;
            while (!socket.canReadLine()) {
                if (!socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))))
                    return false;
            }
            return socket.readLine().trimmed() == "ok";
        }
        QThread::msleep(50);
    }
    return false;
}

void SingleInstance::onMessage(std::function<void(const QByteArray&)> handler)
{
    d->handler = std::move(handler);
}

} // namespace orv::os
