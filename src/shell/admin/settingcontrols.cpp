/*
 * Builds form controls that show and change one setting each, addressed by its index in a
 * SettingValues object. The setting...() functions go through bound(), which derives a field
 * definition from the setting's type and returns a specification whose factory makes the control
 * and its SettingBinding later. From then on the control reads and writes through that binding,
 * straight into the SettingValues object, which must therefore outlive the specification and the
 * control. SpinBox and CodeBox add their own conversion between text and value; tableChoices() and
 * listChoices() supply the items for combo boxes.
 */
#include "shell/admin/settingcontrols.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "session/app.h"
#include "session/codelists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace orv::shell::admin {

namespace {

// Describes a setting as if it were a table column, so that the controls can treat it as one. A
// width of 0 or less means the default, 254 for text and 18 for numbers, and negative decimals
// become 0. Logical and date settings ignore both arguments. A spin box with two decimals passes
// width 0 and so gets a numeric field of 18 with 2 decimals.
data::FieldDef fieldFor(const session::SettingValues& values, int index, int width, int decimals)
{
    const session::SettingDef& s = values.definitions().setting(index);
    data::FieldDef f;
    f.name = s.name.toLower();
    switch (s.type) {
    case session::SettingType::Text:
        f.type = data::FieldType::Char;
        f.width = width > 0 ? width : 254;
        break;
    case session::SettingType::Number:
        f.type = data::FieldType::Numeric;
        f.width = width > 0 ? width : 18;
        f.decimals = std::max(decimals, 0);
        break;
    case session::SettingType::Logical:
        f.type = data::FieldType::Logical;
        f.width = 1;
        break;
    case session::SettingType::Date:
        f.type = data::FieldType::Date;
        f.width = 8;
        break;
    }
    return f;
}

ui::ControlSpec custom(const QString& name, ui::ControlSpec::Factory factory)
{
    ui::ControlSpec spec(ui::ControlSpec::Kind::Custom, {});
    spec.name(name).factory(std::move(factory));
    return spec;
}

// Makes the specification for a control of class C. The definition is worked out now, the control
// when the factory runs, so the lambda copies index, def and the extra arguments and can run more
// than once. values is held by reference and is not copied. The extras follow the parent in the
// constructor of C, which must accept them there.
template <class C, class... Extra>
ui::ControlSpec bound(session::SettingValues& values, int index, int width, int decimals, Extra... extra)
{
    const data::FieldDef def = fieldFor(values, index, width, decimals);
    return custom(values.definitions().setting(index).name,
                  [&values, index, def, extra...](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& s) {
                      return std::make_unique<C>(form, s.controlName(),
                                                 std::make_unique<SettingBinding>(values, index, def), parent,
                                                 extra...);
                  });
}

// A tick or a choice is in the setting as soon as the user makes it, not only when the control is left.
class LiveCheckBox final : public ui::CheckBox {
public:
    LiveCheckBox(ui::FormWindow& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent,
                 const QString& text)
        : CheckBox(form, std::move(name), std::move(binding), parent, text)
    {
        // clicked comes from the user's action and not from setChecked(), so showing a value does
        // not write it back.
        QObject::connect(box(), &QCheckBox::clicked, box(), [this] { commit(); });
    }
};

class LiveComboBox final : public ui::ComboBox {
public:
    LiveComboBox(ui::FormWindow& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent,
                 std::vector<Item> items)
        : ComboBox(form, std::move(name), std::move(binding), parent, std::move(items))
    {
        combo()->setMinimumContentsLength(12);
        // activated is sent when the user picks an item, not when code changes the current one;
        // currentIndexChanged would also commit while a value is being displayed.
        QObject::connect(combo(), &QComboBox::activated, combo(), [this] { commit(); });
    }
};

} // namespace

// ---------------------------------------------------------------- binding

SettingBinding::SettingBinding(session::SettingValues& values, int index, data::FieldDef def)
    : values_(&values), index_(index), def_(std::move(def))
{ }

Value SettingBinding::read() const
{
    return values_->value(index_);
}

// Character values go around normalise(): "AB  " is stored as "AB", while leading blanks stay.
// Other types depend on the definition made by fieldFor(), so its decimals decide what is stored.
void SettingBinding::write(const Value& v)
{
    // A text keeps its trailing blanks in the setting only when typed; a number is rounded as shown.
    values_->setValue(index_,
                      def_.type == data::FieldType::Char ? Value(text::trimRight(v.text())) : def_.normalise(v));
}

// ---------------------------------------------------------------- spin box

