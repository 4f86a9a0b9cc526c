// The check and repair of a dossier's database: the key check, the picker's marks, and the whole run from the
// repair screen, on each engine.
#include "fixture.h"

#include "driver.h"
#include "platform/data/session.h"
#include "schema/all.h"
#include "session/app.h"
#include "shell/dossier.h"
#include "shell/repair.h"
#include "shell/repairform.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace orv;
using orv::test::ProgramFolder;

namespace {

// Damages a database on purpose and checks what the repair finds, removes and rebuilds. Two
// definitions of one table do the damage: a loose one without a unique key creates the table and
// lets doubled keys in, and a strict one, as here, is what the repair works from. The tests answer
// the repair's questions through its pick and message functions, where the screen would ask the
// user. The last test drives the repair screen itself, with a Driver that expects each message
// before accept is called.
struct Codes : data::TableDef {
    // The body runs after the fields below have been built, so byCode and kind can be used here.
    // Only rows of kind "A" count for the unique key.
    Codes() : TableDef("tst_codes") { where(byCode, kind, data::TagCondition::Op::Equal, QStringLiteral("A")); }
    data::TextField code = text("code", 6);
    data::TextField kind = text("kind", 1);
    data::Tag byCode = primaryTag("code", {code});
};
// The same table as a damaged database holds it: its key no longer unique.
struct LooseCodes : data::TableDef {
    // The same table name as Codes is what makes both definitions describe one and the same table.
    LooseCodes() : TableDef("tst_codes") { }
    data::TextField code = text("code", 6);
    data::TextField kind = text("kind", 1);
    data::Tag byCode = tag("code", {code});
};
// Its key is a number, the kind of key that the key check passes over.
struct Numbers : data::TableDef {
    Numbers() : TableDef("tst_numbers") { }
    data::NumField nr = number("nr", 6, 0);
    data::Tag byNr = primaryTag("nr", {nr});
};

class RepairTest : public ::testing::TestWithParam<std::string> {
protected:
    // Built anew for each test, for the engine under test.
    ProgramFolder folder {GetParam()};
};

TEST_P(RepairTest, TheKeyCheckListsEmptyMalformedAndDoubledKeysAndDeletesOnlyWhatIsMarked)
{
    static const Codes codes;
    static const LooseCodes loose;
    static const Numbers numbers;
    data::Dictionary damaged, dict;
    damaged.add(loose);
    damaged.add(numbers);
    dict.add(codes);
    dict.add(numbers);
    auto old = data::Database::open(shell::connectionOf(folder.dossier()), damaged);
    // Only the loose definition is used to make the tables. db is opened on them without
    // updateAll, so the doubles stay in place for the repair to find.
    old->updateAll();
    auto db = data::Database::open(shell::connectionOf(folder.dossier()), dict);
    data::DataSession s(old);
    // Rows are numbered in the order in which they are added; the record numbers expected below
    // rely on that order.
    const auto add = [&](const QString& code, const QString& kind, bool deleted = false) {
        data::Record r(loose);
        r.set(loose.code, code);
        r.set(loose.kind, kind);
        auto& a = s.select(loose);
        a.appendRecord(r);
        if (deleted)
            a.remove();
    };
    add("A", "A"); // 1
    add("B", "A"); // 2
    add("A", "A"); // 3
    add("A", "A"); // 4
    add("B", "X"); // 5: outside the tag's condition, so no double of 2
    add(QString(QChar(192)) + "X", "X"); // 6: a character not allowed, listed whatever the condition
    add("", "X"); // 7: empty
    add("B", "A", true); // 8: deleted, never counted
    for (int i = 0; i < 2; ++i) {
        data::Record r(numbers);
        r.set(numbers.nr, Decimal(7 + i));
        s.select(numbers).appendRecord(r);
    }

    shell::DatabaseRepair repair(*db);
    EXPECT_TRUE(repair.doubtfulRows(numbers).rows.empty()) << "a numeric key is not checked";
    const shell::DoubtfulRows found = repair.doubtfulRows(codes);
    std::vector<qint64> recnos = found.recnos;
    // Sorted first, so the test does not depend on the order in which doubtful rows are listed.
    std::sort(recnos.begin(), recnos.end());
    // Rows 1, 3 and 4 share key "A". Row 2 is no double, since 5 falls outside the condition and 8
    // is deleted. Rows 6 and 7 are listed for their key alone.
    EXPECT_EQ(recnos, (std::vector<qint64> {1, 3, 4, 6, 7}));
    EXPECT_EQ(found.headers.mid(found.headers.size() - 2), (QStringList {"recno", "deleted"}));

    // Cancelled: nothing goes.
    repair.pick = [](const shell::DoubtfulRows&) { return std::optional<std::vector<bool>>(); };
    // An optional without a value means that the user cancelled, which differs from a list in
    // which nothing is marked.
    EXPECT_FALSE(repair.keyCheck(codes));
    // The marked rows go, the others stay.
    repair.pick = [](const shell::DoubtfulRows& rows) {
        // The marks run parallel to the rows shown, one for each; the record number at the same
        // place tells which row is meant.
        std::vector<bool> marks(rows.rows.size(), false);
        for (size_t i = 0; i < rows.recnos.size(); ++i)
            marks[i] = rows.recnos[i] == 3 || rows.recnos[i] == 4;
        return std::optional(marks);
    };
    EXPECT_TRUE(repair.keyCheck(codes));
    data::DataSession check(db);
    // Of eight rows one was deleted beforehand and two went now: 1, 2, 5, 6 and 7 are left.
    EXPECT_EQ(check.select(codes).count(), 5);
    repair.pick = {};
    std::vector<qint64> left = repair.doubtfulRows(codes).recnos;
    std::sort(left.begin(), left.end());
    // With 3 and 4 gone, row 1 is the only "A" and is no longer doubtful. The malformed and the
    // empty key were not marked and are still listed.
    EXPECT_EQ(left, (std::vector<qint64> {6, 7}));
}

// A table of doubled keys whose doubles the user keeps (the picker cancelled): its unique index cannot be
// made and says why, and each other index is made all the same, by the repair and by the rebuild.
TEST_P(RepairTest, ARefusedUniqueIndexLeavesTheOtherIndexesMadeAndTellsItsCause)
{
    struct Strict : data::TableDef {
        Strict() : TableDef("tst_twotags") { }
        data::TextField code = text("code", 6);
        data::TextField kind = text("kind", 1);
        data::Tag byCode = primaryTag("code", {code});
        data::Tag byKind = tag("kind", {kind});
    };
    // Has no tag on kind, so that index does not exist until the repair makes it.
    struct Loose : data::TableDef {
        Loose() : TableDef("tst_twotags") { }
        data::TextField code = text("code", 6);
        data::TextField kind = text("kind", 1);
        data::Tag byCode = tag("code", {code});
    };
    static const Strict strict;
    static const Loose loose;
    data::Dictionary damaged, dict;
    damaged.add(loose);
    dict.add(strict);
    auto old = data::Database::open(shell::connectionOf(folder.dossier()), damaged);
    old->updateAll();
    {
        // The block ends the session that filled the table before the repair begins.
        data::DataSession s(old);
        for (const char* code : {"A", "A", "B"}) {
            data::Record r(loose);
            r.set(loose.code, QString::fromLatin1(code));
            s.select(loose).appendRecord(r);
        }
    }
    auto db = data::Database::open(shell::connectionOf(folder.dossier()), dict);
    // Asks the connection which indexes really exist. Lower case and sorting make the answer
    // comparable between engines.
    const auto made = [&] {
        QStringList out;
        for (const QString& i : db->connection().indexes(QStringLiteral("tst_twotags")))
            out << i.toLower();
        out.sort();
        return out;
    };

    shell::DatabaseRepair repair(*db);
    QStringList told;
    repair.message = [&](const QString& m) { told << m; };
    repair.pick = [](const shell::DoubtfulRows&) { return std::optional<std::vector<bool>>(); };
    // Only the control step is asked for. The picker cancels, so the doubled "A" stays and the
    // table is reported as not in order.
    EXPECT_FALSE(repair.table(strict, {.repair = false, .control = true, .pack = false}));
    // An index is named after its table and tag with two underscores between them. The loose index
    // on code is gone as well, so only the one on kind is left.
    EXPECT_EQ(made(), QStringList {QStringLiteral("tst_twotags__kind")});
    ASSERT_FALSE(told.isEmpty());
    // The first message has to name the index and the table and give the doubled keys as the
    // cause.
    EXPECT_TRUE(told.front().contains(QStringLiteral("Index code van tst_twotags"))) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("dubbele sleutels")));

    // The rebuild of the indexes alone does the same.
    told.clear();
    // rebuildIndexes returns its failures and goes on with the next index, while reindex below
    // throws. Both leave the index on kind in place.
    const std::vector<Error> failures = db->rebuildIndexes(strict);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front().kind(), ErrorKind::DuplicateKey);
    EXPECT_EQ(made(), QStringList {QStringLiteral("tst_twotags__kind")});
    EXPECT_THROW(db->reindex(strict), Error);
    EXPECT_EQ(made(), QStringList {QStringLiteral("tst_twotags__kind")});
}

