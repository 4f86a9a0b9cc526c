#include "fixture.h"

#include "masterdata/codeform.h"
#include "masterdata/codeforms.h"
#include "masterdata/codetables.h"
#include "platform/ui/theme.h"
#include "routines/numbering.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/sales.h"
#include "schema/suppliers.h"
#include "schema/translation.h"
#include "session/app.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>

using namespace orv;
using namespace orv::schema;
using orv::test::Driver;

namespace {

class CodeForms : public test::Dossier { };

masterdata::CodeForm& asCode(ui::FormWindow* f)
{
    return dynamic_cast<masterdata::CodeForm&>(*f);
}

// F2 on a code form opens the lookup it names: every one of them is a form of the program.
TEST_F(CodeForms, EveryLookupThatACodeFormNamesExists)
{
    std::vector<masterdata::CodeForm::Def> defs = masterdata::typedCodeForms();
    for (auto& d : masterdata::drawnCodeForms())
        defs.push_back(d);
    for (const auto& d : defs)
        if (!d.lookup.isEmpty())
            EXPECT_TRUE(ui::FormRegistry::instance().has(d.lookup))
                << d.name.toStdString() << ": " << d.lookup.toStdString();
}

// A clerk makes an article group by its typed key, finds the same key again and deletes it.
TEST_F(CodeForms, TypedKeyMakesFindsAndDeletesARow)
{
    add(f_grpx, {{"gr_cod", "BOU"}, {"gr_oms", "BOUTEN"}});
    auto& f = asCode(open("groepen"));
    EXPECT_EQ(drive.text(f, "gr_cod"), QStringLiteral("BOU"));

    drive.key(f, Qt::Key_F5);
    EXPECT_EQ(f.state(), ui::FormState::NewKey);
    EXPECT_FALSE(f.fieldsWidget()->isVisible()); // the fields wait until the key is known
    drive.type(f, "ab");
    drive.expectMessage("Code bestaat niet, wenst u ze aan te maken", ui::AnswerYes);
    drive.key(f, Qt::Key_Return);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_TRUE(f.fieldsWidget()->isVisible());
    EXPECT_EQ(drive.text(f, "gr_cod"), QStringLiteral("AB"));
    EXPECT_EQ(drive.focused(f), QStringLiteral("gr_oms"));
    drive.type(f, "moeren");
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    auto row = find(f_grpx, f_grpx.grcod, "AB");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[f_grpx.gr_oms], QStringLiteral("MOEREN"));

    // An existing key opens that row for editing; no second row is made.
    drive.key(f, Qt::Key_F5);
    drive.type(f, "bou");
    drive.key(f, Qt::Key_Return);
    EXPECT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_FALSE(f.creating());
    EXPECT_EQ(drive.text(f, "gr_oms"), QStringLiteral("BOUTEN"));
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(count(f_grpx), 2);

    // Refusing the creation question stores nothing and keeps the key box.
    drive.key(f, Qt::Key_F5);
    drive.type(f, "xyz");
    drive.expectMessage("wenst u ze aan te maken", ui::AnswerNo);
    drive.key(f, Qt::Key_Return);
    EXPECT_EQ(f.state(), ui::FormState::NewKey);
    EXPECT_EQ(drive.focused(f), QStringLiteral("gr_cod"));
    EXPECT_FALSE(find(f_grpx, f_grpx.grcod, "XYZ"));
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(f, Qt::Key_Escape);
    EXPECT_EQ(f.state(), ui::FormState::Browse);

    f.goTo("BOU");
    drive.expectMessage("schrappen", ui::AnswerYes);
    drive.key(f, Qt::Key_F7);
    EXPECT_FALSE(find(f_grpx, f_grpx.grcod, "BOU"));
    EXPECT_EQ(count(f_grpx), 1);
}

