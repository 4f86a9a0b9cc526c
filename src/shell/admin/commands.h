// Command texts of the command language against the open dossier, as the command window and the shortcut menus
// run them: every registered form by name with its arguments (a dialog opens modally and hands back its
// result, `DO FORM kivinputbox WITH "Titel", "Vraag" TO lcAntwoord`), every registered routine by name
// (`DO updatealldbc`, `= checksync()`), the fields of the dossier's tables, and the application object's
// properties as `appl.<name>` (`appl.taal`, `appl.vertaal = .T.`). See docs/commands.md.
#pragma once

#include "platform/script/data_context.h"

#include <memory>

namespace orv::shell::admin {

class CommandContext : public script::DataContext {
public:
    // Over the dossier's default data session.
    CommandContext();
    std::optional<Value> property(const QStringList& path) override;
    bool setProperty(const QStringList& path, const Value& value) override;
};

// Parses and runs the text in a context of its own. Throws script::ScriptError (or orv::Error).
Value runCommands(const QString& text);
// Runs the text in the given context (whose variables live on between calls).
Value runCommands(const QString& text, CommandContext& context);

} // namespace orv::shell::admin