TEST_P(RepairTest, AWholeRunOverACurrentDatabaseEndsSynchronous)
{
    test::Driver drive;
    session::app().programFolder = folder.path();
    shell::RepairForm form;
    form.parameters = {Value(folder.dossier())};
    ASSERT_TRUE(form.start());
    EXPECT_EQ(form.caption(), QStringLiteral("Database herstellen [%1]").arg(folder.dossier()));
    EXPECT_EQ(form.statusLine()->text(), QStringLiteral("niet gestart .."));
    EXPECT_EQ(form.tables()->itemText(0), form.tables()->itemText(0).toUpper());

    // While a session works in the dossier nothing is done.
    {
        // Keeps the dossier open as a working session would; the end of the block lets go of it,
        // without which the runs below would be refused too.
        auto working = shell::DossierDatabase::open(folder.dossier(), false);
        drive.expectMessage(QStringLiteral("programma is in gebruik"));
        form.accept();
        drive.verifyMessages();
        // The refusal comes before the metadata is copied, so the dossier is left as it was.
        EXPECT_FALSE(form.metaCopied());
    }
    form.oneTable()->setChecked(true);
    // A run over one table ends with its own message and leaves the form open, so the whole run
    // can follow on the same form.
    form.tables()->setCurrentText(QStringLiteral("KLPX"));
    drive.expectMessage(QStringLiteral("Controle voltooid"));
    form.accept();
    drive.verifyMessages();
    EXPECT_TRUE(form.metaCopied());
    EXPECT_FALSE(form.closed());

    form.wholeDatabase()->setChecked(true);
    drive.expectMessage(QStringLiteral("Database is syncroon"));
    form.accept();
    drive.verifyMessages();
    EXPECT_EQ(form.statusLine()->text(), QStringLiteral("voltooid"));
}

// No name function is given, so the tests end in a number, /0, /1 and so on, in the order of the
// engines.
INSTANTIATE_TEST_SUITE_P(Engines, RepairTest, ::testing::ValuesIn(orv::test::shellEngines()));

} // namespace