SpinRange SpinRange::of(const char* min, const char* max, const char* step, int decimals)
{
    // The bounds come as text so that a step such as "0.5" is an exact decimal and never passes
    // through a double.
    return {Decimal::of(min), Decimal::of(max), Decimal::of(step), decimals};
}

namespace {

// A spin box over whole units of the last decimal: 21,00 % is 2100 at two decimals; no floating point.
class ScaledSpin final : public QSpinBox {
public:
    ScaledSpin(int decimals, QWidget* parent) : QSpinBox(parent), decimals_(decimals) { }

protected:
    [[nodiscard]] QString textFromValue(int value) const override
    {
        // The reverse of valueFromText(): at two decimals the inner value 50 is shown as a half,
        // with both decimals written out.
        return ui::formatNumber(Decimal::fromScaled(value, decimals_), decimals_, false);
    }
    [[nodiscard]] int valueFromText(const QString& t) const override
    {
        const auto d = ui::parseNumber(t);
        // Text that is no number keeps the present value instead of falling to 0.
        return d ? static_cast<int>(d->toScaled(decimals_)) : value();
    }
    // Judges the text while it is typed: Invalid refuses the keystroke, Intermediate lets typing
    // go on. With two decimals and a range of 0 to 99 the inner maximum is 9900: "5,5" becomes 550
    // and is acceptable, "5,555" has a decimal too many, and "100" becomes 10000 and is refused.
    QValidator::State validate(QString& input, int&) const override
    {
        const QString t = input.trimmed();
        if (t.isEmpty())
            return QValidator::Intermediate;
        for (QChar c : t)
            if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.'))
                return QValidator::Invalid;
        const auto d = ui::parseNumber(t);
        if (!d)
            return QValidator::Intermediate;
        // The last comma or point counts as the decimal sign: "1.234,5" has one decimal. Without
        // either, both searches give -1 and the test is skipped.
        const int sep = static_cast<int>(std::max(t.lastIndexOf(QLatin1Char(',')), t.lastIndexOf(QLatin1Char('.'))));
        if (sep >= 0 && t.size() - sep - 1 > decimals_)
            return QValidator::Invalid;
        const long long v = d->toScaled(decimals_);
        if (v > maximum())
            return QValidator::Invalid;
        // Too low is not yet wrong, since another digit may follow: with a minimum of 10, "1" must
        // be possible on the way to "15".
        return v < minimum() ? QValidator::Intermediate : QValidator::Acceptable;
    }

private:
    int decimals_;
};

} // namespace

SpinBox::SpinBox(ui::FormWindow& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent,
                 const SpinRange& range)
    : Control(form, std::move(name), std::move(binding)), spin_(new ScaledSpin(range.decimals, parent)),
      decimals_(range.decimals)
{
    setWidget(spin_);
    // Bounds and step are converted to the same whole units: 0 to 99 by 0.5 at two decimals
    // becomes 0 to 9900 by 50. The scaled bounds must fit in an int, which at two decimals means
    // at most 21474836.47.
    spin_->setRange(static_cast<int>(range.min.toScaled(decimals_)), static_cast<int>(range.max.toScaled(decimals_)));
    spin_->setSingleStep(static_cast<int>(range.step.toScaled(decimals_)));
    spin_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Without tracking, valueChanged waits until the entry is finished instead of firing at each
    // keystroke.
    spin_->setKeyboardTracking(false);
    spin_->setAccelerated(true);
    const QFontMetrics fm(spin_->font());
    spin_->setMinimumWidth(fm.horizontalAdvance(ui::formatNumber(range.max, decimals_, false)) + 48);
    spin_->setMaximumWidth(spin_->minimumWidth() + 24);
}

std::optional<Value> SpinBox::displayed() const
{
    // The text is read rather than value(), which can still hold the old number while typing is
    // unfinished. Text that does not parse gives nullopt.
    const auto d = ui::parseNumber(spin_->text());
    if (!d)
        return std::nullopt;
    // Clamped as long long, before anything is narrowed. This catches the texts validate() lets
    // stand as Intermediate: "5" with a minimum of 10 yields 10.
    const long long v = std::clamp(d->toScaled(decimals_), static_cast<long long>(spin_->minimum()),
                                   static_cast<long long>(spin_->maximum()));
    return Value(Decimal::fromScaled(v, decimals_));
}

void SpinBox::display(const Value& v)
{
    // QSpinBox pulls a value outside its range to the nearest bound, so a stored 120 in a range up
    // to 99 appears as 99; the setting itself is not changed by showing it.
    spin_->setValue(static_cast<int>(v.number().toScaled(decimals_)));
}

