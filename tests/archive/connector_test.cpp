/*
 * Runs the archive connector and the generic SQL client against a real store, once for each engine
 * that engines() names. A test files its documents with the fixture's store(), asks the connector
 * for them and compares the file names in the returned StoreRows. Message boxes are announced to
 * drive before the call that raises them. Several tests also check that sqlhandle is below 1
 * afterwards, which stands for no open connection.
 */
#include "archive/connector.h"
#include "archive/sqlclient.h"
#include "session/app.h"
#include "support.h"

#include <QDir>
#include <QFile>

using namespace orv;
using namespace orv::archive;
using orv::archive::test::ArchiveTest;

namespace {

// Keeps the order of the rows, so a test whose order matters compares the list as it is and the
// others sort it first.
QStringList names(const StoreRows& rows, const char* column = "filename")
{
    QStringList out;
    for (size_t i = 0; i < rows.size(); ++i)
        out << rows.text(i, QString::fromLatin1(column)).trimmed();
    return out;
}

class Connector : public ArchiveTest {
protected:
    // Takes the connection and folder straight from the fixture, so these tests do not depend on
    // the strings in session::app().
    ArchiveConnector connector() { return ArchiveConnector(storeConnection, dir.path()); }
};

} // namespace

// The store's own connection string wins over the general one; without either there is no connector.
TEST_P(Connector, TheConnectionStringComesFromTheStartUpFile)
{
    auto& app = session::app();
    app.sqlConnectionStringQuorvel = QStringLiteral("sqlite:eigen.db");
    auto both = ArchiveConnector::create();
    ASSERT_TRUE(both);
    EXPECT_EQ(both->quorvelconnectionstring, u"sqlite:eigen.db");
    // create() only stores the string; the handle is still 0 because nothing has been opened yet.
    EXPECT_EQ(both->sqlhandle, 0);
    app.sqlConnectionStringQuorvel.clear();
    app.sqlConnectionString.clear();
    drive.expectMessage(QStringLiteral("Geen digitaal archief connectiestring in de kiv.ini file"));
    EXPECT_FALSE(ArchiveConnector::create());

    // A store that cannot be reached: the message, nothing run and no connection left open.
    ArchiveConnector away(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("nergens/archief.db")));
    // SQLite creates a missing database file but not a missing folder, so the absent "nergens" is
    // what makes the connection fail.
    StoreRows rows;
    drive.expectMessage(QStringLiteral("Problemen met de SqlConnectie"));
    EXPECT_FALSE(away.getfilenames(QString(), rows, QString(), false));
    EXPECT_LT(away.sqlhandle, 1);
}

// Search texts are matched as text: quotes, "%", "_" and pieces of SQL find only what they say.
TEST_P(Connector, ASearchTextFindsWhatItSaysAndNothingElse)
{
    // The texts are near misses of each other. Read as wildcards, "10%" would also find "100 euro"
    // and "AB_12" would also find "ABX12", both in plain.pdf; "OBrien" there differs from
    // "O'Brien" by the quote alone.
    store(QStringLiteral("quote.pdf"), {}, QStringLiteral("Firma O'Brien & zonen"));
    store(QStringLiteral("percent.pdf"), {}, QStringLiteral("Korting 10% op alles"));
    store(QStringLiteral("under.pdf"), {}, QStringLiteral("code AB_12 geleverd"));
    store(QStringLiteral("plain.pdf"), {}, QStringLiteral("Korting 100 euro, code ABX12, OBrien"));
    store(QStringLiteral("sql.pdf"), {}, QStringLiteral("x' OR '1'='1"));
    auto c = connector();
    // A lone "%" must find percent.pdf only, where an unescaped one would find all five. "
    // korting " shows that the term is trimmed and that case does not count.
    const std::vector<std::pair<QString, QStringList>> cases {
        {QStringLiteral("o'brien"), {QStringLiteral("quote.pdf")}},
        {QStringLiteral("10%"), {QStringLiteral("percent.pdf")}},
        {QStringLiteral("AB_12"), {QStringLiteral("under.pdf")}},
        {QStringLiteral("x' OR '1'='1"), {QStringLiteral("sql.pdf")}},
        {QStringLiteral("' OR 1=1 --"), {}},
        {QStringLiteral("%"), {QStringLiteral("percent.pdf")}},
        {QStringLiteral("  korting "), {QStringLiteral("percent.pdf"), QStringLiteral("plain.pdf")}},
    };
    for (const auto& [term, expected] : cases) {
        StoreRows rows;
        ASSERT_TRUE(c.getfilenames(term, rows, QString(), false)) << term.toStdString();
        // The order of the hits is not under test here; the expected lists are alphabetical.
        QStringList found = names(rows);
        found.sort();
        EXPECT_EQ(found, expected) << term.toStdString();
    }
    StoreRows all;
    // An empty term finds all five documents. This call passes true as its last argument and then
    // reads the file's bytes from the data column.
    ASSERT_TRUE(c.getfilenames(QString(), all, QString(), true));
    EXPECT_EQ(all.size(), 5u);
    EXPECT_EQ(all.bytes(0, QStringLiteral("data")), QByteArray("%PDF-1.4 test"));
    EXPECT_LT(c.sqlhandle, 1);
}

