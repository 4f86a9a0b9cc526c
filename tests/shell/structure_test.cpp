// A dossier made by an older program: the start-up brings it up to date with every value kept, also when the
// first start is killed in the middle of it; and the update of every dossier of an installation.
#include "fixture.h"

#include "platform/data/session.h"
#include "schema/all.h"
#include "schema/shell.h"
#include "shell/dossier.h"
#include "shell/maintenance.h"
#include "shell/metadata.h"

#include <QDir>
#include <QFile>

using namespace orv;
using orv::test::ProgramFolder;
using orv::test::ProgramRun;

namespace {

// The object-property table as an older program had it: a narrower text, fewer decimals, a field and a tag
// less. The favourites table did not exist yet.
struct OldProper : data::TableDef {
    // The table keeps the name "proper", so the current definition meets this one as an outdated
    // version of itself. C++ initialises members in the order they are declared, which is why the
    // tags come after the fields they refer to.
    OldProper() : TableDef("proper") { }
    data::TextField prop_name = text("prop_name", 150);
    data::TextField prop_code = text("prop_code", 50);
    data::TextField prop_user = text("prop_user", 40);
    data::TextField prop_chrval = text("prop_chrval", 100);
    data::NumField prop_numval = number("prop_numval", 14, 2);
    data::BoolField prop_logval = logical("prop_logval");
    data::BoolField prop_open = logical("prop_open");
    data::BoolField prop_edit = logical("prop_edit");
    data::BoolField prop_del = logical("prop_del");
    data::Tag code = tag("code", {prop_name, prop_code});
    data::Tag propuser = primaryTag("propuser", {prop_user, prop_name, prop_code});
};

// Exactly 100 characters, the full width of the old prop_chrval. The last one takes two bytes in
// UTF-8, so a copy that measures in bytes, or drops the last character, no longer equals this
// text.
const QString longText = QString(99, QLatin1Char('x')) + QStringLiteral("é");

// Turns the dossier's database into the older program's and forgets its stamp.
void makeOlder(const QString& dossier)
{
    static const OldProper old;
    // The dictionary knows only the old definition, so the database is opened as the older program
    // would see it and not with the tables of schema::allTables().
    data::Dictionary dict;
    dict.add(old);
    auto db = data::Database::open(shell::connectionOf(dossier), dict);
    // The rows in orv_fields and orv_tags go together with the table they describe; otherwise the
    // current layout would stay on record for a table that no longer has it. Only "proper" is made
    // again below, so "favor" is really missing afterwards.
    for (const char* table : {"proper", "favor"}) {
        db->connection().exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        db->connection().exec(
            QStringLiteral("DELETE FROM orv_fields WHERE table_name = '%1'").arg(QLatin1String(table)));
        db->connection().exec(QStringLiteral("DELETE FROM orv_tags WHERE table_name = '%1'").arg(QLatin1String(table)));
    }
    // Makes the empty table in its old, narrow form. It has to come before the session, which
    // appends rows to it.
    db->updateStructure(old);
    data::DataSession s(db);
    auto& a = s.select(old);
    const struct {
        const char* name;
        const char* amount;
        bool on;
    } rows[] = {{"KLANTEN.TXTNAAM", "1234.56", true}, {"KLANTEN.TXTSTRAAT", "-0.05", false}, {"ARTIKELS", "0", true}};
    for (const auto& r : rows) {
        data::Record rec(old);
        rec.set(old.prop_name, QString::fromLatin1(r.name));
        rec.set(old.prop_code, QStringLiteral("_verplicht"));
        rec.set(old.prop_chrval, longText);
        rec.set(old.prop_numval, Decimal::of(r.amount));
        rec.set(old.prop_logval, r.on);
        rec.set(old.prop_del, true);
        a.appendRecord(rec);
    }
    // Record 2 is KLANTEN.TXTSTRAAT, the second one appended. Its deletion mark is one of the
    // things the update has to carry over.
    a.goTo(2);
    a.remove();
    QFile::remove(shell::dossierStampFile(dossier));
}

// Gives one line per record: name, "long" or "cut" for the text, amount with four decimals,
// prop_logval, prop_del, prop_add and the deletion mark. The first row of makeOlder should come
// back as KLANTEN.TXTNAAM|long|1234.5600|1|1|0|0; its prop_add is 0 because the old table had no
// such field.
QStringList properRows(data::Database& db)
{
    // shared_from_this() needs a database that a shared_ptr already owns; it throws for one that
    // is not.
    data::DataSession s(db.shared_from_this());
    // Without this the removed record would be skipped, and its loss in an update would look the
    // same as its being hidden.
    s.setShowDeleted(true);
    auto& a = s.select(schema::proper);
    a.setOrder(schema::proper.prop);
    QStringList out;
    for (a.goTop(); !a.eof(); a.skip())
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(a[schema::proper.prop_name], a[schema::proper.prop_chrval] == longText ? "long" : "cut",
                        a[schema::proper.prop_numval].toString(4))
                   .arg(a[schema::proper.prop_logval])
                   .arg(a[schema::proper.prop_del])
                   .arg(a[schema::proper.prop_add])
                   .arg(a.isDeleted());
    return out;
}

// The parameter is the engine. GoogleTest makes a new fixture object for each test, so the
// dossiers that one test damages or makes older do not reach the next.
class StructureUpdateTest : public ::testing::TestWithParam<std::string> {
protected:
    ProgramFolder folder {GetParam()};
};

TEST_P(StructureUpdateTest, AStartKilledHalfwayIsFinishedByTheNextWithEveryValueKept)
{
    const QString dossier = folder.dossier();
    makeOlder(dossier);
    // Of the two changed tables, the one the update reaches last.
    const auto& tables = schema::allTables().tables();
    // Looks a table up by the address of its definition and gives its position in the list. The
    // test thus follows the order of the dictionary and keeps working when that order changes.
    const auto at
        = [&](const data::TableDef& t) { return std::find(tables.begin(), tables.end(), &t) - tables.begin(); };
    const bool properFirst = at(schema::proper) < at(schema::favor);
    // The two definitions have different types, so one side needs the cast to the base class; the
    // other then converts by itself.
    const data::TableDef& first = properFirst ? static_cast<const data::TableDef&>(schema::proper) : schema::favor;
    const data::TableDef& last = properFirst ? static_cast<const data::TableDef&>(schema::favor) : schema::proper;

    {
        ProgramRun run(folder,
                       {QStringLiteral("pace 5000 ") + last.name(), QStringLiteral("dossier DEMO.DOS"),
                        QStringLiteral("login BEHEERDER"), QStringLiteral("main exit")});
        // The notice about the last table is the sign that the first one has had its turn. Killing
        // earlier could leave both tables old, and then the checks below would not show a
        // half-finished update.
        ASSERT_TRUE(run.waitFor(QStringLiteral("notice: ") + last.name())) << run.log().join('\n').toStdString();
        run.kill(); // SIGKILL, in the middle of the update
    }
    {
        // The inner block closes this connection before the program starts again, so the second
        // start finds nobody in the dossier.
        auto db = shell::DossierDatabase::open(dossier, false);
        ASSERT_TRUE(db);
        EXPECT_TRUE(db->database()->checkStructure(first).current());
        EXPECT_FALSE(db->database()->checkStructure(last).current());
        EXPECT_FALSE(QFile::exists(shell::dossierStampFile(dossier))) << "the dossier does not pass for current";
    }

    ProgramRun again(
        folder, {QStringLiteral("dossier DEMO.DOS"), QStringLiteral("login BEHEERDER"), QStringLiteral("main exit")});
    EXPECT_EQ(again.wait(), 0);
    EXPECT_TRUE(again.waitFor(QStringLiteral("main:"), 1000)) << again.log().join('\n').toStdString();

    auto db = shell::DossierDatabase::open(dossier, false);
    ASSERT_TRUE(db);
    EXPECT_EQ(shell::checkSync(*db->database()), QStringLiteral("Database is syncroon"));
    EXPECT_TRUE(QFile::exists(shell::dossierStampFile(dossier)));
    EXPECT_FALSE(shell::metadataNewer(folder.path(), dossier));
    // All three records are there once: the 100 characters are whole, -0.05 keeps its sign as
    // -0.0500, and the removed record is still marked as removed.
    EXPECT_EQ(properRows(*db->database()),
              (QStringList {"ARTIKELS|long|0.0000|1|1|0|0", "KLANTEN.TXTNAAM|long|1234.5600|1|1|0|0",
                            "KLANTEN.TXTSTRAAT|long|-0.0500|0|1|0|1"}));
    // The new tag and the new table work.
    data::DataSession s(db->database());
    auto& p = s.select(schema::proper);
    p.setOrder(schema::proper.prop);
    EXPECT_TRUE(p.seek(QStringLiteral("KLANTEN.TXTNAAM")));
    data::Record fav(schema::favor);
    fav.set(schema::favor.fv_key, QStringLiteral("1_"));
    s.select(schema::favor).appendRecord(fav);
    EXPECT_EQ(s.select(schema::favor).count(), 1);
}

TEST_P(StructureUpdateTest, EveryDossierOfTheInstallationGetsItsStatus)
{
    // BASE.DOS is current; DEMO.DOS is older; a third dossier works with somebody in it.
    const QString busy = folder.dossier(QStringLiteral("BUSY.DOS"));
    QDir().mkpath(busy + QStringLiteral("/DATA"));
    for (const QString& f :
         QDir(folder.dossier(QStringLiteral("BASE.DOS")) + QStringLiteral("/DATA")).entryList(QDir::Files))
        QFile::copy(folder.dossier(QStringLiteral("BASE.DOS")) + QStringLiteral("/DATA/") + f,
                    busy + QStringLiteral("/DATA/") + f);
    // Without a stamp BUSY.DOS is due for an update, so the run has to deal with the connection
    // that `working` holds. With a valid stamp it would be reported as already done.
    QFile::remove(shell::dossierStampFile(busy));
    makeOlder(folder.dossier());
    // A dossier whose database is damaged keeps its old stamp.
    const QString broken = folder.dossier(QStringLiteral("BROKEN.DOS"));
    QDir().mkpath(broken + QStringLiteral("/DATA"));
    {
        // The block closes the file, so that all 4096 bytes are written before the update tries to
        // open it.
        QFile f(broken + QStringLiteral("/DATA/zorvat.db"));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(4096, 'x'));
    }
    // An installation that keeps its translations in the standard table gets no standard tables.
    QDir().mkpath(shell::metaFolder(folder.path()) + QStringLiteral("/stdbf"));
    // The temporary QFile creates an empty file and closes it at the end of the statement. Its
    // presence is what counts: DEMO.DOS must not get a standard.txt in its DATA folder.
    QFile(shell::metaFolder(folder.path()) + QStringLiteral("/stdbf/standard.txt")).open(QIODevice::WriteOnly);
    auto working = shell::DossierDatabase::open(busy, false);
    ASSERT_TRUE(working);

