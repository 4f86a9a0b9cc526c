// How a routine asks the user without showing anything itself.
#pragma once

#include <QString>
#include <functional>

namespace orv::routines {

// Asks the question with Yes and No, No the default: true for Yes. An empty one answers No.
using Ask = std::function<bool(const QString& question)>;

inline bool answeredYes(const Ask& ask, const QString& question)
{
    return ask && ask(question);
}

} // namespace orv::routines
