// Hour registrations: the numbering of a worker's day, the durations of a row and the worker's day at the
// badge terminal (open registrations to stop, active projects to start, the end of the day). No widgets:
// the registration screen shows what a TerminalDay holds and calls it.
#pragma once

#include "platform/data/session.h"
#include "platform/data/workarea.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace orv::hours {

// The area of this subject's own on a table, under a private alias, unbuffered; it becomes current.
data::WorkArea& ownArea(data::DataSession& session, const data::TableDef& table);

// A row number as stored: six digits, zero-padded.
QString rowNumber(int n);
// The highest row number among all the worker's rows of the day (0 when none).
int highestRow(data::DataSession& session, const QString& worker, const QDate& day);

// Writes rg_tottijd and rg_werktijd of the registration the area stands on, through the routine WerkTijd
// as stored commands call it: the area is found by its alias in the program's data session.
void recomputeDurations(data::Area& rg);

// The time of day as "hh:mm" and its minutes.
QString timeOfDay(const QTime& t);

// A total as the consultation keeps it: a ":" anywhere but the fifth character, or a blank, gives four
// hour digits, ":", two minute digits ("12:5" is "0012:05"); the sign stays in front ("-00:20" is
// "-000:20"). Other texts stay as they are. The value in minutes never changes.
QString normaliseTotal(const QString& total);
// A typed total, normalised: nullopt when it is no duration (no minutes below 60, more than four hour
// digits, letters); an empty text stays empty.
std::optional<QString> parseTotal(const QString& typed);

// A module of a project, in the module table's record order.
struct Module {
    QString code;
    QString name;
};
std::vector<Module> modulesOf(data::DataSession& session, const QString& project);

struct TerminalSettings {
    int maxOpen = 1; // project registrations a worker may have open at once
    QString workKind; // written into every new registration
};

struct ProjectButton {
    QString caption; // short name "/" customer short code; empty on a button without project
    QString project;
};

// One worker's day at the terminal, read again after every stop or start.
class TerminalDay {
public:
    static constexpr int stopButtons = 6;
    static constexpr int startButtons = 24;

    TerminalDay(data::DataSession& session, TerminalSettings settings);

    // Finds the worker by badge (zero-padded to six) and reads the day; when no attendance is open, one is
    // written. False, with nothing written, for a badge of no worker.
    bool open(const QString& badge);

    [[nodiscard]] const QString& worker() const { return worker_; }
    [[nodiscard]] const QString& badge() const { return badge_; }
    [[nodiscard]] const QString& name() const { return name_; }
    [[nodiscard]] int highest() const { return highest_; }
    [[nodiscard]] int openProjects() const { return openCount_; }
    [[nodiscard]] const std::array<ProjectButton, stopButtons>& stops() const { return stops_; }
    [[nodiscard]] const std::array<ProjectButton, startButtons>& starts() const { return starts_; }
    [[nodiscard]] int startCount() const { return startCount_; }

    // Whether another project may be started; else tooManyMessage() says why.
    [[nodiscard]] bool canStart() const { return openCount_ < settings_.maxOpen; }
    [[nodiscard]] QString tooManyMessage() const;

    // Closes today's open registration of the project (deleted when it lasted a minute or less); false when
    // none was open. The day is read again.
    bool stop(const QString& project);
    // Writes an open registration on the project and module; false (nothing written) when too many are
    // open. The day is read again.
    bool start(const QString& project, const QString& module);
    // Closes every registration of today that is still open, attendance included.
    void endOfDay();

private:
    void read();
    void close(data::WorkArea& rg, const QString& end);
    void append(data::WorkArea& rg, const QString& project, const QString& module, const Decimal& cost);

    data::DataSession& session_;
    TerminalSettings settings_;
    QString worker_, badge_, name_, hourKind_;
    Decimal cost_;
    QDate day_;
    int highest_ = 0;
    int openCount_ = 0;
    int startCount_ = 0;
    std::array<ProjectButton, stopButtons> stops_;
    std::array<ProjectButton, startButtons> starts_;
};

} // namespace orv::hours
