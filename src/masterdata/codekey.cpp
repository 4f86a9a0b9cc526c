#include "masterdata/codekey.h"

#include "controls/postcode.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace orv::masterdata {

namespace {

const QString kInvalid = QStringLiteral("Ongeldige invoer !");

// The row of the key, read in a session of its own; nullopt when there is none.
std::optional<data::Record> rowOf(const data::TableDef& table, const data::Tag& tag, const QString& key)
{
    const QString k = text::trimRight(key);
    if (text::trim(k).isEmpty() || !session::app().hasDatabase())
        return std::nullopt;
    data::DataSession s(session::app().databasePtr());
    auto& a = s.select(table);
    a.setOrder(tag);
    if (!a.seek(k, true))
        return std::nullopt;
    return a.current();
}

void openLookup(ui::TextBox& box, const QString& lookup)
{
    if (lookup.isEmpty())
        return;
    const Value chosen = ui::FormRegistry::instance().openModal(lookup, {Value(box.edit()->text())});
    if (!text::trim(chosen.text()).isEmpty()) {
        box.edit()->setText(text::trim(chosen.text()));
        box.form().focusNext();
    }
}

} // namespace

bool keyExists(const data::TableDef& table, const data::Tag& tag, const QString& key)
{
    return rowOf(table, tag, key).has_value();
}

ui::ControlSpec codeKey(ui::FieldRef field, const data::TableDef& table, const data::Tag& tag, const QString& lookup,
                        bool allowBlank)
{
    ui::ControlSpec spec = ui::text(field);
    const data::TableDef* t = &table;
    const data::Tag g = tag;
    spec.factory([t, g, lookup, allowBlank](ui::FormWindow& form, QWidget* parent,
                                            const ui::ControlSpec& s) -> std::unique_ptr<ui::Control> {
        auto box = std::make_unique<ui::TextBox>(form, s.controlName(), form.bind(s.field()), parent);
        ui::TextBox* raw = box.get();
        box->validator = [t, g, lookup, allowBlank, raw](const Value& v) -> Refusal {
            const QString key = text::trim(v.text());
            if (key.isEmpty())
                return allowBlank ? Refusal() : Refusal::because(kInvalid);
            if (keyExists(*t, g, key))
                return {};
            if (session::msys()[session::ms.ms_browse] && !lookup.isEmpty())
                QTimer::singleShot(0, raw->widget(), [raw, lookup] { openLookup(*raw, lookup); });
            return Refusal::because(kInvalid);
        };
        box->onLookup = [raw, lookup] { openLookup(*raw, lookup); };
        // The name shown beside the key follows it.
        box->onChange = [&form, name = s.controlName() + QStringLiteral("_oms")] {
            if (ui::Control* shown = form.control(name))
                shown->load();
        };
        return box;
    });
    return spec;
}

ui::ControlSpec articleKey(ui::FieldRef group, ui::FieldRef code)
{
    using schema::f_arpx;
    ui::ControlSpec spec = ui::text(code);
    spec.factory(
        [group](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& s) -> std::unique_ptr<ui::Control> {
            auto box = std::make_unique<ui::TextBox>(form, s.controlName(), form.bind(s.field()), parent);
            ui::TextBox* raw = box.get();
            std::shared_ptr<ui::Binding> groupValue = form.bind(group);
            const int groupWidth = f_arpx.ar_grc.def().width;
            box->validator = [groupValue, groupWidth](const Value& v) -> Refusal {
                const QString c = text::trim(v.text());
                if (c.isEmpty())
                    return {};
                const QString key = text::padRight(text::trim(groupValue->read().text()), groupWidth) + c;
                return keyExists(f_arpx, f_arpx.arcod, key) ? Refusal() : Refusal::because(kInvalid);
            };
            box->onLookup = [raw, groupValue, &form, group] {
                session::app().groep.clear();
                const Value chosen = ui::FormRegistry::instance().openModal(
                    QStringLiteral("serart"), {Value(raw->edit()->text()), groupValue->read()});
                if (text::trim(chosen.text()).isEmpty())
                    return;
                if (!session::app().groep.isEmpty()) {
                    groupValue->write(Value(text::trim(session::app().groep)));
                    if (ui::Control* g = form.control(group.def().name))
                        g->load();
                }
                raw->edit()->setText(text::trim(chosen.text()));
                form.focusNext();
            };
            return box;
        });
    return spec;
}