    std::vector<QString> steps;
    auto result = shell::updateAllDossiers(folder.path(), true, [&](const QString& s) { steps.push_back(s); });
    std::vector<QString> statuses;
    for (const auto& r : result)
        statuses.push_back(r.folder + QStringLiteral(": ") + r.status);
    // DEMO.DOS comes after the damaged dossier and the one in use and is still updated, so neither
    // of them ends the run.
    EXPECT_EQ(statuses,
              (std::vector<QString> {"BASE.DOS: update reeds uitgevoerd",
                                     "BROKEN.DOS: update NIET uitgevoerd, probleem Meta Data",
                                     "BUSY.DOS: database in gebruik", "DEMO.DOS: update uitgevoerd"}));
    EXPECT_FALSE(QFile::exists(shell::dossierStampFile(broken)));
    EXPECT_FALSE(QFile::exists(folder.dossier() + QStringLiteral("/DATA/standard.txt")));
    EXPECT_EQ(steps.front(), QStringLiteral("Aanpassen dossier BASE.DOS"));
    EXPECT_FALSE(QFile::exists(shell::dossierStampFile(busy)));
    auto demo = shell::DossierDatabase::open(folder.dossier(), false);
    EXPECT_EQ(shell::checkSync(*demo->database()), QStringLiteral("Database is syncroon"));
    EXPECT_EQ(properRows(*demo->database()).size(), 3);

    // Without the program's stamp every dossier counts as current, the one in use too.
    working.reset();
    demo.reset();
    // BROKEN.DOS has to give the same answer here, although its database cannot be read.
    QFile::remove(shell::programStampFile(folder.path()));
    for (const auto& r : shell::updateAllDossiers(folder.path(), false))
        EXPECT_EQ(r.status, QStringLiteral("update reeds uitgevoerd")) << r.folder.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, StructureUpdateTest, ::testing::ValuesIn(orv::test::shellEngines()));

} // namespace
