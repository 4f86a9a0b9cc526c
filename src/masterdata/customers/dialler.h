// Dialling a customer's phone number through a modem on a serial port: the button "Bellen" sends the
// dial command of the number and becomes "Opnemen", which closes the port again.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

namespace orv::masterdata::customers {

// The digits of the number, without the own zone when the digits begin with it: the zone setting is
// compared as it stands with as many leading digits as it has characters without surrounding blanks (so
// a setting with blanks around it matches no number); an empty setting drops nothing.
QString dialDigits(const QString& phone, const QString& zone);
// The modem's dial command: "ATD", the outside-line prefix without surrounding blanks, "W" (wait for the
// next dial tone), the digits, ";" (back to command state) and a carriage return.
QByteArray dialCommand(const QString& digits, const QString& outsideLine);
// The serial port of a port number: COM1, COM2 ... on Windows, /dev/ttyS0, /dev/ttyS1 ... elsewhere.
QString serialPortName(int number);

class Dialler {
public:
    Dialler();
    ~Dialler();

    QString portName; // the port of the modem; empty: from the setting's port number
    int waitMs = 1000; // the pause after opening the port; a key press ends it early
    QString zone, outsideLine;

    [[nodiscard]] const QString& caption() const { return caption_; }
    // The button: under "Bellen" dials the number (nothing is sent when it has no digits), under
    // "Opnemen" closes the port. A port that cannot be opened or written throws an Error.
    void press(const QString& phone);
    [[nodiscard]] bool isOpen() const;

private:
    std::unique_ptr<QSerialPort> port_;
    QString caption_ = QStringLiteral("Bellen");
};

} // namespace orv::masterdata::customers
