// One running copy of the program per user and dossier.
//
// The first copy holds a lock (gone when it ends, even by a crash) and listens on a local socket; a later copy
// fails to take the lock, sends the first one a message ("raise": come to the front) and ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace orv::os {

class SingleInstance {
public:
    // `user` and `dossier` together name what may run once; the dossier's letter case and separators do not count.
    SingleInstance(const QString& user, const QString& dossier);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the place of the running copy: true when no other copy runs. The first copy then answers later
    // copies from the event loop of this thread. Taking it again while held returns true.
    bool claim();
    [[nodiscard]] bool isFirst() const;
    // From a later copy: hands `message` to the running copy and waits for its receipt.
    // False when no copy answers in time.
    bool notifyFirst(const QByteArray& message = QByteArrayLiteral("raise"), int timeoutMs = 3000);
    // What the first copy does with a message of a later copy (called in the event loop).
    void onMessage(std::function<void(const QByteArray&)> handler);

    // The name of the lock and the socket, for messages and tests.
    [[nodiscard]] const QString& name() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace orv::os
