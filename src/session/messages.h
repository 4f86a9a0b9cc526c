// Messages, questions, beeps and the error log of the layers that link no widgets.
//
// Every routine asks and tells through Dsp_Message; the screens layer shows the box by filling the message
// hook once at start-up:
//
//     session::setMessageHook([](const session::MessageRequest& m) {
//         return ui::showMessage(m.text, static_cast<ui::MessageType>(m.type), m.caption);
//     });
//
// Without a hook nobody can be asked: the message goes to the error log and the type's default button
// answers (No for a question of type 3, Cancel for type 4).
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace orv::session {

// The buttons that answer, as callers test them.
enum MessageAnswer {
    AnswerOk = 1,
    AnswerCancel = 2,
    AnswerAbort = 3,
    AnswerRetry = 4,
    AnswerIgnore = 5,
    AnswerYes = 6,
    AnswerNo = 7,
};

struct MessageRequest {
    QString text; // may hold line breaks
    int type = 2; // 1 to 8
    QString caption;
    // The application asks for the program's own message window (types 2, 3 and 7 only).
    bool ownWindow = false;
};
using MessageHook = std::function<int(const MessageRequest&)>;

// Installs the hook that shows messages; returns the one it replaces. Null brings back the default.
MessageHook setMessageHook(MessageHook hook);

// Shows the text and returns the button pressed. Type 0 counts as 2 and an empty caption is the program's name. A type
// outside 1 to 8 shows nothing and returns 0.
//   1 OK, warning   2 OK, information   3 Yes/No, No default   4 Yes/No/Cancel, Cancel default
//   5 Abort/Retry/Ignore, Abort default   6 OK, stop   7 Yes/No, Yes default   8 OK, warning
int Dsp_Message(const QString& text, int type = 0, const QString& caption = {});
// The answer of the type's default button: what Enter gives, and what a message nobody sees gives.
int defaultAnswer(int type);

// Shows the text (type 2) only while the application's debug mode is on.
void DSP_Debug(const QString& text);

// A caught error as the error handler describes it.
struct CaughtError {
    int number = 0;
    int lineNo = 0;
    QString message;
    QString procedure;
    QString details;
    int stackLevel = 0;
    QString lineContents;
    QString userValue;
};
// Nine lines separated by a carriage return: "Nested CATCH message: Unable to handle", then the error
// number, line number, message, procedure, details, stack level, line contents and user value.
QString tryErrorMessage(const CaughtError& error);
// The same for an exception of the program; `procedure` names where it was caught.
QString tryErrorMessage(const std::exception& error, const QString& procedure = {});

// The system sound of a beep kind: 1 default (0), 2 stop (16), 3 or none question (32), 4 exclamation (48),
// 5 asterisk (64); any other kind the question.
int messageBeepSound(int kind);
// Plays it through the beep hook (the screens layer fills it; without one nothing sounds).
void xMessageBeep(int kind = 0);
std::function<void(int sound)> setBeepHook(std::function<void(int sound)> hook);

// The error trap of packing: a missing or damaged memo file (41) is kept as the application's last error,
// every other error is ignored.
void ErrorPack(int errorNumber);

// Makes a new, empty user log table: a free table file at `file` with one blank row. Throws Error Io.
void ErrorUserLog(const QString& file);

// A development check: while checks are on, a true condition reports the text through the assertion hook
// (default: the error log). Checks are off in the installed program.
void SetAssert(bool condition, const QString& text);
void setAssertionsEnabled(bool on);
std::function<void(const QString&)> setAssertHook(std::function<void(const QString&)> hook);

// The error log: a text file in the user's temporary folder, one line per entry with the time, the user and
// the workstation. Writing it never throws.
QString errorLogFile();
void logError(const QString& text);

} // namespace orv::session