// Masks of typed keys: digits only for postal codes, zero-filled numbers for the older customer types.
TEST_F(CodeForms, TypedKeysFollowTheirMasks)
{
    session::app().bevcre = false;
    add(popx, {{"po_num", "9000"}, {"po_nam", "GENT"}});
    auto& post = asCode(open("postnrs"));
    drive.key(post, Qt::Key_F5);
    drive.type(post, "9a0b00");
    EXPECT_EQ(drive.text(post, "po_num"), QStringLiteral("9000"));
    drive.key(post, Qt::Key_Return);
    // One postal code has a row per town: a code that has a town starts a further row.
    ASSERT_EQ(post.state(), ui::FormState::Edit);
    EXPECT_TRUE(post.creating());
    drive.type(post, "Mariakerke");
    drive.key(post, Qt::Key_PageDown);
    EXPECT_EQ(count(popx), 2);
    delete &post;

    auto& types = asCode(open("kltypes"));
    drive.key(types, Qt::Key_F5);
    drive.type(types, "7");
    drive.key(types, Qt::Key_Return);
    ASSERT_EQ(types.state(), ui::FormState::Edit);
    drive.type(types, "Groothandel");
    drive.key(types, Qt::Key_PageDown);
    ASSERT_TRUE(find(ktpx, ktpx.ktcod, "000007"));
}

// The counter-numbered forms: New draws the next number and edits a new record at once; undo gives the
// number back.
TEST_F(CodeForms, DrawnKeyTakesTheCountersNextNumber)
{
    routines::RegisterKey(QStringLiteral("TIT"), 41);
    auto& f = asCode(open("basis_titels"));
    drive.key(f, Qt::Key_F5);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_TRUE(f.creating());
    EXPECT_EQ(drive.text(f, "ti_cod"), QStringLiteral("000042"));
    EXPECT_EQ(drive.focused(f), QStringLiteral("ti_omn"));
    drive.type(f, "De heer");
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    ASSERT_TRUE(find(titels, titels.ticod, "000042"));

    drive.key(f, Qt::Key_F5);
    EXPECT_EQ(drive.text(f, "ti_cod"), QStringLiteral("000043"));
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(f, Qt::Key_Escape);
    drive.key(f, Qt::Key_F5);
    EXPECT_EQ(drive.text(f, "ti_cod"), QStringLiteral("000043")); // given back, drawn again
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(f, Qt::Key_Escape);
}

// A drawn number that a row already holds, also a deleted one, is never opened: New draws on.
TEST_F(CodeForms, DrawnNumbersHeldByRowsArePassedOver)
{
    add(ldpx, {{"ld_cod", "000001"}, {"ld_oms", "België"}});
    const qint64 gone = add(ldpx, {{"ld_cod", "000002"}, {"ld_oms", "Vroeger"}});
    db->setDeleted(ldpx, gone, true);
    auto& f = asCode(open("basis_landen"));
    drive.key(f, Qt::Key_F5);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_TRUE(f.creating());
    EXPECT_EQ(drive.text(f, "ld_cod"), QStringLiteral("000003"));
    EXPECT_EQ(drive.text(f, "ld_oms"), QString());
    drive.type(f, "Nederland");
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ((*find(ldpx, ldpx.ldcod, "000001"))[ldpx.ld_oms], QStringLiteral("België"));
    EXPECT_EQ((*find(ldpx, ldpx.ldcod, "000003"))[ldpx.ld_oms], QStringLiteral("Nederland"));
}

TEST_F(CodeForms, ALanguageNeedsItsLetter)
{
    auto& f = asCode(open("basis_taal"));
    drive.key(f, Qt::Key_F5);
    drive.type(f, "Frans");
    drive.expectMessage("Code taal invullen aub");
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Edit);
    drive.click(f, "tl_taal");
    drive.type(f, "f");
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ((*find(taal, taal.code, "000001"))[taal.tl_taal], QStringLiteral("F"));
}

