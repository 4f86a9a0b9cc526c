// Times of day as "hh:mm", and boxes of a screen's own values.
#pragma once

#include "platform/ui/layout.h"

#include <QDate>
#include <optional>

namespace orv::hours {

// The time with two hour digits, or nullopt when it is no time ("7:5", "24:00"); "" stays empty.
std::optional<QString> parseTime(const QString& typed);

// Boxes on a value of the screen's own, always editable.
ui::ControlSpec dateOn(const QString& name, QDate& target);
ui::ControlSpec textOn(const QString& name, QString& target, int width);
// A text box that takes only what `mask` allows ("0000:00": up to four hour digits and two minute digits);
// a box left without a digit is empty.
ui::ControlSpec maskedOn(const QString& name, QString& target, const QString& mask);
// A number box with the width, decimals and range of `field`, where the number goes before it is stored.
ui::ControlSpec numberOn(const QString& name, Decimal& target, const data::FieldDef& field);
ui::ControlSpec checkOn(const QString& name, bool& target, const QString& caption);
ui::ControlSpec comboOn(const QString& name, QString& target, std::function<std::vector<ui::ComboBox::Item>()> items);

} // namespace orv::hours
