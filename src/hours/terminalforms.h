// The screens of the badge terminal: the communication window "batch" that runs the line, the worker's
// registration screen "regpj" opened for each confirmed badge, and the module chooser "pjregmd".
#pragma once

#include "hours/registrations.h"
#include "hours/timeclock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class QFrame;

namespace orv::hours {

// "Communicatie": the line to the terminal. It runs minimised and comes up, centred and on top, when the
// terminal stops answering.
class CommunicationWindow : public ui::FormWindow {
public:
    CommunicationWindow();
    ~CommunicationWindow() override;

    [[nodiscard]] TimeClockClient* client() const { return client_.get(); }
    // Timings for tests; the terminal's own are the defaults.
    static TimeClockClient::Timing& timing();
    // The port of the terminal for tests; the setting ms_commbatch otherwise.
    static QString& portOverride();

protected:
    bool init() override;
    void closing() override;

private:
    void show();
    void registerBadge();
    void lineLost();

    std::unique_ptr<TimeClockClient> client_;
    QLabel *status_ = nullptr, *buffer_ = nullptr, *card_ = nullptr, *error_ = nullptr;
    QFrame* colour_ = nullptr;
};

// "Registraties projecten": one worker's open projects to stop, the active projects to start, and the end
// of the day.
class RegistrationScreen : public ui::FormWindow {
public:
    RegistrationScreen();
    ~RegistrationScreen() override;

    [[nodiscard]] TerminalDay& day() { return *day_; }
    // The button k (1-6 stop, 7-30 start) pressed, 99 the end of the day.
    void press(int k);

protected:
    bool init() override;

private:
    void showDay();
    void start(const QString& project);

    std::unique_ptr<TerminalDay> day_;
    QLabel* name_ = nullptr;
    QLabel* time_ = nullptr;
    QTimer* clock_ = nullptr;
    std::vector<QPushButton*> buttons_; // 30
};

// "Modules project": a button per module of the project (scrolled when there are many); Cancel, Escape
// and the window's frame give "EXIT".
class ModuleChooser : public ui::FormWindow {
public:
    ModuleChooser();

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    bool mayClose() override;

private:
    void choose(const QString& code);
    bool chosen_ = false;
};

} // namespace orv::hours
