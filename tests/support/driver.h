// A small driver for screen tests: open a form, press keys, type into a control, click, answer the
// messages the test expects and fail on any other, read what a control shows.
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/messages.h"

#include <QString>
#include <deque>
#include <gtest/gtest.h>

namespace orv::ui {
// Failed checks show a form state by its name.
inline void PrintTo(FormState s, std::ostream* os)
{
    static const char* const names[]
        = {"Free", "Browse", "Edit", "NewKey", "4", "5", "6", "Choosing", "Working", "Closing"};
    const int n = toNumber(s);
    *os << (n >= 0 && n <= 9 ? names[n] : "?") << " (" << n << ")";
}
} // namespace orv::ui

namespace orv::test {

class Driver {
public:
    Driver();
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The next message must contain `text`; it is answered with `answer`.
    void expectMessage(const QString& text, int answer = ui::AnswerOk);
    // Every expected message was shown.
    void verifyMessages();
    // Drops the expected messages that were not shown and says how many, for a step that shows one only when
    // it fails.
    int dropExpected();
    [[nodiscard]] const QStringList& shown() const { return shown_; }

    // Presses a key on the widget that has the focus in the form (the form's own window when none).
    void key(ui::FormWindow& form, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Types text into the control with the focus.
    void type(ui::FormWindow& form, const QString& text);
    // Puts the focus in a control by clicking it with the mouse.
    void click(ui::FormWindow& form, const QString& control);
    // What a control shows.
    [[nodiscard]] QString text(ui::FormWindow& form, const QString& control) const;
    [[nodiscard]] QString focused(ui::FormWindow& form) const;
    // Shows the window and makes it the active one, so that it takes the focus.
    static void activate(QWidget& w);
    // Lets queued events run (deferred focus changes, deleted windows).
    static void settle();

private:
    struct Expected {
        QString text;
        int answer;
    };
    std::deque<Expected> expected_;
    QStringList shown_;
    ui::MessageHandler previous_;
};

// Drives the modal forms opened while it lives: each comes up active and the steps press its keys.
class ModalScript {
public:
    explicit ModalScript(std::function<void(ui::FormWindow&)> steps);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    // The forms it drove, by name, in order.
    QStringList seen;

private:
    ui::ModalHandler previous_;
};

// Counts the paint events of the widgets of one window while it lives.
class Paints : public QObject {
public:
    explicit Paints(QWidget& window);
    ~Paints() override;
    Paints(const Paints&) = delete;
    Paints& operator=(const Paints&) = delete;
    int count = 0;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget& window_;
};

} // namespace orv::test
