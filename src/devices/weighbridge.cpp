/*
 * Keeps, for each weighbridge indicator and touch display, the queues, pending request, coils,
 * registers and weighing cycle that callers and the device side exchange. Commands go in through
 * setCommand() and are taken out by the read methods; answers come back through the response
 * queues and decodeCoils(), whose coils the signal methods consult. On a weighing network the role
 * decides the path: a server publishes weights, status and coils in a table or in files, and a
 * client reads those and leaves its commands in a table. Small signal files are rewritten after a
 * change in the shared tables.
 */
#include "devices/weighbridge.h"

#include "devices/badge.h"
#include "platform/data/area.h"
#include "platform/data/session.h"
#include "routines/host.h"
#include "routines/translation.h"
#include "schema/devices.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <cmath>

namespace orv::devices {

using session::sv;

namespace {

void brief(const QString& text)
{
    routines::notice(text, 0);
}

// In these modes a second character stands before the address, so setCommand() reads the address
// from positions 2 and 3 instead of 1 and 2.
bool isExclusiveMode(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('&') || c == QLatin1Char('@');
}

int setting(session::NumSetting s)
{
    return static_cast<int>(session::sysvar()[s].toInt());
}

// An empty text or one starting with "$" counts as not translated and gives the fallback.
QString translated(const QString& language, const QString& key, const QString& fallback)
{
    const QString t = routines::KiesTaal(language, key, true, fallback);
    return t.isEmpty() || t.startsWith(QLatin1Char('$')) ? fallback : t;
}

} // namespace

Weighbridge::Weighbridge(data::DataSession* session) : session_(session)
{
    // Indicators are numbered from 1, with two-digit addresses "01", "02" and so on; indicatorOf()
    // uses 0 for an address that is not found.
    for (int k = 1; k <= units; ++k)
        addresses.at(static_cast<size_t>(k)) = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
    messages_.reserve(maxMessages);
    // The role is taken from the settings here, when the object is built; values other than 2 and
    // 3 leave the default role.
    switch (setting(sv.weegnetwerk_type)) {
    case 2:
        role_ = Role::Server;
        break;
    case 3:
        role_ = Role::Client;
        break;
    default:
        break;
    }
}

int Weighbridge::indicatorOf(const QString& address) const
{
    for (int k = 1; k <= units; ++k)
        if (addresses.at(static_cast<size_t>(k)) == address)
            return k;
    return 0;
}

// Opens a table under its alias once and hands the same area out afterwards. Callers share its
// record position, so each starts with goTop() or a seek. session_ must not be null here; the
// callers test it first.
data::WorkArea& Weighbridge::area(const data::TableDef& table, const char* alias)
{
    const QString name = QString::fromLatin1(alias);
    if (auto* open = dynamic_cast<data::WorkArea*>(session_->find(name)))
        return *open;
    // The object's own areas leave the caller's selected area as it was.
    const data::Area* before = session_->current();
    const QString selected = before ? before->alias() : QString();
    data::WorkArea& a = session_->open(table, name);
    if (!selected.isEmpty())
        session_->select(selected);
    return a;
}

// --- indicator queues ---

bool Weighbridge::setCommand(const QString& text, bool exclusive, bool serverSupport)
{
    if (text.isEmpty())
        return false;
    if (text.mid(1, 2) == QLatin1String("99"))
        return true;
    const bool mode = isExclusiveMode(text.at(0));
    const int k = indicatorOf(mode ? text.mid(2, 2) : text.mid(1, 2));
    const Role r = role();
    if (serverSupport && valid(k)) {
        if (r == Role::Client) {
            handToServer(k, text);
            return true;
        }
        if (r == Role::Server)
            mirrorRegisters(k, text);
    }
    QString stored = text;
    // A "$" command is stored without its address, as its queue already belongs to the indicator:
    // "$01ABC" becomes "$ABC".
    if (text.at(0) == QLatin1Char('$'))
        stored = QLatin1Char('$') + text.mid(3);
    // Switches an internal coil without sending anything: "*01+257" sets internal coil 257 - 256 =
    // 1 of indicator 01, and any sign but "+" clears it. The new state shows in getCoil() after
    // decodeCoils() has next copied the internal coils.
    if (text.at(0) == QLatin1Char('*')) {
        if (!valid(k))
            return false;
        // A text too short to hold a number gives -256 here, so the range test fails before
        // text.at(3) is read.
        const int coil = text.mid(4).trimmed().toInt() - 256;
        // Only the internal coils can be set this way; any other number changes nothing.
        if (coil >= 1 && coil <= internalCoils)
            indicator(k).internal.at(static_cast<size_t>(coil)) = text.at(3) == QLatin1Char('+');
        return true;
    }
    if (!valid(k)) {
        brief(QStringLiteral("Illegal Slave Address - SetCommand GSE ->") + text);
        return false;
    }
    Indicator& ind = indicator(k);
    if (ind.offLine)
        return true;
    // The slot holds one command, so a second exclusive command replaces the first; the ordinary
    // queue keeps them in order.
    if (exclusive)
        ind.exclusiveSlot = stored;
    else
        ind.commands.add(stored);
    return true;
}

QString Weighbridge::readCommand(int k)
{
    if (!valid(k))
        return {};
    Indicator& ind = indicator(k);
    // Commands left for an offline indicator are thrown away at the reading side too, so they
    // cannot be sent late.
    if (ind.offLine) {
        ind.commands.clear();
        ind.exclusiveSlot.clear();
        return {};
    }
    return ind.commands.take();
}

// Takes the first entry that starts with "#", "$" or "&" out of the queue, ahead of ordinary
// commands before it. The queue is emptied and rebuilt, so the others keep their order: "A",
// "#01x", "$y" returns "#01x" and leaves "A", "$y".
QString Weighbridge::readCommandExclusive(int k)
{
    if (!valid(k))
        return {};
    Indicator& ind = indicator(k);
    if (ind.offLine) {
        ind.commands.clear();
        ind.exclusiveSlot.clear();
        return {};
    }
    TextQueue rest;
    QString found;
    while (!ind.commands.isEmpty()) {
        const QString e = ind.commands.take();
        const bool pick = !e.isEmpty() && found.isEmpty()
            && (e.at(0) == QLatin1Char('#') || e.at(0) == QLatin1Char('$') || e.at(0) == QLatin1Char('&'));
        if (pick)
            found = e;
        else
            rest.add(e);
    }
    ind.commands = rest;
    return found;
}

QString Weighbridge::getResponse(int k)
{
    if (!valid(k)) {
        brief(QStringLiteral("Illegal Slave Address - GetResponse GSE"));
        return {};
    }
    // In exclusive mode the answer is in received, which is emptied by the read, so an answer is
    // handed out once in both modes.
    Indicator& ind = indicator(k);
    if (ind.exclusive)
        return std::exchange(ind.received, QString());
    return ind.responses.take();
}

int Weighbridge::countCommands(int k)
{
    if (!valid(k))
        return 0;
    // A client's commands wait in the shared table until they are dealt with there, so its local
    // queue would not show them.
    if (role() != Role::Client || !session_)
        return indicator(k).commands.count();
    int n = 0;
    data::WorkArea& a = area(schema::weeg_commando, "gse_weeg_commando");
    for (a.goTop(); !a.eof(); a.skip())
        if (a[schema::weeg_commando.wc_aanduider].toInt() == k)
            ++n;
    return n;
}

// Drops commands and answers alike, but leaves a pending request and the offline state as they
// are.
void Weighbridge::clearBuffer(int k)
{
    if (!valid(k))
        return;
    Indicator& ind = indicator(k);
    ind.commands.clear();
    ind.exclusiveSlot.clear();
    ind.responses.clear();
    ind.received.clear();
    messageAdd(QStringLiteral("GSE Clear buffer"));
}

// Answers already received stay readable; from here on setCommand() accepts commands for this
// indicator without storing them.
bool Weighbridge::setOffline(int k)
{
    if (!valid(k)) {
        brief(QStringLiteral("Ongeldige aanduider (SetOffline) ") + QString::number(k));
        return false;
    }
    Indicator& ind = indicator(k);
    ind.commands.clear();
    ind.exclusiveSlot.clear();
    ind.offLine = true;
    return true;
}

// --- requests ---

bool Weighbridge::setRequest(int k, const QString& code, const QString& d1, const QString& d2, const QString& d3,
                             const QString& d4)
{
    if (!valid(k)) {
        routines::message(QStringLiteral("Ongeldige aanduider"));
        return false;
    }
    // An indicator has one request at a time, and a non-empty code marks the place as taken. It
    // comes free through getRequest(), once answered, or clearRequest(); until then a new request
    // is refused.
    Request& r = indicator(k).request;
    if (!r.code.isEmpty()) {
        brief(QStringLiteral("Waiting for request ") + r.code);
        return false;
    }
    r = Request {code, {}, false, d1, d2, d3, d4};
    return true;
}

// Polled by the one who asked: false means no answer yet and leaves the outputs untouched. The
// second and third answers come from data1 and data2, the fields that carried the request's own
// data. The values are copied out before clearRequest() wipes them.
bool Weighbridge::getRequest(int k, QString& answer, QString& answer2, QString& answer3)
{
    if (!valid(k))
        return false;
    Request& r = indicator(k).request;
    if (r.code.isEmpty() || !r.answered)
        return false;
    answer = r.answer;
    answer2 = r.data1;
    answer3 = r.data2;
    clearRequest(k);
    return true;
}

void Weighbridge::clearRequest(int k)
{
    if (valid(k))
        indicator(k).request = Request {};
}

// --- touch displays ---

bool Weighbridge::setCommandTs(const QString& text, bool exclusive)
{
    if (text.isEmpty())
        return false;
    const int t = displayOf ? displayOf(text.at(0)) : 0;
    if (!valid(t)) {
        brief(QStringLiteral("Illegal Slave Address - SetCommand TS ->") + text);
        return false;
    }
    Display& d = display(t);
    if (d.offLine)
        return true;
    if (exclusive)
        d.exclusiveSlot = text;
    else
        d.commands.add(text);
    return true;
}

QString Weighbridge::readCommandTs(int t)
{
    if (!valid(t))
        return {};
    Display& d = display(t);
    if (d.offLine) {
        d.commands.clear();
        d.exclusiveSlot.clear();
        return {};
    }
    return d.commands.take();
}

QString Weighbridge::tsGetResponse(int t)
{
    if (!valid(t)) {
        brief(QStringLiteral("Illegal Slave Address - GetResponse TouchDisplay"));
        return {};
    }
    return display(t).responses.take();
}

bool Weighbridge::tsSetOffline(int t)
{
    if (!valid(t)) {
        brief(QStringLiteral("Ongeldige TouchDisplay (SetOffline)"));
        return false;
    }
    Display& d = display(t);
    d.commands.clear();
    d.exclusiveSlot.clear();
    d.offLine = true;
    return true;
}

int Weighbridge::tsCountCommands(int t) const
{
    return valid(t) ? disp_.at(static_cast<size_t>(t)).commands.count() : 0;
}

// --- message log ---

void Weighbridge::messageAdd(const QString& text)
{
    // A full log drops new messages instead of overwriting old ones. When messagecount is below
    // the number stored, existing slots are reused first.
    if (messagecount >= maxMessages)
        return;
    const Message m {clock(), text};
    if (static_cast<size_t>(messagecount) < messages_.size())
        messages_[static_cast<size_t>(messagecount)] = m;
    else
        messages_.push_back(m);
    ++messagecount;
}

// --- coils and registers ---

void Weighbridge::decodeCoils(int k, const QString& answer, bool force)
{
    if (!valid(k))
        return;
    Indicator& ind = indicator(k);
    std::fill(ind.coils.begin() + 1, ind.coils.begin() + 257, false);
    // With followDisplay the answer is a plain number rather than a coil message, and it can set
    // nothing but the overload coil. Internal coils are not refreshed and nothing is published on
    // this path; force skips it.
    if (!force && ind.regs.followDisplay) {
        if (answer.trimmed().toInt() == 1 && ind.regs.overload >= 1 && ind.regs.overload <= 256)
            ind.coils.at(static_cast<size_t>(ind.regs.overload)) = true;
        return;
    }
    bool ok = false;
    const int bytes = answer.mid(5, 2).toInt(&ok, 16);
    if (!ok)
        return;
    // An answer names at most 32 data bytes (coils 1 to 256); bytes beyond those are ignored.
    const int used = std::min(bytes, 32);
    for (int j = 0; j < used; ++j) {
        const QString pair = answer.mid(7 + 2 * j, 2);
        const int byte = pair.size() == 2 ? pair.toInt(&ok, 16) : (ok = false, 0);
        // A short or unreadable byte voids the whole answer: the coils set so far are cleared
        // again, so no half-decoded state remains, and the server publishes nothing.
        if (!ok) {
            std::fill(ind.coils.begin() + 1, ind.coils.begin() + 257, false);
            return;
        }
        for (int b = 7; b >= 0; --b)
            if (byte & (1 << b))
                ind.coils.at(static_cast<size_t>(8 * j + b + 1)) = true;
    }
    // Internal coils follow the outside ones in the same array, so internal coil 1 is read as coil
    // 257.
    for (int n = 1; n <= internalCoils; ++n)
        ind.coils.at(static_cast<size_t>(256 + n)) = ind.internal.at(static_cast<size_t>(n));
    if (role() == Role::Server)
        publishCoils(k);
}

bool Weighbridge::getCoil(int k, int n)
{
    if (!valid(k) || n < 1 || n > 256 + internalCoils)
        return false;
    if (role() != Role::Client || !session_)
        return indicator(k).coils.at(static_cast<size_t>(n));
    data::WorkArea& a = area(schema::weegserver, "gse_weegserver");
    // A client reads the text that the server published, in which coil n is character n - 1. A
    // missing row, or a coil past the end of the text, reads as off.
    for (a.goTop(); !a.eof(); a.skip())
        if (a[schema::weegserver.ws_adres].toInt() == k)
            return a[schema::weegserver.ws_coils].mid(n - 1, 1) == QLatin1String("1");
    return false;
}

// Separates two kinds of false: the return value tells whether a coil could be read at all, result
// whether it is on. The two texts are the notices for an invalid indicator and for a coil that is
// not set up.
bool Weighbridge::coilSignal(int k, int coil, const char* badIndicator, const char* badRegister, bool& result)
{
    result = false;
    if (!valid(k)) {
        brief(QString::fromLatin1(badIndicator));
        return false;
    }
    if (coil <= 0) {
        brief(QString::fromLatin1(badRegister));
        return false;
    }
    result = getCoil(k, coil);
    return true;
}

bool Weighbridge::stable(int k)
{
    bool on = false;
    // The conditional guards the lookup of the settings, since arguments are evaluated before
    // coilSignal() can test k.
    if (!coilSignal(k, valid(k) ? indicator(k).regs.stable : 0, "Ongeldige aanduider (Stability)",
                    "Ongeldige register (Stability)", on))
        return false;
    // A scale error overrules the stable coil; a scaleError of 0 means that there is no such coil
    // to look at.
    const int scale = indicator(k).regs.scaleError;
    return on && (scale <= 0 || !getCoil(k, scale));
}

bool Weighbridge::overload(int k)
{
    bool on = false;
    coilSignal(k, valid(k) ? indicator(k).regs.overload : 0, "Ongeldige aanduider (Overload)",
               "Ongeldige Register (Overload)", on);
    return on;
}

// Gives four characters, one for each photocell, "1" for on. A photocell without a coil gives "0"
// without a notice, so the length stays 4. A non-zero from replaces k as the indicator whose cells
// are read.
QString Weighbridge::fotocells(int k, int from)
{
    const int src = from != 0 ? from : k;
    QString cells;
    for (int i = 0; i < 4; ++i) {
        const int coil = valid(src) ? indicator(src).regs.photocells.at(static_cast<size_t>(i)) : 0;
        cells += coil > 0 && getCoil(src, coil) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return cells;
}

bool Weighbridge::pushButton(int k, int n)
{
    if (!valid(k)) {
        brief(QStringLiteral("Ongeldige aanduider (PushButton)"));
        return false;
    }
    const IndicatorSettings& r = indicator(k).regs;
    if (n != 1 && n != 2)
        return false;
    // A button that is switched off in the settings is quietly not pressed; one that is switched
    // on but has no coil brings up a notice.
    if (!(n == 1 ? r.pushButton1 : r.pushButton2))
        return false;
    bool on = false;
    coilSignal(k, n == 1 ? r.pushButtonCoil1 : r.pushButtonCoil2, "Ongeldige aanduider (PushButton)",
               "Ongeldige register (PushButton)", on);
    return on;
}

bool Weighbridge::lights(int k, const QString& code)
{
    // An unknown code, or a light without a coil, leaves 0, which coilSignal() reports as an
    // invalid register.
    int coil = 0;
    if (valid(k)) {
        const IndicatorSettings& r = indicator(k).regs;
        if (code == QLatin1String("IV"))
            coil = r.lightIV;
        else if (code == QLatin1String("IA"))
            coil = r.lightIA;
        else if (code == QLatin1String("UV"))
            coil = r.lightUV;
        else if (code == QLatin1String("UA"))
            coil = r.lightUA;
    }
    bool on = false;
    coilSignal(k, coil, "Ongeldige aanduider (Lights)", "Ongeldige Register (Lights)", on);
    return on;
}

int Weighbridge::polling(int k) const
{
    if (!valid(k))
        return 500;
    const int p = ind_.at(static_cast<size_t>(k)).regs.polling;
    return p > 0 ? p : 500;
}

// Type is a kind and a length: "int16" and "int32" take one and two registers, "chr5" takes five
// registers, thus up to ten characters. Registers are numbered from 40001 and the whole span must
// lie within the 30 kept: "int32" at 40030 would need register 31 and is refused. A wrong argument
// gives a message and no value.
std::optional<std::variant<qint64, QString>> Weighbridge::registerValue(int k, const QString& reg, const QString& type)
{
    const QString kind = type.left(3).toLower();
    const QString lengthText = type.mid(3).trimmed();
    int count = 0;
    if (kind == QLatin1String("int")) {
        if (lengthText == QLatin1String("16"))
            count = 1;
        else if (lengthText == QLatin1String("32"))
            count = 2;
        else {
            routines::message(QStringLiteral("GSE.Register_value() : ongeldige parameter lengte (N)"));
            return std::nullopt;
        }
    } else if (kind == QLatin1String("chr")) {
        count = lengthText.toInt();
        if (count <= 0) {
            routines::message(QStringLiteral("GSE.Register_value() : ongeldige parameter lengte (C)"));
            return std::nullopt;
        }
    } else {
        routines::message(QStringLiteral("GSE.Register_value() : ongeldige parameter type"));
        return std::nullopt;
    }
    const int first = reg.trimmed().toInt() - 40000;
    if (!valid(k) || first < 1 || first > 30 || first + count - 1 > 30) {
        routines::message(QStringLiteral("GSE.Register_value() : ongeldig register"));
        return std::nullopt;
    }
    const auto& regs = indicator(k).registers;
    if (kind == QLatin1String("int")) {
        qint64 v = 0;
        for (int i = 0; i < count; ++i)
            v = v * 65536 + regs.at(static_cast<size_t>(first + i));
        return v;
    }
    QString text;
    for (int i = 0; i < count; ++i) {
        const quint16 r = regs.at(static_cast<size_t>(first + i));
        // High byte first, zero bytes left out: 0x4142 and 0x4300 give "ABC".
        for (const int byte : {r >> 8, r & 0xff})
            if (byte != 0)
                text += QChar(byte);
    }
    return text;
}

void Weighbridge::registerClear(int k, const QString& reg)
{
    // Without a register, k is ignored and the registers of every indicator are cleared.
    if (reg.trimmed().isEmpty()) {
        for (int i = 1; i <= units; ++i)
            indicator(i).registers.fill(0);
        return;
    }
    const int n = reg.trimmed().toInt() - 40000;
    if (valid(k) && n >= 1 && n <= 30)
        indicator(k).registers.at(static_cast<size_t>(n)) = 0;
}

// --- weighing cycles, badges and tags ---

bool Weighbridge::bridgeEmpty(int k) const
{
    const Indicator& ind = ind_.at(static_cast<size_t>(k));
    return std::abs(ind.weight) <= ind.regs.zeroBand;
}

void Weighbridge::cyclus(int k, const QString& device, int data, const QString& direction, const QString& badge)
{
    if (!valid(k)) {
        brief(QStringLiteral("Ongeldig slave address (cyclus)"));
        return;
    }
    Indicator& ind = indicator(k);
    const session::Sysvar& s = session::sysvar();
    // The barrier check applies only when both open coils are set up; one barrier reported open is
    // then enough to refuse the cycle.
    if (s[sv.controlebarsclosed] && ind.regs.barrier1Open > 0 && ind.regs.barrier2Open > 0
        && (getCoil(k, ind.regs.barrier1Open) || getCoil(k, ind.regs.barrier2Open)))
        return;
    const bool empty = bridgeEmpty(k);
    Cycle& c = ind.cycle;
    // Resets the cycle to a fresh start. Badge and device are left to the branches below, which
    // set or clear them after this call. A cycle that is already started is not looked at, so a
    // new start replaces it.
    const auto begin = [&](const QString& dir, const QString& barrier, int errorIndicator, int status) {
        c.started = true;
        c.direction = dir;
        c.barrier = barrier;
        c.errorIndicator = errorIndicator;
        c.status = status;
        c.inputStep = 0;
        c.container.clear();
        c.containerWeight = 0;
        c.weighing.clear();
        c.language = session::app().language;
    };
    if (device == QLatin1String("PB1") || device == QLatin1String("PB2")) {
        // With controlenul a push button needs an empty bridge, whereas badgeOk() below refuses a
        // badge while the bridge is empty.
        if (!empty && s[sv.controlenul])
            return;
        const bool one = device == QLatin1String("PB1");
        const bool onIndicator = one ? ind.regs.badgeOnIndicator1 : ind.regs.badgeOnIndicator2;
        // When the badge is to be entered at the indicator, the cycle starts in status 11 with the
        // button's input indicator; otherwise in status 1 with the error indicator it had.
        begin(one ? QStringLiteral("I") : QStringLiteral("U"), one ? QStringLiteral("1") : QStringLiteral("2"),
              onIndicator ? (one ? ind.regs.inputIndicator1 : ind.regs.inputIndicator2) : c.errorIndicator,
              onIndicator ? 11 : 1);
        c.badge.clear();
        c.device.clear();
    } else if (device.startsWith(QLatin1String("BD"))) {
        const int reader = device.mid(2, 1).toInt();
        QString reason;
        if (!badgeOk(badge, k, reason)) {
            messageAdd(QStringLiteral("cyclus error"));
            return;
        }
        // Requests still waiting at the reader are dropped before the "CLR", so it is not queued
        // behind them.
        if (badges && reader >= 1 && reader <= BadgeCom::modules) {
            badges->clearRequests(reader);
            badges->setRequest(reader, QStringLiteral("CLR"));
        }
        begin(direction, {}, data, 3);
        c.badge = badge;
        c.device = QStringLiteral("B") + QString::number(reader);
    } else if (device.startsWith(QLatin1String("TS"))) {
        waitUpdateRecord = false;
        begin(direction, {}, 1, 3);
        c.badge = badge;
        c.device = QStringLiteral("T");
        badgeTouchScreen = true;
    }
}

// Decides whether a badge may weigh now. A refusal with an empty message has no text to show: the
// bridge is empty, there is no session or the badge is unknown. The other texts come in the
// badge's own language.
bool Weighbridge::badgeOk(const QString& badge, int k, QString& message)
{
    message.clear();
    const session::Sysvar& s = session::sysvar();
    if (valid(k) && bridgeEmpty(k) && s[sv.controlenul])
        return false;
    if (!session_)
        return false;
    const auto& b = schema::badges;
    data::WorkArea& a = area(b, "gse_badges");
    a.setOrder(b.badgenr);
    if (!a.seek(badge, true))
        return false;
    const QString language = a[b.bd_taal];
    if (a[b.bd_toestand].toInt() == 1) {
        message = translated(language, QStringLiteral("Error.Badge niet actief"), QStringLiteral("Badge niet actief"));
        return false;
    }
    const int interval = setting(sv.badgeinterval);
    const QDateTime now = clock();
    // The interval is in minutes and counts within one day, so a weighing just before midnight
    // does not hold up one just after it.
    if (interval > 0 && a[b.bd_weegdat] == now.date()) {
        const QTime last = QTime::fromString(a[b.bd_weeguur].trimmed(), QStringLiteral("HH:mm"));
        // The stored time has no seconds, so they are dropped here as well. The limit itself still
        // refuses: with an interval of 5 and a last weighing at 10:00, 10:05 is too early and
        // 10:06 is accepted.
        const QTime current(now.time().hour(), now.time().minute());
        if (last.isValid() && std::abs(last.secsTo(current)) / 60 <= interval) {
            message = translated(language, QStringLiteral("Error.Badge interval"), QStringLiteral("Badge interval"));
            return false;
        }
    }
    return true;
}

void Weighbridge::tsCyclus(int t, const QString& device, const QString& data)
{
    if (!valid(t)) {
        brief(QStringLiteral("Ongeldig slave address (TouchDisplay Cyclus)"));
        return;
    }
    TouchCycle& c = display(t).cycle;
    // Unlike cyclus(), a running touch cycle is left alone until started is cleared; an unknown
    // device starts nothing.
    if (c.started)
        return;
    if (device.startsWith(QLatin1String("BD")))
        c.badge = data;
    else if (device == QLatin1String("TDSP"))
        c.badge = QStringLiteral("999999");
    else
        return;
    c.started = true;
    c.status = 1;
}

int Weighbridge::ticketsFor(int kind)
{
    const session::Sysvar& s = session::sysvar();
    int n = 0;
    switch (kind) {
    case 1:
        n = static_cast<int>(s[sv.ataanvoer].toInt());
        break;
    case 2:
        n = static_cast<int>(s[sv.atafvoer].toInt());
        break;
    case 3:
        n = static_cast<int>(s[sv.atintern].toInt());
        break;
    case 4:
        n = static_cast<int>(s[sv.atderden].toInt());
        break;
    default:
        break;
    }
    // A count of 0 or less for the kind, or an unknown kind, falls back to the general number of
    // tickets.
    return n > 0 ? n : static_cast<int>(s[sv.aanttickets].toInt());
}

void Weighbridge::wipeTag(int r)
{
    tags_.at(static_cast<size_t>(r)) = TagReader {};
}

// Updates what a reader knows from one tag. The tag is sought in the tare table first, then among
// the trailers. A type T or V vehicle starts a new entry and so drops an earlier trailer; a
// trailer can only join a type T entry that is recent enough. A tag without a usable match wipes
// the entry.
void Weighbridge::addTag(int reader, const QString& tag)
{
    if (reader < 1 || reader > tagReaders || tag.trimmed().isEmpty() || !session_)
        return;
    const QString key = tag.trimmed();
    const auto matches = [&key](const QString& stored) {
        const QString s = stored.trimmed();
        // Compares over the shorter of the two lengths, so a stored "12345" matches a read
        // "1234567". An empty stored tag would match everything and is therefore excluded.
        const qsizetype n = std::min(s.size(), key.size());
        return n > 0 && s.left(n) == key.left(n);
    };
    QString type, plate;
    int found = 0;
    data::WorkArea& t = area(schema::tarra, "gse_tarra");
    for (t.goTop(); !t.eof(); t.skip())
        if (matches(t[schema::tarra.tar_tag])) {
            ++found;
            type = t[schema::tarra.tar_type].trimmed();
            plate = t[schema::tarra.tar_nrplaat].trimmed();
        }
    // Exactly one match counts. Two or more vehicles with the same tag are treated as none, and
    // the trailers are searched next.
    if (found != 1) {
        type.clear();
        found = 0;
        data::WorkArea& o = area(schema::tarra_oplegger, "gse_tarra_oplegger");
        for (o.goTop(); !o.eof(); o.skip())
            if (matches(o[schema::tarra_oplegger.to_tag])) {
                ++found;
                plate = o[schema::tarra_oplegger.to_code].trimmed();
            }
        if (found == 1)
            type = QStringLiteral("O");
    }
    TagReader& e = tags_.at(static_cast<size_t>(reader));
    const QDateTime now = clock();
    if (type == QLatin1String("T") || type == QLatin1String("V")) {
        e = TagReader {type, now, key, plate, {}, {}};
    } else if (type == QLatin1String("O")) {
        // A trailer read while there is no entry leaves the reader empty. With a type V entry, or
        // a type T one past its time-out, the entry is wiped.
        if (!e.type.isEmpty()) {
            if (e.type == QLatin1String("T") && e.at.secsTo(now) < setting(sv.tagreader_timeout_oplegger)) {
                e.trailerTag = key;
                e.trailer = plate;
            } else
                wipeTag(reader);
        }
    } else if (type.isEmpty())
        wipeTag(reader);
    setTagInfo();
}

QString Weighbridge::tagInfo(int reader, int what, bool clear)
{
    if (reader < 1 || reader > tagReaders || (what != 1 && what != 2))
        return {};
    // A copy, so that wiping the reader below cannot affect the values being returned.
    const TagReader e = tags_.at(static_cast<size_t>(reader));
    QString result;
    if (e.at.isValid() && e.at.secsTo(clock()) < setting(sv.tagreader_timeout)) {
        if (what == 2)
            result = e.trailer;
        else if (!e.plate.isEmpty()) {
            bool truck = false;
            if (session_) {
                data::WorkArea& t = area(schema::tarra, "gse_tarra");
                t.setOrder(schema::tarra.code);
                truck = t.seek(e.plate, true) && t[schema::tarra.tar_type].trimmed() == QLatin1String("V");
            }
            // A type V vehicle is reported on its own. Another plate is withheld until its trailer
            // has been read, so a caller asking for the plate does not get half a combination.
            if (truck || !e.trailer.isEmpty())
                result = e.plate;
        }
    }
    // Clearing also happens when the entry had expired and the result is empty.
    if (clear)
        wipeTag(reader);
    setTagInfo();
    return result;
}

// Rebuilds the whole label from the readers that hold something, with lines such as "TagReader 1 :
// ABC + XYZ (10:15:30)". Expired entries stay listed until they are wiped or replaced.
void Weighbridge::setTagInfo()
{
    QStringList lines;
    for (int r = 1; r <= tagReaders; ++r) {
        const TagReader& e = tags_.at(static_cast<size_t>(r));
        if (e.plate.isEmpty() && e.trailer.isEmpty())
            continue;
        QString line = QStringLiteral("TagReader %1 : %2").arg(r).arg(e.plate);
        if (!e.trailer.isEmpty())
            line += QStringLiteral(" + ") + e.trailer;
        line += QStringLiteral(" (") + e.at.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(')');
        lines << line;
    }
    if (screenLabel)
        screenLabel(2, lines.join(QStringLiteral("\r\n")));
}

// --- weighing network ---

QString Weighbridge::weightFile(int k) const
{
    return QDir(session::sysvar()[sv.weegnetwerk_weegbestand_path])
        .filePath(QStringLiteral("weegserver_%1.txt").arg(k));
}

void Weighbridge::signal(const QString& file)
{
    if (file.isEmpty())
        return;
    // Ten characters from the clock, different on every signal of this station.
    const qint64 stamp = (clock().toMSecsSinceEpoch() * 100 + (signalCounter_++ % 100)) % 10000000000LL;
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QStringLiteral("%1").arg(stamp, 10, 10, QLatin1Char('0')).toLatin1());
        f.commit();
    }
}