// The account of a country must be in the chart of accounts; an empty one passes.
TEST_F(CodeForms, TheCountrysAccountMustExist)
{
    add(schema::ldpx, {{"ld_cod", "000001"}, {"ld_oms", "Frankrijk"}});
    add(rkpx, {{"rk_cod", "451000"}, {"rk_oms", "Btw Frankrijk"}});
    auto& f = asCode(open("basis_landen"));
    drive.key(f, Qt::Key_F6);
    drive.click(f, "ld_imp");
    drive.type(f, "999999");
    drive.expectMessage("Ongeldige invoer !");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(f), QStringLiteral("ld_imp"));
    drive.type(f, "451000");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(f, "ld_imp_oms"), QStringLiteral("BTW FRANKRIJK"));
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ((*find(ldpx, ldpx.ldcod, "000001"))[ldpx.ld_imp], QStringLiteral("451000"));
}

// The Data button of a key input opens a code form modally with an empty key: it starts a new record,
// closes after the save and hands the key back.
TEST_F(CodeForms, OpenedToMakeOneRecordHandsItsKeyBack)
{
    session::app().bevcre = false;
    ui::setModalHandler([this](ui::FormWindow& f) {
        Driver::activate(f);
        EXPECT_EQ(f.state(), ui::FormState::NewKey);
        drive.type(f, "DHL");
        drive.key(f, Qt::Key_Return);
        drive.type(f, "DHL Express");
        drive.key(f, Qt::Key_PageDown);
        EXPECT_TRUE(f.closed());
    });
    const Value key = ui::FormRegistry::instance().openModal(QStringLiteral("transp"), {Value(), Value(true)});
    EXPECT_EQ(key.text(), QStringLiteral("DHL"));
    EXPECT_EQ((*find(transp, transp.code, "DHL"))[transp.tr_naam], QStringLiteral("DHL Express"));
}

// The postal code refuses a code that is not in the table; its Data button makes one and takes it, with
// its town.
TEST_F(CodeForms, APostalCodeComesFromThePostalCodes)
{
    session::app().bevcre = false;
    auto& f = asCode(open("transp"));
    drive.key(f, Qt::Key_F5);
    drive.type(f, "DHL");
    drive.key(f, Qt::Key_Return);
    drive.click(f, "tr_pnr");
    drive.type(f, "9000");
    drive.expectMessage("Ongeldige invoer !");
    drive.key(f, Qt::Key_Tab);
    drive.verifyMessages();
    dynamic_cast<ui::TextBox*>(f.control("tr_pnr"))->edit()->clear();
    ui::setModalHandler([this](ui::FormWindow& post) {
        Driver::activate(post);
        drive.type(post, "9000");
        drive.key(post, Qt::Key_Return);
        drive.type(post, "Gent");
        drive.key(post, Qt::Key_PageDown);
    });
    dynamic_cast<masterdata::CodeForm&>(f).findChild<QToolButton*>(QStringLiteral("tr_pnr_data"))->click();
    Driver::settle();
    EXPECT_EQ(drive.text(f, "tr_pnr"), QStringLiteral("9000"));
    EXPECT_EQ(drive.text(f, "tr_wpl"), QStringLiteral("GENT"));
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ((*find(transp, transp.code, "DHL"))[transp.tr_wpl], QStringLiteral("GENT"));
}

// A postal code of two towns brings the first and offers both; the clerk chooses the other by keyboard.
TEST_F(CodeForms, APostalCodeOffersItsTowns)
{
    session::app().bevcre = false;
    add(popx, {{"po_num", "9050"}, {"po_nam", "LEDEBERG"}});
    add(popx, {{"po_num", "9050"}, {"po_nam", "GENTBRUGGE"}});
    auto& f = asCode(open("basis_agenten"));
    drive.key(f, Qt::Key_F5);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    drive.click(f, "ag_pnr");
    drive.type(f, "9050");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.record()[agpx.ag_wpl], QStringLiteral("GENTBRUGGE"));
    EXPECT_EQ(drive.focused(f), QStringLiteral("ag_wpl")) << "the town list is next";
    drive.key(f, Qt::Key_Down);
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.record()[agpx.ag_wpl], QStringLiteral("LEDEBERG"));
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Browse);
}

