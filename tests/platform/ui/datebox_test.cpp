/*
 * Tests the date, week and time boxes: how typed text is completed, when it is refused, and how
 * "*" and the calendar fill a box. A fixed clock makes the results repeatable, because the present
 * date and time decide what "*" enters and where an empty box opens its calendar. Typed text is
 * judged when Tab leaves the box, so expected messages are announced before that key. The calendar
 * is modal, so a script that answers it must be in place before the key or double click that opens
 * it.
 */
#include "sheet.h"

#include "platform/base/clock.h"
#include "platform/ui/boxes.h"
#include "platform/ui/dialogs.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::layout;
using orv::test::Driver;
using orv::test::fields;
using orv::test::ModalScript;
using orv::test::Sheet;

namespace {

// Holds the clock at Saturday 14 March 2026, 09:41:27 during each test and resets it afterwards,
// so that tests elsewhere do not run on this date.
class DateBoxTest : public ::testing::Test {
protected:
    void SetUp() override { clock::set(QDateTime(QDate(2026, 3, 14), QTime(9, 41, 27))); }
    void TearDown() override { clock::reset(); }
    Driver drive;
};

// Picks a date in the calendar that the next F2 or double click opens.
struct Pick {
    // The script runs when the dialog opens, not here. It casts the form without a check, so a
    // Pick may only be alive when the next modal form is the calendar. The date variable passed in
    // must outlive it.
    explicit Pick(QDate d, QDate* opened = nullptr)
        : script([d, opened](FormWindow& f) {
              auto* cal = static_cast<CalendarDialog&>(f).calendar();
              // Read before the new date is set, as this is the date the calendar opened on.
              if (opened)
                  *opened = cal->selectedDate();
              cal->setSelectedDate(d);
              static_cast<CalendarDialog&>(f).buttons()->pressOk();
          })
    { }
    ModalScript script;
};

TEST_F(DateBoxTest, TwoDigitYearsReadInTheWindowAndAnUnchangedDateKeepsItsCentury)
{
    Sheet f(Form {{"Datum", date(fields().datum).weekday(QStringLiteral("f_dag"))},
                  {"Dag", readOnlyText(fields().dag)},
                  {"Omschrijving", text(fields().oms)}});
    Driver::activate(f);
    struct Case {
        const char* typed;
        QDate stored;
    };
    // Day, month and year may be parted by "/", "." or "-", or written without separators in six
    // or eight digits. With the clock in 2026, year 46 reads as 2046 and 47 as 1947. A year in
    // four digits is taken as typed.
    const Case cases[] = {
        {"28/12/26", QDate(2026, 12, 28)}, // this year
        {"1/1/27", QDate(2027, 1, 1)}, // next year
        {"1.1.46", QDate(2046, 1, 1)},     {"1-1-47", QDate(1947, 1, 1)},
        {"311299", QDate(1999, 12, 31)},   {"05021926", QDate(1926, 2, 5)},
    };
    // The cases share one box, and the checks after the loop rely on the last one leaving 5
    // February 1926 behind. A new case belongs before it.
    for (const Case& c : cases) {
        drive.click(f, "f_datum");
        drive.type(f, QString::fromLatin1(c.typed));
        drive.key(f, Qt::Key_Tab);
        EXPECT_EQ(f.value("f_datum").date(), c.stored) << c.typed;
    }
    // 05/02/26 is shown for 1926; leaving it unchanged keeps 1926.
    EXPECT_EQ(drive.text(f, "f_datum"), QStringLiteral("05/02/26"));
    // 5 February 1926 was a Friday, whereas that day in 2026 is a Thursday. The weekday therefore
    // comes from the stored date and not from the two digits shown.
    EXPECT_EQ(drive.text(f, "f_dag"), QStringLiteral("VR"));
    drive.click(f, "f_datum");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.value("f_datum").date(), QDate(1926, 2, 5));

    drive.click(f, "f_datum");
    drive.type(f, QStringLiteral("31/02/26"));
    drive.expectMessage("Ongeldige datum: 31/02/26");
    // 31 February does not exist, so the text is refused and the focus stays in the box for the
    // next entry.
    drive.key(f, Qt::Key_Tab);
    drive.verifyMessages();
    // Typing an empty text only selects what is there. Delete then empties the box, and Tab stores
    // an empty date, which clears the weekday too.
    drive.type(f, QString());
    drive.key(f, Qt::Key_Delete);
    drive.key(f, Qt::Key_Tab);
    EXPECT_FALSE(f.value("f_datum").date().isValid());
    EXPECT_EQ(drive.text(f, "f_dag"), QString());
}

