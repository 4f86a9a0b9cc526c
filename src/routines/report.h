// How the routines hand errors and short messages on to the user without showing anything themselves: the
// session layer installs the handlers that show them. The last error and the last message are kept either
// way, for callers that ask afterwards and for tests.
#pragma once

#include "platform/base/error.h"

#include <QString>
#include <functional>
#include <optional>

namespace orv::routines {

using ErrorHandler = std::function<void(const Error& error)>;
using MessageHandler = std::function<void(const QString& text)>;

// An empty handler leaves only the keeping of the last one.
void setErrorHandler(ErrorHandler handler);
void setMessageHandler(MessageHandler handler);

// Passes an error that a routine caught on to the active error handler.
void reportError(const Error& error);
// Shows a short message through the active message handler.
void showMessage(const QString& text);

[[nodiscard]] std::optional<Error> lastError();
[[nodiscard]] QString lastMessage();
void clearReported();

} // namespace orv::routines