void SpinBox::applyEditable(bool editable)
{
    spin_->setReadOnly(!editable);
    spin_->setButtonSymbols(editable ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    // Read-only, the box is skipped by Tab but can still be clicked, so that its text can be
    // selected and copied.
    spin_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    mark(spin_, "editable", editable);
}

// ---------------------------------------------------------------- code box

CodeBox::CodeBox(ui::FormWindow& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent,
                 Source source)
    : Control(form, std::move(name), std::move(binding)), source_(std::move(source))
{
    auto* box = new QWidget(parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    edit_ = new QLineEdit(box);
    // The width of the binding's field limits the typing; 6 applies when there is no usable one. A
    // text setting given width 0 through settingCode() arrives here as 254, the default of
    // fieldFor(), so callers should pass the real code width.
    const int width = field() && field()->width > 0 ? field()->width : 6;
    edit_->setMaxLength(width);
    const QFontMetrics fm(edit_->font());
    edit_->setFixedWidth(fm.horizontalAdvance(QLatin1Char('M')) * width + 16);
    description_ = new QLabel(box);
    description_->setObjectName(QStringLiteral("description"));
    description_->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('x')) * 30);
    description_->setVisible(source_.descriptionField >= 0);
    l->addWidget(edit_);
    l->addWidget(description_, 1);
    setWidget(box);
    box->setFocusProxy(edit_);
    // Turns typed letters into capitals at once. textEdited is not sent by setText(), so the
    // correction does not call itself. setText() puts the cursor at the end, hence the saved
    // position: typing "b" between "A" and "C" gives "ABC" with the cursor still behind the "B".
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& t) {
        if (t != text::upper(t)) {
            const int pos = edit_->cursorPosition();
            edit_->setText(text::upper(t));
            edit_->setCursorPosition(pos);
        }
    });
    validator = [this](const Value& v) { return check(v); };
    onLookup = [this] { lookup(); };
}

QWidget* CodeBox::focusWidget() const
{
    return edit_;
}

std::optional<Value> CodeBox::displayed() const
{
    // Capitals are applied again because display() puts a stored code in the box as it is, without
    // passing the typing handler.
    return Value(text::trimRight(text::upper(edit_->text())));
}

void CodeBox::display(const Value& v)
{
    const QString code = text::trimRight(v.text());
    edit_->setText(code);
    edit_->setCursorPosition(0);
    // A code without a row leaves the description blank; refusing it is left to check().
    description_->setText(code.isEmpty() ? QString() : describe(code).value_or(QString()));
}

QString CodeBox::description() const
{
    return description_->text();
}

// The result has three cases that callers rely on: nullopt for an unknown code or when there is no
// table or database to ask, an empty string for a known code without description, and otherwise
// the description. check() therefore tests whether there is a result, not whether it has text.
std::optional<QString> CodeBox::describe(const QString& code) const
{
    if (!source_.table || !session::app().hasDatabase())
        return std::nullopt;
    data::DataSession s(session::app().databasePtr());
    auto& a = s.select(*source_.table);
    const auto& tags = source_.table->tags();
    // Looks for an index that can answer for the code alone. More segments would need more than
    // the code in the key, an upper-cased one would not tell "a" from "A", and one with conditions
    // may leave out rows, so that an existing code would seem unknown.
    const auto tag = std::find_if(tags.begin(), tags.end(), [this](const data::TagDef& t) {
        return t.segments.size() == 1 && t.segments.front().field == source_.codeField && !t.segments.front().upper
            && t.conditions.empty();
    });
    if (tag != tags.end()) {
        // The position of the tag in the table's list serves as its order number.
        a.setOrder(static_cast<int>(tag - tags.begin()));
        // The key is filled out to the column width: "AB" in a column of 6 is searched with four
        // blanks behind it.
        if (!a.seek(text::padRight(code, source_.table->field(source_.codeField).width), true))
            return std::nullopt;
    } else {
        // Without such an index the rows are compared one by one, trimmed, and the first match in
        // record order counts.
        const int field = source_.codeField;
        a.setFilter(data::Filter::predicate(
            [field, code](const data::Record& r) { return text::trimRight(r.value(field).text()) == code; }));
        a.goTop();
        if (a.eof())
            return std::nullopt;
    }
    return source_.descriptionField < 0 ? QString()
                                        : text::trimRight(a.current().value(source_.descriptionField).text());
}

