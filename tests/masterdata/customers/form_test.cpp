// The customer form as a whole: how it is opened, its pages, and the life of a customer on it.
#include "fixture.h"

#include "framework/actionmenu.h"
#include "masterdata/customers/module.h"
#include "platform/ui/mainwindow.h"
#include "session/sysvar.h"
#include "shell/admin/mainmenu.h"

#include <QComboBox>
#include <QTabWidget>

using namespace orv;
using orv::masterdata::customers::CustomerForm;

namespace {

// Drives the customer form with key presses and clicks against a dossier filled per test, then
// reads back its state, caption, pages and offered actions. Which pages and actions a form offers
// depends on its switches and on flags in session::app(), so these are set before the form is
// opened. Those flags are shared by the whole process, and a test that changes one sets it back by
// hand.
class CustomerFormTest : public test::CustomerDossier {
protected:
    // tabText() hands back a copy, so stripping the ampersand turns "&Data" into "Data" here while
    // the tab keeps its Alt shortcut.
    static QStringList captions(CustomerForm& f)
    {
        QStringList out;
        for (int i = 0; i < f.tabs()->count(); ++i)
            out << f.tabs()->tabText(i).remove(QLatin1Char('&'));
        return out;
    }
};

TEST_P(CustomerFormTest, TheMenuEntryOpensTheFormOnceItIsPartOfTheProgram)
{
    session::app().maker = true;
    ui::MainWindow window;
    shell::admin::buildMainMenu(window);
    test::Driver::activate(window);
    const QKeyCombination ctrlF6(Qt::ControlModifier, Qt::Key_F6);
    // Registration lasts for the whole process. The greyed entry can be checked only when no
    // earlier test has registered the form.
    if (!ui::FormRegistry::instance().has(QStringLiteral("klanten")))
        EXPECT_FALSE(window.runKey(ctrlF6)) << "greyed while the form is not registered";
    masterdata::customers::registerCustomerForms();
    customer("000007", "ACME");
    // The customer is inserted before the key is run, because the form has to open on 000007.
    ASSERT_TRUE(window.runKey(ctrlF6));
    auto* f = dynamic_cast<CustomerForm*>(ui::FormRegistry::instance().find(QStringLiteral("klanten")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->caption(), QStringLiteral("Beheer klanten"));
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(f->code(), QStringLiteral("000007"));
    EXPECT_FALSE(window.runKey(ctrlF6)) << "not opened twice";
    f->requestClose();
    test::Driver::settle();
    // session::app() outlives the test, so a flag left on would change the menus and forms of
    // later tests.
    session::app().maker = false;
}

TEST_P(CustomerFormTest, PagesStandInTabOrderAndOptionalOnesComeWithTheirSwitches)
{
    auto plain = open();
    const QStringList base
        = {"Gegevens", "Data", "Fakturatie", "Info", "Levering", "Kontakt", "Nota", "Kredieten", "Dossier opties"};
    // Only the first nine captions are compared; pages after them, such as Ledvora, are checked by
    // name.
    EXPECT_EQ(captions(*plain).mid(0, base.size()), base);
    EXPECT_TRUE(captions(*plain).contains(QStringLiteral("Ledvora")));
    EXPECT_FALSE(captions(*plain).contains(QStringLiteral("Dossier opties2")));

    CustomerForm::Switches on;
    on.showDossieropties2 = on.showDossieropties3 = true;
    // Set before the second form is opened. The first form was built without it and still has its
    // Info page.
    session::app().rodaxis = true;
    auto other = open(on);
    const QStringList c = captions(*other);
    EXPECT_FALSE(c.contains(QStringLiteral("Info"))) << "left out in the claims edition";
    // indexOf() gives -1 for a missing caption, so these comparisons also prove that the
    // right-hand page exists: without "Dossier opties2" the first one would be at best -1 < -1 and
    // fail.
    EXPECT_LT(c.indexOf(QStringLiteral("Dossier opties")), c.indexOf(QStringLiteral("Dossier opties2")));
    EXPECT_LT(c.indexOf(QStringLiteral("Dossier opties2")), c.indexOf(QStringLiteral("Dossier opties 3")));
    EXPECT_LT(c.indexOf(QStringLiteral("Dossier opties 3")), c.indexOf(QStringLiteral("Ledvora")));
    session::app().rodaxis = false;
}

TEST_P(CustomerFormTest, TheActionMenuOffersTheCustomersEntriesOnlyWhileBrowsing)
{
    customer("000007", "ACME");
    auto f = open();
    const QStringList browsing = f->actions().listed();
    // The entries are compared whole, trailing blanks included: "Facturen ..  " ends in two of
    // them.
    for (const char* entry :
         {"Orders", "LevBons", "facturen", "Order -> Levbon ", "lijst open vzn", "Aanpassen Nummers", "Facturen ..  "})
        EXPECT_TRUE(browsing.contains(QString::fromUtf8(entry))) << entry;
    EXPECT_FALSE(browsing.contains(QStringLiteral("KlantenKaart")));
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("kl_opv")) << "editing starts in the lookup name";
    EXPECT_FALSE(f->actions().listed().contains(QStringLiteral("Orders")));
    // The answer has to be ready before Escape, as the question comes up while that key is being
    // handled. Yes drops the edit.
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();

    // A second form is opened because the flag has to be on when the form is made. Of the entries
    // checked, the number change and the last invoice entry remain, and Orders goes.
    session::app().boek = true;
    auto bookkeeping = open();
    const QStringList only = bookkeeping->actions().listed();
    EXPECT_TRUE(only.contains(QStringLiteral("Aanpassen Nummers")));
    EXPECT_TRUE(only.contains(QStringLiteral("Facturen ..  ")));
    EXPECT_FALSE(only.contains(QStringLiteral("Orders")));
    session::app().boek = false;
}

TEST_P(CustomerFormTest, OnlyTheClassFormOffersTheInterestScreensTheEmailFileAndThePhoneSearch)
{
    customer("000007", "ACME");
    // Switched on before the ordinary form is opened, so that the missing interest entries there
    // are due to the form and not to the setting.
    session::sysvar().set(session::sv.interesses, true);
    const QStringList classOnly
        = {"Aanpassen Intressecodes", "Interesses aanpassen", "Export emailadressen", "Uitgebreid zoeken"};
    auto klanten = open();
    for (const QString& entry : classOnly)
        EXPECT_FALSE(klanten->actions().listed().contains(entry)) << entry.toStdString();
    klanten.reset();

    // The fixture's open() makes the ordinary form, so the class form is started and activated
    // here. The switches are taken by value; a later change to s reaches only forms opened after
    // it.
    auto openClass = [](CustomerForm::Switches s) {
        auto f = CustomerForm::classForm(s);
        EXPECT_TRUE(f->start());
        test::Driver::activate(*f);
        return f;
    };
    CustomerForm::Switches s = CustomerForm::Switches::ofClass();
    EXPECT_FALSE(s.showTabLogging) << "the class has no log page";
    auto plain = openClass(s);
    EXPECT_EQ(plain->name(), QStringLiteral("kivklanten"));
    QStringList listed = plain->actions().listed();
    for (const char* entry :
         {"Orders", "LevBons", "Facturen", "Aanpassen Intressecodes", "Interesses aanpassen", "Uitgebreid zoeken"})
        EXPECT_TRUE(listed.contains(QString::fromUtf8(entry))) << entry;
    EXPECT_FALSE(listed.contains(QStringLiteral("Export emailadressen"))) << "only with its switch";
    EXPECT_LT(listed.indexOf(QStringLiteral("Aanpassen Intressecodes")),
              listed.indexOf(QStringLiteral("Interesses aanpassen")));
    plain.reset();

    // Two changes at once, each seen in its own entry: the switch brings the e-mail export, and
    // the French session takes away the extended search.
    s.allowExpEmail = true;
    session::app().language = QStringLiteral("F");
    auto french = openClass(s);
    listed = french->actions().listed();
    EXPECT_TRUE(listed.contains(QStringLiteral("Export emailadressen")));
    EXPECT_FALSE(listed.contains(QStringLiteral("Uitgebreid zoeken"))) << "a Dutch session only";
    french.reset();

    // The export switch is still on in s, so its entry is missing below because of bookkeeping.
    session::app().language = QStringLiteral("N");
    session::app().boek = true;
    auto bookkeeping = openClass(s);
    listed = bookkeeping->actions().listed();
    EXPECT_TRUE(listed.contains(QStringLiteral("Aanpassen Nummers")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Uitgebreid zoeken")));
    for (const char* entry : {"Orders", "Export emailadressen", "Aanpassen Intressecodes"})
        EXPECT_FALSE(listed.contains(QString::fromUtf8(entry))) << entry;
    session::app().boek = false;
}

TEST_P(CustomerFormTest, ChoosingATypeEmptiesTheSubtypeAndListsOnlyItsSubtypes)
{
    // A subtype carries the code of its type in kt_rvc1: 000100 belongs to 000020 and 000140 to
    // 000040. The customer starts with the matching pair 000020 and 000100.
    row(schema::ktpx, {{"kt_cod", "000020"}, {"kt_oms", "Installateur"}});
    row(schema::ktpx, {{"kt_cod", "000040"}, {"kt_oms", "Aannemer"}});
    row(schema::ktpx, {{"kt_cod", "000100"}, {"kt_oms", "Sanitair"}, {"kt_rvc1", "000020"}});
    row(schema::ktpx, {{"kt_cod", "000140"}, {"kt_oms", "Wegenbouw"}, {"kt_rvc1", "000040"}});
    row(schema::klpx, {{"kl_cod", "000007"}, {"kl_nam", "ACME"}, {"kl_typ", "000020"}, {"kl_typ2", "000100"}});
    auto f = open();
    page(*f, "Page2");
    // The boxes show the text of the stored code, in capitals.
    EXPECT_EQ(drive.text(*f, "kl_typ"), QStringLiteral("INSTALLATEUR"));
    EXPECT_EQ(drive.text(*f, "kl_typ2"), QStringLiteral("SANITAIR"));
    drive.key(*f, Qt::Key_F6);
    drive.click(*f, QStringLiteral("kl_typ"));
    // One letter is enough: Aannemer is the only type here starting with A, and Tab completes it.
    // Subtype 000100 belongs to the former type and so has to go.
    drive.type(*f, QStringLiteral("A"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(*f, "kl_typ"), QStringLiteral("AANNEMER"));
    EXPECT_EQ(drive.text(*f, "kl_typ2"), QString()) << "the subtype of the other type is emptied";
    auto* sub = dynamic_cast<ui::ComboBox*>(f->control(QStringLiteral("kl_typ2")));
    ASSERT_NE(sub, nullptr);
    // Blank items are passed over, leaving the real choices. Only 000140 points to type 000040.
    QStringList offered;
    for (int i = 0; i < sub->combo()->count(); ++i)
        if (!sub->combo()->itemText(i).isEmpty())
            offered << sub->combo()->itemText(i);
    EXPECT_EQ(offered, QStringList {"WEGENBOUW"});
}

TEST_P(CustomerFormTest, DigitsTypedWhileBrowsingFindACustomerByItsCode)
{
    customer("000007", "ACME");
    customer("000012", "ZEBRA");
    auto f = open();
    ASSERT_EQ(f->code(), QStringLiteral("000012")) << "opens on the last in lookup-name order";
    // A digit while browsing starts no edit. It is gathered in the caption until Return looks it
    // up, and the short 7 finds the six-character code 000007.
    drive.key(*f, Qt::Key_7);
    EXPECT_EQ(f->caption(), QStringLiteral("Beheer klanten(7)"));
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(f->code(), QStringLiteral("000007"));
    EXPECT_EQ(f->caption(), QStringLiteral("Beheer klanten"));
    // No customer has code 000009. The form stays where it was and reports the miss in its
    // caption, without a message box.
    drive.key(*f, Qt::Key_9);
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(f->code(), QStringLiteral("000007"));
    EXPECT_EQ(f->caption(), QStringLiteral("Beheer klanten(record niet gevonden)"));
}

// Runs on SQLite alone, whatever servers the test environment names.
INSTANTIATE_TEST_SUITE_P(Sqlite, CustomerFormTest, ::testing::Values(std::string("sqlite")));

} // namespace
