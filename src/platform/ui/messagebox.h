// The program's message box: what showMessage shows when no test answers. Each kind of message has its
// sign, its buttons in the interface language, its default button and its Esc answer. The older own
// message window (information and yes/no only) has no default button, ignores Esc and cuts the text
// to 255 characters.
#pragma once

#include "platform/ui/messages.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;

namespace orv::ui {

class MessageBox : public QDialog {
public:
    enum class Style { Standard, OwnWindow };
    explicit MessageBox(const Message& message, QWidget* parent = nullptr, Style style = Style::Standard);

    [[nodiscard]] QString text() const;
    // The buttons left to right, and the one of an answer (null when the box has none).
    [[nodiscard]] const std::vector<QPushButton*>& buttons() const { return buttons_; }
    [[nodiscard]] QPushButton* button(int answer) const;
    [[nodiscard]] int answerOf(const QPushButton* b) const;
    // The answer Enter gives without moving the focus (0: none), and the one of Esc (0: Esc does nothing).
    [[nodiscard]] int defaultAnswer() const { return default_; }
    [[nodiscard]] int escapeAnswer() const { return escape_; }
    // The button pressed (0 while none was).
    [[nodiscard]] int answer() const { return answer_; }
    // Shows the box and waits for an answer.
    int run();

    // Captions of the standard buttons in a language (N, F, E, D).
    static QString caption(int answer, const QString& language);
    // Esc: the Esc answer, or nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void add(int answer, const QString& caption);
    void finish(int answer);

    QLabel* text_ = nullptr;
    std::vector<QPushButton*> buttons_;
    std::vector<int> answers_;
    int default_ = 0;
    int escape_ = 0;
    int answer_ = 0;
};

} // namespace orv::ui
