// What the routines need from the screens and the settings. The program installs the hooks at start-up;
// each has a default that works without a screen, so that the routines run in tests and batch jobs.
#pragma once

#include "platform/base/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace orv::routines {

struct Host {
    // A message box with the type numbers of the message routine (1 warning ... 6 stop, 7 yes/no with yes
    // first); returns the button (6 = yes). Default: nothing shown, the answer is OK (1).
    std::function<int(const QString& text, int type, const QString& caption)> message;
    // A transient notice. With `waitMs` it holds the program for that long (a key ends it early); with 0 it
    // stays until the next notice. Default: nothing shown, no wait.
    std::function<void(const QString& text, int waitMs)> notice;
    // A value of the settings object or of the system settings by name ("optie_vatservice", "ms_lbj").
    // Default: the blank value (switches off).
    std::function<Value(const QString& name)> setting;
    // The labels of the interest list, in the order of the positions of an interest string.
    std::function<QStringList()> interestLabels;
    // The kinds of log entry: (text, code) pairs.
    std::function<QList<std::pair<QString, QString>>()> logTypes;
    // Evaluates a stored expression. Default: the expression's text itself.
    std::function<Value(const QString& expression)> evaluate;
};

Host& host();

// Shortcuts over the hooks with their defaults.
int message(const QString& text, int type = 2, const QString& caption = {});
void notice(const QString& text, int waitMs = 0);
Value setting(const QString& name);

} // namespace orv::routines
