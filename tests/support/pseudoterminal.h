// The device end of a pseudo-terminal pair, for tests that play a serial device byte for byte: the program
// opens the other end as its serial port.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv::test {

class PtyDevice {
public:
    PtyDevice();
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    [[nodiscard]] QString portName() const { return name_; }
    // Reads one frame up to and with `end`, waiting at most `ms`; empty on a time-out.
    QByteArray readFrame(char end, int ms);
    void write(const QByteArray& bytes);

private:
    int master_ = -1, slave_ = -1;
    QString name_;
    QByteArray pending_;
};

} // namespace orv::test
