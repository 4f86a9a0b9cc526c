/*
 * Opens a pseudo-terminal pair and plays the device on its master side, while the program under
 * test opens the slave side by name. Incoming bytes collect in a buffer from which readFrame cuts
 * whole frames.
 */
#include "pseudoterminal.h"

#include <QElapsedTimer>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace orv::test {

PtyDevice::PtyDevice()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    name_ = QString::fromLocal8Bit(ptsname(master_));
    // Keep the line open between the centre's opens, and raw: CR stays CR.
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    termios t {};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    // Without blocking, a read can't hang past the time limit; the waiting is done in poll.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyDevice::~PtyDevice()
{
    ::close(slave_);
    ::close(master_);
}

QByteArray PtyDevice::readFrame(char end, int ms)
{
    QElapsedTimer t;
    t.start();
    while (true) {
        // The buffer is searched before the clock is checked, so a frame already received is
        // returned even with a limit of 0. Bytes after the end character stay for the next call.
        const qsizetype at = pending_.indexOf(end);
        if (at >= 0) {
            QByteArray frame = pending_.left(at + 1);
            pending_.remove(0, at + 1);
            return frame;
        }
        const int left = ms - static_cast<int>(t.elapsed());
        if (left <= 0)
            return {};
        pollfd p {master_, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0)
            pending_.append(buf, n);
    }
}

void PtyDevice::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // One write may take only part of the bytes; the loop goes on from there.
        const ssize_t n = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0)
            done += n;
    }
}

} // namespace orv::test
