// A small installer's dossier for the project tests: articles (stock kept or not, one composite), suppliers
// with their references, two customers with projects, their sections and lines, on each engine.
#pragma once

#include "platform/base/decimal.h"
#include "routines/dossier.h"

#include <vector>

namespace orv::test {

class ProjectsTest : public DossierTest {
protected:
    void SetUp() override;

    // Every table of the dictionary, for the screens that reach other subjects.
    void createAll();

    void article(const char* group, const char* code, const char* name, bool stock, const char* supplier = "",
                 const char* link = "", const char* material = "");
    void component(const char* composition, const char* group, const char* code, const char* quantity, const char* name,
                   const char* link = "", const char* reference = "");
    void supplier(const char* code, const char* name, const char* town = "");
    void reference(const char* group, const char* code, const char* supplier, const char* ref);
    void customer(const char* code, const char* name);
    void project(const char* nr, const char* description, const char* customer);
    void section(const char* project, const char* code, const char* title);
    qint64 line(const char* project, const char* section, const char* code, const char* group, const char* article,
                const char* quantity, const char* link = "");

    // The live rows of a table in record order.
    std::vector<data::Record> rows(const data::TableDef& table);
};

inline Decimal d(const char* s)
{
    return Decimal::of(s);
}

} // namespace orv::test
