// The selection values of a print form as fields, so that the layout builder binds its controls to members
// of the form: each field names the member it reads and writes. Two controls on different pages of one form
// take two fields over the same member.
//
//     vars.text("sel_grc", 3, sel_grc);
//     Form {{"Artikel", ui::combo(vars["sel_grc"], groups)}}
//     ...
//     std::unique_ptr<ui::Binding> bind(const ui::FieldRef& f) override
//     {
//         return vars.bind(f) ?: ListPrintForm::bind(f);
//     }
#pragma once

#include "platform/data/dictionary.h"
#include "platform/ui/control.h"

#include <QDate>
#include <functional>
#include <map>

namespace orv::lists {

class Variables : public data::TableDef {
public:
    explicit Variables(const char* name) : TableDef(name, "Selecties") { }

    void text(const char* name, int width, QString& member);
    void date(const char* name, QDate& member);
    void flag(const char* name, bool& member);
    void number(const char* name, int width, int& member);

    // The field of that name, for a control.
    [[nodiscard]] ui::FieldRef operator[](const char* name) const;
    // The binding of a field of these variables; null for any other field.
    [[nodiscard]] std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) const;

private:
    void add(int index, std::function<Value()> get, std::function<void(const Value&)> set);
    std::map<int, std::pair<std::function<Value()>, std::function<void(const Value&)>>> members_;
};

} // namespace orv::lists
