// Stored object properties on the screens. An administrator stores, per object path, values that override
// a form's or a control's design (not used, not changeable, mandatory, a caption ...). Every form reads the
// rows of its own path and of every object on it with one query, and each of its controls applies its own
// rows once, when the form starts. A form's own switches are read before it builds, so that the conditions
// that decide which pages and members it makes see them:
//
//     KlantForm() : DataForm("klanten", klpx, klpx.klcode)
//     {
//         const bool logging = framework::formSwitch(*this, "SHOW_TAB_LOGGING");
//         build(Pages{..., logging ? Page{"Logboek", ...} : ...});
//     }
//
// The right click on any form opens the property editor (form "properties") in the property-editing mode,
// while that form is registered.
#pragma once

#include "platform/ui/control.h"
#include "platform/ui/form.h"

#include <QObject>
#include <map>
#include <memory>
#include <vector>

namespace orv::framework {

class FormProperties : public QObject {
public:
    // The stored rows of the form and its objects, read at the first call for the form while the session
    // applies stored properties (the form's constructor, for its switches, or else its start).
    static FormProperties& of(ui::FormWindow& form);

    // The rows of the live form of that name, read at the first call; null when no such form exists.
    static FormProperties* ofForm(const QString& formName);
    ~FormProperties() override;

    // The rows of one object path (any letter case).
    [[nodiscard]] const std::vector<ui::StoredProperty>& rows(const QString& path) const;
    // The form takes its own stored caption (its controls applied theirs when the form made them).
    void apply(ui::FormWindow& form);
    // Reads one object's rows again (after the property editor wrote them).
    void reread(const QString& path);

    // The form's own properties: those it declared (its switches) and its caption.
    [[nodiscard]] QStringList names() const;
    [[nodiscard]] Value value(const QString& name) const;
    // Declares a property of the form with its design value; gives its stored value of that type, or the
    // design value when there is none.
    Value declare(const QString& name, const Value& design);

private:
    explicit FormProperties(ui::FormWindow& form);
    ui::FormWindow* form_;
    QString key_;
    bool read_ = false;
    std::map<QString, std::vector<ui::StoredProperty>> byPath_;
    std::vector<std::pair<QString, Value>> declared_;
};

// A switch of the form stored as its own property (upper case name): the stored value, else the default.
bool formSwitch(ui::FormWindow& form, const QString& name, bool byDefault = false);
// Another stored property of the form, of the type of the design value.
Value formProperty(ui::FormWindow& form, const QString& name, const Value& design);

// An object whose properties can be listed, read and stored by name: a control, or a form.
class PropertyObject {
public:
    virtual ~PropertyObject() = default;
    // The full path in upper case: the key of its stored rows.
    [[nodiscard]] virtual QString path() const = 0;
    [[nodiscard]] virtual QStringList names() const = 0;
    // The value now, of the property's type; a null value for a name the object does not have.
    [[nodiscard]] virtual Value value(const QString& name) const = 0;
    // Applies the object's stored rows again.
    virtual void reload() = 0;
};
// The object of that path on an open form (the form itself when the path is its name); null when there is
// none.
std::unique_ptr<PropertyObject> findPropertyObject(const QString& path);
std::unique_ptr<PropertyObject> propertyObject(ui::FormWindow& form);
std::unique_ptr<PropertyObject> propertyObject(ui::Control& control);

// The group's right to open a form, for forms that are no data forms: "Geen rechten" (or its translation)
// and false without it; "Gebruikersrechten niet of verkeerd ingesteld !" when the group has no rights at all.
bool mayOpen(const QString& form);

// Whether captions are translated (the translation mode of the settings, or of the start-up file), and the
// translation key of a form's caption.
bool translating();
QString captionKey(const ui::FormWindow& form);

// Installs the services every form has: its stored properties, read once for the form and its controls,
// its translated captions, and the right click.
void installFormServices();
// The translation of captions alone: on by the setting "vertaal" or the session's translation mode, the
// texts of the session's language, and the translation editor (form "vertaal", opened with the key and the
// caption) for the right click.
void installCaptionServices();

} // namespace orv::framework
