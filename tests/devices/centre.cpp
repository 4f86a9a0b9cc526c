/*
 * Plays both ends of the serial lines: simulated modules and indicators work out replies, and the
 * centre polls them and passes the results to BadgeCom and Weighbridge. A poll goes through
 * exchange, which writes a frame to the port, runs a callback that lets the simulated device read
 * and answer it, and then collects the reply, all in one thread. Missed answers are counted in
 * misses_, under k for modules and 100 + k for indicators. Devices must be attached before poll
 * has anything to talk to.
 */
#include "devices/centre.h"

#include <QElapsedTimer>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace orv::test {

// --- simulated devices ---

QByteArray SimulatedModules::answer(const QByteArray& frame)
{
    // Recorded before the checks, so frames sent to a silent module can be seen too.
    received.append(frame);
    if (frame.size() < 4 || frame.at(0) != '*')
        return {};
    const QByteArray address = frame.mid(1, 2);
    const int k = address.toInt();
    if (silent.contains(k))
        return {};
    // Removing the entry makes the garbling last for one answer. The character after the address
    // is none of the kinds pollModule accepts.
    if (garble.remove(k))
        return "*" + address + "\x7f??\r";
    // Drops the star, the two address digits and the closing byte: "*03O000405,B1105\r" leaves
    // "O000405,B1105".
    const QByteArray body = frame.mid(3, frame.size() - 4);
    QByteArray reply = "*" + address;
    switch (body.isEmpty() ? ' ' : body.at(0)) {
    case 'I':
        // take removes the badge, so it is reported to one query only.
        if (presented.contains(k))
            reply += "B" + presented.take(k).toLatin1();
        else
            reply += "I00000";
        break;
    case 'O':
        // From "O000405,B1105" this stores "05" under output "004"; a later frame for the same
        // output replaces it.
        outputs[k][QString::fromLatin1(body.mid(2, 3))] = QString::fromLatin1(body.mid(5, 2));
        reply += "K";
        break;
    case 'D':
        // The text follows seven characters of command and position, as in "D110201Badge"; padding
        // blanks are trimmed.
        display[k] = QString::fromLatin1(body.mid(7)).trimmed();
        reply += "K";
        break;
    case 'A':
    case 'W':
        reply += "K";
        break;
    default:
        reply += "E";
        break;
    }
    return reply + "\r";
}

namespace {

// Adds up the bytes written as hex pairs and returns the two's complement of the low byte. For
// "010100000020" the sum is 0x22, which gives "DE".
QByteArray lrc(const QByteArray& hex)
{
    int sum = 0;
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        sum += hex.mid(i, 2).toInt(nullptr, 16);
    return QByteArray::number((-sum) & 0xff, 16).rightJustified(2, '0').toUpper();
}

QByteArray modbus(const QByteArray& body)
{
    return ":" + body + lrc(body) + "\r\n";
}

bool lrcOk(const QByteArray& frame)
{
    if (frame.size() < 5 || frame.at(0) != ':' || !frame.endsWith("\r\n"))
        return false;
    // Five characters are not body: the colon, two checksum digits and the line end.
    const QByteArray body = frame.mid(1, frame.size() - 5);
    return lrc(body) == frame.mid(frame.size() - 4, 2).toUpper();
}

} // namespace

QByteArray SimulatedIndicator::answer(const QByteArray& frame)
{
    received.append(frame);
    if (silent || !lrcOk(frame))
        return {};
    const QByteArray fn = frame.mid(3, 2);
    QByteArray body = address.toLatin1() + fn;
    if (fn == "01") {
        QByteArray bytes(4, '\0');
        // Coils count from 1 and must not pass 32, as there are four bytes. Coil 10 sets bit 1 of
        // the second byte, giving "00020000".
        for (const int c : coilsOn)
            bytes[(c - 1) / 8] = static_cast<char>(bytes[(c - 1) / 8] | (1 << ((c - 1) % 8)));
        body += "04" + bytes.toHex().toUpper();
    } else if (fn == "03") {
        // The high word goes first: a weight of 70000 is 0x11170 and is sent as "00011170".
        // Masking each word lets a negative weight go out as 32-bit two's complement.
        body += "04" + QByteArray::number((weight >> 16) & 0xffff, 16).rightJustified(4, '0').toUpper()
            + QByteArray::number(weight & 0xffff, 16).rightJustified(4, '0').toUpper();
    } else
        body = frame.mid(1, frame.size() - 5); // a write is echoed
    return modbus(body);
}

// --- the centre ---