bool Weighbridge::writeFile(const QString& path, const QString& content)
{
    // Written beside the old file and renamed over it, so that a client never reads a half-written file.
    for (int attempt = 1; attempt <= 11; ++attempt) {
        QSaveFile f(path);
        if (f.open(QIODevice::WriteOnly) && f.write(content.toUtf8()) >= 0 && f.commit())
            return true;
        if (attempt < 11 && fileRetryMs > 0)
            QThread::msleep(static_cast<unsigned long>(fileRetryMs));
    }
    return false;
}

// Finds or appends the row of indicator k and lets apply fill it; added tells apply that the
// fields have no earlier values. The result is what apply returns, which callers use to decide on
// a signal. When another user holds the row, the update is skipped and false comes back, so
// nothing is signalled.
bool Weighbridge::updateServerRow(int k, const std::function<bool(data::WorkArea&, bool added)>& apply)
{
    if (!session_)
        return false;
    const auto& w = schema::weegserver;
    data::WorkArea& a = area(w, "gse_weegserver");
    if (a.buffering() != data::Buffering::Row)
        a.setBuffering(data::Buffering::Row);
    for (a.goTop(); !a.eof(); a.skip())
        if (a[w.ws_adres].toInt() == k)
            break;
    if (a.eof()) {
        a.append();
        a.set(w.ws_adres, k);
        const bool changed = apply(a, true);
        a.commit(true);
        return changed;
    }
    if (!a.tryLock())
        return false;
    const bool changed = apply(a, false);
    a.unlock();
    a.commit(true);
    return changed;
}

