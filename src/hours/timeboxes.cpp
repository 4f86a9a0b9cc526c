/*
 * Checks typed times and builds the specs of boxes that edit a variable of the screen instead of a
 * table field. The spec functions share one pattern: a spec on an empty FieldRef, always editable,
 * whose factory later makes the box with a binding that reads and writes the variable through a
 * reference. The variable must therefore outlive the spec and the box.
 */
#include "hours/timeboxes.h"

#include "platform/base/text.h"
#include "platform/ui/controls.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace orv::hours {

std::optional<QString> parseTime(const QString& typed)
{
    const QString t = text::trim(typed);
    // A lone ":" is what an input mask such as "00:00" leaves in an empty box, so it counts as
    // empty and not as a mistake.
    if (t.isEmpty() || t == QLatin1String(":"))
        return QString();
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):([0-5]\\d)$"));
    const auto m = time.match(t);
    // The pattern holds the minutes to 59 but lets two hour digits through unchecked: "24:00"
    // matches and is turned away here, while "7:05" goes on to become "07:05".
    if (!m.hasMatch() || m.captured(1).toInt() > 23)
        return std::nullopt;
    return m.captured(1).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') + m.captured(2);
}

namespace {

// Binds a date, a flag or a text. The branch is picked at compile time, since the assignment for
// one type would not compile for another; texts lose their trailing blanks on the way in.
template <class T> std::unique_ptr<ui::Binding> on(T& target)
{
    return std::make_unique<ui::FunctionBinding>([&target] { return Value(target); },
                                                 [&target](const Value& v) {
                                                     if constexpr (std::is_same_v<T, QDate>)
                                                         target = v.date();
                                                     else if constexpr (std::is_same_v<T, bool>)
                                                         target = v.logical();
                                                     else
                                                         target = text::trimRight(v.text());
                                                 });
}

// A box on no field takes no width from the dictionary: it is sized for `chars` characters here.
void showChars(ui::TextBox& box, int chars)
{
    QLineEdit* edit = box.edit();
    // The width of `chars` letters x in the box's own font, plus 16 pixels; being a minimum, it
    // still lets the layout widen the box.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('x'))) + 16);
}

} // namespace

ui::ControlSpec dateOn(const QString& name, QDate& target)
{
    return ui::date(ui::FieldRef {})
        .name(name)
        .editWhen(ui::EditWhen::Always)
        .factory([&target](ui::FormWindow& f, QWidget* parent, const ui::ControlSpec& spec) {
            return std::make_unique<ui::DateBox>(f, spec.controlName(), on(target), parent);
        });
}

ui::ControlSpec textOn(const QString& name, QString& target, int width)
{
    return ui::text(ui::FieldRef {})
        .name(name)
        .editWhen(ui::EditWhen::Always)
        .factory([&target, width](ui::FormWindow& f, QWidget* parent, const ui::ControlSpec& spec) {
            auto box = std::make_unique<ui::TextBox>(f, spec.controlName(), on(target), parent);
            box->edit()->setMaxLength(width);
            showChars(*box, width);
            return box;
        });
}

ui::ControlSpec maskedOn(const QString& name, QString& target, const QString& mask)
{
    return ui::text(ui::FieldRef {})
        .name(name)
        .editWhen(ui::EditWhen::Always)
        .factory([&target, mask](ui::FormWindow& f, QWidget* parent, const ui::ControlSpec& spec) {
            auto box = std::make_unique<ui::TextBox>(
                f, spec.controlName(),
                std::make_unique<ui::FunctionBinding>([&target] { return Value(target); },
                                                      [&target](const Value& v) {
                                                          const QString t = text::trim(v.text());
                                                          // With a mask like "0000:00" an untouched box still
                                                          // yields its ":", so a text without a digit is
                                                          // stored as empty. Otherwise the trimmed text is
                                                          // kept as typed: "12:5" reaches the variable
                                                          // unchanged, and parsing it is left to the screen.
                                                          const bool digits = std::any_of(
                                                              t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
                                                          target = digits ? t : QString();
                                                      }),
                parent);
            showChars(*box, static_cast<int>(mask.size()));
            box->allowZoom = false;
            box->edit()->setInputMask(mask);
            return box;
        });
}

// Has a binding of its own because on() would treat the value as a text; here it is taken as a
// number and `field` goes along. `field` is held by reference like `target`, so it too must
// outlive the box.
ui::ControlSpec numberOn(const QString& name, Decimal& target, const data::FieldDef& field)
{
    return ui::number(ui::FieldRef {})
        .name(name)
        .editWhen(ui::EditWhen::Always)
        .factory([&target, &field](ui::FormWindow& f, QWidget* parent, const ui::ControlSpec& spec) {
            return std::make_unique<ui::TextBox>(
                f, spec.controlName(),
                std::make_unique<ui::FunctionBinding>([&target] { return Value(target); },
                                                      [&target](const Value& v) { target = v.number(); }, &field),
                parent);
        });
}

ui::ControlSpec checkOn(const QString& name, bool& target, const QString& caption)
{
    return ui::check(ui::FieldRef {}, caption)
        .name(name)
        .editWhen(ui::EditWhen::Always)
        .factory([&target, caption](ui::FormWindow& f, QWidget* parent, const ui::ControlSpec& spec) {
            return std::make_unique<ui::CheckBox>(f, spec.controlName(), on(target), parent, caption);
        });
}

// The spec's own item list stays empty: the rows come from `items`, which is copied into the
// factory, so whatever that function refers to must outlive the box.
ui::ControlSpec comboOn(const QString& name, QString& target, std::function<std::vector<ui::ComboBox::Item>()> items)
{
    return ui::combo(ui::FieldRef {}, std::vector<ui::ComboBox::Item> {})
        .name(name)
        .allowEmpty()
        .editWhen(ui::EditWhen::Always)
        .factory([&target, items](ui::FormWindow& f, QWidget* parent, const ui::ControlSpec& spec) {
            return std::make_unique<ui::ComboBox>(f, spec.controlName(), on(target), parent,
                                                  ui::RowSource::array(items));
        });
}

} // namespace orv::hours