TEST_F(DateBoxTest, StarAndTheCalendarFillAnEditableBoxOnlyAndTheWeekFollowsThePickedDate)
{
    // Both conditions read this variable through a reference, so changing it later switches the
    // two boxes together.
    int state = 2;
    Sheet f(Form {{"Datum", date(fields().datum).editOnlyIf([&state] { return state == 2; })},
                  {"Week", weekBox(fields().week).editOnlyIf([&state] { return state == 2; })},
                  {"Omschrijving", text(fields().oms)}});
    f.set("f_datum", Value(QDate(2025, 6, 30)));
    Driver::activate(f);
    drive.click(f, "f_datum");
    drive.type(f, QStringLiteral("*"));
    EXPECT_EQ(drive.text(f, "f_datum"), QStringLiteral("14/03/26"));
    QDate opened;
    {
        // The inner block keeps the script alive just for this key press, so it cannot answer a
        // later dialog.
        Pick pick(QDate(2026, 4, 2), &opened);
        drive.key(f, Qt::Key_F2);
    }
    // The field still holds 30 June 2025, since the box has not been left after "*". The calendar
    // goes by the text in the box.
    EXPECT_EQ(opened, QDate(2026, 3, 14)); // the date shown
    EXPECT_EQ(drive.text(f, "f_datum"), QStringLiteral("02/04/26"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.value("f_datum").date(), QDate(2026, 4, 2));

    // The week box: "/" stands before anything is typed; the calendar opens on today.
    EXPECT_EQ(drive.text(f, "f_week"), QStringLiteral("/"));
    {
        Pick pick(QDate(2024, 2, 5), &opened);
        QTest::mouseDClick(f.control("f_week")->focusWidget(), Qt::LeftButton);
        Driver::settle();
    }
    EXPECT_EQ(opened, QDate(2026, 3, 14));
    EXPECT_EQ(drive.text(f, "f_week"), QStringLiteral("06/2024"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.value("f_week").text(), QStringLiteral("06/2024"));
    // Weeks run from Sunday to Saturday and week 1 contains 1 January. ISO numbering, which
    // QDate::weekNumber() uses, would still put 4 January 2026 in week 1.
    EXPECT_EQ(WeekBox::weekOf(QDate(2026, 1, 3)), QStringLiteral("01/2026")); // Saturday, week 1
    EXPECT_EQ(WeekBox::weekOf(QDate(2026, 1, 4)), QStringLiteral("02/2026")); // Sunday starts week 2
    drive.click(f, "f_week");
    drive.type(f, QStringLiteral("a1b999"));
    drive.key(f, Qt::Key_Tab);
    // The "/" is placed after the second character, and letters are accepted, so "a1b999" becomes
    // "a1/b999".
    EXPECT_EQ(f.value("f_week").text(), QStringLiteral("a1/b999"));

    // Read-only: "*", F2 and a double click leave both boxes as they are; no calendar opens.
    state = 1;
    f.refreshControls();
    // This script fails the test if a dialog opens, and its list of seen forms must still be empty
    // at the end.
    ModalScript none([](FormWindow& d) { ADD_FAILURE() << "opened " << d.name().toStdString(); });
    drive.click(f, "f_datum");
    drive.type(f, QStringLiteral("*"));
    drive.key(f, Qt::Key_F2);
    QTest::mouseDClick(f.control("f_datum")->focusWidget(), Qt::LeftButton);
    QTest::mouseDClick(f.control("f_week")->focusWidget(), Qt::LeftButton);
    Driver::settle();
    EXPECT_EQ(drive.text(f, "f_datum"), QStringLiteral("02/04/26"));
    EXPECT_EQ(drive.text(f, "f_week"), QStringLiteral("a1/b999"));
    EXPECT_TRUE(none.seen.isEmpty());
}

TEST_F(DateBoxTest, TimeBoxesCompleteAndRefuseByPart)
{
    Sheet f(Form {
        {"Uur", timeBox(fields().uur)}, {"Tijd", timeBox(fields().tijd, true)}, {"Omschrijving", text(fields().oms)}});
    Driver::activate(f);
    struct Case {
        const char* box;
        const char* typed;
        const char* stored; // empty: refused with the message
        const char* message;
    };
    // A null message means the text is accepted. Spaces are dropped, parts are padded to two
    // digits and missing ones become 00, so "8 :5 " gives 08:05. Refusals name the first part out
    // of range: 24 for the hour, 60 for minutes or seconds.
    const Case cases[] = {
        {"f_uur", "8 :5 ", "08:05", nullptr},
        {"f_uur", "", "00:00", nullptr},
        {"f_uur", "2400", "", "Ongeldige uur ingave !"},
        {"f_uur", "2360", "", "Ongeldige minuten ingave"},
        {"f_uur", "1.3", "01:03", nullptr}, // "." goes on with the minutes
        {"f_tijd", "235960", "", "Ongeldige seconden ingave"},
        {"f_tijd", "7", "07:00:00", nullptr},
    };
    for (const Case& c : cases) {
        drive.click(f, QString::fromLatin1(c.box));
        drive.type(f, QString::fromLatin1(c.typed));
        // An empty text types nothing, so the old time must be deleted for the box to be really
        // empty. Tab then stores 00:00.
        if (!*c.typed)
            drive.key(f, Qt::Key_Delete);
        if (c.message)
            drive.expectMessage(QString::fromLatin1(c.message));
        drive.key(f, Qt::Key_Tab);
        drive.verifyMessages();
        if (c.message) {
            // After a refusal the focus is still in the same box.
            EXPECT_EQ(drive.focused(f), QString::fromLatin1(c.box)) << c.typed;
        } else {
            EXPECT_EQ(f.value(QString::fromLatin1(c.box)).text(), QString::fromLatin1(c.stored)) << c.typed;
        }
        if (c.message) {
            // A valid time is needed to get out of the box, or the next case could not click
            // elsewhere. "1200" suits both boxes, with and without seconds.
            drive.type(f, QStringLiteral("1200"));
            drive.key(f, Qt::Key_Tab);
        }
    }
    // "*": the present time, without seconds in a box without them.
    drive.click(f, "f_uur");
    drive.type(f, QStringLiteral("*"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.value("f_uur").text(), QStringLiteral("09:41"));
    drive.click(f, "f_tijd");
    drive.type(f, QStringLiteral("*"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.value("f_tijd").text(), QStringLiteral("09:41:27"));
}

} // namespace
