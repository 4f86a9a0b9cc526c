// The work of one step to the next customer, held to a bound so that it cannot creep back: the statements
// the step sends to the database and the paint events of the form's widgets, with the first page, the sales
// history or the turnover in front. The history is read only while its page is in front, and then for
// the customer shown.
#include "fixture.h"

#include "platform/data/connection.h"
#include "platform/ui/control.h"
#include "platform/ui/grid.h"
#include "routines/register.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "session/app.h"

#include <QLabel>

using namespace orv;
using masterdata::customers::CustomerForm;

namespace {

class RecordStep : public test::CustomerDossier {
protected:
    static constexpr int kCustomers = 12;

    void SetUp() override
    {
        CustomerDossier::SetUp();
        // The rights as the program asks them.
        session::app().perUser = [](const QString& key, bool edit) { return routines::perCurrentUser(key, edit); };
        // Each customer three invoiced lines of its own price.
        for (int c = 1; c <= kCustomers; ++c) {
            const QByteArray code = QByteArray::number(c).rightJustified(6, '0');
            customer(code.constData(), QByteArray("KLANT ").append(code).constData());
            for (int l = 1; l <= 3; ++l)
                history(QString::fromLatin1(code), c * 10 + l, QString::number(c));
            data::Record contact(schema::f_kppx);
            contact.set(schema::f_kppx.kp_ref, QString::fromLatin1(code));
            contact.set(schema::f_kppx.kp_cod, QStringLiteral("000020"));
            contact.set(schema::f_kppx.kp_nam, QStringLiteral("Contact ") + QString::fromLatin1(code));
            db->insertRow(schema::f_kppx, contact);
        }
    }

    void history(const QString& customer, int number, const QString& price)
    {
        const auto& h = schema::f_fhpx;
        const QString nr = QString::number(number).rightJustified(8, QLatin1Char('0'));
        data::Record r(h);
        r.set(h.fh_dok, QStringLiteral("F"));
        r.set(h.fh_nrf, nr);
        r.set(h.fh_klt, customer);
        r.set(h.fh_dat, QDate(2026, 1, 1).addDays(number));
        r.set(h.fh_art, QStringLiteral("ART"));
        r.set(h.fh_oms, QStringLiteral("Artikel"));
        r.set(h.fh_aan, Decimal(1));
        r.set(h.fh_bedbf, Decimal::of(price.toStdString()));
        db->insertRow(h, r);
        const auto& hh = schema::f_fhhpx;
        data::Record head(hh);
        head.set(hh.fhh_doc, QStringLiteral("F"));
        head.set(hh.fhh_nr, nr);
        head.set(hh.fhh_klt, customer);
        head.set(hh.fhh_dat, QDate(2026, 1, 1).addDays(number));
        db->insertRow(hh, head);
    }

    struct Work {
        double statements = 0;
        double paints = 0;
        double refreshes = 0; // of controls that had anything to show again
    };

    // The mean work of `steps` steps to the next customer, each with the events that follow it.
    Work next(CustomerForm& f, int steps)
    {
        test::Paints paints(f);
        const qint64 before = db->connection().activity.statements;
        const qint64 refreshes = ui::Control::appliedRefreshes;
        for (int i = 0; i < steps; ++i) {
            f.nvgonext();
            test::Driver::settle();
        }
        return {double(db->connection().activity.statements - before) / steps, double(paints.count) / steps,
                double(ui::Control::appliedRefreshes - refreshes) / steps};
    }

    // The contacts the contacts page shows.
    static QStringList contacts(CustomerForm& f)
    {
        auto* g = f.findChild<ui::Grid*>(QStringLiteral("vwkpersoon_grid"));
        return g ? g->visibleTexts() : QStringList {QStringLiteral("<no grid>")};
    }

    static QString total(CustomerForm& f)
    {
        auto* l = f.findChild<QLabel*>(QStringLiteral("lblTotaal"));
        return l ? l->text() : QString();
    }
};

TEST_P(RecordStep, AStepToTheNextCustomerStaysWithinItsStatementsAndPaints)
{
    CustomerForm::Switches switches;
    switches.showTabHistoriek = true;
    auto f = open(switches);
    f->nvgofirst();
    test::Driver::settle();
    next(*f, 1); // what is read once, the first time

    const Work front = next(*f, 4);
    EXPECT_LE(front.statements, 5) << "statements a step, first page in front";
    EXPECT_LE(front.paints, 10) << "paint events a step, first page in front";
    // Only the controls whose value differs from the customer before show it again (126 when each did).
    EXPECT_LE(front.refreshes, 8) << "controls refreshed a step";
    RecordProperty("refreshes_front", QString::number(front.refreshes).toStdString());
    EXPECT_EQ(total(*f), QStringLiteral("Totaal: 0,00")) << "the hidden history was not read";
    // The contacts behind their hidden page are read when it comes to the front, for the customer shown.
    page(*f, "kontakt");
    test::Driver::settle();
    EXPECT_EQ(contacts(*f), (QStringList {QStringLiteral("Contact ") + f->code()}));
    page(*f, "Page1");

    // The history page shows the lines of the customer in front, also after steps made behind it.
    page(*f, "Page12");
    test::Driver::settle();
    EXPECT_EQ(f->code(), QStringLiteral("000006"));
    EXPECT_EQ(total(*f), QStringLiteral("Totaal: 18,00"));
    const Work history = next(*f, 4);
    EXPECT_EQ(f->code(), QStringLiteral("000010"));
    EXPECT_EQ(total(*f), QStringLiteral("Totaal: 30,00"));
    // The grid shows this customer's invoices, not those of a customer before.
    auto* grid = f->findChild<ui::Grid*>(QStringLiteral("grdHistoriek"));
    ASSERT_TRUE(grid);
    const QString shown = grid->visibleTexts().join(u'|');
    EXPECT_TRUE(shown.contains(QStringLiteral("00000103"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("00000093"))) << shown.toStdString();
    EXPECT_LE(history.statements, front.statements + 2) << "the history costs its own few statements";
    EXPECT_LE(history.paints, 10) << "paint events a step, history in front";
    // An edit reads the contacts at once, their page hidden or not: what is stored is this customer's.
    f->nvgonext(); // behind the history page
    ASSERT_TRUE(f->nvedit());
    page(*f, "kontakt");
    EXPECT_EQ(contacts(*f), (QStringList {QStringLiteral("Contact ") + f->code()}));
    f->nvundo(false);

    // The turnover of five years is one statement.
    page(*f, "Page11");
    test::Driver::settle();
    const Work turnover = next(*f, 1);
    EXPECT_LE(turnover.statements, front.statements + 1) << "statements a step, turnover in front";
    RecordProperty("statements_turnover", QString::number(turnover.statements).toStdString());
    RecordProperty("statements_front", QString::number(front.statements).toStdString());
    RecordProperty("paints_front", QString::number(front.paints).toStdString());
    RecordProperty("statements_history", QString::number(history.statements).toStdString());
    RecordProperty("paints_history", QString::number(history.paints).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordStep, ::testing::ValuesIn(test::customerEngines()));

} // namespace
