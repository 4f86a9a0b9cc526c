// The badge readers and IO modules of a weighbridge site: named actions become the modules' command
// frames, kept per module in a queue and an exclusive slot until the communication centre that owns the
// bus takes them; the centre puts the answers, input states and off-line flags back here. Modules are
// numbered 1 to 9. Nothing here sends or blocks; bad module numbers are shown briefly, never thrown.
#pragma once

#include "devices/queue.h"

#include <QString>
#include <array>

namespace orv::devices {

class Weighbridge;

class BadgeCom {
public:
    static constexpr int modules = 9;

    struct Request {
        QString code, answer;
        bool answered = false;
        QString data1, data2;
    };
    struct Module {
        TextQueue commands;
        QString exclusiveSlot; // tCommands
        TextQueue responses;
        QString received; // tReceived
        bool exclusive = false;
        bool idle = true;
        bool offLine = false;
        QString lastCommand;
        bool lastExclusive = false;
        Request request;
        QString inputs;
        std::array<bool, 10> inputsForceActive {};
    };

    BadgeCom();

    // The two-character bus address of each module (tBadge); a module's frames carry it.
    std::array<QString, modules + 1> addresses;
    // The module of a bus address, 0 when none has it.
    [[nodiscard]] int moduleOf(const QString& address) const;
    // Where refused frames are logged too; may stay null.
    Weighbridge* log = nullptr;

    bool setCommand(QString frame, bool exclusive);
    QString readCommand(int k);
    QString getResponse(int k);
    void clearBuffer(int k);
    void retry(int k);
    bool setOffline(int k);
    bool setRequest(int k, const QString& code, const QString& data1 = {}, const QString& data2 = {});
    bool getRequest(int k, QString& answer);
    void clearRequests(int k);
    // Builds and queues the frames of an action code; "INPT" gives its frame back instead.
    QString commandShell(const QString& code, int k, const QString& message = {});
    [[nodiscard]] bool noCommands(int k) const;
    [[nodiscard]] int countCommands(int k) const;
    [[nodiscard]] bool inputActive(int k, int n) const;

    // The module's state, for the communication centre and the tests (k from 1 to 9).
    Module& module(int k) { return modules_.at(static_cast<size_t>(k)); }
    [[nodiscard]] const Module& module(int k) const { return modules_.at(static_cast<size_t>(k)); }

    // Frame builders.
    QString outputFrame(int k, const QString& output, const QString& time, bool beep) const;
    QString frame(int k, const QString& body) const;

private:
    static bool valid(int k) { return k >= 1 && k <= modules; }
    std::array<Module, modules + 1> modules_;
};

// A setting's time in the frames' two digits: the setting times 5 with a leading zero.
QString frameTime(int setting);

} // namespace orv::devices
