// A project's price requests made from its lines, made again, and the rows of the request printed per supplier.
#include "projects/pricerequests.h"

#include "projectsfixture.h"
#include "schema/projects.h"
#include "schema/purchasing.h"

#include <map>

using namespace orv;
using namespace orv::schema;
using orv::test::d;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

class PriceRequests : public test::ProjectsTest {
protected:
    void SetUp() override
    {
        ProjectsTest::SetUp();
        article("SAN", "WC", "Hangtoilet", true, "000004");
        article("BUI", "ML16", "Meerlagenbuis 16 mm", true, "000003");
        // Neither a stock article nor a composition, so a project line with it must lead to no
        // request.
        article("DIV", "UUR", "Werkuur", false);
        article("SET", "KIT", "Douchekit", false, "", "_KIT");
        article("KRA", "TH", "Douchekraan", true, "000001");
        // The kit: two taps, a text line, a free part without article and a nested set of pipe.
        component("_KIT", "KRA", "TH", "2", "Thermostatische kraan");
        // Without an article and without a reference this is plain text. The next part has no
        // article either, but its reference BEUGEL is enough to ask a price for.
        component("_KIT", "", "", "1", "Montage volgens plan");
        component("_KIT", "", "", "4", "Muurbeugel", "", "BEUGEL");
        // The set is reached only through the kit, so its pipe is counted only if compositions are
        // followed to the second level.
        component("_KIT", "", "", "1", "Aansluitset", "_SET");
        component("_SET", "BUI", "ML16", "1.5", "Buis per set");
        // The description is longer than the 30 characters that a request keeps of it, so the
        // tests also cover the cut.
        project("00000102", "Nieuwe badkamer Maes, eerste verdieping achteraan", "000040");
    }
    // The request lines of the project by group/article.
    std::map<QString, data::Record> requests()
    {
        std::map<QString, data::Record> out;
        for (const data::Record& r : rows(f_papx))
            if (r[f_papx.pa_pj] == S("00000102"))
                out[QString(r[f_papx.pa_grc]) + QLatin1Char('/') + QString(r[f_papx.pa_art])] = r;
        return out;
    }
};

TEST_P(PriceRequests, EachArticleOfTheProjectIsRequestedOnceWithItsWholeQuantity)
{
    line("00000102", "000020", "000020", "SAN", "WC", "1");
    line("00000102", "000020", "000040", "BUI", "ML16", "10");
    line("00000102", "000020", "000060", "DIV", "UUR", "8"); // no stock, no composition: nothing
    line("00000102", "000040", "000020", "SET", "KIT", "3", "_KIT");
    // The toilet again, in another section: its 2 must be added to the 1 above instead of making a
    // second request.
    line("00000102", "000040", "000040", "SAN", "WC", "2");
    projects::makePriceRequests(s(), S("00000102"));

    const auto r = requests();
    // Codes rise by 20 in the order in which articles are first met, so the pipe gets 000040 from
    // its own line, before the kit is opened. The text follows the same first meeting: the pipe
    // has its article name and not "Buis per set", while the tap, met only inside the kit, has the
    // part's name and not "Douchekraan".
    const struct {
        const char* key;
        const char* code;
        const char* quantity;
        const char* supplier;
        const char* text;
    } expected[] = {
        {"SAN/WC", "000020", "3", "000004", "Hangtoilet"}, // 1 + 2
        {"BUI/ML16", "000040", "14.5", "000003", "Meerlagenbuis 16 mm"}, // 10 + 3 x 1 x 1.5 through the kit
        {"KRA/TH", "000060", "6", "000001", "Thermostatische kraan"}, // 3 kits of 2
        {"/BEUGEL", "000080", "12", "", "Muurbeugel"}, // a free part: no group, no supplier
    };
    ASSERT_EQ(r.size(), std::size(expected)) << "the text line and the working hours ask no price";
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        const data::Record& l = r.at(S(e.key));
        EXPECT_EQ(l[f_papx.pa_code], S(e.code));
        EXPECT_EQ(Decimal(l[f_papx.pa_aant]), d(e.quantity));
        EXPECT_EQ(l[f_papx.pa_lev1], S(e.supplier));
        EXPECT_EQ(l[f_papx.pa_oms], S(e.text));
        EXPECT_EQ(l[f_papx.pa_omspj], S("Nieuwe badkamer Maes, eerste v"));
    }
}

