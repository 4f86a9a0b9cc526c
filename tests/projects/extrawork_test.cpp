// A line of extra or reduced work: its selling price from its three parts, and what choosing an article fills in.
#include "projects/extrawork.h"

#include "projectsfixture.h"
#include "routines/compositions.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/projects.h"

using namespace orv;
using namespace orv::schema;
using orv::test::d;

namespace {

// The literals hold accented letters, as in "pièce", so they are read as UTF-8.
QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// The definition of the line serves two purposes here: data::Record(v) makes a blank line from it,
// and its members name the fields to set and read.
const projects::ExtraWorkLine& v = projects::extraWorkLine();

// A project record that exists only in memory, with the rates, language and date filled in. The
// tests pass it straight to the functions, so no project has to be stored.
data::Record projectRates(const char* hourly, const char* perKm, const char* distance, const char* language = "N")
{
    data::Record p(f_pjhpx);
    p.set(f_pjhpx.ph_uurkost, d(hourly));
    p.set(f_pjhpx.ph_kmkost, d(perKm));
    p.set(f_pjhpx.ph_afst, d(distance));
    p.set(f_pjhpx.ph_taal, S(language));
    p.set(f_pjhpx.ph_dat, QDate(2027, 1, 18));
    return p;
}

TEST(ExtraWorkPrice, ThePartsAddUpToAUnitPriceThatTheQuantityLeavesAlone)
{
    // In the first case labour costs 40 + 0.5 x 20 x 2 = 60 an hour, the distance counting both
    // ways, so 30 minutes make 30.00. With 110.00 for material and 30.00 for accessories that
    // gives 170.00.
    const struct {
        const char *price, *material, *accessories, *accessoriesUp, *minutes, *labourUp;
        const char *hourly, *perKm, *distance;
        const char *materialPart, *accessoriesPart, *labourPart, *selling;
    } cases[] = {
        {"100", "10", "20", "50", "30", "0", "40", "0.5", "20", "110.00", "30.00", "30.00", "170.00"},
        // Each part is rounded on its own, halves away from zero.
        {"9.99", "12.5", "0.33", "33", "7", "15", "35", "0.42", "13.5", "11.24", "0.44", "6.22", "17.90"},
        {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0.00", "0.00", "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        data::Record line(v);
        line.set(v.vd_prijs, d(c.price));
        line.set(v.vd_verhmat, d(c.material));
        line.set(v.vd_toeb, d(c.accessories));
        line.set(v.vd_verhtoe, d(c.accessoriesUp));
        line.set(v.vd_mont, d(c.minutes));
        line.set(v.vd_verhwer, d(c.labourUp));
        const data::Record project = projectRates(c.hourly, c.perKm, c.distance);
        line.set(v.vd_aant, d("1"));
        const projects::ExtraWorkPrice one = projects::extraWorkPrice(line, project);
        EXPECT_EQ(one.material, d(c.materialPart));
        EXPECT_EQ(one.accessories, d(c.accessoriesPart));
        EXPECT_EQ(one.labour, d(c.labourPart));
        EXPECT_EQ(one.selling(), d(c.selling));
        // Only the quantity changes between the two calls. The selling price is for one unit, so
        // 12 pieces must give the same figure as 1.
        line.set(v.vd_aant, d("12"));
        EXPECT_EQ(projects::extraWorkPrice(line, project).selling(), d(c.selling));
    }
}

class ExtraWorkArticle : public test::ProjectsTest {
protected:
    void SetUp() override
    {
        // The base class opens the dossier and creates the shared tables, so it has to run before
        // the two extra tables are added and any article is stored.
        ProjectsTest::SetUp();
        dossier->create({&mntpx, &koersen});
        article("SET", "KIT", "Douchekit", false, "", "_KIT", "SAN");
        // No material class ZZZ is stored below, so the tap stands for an article whose class is
        // unknown.
        article("KRA", "TH", "Douchekraan", true, "000001", "", "ZZZ");
        {
            auto& a = s().select(f_arpx);
            a.setOrder(f_arpx.arcod);
            // The key is group and code joined. The assertion keeps the texts below from being
            // written to another article if the tap is not found.
            ASSERT_TRUE(a.seek(S("KRATH"), true));
            a.set(f_arpx.ar_omf, S("Robinet de douche"));
            a.set(f_arpx.ar_fve, S("pièce"));
            a.set(f_arpx.ar_nve, S("stuk"));
            a.set(f_arpx.ar_prtoe, d("2.5"));
            a.set(f_arpx.ar_mont, d("20"));
        }
        // The kit's parts are no articles: their stored prices count.
        component("_KIT", "", "", "2", "Kraan");
        component("_KIT", "", "", "1", "Stang");
        {
            auto& c = s().select(f_sarpx);
            // The two parts have neither group nor article code to seek by, so they are reached by
            // position: first the Kraan with quantity 2, then the Stang with quantity 1.
            c.setOrder(-1);
            c.goTop();
            c.set(f_sarpx.sar_akp, d("10"));
            c.set(f_sarpx.sar_toeb, d("1.5"));
            c.set(f_sarpx.sar_mon, d("15"));
            c.skip();
            c.set(f_sarpx.sar_akp, d("4"));
            c.set(f_sarpx.sar_mon, d("10"));
        }
        auto& m = s().select(f_mapx);
        m.append();
        m.set(f_mapx.ma_cod, S("SAN"));
        m.set(f_mapx.ma_oms, S("Sanitair"));
        m.set(f_mapx.ma_verhmat, d("20"));
        m.set(f_mapx.ma_verhtoe, d("15"));
        m.set(f_mapx.ma_verhwer, d("10"));
    }
    routines::CompositionSettings settings;
    // Works on its own copy of the line, so the caller's record stays as it was and can be used
    // again. Group and code must be on the line before the call, because the line is what tells
    // takeExtraWorkArticle which article was chosen.
    data::Record choose(data::Record line, const char* group, const char* code, const char* language = "N")
    {
        line.set(v.vd_grc, S(group));
        line.set(v.vd_art, S(code));
        projects::takeExtraWorkArticle(s(), settings, line, projectRates("40", "0.5", "20", language));
        return line;
    }
};

TEST_P(ExtraWorkArticle, ACompositeArticleBringsItsOwnCopyItsCostsAndItsMarkUps)
{
    const data::Record line = choose(data::Record(v), "SET", "KIT");
    const QString copy = line[v.vd_link];
    EXPECT_FALSE(copy.isEmpty());
    // The line must not point at _KIT itself: with a composition of its own, changing the parts
    // for this job leaves the article's parts alone.
    EXPECT_NE(copy, S("_KIT"));
    int copied = 0;
    // Both codes are trimmed, so padding in either does not affect the count. Two rows means that
    // both parts of the kit were copied.
    for (const data::Record& r : rows(f_sarpx))
        copied += QString(r[f_sarpx.sar_cod]).trimmed() == copy.trimmed();
    EXPECT_EQ(copied, 2);
    EXPECT_EQ(Decimal(line[v.vd_akp]), d("24")); // 2 x 10 + 4
    EXPECT_EQ(Decimal(line[v.vd_toeb]), d("3")); // 2 x 1.5
    EXPECT_EQ(Decimal(line[v.vd_mont]), d("40")); // 2 x 15 + 10
    EXPECT_EQ(line[v.vd_mat], S("SAN"));
    EXPECT_EQ(line[v.vd_matoms], S("Sanitair"));
    EXPECT_EQ(Decimal(line[v.vd_verhmat]), d("20"));
    // 24 + 20 %, 3 + 15 %, 40 minutes at 40 + 0.5 x 20 x 2 an hour + 10 %.
    EXPECT_EQ(projects::extraWorkPrice(line, projectRates("40", "0.5", "20")).selling(), d("76.25"));
}

TEST_P(ExtraWorkArticle, APlainArticleLeavesNoCompositionAndAnUnknownClassNoMaterial)
{
    const data::Record kit = choose(data::Record(v), "SET", "KIT");
    // The tap is chosen on a line that already holds the kit, so anything of the kit that is not
    // replaced or cleared would show up below.
    const data::Record tap = choose(kit, "KRA", "TH");
    EXPECT_EQ(tap[v.vd_link], QString()) << "the kit's composition is not the tap's";
    EXPECT_EQ(Decimal(tap[v.vd_toeb]), d("2.5"));
    EXPECT_EQ(Decimal(tap[v.vd_mont]), d("20"));
    EXPECT_EQ(tap[v.vd_mat], QString());
    EXPECT_EQ(tap[v.vd_matoms], QString());
    // The 10 comes from the kit's class SAN. The unknown class ZZZ empties the material code and
    // text but has no mark-ups to put in their place.
    EXPECT_EQ(Decimal(tap[v.vd_verhwer]), d("10")) << "the mark-ups stay as they were";

    const struct {
        const char* language;
        const char* text;
        const char* unit;
    } languages[] = {{"F", "Robinet de douche", "pièce"},
                     {"E", "Douchekraan", "doos"},
                     {"D", "Douchekraan", "doos"},
                     {"N", "Douchekraan", "stuk"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        data::Record line(v);
        // A unit that the article does not have, so that a kept unit can be told from one that was
        // filled in.
        line.set(v.vd_vke, S("doos"));
        line = choose(line, "KRA", "TH", l.language);
        EXPECT_EQ(line[v.vd_oms], S(l.text));
        EXPECT_EQ(line[v.vd_vke], S(l.unit));
    }

    // Starts from a filled line with a price of 55. A code that no article has must clear the
    // text, unit, composition and price, so nothing of the earlier choice remains under the new
    // code.
    data::Record unknown = kit;
    unknown.set(v.vd_prijs, d("55"));
    unknown = choose(unknown, "KRA", "GEEN");
    EXPECT_EQ(unknown[v.vd_oms], QString());
    EXPECT_EQ(unknown[v.vd_vke], QString());
    EXPECT_EQ(unknown[v.vd_link], QString());
    EXPECT_EQ(Decimal(unknown[v.vd_prijs]), Decimal(0));
}

INSTANTIATE_TEST_SUITE_P(Engines, ExtraWorkArticle, ::testing::ValuesIn(test::dossierEngines()));

} // namespace
