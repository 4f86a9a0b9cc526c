/*
 * Answers what a user group may do with a form, and keeps the rows that say so. rightsKey() builds
 * the fixed-width key under which storedRights() finds a row and storeRights() decides between
 * changing and adding one. rightsOf() puts the defaults of the group behind that row, and
 * installRights() wraps it in a hook on the application object. mayOpen() goes through that hook
 * rather than calling rightsOf() itself, so the hook must be filled before it can refuse a form.
 */
#include "shell/admin/rights.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/ui/messages.h"
#include "routines/register.h"
#include "routines/scoped.h"
#include "schema/shell.h"

namespace orv::shell::admin {

using schema::proper;
using schema::usergrp;

namespace {

// The key of a rights row: no workstation, the form's path and the group, each padded.
QString rightsKey(const QString& formPath, const QString& group)
{
    // Each part is filled out to its column width, because the three are joined without
    // separators. A group " adm " is searched as "ADM" plus blanks up to the width of prop_code.
    return QString(proper.prop_user.def().width, QLatin1Char(' '))
        + text::padRight(text::upper(formPath), proper.prop_name.def().width)
        + text::padRight(text::upper(text::trim(group)), proper.prop_code.def().width);
}

} // namespace

std::optional<session::FormRights> storedRights(data::DataSession& session, const QString& formPath,
                                                const QString& group)
{
    routines::PrivateArea a(session, proper);
    a->setOrder(proper.propuser);
    if (!a->seek(rightsKey(formPath, group), true))
        return std::nullopt;
    // A row with all four flags false is still a result; nullopt is kept for "no row".
    session::FormRights r;
    r.open = a->current()[proper.prop_open];
    r.edit = a->current()[proper.prop_edit];
    r.remove = a->current()[proper.prop_del];
    r.add = a->current()[proper.prop_add];
    return r;
}

std::optional<session::FormRights> rightsOf(data::DataSession& session, const QString& formPath, const QString& group)
{
    // A stored row wins as a whole: its flags are not combined with the defaults of the group.
    if (auto stored = storedRights(session, formPath, group))
        return stored;
    routines::PrivateArea g(session, usergrp);
    g->setOrder(usergrp.code);
    const QString code = text::trim(group);
    // A blank group ends here without a seek, with the same nullopt as an unknown group.
    if (code.isEmpty() || !g->seek(text::padRight(text::upper(code), usergrp.ug_code.def().width), true))
        return std::nullopt;
    session::FormRights r;
    r.open = g->current()[usergrp.ug_defopen];
    r.edit = g->current()[usergrp.ug_defedit];
    r.remove = g->current()[usergrp.ug_defdel];
    r.add = g->current()[usergrp.ug_defadd];
    return r;
}

void storeRights(data::DataSession& session, const QString& formPath, const QString& group,
                 const session::FormRights& rights)
{
    routines::PrivateArea a(session, proper);
    a->setOrder(proper.propuser);
    if (!a->seek(rightsKey(formPath, group), true)) {
        // The new row gets its form and group in capitals, as rightsKey() searches them; otherwise
        // the next call would not find it and would add a second one. prop_user is not filled,
        // matching the blanks at the start of the key.
        data::Record row(proper);
        row.set(proper.prop_name, text::upper(formPath));
        row.set(proper.prop_code, text::upper(text::trim(group)));
        row.set(proper.prop_open, rights.open);
        row.set(proper.prop_edit, rights.edit);
        row.set(proper.prop_del, rights.remove);
        row.set(proper.prop_add, rights.add);
        a->appendRecord(row);
        return;
    }
    a->set(proper.prop_open, rights.open);
    a->set(proper.prop_edit, rights.edit);
    a->set(proper.prop_del, rights.remove);
    a->set(proper.prop_add, rights.add);
}

void installRights()
{
    session::App& app = session::app();
    // The group is read at each call, so a later change of it counts without installing the hooks
    // again.
    app.rightsOf = [](const QString& formPath) -> std::optional<session::FormRights> {
        // A closed form is returned here, not nullopt: mayOpen() then says "Geen rechten" instead
        // of reporting rights that are set up wrongly.
        if (!session::app().hasDatabase())
            return session::FormRights {.open = false};
        return rightsOf(routines::defaultSession(), formPath, session::app().group);
    };
    // Once the session has ended (its dossier closed) nothing is allowed any more.
    app.perUser = [](const QString& key, bool edit) {
        return session::app().hasDatabase() && routines::perCurrentUser(key, edit);
    };
}

bool mayOpen(const QString& formName)
{
    const session::App& app = session::app();
    if (app.maker || !app.permissions || !app.rightsOf)
        return true;
    const auto rights = app.rightsOf(formName.toUpper());
    if (!rights) {
        ui::showMessage(QStringLiteral("Gebruikersrechten niet of verkeerd ingesteld !"), ui::MessageType::Warning);
        return false;
    }
    if (!rights->open) {
        const QString t = app.tr(QStringLiteral("_SYSTEEM.Geen rechten"), QString());
        ui::showMessage(t.isEmpty() ? QStringLiteral("Geen rechten") : t, ui::MessageType::Warning);
        return false;
    }
    return true;
}

} // namespace orv::shell::admin
