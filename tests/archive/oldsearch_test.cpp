// The older search form over the store's own index: the criteria it offers, the keyword search with
// them, the index values of the chosen document and their rewriting, and opening a document.
#include "archive/dialogs.h"
#include "archive/module.h"
#include "archive/oldsearchform.h"
#include "platform/ui/form.h"
#include "schema/logs.h"
#include "session/app.h"
#include "session/sysvar.h"
#include "support.h"

#include <QDir>
#include <QFile>

using namespace orv;
using namespace orv::archive;
using orv::archive::test::ArchiveTest;
using session::sv;
using session::sysvar;

namespace {

// Fixture for the older search form. Each test starts with seven index names in the settings table
// and three stored documents numbered 12, 13 and 14, all of type AKF and firm DEMO.DOS, which
// differ in date and relation. A test opens the form with open(), sets criteria on it and reads
// the outcome through found().
class OldSearch : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // setup would go on with a store that may not be there.
        if (HasFatalFailure())
            return;
        archive::registerForms();
        // Besides the usable names there is one without a caption and one that is not active. The
        // documents below carry values for both, so it is the settings row, not the absence of
        // data, that keeps them out of the form.
        for (const auto& [key, caption, active] :
             std::vector<std::tuple<const char*, const char*, bool>> {{"Document", "Document nr", true},
                                                                      {"Klant", "Klant", true},
                                                                      {"Datum", "Datum", true},
                                                                      {"derde", "Relatie", true},
                                                                      {"Maatschappij", "Firma", true},
                                                                      {"Verborgen", "", true},
                                                                      {"Inactief", "Inactief", false}})
            add(schema::quorvel, {{"indexkey", key}, {"indexcaption", caption}, {"active", active}});
        sysvar().set(sv.quorvelderden, true);
        sysvar().set(sv.quorvelfacturen, true);
        sysvar().set(sv.quorveldirectory, dir.filePath(QStringLiteral("quorvel")));
        QDir().mkpath(dir.filePath(QStringLiteral("quorvel")));
        // The order of the pairs matters: indexRow() counts from 0, so row 2 is "Document" in the
        // tests below. "Document type" is stored although the settings table has no row for it.
        const auto doc = [&](const char* name, const char* number, const char* date, const char* derde) {
            return store(QString::fromLatin1(name),
                         {{QStringLiteral("Maatschappij"), QStringLiteral("DEMO.DOS")},
                          {QStringLiteral("Document type"), QStringLiteral("AKF")},
                          {QStringLiteral("Document"), QString::fromLatin1(number)},
                          {QStringLiteral("Datum"), QString::fromLatin1(date)},
                          {QStringLiteral("derde"), QString::fromLatin1(derde)},
                          {QStringLiteral("Verborgen"), QStringLiteral("x")},
                          {QStringLiteral("Inactief"), QStringLiteral("y")}},
                         QStringLiteral("inhoud ") + QString::fromLatin1(number));
        };
        // The relation is stored as code and name for the first two and as the bare code for the
        // third, and dates are written day first. The id of the first document is kept to read its
        // index rows back from the store later.
        first = doc("AK-12", "12", "05/03/2026", "000001 Groothandel Verstraete");
        doc("AK-13", "13", "10/03/2026", "000002 Buizen Claes");
        doc("..\\..\\AK-14", "14", "15/03/2026", "000001");
    }
    void TearDown() override
    {
        // The forms go first, while the settings and the store they were opened on are still
        // there.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        for (auto s : {sv.quorvelderden, sv.quorvelfacturen})
            sysvar().set(s, false);
        sysvar().set(sv.quorveldirectory, QString());
        ArchiveTest::TearDown();
    }
    OldSearchForm* open()
    {
        return dynamic_cast<OldSearchForm*>(ui::FormRegistry::instance().open(QStringLiteral("old_kivquorvel")));
    }
    // Runs the search and gives the file names in list order, so a comparison checks the order as
    // well as the matches.
    QStringList found(OldSearchForm& f)
    {
        f.go();
        QStringList out;
        data::Area* a = f.documents()->area();
        for (a->goTop(); !a->eof(); a->skip())
            out << a->current().value(QStringLiteral("filename")).text();
        // The loop ends past the last row. Going back to the top makes the first hit the chosen
        // document, which indexRow(), own_changeindex() and openKeywordDocument() then work on.
        a->goTop();
        return out;
    }
    qint64 first = 0;
};

} // namespace

// Only active, captioned index names are offered; the special ones become their own criteria.
TEST_P(OldSearch, OffersTheCaptionedIndexNames)
{
    OldSearchForm* f = open();
    ASSERT_TRUE(f);
    auto offered = f->sel_combovalue;
    std::sort(offered.begin(), offered.end());
    // Each pair holds the caption first and the index name second. "Klant" is active and has a
    // caption too, but it is not in this free list, nor are the names for date, relation and firm.
    EXPECT_EQ(offered,
              (std::vector<std::pair<QString, QString>> {{QStringLiteral("Document nr"), QStringLiteral("Document")}}));
    EXPECT_TRUE(f->showCompany && f->showDate && f->showRelation);
    EXPECT_FALSE(f->companyChoice);
    EXPECT_FALSE(f->showType) << "the store's index holds no caption for \"Document type\"";
    EXPECT_EQ(f->sel[archiveFields().sel_firma], u"DEMO.DOS");
}