SimulatedCentre::SimulatedCentre(devices::BadgeCom& badge, devices::Weighbridge& gse) : badge_(badge), gse_(gse) { }

SimulatedCentre::~SimulatedCentre() = default;

namespace {

std::unique_ptr<QSerialPort> openPort(const QString& name)
{
    auto port = std::make_unique<QSerialPort>(name);
    port->setBaudRate(QSerialPort::Baud9600);
    if (!port->open(QIODevice::ReadWrite))
        throw std::runtime_error("serial port does not open");
    return port;
}

} // namespace

void SimulatedCentre::attachModules(PtyDevice& bus, SimulatedModules& modules)
{
    // The port is owned here, but the device and the simulation are only pointed to and must
    // outlive the polling.
    bus_ = openPort(bus.portName());
    busDevice_ = &bus;
    modules_ = &modules;
}

void SimulatedCentre::attachIndicator(int k, PtyDevice& line, SimulatedIndicator& indicator)
{
    lines_[k] = Line {openPort(line.portName()), &line, &indicator};
}

bool SimulatedCentre::exchange(QSerialPort& port, const QByteArray& frame, QByteArray& answer, char end,
                               const std::function<void()>& device)
{
    // Throws away bytes of an earlier answer that came too late, which would otherwise be taken
    // for the answer to this frame.
    port.readAll();
    port.write(frame);
    port.waitForBytesWritten(answerMs);
    // Runs in the same thread, so the frame must have been written before it and the reply can be
    // awaited only after it.
    device();
    answer.clear();
    QElapsedTimer t;
    t.start();
    while (!answer.contains(end) && t.elapsed() < answerMs) {
        if (port.waitForReadyRead(static_cast<int>(answerMs - t.elapsed())))
            answer += port.readAll();
    }
    return answer.contains(end);
}

// Off-line devices are skipped, and nothing in this class puts them back on-line.
void SimulatedCentre::poll()
{
    if (bus_)
        for (int k = 1; k <= devices::BadgeCom::modules; ++k)
            if (!badge_.module(k).offLine)
                pollModule(k);
    for (auto& [k, line] : lines_)
        if (!gse_.indicator(k).offLine)
            pollIndicator(k);
}

void SimulatedCentre::pollModule(int k)
{
    devices::BadgeCom::Module& m = badge_.module(k);
    // A display clear asked by a weighing start is carried out at once.
    if (m.request.code == QLatin1String("CLR") && !m.request.answered) {
        m.request.answer = QStringLiteral("OK");
        m.request.answered = true;
    }
    QString frame;
    bool command = true;
    // An exclusive frame goes ahead of the queue. The flag is kept because the slot is already
    // empty when the answer has to be stored.
    if (!m.exclusiveSlot.isEmpty()) {
        frame = std::exchange(m.exclusiveSlot, QString());
        m.exclusive = true;
    } else {
        m.exclusive = false;
        frame = badge_.readCommand(k);
    }
    if (frame.isEmpty()) {
        frame = badge_.commandShell(QStringLiteral("INPT"), k);
        command = false;
    }
    QByteArray answer;
    const QByteArray bytes = frame.toLatin1();
    const bool answered = exchange(*bus_, bytes, answer, '\r', [this] {
        const QByteArray got = busDevice_->readFrame('\r', answerMs);
        const QByteArray reply = modules_->answer(got);
        // Without a reply nothing is written, and the centre sees the silence as a time-out.
        if (!reply.isEmpty())
            busDevice_->write(reply);
    });
    const QByteArray head = "*" + badge_.addresses.at(static_cast<size_t>(k)).toLatin1();
    // The length is tested before the fourth character is read. Comparing the head rejects an
    // answer from another module.
    const bool wellFormed
        = answered && answer.startsWith(head) && answer.size() >= 5 && QByteArrayLiteral("IBKE").contains(answer.at(3));
    if (!wellFormed) {
        if (answered)
            faults << QStringLiteral("Module %1: onleesbaar antwoord").arg(k);
        // Both silence and a garbled answer count, and a good answer sets the count back to 0.
        // After a first miss a command is put back for the next round; an input query is not,
        // since it is made anew.
        if (++misses_[k] >= 2) {
            badge_.setOffline(k);
            faults << QStringLiteral("Module %1 off-line").arg(k);
        } else if (command)
            badge_.retry(k);
        return;
    }
    misses_[k] = 0;
    const QString text = QString::fromLatin1(answer.left(answer.indexOf('\r')));
    const QChar kind = text.at(3);
    // For "*02I00000" the inputs become "00000". Replies to commands go to received or to
    // responses, depending on where the frame came from.
    if (!command && kind == QLatin1Char('I'))
        m.inputs = text.mid(4);
    else if (!command && kind == QLatin1Char('B'))
        handleBadge(k, text.mid(4));
    else if (m.exclusive)
        m.received = text;
    else
        m.responses.add(text);
}

