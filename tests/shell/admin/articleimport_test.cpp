// The batch import of articles: prices recomputed by type and price group, existing articles overwritten only
// in the fields the file carries, deleted rows skipped, and the file gone after a complete run.
#include "fixture.h"

#include "platform/files/dbf.h"
#include "platform/ui/messages.h"
#include "routines/registry.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "shell/admin/articleimport.h"

#include <QDir>
#include <QFile>

using namespace orv;
using schema::f_arpx;

namespace {

// writeFile() lays out a file of four articles, a test runs the import on it, and article() looks
// up the result by its key in a session of its own.
class ArticleImportTest : public test::AdminEngineTest {
protected:
    void SetUp() override
    {
        // The base comes first, as it provides the database whose tables are extended here.
        AdminTest::SetUp();
        db->updateStructure(f_arpx);
        db->updateStructure(schema::koersen);
        // The same currency as in every row of the file, so no exchange rate enters into the
        // expected prices.
        session::msys().set(session::ms.ms_munt, QStringLiteral("EUR"));
    }
    QString writeFile()
    {
        // The import is given only the dossier folder and looks for Import/artikels.dbf below it,
        // so folder and file name must match.
        const QString folder = session::app().dossierFolder + QStringLiteral("/Import");
        QDir().mkpath(folder);
        using T = dbf::FieldType;
        // Field names in a dbf file have at most ten characters, which is why AR_PRIJSBE and
        // AR_RICHTPR end up in ar_prijsbep and ar_richtprijs. There is no field for ar_fabcode or
        // ar_vkp2, and the first test relies on that.
        dbf::Writer w(folder + QStringLiteral("/artikels.dbf"),
                      {{"AR_GRC", T::Character, 3},
                       {"AR_COD", T::Character, 25},
                       {"AR_OMN", T::Character, 40},
                       {"AR_AKPVV", T::Numeric, 15, 5},
                       {"AR_MUNT", T::Character, 6},
                       {"AR_KORT", T::Numeric, 6, 2},
                       {"AR_AKP", T::Numeric, 15, 5},
                       {"AR_VKP1", T::Numeric, 15, 5},
                       {"AR_AVKP1", T::Numeric, 14, 4},
                       {"AR_DVKTYPE", T::Numeric, 1},
                       {"AR_DVK1AKP", T::Numeric, 6, 2},
                       {"AR_PRGROEP", T::Character, 6},
                       {"AR_PRIJSBE", T::Numeric, 1},
                       {"AR_RICHTPR", T::Numeric, 14, 4}});
        // The values must follow the order of the field list above. The supplier, currency,
        // AR_AVKP1, AR_PRIJSBE and AR_RICHTPR are the same in every row.
        const auto add
            = [&](const char* code, const char* name, const char* akpvv, const char* kort, const char* akp,
                  const char* vkp1, int type, const char* surcharge, const char* group, bool deleted = false) {
                  w.append({Value(QStringLiteral("SAN")), Value(QString::fromLatin1(code)),
                            Value(QString::fromLatin1(name)), Value(Decimal::of(akpvv)), Value(QStringLiteral("EUR")),
                            Value(Decimal::of(kort)), Value(Decimal::of(akp)), Value(Decimal::of(vkp1)),
                            Value(Decimal()), Value(Decimal(type)), Value(Decimal::of(surcharge)),
                            Value(QString::fromLatin1(group)), Value(Decimal(2)), Value(Decimal::of("19.95"))},
                           deleted);
              };
        // One row for each way a price comes about: KRAAN from a gross price with discount and
        // surcharge, BAD from a price group, DOUCHE straight from the file for an article that may
        // already exist, and WEG as a deleted row.
        add("KRAAN", "Kraan", "100", "10", "0", "0", 1, "25", "");
        add("BAD", "Bad", "0", "0", "50", "99", 0, "0", "PG1");
        add("DOUCHE", "Douche nieuw", "0", "0", "80", "120", 0, "0", "");
        add("WEG", "Geschrapt", "0", "0", "1", "1", 0, "0", "", true);
        w.close();
        return folder + QStringLiteral("/artikels.dbf");
    }
    data::Record article(const QString& code)
    {
        data::DataSession s(db);
        auto& a = s.select(f_arpx);
        a.setOrder(f_arpx.artikel);
        // The key is the group followed by the code filled up to 25 characters, so a code without
        // its blanks would not match exactly.
        EXPECT_TRUE(a.seek(QStringLiteral("SAN") + code.leftJustified(25), true)) << code.toStdString();
        return a.current();
    }
};

TEST_P(ArticleImportTest, PricesAreRecomputedAndExistingArticlesKeepWhatTheFileDoesNotCarry)
{
    {
        // This session ends with the block, before the import gets one of its own.
        data::DataSession s(db);
        data::Record g(schema::f_artpg);
        g.set(schema::f_artpg.ap_cod, QStringLiteral("PG1"));
        g.set(schema::f_artpg.ap_verh1, Decimal(30));
        s.select(schema::f_artpg).appendRecord(g);
        data::Record old(f_arpx);
        old.set(f_arpx.ar_grc, QStringLiteral("SAN"));
        old.set(f_arpx.ar_cod, QStringLiteral("DOUCHE"));
        old.set(f_arpx.ar_omn, QStringLiteral("Douche oud"));
        // This field and ar_vkp2 are not in the file, so they show whether an overwrite leaves the
        // rest alone. The name is in the file and has to change.
        old.set(f_arpx.ar_fabcode, QStringLiteral("FAB-7"));
        old.set(f_arpx.ar_vkp2, Decimal(50));
        s.select(f_arpx).appendRecord(old);
    }
    const QString file = writeFile();
    data::DataSession s(db);
    // KRAAN, BAD and DOUCHE count, whether added or overwritten.
    EXPECT_EQ(shell::admin::impartikels(s, session::app().dossierFolder), 3);

    const data::Record kraan = article(QStringLiteral("KRAAN"));
    // 100 less 10 percent is 90, and 25 percent on top of that makes 112.5.
    EXPECT_EQ(kraan[f_arpx.ar_akp], Decimal::of("112.5"));
    EXPECT_EQ(kraan[f_arpx.ar_akpvv], Decimal::of("112.5"));
    // The discount is already worked into the price, so it is cleared and cannot be taken off a
    // second time.
    EXPECT_EQ(kraan[f_arpx.ar_kort], Decimal());
    EXPECT_EQ(kraan[f_arpx.ar_prijsbep], Decimal(2));
    EXPECT_EQ(kraan[f_arpx.ar_richtprijs], Decimal::of("19.95"));

    const data::Record bad = article(QStringLiteral("BAD"));
    // Price group PG1 has 30, so 50 becomes 65 and the 99 in the file is ignored.
    EXPECT_EQ(bad[f_arpx.ar_vkp1], Decimal(65)) << "1.3 times the purchase price, whatever the file said";
    EXPECT_EQ(bad[f_arpx.ar_avkp1], Decimal()) << "the second set stays empty";

    const data::Record douche = article(QStringLiteral("DOUCHE"));
    EXPECT_EQ(douche[f_arpx.ar_omn], QStringLiteral("Douche nieuw"));
    EXPECT_EQ(douche[f_arpx.ar_fabcode], QStringLiteral("FAB-7"));
    // Without a price group the sale price from the file is taken as it stands.
    EXPECT_EQ(douche[f_arpx.ar_vkp1], Decimal(120));
    EXPECT_EQ(douche[f_arpx.ar_vkp2], Decimal(50)) << "a sale price the file does not carry stays";
    {
        data::DataSession c(db);
        // Two new articles and one overwritten. A DOUCHE added next to the old one would give
        // four.
        EXPECT_EQ(c.select(f_arpx).count(), 3) << "the deleted row is not imported";
    }
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(shell::admin::impartikels(s, session::app().dossierFolder), 0) << "without a file nothing happens";
}

TEST_P(ArticleImportTest, TheBatchImportTakesTheArticlesFirstAndAFileThatCannotBeReadStaysForTheNextRun)
{
    std::vector<std::string> steps;
    const QString file = writeFile();
    for (const char* step : {"levbons", "import_klanten", "import_facturen", "import_facturen_france"})
        routines::registry().add(QString::fromLatin1(step), [&steps, step, file](std::span<const Value>) {
            steps.emplace_back(QFile::exists(file) ? "articles waiting" : step);
            return Value(true);
        });
    ASSERT_TRUE(routines::registry().call(QStringLiteral("import"), {}));
    EXPECT_EQ(steps,
              (std::vector<std::string> {"levbons", "import_klanten", "import_facturen", "import_facturen_france"}));
    EXPECT_EQ(article(QStringLiteral("KRAAN"))[f_arpx.ar_akp], Decimal::of("112.5"));
    for (const char* step : {"levbons", "import_klanten", "import_facturen", "import_facturen_france"})
        routines::registry().add(QString::fromLatin1(step), [](std::span<const Value>) { return Value(true); });

    {
        // The import has removed the file, so it is made anew at the same path with 40 letters
        // where a table header belongs. The block closes it before the import reads it.
        QFile broken(file);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(40, 'x'));
    }
    data::DataSession s(db);
    // The error reaches the caller instead of being turned into a count of 0, which would look the
    // same as having no file.
    EXPECT_ANY_THROW(shell::admin::impartikels(s, session::app().dossierFolder));
    EXPECT_TRUE(ui::currentNotice().isEmpty()) << "the notice does not stay behind";
    EXPECT_TRUE(QFile::exists(file));
}

INSTANTIATE_TEST_SUITE_P(Engines, ArticleImportTest, ::testing::ValuesIn(test::adminEngines()));

} // namespace
