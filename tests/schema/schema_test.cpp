#include "schema/all.h"

#include "platform/data/database.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::data;

namespace {

TEST(Schema, EveryTableIsDeclaredSoundly)
{
    const auto& dictionary = schema::allTables();
    // One table of every subject: each schema file is linked in and registers its tables.
    for (const char* name : {"nrpx", "f_sysvar", "vertaal", "register", "f_bvpx", "ldpx", "f_arpx", "lvpx", "klpx",
                             "f_hfpx", "f_bshpx", "rkpx", "f_pjhpx"})
        EXPECT_NE(dictionary.find(QString::fromLatin1(name)), nullptr) << name;
    const auto& tables = dictionary.tables();
    QSet<QString> names;
    for (const TableDef* t : tables) {
        SCOPED_TRACE(t->name().toStdString());
        EXPECT_FALSE(names.contains(t->name())) << "table declared twice";
        names.insert(t->name());
        EXPECT_EQ(t->name(), t->name().toLower());
        ASSERT_GT(t->fieldCount(), 0);
        QSet<QString> fields;
        for (const FieldDef& f : t->fields()) {
            EXPECT_FALSE(fields.contains(f.name)) << f.name.toStdString();
            fields.insert(f.name);
            if (f.type == FieldType::Char || f.type == FieldType::Numeric)
                EXPECT_GT(f.width, 0) << f.name.toStdString();
            // Numbers are stored as scaled 64-bit integers on SQLite: at most 18 digits.
            if (f.type == FieldType::Numeric)
                EXPECT_LE(f.width - (f.decimals > 0 ? 1 : 0), 18) << f.name.toStdString();
        }
        int primaries = 0;
        for (const TagDef& tag : t->tags()) {
            EXPECT_EQ(tag.name, tag.name.toLower());
            EXPECT_FALSE(tag.segments.empty()) << tag.name.toStdString();
            for (const Segment& s : tag.segments) {
                ASSERT_GE(s.field, 0) << tag.name.toStdString();
                ASSERT_LT(s.field, t->fieldCount()) << tag.name.toStdString();
                if (s.upper)
                    EXPECT_EQ(t->field(s.field).type, FieldType::Char) << tag.name.toStdString();
            }
            for (const TagCondition& c : tag.conditions) {
                ASSERT_GE(c.field, 0);
                ASSERT_LT(c.field, t->fieldCount());
            }
            primaries += tag.primary ? 1 : 0;
        }
        EXPECT_LE(primaries, 1);
    }
}

TEST(Schema, EveryTableIsCreatedAndThenCurrent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("dossier.db"));
    const auto& dictionary = schema::allTables();
    {
        auto db = Database::open(target, dictionary);
        db->updateAll();
    }
    auto db = Database::open(target, dictionary);
    for (const TableDef* t : dictionary.tables()) {
        const StructureReport report = db->checkStructure(*t);
        EXPECT_TRUE(report.current()) << t->name().toStdString() << ": "
                                      << report.changes.join(QLatin1String("; ")).toStdString();
    }
}

} // namespace
