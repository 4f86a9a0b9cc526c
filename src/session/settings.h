// Named settings, each declared once with its type and default.
//
// A declaration set is a class whose members are typed handles, so that code names a setting through it
// and a misspelt name or a wrong type does not compile:
//
//     struct Demo : SettingsDef {
//         BoolSetting vertaal = logical("vertaal");
//         NumSetting decimalen_aantal = number("decimalen_aantal", 2);
//     };
//     values[demo.vertaal]                    // bool
//     values.set(demo.decimalen_aantal, 3);
//     values.value("VERTAAL")                 // by name, any case: stored expressions, property editor
//
// The values of a set live in a SettingValues, which starts at the defaults.
#pragma once

#include "platform/base/error.h"
#include "platform/base/value.h"

#include <QHash>
#include <vector>

namespace orv::session {

enum class SettingType : char {
    Text = 'C',
    Number = 'N',
    Logical = 'L',
    Date = 'D',
};

ValueType valueTypeOf(SettingType type);

// Where a stored setting is kept when settings are split per user and per workstation: a name that begins
// with two underscores per workstation, with one per user, every other name once for the dossier.
enum class Scope { Dossier, User, Workstation };
Scope scopeOfName(const QString& name);

struct SettingDef {
    QString name; // as declared; look-ups ignore the case
    SettingType type = SettingType::Logical;
    Value defaultValue;
    bool secret = false; // a password for an outside server: stored encrypted
    Scope scope = Scope::Dossier;
};

template <class T> struct Setting {
    int index = -1;
};
using TextSetting = Setting<QString>;
using NumSetting = Setting<Decimal>;
using BoolSetting = Setting<bool>;
using DateSetting = Setting<QDate>;

// Settings numbered from 1 that share a stem: ms_btw1 to ms_btw9 are `btw(1)` to `btw(9)`.
template <class T> struct SettingRange {
    int first = -1;
    int count = 0;
    [[nodiscard]] Setting<T> operator()(int n) const
    {
        if (n < 1 || n > count)
            throw Error(ErrorKind::Invalid, QStringLiteral("Instelling nummer %1 bestaat niet").arg(n));
        return Setting<T> {first + n - 1};
    }
};

class SettingsDef {
public:
    SettingsDef() = default;
    virtual ~SettingsDef() = default;
    SettingsDef(const SettingsDef&) = delete;
    SettingsDef& operator=(const SettingsDef&) = delete;

    [[nodiscard]] const std::vector<SettingDef>& settings() const { return defs_; }
    [[nodiscard]] const SettingDef& setting(int i) const { return defs_.at(static_cast<size_t>(i)); }
    [[nodiscard]] int count() const { return static_cast<int>(defs_.size()); }
    // -1 when no setting has that name; any letter case.
    [[nodiscard]] int indexOf(const QString& name) const;

protected:
    TextSetting text(const char* name, const QString& defaultValue = {});
    // A password for an outside server: kept in memory as typed, stored encrypted.
    TextSetting secret(const char* name);
    NumSetting number(const char* name, const Decimal& defaultValue = Decimal());
    BoolSetting logical(const char* name, bool defaultValue = false);
    DateSetting date(const char* name, const QDate& defaultValue = {});
    SettingRange<QString> texts(const char* stem, int count, const QString& defaultValue = {});
    SettingRange<Decimal> numbers(const char* stem, int count, const Decimal& defaultValue = Decimal());
    SettingRange<bool> logicals(const char* stem, int count, bool defaultValue = false);
    // A default that differs within a range (the declaration's constructor sets it).
    void setDefault(int index, const Value& value) { defs_.at(static_cast<size_t>(index)).defaultValue = value; }

private:
    int add(const QString& name, SettingType type, const Value& defaultValue, bool secret = false);

    std::vector<SettingDef> defs_;
    QHash<QString, int> byName_; // upper-case name -> index
};

// Exactly the same value: texts must match character for character, trailing blanks included.
bool sameValue(const Value& a, const Value& b);

// The value in the setting's type. Text, numbers, logicals and dates convert between each other where the
// meaning is plain ("12" for a number, .F. for an empty text); nullopt where it is not.
std::optional<Value> convertTo(SettingType type, const Value& v);

class SettingValues {
public:
    explicit SettingValues(const SettingsDef& defs);

    [[nodiscard]] const SettingsDef& definitions() const { return *defs_; }

    template <class T> [[nodiscard]] T get(Setting<T> s) const;
    template <class T> [[nodiscard]] T operator[](Setting<T> s) const { return get(s); }
    template <class T, class V> void set(Setting<T> s, const V& v) { setValue(s.index, Value(v)); }

    [[nodiscard]] const Value& value(int index) const { return values_.at(static_cast<size_t>(index)); }
    // Stores the value converted to the setting's type; throws Error Invalid when it cannot be.
    void setValue(int index, const Value& v);
    // By name, any case. Throws Error Missing for a name that is not declared.
    [[nodiscard]] const Value& value(const QString& name) const;
    void setValue(const QString& name, const Value& v);
    [[nodiscard]] bool has(const QString& name) const { return defs_->indexOf(name) >= 0; }

    // Every setting back to its declared default.
    void resetToDefaults();

protected:
    int indexFor(const QString& name) const;

    const SettingsDef* defs_;
    std::vector<Value> values_;
};

template <class T> T SettingValues::get(Setting<T> s) const
{
    const Value& v = value(s.index);
    if constexpr (std::is_same_v<T, QString>)
        return v.text();
    else if constexpr (std::is_same_v<T, Decimal>)
        return v.number();
    else if constexpr (std::is_same_v<T, bool>)
        return v.logical();
    else
        return v.date();
}

} // namespace orv::session