void Weighbridge::writeWeight(int k, double weight)
{
    if (role() != Role::Server || !valid(k))
        return;
    Indicator& ind = indicator(k);
    const QDateTime now = clock();
    if (session::sysvar()[sv.weegnetwerk_weegbestand]) {
        ind.weight = weight;
        // The file holds weight, time and status in one line, so the last status from
        // writeStatus() has to be written along with each weight.
        const QString status = ind.weightStatus == QLatin1String("S") ? QStringLiteral("kg-") : QStringLiteral("U-");
        writeFile(weightFile(k),
                  QStringLiteral("%1;%2;%3")
                      .arg(std::llround(weight))
                      .arg(now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), status));
        return;
    }
    const auto& w = schema::weegserver;
    const bool changed = updateServerRow(k, [&](data::WorkArea& a, bool added) {
        const bool differs = added || a[w.ws_gewicht].toDouble() != weight;
        if (differs)
            a.set(w.ws_gewicht, Decimal::fromDouble(weight, 2));
        // Time and online flag are refreshed on every call, but only a changed weight or a new row
        // is signalled, so clients are not alerted for a steady load.
        a.set(w.ws_datetime, now);
        a.set(w.ws_online, true);
        return differs;
    });
    if (changed)
        signal(weightStatusFile);
}