TEST_P(PriceRequests, MakingThemAgainCountsAfreshAndKeepsWhatTheUserAdded)
{
    line("00000102", "000020", "000020", "SAN", "WC", "1");
    // The record number is kept so that the line can be removed further on.
    const qint64 pipe = line("00000102", "000020", "000040", "BUI", "ML16", "10");
    projects::makePriceRequests(s(), S("00000102"));
    {
        auto& pa = s().select(f_papx);
        pa.setOrder(f_papx.artikel);
        // The key joins project, group and article. The assertion stops the test before the user's
        // changes could land on another request.
        ASSERT_TRUE(pa.seek(S("00000102BUIML16"), true));
        pa.set(f_papx.pa_lev2, S("000007"));
        pa.set(f_papx.pa_lev3, S("000008"));
        pa.set(f_papx.pa_oms, S("Buis 16 mm, rollen van 50 m"));
    }
    projects::makePriceRequests(s(), S("00000102"));
    auto r = requests();
    ASSERT_EQ(r.size(), 2U);
    // A second run that added to the stored quantity would give 20.
    EXPECT_EQ(Decimal(r.at(S("BUI/ML16"))[f_papx.pa_aant]), d("10")) << "counted once, not added to the first run";
    EXPECT_EQ(r.at(S("BUI/ML16"))[f_papx.pa_lev2], S("000007"));
    EXPECT_EQ(r.at(S("BUI/ML16"))[f_papx.pa_lev3], S("000008"));
    EXPECT_EQ(r.at(S("BUI/ML16"))[f_papx.pa_oms], S("Buis 16 mm, rollen van 50 m"));

    // The pipe leaves the project: its request stays, at 0, with its suppliers; a new article takes the next code.
    {
        auto& pd = s().select(f_pjdpx);
        ASSERT_TRUE(pd.goTo(pipe));
        // Only the project line goes; the request made from it is still there when the requests
        // are made again.
        pd.remove();
    }
    line("00000102", "000020", "000060", "KRA", "TH", "2");
    projects::makePriceRequests(s(), S("00000102"));
    r = requests();
    ASSERT_EQ(r.size(), 3U);
    EXPECT_EQ(Decimal(r.at(S("BUI/ML16"))[f_papx.pa_aant]), Decimal(0));
    EXPECT_EQ(r.at(S("BUI/ML16"))[f_papx.pa_lev2], S("000007"));
    // The pipe's request keeps 000040 although its quantity is 0, so the new article gets 40 + 20
    // = 60.
    EXPECT_EQ(r.at(S("KRA/TH"))[f_papx.pa_code], S("000060"));
    EXPECT_EQ(Decimal(r.at(S("SAN/WC"))[f_papx.pa_aant]), d("1"));
}

TEST_P(PriceRequests, EachSupplierAskedPrintsItsOwnRequest)
{
    supplier("000001", "Aqualux Belgium nv", "Brussel");
    supplier("000003", "Buizenhandel Vlaanderen bv", "Aalst");
    reference("BUI", "ML16", "000003", "ML-16-R50");
    // Writes request lines directly, without makePriceRequests, so that the suppliers, codes and
    // quantities can be chosen freely. The article code doubles as the text.
    auto request = [&](const char* code, const char* group, const char* article, const char* quantity, const char* lev1,
                       const char* lev2 = "", const char* lev3 = "") {
        auto& pa = s().select(f_papx);
        pa.append();
        pa.set(f_papx.pa_pj, S("00000102"));
        pa.set(f_papx.pa_code, S(code));
        pa.set(f_papx.pa_grc, S(group));
        pa.set(f_papx.pa_art, S(article));
        pa.set(f_papx.pa_oms, S(article));
        pa.set(f_papx.pa_aant, d(quantity));
        pa.set(f_papx.pa_lev1, S(lev1));
        pa.set(f_papx.pa_lev2, S(lev2));
        pa.set(f_papx.pa_lev3, S(lev3));
    };
    // Three suppliers on one request give three printed rows. This line is stored before the one
    // with the lower code 000020, so the printed order cannot simply be the order of entry.
    request("000040", "BUI", "ML16", "2.5", "000003", "000001", "000009"); // 000009 is no supplier
    request("000020", "SAN", "WC", "3", "000001");
    // No supplier is asked, so this request must not appear in the printed rows.
    request("000060", "KRA", "TH", "1", "");
    request("000080", "", "BEUGEL", "12", "000003");

    // From here on the name rows means this result and hides the fixture's function rows().
    auto rows = projects::priceRequestRows(s(), S("00000102"));
    const auto& f = projects::requestRows();
    QStringList printed;
    for (rows->goTop(); !rows->eof(); rows->skip())
        printed << QString(rows->current()[f.pr_lev]) + QLatin1Char(' ') + QString(rows->current()[f.pr_art])
                + QLatin1Char(' ') + Decimal(rows->current()[f.pr_aant]).toString() + QLatin1Char(' ')
                + QString(rows->current()[f.pr_ref]) + QLatin1Char(' ') + QString(rows->current()[f.pr_lvnam]);
    // Rows are sorted by supplier and then by request code, so WC (000020) precedes ML16 (000040).
    // The 2.5 prints as 3. The reference belongs to supplier 000003 alone, which leaves a double
    // space for the others, and the unknown 000009 keeps its row with an empty name.
    EXPECT_EQ(printed,
              (QStringList {S("000001 WC 3  Aqualux Belgium nv"), S("000001 ML16 3  Aqualux Belgium nv"),
                            S("000003 ML16 3 ML-16-R50 Buizenhandel Vlaanderen bv"),
                            S("000003 BEUGEL 12  Buizenhandel Vlaanderen bv"), S("000009 ML16 3  ")}));

    // Deleting the last line gives its code to the next new one; a project without lines prints nothing.
    EXPECT_EQ(projects::nextRequestCode(s(), S("00000102")), S("000100"));
    {
        auto& pa = s().select(f_papx);
        pa.setOrder(f_papx.pacode);
        ASSERT_TRUE(pa.seek(S("00000102000080"), true));
        pa.remove();
    }
    EXPECT_EQ(projects::nextRequestCode(s(), S("00000102")), S("000080"));
    EXPECT_EQ(projects::nextRequestCode(s(), S("00000999")), S("000020"));
    // A project without requests gives a result with no rows, not a null pointer.
    EXPECT_EQ(projects::priceRequestRows(s(), S("00000999"))->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, PriceRequests, ::testing::ValuesIn(test::dossierEngines()));

} // namespace
