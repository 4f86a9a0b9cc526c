/*
 * Checks the table definitions twice: first as data in memory, then as a real database. The first
 * test walks every table in the dictionary and looks for duplicate names, bad widths and tags that
 * point outside the field list. The last one builds a SQLite file from the same dictionary, opens
 * it again and expects no structural differences, then sends one settings row through it and back.
 */
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/shell.h"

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
        // Because names must already be lower case, the set lookup above also catches two tables
        // that differ only in case.
        EXPECT_EQ(t->name(), t->name().toLower());
        ASSERT_GT(t->fieldCount(), 0);
        QSet<QString> fields;
        for (const FieldDef& f : t->fields()) {
            EXPECT_FALSE(fields.contains(f.name)) << f.name.toStdString();
            fields.insert(f.name);
            // A decimal point takes one position of the width. A width of 19 with 2 decimals
            // counts as 18 digits and passes, while 19 without decimals fails.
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
                // These bounds stop the test at once, since the index is used below to fetch the
                // field itself.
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
        // A table without a primary tag is accepted; two are not.
        EXPECT_LE(primaries, 1);
    }
}

TEST(Schema, ArticlesKeepBookStockUnlessTheySayOtherwise)
{
    // A new article, and an article of a dossier whose table has no such column yet, read true.
    EXPECT_TRUE(schema::f_arpx.ar_updstock.def().optional);
    EXPECT_TRUE(schema::f_arpx.ar_updstock.def().blank().logical());
}

TEST(Schema, EveryTableIsCreatedAndThenCurrent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("dossier.db"));
    const auto& dictionary = schema::allTables();
    {
        // The inner block ends the first handle before the file is opened again, so the check
        // below works on what was stored.
        auto db = Database::open(target, dictionary);
        db->updateAll();
    }
    auto db = Database::open(target, dictionary);
    for (const TableDef* t : dictionary.tables()) {
        const StructureReport report = db->checkStructure(*t);
        EXPECT_TRUE(report.current()) << t->name().toStdString() << ": "
                                      << report.changes.join(QLatin1String("; ")).toStdString();
    }

    // A stored setting keeps a long text (a path, a cipher text) whole and a number with its decimals.
    const auto& sv = schema::f_sysvar;
    // Comes to 613 characters: 9 for the server prefix, 600 for the filler and 4 for the
    // extension.
    const QString longText = QStringLiteral("\\\\server\\") + QString(600, QLatin1Char('x')) + QStringLiteral(".pdf");
    Record row(sv);
    row.set(sv.sv_code, QStringLiteral("DIGITAAL_ARCHIEF_LOGGING_DIRECTORY"));
    row.set(sv.sv_valuec, longText);
    // Built from text, so the six decimals are not rounded through a binary floating-point value
    // before the exact comparison.
    row.set(sv.sv_valuen, Decimal::of("1234567.123456"));
    const qint64 recno = db->insertRow(sv, row);
    const auto back = db->readRow(sv, recno);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value(sv.sv_valuec.index).text(), longText);
    EXPECT_EQ(back->value(sv.sv_valuen.index).number(), Decimal::of("1234567.123456"));
}

} // namespace
