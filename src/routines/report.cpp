/*
 * Keeps the last error and message in one shared record and hands them to the installed handlers.
 * The record is written before the handler runs, so a handler that asks for the last one gets the
 * current one. Clearing leaves the handlers installed.
 */
#include "routines/report.h"

namespace orv::routines {

namespace {
struct Reported {
    ErrorHandler onError;
    MessageHandler onMessage;
    std::optional<Error> error;
    QString message;
};
Reported& reported()
{
    static Reported r;
    return r;
}
} // namespace

void setErrorHandler(ErrorHandler handler)
{
    reported().onError = std::move(handler);
}

void setMessageHandler(MessageHandler handler)
{
    reported().onMessage = std::move(handler);
}

void reportError(const Error& error)
{
    reported().error = error;
    if (reported().onError)
        reported().onError(error);
}

void showMessage(const QString& text)
{
    reported().message = text;
    if (reported().onMessage)
        reported().onMessage(text);
}

std::optional<Error> lastError()
{
    return reported().error;
}

QString lastMessage()
{
    return reported().message;
}

void clearReported()
{
    reported().error.reset();
    reported().message.clear();
}

} // namespace orv::routines