// A dossier limits the free-text hits by the first seven characters of "Maatschappij".
TEST_P(Connector, ADossierMatchesOnItsFirstSevenCharacters)
{
    const auto firm = [](const char* value) {
        return std::vector<std::pair<QString, QString>> {{QStringLiteral("Maatschappij"), QString::fromLatin1(value)}};
    };
    // " DEMO.DOS " is trimmed and cut to "DEMO.DO". "demo.dossier2" is cut to "demo.do" and
    // matches whatever the case, while "DEMO" has only four characters and does not.
    store(QStringLiteral("a.pdf"), firm("DEMO.DOS"), QStringLiteral("tekst"));
    store(QStringLiteral("b.pdf"), firm("demo.dossier2"), QStringLiteral("tekst"));
    store(QStringLiteral("c.pdf"), firm("DEMO"), QStringLiteral("tekst"));
    store(QStringLiteral("d.pdf"), firm("BASE.DOS"), QStringLiteral("tekst"));
    auto c = connector();
    StoreRows rows;
    ASSERT_TRUE(c.getfilenames(QStringLiteral("tekst"), rows, QStringLiteral(" DEMO.DOS "), false));
    QStringList found = names(rows);
    found.sort();
    EXPECT_EQ(found, (QStringList {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}));
    // The shortened names are compared as a whole, not as a prefix: "demo" equals "DEMO" of c.pdf
    // but not the "DEMO.DO" of a.pdf.
    ASSERT_TRUE(c.getfilenames(QStringLiteral("tekst"), rows, QStringLiteral("demo"), false));
    EXPECT_EQ(names(rows), QStringList {QStringLiteral("c.pdf")});
}

