// A small firm for the hour tests: workers with badges, projects with and without modules, at a fixed clock.
#pragma once

#include "platform/base/clock.h"
#include "routines/dossier.h"
#include "schema/codes.h"
#include "schema/projects.h"

namespace orv::test {

class HoursTest : public DossierTest {
protected:
    void SetUp() override;
    void TearDown() override
    {
        clock::reset();
        DossierTest::TearDown();
    }
    // The clock at the hour on the fixture's Monday, 4 January 2027, plus `days`.
    static void at(const char* time, int days = 0);
    static QDate monday() { return {2027, 1, 4}; }

    void worker(const QString& code, const QString& name, const QString& badge, const char* cost,
                const QDate& out = {});
    void project(const QString& nr, const QString& shortName, int status = 2, const QString& customer = {});
    void module(const QString& project, const QString& code, const QString& name);
    // A registration as the consultation would leave it.
    void registration(const QString& worker, const QDate& day, const QString& project, const QString& module,
                      const QString& begin, const QString& end, const QString& pause = {}, const char* cost = "0");
    // The stored rows of the table in record order (deleted ones left out).
    std::vector<data::Record> rows(const data::TableDef& table);
};

} // namespace orv::test
