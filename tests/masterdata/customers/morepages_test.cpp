// The customer's visits, special prices, opening hours, log, bank data, identity card and sales history.
#include "fixture.h"

#include "controls/logfiles.h"
#include "framework/detailgrid.h"
#include "framework/idcard.h"
#include "masterdata/customers/history.h"
#include "masterdata/customers/hours.h"
#include "masterdata/customers/logprint.h"
#include "platform/data/cursor.h"
#include "platform/ui/grid.h"
#include "printing/config.h"
#include "routines/host.h"
#include "schema/articles.h"
#include "schema/sales.h"
#include "session/codelists.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>

// Exercises the less common pages of the customer form, with the functions behind them, and the
// printed customer log. Most tests insert rows straight into the tables, work on the form by keys
// and clicks, save with PageDown and read the rows back. Optional pages come with switches or
// settings that have to be in place before the form is opened. Several tests replace process-wide
// hooks or settings, such as the card readers and the kinds of log line, and put them back at
// their end. Dates and file names rest on the fixture's fixed clock.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// googletest finds PrintTo by the namespace of its argument, so both overloads stand in the
// namespace Qt was built with. Elsewhere it would miss them and fall back on its generic output.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}
QT_END_NAMESPACE

using namespace orv;
using namespace orv::masterdata::customers;
using schema::klpx;