// Criteria, relation and date narrow the documents; a relation without a name matches on its code only;
// a value with no index name finds nothing.
TEST_P(OldSearch, TheKeywordSearchMeetsEveryCriterion)
{
    OldSearchForm* f = open();
    ASSERT_TRUE(f);
    const auto& F = archiveFields();
    EXPECT_EQ(found(*f).size(), 3);
    f->sel.set(F.crit_name[0], QStringLiteral("Document"));
    // With 4 the value "1" meets none of 12, 13 and 14; with 2 it meets all three. With 4 the full
    // value "12" leaves just AK-12.
    f->sel.set(F.crit_exact[0], Decimal(4));
    f->sel.set(F.crit_value[0], QStringLiteral("1"));
    EXPECT_TRUE(found(*f).isEmpty());
    f->sel.set(F.crit_exact[0], Decimal(2));
    EXPECT_EQ(found(*f).size(), 3);
    f->sel.set(F.crit_value[0], QStringLiteral("12"));
    f->sel.set(F.crit_exact[0], Decimal(4));
    EXPECT_EQ(found(*f), QStringList {QStringLiteral("AK-12")});
    EXPECT_EQ(f->indexRow(2), (std::pair {QStringLiteral("Document"), QStringLiteral("12")}));
    // The document has seven index rows, 0 to 6; the row after them is added by the form and tells
    // the last change.
    EXPECT_EQ(f->indexRow(7).first, u"Laatste wijziging");
    // The value "12" is still set here, and a value without a name empties the result instead of
    // being ignored. Once the value is cleared as well, the criterion no longer counts.
    f->sel.set(F.crit_name[0], QString());
    EXPECT_TRUE(found(*f).isEmpty());
    f->sel.set(F.crit_value[0], QString());

    // The bare code matches both "000001 Groothandel Verstraete" and "000001"; AK-13 belongs to
    // 000002 and drops out.
    f->sel_derdenvalue = QStringLiteral("000001");
    EXPECT_EQ(found(*f), (QStringList {QStringLiteral("AK-12"), QStringLiteral("..\\..\\AK-14")}));
    f->sel.set(F.sel_operator, QStringLiteral(">="));
    // Of the two documents of this relation, 05/03/2026 lies before 10 March and 15/03/2026 after
    // it. Read month first, 05/03 would be 3 May and AK-12 would wrongly stay.
    f->sel.set(F.sel_datumvan, QDate(2026, 3, 10));
    EXPECT_EQ(found(*f), QStringList {QStringLiteral("..\\..\\AK-14")});
    // Without an operator a from-date filters nothing.
    f->sel.set(F.sel_operator, QString());
    EXPECT_EQ(found(*f).size(), 2);
}

// A right click on an index value rewrites it through the key dialog; "Scherm opnieuw laden ?" No keeps
// the list as it was. Opening a document keeps it inside the document folder.
TEST_P(OldSearch, AnIndexValueIsRewrittenAndADocumentOpened)
{
    OldSearchForm* f = open();
    ASSERT_TRUE(f);
    const auto& F = archiveFields();
    f->sel.set(F.crit_name[0], QStringLiteral("Document"));
    f->sel.set(F.crit_exact[0], Decimal(4));
    f->sel.set(F.crit_value[0], QStringLiteral("12"));
    ASSERT_EQ(found(*f).size(), 1);
    // own_changeindex() runs the dialog modally, so the script that fills it in and the answers to
    // both questions must be in place before the call.
    orv::test::ModalScript script([&](ui::FormWindow& dialog) {
        auto& d = dynamic_cast<KeyChangeDialog&>(dialog);
        // The new value as typed over the old one.
        d.control(QStringLiteral("txtKeyValue"))->display(Value(QStringLiteral(" 0012 ")));
        d.accept();
    });
    drive.expectMessage(QStringLiteral("Zeker om deze key aan te passen ?"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Scherm opnieuw laden ?"), ui::AnswerNo);
    f->own_changeindex(2);
    EXPECT_EQ(script.seen, QStringList {QStringLiteral("kivdigitaalarchiefkeychange")});
    // Since the reload was declined, the form still shows the old "12".
    EXPECT_EQ(f->indexRow(2).second, u"12");
    // A second connector reads the rows of the same document from the store, past the form's own
    // list. The value arrives there as "0012", without the blanks typed around it.
    ArchiveConnector c(storeConnection, dir.path());
    StoreRows index;
    ASSERT_TRUE(c.getfilenamesindexkeys(QString::number(first), index));
    QStringList values;
    for (size_t i = 0; i < index.size(); ++i)
        values << index.text(i, QStringLiteral("data"));
    EXPECT_TRUE(values.contains(u"0012"));

    QStringList opened;
    // Stands in for the program that would show the file: it keeps the path and reports success,
    // so the test can look at what was written.
    f->digitaal_archief->openFile = [&](const QString& p) {
        opened << p;
        return true;
    };
    // The name "Document" and the exactness 4 are still set from above, so only the value has to
    // change to choose the third document.
    f->sel.set(F.crit_value[0], QStringLiteral("14"));
    ASSERT_EQ(found(*f).size(), 1);
    f->openKeywordDocument();
    ASSERT_EQ(opened.size(), 1);
    // The stored name is "..\..\AK-14". Only its last part is used, with the extension behind it,
    // so the file lands in the configured folder and not two levels up.
    EXPECT_EQ(opened[0], dir.filePath(QStringLiteral("quorvel/AK-14.pdf")));
    QFile written(opened[0]);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("%PDF-1.4 test"));
}

// Every test runs once per entry of engines(). The entry itself becomes the suffix of the test
// name, so entries must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, OldSearch, ::testing::ValuesIn(orv::archive::test::engines()),
                         [](const auto& info) { return info.param; });
