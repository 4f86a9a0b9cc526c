/*
 * Connects the command language to the program: names in a script reach registered routines, forms
 * and application properties through a CommandContext, and what is left goes to the DataContext it
 * derives from. The constructor installs the hooks for routines and forms, while property and
 * setProperty catch paths that start with "appl". Both runCommands functions parse the text and
 * run it against such a context, and differ in how long its variables live.
 */
#include "shell/admin/commands.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/script/script.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "routines/registry.h"
#include "session/app.h"

namespace orv::shell::admin {

CommandContext::CommandContext() : DataContext(session::app().data())
{
    routines = [](const QString& name, std::span<const Value> args) { return routines::registry().call(name, args); };
    forms = [](const QString& name, std::span<const Value> args) -> Value {
        auto& registry = ui::FormRegistry::instance();
        if (!registry.has(name))
            throw Error(ErrorKind::Missing, QStringLiteral("Scherm %1 bestaat niet").arg(name));
        // The arguments come as a view on the caller's values; the registry takes a list it can
        // own.
        std::vector<Value> values(args.begin(), args.end());
        // A dialog hands one value back: it opens modally. Other forms open beside the others. The kind of
        // a form is looked at once, on a copy its factory makes.
        static std::map<QString, bool> dialogs;
        const QString key = text::lower(name);
        auto it = dialogs.find(key);
        if (it == dialogs.end()) {
            // The first call for a name therefore constructs the form one extra time and drops it
            // at the end of this block. The answer is kept under the lower-case name for all
            // contexts.
            auto made = registry.make(key);
            it = dialogs.emplace(key, dynamic_cast<ui::Dialog*>(made.get()) != nullptr).first;
        }
        if (it->second)
            return registry.openModal(key, std::move(values));
        // A form that is not a dialog has no result to wait for, so the script gets true or false
        // for whether it opened.
        return Value(registry.open(key, std::move(values)) != nullptr);
    };
}

std::optional<Value> CommandContext::property(const QStringList& path)
{
    // Only a path of exactly two parts is taken, in any case: "APPL.taal" works as "appl.taal"
    // does. An unknown property returns nothing here and is not looked up in the tables.
    if (path.size() == 2 && text::lower(path.front()) == QLatin1String("appl")) {
        if (!session::App::hasProperty(path.back()))
            return std::nullopt;
        return session::app().property(path.back());
    }
    return DataContext::property(path);
}

namespace {

// What the login decides: who works and what he may. A command does not change it (outside maker mode), or
// whoever may open the command window could give himself every right.
bool grantedByLogin(const QString& name)
{
    // The entries must be in lower case, since the name is lowered before the comparison. A
    // further property set by the login has to be added here to be refused too.
    static const QStringList names {QStringLiteral("kiv"),
                                    QStringLiteral("user"),
                                    QStringLiteral("username"),
                                    QStringLiteral("usergrp"),
                                    QStringLiteral("permissions"),
                                    QStringLiteral("advancedaccess"),
                                    QStringLiteral("allowpropchange"),
                                    QStringLiteral("allproperties"),
                                    QStringLiteral("login_loggedin"),
                                    QStringLiteral("loginok"),
                                    QStringLiteral("login_exclusive"),
                                    QStringLiteral("logtype")};
    return names.contains(text::lower(name.trimmed()));
}

} // namespace

bool CommandContext::setProperty(const QStringList& path, const Value& value)
{
    if (path.size() == 2 && text::lower(path.front()) == QLatin1String("appl")) {
        // An unknown name is reported as false before the login rule is looked at, so only
        // existing properties can raise the error below.
        if (!session::App::hasProperty(path.back()))
            return false;
        if (grantedByLogin(path.back()) && !session::app().maker)
            throw Error(
                ErrorKind::Invalid,
                QStringLiteral("Eigenschap %1 wordt enkel bij het aanmelden gezet").arg(text::lower(path.back())));
        session::app().setProperty(path.back(), value);
        return true;
    }
    return DataContext::setProperty(path, value);
}

Value runCommands(const QString& text, CommandContext& context)
{
    // Parsing comes first, so an error thrown by it leaves the context as it was.
    return script::Script::parse(text).run(context);
}

Value runCommands(const QString& text)
{
    // The context ends with this call, and the script's variables with it.
    CommandContext context;
    return runCommands(text, context);
}

} // namespace orv::shell::admin
