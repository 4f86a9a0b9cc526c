// The module chooser and the consultation by keys.
#include "hours/module.h"
#include "hours/officeforms.h"

#include "driver.h"
#include "hoursfixture.h"
#include "platform/ui/grid.h"
#include "routines/registry.h"
#include "schema/articles.h"
#include "session/app.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace orv;
using orv::schema::f_rgpx;

namespace {

// Wraps a UTF-8 literal as a QString, so accented text in a literal would survive unchanged.
QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// Presses a button by its caption as a keyboard user would. The caption is compared without its
// "&" mnemonic marks, the first match gets the focus and a Space, and the search ends there. When
// nothing matches, the failure is recorded but the test runs on, so later checks may fail as a
// consequence.
void press(QWidget& form, const QString& text)
{
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')) == text) {
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b, Qt::Key_Space);
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Fixture whose tests run once for each dossier engine. The tests lean on its data: one worker,
// JAN, and one project, 00000101, with the modules 000020 and 000040.
class Screens : public test::HoursTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines after it use the dossier.
        HoursTest::SetUp();
        dossier->db->updateAll();
        hours::registerForms();
        worker(S("JAN"), S("JANSSENS JAN"), S("101"), "32.50");
        project(S("00000101"), S("Keuken"), 2, S("VDB"));
        module(S("00000101"), S("000020"), S("Afbraak"));
        module(S("00000101"), S("000040"), S("Elektriciteit"));
    }
    // Reads the registrations afresh and keeps those that name a project, so an attendance, which
    // has an empty rg_pj, does not count.
    std::vector<data::Record> projectRows()
    {
        std::vector<data::Record> out;
        for (const auto& r : rows(f_rgpx))
            if (!r[f_rgpx.rg_pj].isEmpty())
                out.push_back(r);
        return out;
    }
};

// Escape and the window's frame cancel the start; the next start takes the number the cancelled one would have.
TEST_P(Screens, CancellingTheModuleChooserWritesNothing)
{
    // One answer for each time the chooser opens, in this order: two ways of cancelling, then a
    // real choice.
    std::vector<std::function<void(ui::FormWindow&)>> chooser {
        [](ui::FormWindow& f) { QTest::keyClick(&f, Qt::Key_Escape); },
        [](ui::FormWindow& f) { f.close(); },
        [](ui::FormWindow& f) { press(f, S("Elektriciteit")); },
    };
    size_t next = 0;
    // The script receives every modal form, the chooser as well as the registration screen that
    // opens it. It therefore runs nested: pressing the project button below opens the chooser, and
    // this same function is entered again with "pjregmd" before the press returns.
    test::ModalScript script([&](ui::FormWindow& f) {
        if (f.name() == QLatin1String("pjregmd")) {
            // at() throws if the chooser opens a fourth time, while the check on next after the
            // run catches one that opened too seldom.
            chooser.at(next++)(f);
            return;
        }
        // The caption joins the project's description and the code VDB from SetUp. Three presses
        // match the three answers in chooser.
        for (int i = 0; i < 3; ++i)
            press(f, S("Keuken/VDB"));
        press(f, S("OK"));
    });
    ui::FormRegistry::instance().openModal(QStringLiteral("regpj"), {Value(S("101"))});
    EXPECT_EQ(next, 3U);
    const auto r = projectRows();
    ASSERT_EQ(r.size(), 1U);
    EXPECT_EQ(r[0][f_rgpx.rg_cod], S("000040"));
    // 000040 is Elektriciteit, the module picked at the third opening.
    EXPECT_EQ(r[0][f_rgpx.rg_mod], S("000040"));
}