// Every condition must be met by a row of the document: two rows meeting one condition do not stand in
// for a second, and one row may meet two conditions.
TEST_P(Connector, TheKeywordSearchWantsEveryConditionMet)
{
    const QString datum = QStringLiteral("Datum");
    // Two Klant rows start with 000001 here and neither ends in VKF. A search that merely counted
    // matching rows would see 2 for two conditions and accept this document, yet refuse both.pdf,
    // whose single row meets both.
    store(QStringLiteral("twice.pdf"),
          {{datum, QStringLiteral("01/03/2026")},
           {QStringLiteral("Klant"), QStringLiteral("000001")},
           {QStringLiteral("Klant"), QStringLiteral("000001 bis")}});
    store(QStringLiteral("both.pdf"),
          {{datum, QStringLiteral("02/03/2026")}, {QStringLiteral("Klant"), QStringLiteral("000001 VKF")}});
    // Its Klant value fits the customer search, but without a Datum row it stays out of every
    // result below.
    store(QStringLiteral("nodate.pdf"), {{QStringLiteral("Klant"), QStringLiteral("000001 VKF")}});
    store(QStringLiteral("other.pdf"),
          {{datum, QStringLiteral("03/03/2026")}, {QStringLiteral("Klant"), QStringLiteral("000002")}},
          QStringLiteral("Levering van 'buizen'"));
    auto c = connector();
    StoreRows rows;
    const IndexCondition customer {QStringLiteral("Klant"),
                                   {matchPattern(QStringLiteral("000001"), Match::StartsWith)}};
    // The pattern is given in lower case and still has to find "VKF".
    const IndexCondition kind {QStringLiteral("Klant"), {matchPattern(QStringLiteral("vkf"), Match::EndsWith)}};
    ASSERT_TRUE(c.keysearch({customer, kind}, rows, QString()));
    EXPECT_EQ(names(rows), QStringList {QStringLiteral("both.pdf")});
    ASSERT_TRUE(c.keysearch({customer}, rows, QString()));
    // Not sorted before comparing: the descending order by name is part of what is expected.
    EXPECT_EQ(names(rows), (QStringList {QStringLiteral("twice.pdf"), QStringLiteral("both.pdf")}));
    EXPECT_EQ(rows.text(0, QStringLiteral("datum")), u"01/03/2026");
    // No condition: every document with a date, by name descending; a free term looks in the text.
    ASSERT_TRUE(c.keysearch({}, rows, QString()));
    EXPECT_EQ(names(rows),
              (QStringList {QStringLiteral("twice.pdf"), QStringLiteral("other.pdf"), QStringLiteral("both.pdf")}));
    // The quotes belong to the term and are looked for as text, while "BUIZEN" matches "buizen".
    ASSERT_TRUE(c.keysearch({}, rows, QStringLiteral("'BUIZEN'")));
    EXPECT_EQ(names(rows), QStringList {QStringLiteral("other.pdf")});
    // An index name in any case, with alternative values; a name nobody has finds nothing.
    const IndexCondition anyCase {QStringLiteral("KLANT"), {QStringLiteral("%ZZZ%"), QStringLiteral("%BIS")}, true};
    ASSERT_TRUE(c.keysearch({anyCase}, rows, QString()));
    EXPECT_EQ(names(rows), QStringList {QStringLiteral("twice.pdf")});
    // The pattern "%" fits every value, so it is the name that leaves the result empty.
    ASSERT_TRUE(c.keysearch({{QString(), {QStringLiteral("%")}}}, rows, QString()));
    EXPECT_TRUE(rows.empty());
}

// A fetched document is written where it is asked and opened; a folder that is not there fails with the
// message. A stored name never leaves the document folder.
TEST_P(Connector, AFetchedDocumentIsWrittenAndOpened)
{
    auto c = connector();
    QStringList opened;
    // Records the path in place of starting a viewer; true reports that the opening succeeded.
    c.openFile = [&](const QString& path) {
        opened << path;
        return true;
    };
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    // The existing file is longer than the new content, so reading back exactly "%PDF" proves that
    // it was cut off and not just written over at the front.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older and longer file");
    old.close();
    EXPECT_TRUE(c.opendoc("%PDF", path));
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("%PDF"));
    EXPECT_EQ(opened, QStringList {path});
    drive.expectMessage(QStringLiteral("Problemen tijdens het terug zetten van het document !"));
    EXPECT_FALSE(c.opendoc("%PDF", dir.filePath(QStringLiteral("geen/doc.pdf"))));

    // Both slashes count as separators on every platform and only the last part is kept;
    // characters such as ":", "*" and "?" are dropped. When nothing usable is left, as after
    // "dir\" or for "..", there is no name at all.
    const std::vector<std::pair<QString, std::optional<QString>>> cases {
        {QStringLiteral("factuur.pdf"), QStringLiteral("factuur.pdf")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral("C:\\Windows\\win.ini"), QStringLiteral("win.ini")},
        {QStringLiteral("a:b*c?.pdf"), QStringLiteral("abc.pdf")},
        {QStringLiteral("map/.."), std::nullopt},
        {QStringLiteral("."), std::nullopt},
        {QStringLiteral("dir\\"), std::nullopt},
        {QStringLiteral("  "), std::nullopt},
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(safeDocumentName(stored), expected) << stored.toStdString();
}