void Weighbridge::writeStatus(int k, const QString& status, std::optional<double> weight)
{
    if (role() != Role::Server || !valid(k))
        return;
    Indicator& ind = indicator(k);
    const QDateTime now = clock();
    if (session::sysvar()[sv.weegnetwerk_weegbestand]) {
        ind.weightStatus = status == QLatin1String("kg-") ? QStringLiteral("S") : QStringLiteral("U");
        // Without a weight the last known one is written again, as the file always carries both.
        ind.weight = weight.value_or(ind.weight);
        const QString content = QStringLiteral("%1;%2;%3")
                                    .arg(std::llround(ind.weight))
                                    .arg(now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), status);
        QSaveFile f(weightFile(k));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(content.toUtf8());
            f.commit();
        }
        return;
    }
    const auto& w = schema::weegserver;
    const bool changed = updateServerRow(k, [&](data::WorkArea& a, bool added) {
        bool differs = added;
        // The comparison ignores the padding of the stored status; otherwise an unchanged status
        // could look new and be signalled each time.
        if (added || a[w.ws_status].trimmed() != status) {
            a.set(w.ws_status, status);
            differs = true;
        }
        a.set(w.ws_datetime, now);
        // A new row keeps the weight it was given, so that the clients do not read 0.
        if (weight && (added || a[w.ws_gewicht].toDouble() != *weight)) {
            a.set(w.ws_gewicht, Decimal::fromDouble(*weight, 2));
            differs = true;
        }
        if (added || !a[w.ws_online]) {
            a.set(w.ws_online, true);
            differs = true;
        }
        return differs;
    });
    if (changed)
        signal(weightStatusFile);
}