TEST_P(Screens, TheConsultationRecomputesTimesAndKeepsACumulatedTotalWhole)
{
    registration(S("JAN"), monday(), S("00000101"), S("000020"), S("07:52"), S("16:38"), S("00:30"));
    // Neither the day's attendance nor another project's hours are shown.
    registration(S("JAN"), monday(), {}, {}, S("07:30"), S("17:00"));
    registration(S("JAN"), monday(), S("00000102"), {}, S("08:00"), S("09:00"));
    // The cumulated row is built field by field: "J" in rg_cumm marks it, it has no begin or end,
    // and its total has only three hour digits so that the padding can be seen later.
    auto& rg = s().select(f_rgpx);
    rg.append();
    rg.set(f_rgpx.rg_cumm, S("J"));
    rg.set(f_rgpx.rg_pj, S("00000101"));
    rg.set(f_rgpx.rg_mod, S("000099"));
    rg.set(f_rgpx.rg_wkn, S("JAN"));
    rg.set(f_rgpx.rg_werktijd, S("125:05"));

    test::Driver drive;
    hours::ConsultationForm form;
    ASSERT_TRUE(form.start());
    test::Driver::activate(form);
    drive.click(form, S("project"));
    drive.type(form, S("101"));
    drive.key(form, Qt::Key_Tab);
    test::Driver::settle();
    QTableView* view = form.grid()->view();
    QAbstractItemModel* m = view->model();
    // Four registrations exist, but only the ordinary one and the cumulated one belong to project
    // 00000101.
    ASSERT_EQ(m->rowCount(), 2);
    // The chosen project's registrations are where the keys go on, from its first row's begin.
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(view->currentIndex().column(), 3);
    // The order of the two rows is not assumed. The cumulated row is the one with an empty begin
    // in column 3, and with two rows the other index is 1 minus it.
    const int cumulated = m->index(0, 3).data().toString().isEmpty() ? 0 : 1;
    const int ordinary = 1 - cumulated;
    // Only the right cells of each kind of row can be entered.
    EXPECT_FALSE(m->flags(m->index(cumulated, 4)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(cumulated, 6)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(ordinary, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(ordinary, 6)) & Qt::ItemIsEditable);

    // Replaces a cell's content by keys: F2 opens the editor, which is then found as the widget
    // with the focus, Ctrl+A selects the old text and Return commits.
    auto edit = [&](int row, int column, const char* typed) {
        view->setFocus();
        view->setCurrentIndex(m->index(row, column));
        QTest::keyClick(view, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // Typing an empty string would send no keys and leave the old text, so emptying a cell
        // needs Delete.
        if (*typed)
            QTest::keyClicks(editor, S(typed));
        else
            QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        test::Driver::settle();
    };
    // Reads the stored rows again at each call, so the checks see what was written and not what
    // the grid shows. Three rows lack the "J", so row(false) relies on the registration under test
    // coming first, as it was entered first.
    auto row = [&](bool cumulatedRow) {
        for (const auto& r : rows(f_rgpx))
            if ((r[f_rgpx.rg_cumm] == S("J")) == cumulatedRow)
                return r;
        return data::Record();
    };

    // Entering the total puts it whole; a total typed short is made whole too.
    view->setFocus();
    view->setCurrentIndex(m->index(cumulated, 6));
    test::Driver::settle();
    EXPECT_EQ(row(true)[f_rgpx.rg_werktijd], S("0125:05"));
    // The hours are padded to four digits and the minutes to two: 12:5 becomes 0012:05.
    edit(cumulated, 6, "12:5");
    EXPECT_EQ(row(true)[f_rgpx.rg_werktijd], S("0012:05"));
    // What is no duration is refused and the total stays.
    for (const char* typed : {"12:75", "12345:00", "1a:00"}) {
        // The message appears during the edit, so it must be announced beforehand. The three
        // inputs fail differently: minutes above 59, five hour digits, and a letter.
        drive.expectMessage(S("uu:mm"));
        edit(cumulated, 6, typed);
        drive.verifyMessages();
        EXPECT_EQ(row(true)[f_rgpx.rg_werktijd], S("0012:05")) << typed;
    }

    // From 07:52 to 17:05 is 9:13, less the 00:30 break gives the 08:43 of rg_werktijd. The 08:30
    // of rg_tottijd fits 08:00 to 17:00 less the same break.
    edit(ordinary, 4, "17:05");
    EXPECT_EQ(row(false)[f_rgpx.rg_tottijd], S("08:30"));
    EXPECT_EQ(row(false)[f_rgpx.rg_werktijd], S("08:43"));
    // Without an end there is no duration, so both totals go to zero instead of keeping the
    // previous result.
    edit(ordinary, 4, "");
    EXPECT_EQ(row(false)[f_rgpx.rg_tottijd], S("00:00"));
    EXPECT_EQ(row(false)[f_rgpx.rg_werktijd], S("00:00"));
    drive.expectMessage(S("uu:mm"));
    edit(ordinary, 5, "25:99");
    drive.verifyMessages();
    EXPECT_EQ(row(false)[f_rgpx.rg_pauze], S("00:30"));
    form.requestClose();
}

// The article is the group's article with exactly the code typed: a part of a code finds nothing.
TEST_P(Screens, AConsumptionLineTakesOnlyTheArticleOfThatExactCode)
{
    auto& gr = s().select(schema::f_grpx);
    gr.append();
    gr.set(schema::f_grpx.gr_cod, S("ELE"));
    gr.set(schema::f_grpx.gr_oms, S("Elektriciteit"));
    auto& ar = s().select(schema::f_arpx);
    ar.append();
    ar.set(schema::f_arpx.ar_grc, S("ELE"));
    ar.set(schema::f_arpx.ar_cod, S("DOOS"));
    ar.set(schema::f_arpx.ar_omn, S("Inbouwdoos"));
    ar.set(schema::f_arpx.ar_akp, Decimal::of("12.40"));
    test::Driver drive;
    hours::MaterialLineDialog form;
    // The project and the module are handed over before start().
    form.parameters = {Value(S("00000101")), Value(S("000020"))};
    ASSERT_TRUE(form.start());
    test::Driver::activate(form);
    drive.click(form, S("groep"));
    drive.key(form, Qt::Key_Down);
    drive.key(form, Qt::Key_Tab);
    drive.type(form, S("DOOS"));
    drive.key(form, Qt::Key_Tab);
    EXPECT_EQ(form.description, S("Inbouwdoos"));
    EXPECT_EQ(form.price, Decimal::of("12.40"));
    drive.click(form, S("artikel"));
    // "DO" is the beginning of DOOS, so a search by prefix would wrongly keep the description
    // filled.
    drive.type(form, S("DO"));
    drive.key(form, Qt::Key_Tab);
    EXPECT_EQ(form.description, QString());
    EXPECT_EQ(form.price, Decimal::of("12.40")); // the price stays

    // An article picked in the lookup from another group brings its group along.
    gr.append();
    gr.set(schema::f_grpx.gr_cod, S("SAN"));
    gr.set(schema::f_grpx.gr_oms, S("Sanitair"));
    ar.append();
    ar.set(schema::f_arpx.ar_grc, S("SAN"));
    ar.set(schema::f_arpx.ar_cod, S("KRAAN"));
    ar.set(schema::f_arpx.ar_omn, S("Mengkraan"));
    ar.set(schema::f_arpx.ar_akp, Decimal::of("55.00"));
    // An empty form takes the lookup's name, since the handler below supplies the choice.
    ui::FormRegistry::instance().add(S("serart"), [] { return std::make_unique<ui::FormWindow>(S("serart")); });
    // The choice comes back by two routes: the group through the shared session state, the
    // article's code as the form's result. Both are set before the form closes.
    ui::setModalHandler([](ui::FormWindow& w) {
        session::app().groep = S("SAN");
        w.result = Value(S("KRAAN"));
        w.requestClose();
    });
    drive.click(form, S("artikel"));
    drive.key(form, Qt::Key_F2);
    // The handler is taken away again so that it does not answer forms opened later.
    ui::setModalHandler({});
    EXPECT_EQ(form.group, S("SAN"));
    EXPECT_EQ(form.article, S("KRAAN"));
    EXPECT_EQ(form.description, S("Mengkraan"));
    EXPECT_EQ(form.price, Decimal::of("55.00"));
    press(form, S("Annuleren"));
    // Cancelling must leave no consumption line for the project, even though every field was
    // filled.
    int lines = 0;
    for (const auto& r : rows(schema::f_mvpx))
        lines += r[schema::f_mvpx.mv_pj] == S("00000101") ? 1 : 0;
    EXPECT_EQ(lines, 0);
}

// The quantity and the price are numbers: one typed with a thousands point and a decimal comma is stored
// as that number, and what is no number is refused before anything is stored.
TEST_P(Screens, AConsumptionLineTakesOnlyNumbers)
{
    test::Driver drive;
    hours::MaterialLineDialog form;
    form.parameters = {Value(S("00000101")), Value(S("000020"))};
    ASSERT_TRUE(form.start());
    test::Driver::activate(form);
    drive.click(form, S("aantal"));
    drive.expectMessage(S("abc"));
    drive.type(form, S("abc"));
    drive.key(form, Qt::Key_Tab);
    drive.verifyMessages();
    // The refused text leaves the quantity at its initial value.
    EXPECT_EQ(form.quantity, Decimal());
    drive.click(form, S("aantal"));
    drive.type(form, S("3,5"));
    drive.click(form, S("prijs"));
    // The point groups thousands and the comma marks decimals, so 1.234,50 must be stored as
    // 1234.50 and 3,5 as 3.5.
    drive.type(form, S("1.234,50"));
    drive.key(form, Qt::Key_Tab);
    press(form, S("OK"));
    std::vector<data::Record> lines;
    for (const auto& r : rows(schema::f_mvpx))
        if (r[schema::f_mvpx.mv_pj] == S("00000101"))
            lines.push_back(r);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0][schema::f_mvpx.mv_aant], Decimal::of("3.5"));
    EXPECT_EQ(lines[0][schema::f_mvpx.mv_kp], Decimal::of("1234.50"));
}