// A code that a live row holds cannot be deleted; once that row is gone it can.
TEST_F(CodeForms, ACodeInUseIsNotDeleted)
{
    add(ktpx, {{"kt_cod", "000020"}, {"kt_oms", "Particulier"}});
    const qint64 customer = add(klpx, {{"kl_cod", "000001"}, {"kl_typ", "000020"}});
    auto& f = asCode(open("basis_klanttypes"));
    drive.expectMessage("Record heeft nog referentie's. Het kan niet worden geschrapt !");
    drive.key(f, Qt::Key_F7);
    EXPECT_TRUE(find(ktpx, ktpx.ktcod, "000020"));
    drive.verifyMessages();

    db->setDeleted(klpx, customer, true);
    drive.expectMessage("schrappen", ui::AnswerYes);
    drive.key(f, Qt::Key_F7);
    EXPECT_FALSE(find(ktpx, ktpx.ktcod, "000020"));
}

// The delete rules reach the rows of other tables that hold a code, and only the live ones.
TEST_F(CodeForms, TheDeleteRulesFindTheRowsThatHoldACode)
{
    struct Case {
        const char* what;
        const data::TableDef& codes;
        const data::TableDef& holder;
        const char* field;
    };
    const std::vector<Case> cases {
        {"country of a supplier", ldpx, lvpx, "lv_lnd"},
        {"second type of a customer", ktpx, klpx, "kl_typ2"},
        {"main type of a subtype", ktpx, ktpx, "kt_rvc1"},
        {"payment terms of an invoice", bwpx, f_hfpx, "hf_bvw"},
        {"delivery terms of a purchase order", lwpx, f_bshpx, "bh_lvw"},
        {"agent of a delivery note", agpx, f_hlpx, "hl_agent"},
        {"title of a contact", titels, f_kppx, "kp_titel"},
        {"work type of an hour registration", f_werk, f_rgpx, "rg_werk"},
        {"price group of an article", f_artpg, f_arpx, "ar_prgroep"},
        {"type of a supplier", ltpx, lvpx, "lv_typ"},
        {"price layout of a variant", f_proppx, f_pdefpx, "wk_groep"},
    };
    for (const auto& c : cases) {
        db->zap(c.holder);
        EXPECT_FALSE(masterdata::codeInUse(*db, c.codes, "000020")) << c.what;
        const qint64 row = add(c.holder, {{c.field, "000020"}});
        EXPECT_TRUE(masterdata::codeInUse(*db, c.codes, "000020")) << c.what;
        EXPECT_FALSE(masterdata::codeInUse(*db, c.codes, "000040")) << c.what;
        db->setDeleted(c.holder, row, true);
        EXPECT_FALSE(masterdata::codeInUse(*db, c.codes, "000020")) << c.what;
    }
    EXPECT_TRUE(masterdata::referencesOf(f_ehpx).empty()); // units and languages have no rule
    EXPECT_TRUE(masterdata::referencesOf(taal).empty());
}

} // namespace

namespace {

// A few code forms, for a look (ORV_SHOTS names a folder to write them to).
TEST_F(CodeForms, Pictures)
{
    const QString folder = qEnvironmentVariable("ORV_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP();
    ui::theme::apply(*qApp);
    add(ldpx, {{"ld_cod", "000020"}, {"ld_oms", "België"}, {"ld_btw", "BE"}});
    add(rkpx, {{"rk_cod", "400000"}, {"rk_oms", "KLANTEN"}, {"rk_fis", "A"}});
    add(agpx, {{"ag_cod", "000020"}, {"ag_naam", "JANSSENS"}});
    add(mntpx, {{"mt_cod", "000020"}, {"mt_munt", "USD"}, {"mt_oms", "Dollar"}});
    for (const char* name :
         {"basis_landen", "basis_agenten", "basis_betalingsvw", "basis_munten", "impu", "transp", "groepen"}) {
        ui::FormWindow* f = open(name);
        ASSERT_NE(f, nullptr);
        f->adjustSize();
        Driver::settle();
        f->grab().save(QDir(folder).filePath(QStringLiteral("%1.png").arg(QString::fromLatin1(name))));
        delete f;
    }
}

} // namespace