void Weighbridge::shutdown(int k)
{
    if (role() != Role::Server || !valid(k))
        return;
    if (session::sysvar()[sv.weegnetwerk_weegbestand]) {
        // This text contains no space, which is how readWeight() tells it from a weight line.
        writeFile(weightFile(k), QStringLiteral("offline"));
        return;
    }
    if (!session_)
        return;
    const auto& w = schema::weegserver;
    data::WorkArea& a = area(w, "gse_weegserver");
    if (a.buffering() != data::Buffering::Row)
        a.setBuffering(data::Buffering::Row);
    // A row that does not exist is not added just to mark it offline. The signal below is given in
    // any case.
    for (a.goTop(); !a.eof(); a.skip())
        if (a[w.ws_adres].toInt() == k) {
            if (a.tryLock()) {
                a.set(w.ws_online, false);
                a.set(w.ws_gewicht, 0);
                a.unlock();
                a.commit(true);
            }
            break;
        }
    signal(weightStatusFile);
}

void Weighbridge::publishCoils(int k)
{
    if (!session_)
        return;
    QString coils;
    for (int n = 1; n <= 255; ++n)
        coils += indicator(k).coils.at(static_cast<size_t>(n)) ? QLatin1Char('1') : QLatin1Char('0');
    const auto& w = schema::weegserver;
    const QDateTime now = clock();
    updateServerRow(k, [&](data::WorkArea& a, bool added) {
        if (added) {
            a.set(w.ws_gewicht, 0);
            a.set(w.ws_datetime, now);
            a.set(w.ws_online, true);
        }
        a.set(w.ws_coils, coils);
        // False, because a change of coils is not announced through the weight signal; clients see
        // it when getCoil() reads the row.
        return false;
    });
}

