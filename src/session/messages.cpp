/*
 * Shows messages, sounds and error texts through replaceable hooks and writes the error log.
 * Dsp_Message hands a request to the message hook; without one it logs the text and returns a
 * default answer, so the program also runs without a screen. The hooks and the switch for
 * assertions are state shared by the whole process. Log lines take user, workstation and folder
 * from the application object, so those should be set before the first message.
 */
#include "session/messages.h"

#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/files/dbf.h"
#include "session/app.h"

#include <QFile>

namespace orv::session {

namespace {

MessageHook& messageHook()
{
    static MessageHook h;
    return h;
}

std::function<void(int)>& beepHook()
{
    static std::function<void(int)> h;
    return h;
}

std::function<void(const QString&)>& assertHook()
{
    static std::function<void(const QString&)> h;
    return h;
}

bool& assertionsOn()
{
    static bool on = false;
    return on;
}

} // namespace

// Returns the previous hook so that a caller can put it back later. Setting an empty hook brings
// back the logged default answers.
MessageHook setMessageHook(MessageHook hook)
{
    MessageHook old = std::move(messageHook());
    messageHook() = std::move(hook);
    return old;
}

// Without a hook a type 3 question is answered No but a type 7 question Yes, so changing a call's
// type also changes what an unattended run does.
int defaultAnswer(int type)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 8:
        return AnswerOk;
    case 3:
        return AnswerNo;
    case 4:
        return AnswerCancel;
    case 5:
        return AnswerAbort;
    case 7:
        return AnswerYes;
    default:
        return 0;
    }
}

// Type 0 counts as type 2. A type outside 1 to 8 returns 0 with nothing shown or logged.
int Dsp_Message(const QString& text, int type, const QString& caption)
{
    if (type == 0)
        type = 2;
    if (type < 1 || type > 8)
        return 0;
    MessageRequest m {text, type, caption.isEmpty() ? QStringLiteral("Orvanda") : caption, false};
    App& a = app();
    m.ownWindow = a.newMessageBox && (type == 2 || type == 3 || type == 7);
    if (!messageHook()) {
        const int answer = defaultAnswer(type);
        logError(
            QStringLiteral("Melding (%1, type %2, antwoord %3): %4").arg(m.caption).arg(type).arg(answer).arg(text));
        return answer;
    }
    // Only an answer given in the program's own window reaches mesret; in the other cases it keeps
    // its earlier value, so use the return value.
    const int answer = messageHook()(m);
    if (m.ownWindow)
        a.mesret = answer;
    return answer;
}

void DSP_Debug(const QString& text)
{
    if (app().debug)
        Dsp_Message(text, 2);
}

QString tryErrorMessage(const CaughtError& e)
{
    const auto number = [](int n) { return text::padLeft(QString::number(n), 10); };
    const QStringList lines {
        QStringLiteral("Nested CATCH message: Unable to handle"),
        QStringLiteral("  Error: ") + number(e.number),
        QStringLiteral("  LineNo: ") + number(e.lineNo),
        QStringLiteral("  Message: ") + e.message,
        QStringLiteral("  Procedure: ") + e.procedure,
        QStringLiteral("  Details: ") + e.details,
        QStringLiteral("  StackLevel: ") + number(e.stackLevel),
        QStringLiteral("  LineContents: ") + e.lineContents,
        QStringLiteral("  UserValue: ") + e.userValue,
    };
    // Joined by bare carriage returns, which logError later turns into " | ".
    return lines.join(QLatin1Char('\r'));
}

QString tryErrorMessage(const std::exception& error, const QString& procedure)
{
    CaughtError e;
    e.procedure = procedure;
    if (const auto* own = dynamic_cast<const Error*>(&error)) {
        // Kinds are counted from 1 here, so the kind with value 0 is reported as error 1.
        e.number = static_cast<int>(own->kind()) + 1;
        e.message = own->message();
        e.details = QString::fromUtf8(errorKindName(own->kind()));
    } else {
        e.message = QString::fromUtf8(error.what());
    }
    return tryErrorMessage(e);
}

int messageBeepSound(int kind)
{
    switch (kind) {
    case 1:
        return 0;
    case 2:
        return 16;
    case 4:
        return 48;
    case 5:
        return 64;
    // Kind 3 and unknown kinds share this sound.
    default:
        return 32;
    }
}

void xMessageBeep(int kind)
{
    if (beepHook())
        beepHook()(messageBeepSound(kind));
}

std::function<void(int)> setBeepHook(std::function<void(int)> hook)
{
    auto old = std::move(beepHook());
    beepHook() = std::move(hook);
    return old;
}

// Other error numbers leave lastError as it was.
void ErrorPack(int errorNumber)
{
    if (errorNumber == 41)
        app().lastError = 41;
}

void ErrorUserLog(const QString& file)
{
    using dbf::FieldType;
    // An existing file is deleted first, so its records are lost.
    QFile::remove(file);
    dbf::Writer w(file,
                  {
                      {QStringLiteral("log_user"), FieldType::Character, 30},
                      {QStringLiteral("log_actie"), FieldType::Character, 20},
                      {QStringLiteral("log_datum"), FieldType::Date},
                      {QStringLiteral("log_start"), FieldType::Character, 5},
                      {QStringLiteral("log_end"), FieldType::Character, 5},
                      {QStringLiteral("log_rz1"), FieldType::Character, 50},
                      {QStringLiteral("log_rz2"), FieldType::Character, 50},
                      {QStringLiteral("log_rz3"), FieldType::Date},
                  });
    // One record of empty values, one for each of the eight fields; a change to the field list
    // must change this count too.
    w.append(std::vector<Value>(8));
    w.close();
}

void SetAssert(bool condition, const QString& text)
{
    if (!assertionsOn() || !condition)
        return;
    if (assertHook())
        assertHook()(text);
    else
        logError(QStringLiteral("Controle: ") + text);
}

void setAssertionsEnabled(bool on)
{
    assertionsOn() = on;
}

std::function<void(const QString&)> setAssertHook(std::function<void(const QString&)> hook)
{
    auto old = std::move(assertHook());
    assertHook() = std::move(hook);
    return old;
}

// With no temporary folder set, the name is relative and the log lands in the current directory.
QString errorLogFile()
{
    QString folder = app().tempFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("orvanda-errors.log");
}

void logError(const QString& text)
{
    const App& a = app();
    QString flat = text;
    // The pair goes first; otherwise "a\r\nb" would get two separators instead of one.
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    flat.replace(QLatin1Char('\r'), QStringLiteral(" | "));
    flat.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    const QString line
        = QStringLiteral("%1\t%2\t%3\t%4\r\n")
              .arg(clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), a.user, a.workstation, flat);
    QFile f(errorLogFile());
    // If the file cannot be opened, the line is dropped silently.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(line.toUtf8());
}

} // namespace orv::session
