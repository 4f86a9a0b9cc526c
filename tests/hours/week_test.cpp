// A week at the workshop by keys: two workers badge in and out on two projects, one forgets to end a day and
// the office corrects it, material is entered, the week is cumulated, listed and post-calculated.
#include "hours/lists.h"
#include "hours/module.h"
#include "hours/officeforms.h"
#include "hours/printforms.h"
#include "hours/terminalforms.h"

#include "driver.h"
#include "hoursfixture.h"
#include "platform/ui/grid.h"
#include "printing/config.h"
#include "schema/articles.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using orv::schema::f_rgpx;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QPushButton* button(QWidget& form, const QString& nameOrText)
{
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->objectName() == nameOrText || b->text().remove(QLatin1Char('&')) == nameOrText)
            return b;
    return nullptr;
}

// Presses a button from the keyboard: the focus on it, then the space bar.
void press(QWidget& form, const QString& nameOrText)
{
    QPushButton* b = button(form, nameOrText);
    ASSERT_NE(b, nullptr) << nameOrText.toStdString();
    ASSERT_TRUE(b->isEnabled()) << nameOrText.toStdString();
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, Qt::Key_Space);
}

class Week : public test::HoursTest {
protected:
    void SetUp() override
    {
        HoursTest::SetUp();
        dossier->db->updateAll();
        hours::registerForms();
        worker(S("JAN"), S("JANSSENS JAN"), S("000101"), "32.50");
        worker(S("PIET"), S("PEETERS PIET"), S("000102"), "28.00");
        project(S("00000101"), S("Keuken"), 2, S("VDB"));
        project(S("00000102"), S("Badkamer"), 2, S("MAES"));
        module(S("00000101"), S("000020"), S("Afbraak"));
        module(S("00000101"), S("000040"), S("Elektriciteit"));
        auto& gr = s().select(schema::f_grpx);
        gr.append();
        gr.set(schema::f_grpx.gr_cod, S("ELE"));
        gr.set(schema::f_grpx.gr_oms, S("Elektriciteit"));
        auto& ar = s().select(schema::f_arpx);
        for (const auto& [code, name, price] :
             {std::tuple {"KABEL3G", "Kabel 3G2,5", "1.85"}, std::tuple {"DOOS", "Inbouwdoos", "12.40"}}) {
            ar.append();
            ar.set(schema::f_arpx.ar_grc, S("ELE"));
            ar.set(schema::f_arpx.ar_cod, S(code));
            ar.set(schema::f_arpx.ar_omn, S(name));
            ar.set(schema::f_arpx.ar_akp, Decimal::of(price));
        }
    }

    // A badge presented at the terminal at a time of a day of the week; `steps` are the worker's keys on the
    // registration screen, `chooser` those on the module chooser.
    void badge(const char* time, int day, const char* code, const std::function<void(QWidget&)>& steps,
               const std::function<void(QWidget&)>& chooser = {})
    {
        at(time, day);
        test::ModalScript script([&](ui::FormWindow& f) {
            if (f.name() == QLatin1String("pjregmd"))
                chooser(f);
            else
                steps(f);
        });
        ui::FormRegistry::instance().openModal(QStringLiteral("regpj"), {Value(QString::fromLatin1(code))});
    }
};