ui::ControlSpec codeName(ui::FieldRef key, const data::TableDef& table, const data::Tag& tag,
                         const data::TextField& shown)
{
    ui::ControlSpec spec(ui::ControlSpec::Kind::Text, ui::FieldRef());
    spec.name(key.def().name + QStringLiteral("_oms"));
    const data::TableDef* t = &table;
    const data::Tag g = tag;
    const int field = shown.index;
    spec.factory([key, t, g, field](ui::FormWindow& form, QWidget* parent,
                                    const ui::ControlSpec& s) -> std::unique_ptr<ui::Control> {
        std::shared_ptr<ui::Binding> keyValue = form.bind(key);
        auto binding = std::make_unique<ui::FunctionBinding>(
            [keyValue, t, g, field] {
                const auto row = rowOf(*t, g, keyValue->read().text());
                return Value(row ? text::upper(text::trimRight(row->value(field).text())) : QString());
            },
            [](const Value&) {});
        auto box = std::make_unique<ui::TextBox>(form, s.controlName(), std::move(binding), parent);
        box->editWhen = ui::EditWhen::Never;
        box->edit()->setFocusPolicy(Qt::NoFocus);
        box->edit()->setMinimumWidth(box->edit()->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
        return box;
    });
    return spec;
}

ui::layout::Node dataButton(const QString& keyControl, const data::TableDef& table, const data::Tag& tag,
                            const QString& dataForm)
{
    const data::TableDef* t = &table;
    const data::Tag g = tag;
    return ui::layout::Widget([keyControl, t, g, dataForm](QWidget* parent) {
        auto* button = new QToolButton(parent);
        button->setText(QStringLiteral("..."));
        button->setObjectName(keyControl + QStringLiteral("_data"));
        button->setToolTip(QStringLiteral("Gegevens"));
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QToolButton::clicked, button, [button, keyControl, t, g, dataForm] {
            ui::FormWindow* form = nullptr;
            for (QWidget* w = button->parentWidget(); w && !form; w = w->parentWidget())
                form = dynamic_cast<ui::FormWindow*>(w);
            auto* box = form ? dynamic_cast<ui::TextBox*>(form->control(keyControl)) : nullptr;
            if (!box)
                return;
            const QString key = text::trim(box->edit()->text());
            if (key.isEmpty()) {
                if (!box->editable())
                    return;
                const Value made = ui::FormRegistry::instance().openModal(dataForm, {Value(), Value(true)});
                if (!text::trim(made.text()).isEmpty()) {
                    form->focusControl(box);
                    box->edit()->setText(text::trim(made.text()));
                    box->commit();
                }
                return;
            }
            if (!keyExists(*t, g, key)) {
                ui::showMessage(QStringLiteral("Niet gevonden"), ui::MessageType::Information);
                return;
            }
            ui::FormRegistry::instance().openModal(dataForm, {Value(key), Value(true)});
            box->refresh();
        });
        return button;
    });
}

ui::layout::Node postcode(ui::FieldRef code, ui::FieldRef town)
{
    // The postal-code control with this module's Data button, which also makes a missing code.
    controls::PostalCodeOptions options;
    options.dataButton = false;
    ui::layout::Node row = controls::postalCode(code, town, options);
    row.children.insert(row.children.begin() + 1,
                        dataButton(code.def().name, schema::popx, schema::popx.pocod, QStringLiteral("postnrs")));
    return row;
}

} // namespace orv::masterdata
