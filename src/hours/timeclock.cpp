/*
 * Talks to the badge terminal over a serial line as a state machine of requests and answers.
 * poll() sends the request of the current state and starts the time-out; received() gathers bytes
 * into a frame, and decode() acts on it and sees to the next poll. A badge read is acknowledged
 * first and handed to action only when the terminal has confirmed that or moved on. Silence ends
 * in timedOut(), which has the request repeated until the retries run out.
 */
#include "hours/timeclock.h"

#include "platform/base/clock.h"

#include <QDateTime>
#include <QFile>
#include <QSerialPort>

namespace orv::hours {

namespace {

constexpr char cr = '\r';
constexpr int fullRetries = 5;

bool at(const QByteArray& frame, int position, const char* text)
{
    // Positions count from 1, the "*" being the first.
    return frame.mid(position - 1, static_cast<qsizetype>(qstrlen(text))) == text;
}

} // namespace

TimeClockClient::TimeClockClient(QString portName, Timing timing, QObject* parent)
    : QObject(parent), portName_(std::move(portName)), timing_(timing), port_(new QSerialPort(this))
{
    // Both timers of a round are single-shot and started anew by each step, so requests do not
    // pile up behind a slow answer. logTimer_ repeats.
    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(timing_.pollMs);
    timeOut_.setSingleShot(true);
    timeOut_.setInterval(timing_.answerMs);
    logTimer_.setInterval(timing_.logMs);
    connect(&checkTimer_, &QTimer::timeout, this, &TimeClockClient::poll);
    connect(&timeOut_, &QTimer::timeout, this, &TimeClockClient::timedOut);
    connect(&logTimer_, &QTimer::timeout, this, &TimeClockClient::saveLog);
    connect(port_, &QSerialPort::readyRead, this, &TimeClockClient::received);
}

TimeClockClient::~TimeClockClient()
{
    saveLog();
}

void TimeClockClient::start()
{
    logTimer_.start();
    checkTimer_.start();
}

void TimeClockClient::restart()
{
    // state_ is kept, so the next poll goes on with the request of the state the line was in.
    retrys_ = fullRetries;
    timeOut_.stop();
    checkTimer_.start();
}

// The weekday is one digit between date and time, counted as Qt does from Monday 1 to Sunday 7; a
// time of 14:07:09 becomes "140709".
QByteArray TimeClockClient::clockFrame(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return "*01T" + moment.toString(QStringLiteral("yyMMdd")).toLatin1() + QByteArray::number(d.dayOfWeek())
        + t.toString(QStringLiteral("HHmmss")).toLatin1() + cr;
}

void TimeClockClient::received()
{
    const QByteArray bytes = port_->readAll();
    for (const char c : bytes) {
        // A "*" begins a new frame and drops a half-received one; bytes before the first "*" are
        // ignored.
        if (c == '*') {
            ontvangst_ = "*";
            initcode_ = true;
            continue;
        }
        if (!initcode_)
            continue;
        ontvangst_.append(c);
        if (c == cr) {
            log('I', ontvangst_);
            decode(ontvangst_);
        }
    }
}

void TimeClockClient::poll()
{
    checkTimer_.stop();
    // The answer to an acknowledgement comes before the next request or not at all: waiting on beyond it
    // would ignore every later frame for as long as the terminal answers.
    waitack_ = false;
    switch (state_) {
    case Initialising:
        status_ = QStringLiteral("Bezig initialiseren ...");
        colour_ = Colour::Yellow;
        // Only this state opens the port, and a failed open is tried again at its next poll. The
        // request is sent regardless: with the port shut it is only logged, and the missing answer
        // counts as a time-out.
        if (portName_.isEmpty()) {
            error_ = QStringLiteral("Geen poort ingesteld");
        } else if (!port_->isOpen()) {
            port_->setPortName(portName_);
            if (!port_->open(QIODevice::ReadWrite))
                error_ = QStringLiteral("Poort %1: %2").arg(portName_, port_->errorString());
        }
        send(QByteArray("*01J05") + cr);
        break;
    case OnLine:
        colour_ = Colour::Green;
        // Until settime_ is set, an on-line poll sends the clock; after that the polls ask for
        // reads.
        if (settime_) {
            send(QByteArray("*01R") + cr);
        } else {
            send(clockFrame(clock::now()));
            settime_ = true;
        }
        break;
    default:
        colour_ = Colour::Green;
        send(QByteArray("*01S") + cr);
        break;
    }
    timeOut_.start();
    notify();
}

// Seven bytes is the least that fits: "*01", three length digits and the CR. The length counts the
// whole frame, so "*01009NS" with its CR is nine bytes and says 009.
bool TimeClockClient::valid(const QByteArray& frame)
{
    if (!frame.startsWith("*01") || !frame.endsWith(cr) || frame.size() < 7)
        return false;
    bool ok = false;
    const int length = frame.mid(3, 3).toInt(&ok);
    return ok && length == frame.size();
}

void TimeClockClient::decode(const QByteArray& frame)
{
    // A frame of whatever kind shows that the terminal answers, so the retries are refilled before
    // its content is checked.
    timeOut_.stop();
    retrys_ = fullRetries;
    shown_ = QString::fromLatin1(frame).trimmed();
    error_.clear();
    const qsizetype size = frame.size();
    if (state_ == Initialising) {
        // Index 7 exists only from eight bytes on; a shorter answer leaves the state as it is, and
        // the next poll asks again.
        const char c = size >= 8 ? frame.at(7) : '\0';
        if (c == 'J')
            setState(OnLine, QStringLiteral("On-Line ..."));
        else if (c == 'M')
            setState(ReadingMemory, QStringLiteral("Lezen Off-Line geheugen ..."));
    } else if (state_ == OnLine && valid(frame)) {
        if (!waitack_ && !pendingCard_.isEmpty() && frame != pendingCard_) {
            // The "AA" of the last badge read was lost, and the terminal went on to something else instead
            // of offering that read again: it took the acknowledgement, so the read is registered now.
            registerPending();
        }
        if (waitack_) {
            if (at(frame, 7, "AA")) {
                waitack_ = false;
                if (!pendingCard_.isEmpty()) {
                    // The terminal took the acknowledgement of a badge read: register it, then poll at once.
                    registerPending();
                    poll();
                    return;
                }
            }
        } else if (size == 9 && at(frame, 7, "NS")) {
            setState(Initialising, status_);
            saveLog();
        } else if (size == 21) {
            // A read the terminal offers again, because the acknowledgement never reached it, is the pending
            // read itself and is acknowledged once more.
            batch_ = QString::fromLatin1(frame.mid(7, 6));
            // The whole frame is kept, not just the badge, so that the comparison above can tell a
            // repeated read from a new one.
            pendingCard_ = frame;
            send(QByteArray("*01AR") + cr);
            waitack_ = true;
        } else if (size == 10 && at(frame, 8, "AT")) {
            send(QByteArray("*01AR") + cr);
            waitack_ = true;
        }
    } else if (state_ == ReadingMemory && valid(frame)) {
        if (waitack_) {
            if (at(frame, 7, "AA")) {
                waitack_ = false;
                poll();
                return;
            }
        } else if (size == 9 && at(frame, 7, "A-")) {
            setState(Initialising, status_);
            saveLog();
            poll();
            return;
        } else if (size == 9 && at(frame, 7, "NR")) {
            setState(OnLine, status_);
            saveLog();
        } else if (size != 9) {
            // A read stored while nobody listened: acknowledged and dropped.
            send(QByteArray("*01AS") + cr);
            waitack_ = true;
        }
    }
    checkTimer_.start();
    notify();
}

void TimeClockClient::timedOut()
{
    timeOut_.stop();
    ontvangst_.clear();
    waitack_ = false;
    // From a full count, five time-outs bring retrys_ down to 0 with a new poll after each, and
    // the sixth reports the line lost. No timer is started then: polling rests until restart() or
    // a late frame.
    if (retrys_ < 1) {
        error_ = QStringLiteral("Off-Line, Communicatie verbroken ..");
        status_ = QStringLiteral("Off-Line");
        colour_ = Colour::Red;
        notify();
        if (lostLine)
            lostLine();
        return;
    }
    --retrys_;
    error_ = QStringLiteral("Timed out ...");
    checkTimer_.start();
    notify();
}

void TimeClockClient::registerPending()
{
    // Cleared before action runs, since that may open a modal screen that handles events: a frame
    // arriving meanwhile no longer finds this read pending. The timers stop so that no poll or
    // time-out fires during it; decode() sees to the next poll afterwards.
    pendingCard_.clear();
    card_ = batch_;
    checkTimer_.stop();
    timeOut_.stop();
    notify();
    if (action)
        action();
}

void TimeClockClient::notify()
{
    if (changed)
        changed();
}

void TimeClockClient::send(const QByteArray& frame)
{
    if (port_->isOpen())
        port_->write(frame);
    log('O', frame);
}

void TimeClockClient::setState(int state, const QString& text)
{
    state_ = state;
    status_ = text;
}

void TimeClockClient::log(char type, const QByteArray& frame)
{
    if (!logging)
        return;
    const QDateTime now = clock::now();
    logstring_ += QByteArray::number(state_) + ' ' + now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toLatin1()
        + ' ' + type + ' ' + frame + '\n';
}

void TimeClockClient::saveLog()
{
    if (logstring_.isEmpty() || logFile.isEmpty())
        return;
    QFile f(logFile);
    // When the file cannot be opened the lines stay in logstring_ and go out with a later save.
    if (!f.open(QIODevice::Append))
        return;
    f.write(logstring_);
    logstring_.clear();
}

} // namespace orv::hours