void SimulatedCentre::handleBadge(int k, const QString& badge)
{
    // Reader 1 stands at the entry, reader 2 at the exit; both serve indicator 1.
    QString reason;
    // On refusal the reader shows the reason, or a fixed text when none was given.
    if (!gse_.badgeOk(badge, 1, reason)) {
        badge_.commandShell(QStringLiteral("TNOK"), k);
        badge_.commandShell(QStringLiteral("DERR"), k, reason.isEmpty() ? QStringLiteral("Badge onbekend") : reason);
        return;
    }
    gse_.cyclus(1, QStringLiteral("BD%1").arg(k), 1, k == 1 ? QStringLiteral("I") : QStringLiteral("U"), badge);
    // These calls only queue frames. A module gets one frame per round and is asked for its inputs
    // only when its queue is empty, so a next badge at this reader waits until its frames are
    // sent.
    badge_.commandShell(QStringLiteral("TGOK"), k);
    badge_.commandShell(k == 1 ? QStringLiteral("OSL1") : QStringLiteral("OSL2"), k);
    badge_.commandShell(QStringLiteral("LIRO"), k);
}

void SimulatedCentre::pollIndicator(int k)
{
    Line& line = lines_.at(k);
    const QByteArray address = gse_.addresses.at(static_cast<size_t>(k)).toLatin1();
    const auto ask = [&](const QByteArray& frame, QByteArray& answer) {
        const bool ok = exchange(*line.port, frame, answer, '\n', [&] {
            const QByteArray got = line.device->readFrame('\n', answerMs);
            const QByteArray reply = line.sim->answer(got);
            if (!reply.isEmpty())
                line.device->write(reply);
        });
        if (!ok) {
            // A failed command does not end the round, so the coil read after it can bring the
            // second miss at once.
            if (++misses_[100 + k] >= 2) {
                gse_.setOffline(k);
                gse_.shutdown(k);
                faults << QStringLiteral("Aanduider %1 off-line").arg(k);
            }
            return false;
        }
        // Reset before the checksum is tested: unlike with modules, an unreadable answer does not
        // count towards going off-line.
        misses_[100 + k] = 0;
        if (!lrcOk(answer)) {
            faults << QStringLiteral("Aanduider %1: onleesbaar antwoord").arg(k);
            return false;
        }
        return true;
    };
    QByteArray answer;
    const QString command = gse_.readCommand(k);
    // Sent as it is, so the command must already carry its colon, checksum and line end.
    if (!command.isEmpty() && ask(command.toLatin1(), answer))
        gse_.indicator(k).responses.add(QString::fromLatin1(answer.trimmed()));
    // Reads hex 20, so 32, coils from the first on, matching the four bytes the simulation sends.
    if (!ask(modbus(address + "0100000020"), answer))
        return;
    gse_.decodeCoils(k, QString::fromLatin1(answer));
    if (!ask(modbus(address + "0300000002"), answer))
        return;
    devices::Weighbridge::Indicator& ind = gse_.indicator(k);
    // The registers' digits start after the colon, address, function and byte count, seven
    // characters in all. Both must be stored before registerValue joins them: 1 and 4464 make
    // 70000.
    ind.registers.at(1) = static_cast<quint16>(answer.mid(7, 4).toInt(nullptr, 16));
    ind.registers.at(2) = static_cast<quint16>(answer.mid(11, 4).toInt(nullptr, 16));
    const auto value = gse_.registerValue(k, QStringLiteral("40001"), QStringLiteral("int32"));
    ind.weightStatus = gse_.stable(k) ? QStringLiteral("S") : QStringLiteral("U");
    ind.weight = value ? static_cast<double>(std::get<qint64>(*value)) : 0;
    gse_.writeWeight(k, ind.weight);
    // A ticket for the indicator's printer is sent with the next poll.
    if (ind.request.code == QLatin1String("PRT") && !ind.request.answered) {
        // Noted directly in the simulation's list without passing over the line. It is reached
        // only after both reads succeeded; otherwise the request stays open.
        line.sim->received.append("PRT:" + ind.request.data1.toLatin1());
        ind.request.answer = QStringLiteral("OK");
        ind.request.answered = true;
    }
}

} // namespace orv::test
