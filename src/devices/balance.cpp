#include "devices/balance.h"

#include "platform/data/area.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace orv::devices {

// The amounts are numbers with two decimals, the conversion factor with six.
const data::FieldDef* BalanceContainer::amountDef(const QString& name)
{
    static const std::map<QString, data::FieldDef> defs = [] {
        std::map<QString, data::FieldDef> m;
        const auto add = [&m](const char* n, int width, int decimals) {
            data::FieldDef d;
            d.name = QString::fromLatin1(n);
            d.type = data::FieldType::Numeric;
            d.width = width;
            d.decimals = decimals;
            m.emplace(d.name, d);
        };
        add("tijdomrc", 14, 6);
        add("inbedvm", 14, 2);
        add("saldovm", 14, 2);
        for (const char* n : BalanceContainer::takenOff)
            add(n, 14, 2);
        return m;
    }();
    const auto it = defs.find(name);
    return it == defs.end() ? nullptr : &it->second;
}

const std::array<const char*, 6> BalanceContainer::takenOff {"klinbedvm", "tijdfkvm",  "tijdbvvm",
                                                             "tijdbkvm",  "tijdbtwvm", "tijdkvvm"};

BalanceContainer::BalanceContainer(ui::FormWindow& form, data::Area& detail, QWidget* parent)
    : BalanceContainer(
        form,
        [&detail](const QString& field) -> std::unique_ptr<ui::Binding> {
            const QString f = field;
            return std::make_unique<ui::FunctionBinding>([&detail, f] { return detail.value(f); },
                                                         [&detail, f](const Value& v) { detail.setValue(f, v); },
                                                         amountDef(f));
        },
        parent)
{ }

BalanceContainer::BalanceContainer(ui::FormWindow& form, const BindingFactory& bind, QWidget* parent)
    : QWidget(parent), form_(form)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    addBox(QStringLiteral("muntdoc"), std::make_unique<ui::ValueBinding>(Value(QString())), 2, QStringLiteral("Munt"),
           0, 0);
    addBox(QStringLiteral("omr"), bind(QStringLiteral("tijdomrc")), 0, QStringLiteral("Omrekening"), 0, 2);
    addBox(QStringLiteral("inbedvm"), bind(QStringLiteral("inbedvm")), 2, QStringLiteral("Bedrag"), 1, 0);
    const QStringList labels {
        QStringLiteral("Kleine bedragen"), QStringLiteral("Factuurkosten"), QStringLiteral("Bankverrekening"),
        QStringLiteral("Bankkosten"),      QStringLiteral("Btw"),           QStringLiteral("Koersverschil")};
    for (size_t i = 0; i < takenOff.size(); ++i) {
        const QString name = QString::fromLatin1(takenOff.at(i));
        ui::TextBox& b = addBox(name, bind(name), 0, labels.at(static_cast<qsizetype>(i)), 2 + static_cast<int>(i) / 2,
                                (static_cast<int>(i) % 2) * 2);
        // What was typed is stored as the box is left, then the balance follows.
        b.onLeave = [this] { herbereken(); };
    }
    ui::TextBox& saldo
        = addBox(QStringLiteral("saldovm"),
                 std::make_unique<ui::ValueBinding>(Value(Decimal()), amountDef(QStringLiteral("saldovm"))), 2,
                 QStringLiteral("Saldo"), 5, 0);
    saldo.editOnlyIf = [] { return false; };
    saldo.tabStop = false;
}

ui::TextBox& BalanceContainer::addBox(const QString& name, std::unique_ptr<ui::Binding> binding, int editState,
                                      const QString& label, int row, int column)
{
    auto box = std::make_unique<ui::TextBox>(form_, name, std::move(binding), this);
    box->editState = editState;
    box->caption = label;
    if (name != QLatin1String("muntdoc"))
        box->decimals = name == QLatin1String("omr") ? 6 : 2;
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(new QLabel(label, this), row, column);
    grid->addWidget(box->widget(), row, column + 1);
    ui::TextBox& b = *box;
    boxes_[name] = &b;
    form_.adopt(std::move(box));
    return b;
}

ui::TextBox& BalanceContainer::box(const QString& name) const
{
    return *boxes_.at(name);
}

void BalanceContainer::herbereken()
{
    const auto shown = [this](const char* name) {
        const auto v = box(QString::fromLatin1(name)).displayed();
        if (!v)
            return Decimal();
        if (v->type() == ValueType::Number)
            return v->number();
        return ui::parseNumber(v->text()).value_or(Decimal());
    };
    Decimal saldo = shown("inbedvm");
    for (const char* name : takenOff)
        saldo -= shown(name);
    balance_ = saldo;
    ui::TextBox& s = box(QStringLiteral("saldovm"));
    s.binding().write(Value(saldo));
    s.load();
}

} // namespace orv::devices
