/*
 * Keeps the traffic of a set of numbered modules: per module a store of commands and one of
 * responses, a single slot for an exclusive command and one open request. commandShell()
 * translates a four-letter code into frames and passes them to setCommand(), which finds the
 * module by the address in the text and keeps the command until readCommand() takes it. Responses
 * and request answers are fetched with getResponse() and getRequest(), and retry() puts the last
 * accepted command back.
 */
#include "devices/badge.h"

#include "devices/weighbridge.h"
#include "routines/host.h"
#include "session/sysvar.h"

namespace orv::devices {

namespace {

constexpr QChar cr = QChar(13);
const QString beepCommand = QStringLiteral(",B1105");

int settingInt(session::NumSetting s)
{
    return static_cast<int>(session::sysvar()[s].toInt());
}

QString fit20(const QString& text)
{
    return text.left(20).leftJustified(20, QLatin1Char(' '));
}

void brief(const QString& text)
{
    routines::notice(text, 0);
}

} // namespace

QString frameTime(int setting)
{
    // A setting of 1 gives "05" and 4 gives "20"; the result keeps to two digits up to a setting
    // of 19.
    return QStringLiteral("%1").arg(setting * 5, 2, 10, QLatin1Char('0'));
}

BadgeCom::BadgeCom()
{
    for (int k = 1; k <= modules; ++k)
        addresses.at(static_cast<size_t>(k)) = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
}

int BadgeCom::moduleOf(const QString& address) const
{
    for (int k = 1; k <= modules; ++k)
        if (addresses.at(static_cast<size_t>(k)) == address)
            return k;
    return 0;
}

QString BadgeCom::frame(int k, const QString& body) const
{
    // A module number that is not valid still gives a frame, with the address 00, rather than an
    // empty text.
    const QString address = valid(k) ? addresses.at(static_cast<size_t>(k)) : QStringLiteral("00");
    return QLatin1Char('*') + address + body + cr;
}

QString BadgeCom::outputFrame(int k, const QString& output, const QString& time, bool beep) const
{
    return frame(k, QStringLiteral("O0") + output + time + (beep ? beepCommand : QString()));
}

bool BadgeCom::setCommand(QString text, bool exclusive)
{
    // The address is read first because the next step may cut it off: a frame carries it after the
    // star, and a text that starts with $ loses both the $ and the address.
    const int k = moduleOf(text.mid(1, 2));
    if (text.startsWith(QLatin1Char('$')))
        text.remove(0, 3);
    if (!valid(k)) {
        const QString m = QStringLiteral("Illegal Slave Address - SetCommand Badge : ") + text;
        brief(m);
        if (log)
            log->messageAdd(m);
        return false;
    }
    Module& m = module(k);
    // A module that is offline takes the command without storing it: the caller sees success, and
    // retry() keeps the older command.
    if (m.offLine)
        return true;
    m.lastCommand = text;
    m.lastExclusive = exclusive;
    // The exclusive slot holds one command, so a second one replaces the first; the others are
    // added to the module's store.
    if (exclusive)
        m.exclusiveSlot = text;
    else
        m.commands.add(text);
    return true;
}

QString BadgeCom::readCommand(int k)
{
    return valid(k) ? module(k).commands.take() : QString();
}

QString BadgeCom::getResponse(int k)
{
    if (!valid(k)) {
        brief(QStringLiteral("Illegal Slave Address"));
        return {};
    }
    Module& m = module(k);
    // The exclusive answer is emptied as it is read, so it is handed out once.
    if (m.exclusive)
        return std::exchange(m.received, QString());
    return m.responses.take();
}

void BadgeCom::clearBuffer(int k)
{
    if (!valid(k))
        return;
    // lastCommand is left alone, so retry() can still bring it back after the buffers are emptied.
    Module& m = module(k);
    m.commands.clear();
    m.responses.clear();
    m.exclusiveSlot.clear();
    m.received.clear();
}

void BadgeCom::retry(int k)
{
    if (!valid(k)) {
        brief(QStringLiteral("Illegal Slave Address"));
        return;
    }
    Module& m = module(k);
    if (m.lastCommand.isEmpty())
        return;
    if (m.lastExclusive)
        m.exclusiveSlot = m.lastCommand;
    else
        m.commands.add(m.lastCommand);
}

bool BadgeCom::setOffline(int k)
{
    if (!valid(k)) {
        brief(QStringLiteral("Ongeldige Badgeleze (SetOffline)"));
        return false;
    }
    // Waiting commands are dropped, but the responses already stored stay.
    Module& m = module(k);
    m.commands.clear();
    m.exclusiveSlot.clear();
    m.offLine = true;
    return true;
}

bool BadgeCom::setRequest(int k, const QString& code, const QString& data1, const QString& data2)
{
    if (!valid(k)) {
        brief(QStringLiteral("Ongeldige Badgelezer (SetRequest)"));
        return false;
    }
    Request& r = module(k).request;
    // One request at a time: a code that is not empty marks the module as taken until getRequest()
    // or clearRequests() frees it.
    if (!r.code.isEmpty())
        return false;
    r = Request {code, {}, false, data1, data2};
    return true;
}

bool BadgeCom::getRequest(int k, QString& answer)
{
    if (!valid(k))
        return false;
    Request& r = module(k).request;
    if (r.code.isEmpty() || !r.answered)
        return false;
    // Copied out before clearRequests() empties the same request. When the result is false, the
    // caller's text is untouched.
    answer = r.answer;
    clearRequests(k);
    return true;
}

void BadgeCom::clearRequests(int k)
{
    if (!valid(k))
        return;
    // data1 and data2 stay until the next setRequest() replaces them; the empty code is what frees
    // the request.
    Request& r = module(k).request;
    r.code.clear();
    r.answer.clear();
    r.answered = false;
}

// INPT returns its frame without queueing it; the other known codes queue theirs and return an
// empty text. The output commands go to the module number held in the settings and ignore k. With
// port 1, a pulse setting of 4 and the default addresses, OPRT queues *01O000420,B1105 and a
// carriage return.
QString BadgeCom::commandShell(const QString& code, int k, const QString& message)
{
    using session::sv;
    const QString pulse = frameTime(settingInt(sv.timeoutpulse));
    const QString on = QStringLiteral("99");
    const QString off = QStringLiteral("00");
    const auto queue = [this](const QString& f) { setCommand(f, false); };
    const auto output = [&](session::NumSetting target, const char* out, const QString& time, bool beep) {
        queue(outputFrame(settingInt(target), QString::fromLatin1(out), time, beep));
    };
    // The opposite output is switched off before the wanted one goes on, as two separate commands;
    // red does the same the other way round.
    const auto green = [&](session::NumSetting target) {
        output(target, "002", off, true);
        output(target, "001", on, true);
    };
    const auto red = [&](session::NumSetting target) {
        output(target, "001", off, true);
        output(target, "002", on, true);
    };

    if (code == QLatin1String("INPT"))
        return frame(k, QStringLiteral("I0"));
    if (code == QLatin1String("OPRT"))
        output(sv.badgeoutport, "004", pulse, true);
    else if (code == QLatin1String("OSL1"))
        output(sv.badgeoutbarrier1, "001", pulse, true);
    else if (code == QLatin1String("SSL1"))
        output(sv.badgeoutbarrier1, "002", pulse, true);
    else if (code == QLatin1String("OSL2"))
        output(sv.badgeoutbarrier2, "001", pulse, true);
    else if (code == QLatin1String("SSL2"))
        output(sv.badgeoutbarrier2, "002", pulse, true);
    else if (code == QLatin1String("LIGR"))
        green(sv.badgeoutlightsin);
    else if (code == QLatin1String("LIRO"))
        red(sv.badgeoutlightsin);
    else if (code == QLatin1String("LINT"))
        output(sv.badgeoutlightsin, "003", off, true);
    else if (code == QLatin1String("LUGR"))
        green(sv.badgeoutlightsout);
    else if (code == QLatin1String("LURO"))
        red(sv.badgeoutlightsout);
    else if (code == QLatin1String("TNOK"))
        queue(frame(k, QStringLiteral("A60")));
    else if (code == QLatin1String("TGOK"))
        queue(frame(k, QStringLiteral("A64")));
    else if (code == QLatin1String("ZRWG"))
        output(sv.badgeoutzeroweight, "004", on, false);
    else if (code == QLatin1String("NZWG"))
        output(sv.badgeoutzeroweight, "004", off, false);
    else if (code == QLatin1String("DERR")) {
        if (!message.isEmpty())
            queue(frame(k,
                        QStringLiteral("D1") + frameTime(settingInt(sv.timeouterrbadge)) + QStringLiteral("201")
                            + fit20(message)));
    } else if (code == QLatin1String("SLOS"))
        output(sv.badgeoutload, "002", on, true);
    else if (code == QLatin1String("SLAD"))
        output(sv.badgeoutload, "003", on, true);
    else if (code == QLatin1String("CLLU"))
        output(sv.badgeoutload, "003", off, true);
    else if (code == QLatin1String("IDSP"))
        queue(frame(k, QStringLiteral("W") + fit20(session::sysvar()[sv.dspfirma])));
    else
        routines::message(QStringLiteral("Illegal Command ") + code);
    return {};
}

bool BadgeCom::noCommands(int k) const
{
    // A module number that is not valid counts as having nothing waiting. The exclusive slot and
    // its answer are not looked at.
    return !valid(k) || (module(k).commands.isEmpty() && module(k).responses.isEmpty());
}

int BadgeCom::countCommands(int k) const
{
    return valid(k) ? module(k).commands.count() : 0;
}

bool BadgeCom::inputActive(int k, int n) const
{
    if (!valid(k) || n < 1 || n > 9)
        return false;
    const QString in = module(k).inputs.trimmed();
    if (in.isEmpty())
        return false;
    // A forced input counts as active only once the module has some input state, because the test
    // for an empty text comes first.
    if (module(k).inputsForceActive.at(static_cast<size_t>(n)))
        return true;
    const qsizetype pos = in.size() - n; // 1-based position
    return pos >= 1 && in.at(pos - 1) == QLatin1Char('1');
}

} // namespace orv::devices
