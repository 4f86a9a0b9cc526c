// Small per-user and per-workstation memory, the permission check of the menus and forms, and opening a
// form by name on a record.
#pragma once

#include "platform/base/value.h"
#include "platform/data/session.h"

#include <QString>
#include <optional>
#include <vector>

namespace orv::routines {

// --- the per-user register (table register) ---

// Off in the stock-terminal start mode: the register then reads nothing and stores nothing.
void setRegisterOn(bool on);
[[nodiscard]] bool registerOn();

// The value stored under key and user, trimmed; empty when there is none.
QString RegRead(data::DataSession& session, const QString& key, const QString& user);
QString RegRead(const QString& key, const QString& user);
// Stores the value under key and user, adding the row when missing.
void RegSet(data::DataSession& session, const QString& key, const QString& user, const QString& value);
void RegSet(const QString& key, const QString& user, const QString& value);

// --- permissions (table permis) ---

// Whether the user may use the permission key: a permis row of the key and the user decides by its allowed
// flag (its edit flag when `edit` is asked); without a row the key is allowed; maker mode allows all.
// Each answer is read once and kept in memory until the permissions are written in this program.
bool PerUser(data::DataSession& session, const QString& user, const QString& key, bool edit = false);
bool PerUser(const QString& user, const QString& key, bool edit = false);
// The check for the logged-in user: what the application's perUser hook gives the forms and menus.
bool perCurrentUser(const QString& key, bool edit);

// --- per workstation (table f_usset) ---

// Without a value: the value stored for this workstation under the code, trimmed, or an empty text. With a
// value: stores it for this workstation and gives an empty text.
QString MachineRegisterKey(data::DataSession& session, const QString& code,
                           const std::optional<QString>& value = std::nullopt);
QString MachineRegisterKey(const QString& code, const std::optional<QString>& value = std::nullopt);

// --- opening forms by name ---

// What DoForm needs of the screens; the program installs one over its form registry.
class FormHost {
public:
    virtual ~FormHost() = default;
    // The status of the open form of that name (1 browsing, 2 editing, 3 a new key), nullopt when it is
    // not open.
    virtual std::optional<int> openStatus(const QString& form) = 0;
    // Activates the open form and gives it its normal window state.
    virtual void bringForward(const QString& form) = 0;
    // The form's exit action.
    virtual void close(const QString& form) = 0;
    virtual void open(const QString& form, const std::vector<Value>& parameters) = 0;
    // Moves the open form onto the record of the code.
    virtual void goTo(const QString& form, const Value& code) = 0;
    // Whether a form of that name is part of the program.
    virtual bool exists(const QString& form) { return !form.isEmpty(); }
    // Opens the form modally and gives what it hands back.
    virtual Value openModal(const QString& form, const std::vector<Value>& parameters)
    {
        open(form, parameters);
        return {};
    }
};
void setFormHost(FormHost* host);
FormHost* formHost();

// Opens the form, or brings it forward when it is open. With a code, the form shows that record: an open
// form moves to it; with a document as well, a browsing form is opened anew on (document, code) and an
// editing one is left as it is. Parameters: (document, code) or (code, modal), then true when `print`.
void DoForm(const QString& form, const Value& code = {}, const Value& document = {}, bool print = false,
            bool modal = false);

} // namespace orv::routines
