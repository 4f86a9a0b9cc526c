// The dictionary: every table declared once, with its fields, rules and index tags.
//
// A table is declared as a class with typed field handles, so that business code names fields through it
// and a misspelt field or a wrong type does not compile:
//
//     struct Nrpx : data::TableDef {
//         Nrpx() : TableDef("nrpx", "Nummering") {}
//         data::TextField nr_cod = text("nr_cod", 3, "Reeks");
//         data::NumField nr_laatste = number("nr_laatste", 8, 0, "Laatste nummer");
//         data::Tag nrcod = tag("nrcod", {nr_cod});
//     };
//
// Access by text (stored expressions, the generic framework) goes through fieldIndex().
#pragma once

#include "platform/base/value.h"

#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace orv::data {

class Record;
class TableDef;

enum class FieldType : char {
    Char = 'C', // text of a fixed width; stored without trailing blanks
    Memo = 'M', // long text
    Numeric = 'N', // exact number with a width and decimals
    Integer = 'I',
    Logical = 'L',
    Date = 'D',
    DateTime = 'T',
    Blob = 'W',
};

ValueType valueTypeOf(FieldType type);

struct FieldDef {
    QString name; // lower case, as the SQL column
    FieldType type = FieldType::Char;
    int width = 0; // characters, or digits including the decimals for numbers
    int decimals = 0;
    QString caption;
    bool optional = false; // a column that older dossiers may lack; reads give the blank value
    // Field rule: refuses a value that makes it false, with `ruleText` as the message.
    std::function<bool(const Value&)> rule;
    QString ruleText;
    Value defaultValue; // blank of the type unless set

    [[nodiscard]] Value blank() const;
    // The value as this field stores it: text cut to the width and stripped of trailing blanks, numbers
    // rounded half away from zero to the decimals (throws Overflow when the integer digits do not fit).
    [[nodiscard]] Value normalise(const Value& v) const;
};

// A segment of an index tag: a field as it is, or upper-cased.
struct Segment {
    int field = -1;
    bool upper = false;
};

// A simple condition on one field, for conditional tags: field <op> constant.
struct TagCondition {
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    int field = -1;
    Op op = Op::Equal;
    Value value;
};

struct TagDef {
    QString name; // lower case
    std::vector<Segment> segments;
    std::vector<TagCondition> conditions; // all must hold (AND)
    enum class Unique { No, AmongLive, AlsoDeleted } unique = Unique::No;
    bool primary = false;
    // A unique tag of detail lines: a field holding line codes (zero-padded numbers) that the structure
    // update may renumber when older rows share a key, so that the unique index can be made; -1 when none.
    int lineCode = -1;

    // Width of the padded key text: the sum of the segments' key widths.
    [[nodiscard]] int keyWidth(const TableDef& table) const;
};

template <class T> struct Field {
    int index = -1;
    const TableDef* table = nullptr;
    [[nodiscard]] const FieldDef& def() const;
    [[nodiscard]] const QString& name() const { return def().name; }
};
using TextField = Field<QString>; // Char and Memo
using NumField = Field<Decimal>; // Numeric and Integer
using BoolField = Field<bool>;
using DateField = Field<QDate>;
using DateTimeField = Field<QDateTime>;
using BlobField = Field<QByteArray>;

struct Tag {
    int index = -1;
    const TableDef* table = nullptr;
    [[nodiscard]] const TagDef& def() const;
    [[nodiscard]] const QString& name() const { return def().name; }
};

// One segment as written in a declaration: a field, or upper(field).
struct SegmentSpec {
    SegmentSpec(const TextField& f) : field(f.index) { } // NOLINT
    SegmentSpec(const NumField& f) : field(f.index) { } // NOLINT
    SegmentSpec(const BoolField& f) : field(f.index) { } // NOLINT
    SegmentSpec(const DateField& f) : field(f.index) { } // NOLINT
    SegmentSpec(const DateTimeField& f) : field(f.index) { } // NOLINT
    int field;
    bool upper = false;
};
SegmentSpec upper(const TextField& f);

class TableDef {
public:
    TableDef(const char* name, const char* caption = nullptr);
    virtual ~TableDef() = default;
    TableDef(const TableDef&) = delete;
    TableDef& operator=(const TableDef&) = delete;