Refusal CodeBox::check(const Value& v)
{
    const QString code = text::trim(v.text());
    // Empty passes before the table is asked; for a known code the description is ignored here, as
    // just its presence matters.
    if (code.isEmpty() || describe(code))
        return {};
    // With no lookup form to offer, the user gets a message naming the code instead.
    if (source_.lookupForm.isEmpty() || !ui::FormRegistry::instance().has(source_.lookupForm))
        return Refusal::because(QStringLiteral("Code %1 bestaat niet").arg(code));
    const Value chosen = ui::FormRegistry::instance().openModal(source_.lookupForm, {Value(code)});
    const QString picked = text::trim(chosen.text());
    // What the lookup returns is checked against the table as well. Choosing nothing refuses the
    // entry without a further message.
    if (picked.isEmpty() || !describe(picked))
        return Refusal::silent();
    // The choice replaces the typed code in the box, which is where displayed() takes the value
    // from.
    edit_->setText(picked);
    return {};
}

void CodeBox::lookup()
{
    if (!editable() || source_.lookupForm.isEmpty() || !ui::FormRegistry::instance().has(source_.lookupForm))
        return;
    const Value chosen = ui::FormRegistry::instance().openModal(source_.lookupForm, {Value(edit_->text())});
    const QString picked = text::trim(chosen.text());
    // Leaving the lookup without a choice changes nothing; a choice is committed at once, without
    // waiting for the box to be left.
    if (!picked.isEmpty()) {
        edit_->setText(picked);
        commit();
    }
}

void CodeBox::applyEditable(bool editable)
{
    edit_->setReadOnly(!editable);
    edit_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    mark(edit_, "editable", editable);
}

// ---------------------------------------------------------------- specifications

ui::ControlSpec settingText(session::SettingValues& values, int index, int width)
{
    return bound<ui::TextBox>(values, index, width, 0);
}

ui::ControlSpec settingNumber(session::SettingValues& values, int index, int width, int decimals)
{
    return bound<ui::TextBox>(values, index, width, decimals);
}

// "Kop & staart" is passed on as "Kop && staart", which Qt shows with a single ampersand.
ui::ControlSpec settingCheck(session::SettingValues& values, int index, const QString& text)
{
    // The caption is shown as written: an ampersand is no access letter.
    return bound<LiveCheckBox>(values, index, 0, 0, QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

ui::ControlSpec settingDate(session::SettingValues& values, int index)
{
    return bound<ui::DateBox>(values, index, 0, 0);
}

ui::ControlSpec settingSpin(session::SettingValues& values, int index, const SpinRange& range)
{
    // The decimals go in twice, in the field definition and in the range, so that the binding
    // rounds to the same number of decimals as the box shows.
    return bound<SpinBox>(values, index, 0, range.decimals, range);
}

ui::ControlSpec settingCombo(session::SettingValues& values, int index, std::vector<ui::ComboBox::Item> items)
{
    return bound<LiveComboBox>(values, index, 0, 0, std::move(items));
}

// The source holds a plain pointer to its table definition, which must stay alive as long as the
// controls made from this specification.
ui::ControlSpec settingCode(session::SettingValues& values, int index, int width, CodeBox::Source source)
{
    return bound<CodeBox>(values, index, width, 0, std::move(source));
}

std::vector<ui::ComboBox::Item> tableChoices(const data::TableDef& table, int codeField, int textField, bool upperText,
                                             bool byText, bool allowEmpty)
{
    std::vector<ui::ComboBox::Item> out;
    // Added before the database is looked at, so without one the list still offers the empty
    // choice when that is allowed.
    if (allowEmpty)
        out.push_back({QString(), Value(QString())});
    if (!session::app().hasDatabase())
        return out;
    data::DataSession s(session::app().databasePtr());
    auto& a = s.select(table);
    // Collected apart from out, so that sorting cannot move the empty choice from the first place.
    std::vector<ui::ComboBox::Item> rows;
    for (a.goTop(); !a.eof(); a.skip()) {
        QString t = text::trimRight(a.current().value(textField).text());
        rows.push_back({upperText ? text::upper(t) : t, Value(text::trimRight(a.current().value(codeField).text()))});
    }
    // Sorts on the text as shown, after any change to capitals. QString compares by character
    // code, so without capitals "Zon" comes before "appel". Rows with equal texts keep their
    // record order.
    if (byText)
        std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.text < y.text; });
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

std::vector<ui::ComboBox::Item> listChoices(const QString& list, bool allowEmpty)
{
    std::vector<ui::ComboBox::Item> out;
    if (allowEmpty)
        out.push_back({QString(), Value(QString())});
    // An unknown list name is no error: the result is then empty, or holds just the empty choice.
    if (const session::CodeList* l = session::lists().find(list))
        for (const auto& r : l->rows())
            out.push_back({r.text, Value(r.code)});
    return out;
}

} // namespace orv::shell::admin
