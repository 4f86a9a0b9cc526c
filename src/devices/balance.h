// The balance boxes of a host form that edits a row of its cursor `detail`: an amount in a foreign
// currency, the six amounts taken from it, the conversion factor and the document's currency, and the
// remaining balance, computed again whenever one of the six amounts is left. The balance is shown, not
// stored: the host decides what to do with it.
#pragma once

#include "platform/ui/control.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace orv::data {
class Area;
struct FieldDef;
} // namespace orv::data

namespace orv::ui {
class FormWindow;
class TextBox;
} // namespace orv::ui

namespace orv::devices {

class BalanceContainer : public QWidget {
public:
    using BindingFactory = std::function<std::unique_ptr<ui::Binding>(const QString& field)>;
    // The amounts taken off, in the order they are shown.
    static const std::array<const char*, 6> takenOff;

    // Bound to the fields of the host's cursor.
    BalanceContainer(ui::FormWindow& form, data::Area& detail, QWidget* parent);
    // Bound through a factory (a host without cursor, the tests); `amountDef` gives the numeric definitions.
    BalanceContainer(ui::FormWindow& form, const BindingFactory& bind, QWidget* parent);

    static const data::FieldDef* amountDef(const QString& field);
    // Balance = inbedvm minus the six amounts, as the boxes show them.
    void herbereken();

    [[nodiscard]] ui::TextBox& box(const QString& name) const;
    [[nodiscard]] Decimal balance() const { return balance_; }

private:
    ui::TextBox& addBox(const QString& name, std::unique_ptr<ui::Binding> binding, int editState, const QString& label,
                        int row, int column);

    ui::FormWindow& form_;
    std::map<QString, ui::TextBox*> boxes_;
    Decimal balance_;
};

} // namespace orv::devices
