// The line to a badge time-registration terminal: it initialises the terminal, sets its clock once, polls it
// for badge reads, acknowledges every record the terminal sends and empties the memory the terminal filled
// while it was off-line. Every badge read the terminal confirms reaches `action` with its number in
// `batch()`. No widgets: the communication window shows what the client holds and follows its callbacks.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QSerialPort;

namespace orv::hours {

class TimeClockClient : public QObject {
public:
    enum State { Initialising = 0, OnLine = 1, ReadingMemory = 3 };
    enum class Colour { Yellow, Green, Red };

    struct Timing {
        int pollMs = 2000; // from the last answer to the next request
        int answerMs = 2000; // how long an answer may take
        int logMs = 600000; // how often the frame log is appended to its file
    };

    TimeClockClient(QString portName, Timing timing, QObject* parent = nullptr);
    ~TimeClockClient() override;

    // Called for every badge read the terminal confirmed, polling held until it returns.
    std::function<void()> action;

    // Starts polling: the first request goes out one poll interval later.
    void start();
    // Polling again after the line was lost: the state stays, the retries are full again.
    void restart();

    [[nodiscard]] int state() const { return state_; }
    [[nodiscard]] const QString& batch() const { return batch_; }
    [[nodiscard]] bool waitingForAck() const { return waitack_; }
    [[nodiscard]] bool clockSet() const { return settime_; }
    [[nodiscard]] int retries() const { return retrys_; }
    [[nodiscard]] bool polling() const { return checkTimer_.isActive() || timeOut_.isActive(); }
    [[nodiscard]] const QString& statusText() const { return status_; }
    [[nodiscard]] Colour colour() const { return colour_; }
    [[nodiscard]] const QString& buffer() const { return shown_; }
    [[nodiscard]] const QString& card() const { return card_; }
    [[nodiscard]] const QString& error() const { return error_; }

    // The frame log: kept only while `logging` is on, appended to `logFile` by saveLog().
    bool logging = false;
    QString logFile;
    void saveLog();

    // The clock frame for a moment: "*01T" yy mm dd weekday hh mi ss CR.
    static QByteArray clockFrame(const QDateTime& moment);

    // Something shown changed.
    std::function<void()> changed;
    // Six requests went unanswered: the window comes up.
    std::function<void()> lostLine;

private:
    void notify();
    void received();
    void poll();
    void decode(const QByteArray& frame);
    void timedOut();
    void send(const QByteArray& frame);
    void log(char type, const QByteArray& frame);
    void setState(int state, const QString& text);
    void registerPending();
    [[nodiscard]] static bool valid(const QByteArray& frame);

    QString portName_;
    Timing timing_;
    QSerialPort* port_;
    QTimer checkTimer_, timeOut_, logTimer_;
    int state_ = Initialising;
    QByteArray ontvangst_;
    bool initcode_ = false;
    QString batch_;
    bool waitack_ = false;
    // The badge record acknowledged and not yet registered: cleared when its "AA" came, or when the terminal
    // showed by its next answer that it took the acknowledgement whose "AA" was lost.
    QByteArray pendingCard_;
    bool settime_ = false;
    int retrys_ = 5;
    QString status_ = QStringLiteral("Niet geïnitialiseerd");
    Colour colour_ = Colour::Yellow;
    QString shown_, card_, error_;
    QByteArray logstring_;
};

} // namespace orv::hours
