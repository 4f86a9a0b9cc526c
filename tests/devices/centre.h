// A small communication centre for the tests: it polls the badge/IO modules and the indicators through the
// device objects and talks to simulated devices over pseudo-terminal pairs, byte for byte, as the site's
// centre does over its serial lines.
#pragma once

#include "devices/badge.h"
#include "devices/weighbridge.h"
#include "pseudoterminal.h"

#include <QByteArray>
#include <QSerialPort>
#include <QStringList>
#include <functional>
#include <memory>

namespace orv::test {

// A bus of badge readers and IO modules: answers each frame it receives, as the modules do.
struct SimulatedModules {
    // Every frame received, in order.
    QList<QByteArray> received;
    // A badge presented at a reader (module number): the next input query of that module answers with it.
    QMap<int, QString> presented;
    // Modules that no longer answer, and those whose next answer is garbled.
    QSet<int> silent, garble;
    // The reader displays: the last text shown per module.
    QMap<int, QString> display;
    // Output states per module and output ("001".."004"): "99" on, "00" off, or a pulse time.
    QMap<int, QMap<QString, QString>> outputs;

    // The answer to one frame, or nothing when the module is silent.
    QByteArray answer(const QByteArray& frame);
};

// One weighing indicator on a serial line, answering Modbus ASCII coil and register reads.
struct SimulatedIndicator {
    QString address = QStringLiteral("01");
    qint64 weight = 0;
    QList<int> coilsOn;
    bool silent = false;
    QList<QByteArray> received;
    QByteArray answer(const QByteArray& frame);
};

class SimulatedCentre {
public:
    SimulatedCentre(devices::BadgeCom& badge, devices::Weighbridge& gse);
    ~SimulatedCentre();

    // The answer time-out of one frame.
    int answerMs = 150;
    // What the centre shows of faults (a module or indicator off-line, a garbled answer).
    QStringList faults;

    void attachModules(PtyDevice& bus, SimulatedModules& modules);
    void attachIndicator(int k, PtyDevice& line, SimulatedIndicator& indicator);

    // One polling round: every module and indicator in turn, each frame answered by the devices.
    void poll();

private:
    bool exchange(QSerialPort& port, const QByteArray& frame, QByteArray& answer, char end,
                  const std::function<void()>& device);
    void pollModule(int k);
    void handleBadge(int k, const QString& badge);
    void pollIndicator(int k);

    devices::BadgeCom& badge_;
    devices::Weighbridge& gse_;
    std::unique_ptr<QSerialPort> bus_;
    PtyDevice* busDevice_ = nullptr;
    SimulatedModules* modules_ = nullptr;
    struct Line {
        std::unique_ptr<QSerialPort> port;
        PtyDevice* device = nullptr;
        SimulatedIndicator* sim = nullptr;
    };
    std::map<int, Line> lines_;
    std::map<int, int> misses_;
};

} // namespace orv::test