// The cumulation names the registrations another workstation held and merges the others.
TEST_P(Screens, TheCumulationSaysWhichRowsWereHeldElsewhere)
{
    registration(S("JAN"), monday(), S("00000101"), S("000020"), S("08:00"), S("09:00"), {}, "30.00");
    registration(S("JAN"), monday(), S("00000101"), S("000040"), S("09:00"), S("10:00"), {}, "30.00");
    // A second session on the same dossier plays the other workstation. Its lock on the first row
    // must last until the cumulation has run.
    data::DataSession other(dossier->openAgain());
    auto& held = other.select(f_rgpx);
    held.goTop();
    ASSERT_TRUE(held.tryLock());
    test::Driver drive;
    hours::CumulationForm form;
    ASSERT_TRUE(form.start());
    test::Driver::activate(form);
    // The message names the locked registration by worker, day, project and module. The one for
    // module 000040 is free and so is not listed.
    drive.expectMessage(
        S("In gebruik op een andere werkpost, niet gecumuleerd:\nJAN 04/01/2027 project 00000101 module 000020"));
    QPushButton* ok = form.findChild<QPushButton*>(S("ok"));
    ASSERT_NE(ok, nullptr);
    ok->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ok, Qt::Key_Space);
    drive.verifyMessages();
    held.unlock();
    int cumulated = 0;
    for (const auto& r : rows(f_rgpx))
        cumulated += r[f_rgpx.rg_cumm] == S("J") ? 1 : 0;
    // One "J" row comes from the free registration, and the locked one stays as it was, which
    // makes two rows in all.
    EXPECT_EQ(cumulated, 1);
    EXPECT_EQ(rows(f_rgpx).size(), 2U);
}

// A stored command (the personal menu's) reaches the material of a project by the routine's name.
TEST_P(Screens, TheMaterialOfAProjectOpensByTheRoutinesName)
{
    // The span passed below only points at this value, so it has to be a named variable that
    // outlives the call.
    const Value project(S("00000101"));
    ASSERT_TRUE(routines::registry().call(S("PjVerbr"), std::span<const Value>(&project, 1)));
    // The call does not hand back the form, so it is looked up among the open ones by name. The
    // cast gives null both when none is found and when it is of another type.
    auto* form = dynamic_cast<hours::MaterialForm*>(ui::FormRegistry::instance().find(S("verbruik")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->project, S("00000101"));
    // The two rows are the modules SetUp gave the project.
    EXPECT_EQ(form->modules()->view()->model()->rowCount(), 2);
    form->requestClose();
    test::Driver::settle();
}

// The engine's name becomes the suffix of each test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, Screens, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
