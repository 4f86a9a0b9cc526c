// Controls bound directly to settings (the settings of sysvar() or the system settings of msys()): a change
// is in memory as soon as the control is left; storing is the screen's OK.
//
//     build(Form{
//         {"Naam", settingText(msys(), ms.ms_fnaam, 30).upper().readOnly()},
//         {"Kommissie %", settingSpin(msys(), ms.ms_kom, SpinRange::of("0", "99", "0.5", 2))},
//     });
#pragma once

#include "platform/ui/layout.h"
#include "session/settings.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace orv::data {
class TableDef;
}

namespace orv::shell::admin {

// Reads and writes one setting in memory.
class SettingBinding final : public ui::Binding {
public:
    SettingBinding(session::SettingValues& values, int index, data::FieldDef def);
    [[nodiscard]] Value read() const override;
    void write(const Value& v) override;
    [[nodiscard]] const data::FieldDef* field() const override { return &def_; }

private:
    session::SettingValues* values_;
    int index_;
    data::FieldDef def_;
};

struct SpinRange {
    Decimal min;
    Decimal max;
    Decimal step = Decimal(1);
    int decimals = 0;
    static SpinRange of(const char* min, const char* max, const char* step = "1", int decimals = 0);
};

// A number between bounds, changed by typing or by the arrows in steps; the arrows stop at the bounds and
// nothing outside them can be typed.
class SpinBox : public ui::Control {
public:
    SpinBox(ui::FormWindow& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent,
            const SpinRange& range);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QSpinBox* spin() const { return spin_; }

protected:
    void applyEditable(bool editable) override;

private:
    QSpinBox* spin_;
    int decimals_;
};

// A code of a table typed in a box, with its description beside it: F2 looks it up; a code the table does
// not hold opens the lookup, and is refused when nothing is chosen there. Empty is accepted.
class CodeBox : public ui::Control {
public:
    struct Source {
        const data::TableDef* table = nullptr;
        int codeField = -1;
        int descriptionField = -1;
        QString lookupForm;
    };
    CodeBox(ui::FormWindow& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent, Source source);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QWidget* focusWidget() const override;
    [[nodiscard]] QLineEdit* edit() const { return edit_; }
    [[nodiscard]] QString description() const;
    // The description of a code; nullopt when the table has no row with that code.
    [[nodiscard]] std::optional<QString> describe(const QString& code) const;

protected:
    void applyEditable(bool editable) override;

private:
    Refusal check(const Value& v);
    void lookup();

    Source source_;
    QLineEdit* edit_;
    QLabel* description_;
};

// --- control specifications over a setting ---

ui::ControlSpec settingText(session::SettingValues& values, int index, int width = 0);
ui::ControlSpec settingNumber(session::SettingValues& values, int index, int width, int decimals);
ui::ControlSpec settingCheck(session::SettingValues& values, int index, const QString& text);
ui::ControlSpec settingDate(session::SettingValues& values, int index);
ui::ControlSpec settingSpin(session::SettingValues& values, int index, const SpinRange& range);
ui::ControlSpec settingCombo(session::SettingValues& values, int index, std::vector<ui::ComboBox::Item> items);
ui::ControlSpec settingCode(session::SettingValues& values, int index, int width, CodeBox::Source source);

template <class T> ui::ControlSpec settingText(session::SettingValues& v, session::Setting<T> s, int width = 0)
{
    return settingText(v, s.index, width);
}
template <class T>
ui::ControlSpec settingNumber(session::SettingValues& v, session::Setting<T> s, int width, int decimals)
{
    return settingNumber(v, s.index, width, decimals);
}
template <class T> ui::ControlSpec settingCheck(session::SettingValues& v, session::Setting<T> s, const QString& text)
{
    return settingCheck(v, s.index, text);
}
template <class T> ui::ControlSpec settingDate(session::SettingValues& v, session::Setting<T> s)
{
    return settingDate(v, s.index);
}
template <class T> ui::ControlSpec settingSpin(session::SettingValues& v, session::Setting<T> s, const SpinRange& r)
{
    return settingSpin(v, s.index, r);
}
template <class T>
ui::ControlSpec settingCombo(session::SettingValues& v, session::Setting<T> s, std::vector<ui::ComboBox::Item> items)
{
    return settingCombo(v, s.index, std::move(items));
}
template <class T>
ui::ControlSpec settingCode(session::SettingValues& v, session::Setting<T> s, int width, CodeBox::Source source)
{
    return settingCode(v, s.index, width, std::move(source));
}

// The rows of a table as choices: the code stored, the text shown (upper-cased when asked), in the order of
// the text when asked, else in record order; an empty choice first when the list may be left empty.
std::vector<ui::ComboBox::Item> tableChoices(const data::TableDef& table, int codeField, int textField,
                                             bool upperText = false, bool byText = false, bool allowEmpty = false);
// The rows of a code list of the session.
std::vector<ui::ComboBox::Item> listChoices(const QString& list, bool allowEmpty = false);

} // namespace orv::shell::admin
