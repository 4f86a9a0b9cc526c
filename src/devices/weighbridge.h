// The shared state of a weighbridge site's indicators, touch displays and tag readers. The communication
// centre that polls the hardware and the weighing screens meet here: per indicator a command queue and an
// exclusive slot, the answers, a request slot, an off-line flag, the indicator's settings, its coils,
// registers and weight, and its weighing cycle; per touch display a queue and a cycle; a message log; and
// the truck tags read at the site. On a weighing network the server publishes weights and coils in shared
// tables or weight files and the clients read them and hand their commands to the server.
// Indicators, displays and readers are numbered 1 to 9. Nothing is thrown to the callers.
#pragma once

#include "devices/queue.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace orv::data {
class DataSession;
class WorkArea;
class TableDef;
} // namespace orv::data

namespace orv::devices {

class BadgeCom;

// The settings of one indicator, from the indicator table. Coil numbers 0 mean "not wired".
struct IndicatorSettings {
    int polling = 0; // 0: 500 ms
    bool followDisplay = false; // ad_volgdisplay
    int stable = 0, scaleError = 0, overload = 0;
    std::array<int, 4> photocells {};
    bool pushButton1 = false, pushButton2 = false;
    int pushButtonCoil1 = 0, pushButtonCoil2 = 0;
    int barrier1Open = 0, barrier2Open = 0; // ad_iStBar1, ad_iStBar2
    int lightIV = 0, lightIA = 0, lightUV = 0, lightUA = 0;
    double zeroBand = 0; // ad_NulGewicht
    bool badgeOnIndicator1 = false, badgeOnIndicator2 = false; // ad_ipGseDK1, ad_ipGseDK2
    int inputIndicator1 = 0, inputIndicator2 = 0; // ad_IpGSE1, ad_IpGSE2
};

// A weighing cycle of an indicator.
struct Cycle {
    bool started = false;
    QString direction; // "I", "U" or the starter's
    QString barrier; // "1", "2" or empty
    int errorIndicator = 0;
    int status = 0; // 1 started, 2 badge input, 3 photocells, 4 stable weight, 5 writing, 11 badge on indicator
    QString badge;
    QString device; // "B" + reader, "T", or empty for a push button
    QString container;
    double containerWeight = 0;
    QString weighing;
    QString language;
    QString product, origin, destination;
    int badgeKind = 0;
    int inputStep = 0, keyStep = 0, badgeKeyStep = 0;
};

// A weighing cycle of a touch display.
struct TouchCycle {
    bool started = false;
    QString badge;
    int status = 0;
    QString plate, product, transporter, weighing;
    double weight = 0;
    QString kind, customer, customerName, destination, destinationName;
};

struct TagReader {
    QString type; // "T" tractor, "V" truck, empty
    QDateTime at;
    QString tag, plate, trailerTag, trailer;
};

class Weighbridge {
public:
    static constexpr int units = 9;
    static constexpr int internalCoils = 64;
    static constexpr int maxMessages = 500;
    static constexpr int tagReaders = 9;

    enum class Role { StandAlone, Server, Client };

    struct Request {
        QString code, answer;
        bool answered = false;
        QString data1, data2, data3, data4;
    };
    struct Indicator {
        TextQueue commands;
        QString exclusiveSlot;
        TextQueue responses;
        QString received;
        bool exclusive = false, idle = true, offLine = false, errMess = false;
        Request request;
        IndicatorSettings regs;
        std::array<bool, 257 + internalCoils> coils {}; // 1-256 read, 257 on internal
        std::array<bool, internalCoils + 1> internal {}; // from 1
        std::array<quint16, 31> registers {}; // 1-30
        double weight = 0;
        QString weightStatus; // "S" stable, "U" unstable
        double clientWeight = 0;
        QString clientStatus;
        bool clientOnline = false;
        int protocol = 1;
        Cycle cycle;
    };
    struct Display {
        TextQueue commands {QStringLiteral("|||")};
        QString exclusiveSlot;
        TextQueue responses {QStringLiteral("|||")};
        bool offLine = false, idle = true;
        TouchCycle cycle;
    };
    struct Message {
        QDateTime at;
        QString text;
    };

    explicit Weighbridge(data::DataSession* session = nullptr);

