// What the pages do beyond holding fields: the turnover of five years, the codes and the writing of
// delivery addresses, and the online check of the VAT number.
#include "fixture.h"

#include "framework/detailgrid.h"
#include "platform/ui/grid.h"
#include "routines/host.h"
#include "routines/vatservice.h"
#include "schema/bookkeeping.h"
#include "schema/logs.h"
#include "session/sysvar.h"

#include <QLabel>

using namespace orv;
using orv::masterdata::customers::CustomerForm;
using schema::klpx;

namespace {

// Drives the customer form the way a user does and compares what it shows or stores with rows in
// the database. Each test puts its data in first, opens the form, goes to customer 000007 and then
// works by page, key or click. A message is announced to the driver before the key or click that
// raises it, and verifyMessages() closes the account afterwards. The two helpers serve the
// turnover test: one writes sales journal rows, the other reads the labels that show the sums.
class CustomerPages : public test::CustomerDossier {
protected:
    // The book year is taken from the date, so the two cannot disagree: 2024-06-01 goes to 2024.
    // Customer and type have defaults; a test overrides one of them to make a row that the
    // turnover must leave out.
    void journal(const char* date, const char* kind, const char* amount, const char* customer = "000007",
                 const char* type = "V")
    {
        const QDate d = QDate::fromString(QString::fromLatin1(date), Qt::ISODate);
        data::Record r(schema::hipx);
        r.set(schema::hipx.hi_bkj, Decimal(d.year()));
        r.set(schema::hipx.hi_cde, QStringLiteral("K"));
        r.set(schema::hipx.hi_drk, QString::fromLatin1(customer));
        r.set(schema::hipx.hi_typ, QString::fromLatin1(type));
        r.set(schema::hipx.hi_dok, QString::fromLatin1(kind));
        r.set(schema::hipx.hi_dat, d);
        r.set(schema::hipx.hi_zcf, Decimal::of(amount));
        db->insertRow(schema::hipx, r);
    }
    // Labels are found by object name, omzet_row_column, with rows counted from 1 and columns from
    // 0. A missing label gives "?", so the comparison fails instead of dereferencing null.
    static QString cell(CustomerForm& f, int row, int column)
    {
        auto* l = f.findChild<QLabel*>(QStringLiteral("omzet_%1_%2").arg(row).arg(column));
        return l ? l->text() : QStringLiteral("?");
    }
};

TEST_P(CustomerPages, TurnoverOfFiveCalendarYearsFromTheSalesJournal)
{
    customer("000007", "ACME");
    // Only 2025 and 2026 get a row with pe_euro set. 2024 gets none, and its amount is expected to
    // be converted.
    for (int year : {2025, 2026}) {
        data::Record p(schema::pepx);
        p.set(schema::pepx.pe_bkj, Decimal(year));
        p.set(schema::pepx.pe_per, Decimal(1));
        p.set(schema::pepx.pe_euro, true);
        db->insertRow(schema::pepx, p);
    }
    journal("2026-02-01", "F", "1000.00");
    journal("2026-02-10", "K", "-100.00");
    journal("2026-02-11", "F", "555.00", "000008"); // another customer
    journal("2026-02-12", "F", "777.00", "000007", "F"); // a financial row
    journal("2025-06-01", "K", "-50.00"); // credit notes without invoices
    journal("2024-06-01", "F", "403.40"); // a book year kept in francs
    auto f = open();
    f->goTo(QStringLiteral("000007"));
    EXPECT_EQ(cell(*f, 1, 0), QStringLiteral("Omzet huidig jaar")) << "until the page is shown";
    page(*f, "Page11");
    // 1000.00 invoiced less 100.00 credited is 900,00, and the credit is 10,00 percent of the
    // invoices. The 555.00 and 777.00 would swell these sums if customer or type were not
    // filtered.
    const QStringList year2026 = {cell(*f, 1, 0), cell(*f, 1, 1), cell(*f, 1, 2), cell(*f, 1, 3), cell(*f, 1, 4)};
    EXPECT_EQ(year2026, (QStringList {"2026", "900,00", "1.000,00", "-100,00", "10,00"}));
    // 2025 has 50.00 credited and no invoices to divide it by; the percentage is then 100,00.
    EXPECT_EQ(cell(*f, 2, 4), QStringLiteral("100,00"));
    EXPECT_EQ(cell(*f, 3, 1), QStringLiteral("10,00")) << "francs at 40.3399";
    // Row 5 lies four years before row 1: 2026 - 4 = 2022. A year without journal rows shows
    // zeros, also as its percentage.
    EXPECT_EQ(cell(*f, 5, 0), QStringLiteral("2022"));
    EXPECT_EQ(cell(*f, 5, 1), QStringLiteral("0,00"));
    EXPECT_EQ(cell(*f, 5, 4), QStringLiteral("0,00"));
}

TEST_P(CustomerPages, DeliveryAddressesTakeCodesInStepsOfTwentyAndWriteOnlyWhatChanged)
{
    customer("000007", "ACME");
    auto f = open();
    f->goTo(QStringLiteral("000007"));
    drive.key(*f, Qt::Key_F6);
    drive.key(*f, Qt::Key_L, Qt::AltModifier);
    for (const char* name : {"Magazijn", "Winkel"}) {
        // Adds a line; the name is typed first and Tab leads on to the street.
        drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
        drive.type(*f, QString::fromLatin1(name));
        drive.key(*f, Qt::Key_Tab);
        drive.type(*f, QStringLiteral("Straat"));
        drive.key(*f, Qt::Key_Tab);
    }
    // The second is deleted again: the next address takes its code.
    drive.expectMessage("Wilt u zeker deze detaillijn schrappen", ui::AnswerYes);
    // Deletes Winkel, the current line, which leaves 000020 as the highest code. Depot therefore
    // gets 20 + 20 = 000040.
    drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    drive.type(*f, QStringLiteral("Depot"));
    drive.key(*f, Qt::Key_Tab);
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    // Reads the stored rows rather than the grid. Trimming and sorting keep padding and row order
    // out of the comparison.
    auto codes = [this] {
        QStringList out;
        for (const auto& r : rows(schema::f_kapx, "ka_ref", QStringLiteral("000007")))
            out << r[schema::f_kapx.ka_cod] + QLatin1Char(' ') + r[schema::f_kapx.ka_nam].trimmed();
        out.sort();
        return out;
    };
    EXPECT_EQ(codes(), (QStringList {"000020 Magazijn", "000040 Depot"}));

    // Another workstation changes the street; the form changes only the phone, and writes only that.
    {
        // A second session on the same database stands for the other workstation. The block ends
        // it before the form goes on.
        data::DataSession other(db);
        auto& a = other.select(schema::f_kapx);
        a.setBuffering(data::Buffering::None);
        for (a.goTop(); !a.eof(); a.skip())
            if (a.current()[schema::f_kapx.ka_cod] == QLatin1String("000020"))
                a.setValue(schema::f_kapx.ka_str.index, Value(QStringLiteral("Nieuwe straat")));
    }
    drive.key(*f, Qt::Key_F6);
    drive.key(*f, Qt::Key_L, Qt::AltModifier);
    drive.click(*f, QStringLiteral("ka_tel"));
    drive.type(*f, QStringLiteral("011 22 33 44"));
    drive.key(*f, Qt::Key_Tab);
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    // A save that wrote back the whole address as first entered would bring "Straat" back here.
    for (const auto& r : rows(schema::f_kapx, "ka_ref", QStringLiteral("000007")))
        if (r[schema::f_kapx.ka_cod] == QLatin1String("000020")) {
            EXPECT_EQ(r[schema::f_kapx.ka_tel].trimmed(), QStringLiteral("011 22 33 44"));
            EXPECT_EQ(r[schema::f_kapx.ka_str].trimmed(), QStringLiteral("Nieuwe straat"));
        }
}

TEST_P(CustomerPages, TheOnlineCheckStoresItsAnswerOnlyWhileEditing)
{
    session::sysvar().set(session::sv.optie_vatservice, true);
    session::sysvar().set(session::sv.optie_vatservice_log, true);
    routines::host().setting = [](const QString& name) { return session::sysvar().value(name); };
    // A fixed answer takes the place of the online service, so the result does not depend on a
    // network.
    routines::setVatAsker([](const QString&, const QString&) {
        net::VatCheck c;
        c.status = net::VatCheck::Valid;
        c.name = QStringLiteral("ACME NV");
        return c;
    });
    customer("000007", "ACME");
    auto f = open();
    f->goTo(QStringLiteral("000007"));
    // No check has been made yet, so the log has nothing to show.
    drive.expectMessage("Geen gegevens gevonden");
    drive.click(*f, QStringLiteral("btnVatLog"));
    drive.verifyMessages();

    f->record().set(klpx.kl_nbtw, QStringLiteral("0417497106"));
    drive.expectMessage("Ondernemingsnummer klant is geldig");
    drive.click(*f, QStringLiteral("btnVatService"));
    drive.verifyMessages();
    EXPECT_EQ(f->record()[klpx.kl_rvn2], Decimal(0)) << "browsing: shown, not stored";

    // From here the form is editing: the same click now puts its answer in the record, and
    // PageDown saves it.
    drive.key(*f, Qt::Key_F6);
    f->record().set(klpx.kl_nbtw, QStringLiteral("0417497106"));
    drive.expectMessage("Ondernemingsnummer klant is geldig");
    drive.click(*f, QStringLiteral("btnVatService"));
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    const auto stored = rows(klpx, "kl_cod", QStringLiteral("000007"));
    EXPECT_EQ(stored[0][klpx.kl_rvn2], Decimal(2));
    EXPECT_EQ(stored[0][klpx.kl_rvdat2], QDate(2026, 3, 2));
    // The check made while browsing counts too: it leaves the record alone but still writes its
    // log row.
    EXPECT_EQ(rows(schema::log_controle_btwnummers, "lcb_klant", QStringLiteral("000007")).size(), 2u)
        << "both checks are logged";
    // Both hooks outlive the test, so they are emptied for the tests that follow.
    routines::setVatAsker({});
    routines::host().setting = {};
}

INSTANTIATE_TEST_SUITE_P(Sqlite, CustomerPages, ::testing::Values(std::string("sqlite")));

} // namespace