namespace {

// The hours are one text of 7 days x 4 times x 5 characters = 140. A time starts at ((day - 1) x 4
// + time - 1) x 5, with day and time counted from 1 and Monday as day 1.
TEST(OpeningHours, PositionsBlanksAndTheOrderOfTimes)
{
    QString packed(140, QLatin1Char(' '));
    packed.replace(0, 5, QStringLiteral("08:00"));
    packed.replace(25, 5, QStringLiteral("00:00")); // Tuesday's first closing
    packed.replace(135, 5, QStringLiteral("22:30")); // Sunday's second closing
    EXPECT_EQ(openingTime(packed, 1, 1), QStringLiteral("08:00"));
    // Day 2, time 2 starts at (4 + 1) x 5 = 25, where 00:00 stands. It counts as not filled in.
    EXPECT_EQ(openingTime(packed, 2, 2), QString()) << "00:00 reads as empty";
    EXPECT_EQ(openingTime(packed, 7, 4), QStringLiteral("22:30"));
    // An empty field is shorter than any place asked for and reads as no time.
    EXPECT_EQ(openingTime(QString(), 3, 3), QString());

    // The array counts from 0 in the same order, so index 27 is the last time of Sunday and lands
    // at 27 x 5 = 135.
    std::array<QString, 28> times;
    times[0] = QStringLiteral("08:00");
    times[3] = QStringLiteral("18:00");
    times[27] = QStringLiteral("22:30:00"); // cut to five
    const QString out = packOpeningHours(times);
    ASSERT_EQ(out.size(), 140);
    EXPECT_EQ(out.mid(0, 5), QStringLiteral("08:00"));
    EXPECT_EQ(out.mid(15, 5), QStringLiteral("18:00"));
    EXPECT_EQ(out.mid(135, 5), QStringLiteral("22:30"));
    // Times 2 and 3 are empty and still take their ten places as blanks; otherwise the later times
    // would shift.
    EXPECT_EQ(out.mid(5, 10), QString(10, QLatin1Char(' ')));

    struct Case {
        int time;
        QStringList day; // times 1 to 4
        const char* message;
    };
    // The number is the time just entered, checked against the one before it. Equal times pass. A
    // closing time of 00:00 counts as the start of the day, so it is before 08:00. With time 3
    // empty, time 4 is compared with nothing, and 10:00 passes although the first period closes at
    // 12:00. Time 1 has nothing before it, so 23:00 passes with a closing at 01:00.
    const Case cases[] = {
        {2, {"12:00", "11:00", "", ""}, "Einduur is kleiner dan beginuur"},
        {2, {"12:00", "12:00", "", ""}, ""},
        {2, {"08:00", "00:00", "", ""}, "Einduur is kleiner dan beginuur"},
        {3, {"08:00", "12:00", "11:30", ""}, "Beginuur is kleiner dan einduur 1st tijdsdeel"},
        {3, {"08:00", "12:00", "", ""}, ""},
        {4, {"08:00", "12:00", "", "10:00"}, ""},
        {4, {"08:00", "12:00", "13:00", "12:59"}, "Einduur is kleiner dan beginuur"},
        {1, {"23:00", "01:00", "", ""}, ""},
    };
    for (const Case& c : cases)
        for (int day : {1, 6}) {
            // Other days answer 23:59. A check that read the wrong day would give another message
            // than expected.
            const QString m = openingOrderMessage(
                day, c.time, [&](int d, int t) { return d == day ? c.day.value(t - 1) : QStringLiteral("23:59"); });
            EXPECT_EQ(m, QString::fromLatin1(c.message)) << c.time << " " << c.day.join(QLatin1Char(' ')).toStdString();
        }
}

class MorePages : public test::CustomerDossier {
protected:
    // Sets the customer's packed opening hours, making the customer when it is not there.
    void hours(const char* code, const char* packed)
    {
        data::DataSession s(db);
        auto& a = s.select(klpx);
        // Stored at once, as no save follows.
        a.setBuffering(data::Buffering::None);
        a.setOrder(klpx.code);
        // The second seek is needed because customer() inserts the row outside this session's
        // area, and setValue() writes to the current record.
        if (!a.seek(QString::fromLatin1(code), true)) {
            customer(code, "ACME");
            a.seek(QString::fromLatin1(code), true);
        }
        a.setValue(klpx.kl_openingsuren.index, Value(QString::fromLatin1(packed)));
    }
    // Switches for the optional pages. The visits page is not among them; it follows a system
    // setting.
    CustomerForm::Switches all()
    {
        CustomerForm::Switches s;
        s.showTabSpecialePrijzen = true;
        s.openingsurenDetail = true;
        s.showTabHistoriek = true;
        s.showTabBestanden = true;
        return s;
    }
    // Writes a document line and a head with the same kind, number and date, for customer 000007.
    // Amounts come in as text and go into Decimal, so 1.80 is exactly 1.80. Each call inserts a
    // head of its own, so a document number is used for one line.
    void history(const char* doc, const char* nr, const char* date, const char* article, const char* text,
                 const char* qty, const char* unit, const char* price, const char* discount = "0")
    {
        const auto& h = schema::f_fhpx;
        data::Record r(h);
        r.set(h.fh_dok, QString::fromLatin1(doc));
        r.set(h.fh_nrf, QString::fromLatin1(nr));
        r.set(h.fh_klt, QStringLiteral("000007"));
        r.set(h.fh_dat, QDate::fromString(QString::fromLatin1(date), Qt::ISODate));
        r.set(h.fh_art, QString::fromLatin1(article));
        r.set(h.fh_oms, QString::fromLatin1(text));
        r.set(h.fh_aan, Decimal::of(qty));
        r.set(h.fh_ehc, QString::fromLatin1(unit));
        r.set(h.fh_bedbf, Decimal::of(price));
        r.set(h.fh_kor, Decimal::of(discount));
        db->insertRow(h, r);
        const auto& hh = schema::f_fhhpx;
        data::Record head(hh);
        head.set(hh.fhh_doc, QString::fromLatin1(doc));
        head.set(hh.fhh_nr, QString::fromLatin1(nr));
        head.set(hh.fhh_klt, QStringLiteral("000007"));
        head.set(hh.fhh_dat, QDate::fromString(QString::fromLatin1(date), Qt::ISODate));
        db->insertRow(hh, head);
    }
};

TEST_P(MorePages, OpeningHoursAreTypedCheckedAndPackedAtTheirPlaces)
{
    // Twenty blanks put 00:00 at the first time of Tuesday, (4 + 0) x 5 = 20.
    hours("000007", "                    00:00");
    auto f = open(all());
    f->goTo(QStringLiteral("000007"));
    page(*f, "Page9");
    // The colon belongs to the input mask and is there in an empty field too, so it is taken out
    // before the comparison.
    EXPECT_EQ(drive.text(*f, QStringLiteral("tbxDag2Uur1")).remove(QLatin1Char(':')).trimmed(), QString());
    drive.key(*f, Qt::Key_F6);
    // F6 puts the focus in the lookup name, so the page has to be chosen again.
    page(*f, "Page9");
    drive.click(*f, QStringLiteral("tbxDag1Uur1"));
    drive.type(*f, QStringLiteral("1200"));
    drive.key(*f, Qt::Key_Tab);
    // 11:00 is before the opening at 12:00, so Tab does not leave the field.
    drive.type(*f, QStringLiteral("1100"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("tbxDag1Uur2")) << "a closing time before its opening time";
    // Home goes back to the start of the mask, so that the new time is typed over the refused one.
    drive.key(*f, Qt::Key_Home);
    drive.type(*f, QStringLiteral("1800"));
    drive.key(*f, Qt::Key_Tab);
    // 17:30 is before the first closing at 18:00; 19:00 is accepted next.
    drive.type(*f, QStringLiteral("1730"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("tbxDag1Uur3")) << "the second period opens before the first closes";
    drive.key(*f, Qt::Key_Home);
    drive.type(*f, QStringLiteral("1900"));
    drive.key(*f, Qt::Key_Tab);
    drive.type(*f, QStringLiteral("2100"));
    drive.key(*f, Qt::Key_Tab);
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    const QString stored = rows(klpx, "kl_cod", QStringLiteral("000007"))[0][klpx.kl_openingsuren];
    // Four times in a row for Monday, and Tuesday's 00:00 has turned into blanks. Both sides are
    // filled to 140 so that trailing blanks make no difference.
    EXPECT_EQ(stored.leftJustified(140, QLatin1Char(' ')),
              QStringLiteral("12:0018:0019:0021:00").leftJustified(140, QLatin1Char(' ')));

    // Without the page the field is written as it was loaded.
    f.reset();
    // 08:00 is put at character 3, across the border between two times. Unpacking and packing
    // again would move or cut it, so finding it unchanged shows that the field was left alone.
    hours("000007", "   08:00");
    auto plain = open();
    plain->goTo(QStringLiteral("000007"));
    EXPECT_FALSE(plain->page(QStringLiteral("Page9")));
    drive.key(*plain, Qt::Key_F6);
    drive.key(*plain, Qt::Key_PageDown);
    EXPECT_EQ(rows(klpx, "kl_cod", QStringLiteral("000007"))[0][klpx.kl_openingsuren], QStringLiteral("   08:00"));
}

TEST_P(MorePages, VisitsRaiseTheDateOfTheLatestVisitAndNeverLowerIt)
{
    customer("000007", "ACME");
    row(schema::bezoeken, {{"bz_klant", "000007"}, {"bz_det", "000020"}, {"bz_datum", "2026-01-10"}});
    row(schema::agpx, {{"ag_cod", "A1"}, {"ag_naam", "Piet"}});
    {
        auto f = open();
        EXPECT_FALSE(f->page(QStringLiteral("bezoeken"))) << "without the setting";
    }
    // The setting has to be on before the form is made; the form opened above has no visits page.
    session::sysvar().set(session::sv.bezoekopv, true);
    auto f = open();
    f->goTo(QStringLiteral("000007"));
    drive.key(*f, Qt::Key_F6);
    drive.key(*f, Qt::Key_B, Qt::AltModifier);
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    // A new visit starts with today's date, which is 2 March 2026 by the fixed clock.
    EXPECT_EQ(drive.text(*f, QStringLiteral("bz_datum")), QStringLiteral("02/03/26"));
    drive.click(*f, QStringLiteral("bz_van"));
    drive.key(*f, Qt::Key_Home);
    // The part after the point is a number of minutes: 8.3 is three past eight, not half past.
    drive.type(*f, QStringLiteral("8.3"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(*f, QStringLiteral("bz_van")), QStringLiteral("08:03"));
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    // The new visit is later than the one of 10 January, so saving raises the customer's date.
    EXPECT_EQ(rows(klpx, "kl_cod", QStringLiteral("000007"))[0][klpx.kl_bezocht], QDate(2026, 3, 2));
    auto visits = rows(schema::bezoeken, "bz_klant", QStringLiteral("000007"));
    ASSERT_EQ(visits.size(), 2u);

    // Deleting the latest visit leaves the date as it was.
    drive.key(*f, Qt::Key_F6);
    drive.key(*f, Qt::Key_B, Qt::AltModifier);
    auto* lines = static_cast<framework::DetailGrid*>(f->page(QStringLiteral("bezoeken"))->lines());
    // The new visit is the last line. The grid is refreshed after the move so that Ctrl+Delete
    // works on that line.
    lines->controller().lines().goBottom();
    lines->grid()->refreshGrid();
    drive.expectMessage("Wilt u zeker deze detaillijn schrappen", ui::AnswerYes);
    drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(rows(schema::bezoeken, "bz_klant", QStringLiteral("000007")).size(), 1u);
    // The visit left is of 10 January, yet the customer keeps 2 March: a deletion does not
    // recalculate the date.
    EXPECT_EQ(rows(klpx, "kl_cod", QStringLiteral("000007"))[0][klpx.kl_bezocht], QDate(2026, 3, 2));
}

TEST_P(MorePages, SpecialPricesTakeAnArticleOncePerGroupAndAPriceOrADiscount)
{
    customer("000007", "ACME");
    row(schema::f_grpx, {{"gr_cod", "G1"}, {"gr_oms", "Groep een"}});
    row(schema::f_arpx, {{"ar_grc", "G1"}, {"ar_cod", "BOUT"}, {"ar_omn", "Bout M8"}});
    row(schema::f_arpx, {{"ar_grc", "G1"}, {"ar_cod", "MOER"}, {"ar_omn", "Moer M8"}});
    {
        // BOUT already has a price of 12.5 for this customer, which makes it both the duplicate
        // and the priced line of the checks below.
        data::Record p(schema::f_oprpx);
        p.set(schema::f_oprpx.op_klt, QStringLiteral("000007"));
        p.set(schema::f_oprpx.op_grc, QStringLiteral("G1"));
        p.set(schema::f_oprpx.op_art, QStringLiteral("BOUT"));
        p.set(schema::f_oprpx.op_prijs, Decimal::of("12.5"));
        db->insertRow(schema::f_oprpx, p);
    }
    auto f = open(all());
    f->goTo(QStringLiteral("000007"));
    drive.key(*f, Qt::Key_F6);
    page(*f, "speciaal");
    auto* lines = static_cast<framework::DetailGrid*>(f->page(QStringLiteral("speciaal"))->lines());
    EXPECT_FALSE(f->control(QStringLiteral("op_kort"))->editable()) << "a line with a price takes no discount";

    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    // The group is put into the line directly, past its control, so the controls have to be
    // refreshed to show it.
    lines->controller().lines().setValue(QStringLiteral("op_grc"), Value(QStringLiteral("G1")));
    f->refreshControls();
    drive.click(*f, QStringLiteral("op_art"));
    // Typed in small letters and still recognised as the BOUT of group G1. After the message the
    // focus stays on the article.
    drive.type(*f, QStringLiteral("bout"));
    drive.expectMessage("Artikel komt reeds voor");
    drive.key(*f, Qt::Key_Tab);
    drive.verifyMessages();
    EXPECT_EQ(drive.focused(*f), QStringLiteral("op_art"));
    drive.key(*f, Qt::Key_End);
    // Four strokes for the four letters of the refused article.
    for (int i = 0; i < 4; ++i)
        drive.key(*f, Qt::Key_Backspace);
    drive.type(*f, QStringLiteral("moer"));
    drive.key(*f, Qt::Key_Tab);
    drive.click(*f, QStringLiteral("op_kort"));
    drive.type(*f, QStringLiteral("5"));
    drive.key(*f, Qt::Key_Tab);
    // The exclusion works both ways: a line with a discount takes no price.
    EXPECT_FALSE(f->control(QStringLiteral("op_prijs"))->editable());
    // A last line without price, discount or commission is not stored.
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    QStringList stored;
    // A line with a price is stored with discount 0. Sorting makes the comparison independent of
    // the order of the rows.
    for (const auto& r : rows(schema::f_oprpx, "op_klt", QStringLiteral("000007")))
        stored << r[schema::f_oprpx.op_art].trimmed() + QLatin1Char(' ') + r[schema::f_oprpx.op_kort].toString();
    stored.sort();
    EXPECT_EQ(stored, (QStringList {"BOUT 0", "MOER 5"}));
    // The line itself was given no description; the grid shows the one of the article.
    EXPECT_TRUE(lines->grid()->visibleTexts().join(QLatin1Char('\n')).contains(QStringLiteral("Moer M8")));
}

TEST_P(MorePages, TheLogIsKeptAlsoInBookkeepingAndNewLinesTakeTheCodeAfterTheStoredOnes)
{
    customer("000007", "ACME");
    row(schema::klant_log, {{"kl_klant", "000007"}, {"kl_det", "000020"}, {"kl_type", "B"}, {"kl_oms", "Brief"}});
    // Needed only while the form is opened, and put back straight away so that the rest runs in an
    // ordinary session.
    session::app().boek = true;
    auto f = open();
    session::app().boek = false;
    f->goTo(QStringLiteral("000007"));
    page(*f, "logging");
    auto* log = static_cast<controls::LogFiles*>(f->page(QStringLiteral("logging"))->lines());
    EXPECT_EQ(log->controller().lines().count(), 1) << "loaded in bookkeeping too";
    drive.key(*f, Qt::Key_F6);
    page(*f, "logging");
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    // A new line starts as kind F.
    EXPECT_EQ(log->controller().line()[schema::klant_log.kl_type], QStringLiteral("F"));
    drive.click(*f, QStringLiteral("kl_oms"));
    drive.type(*f, QStringLiteral("Gebeld"));
    // Meanwhile another workstation adds the line 000040.
    row(schema::klant_log, {{"kl_klant", "000007"}, {"kl_det", "000040"}, {"kl_type", "I"}, {"kl_oms", "Nota"}});
    // The code is settled at saving. On adding the line the next one would have been 000040, but
    // by now that is stored, so the line gets 000060, one step of 20 further.
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    QStringList codes;
    for (const auto& r : rows(schema::klant_log, "kl_klant", QStringLiteral("000007")))
        codes << r[schema::klant_log.kl_det] + QLatin1Char(' ') + r[schema::klant_log.kl_oms].trimmed();
    codes.sort();
    EXPECT_EQ(codes, (QStringList {"000020 Brief", "000040 Nota", "000060 Gebeld"}));

    // Two files of the same name in the same second keep both.
    const QString source = dir.filePath(QStringLiteral("report.pdf"));
    QFile out(source);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("%PDF");
    out.close();
    // The name gets the date and time of the fixed clock, 2 March 2026 at 09:15:30, so the second
    // file would have the name of the first. It gets _2 behind it.
    log->dropFiles({source, source});
    const QStringList files = QDir(log->folder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList {"report_20260302_091530.pdf", "report_20260302_091530_2.pdf"}));
    EXPECT_TRUE(log->folder().endsWith(QDir::toNativeSeparators(QStringLiteral("Bestanden/Klanten/000007"))));
    // Three lines and one for each dropped file. These are stored at once, without a save of the
    // form.
    EXPECT_EQ(rows(schema::klant_log, "kl_klant", QStringLiteral("000007")).size(), 5u);
    // Only lines that name a file are looked at; the three typed or inserted ones have none.
    for (const auto& r : rows(schema::klant_log, "kl_klant", QStringLiteral("000007")))
        if (!r[schema::klant_log.kl_bestand].trimmed().isEmpty()) {
            EXPECT_EQ(r[schema::klant_log.kl_type], QStringLiteral("D"));
            EXPECT_TRUE(r[schema::klant_log.kl_uur].trimmed().isEmpty()) << "a dropped file's line has no time";
        }
}

TEST_P(MorePages, AnOlderLogWhoseLinesShareACodeIsRenumberedWhenTheDossierIsUpdated)
{
    // A log stored before its line codes were unique.
    db->connection().exec(QStringLiteral("DROP INDEX klant_log__detail"));
    // Gives back the number of the inserted row, which setDeleted() needs further on.
    auto line = [this](const char* customer, const char* code, const char* what) {
        return row(schema::klant_log, {{"kl_klant", customer}, {"kl_det", code}, {"kl_oms", what}});
    };
    line("000007", "000020", "eerste");
    line("000007", "000040", "tweede");
    line("000007", "000020", "derde");
    line("000007", "000020", "vierde");
    line("000009", "000020", "ander");
    // A deleted line with the same code as a live one, to see that renumbering passes it by.
    db->setDeleted(schema::klant_log, line("000007", "000040", "geschrapt"), true);
    // The missing index alone makes the structure out of date. The codes have to be made unique
    // before it can be created again.
    ASSERT_FALSE(db->checkStructure(schema::klant_log).current());
    // The first line with a code keeps it. Customer 000007 has 000040 as its highest, so the
    // second and third line with 000020 become 000060 and 000080. Customer 000009 is numbered
    // apart and keeps its 000020.
    db->updateStructure(schema::klant_log);
    EXPECT_TRUE(db->checkStructure(schema::klant_log).current());
    QStringList lines;
    data::DataSession s(db);
    // Without this the deleted line would not come by in the walk below.
    s.setShowDeleted(true);
    auto& a = s.select(schema::klant_log);
    for (a.goTop(); !a.eof(); a.skip())
        lines << a[schema::klant_log.kl_klant] + QLatin1Char(' ') + a[schema::klant_log.kl_det] + QLatin1Char(' ')
                + a[schema::klant_log.kl_oms].trimmed();
    EXPECT_EQ(lines,
              (QStringList {"000007 000020 eerste", "000007 000040 tweede", "000007 000060 derde",
                            "000007 000080 vierde", "000009 000020 ander", "000007 000040 geschrapt"}))
        << "every line kept; a deleted one keeps its code";
    // 000060 was given out by the renumbering, so a new line with it is refused. The deleted
    // 000040 stands beside a live 000040, so only lines that are not deleted have to be unique.
    EXPECT_THROW(line("000007", "000060", "dubbel"), Error) << "the code is unique from now on";
}

TEST_P(MorePages, ABelgianAccountNumberCompletesIbanBicAndBankFromTheBankCodes)
{
    customer("000007", "ACME");
    // A bank is found by the first three digits of the account number.
    row(schema::bic, {{"bi_nr", "539"}, {"bi_code", "HBKABE22"}, {"bi_bank", "Bank van 539"}});
    auto f = open();
    f->goTo(QStringLiteral("000007"));
    drive.key(*f, Qt::Key_F6);
    page(*f, "Page6");
    drive.click(*f, QStringLiteral("kl_bank_info"));
    // The last two digits are the first ten modulo 97. For 5390075470 that is 34, so 35 is refused
    // and 34 is accepted below.
    drive.type(*f, QStringLiteral("539-0075470-35"));
    drive.expectMessage("Ongeldig rekeningnr");
    drive.key(*f, Qt::Key_Tab);
    drive.verifyMessages();
    drive.key(*f, Qt::Key_End);
    // More strokes than the field has characters; those left over find nothing to delete.
    for (int i = 0; i < 30; ++i)
        drive.key(*f, Qt::Key_Backspace);
    drive.type(*f, QStringLiteral("539-0075470-34"));
    drive.key(*f, Qt::Key_Tab);
    // The IBAN is the same twelve digits behind BE and its own check digits, in groups of four.
    // The BIC and the bank name come from the row for 539.
    EXPECT_EQ(f->record()[klpx.kl_iban], QStringLiteral("BE68 5390 0754 7034"));
    EXPECT_EQ(f->record()[klpx.kl_swift], QStringLiteral("HBKABE22"));
    EXPECT_EQ(f->record()[klpx.kl_bankgeg1], QStringLiteral("Bank van 539"));

    // An IBAN typed without spaces is laid out; wrong check digits are refused.
    f->record().set(klpx.kl_iban, QString());
    f->record().set(klpx.kl_bank, QString());
    f->refreshControls();
    drive.click(*f, QStringLiteral("kl_iban"));
    // 69 does not fit this account number; the right check digits are 68.
    drive.type(*f, QStringLiteral("BE69539007547034"));
    drive.expectMessage("Ongeldig iban nr");
    drive.key(*f, Qt::Key_Tab);
    drive.verifyMessages();
    drive.key(*f, Qt::Key_End);
    for (int i = 0; i < 30; ++i)
        drive.key(*f, Qt::Key_Backspace);
    drive.type(*f, QStringLiteral("BE68539007547034"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(f->record()[klpx.kl_iban], QStringLiteral("BE68 5390 0754 7034"));
    // It works in the other direction too: the Belgian account number is taken from the IBAN and
    // written with its dashes.
    EXPECT_EQ(f->record()[klpx.kl_bank], QStringLiteral("539-0075470-34"));
}

// Plays a computer with one card reader holding the identity card of h. The card is built anew
// from h at each call of readers(), as the two files a real card would give.
struct OneCard final : os::CardReaders {
    os::IdentityHolder h;
    std::vector<std::unique_ptr<os::CardReader>> readers() override
    {
        struct Reader final : os::CardReader {
            QByteArray id, address;
            [[nodiscard]] QString name() const override { return QStringLiteral("Lezer"); }
            // Each connection gets its own simulated card with the identity and the address file,
            // so nothing is left over from an earlier reading.
            std::unique_ptr<os::SmartCard> connect() override
            {
                auto c = std::make_unique<os::SimulatedCard>();
                c->addFile(os::identityFilePath, id);
                c->addFile(os::addressFilePath, address);
                return c;
            }
        };
        auto r = std::make_unique<Reader>();
        // Each field is written as tag, length and value. The tags differ per file: 0x01 to 0x03
        // belong to the address, 0x06 to 0x08 to the identity, and they have to match what the
        // reading side looks for.
        r->id = os::tlv(0x06, h.nationalIdNumber.toUtf8()) + os::tlv(0x07, h.lastName.toUtf8())
            + os::tlv(0x08, h.firstName.toUtf8());
        r->address = os::tlv(0x01, h.address.streetAndNumber.toUtf8()) + os::tlv(0x02, h.address.postcode.toUtf8())
            + os::tlv(0x03, h.address.city.toUtf8());
        // Filled with push_back, because a braced list would have to copy its elements and a
        // unique_ptr cannot be copied.
        std::vector<std::unique_ptr<os::CardReader>> out;
        out.push_back(std::move(r));
        return out;
    }
};

TEST_P(MorePages, TheIdentityCardShowsItsCustomerOrStartsANewOne)
{
    customer("000007", "ACME");
    // kl_rvc8 holds the same national number as the first card, which ties this customer to it.
    row(klpx, {{"kl_cod", "000008"}, {"kl_nam", "PEETERS"}, {"kl_opv", "PEETERS"}, {"kl_rvc8", "85073003328"}});
    os::IdentityHolder h;
    h.nationalIdNumber = QStringLiteral("85073003328");
    h.lastName = QStringLiteral("Peeters");
    h.firstName = QStringLiteral("Jan");
    h.address = {QStringLiteral("Kerkstraat 12"), QStringLiteral("9000"), QStringLiteral("Gent")};
    // The holder is captured by reference and copied when the readers are asked for, so changing h
    // below puts another card in the reader.
    framework::IdCardButton::readers = [&h] {
        auto r = std::make_unique<OneCard>();
        r->h = h;
        return r;
    };
    auto f = open();
    f->goTo(QStringLiteral("000007"));
    drive.click(*f, QStringLiteral("eid"));
    EXPECT_EQ(f->code(), QStringLiteral("000008"));

    // A number no customer has. The first name and the address are still those of the first card,
    // hence JANSSENS JAN in the Kerkstraat.
    h.nationalIdNumber = QStringLiteral("90010100123");
    h.lastName = QStringLiteral("Janssens");
    drive.click(*f, QStringLiteral("eid"));
    EXPECT_NE(f->state(), ui::FormState::Browse) << "a new customer";
    // The new customer first needs its code. After that the fields of the card are in the record,
    // in capitals and with the last name in front.
    drive.type(*f, QStringLiteral("12"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(f->record()[klpx.kl_nam], QStringLiteral("JANSSENS JAN"));
    EXPECT_EQ(f->record()[klpx.kl_opv], QStringLiteral("JANSSENS JAN"));
    EXPECT_EQ(f->record()[klpx.kl_str], QStringLiteral("KERKSTRAAT 12"));
    EXPECT_EQ(f->record()[klpx.kl_wpl], QStringLiteral("GENT"));
    EXPECT_EQ(f->record()[klpx.kl_rvc8], QStringLiteral("90010100123"));
    // The hook is static and its function refers to the local h, so it must not stay behind after
    // the test.
    framework::IdCardButton::readers = [] { return os::smartCardReaders(); };
}

TEST_P(MorePages, TheSalesHistoryFiltersAndTotalsPerUnitWithCreditNotesSubtracted)
{
    customer("000007", "ACME");
    // The four amounts are 10 x 2.00 less 10% = 18.00, then 4 x 1.00 = 4.00, the credit note 2 x
    // 1.80 = 3.60 to be subtracted, and 3 x 50.00 per 10 = 15.00.
    history("F", "00000001", "2026-01-05", "BOUT8", "Bout M8", "10", "", "2.00", "10");
    history("F", "00000002", "2026-02-05", "MOER8", "Moer M8", "4", "", "1.00");
    history("K", "00000003", "2026-02-20", "BOUT8", "Bout M8 retour", "2", "", "1.80");
    history("F", "00000004", "2026-03-01", "PLAAT", "Plaat (100%)", "3", "10", "50.00");
    // A system setting shared by the whole process; it is put back at the end.
    session::msys().set(session::ms.ms_aant, true);
    auto c = salesHistory(*db, QStringLiteral("000007"), {}, QStringLiteral("bout"));
    // The search ignores case and finds both BOUT8 lines, the invoice and the credit note.
    EXPECT_EQ(c->count(), 2);
    c->goTop();
    EXPECT_EQ(c->current().value(QStringLiteral("fh_nrf")).text().trimmed(), QStringLiteral("00000003"))
        << "newest first";
    EXPECT_EQ(salesHistoryTotal(*c, true), Decimal::of("14.40")); // 10 x 1.80 - 2 x 1.80
    // The document is given as its kind and number in one text, F and 00000004.
    auto one = salesHistory(*db, QStringLiteral("000007"), QStringLiteral("F00000004"), {});
    EXPECT_EQ(salesHistoryTotal(*one, true), Decimal::of("15")) << "50 per 10 pieces";
    EXPECT_EQ(salesHistory(*db, QStringLiteral("000007"), {}, QStringLiteral("(100%)"))->count(), 1);
    // As a wildcard % would find all four lines. Taken literally it is only in "Plaat (100%)".
    EXPECT_EQ(salesHistory(*db, QStringLiteral("000007"), {}, QStringLiteral("%"))->count(), 1);

    auto f = open(all());
    f->goTo(QStringLiteral("000007"));
    page(*f, "Page12");
    auto* total = f->findChild<QLabel*>(QStringLiteral("lblTotaal"));
    ASSERT_TRUE(total);
    // 18.00 + 4.00 - 3.60 + 15.00 = 33.40, shown with a decimal comma.
    EXPECT_EQ(total->text(), QStringLiteral("Totaal: 33,40"));
    drive.click(*f, QStringLiteral("sel_historiek_filter"));
    drive.type(*f, QStringLiteral("moer"));
    // The filter works on leaving the field, and the total follows the lines that are left: 4 x
    // 1.00.
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(total->text(), QStringLiteral("Totaal: 4,00"));
    session::msys().set(session::ms.ms_aant, false);
}

// The page tests run once per engine; the plain opening hours test needs no database and runs
// once.
INSTANTIATE_TEST_SUITE_P(Engines, MorePages, ::testing::ValuesIn(test::customerEngines()));

} // namespace

namespace {

// Prints the log of a customer to a PDF and reads its text back.
class LogPrint : public test::CustomerDossier {
protected:
    void line(const char* customer, const char* det, const char* type, const char* date, const char* text)
    {
        const auto& l = schema::klant_log;
        data::Record r(l);
        r.set(l.kl_klant, QString::fromLatin1(customer));
        r.set(l.kl_det, QString::fromLatin1(det));
        r.set(l.kl_type, QString::fromLatin1(type));
        r.set(l.kl_datum, QDate::fromString(QString::fromLatin1(date), Qt::ISODate));
        r.set(l.kl_oms, QString::fromUtf8(text));
        db->insertRow(l, r);
    }
};

TEST_P(LogPrint, PrintsTheCustomersLinesOfAKindInDateOrderAndSaysWhenThereAreNone)
{
    customer("000007", "ACME");
    customer("000008", "ANDERE");
    // Stored in the order 000040, 000020, 000060, while by date it is 000020, 000060, 000040.
    // Neither the order of entry nor that of the codes can pass for date order.
    line("000007", "000040", "F", "2026-02-10", "Later gebeld");
    line("000007", "000020", "F", "2026-01-05", "Eerst gebeld");
    line("000007", "000060", "B", "2026-01-20", "Brief 'x' (100%)");
    line("000008", "000020", "F", "2026-01-01", "Niet hier");
    // The print takes the texts of the kinds from this hook. It is how F comes out as "Telefoon".
    routines::host().logTypes = [] {
        QList<std::pair<QString, QString>> kinds;
        for (const auto& row : session::lists().tLogTypes.rows())
            kinds.append({row.text, row.code});
        return kinds;
    };
    printing::config().layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
    const QString file = dir.filePath(QStringLiteral("log"));
    // Stands in for the file dialog. The name has no extension; the print adds .pdf, which is why
    // the reading below does so too. The function holds its own copy of the name and does not
    // depend on this test's variable.
    printing::config().chooseFile = [file](const QString&, const QString&) { return file; };
    // Makes a new form per print. The customer is a parameter and goes in before start(); the kind
    // and the output are choices made on the started form. An empty kind prints all of them.
    auto print = [&](const QString& customer, const QString& type) {
        auto f = std::make_unique<CustomerLogPrint>();
        f->parameters = {Value(customer)};
        EXPECT_TRUE(f->start());
        f->sel_type = type;
        f->output_type = printing::FileOutput;
        f->sel_outputtype = QStringLiteral("PDF");
        f->sel_outputdestination = QStringLiteral("B");
        return f->ok();
    };
    // Needs pdftotext on the search path. -layout keeps the columns in place and the last dash
    // sends the text to standard output.
    auto text = [&] {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), file + QStringLiteral(".pdf"), QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Expected before the print, which reports the finished file while it runs.
    drive.expectMessage("Bestand aangemaakt");
    ASSERT_TRUE(print(QStringLiteral("000007"), {}));
    // With ORV_SCREENSHOTS set the PDF is kept in that folder. QFile::copy() does not overwrite,
    // so an earlier copy is removed first.
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty()) {
        const QString keep = QDir(QString::fromLocal8Bit(where)).filePath(QStringLiteral("klanten_log.pdf"));
        QFile::remove(keep);
        QFile::copy(file + QStringLiteral(".pdf"), keep);
    }
    QString page = text();
    // The first check for presence matters, since a missing text has index -1 and would count as
    // coming first. The quotes and the % have to come through unchanged.
    EXPECT_TRUE(page.indexOf(QStringLiteral("Eerst gebeld")) >= 0
                && page.indexOf(QStringLiteral("Eerst gebeld")) < page.indexOf(QStringLiteral("Brief 'x' (100%)"))
                && page.indexOf(QStringLiteral("Brief 'x' (100%)")) < page.indexOf(QStringLiteral("Later gebeld")))
        << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Niet hier")));
    EXPECT_TRUE(page.contains(QStringLiteral("ACME"))) << "the customer's name in the title";
    EXPECT_TRUE(page.contains(QStringLiteral("Telefoon"))) << "the kind by its text";
    drive.expectMessage("Bestand aangemaakt");
    // Same file name, so this print replaces the first. Both lines of kind F contain "gebeld" and
    // have to be gone.
    ASSERT_TRUE(print(QStringLiteral("000007"), QStringLiteral("B")));
    page = text();
    EXPECT_TRUE(page.contains(QStringLiteral("Brief")));
    EXPECT_FALSE(page.contains(QStringLiteral("gebeld")));
    drive.expectMessage("");
    // Customer 000009 has no log lines, so ok() gives false.
    EXPECT_FALSE(print(QStringLiteral("000009"), {}));
    drive.verifyMessages();
    // The hook belongs to the whole process and is emptied again for other tests.
    routines::host().logTypes = {};
}

INSTANTIATE_TEST_SUITE_P(Engines, LogPrint, ::testing::ValuesIn(test::customerEngines()));

} // namespace