    // Site configuration: the bus address of each indicator, and the display of a command's first character.
    std::array<QString, units + 1> addresses;
    [[nodiscard]] int indicatorOf(const QString& address) const;
    std::function<int(QChar)> displayOf = [](QChar c) { return c.isDigit() ? c.digitValue() : 0; };
    // The badge readers and IO modules, for the request a badge start places; may stay null.
    BadgeCom* badges = nullptr;
    // The clock; the tests set it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // Shows the tag text on the main screen (label 2).
    std::function<void(int label, const QString& text)> screenLabel;
    // The files by which other workstations notice a change of registers, weights and commands.
    QString registerStatusFile, weightStatusFile, commandStatusFile;
    // Wait between two attempts at a weight file.
    int fileRetryMs = 500;

    int messagecount = 0;
    QString touchscreenmess;
    bool commcent = false, client_weight_init = false;
    bool waitUpdateRecord = false, badgeTouchScreen = false;
    bool exclusiveRequest = false;

    // --- indicator queues ---
    bool setCommand(const QString& text, bool exclusive = false, bool serverSupport = false);
    QString readCommand(int k);
    QString readCommandExclusive(int k);
    QString getResponse(int k);
    [[nodiscard]] int countCommands(int k);
    void clearBuffer(int k);
    bool setOffline(int k);

    // --- requests ---
    bool setRequest(int k, const QString& code, const QString& d1 = {}, const QString& d2 = {}, const QString& d3 = {},
                    const QString& d4 = {});
    bool getRequest(int k, QString& answer, QString& answer2, QString& answer3);
    void clearRequest(int k);

    // --- touch displays ---
    bool setCommandTs(const QString& text, bool exclusive = false);
    QString readCommandTs(int t);
    QString tsGetResponse(int t);
    bool tsSetOffline(int t);
    [[nodiscard]] int tsCountCommands(int t) const;

    // --- message log ---
    void messageAdd(const QString& text);
    void messageClear() { messagecount = 0; }
    [[nodiscard]] const Message& message(int n) const { return messages_.at(static_cast<size_t>(n - 1)); }

    // --- coils and registers ---
    void decodeCoils(int k, const QString& answer, bool force = false);
    [[nodiscard]] bool getCoil(int k, int n);
    bool stable(int k);
    bool overload(int k);
    QString fotocells(int k, int from = 0);
    bool pushButton(int k, int n);
    bool lights(int k, const QString& code);
    [[nodiscard]] int polling(int k) const;
    // The value of registers as a number ("int16", "int32") or text ("chr" + count); nothing on bad input.
    std::optional<std::variant<qint64, QString>> registerValue(int k, const QString& reg, const QString& type);
    void registerClear(int k, const QString& reg);

    // --- weighing cycles, badges, tags ---
    void cyclus(int k, const QString& device, int data = 0, const QString& direction = {}, const QString& badge = {});
    bool badgeOk(const QString& badge, int k, QString& message);
    void tsCyclus(int t, const QString& device, const QString& data = {});
    [[nodiscard]] static int ticketsFor(int kind);
    void addTag(int reader, const QString& tag);
    QString tagInfo(int reader, int what, bool clear);
    void setTagInfo();
    [[nodiscard]] const TagReader& tagReader(int r) const { return tags_.at(static_cast<size_t>(r)); }

    // --- weighing network ---
    // The workstation's part in the weighing network, from its setting at creation.
    [[nodiscard]] Role role() const { return role_; }
    void setRole(Role r) { role_ = r; }
    void writeWeight(int k, double weight);
    void writeStatus(int k, const QString& status, std::optional<double> weight = {});
    void shutdown(int k);
    void writeRegister(int k, int reg, int value);
    bool readWeight(int k, double& weight, QString& status, bool& online);
    [[nodiscard]] QString weightFile(int k) const;

    Indicator& indicator(int k) { return ind_.at(static_cast<size_t>(k)); }
    Display& display(int t) { return disp_.at(static_cast<size_t>(t)); }

private:
    static bool valid(int k) { return k >= 1 && k <= units; }
    bool bridgeEmpty(int k) const;
    bool coilSignal(int k, int coil, const char* badIndicator, const char* badRegister, bool& result);
    void signal(const QString& file);
    bool updateServerRow(int k, const std::function<bool(data::WorkArea& row, bool added)>& apply);
    data::WorkArea& area(const data::TableDef& table, const char* alias);
    void publishCoils(int k);
    bool writeFile(const QString& path, const QString& content);
    void mirrorRegisters(int k, const QString& command);
    void handToServer(int k, const QString& command);
    void wipeTag(int r);

    data::DataSession* session_;
    std::array<Indicator, units + 1> ind_;
    std::array<Display, units + 1> disp_;
    std::vector<Message> messages_;
    std::array<TagReader, tagReaders + 1> tags_;
    int signalCounter_ = 0;
    Role role_ = Role::StandAlone;
};

} // namespace orv::devices
