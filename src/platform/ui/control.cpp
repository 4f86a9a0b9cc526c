#include "platform/ui/control.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"

namespace orv::ui {

Control::Control(FormWindow& form, QString name, std::unique_ptr<Binding> binding)
    : form_(&form), name_(std::move(name)), binding_(std::move(binding))
{ }

Control::~Control() = default;

QString Control::path() const
{
    QString p = form_->name();
    if (!containerPath_.isEmpty())
        p += QLatin1Char('.') + containerPath_;
    return p + QLatin1Char('.') + name_;
}

void Control::setWidget(QWidget* w)
{
    widget_ = w;
    w->setObjectName(name_);
}

void Control::load()
{
    Value v = binding_->read();
    lastCommitted_ = v;
    display(v);
}

bool Control::dirty() const
{
    auto shownValue = displayed();
    if (!shownValue)
        return true;
    Value bound = binding_->read();
    if (const auto* f = field())
        return compare(f->normalise(*shownValue), f->normalise(bound)) != 0;
    return compare(*shownValue, bound) != 0;
}

QString Control::checkDisplayed() const
{
    return displayed() ? QString() : QStringLiteral("Ongeldige invoer !");
}

QString Control::validate() const
{
    QString msg = checkDisplayed();
    if (!msg.isEmpty())
        return msg;
    if (validator)
        return validator(*displayed());
    return {};
}

bool Control::commit()
{
    if (committing_)
        return true;
    committing_ = true;
    struct Reset {
        bool* flag;
        ~Reset() { *flag = false; }
    } reset {&committing_};

    if (!editable()) {
        // A control that may not be edited keeps the bound value.
        if (dirty())
            load();
        return true;
    }
    const QString msg = validate();
    if (!msg.isEmpty()) {
        if (msg != QLatin1String("-1"))
            showMessage(msg, MessageType::Warning);
        return false;
    }
    const Value shownValue = *displayed();
    if (dirty()) {
        try {
            binding_->write(shownValue);
        } catch (const Error& e) {
            showMessage(e.message(), MessageType::Warning);
            return false;
        }
    }
    const Value stored = binding_->read();
    display(stored);
    const bool changed = compare(stored, lastCommitted_) != 0 || stored.type() != lastCommitted_.type();
    lastCommitted_ = stored;
    if (changed && onChange)
        onChange();
    return true;
}

bool Control::editable() const
{
    if (!userEnabled)
        return false;
    const int status = form_->status();
    if (status == 9 || editState == 9)
        return false;
    if (status != 0 && editState != 0 && editState != status)
        return false;
    if (editOnCreate && !form_->creating())
        return false;
    if (editOnlyIf && !editOnlyIf())
        return false;
    return true;
}

bool Control::shown() const
{
    return userVisible && (!showOnlyIf || showOnlyIf());
}

void Control::refresh()
{
    if (!widget_)
        return;
    widget_->setVisible(shown());
    applyEditable(editable());
    if (!form_->isFocusedControl(this) || !dirty())
        load();
}

QStringList Control::propertyNames() const
{
    return {QStringLiteral("ENABLED"),          QStringLiteral("VISIBLE"),
            QStringLiteral("CAPTION"),          QStringLiteral("_GEBRUIKT"),
            QStringLiteral("_NIET_WIJZIGBAAR"), QStringLiteral("_NIET_WIJZIGBAAR_EDIT"),
            QStringLiteral("_VERPLICHT"),       QStringLiteral("STATUS")};
}

Value Control::property(const QString& name) const
{
    const QString n = name.toUpper();
    if (n == QLatin1String("ENABLED"))
        return userEnabled;
    if (n == QLatin1String("VISIBLE") || n == QLatin1String("_GEBRUIKT"))
        return userVisible;
    if (n == QLatin1String("_NIET_WIJZIGBAAR"))
        return !userEnabled;
    if (n == QLatin1String("_NIET_WIJZIGBAAR_EDIT"))
        return editOnCreate;
    if (n == QLatin1String("_VERPLICHT"))
        return mandatory;
    if (n == QLatin1String("CAPTION"))
        return caption;
    if (n == QLatin1String("STATUS"))
        return editState;
    return {};
}

bool Control::setProperty(const QString& name, const Value& v)
{
    const QString n = name.toUpper();
    if (n == QLatin1String("ENABLED"))
        userEnabled = v.logical();
    else if (n == QLatin1String("VISIBLE") || n == QLatin1String("_GEBRUIKT"))
        userVisible = v.logical();
    else if (n == QLatin1String("_NIET_WIJZIGBAAR"))
        userEnabled = !v.logical();
    else if (n == QLatin1String("_NIET_WIJZIGBAAR_EDIT"))
        editOnCreate = v.logical();
    else if (n == QLatin1String("_VERPLICHT"))
        mandatory = v.logical();
    else if (n == QLatin1String("CAPTION"))
        caption = v.text();
    else if (n == QLatin1String("STATUS"))
        editState = static_cast<int>(v.number().toInt());
    else
        return false;
    refresh();
    return true;
}

} // namespace orv::ui