TEST_P(Week, TwoWorkersOnTwoProjectsAreCumulatedListedAndPostCalculated)
{
    test::Driver drive;
    for (int day = 0; day < 5; ++day) {
        // Jan starts on the kitchen's wiring, Piet on the bathroom.
        badge(
            "07:30", day, "101", [](QWidget& f) { press(f, S("Keuken/VDB")); },
            [](QWidget& f) { press(f, S("Elektriciteit")); });
        badge("07:45", day, "102", [](QWidget& f) { press(f, S("Badkamer/MAES")); });
        // At noon Jan stops the kitchen and goes to the bathroom.
        badge("12:00", day, "101", [](QWidget& f) {
            press(f, S("Command1"));
            press(f, S("Badkamer/MAES"));
            press(f, S("OK"));
        });
        badge("16:30", day, "101", [](QWidget& f) { press(f, S("Eindregistratie")); });
        if (day != 2) // on Wednesday Piet forgets to end his day
            badge("16:15", day, "102", [](QWidget& f) { press(f, S("Eindregistratie")); });
    }
    // A second open project is refused while one is open.
    badge("08:00", 7, "102", [&](QWidget& f) {
        press(f, S("Badkamer/MAES"));
        press(f, S("Keuken/VDB"));
        EXPECT_EQ(ui::currentNotice(), S("Er mogen maximaal 1 project(en) openstaan !!"));
        press(f, S("Command1"));
        press(f, S("OK"));
    });

    // The office finds Wednesday's open bathroom registration of Piet and types its end and pause.
    {
        hours::ConsultationForm form;
        ASSERT_TRUE(form.start());
        test::Driver::activate(form);
        drive.click(form, S("project"));
        drive.type(form, S("102"));
        drive.key(form, Qt::Key_Tab);
        QTableView* view = form.grid()->view();
        int open = -1;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 2).data().toString() == S("PIET")
                && view->model()->index(r, 4).data().toString().isEmpty())
                open = r;
        ASSERT_GE(open, 0);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(open, 4));
        QTest::keyClick(view, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), S("16:15"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        view->setCurrentIndex(view->model()->index(open, 5));
        QTest::keyClick(view, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), S("00:30"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        form.requestClose();
    }
    int open = 0;
    for (const auto& r : rows(f_rgpx))
        if (!r[f_rgpx.rg_pj].isEmpty() && r[f_rgpx.rg_ew].isEmpty())
            ++open;
    EXPECT_EQ(open, 0);

    // Material on the kitchen's wiring: two lines, one with "Nieuwe Lijn", one with OK.
    {
        hours::MaterialForm form;
        form.parameters = {Value(S("00000101"))};
        ASSERT_TRUE(form.start());
        test::Driver::activate(form);
        form.modules()->view()->setFocus();
        QTest::keyClick(form.modules()->view(), Qt::Key_Down);
        test::ModalScript script([&](ui::FormWindow& f) {
            auto line = [&](const char* article, const char* quantity) {
                drive.click(f, S("groep"));
                drive.key(f, Qt::Key_Down);
                drive.key(f, Qt::Key_Tab);
                drive.type(f, S(article));
                drive.key(f, Qt::Key_Tab);
                EXPECT_EQ(drive.focused(f), S("aantal"));
                drive.type(f, S(quantity));
                drive.key(f, Qt::Key_Tab);
            };
            line("DOOS", "3");
            press(f, S("Nieuwe Lijn"));
            line("KABEL3G", "10");
            press(f, S("ok"));
        });
        QTest::mouseClick(button(form, S("nieuw")), Qt::LeftButton);
        EXPECT_EQ(form.lines()->view()->model()->rowCount(), 2);
        form.requestClose();
    }

    // The week is cumulated up to Friday.
    {
        hours::CumulationForm form;
        ASSERT_TRUE(form.start());
        test::Driver::activate(form);
        drive.click(form, S("datum"));
        drive.type(form, monday().addDays(4).toString(S("dd/MM/yyyy")));
        drive.key(form, Qt::Key_Tab);
        press(form, S("ok"));
    }
    std::map<QString, std::pair<QString, Decimal>> sums;
    for (const auto& r : rows(f_rgpx))
        if (r[f_rgpx.rg_cumm] == S("J"))
            sums[r[f_rgpx.rg_pj] + S("/") + r[f_rgpx.rg_mod] + S("/") + r[f_rgpx.rg_wkn]]
                = {r[f_rgpx.rg_werktijd], r[f_rgpx.rg_kpu]};
    ASSERT_EQ(sums.size(), 3U);
    EXPECT_EQ(sums[S("00000101/000040/JAN")].first, S("22:30")); // 5 x 07:30-12:00
    EXPECT_EQ(sums[S("00000102//JAN")].first, S("22:30")); // 5 x 12:00-16:30
    EXPECT_EQ(sums[S("00000102//PIET")].first, S("40:00")); // 5 x 07:45-16:15 less the pause
    EXPECT_EQ(sums[S("00000102//PIET")].second, Decimal::of("28.00"));

    // The post-calculation of the kitchen: material 3 x 12.40 + 10 x 1.85, hours 22:30 at 32.50.
    auto nac = hours::postCalculation(s(), S("00000101"));
    Decimal material, cost;
    qint64 minutes = 0;
    for (nac->goTop(); !nac->eof(); nac->skip()) {
        if (nac->value(S("nc_code")).text() == S("M"))
            material += nac->value(S("nc_aant")).number() * nac->value(S("nc_kp")).number();
        else {
            minutes += nac->value(S("nc_tijd")).number().toInt();
            cost += (nac->value(S("nc_tijd")).number() * nac->value(S("nc_kp")).number() / 60).round(2);
        }
    }
    EXPECT_EQ(material, Decimal::of("55.70"));
    EXPECT_EQ(minutes, 1350);
    EXPECT_EQ(cost, Decimal::of("731.25"));

    // Printed: the post-calculation and the hours list of the week.
    QTemporaryDir dir;
    printing::config().layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
    QString target;
    printing::config().chooseFile = [&](const QString&, const QString&) { return target; };
    auto print = [&](printing::PrintForm& form, const QString& file) {
        target = dir.filePath(file);
        form.sluiten = false;
        form.output_type = printing::FileOutput;
        form.sel_outputtype = QStringLiteral("PDF");
        form.sel_outputdestination = QStringLiteral("B");
        drive.expectMessage(QStringLiteral("Bestand aangemaakt"));
        press(form, S("Command1"));
        drive.verifyMessages();
        return pdfText(target + S(".pdf"));
    };
    {
        hours::ProjectPrint form;
        form.parameters = {Value(S("00000101"))};
        ASSERT_TRUE(form.start());
        test::Driver::activate(form);
        const QString page = print(form, S("nac"));
        EXPECT_TRUE(page.contains(S("NACALCULATIE"))) << page.toStdString();
        EXPECT_TRUE(page.contains(S("786,95"))) << page.toStdString();
        EXPECT_TRUE(page.contains(S("22:30")));
    }
    {
        hours::HoursPrint form;
        ASSERT_TRUE(form.start());
        test::Driver::activate(form);
        drive.click(form, S("pv_prdatvan"));
        drive.type(form, monday().toString(S("dd/MM/yyyy")));
        drive.key(form, Qt::Key_Tab);
        drive.type(form, monday().addDays(4).toString(S("dd/MM/yyyy")));
        drive.key(form, Qt::Key_Tab);
        EXPECT_EQ(form.pv_uren, QString()); // left empty, it stays empty
        drive.click(form, S("pv_uren"));
        drive.type(form, S("00o38u00")); // hours and minutes only: the letters are not taken
        drive.key(form, Qt::Key_Tab);
        EXPECT_EQ(form.pv_uren, S("0038:00"));
        const QString page = print(form, S("uren"));
        EXPECT_TRUE(page.contains(S("JANSSENS JAN"))) << page.toStdString();
        EXPECT_TRUE(page.contains(S("42:30"))) << page.toStdString(); // 5 x 08:30
        EXPECT_TRUE(page.contains(S("32:00"))) << page.toStdString(); // 4 x 08:00, Wednesday left open
    }
    printing::config().chooseFile = {};
}

INSTANTIATE_TEST_SUITE_P(Engines, Week, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