// The generic client: rows into named results, an insert with its identity, updates with and without a
// record, and every failure told in sql_errormessage.
TEST_P(Connector, TheSqlClientRunsStatementsWithBoundValues)
{
    SqlClient none {QString()};
    EXPECT_EQ(none.query(QStringLiteral("SELECT 1"), QStringLiteral("x")), -1);
    EXPECT_EQ(none.sql_errormessage, u"No connectionstring");
    EXPECT_FALSE(none.exec(QStringLiteral("SELECT 1")));

    SqlClient sql(storeConnection, dir.path());
    // Both column types let the engine number the rows itself, which the checks on insert_id rely
    // on.
    ASSERT_TRUE(sql.exec(QStringLiteral("CREATE TABLE notities (id %1, naam TEXT, bedrag TEXT)")
                             .arg(GetParam() == "postgres" ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY")))
        << sql.sql_errormessage.toStdString();
    // The ID of 99 is not used, although its case differs from the column's: the row gets number 1
    // from the engine. The return value is the number of rows added.
    EXPECT_EQ(sql.insert(QStringLiteral("notities"),
                         {{QStringLiteral("ID"), qint64(99)},
                          {QStringLiteral("naam"), QStringLiteral("O'Neil'); DROP TABLE x;--")},
                          {QStringLiteral("bedrag"), QStringLiteral("12.50")}}),
              1);
    EXPECT_EQ(sql.insert_id, 1);
    EXPECT_EQ(sql.insert(QStringLiteral("notities"), {{QStringLiteral("naam"), QStringLiteral("Tweede")}}), 1);
    EXPECT_EQ(sql.insert_id, 2);
    EXPECT_EQ(sql.insert(QStringLiteral("notities"), {}), -1);
    EXPECT_EQ(sql.sql_errormessage, u"No record to insert");
    // With a record the text is only the condition; without one, as in the next update, it holds
    // the whole SET and WHERE part.
    EXPECT_EQ(sql.update(QStringLiteral("notities"), QStringLiteral("id = 2"),
                         SqlRecord {{QStringLiteral("Naam"), QStringLiteral("Gewijzigd")}}),
              1);
    EXPECT_EQ(sql.update(QStringLiteral("notities"), QStringLiteral("SET bedrag = '1' WHERE id > 0")), 2);
    EXPECT_EQ(sql.query(QStringLiteral("SELECT naam FROM notities ORDER BY id"), QStringLiteral("SqlNotes")), 2);
    // The result was stored as "SqlNotes" and is found as "sqlnotes": result names ignore case.
    const StoreRows* rows = sql.result(QStringLiteral("sqlnotes"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->text(0, QStringLiteral("naam")), u"O'Neil'); DROP TABLE x;--");
    EXPECT_EQ(rows->text(1, QStringLiteral("naam")), u"Gewijzigd");
    // cursor() gives an empty result that already has the table's columns, in their order.
    ASSERT_TRUE(sql.cursor(QStringLiteral("notities"), QStringLiteral("leeg")));
    EXPECT_EQ(sql.result(QStringLiteral("leeg"))->columns,
              (QStringList {QStringLiteral("id"), QStringLiteral("naam"), QStringLiteral("bedrag")}));
    EXPECT_TRUE(sql.result(QStringLiteral("leeg"))->empty());
    EXPECT_EQ(sql.query(QStringLiteral("SELECT * FROM bestaatniet"), QStringLiteral("x")), -1);
    // The wording comes from the engine and differs between them, so only its presence is checked.
    EXPECT_FALSE(sql.sql_errormessage.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, Connector, ::testing::ValuesIn(orv::archive::test::engines()),
                         [](const auto& info) { return info.param; });