// Keeps one row for each indicator and register. The signal is reached only after a new row or a
// changed value; an equal value or a locked row returns without it.
void Weighbridge::writeRegister(int k, int reg, int value)
{
    if (!session_ || !valid(k))
        return;
    const auto& w = schema::weeg_register;
    data::WorkArea& a = area(w, "gse_weeg_register");
    if (a.buffering() != data::Buffering::Row)
        a.setBuffering(data::Buffering::Row);
    for (a.goTop(); !a.eof(); a.skip())
        if (a[w.wr_aanduider].toInt() == k && a[w.wr_register].toInt() == reg)
            break;
    if (a.eof()) {
        a.append();
        a.set(w.wr_aanduider, k);
        a.set(w.wr_register, reg);
        a.set(w.wr_waarde_n, value);
        a.commit(true);
    } else if (a[w.wr_waarde_n].toInt() != value) {
        if (!a.tryLock())
            return;
        a.set(w.wr_waarde_n, value);
        a.unlock();
        a.commit(true);
    } else
        return;
    signal(registerStatusFile);
}

// Copies a command with function "10" into the register table. Start and count are four hex digits
// each and the values follow from character 15: ":0110000000020400010002" stores 1 in register 1
// and 2 in register 2, as numbering starts one above the address sent.
void Weighbridge::mirrorRegisters(int k, const QString& command)
{
    if (command.mid(3, 2) != QLatin1String("10"))
        return;
    bool ok1 = false, ok2 = false;
    const int start = command.mid(5, 4).toInt(&ok1, 16);
    const int count = command.mid(9, 4).toInt(&ok2, 16);
    if (!ok1 || !ok2)
        return;
    for (int i = 1; i <= count; ++i) {
        bool ok = false;
        const QString digits = command.mid(15 + 4 * (i - 1), 4);
        const int value = digits.size() == 4 ? digits.toInt(&ok, 16) : 0;
        // Stops at the first missing or unreadable value; the registers before it have been stored
        // by then.
        if (!ok)
            return;
        writeRegister(k, start + i, value);
    }
}

