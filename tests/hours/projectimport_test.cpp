// The sample dossier's import definition brings projects in from a delimited file, and brings them in again.
#include "exchange/importengine.h"

#include "hoursfixture.h"
#include "schema/exchange.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orv;
using orv::schema::f_pjhpx;

namespace {

class ProjectImport : public test::HoursTest { };

// The definition rows of the sample dossier, read as the setup reads a table file.
void loadDefinition(data::DataSession& s, const QString& file, const QString& projects)
{
    QFile f(file);
    // A failed ASSERT leaves only this function, which must return void for it; the calling test
    // carries on.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList names;
    auto& area = s.select(schema::expimp);
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        // The first line that is neither blank nor a remark gives the column names; the lines
        // after it are rows with their cells in that same order.
        if (names.isEmpty()) {
            names = cells;
            continue;
        }
        data::Record r(schema::expimp);
        // Walks the names, not the cells, so a row needs at least as many cells as the heading has
        // names.
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString name = names[i].trimmed();
            const data::FieldDef& def = schema::expimp.field(schema::expimp.fieldIndex(name));
            // A file name in the definition is replaced by the test's own temporary file; an empty
            // one stays empty, so rows without a file do not gain one.
            const QString cell = name == QLatin1String("ei_filename") && !cells[i].isEmpty() ? projects : cells[i];
            // The cells are text and must become the field's own type: "T" is true and anything
            // else false, and a number that does not parse becomes zero.
            if (def.type == data::FieldType::Logical)
                r.setValue(name, Value(cell == QLatin1String("T")));
            else if (def.type == data::FieldType::Numeric)
                r.setValue(name, Value(Decimal::parse(cell).value_or(Decimal())));
            else
                r.setValue(name, Value(cell));
        }
        area.appendRecord(r);
    }
}

// One line of the file has a new number and the other the number of a project already there, so a
// single import shows both the adding and the updating.
TEST_P(ProjectImport, TheSampleDefinitionAddsNewProjectsAndUpdatesKnownOnes)
{
    dossier->create({&schema::expimp});
    // Known beforehand under the number of the second csv line; its description "Project Oud" must
    // give way to "Keuken fase 2".
    project(QStringLiteral("00000101"), QStringLiteral("Oud"), 2, QStringLiteral("VDB"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("projecten.csv"));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("00000201;Dakwerken Claes;Dak;2;000100;CLAES;Claes Bouw\r\n"
              "00000101;Keuken fase 2;Keuken VDB;2;000020;VDB;Vandenberghe Marc\r\n");
    // Closed before the import, so that the buffered lines are on disk when the file is opened
    // again by name.
    csv.close();
    loadDefinition(s(), QStringLiteral(ORV_TEMPLATE_DIR "/demo/expimp.txt"), file);
    // An empty result means that the import met no error.
    EXPECT_EQ(exchange::importfile(s(), QStringLiteral("F_PJHPX"), QStringLiteral("PROJECTEN")), QString());
    std::map<QString, data::Record> projects;
    for (const auto& r : rows(f_pjhpx))
        projects[r[f_pjhpx.ph_nr]] = r;
    // Asserted first because operator[] on the map would quietly add an empty record for a missing
    // number.
    ASSERT_EQ(projects.size(), 2U);
    EXPECT_EQ(projects[QStringLiteral("00000201")][f_pjhpx.ph_vkoms], QStringLiteral("Dak"));
    EXPECT_EQ(projects[QStringLiteral("00000201")][f_pjhpx.ph_stat], Decimal(2));
    EXPECT_EQ(projects[QStringLiteral("00000201")][f_pjhpx.ph_klnam], QStringLiteral("Claes Bouw"));
    EXPECT_EQ(projects[QStringLiteral("00000101")][f_pjhpx.ph_oms], QStringLiteral("Keuken fase 2"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ProjectImport, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
