// Every message and question of the program goes through this one seam, so that a test can answer it
// and can never hang on a window nobody sees.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace orv::ui {

// The kinds of message box: the numbers that callers and stored texts use.
enum class MessageType {
    Warning = 1, // OK with a warning sign
    Information = 2, // OK with an information sign (the default)
    YesNo = 3, // Yes/No, No is the default
    YesNoCancel = 4, // Yes/No/Cancel, Cancel is the default
    AbortRetryIgnore = 5, // Abort/Retry/Ignore, Abort is the default
    Stop = 6, // OK with a stop sign
    YesNoYesDefault = 7,
    Warning8 = 8,
};

// The button that answered: the numbers callers test (6 = yes).
enum Answer {
    AnswerOk = 1,
    AnswerCancel = 2,
    AnswerAbort = 3,
    AnswerRetry = 4,
    AnswerIgnore = 5,
    AnswerYes = 6,
    AnswerNo = 7
};

struct Message {
    QString text;
    MessageType type = MessageType::Information;
    QString caption;
    // The older own message window instead of the standard box (information and yes/no only).
    bool ownWindow = false;
};

// Shows a message and returns the answer. The caption defaults to the program's name.
int showMessage(const QString& text, MessageType type = MessageType::Information, const QString& caption = {});
int showMessage(const Message& message);
inline bool ask(const QString& question)
{
    return showMessage(question, MessageType::YesNo) == AnswerYes;
}

// A transient notice: a one-line text without buttons. With a time-out it holds the program until the
// time has passed or a key is pressed; without, it stays until the next notice replaces it or clear().
void notice(const QString& text, int timeoutMs = 0);
void clearNotice();
QString currentNotice();

// Replaces the message boxes (tests); returns the previous handler. Null restores the real boxes.
using MessageHandler = std::function<int(const Message&)>;
MessageHandler setMessageHandler(MessageHandler handler);

// The widget messages are shown over (the main window); null is the active window.
void setMessageParent(QWidget* parent);
[[nodiscard]] QWidget* messageParent();

// Where notices are shown (the main window's status bar); null: a small window over the active one.
using NoticeSink = std::function<void(const QString& text)>;
void setNoticeSink(NoticeSink sink);

// The interface language letter (N, F, E, D) the standard captions of boxes and buttons follow; the
// session sets it at login.
void setLanguage(const QString& letter);
[[nodiscard]] QString language();

} // namespace orv::ui
