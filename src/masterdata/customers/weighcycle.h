// The weighing-cycle runner: walks through the steps of the table "cyclus" (in code order) for up to ten
// cycles in progress, each a slot that remembers the step it reached. Each step reached is written as a
// line into the history of the page of that step's number, then dispatched by its function code; the
// recognised codes have no action yet.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::masterdata::customers {

class WeighCycle {
public:
    struct Step {
        QString func, oms;
        std::array<QString, 5> par;
    };
    static constexpr int slotCount = 10;
    // The function codes a step may carry.
    static const QStringList& functionCodes();

    // Writes a line into the history of a page (numbered from 1); false when the holder has no such page.
    using History = std::function<bool(int page, const QString& line)>;

    // Reads the steps, frees every slot and starts one cycle.
    WeighCycle(data::DataSession& session, History history);

    // Starts a cycle in the first free slot; false when every slot is taken.
    bool startThread();
    // Moves the cycle of a slot (1 to 10) one step on and runs that step; with no next step nothing changes.
    bool nextThread(int slot);
    // Runs the step the cycle of a slot has reached.
    void execThread(int slot);

    [[nodiscard]] const std::vector<Step>& steps() const { return steps_; }
    [[nodiscard]] int step(int slot) const;
    [[nodiscard]] int activeThreads() const { return active_; }
    // The history line of a step: its description, " [", its function code and "] ...".
    static QString historyLine(const Step& s);

private:
    std::vector<Step> steps_;
    std::array<int, slotCount> threads_ {};
    int active_ = 0;
    History history_;
};

} // namespace orv::masterdata::customers