    [[nodiscard]] const QString& name() const { return name_; }
    [[nodiscard]] const QString& caption() const { return caption_; }
    [[nodiscard]] const std::vector<FieldDef>& fields() const { return fields_; }
    [[nodiscard]] const FieldDef& field(int i) const { return fields_.at(static_cast<size_t>(i)); }
    [[nodiscard]] int fieldCount() const { return static_cast<int>(fields_.size()); }
    // -1 when the table has no such field; any letter case. Found by its name's hash, not by a walk over the
    // fields: a query's result definition looks up each of its columns as it is built.
    [[nodiscard]] int fieldIndex(const QString& name) const;
    [[nodiscard]] const std::vector<TagDef>& tags() const { return tags_; }
    [[nodiscard]] const TagDef& tagDef(int i) const { return tags_.at(static_cast<size_t>(i)); }
    [[nodiscard]] int tagIndex(const QString& name) const;
    [[nodiscard]] int primaryTag() const;

    // Table rule: checked before a row is stored; `text` is the message of a refusal.
    struct TableRule {
        std::function<bool(const Record&)> check;
        QString text;
    };
    [[nodiscard]] const std::vector<TableRule>& rules() const { return rules_; }

    // A code table: the rows its exact seeks find are kept per database and found again from memory until
    // the table is written through that database (another workstation's change shows in the next session).
    [[nodiscard]] bool keptInMemory() const { return kept_; }

protected:
    void keepInMemory() { kept_ = true; }
    TextField text(const char* name, int width, const char* caption = nullptr);
    TextField memo(const char* name, const char* caption = nullptr);
    NumField number(const char* name, int width, int decimals, const char* caption = nullptr);
    NumField integer(const char* name, const char* caption = nullptr);
    BoolField logical(const char* name, const char* caption = nullptr);
    DateField date(const char* name, const char* caption = nullptr);
    DateTimeField dateTime(const char* name, const char* caption = nullptr);
    BlobField blob(const char* name, const char* caption = nullptr);

    Tag tag(const char* name, std::initializer_list<SegmentSpec> segments);
    Tag uniqueTag(const char* name, std::initializer_list<SegmentSpec> segments, bool alsoAgainstDeleted = true);
    Tag primaryTag(const char* name, std::initializer_list<SegmentSpec> segments);
    // Makes the tag conditional: only rows for which the field compares so with the value are in it.
    template <class T> void where(const Tag& tag, const Field<T>& field, TagCondition::Op op, const Value& value)
    {
        addCondition(tag, field.index, op, value);
    }
    void addCondition(const Tag& tag, int field, TagCondition::Op op, const Value& value);
    // Rows that share a key of this unique tag when its index is made (rows stored before the key was
    // unique) are kept: every row after the first of such a key, in record order, takes the highest line
    // code of its key + 20 in the field.
    void renumberSharedLines(const Tag& tag, const TextField& lineCode);

    template <class T>
    void fieldRule(const Field<T>& field, std::function<bool(const Value&)> check, const QString& text)
    {
        auto& f = fields_.at(static_cast<size_t>(field.index));
        f.rule = std::move(check);
        f.ruleText = text;
    }
    void tableRule(std::function<bool(const Record&)> check, const QString& text);
    template <class T> void setOptional(const Field<T>& field)
    {
        fields_.at(static_cast<size_t>(field.index)).optional = true;
    }
    template <class T> void setDefault(const Field<T>& field, const Value& value)
    {
        fields_.at(static_cast<size_t>(field.index)).defaultValue = value;
    }

    FieldDef& addField(FieldDef def);

private:
    Tag addTag(const char* name, std::initializer_list<SegmentSpec> segments, TagDef::Unique unique, bool primary);

    QString name_;
    QString caption_;
    std::vector<FieldDef> fields_;
    QHash<QString, int> fieldsByName_; // the lower-case name of each field -> its index
    std::vector<TagDef> tags_;
    std::vector<TableRule> rules_;
    bool kept_ = false;
};

template <class T> const FieldDef& Field<T>::def() const
{
    return table->field(index);
}

// Every table of the program, by name. Schema files register their tables here once.
class Dictionary {
public:
    static Dictionary& program();

    void add(const TableDef& table);
    [[nodiscard]] const TableDef* find(const QString& name) const;
    [[nodiscard]] const std::vector<const TableDef*>& tables() const { return tables_; }

private:
    std::vector<const TableDef*> tables_;
};

// Declares `instance` as the one object of a table class and registers it in the program's dictionary.
template <class T> const T& declareTable()
{
    static const T* table = [] {
        auto* t = new T();
        Dictionary::program().add(*t);
        return t;
    }();
    return *table;
}

} // namespace orv::data