void Weighbridge::handToServer(int k, const QString& command)
{
    if (!session_)
        return;
    const auto& w = schema::weeg_commando;
    data::WorkArea& a = area(w, "gse_weeg_commando");
    a.append();
    a.set(w.wc_aanduider, k);
    a.set(w.wc_commando, command);
    a.set(w.wc_date, clock());
    // The row has to be written out before the signal, or the server could look for a command that
    // is not there yet.
    if (a.buffering() != data::Buffering::None)
        a.commit(true);
    signal(commandStatusFile);
}

// False means that there is nothing to report, and the outputs keep their values: not a client, an
// invalid indicator or no file. A file that exists but cannot be read, or holds "offline", gives
// true with weight 0 and online false.
bool Weighbridge::readWeight(int k, double& weight, QString& status, bool& online)
{
    if (role() != Role::Client || !valid(k))
        return false;
    if (!session::sysvar()[sv.weegnetwerk_weegbestand]) {
        const Indicator& ind = indicator(k);
        weight = ind.clientWeight;
        status = ind.clientStatus;
        online = ind.clientOnline;
        return true;
    }
    QFile f(weightFile(k));
    if (!f.exists())
        return false;
    QString content;
    bool read = false;
    for (int attempt = 1; attempt <= 11 && !read; ++attempt) {
        if (f.open(QIODevice::ReadOnly)) {
            content = QString::fromUtf8(f.readAll());
            f.close();
            read = true;
        } else if (attempt < 11 && fileRetryMs > 0)
            QThread::msleep(static_cast<unsigned long>(fileRetryMs));
    }
    // A weight line has a space between date and time, so it splits into more than one part;
    // "offline" does not.
    if (read && content.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts).size() > 1) {
        const QStringList parts = content.split(QLatin1Char(';'));
        weight = parts.value(0).trimmed().toDouble();
        // All that follows the second semicolon belongs to the status, even if it contains
        // semicolons itself.
        status = parts.mid(2).join(QLatin1Char(';'));
        online = true;
    } else {
        weight = 0;
        status.clear();
        online = false;
    }
    return true;
}

} // namespace orv::devices
