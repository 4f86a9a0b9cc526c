/*
 * Dials a phone number over a serial port and hangs up by closing that port. The caption held by
 * the dialler is its state: press reads it to choose between the two, and changes it only once the
 * step has succeeded. To dial, press reduces the number to digits, opens the port if needed,
 * waits, and then writes the command.
 */
#include "masterdata/customers/dialler.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "routines/text.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QSerialPort>
#include <QTimer>

namespace orv::masterdata::customers {

QString dialDigits(const QString& phone, const QString& zone)
{
    QString digits = routines::OnlyDigits(phone);
    const qsizetype n = text::trim(zone).size();
    if (n > 0 && digits.left(n) == zone)
        digits.remove(0, n);
    return digits;
}

QByteArray dialCommand(const QString& digits, const QString& outsideLine)
{
    // With digits "1234567" and outside line " 0 " this gives "ATD0W1234567;" and the carriage
    // return.
    return "ATD" + text::toCp1252(text::trim(outsideLine)) + "W" + digits.toLatin1() + ";\r";
}

QString serialPortName(int number)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(number);
#else
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
#endif
}

namespace {

// Ends a wait at the first key.
class AnyKey : public QObject {
public:
    explicit AnyKey(QEventLoop& loop) : loop_(loop) { }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            loop_.quit();
        // The key is only observed: the base filter lets it through to the widget it was meant
        // for.
        return QObject::eventFilter(watched, e);
    }

private:
    QEventLoop& loop_;
};

void pause(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    AnyKey keys(loop);
    QCoreApplication::instance()->installEventFilter(&keys);
    // The loop is the timer's context, so a shot still pending after an early key press dies with
    // it.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::instance()->removeEventFilter(&keys);
}

} // namespace

Dialler::Dialler() : port_(std::make_unique<QSerialPort>()) { }

Dialler::~Dialler() = default;

bool Dialler::isOpen() const
{
    return port_->isOpen();
}

void Dialler::press(const QString& phone)
{
    // Hanging up comes before any look at the number, so it works even when the phone field has
    // since been emptied.
    if (caption_ == u"Opnemen") {
        port_->close();
        caption_ = QStringLiteral("Bellen");
        return;
    }
    const QString digits = dialDigits(phone, zone);
    if (digits.isEmpty())
        return;
    if (!port_->isOpen()) {
        if (portName.isEmpty())
            throw Error(ErrorKind::Invalid, QStringLiteral("Geen seriële poort voor de modem ingesteld"));
        port_->setPortName(portName);
        if (!port_->open(QIODevice::ReadWrite))
            throw Error(ErrorKind::Io, QStringLiteral("Poort %1: %2").arg(portName, port_->errorString()));
        pause(waitMs);
    }
    const QByteArray command = dialCommand(digits, outsideLine);
    if (port_->write(command) != command.size() || !port_->waitForBytesWritten(2000)) {
        // The error text is taken before the port closes, as closing can reset it.
        const QString why = port_->errorString();
        port_->close();
        throw Error(ErrorKind::Io, QStringLiteral("Poort %1: %2").arg(portName, why));
    }
    caption_ = QStringLiteral("Opnemen");
}

} // namespace orv::masterdata::customers
