/*
 * Checks the message store: zendbericht writes rows to the berichten table, and each call of
 * leesbericht delivers at most one message that is due for the current user. Delivery marks the
 * row as shown and, for a repeating message, writes a row for the next date. Broadcasts differ in
 * that each store receives them for itself. Due moments are compared with the pinned clock and the
 * reader is taken from session::app(), so the tests steer delivery by changing those two.
 */
#include "dossier.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "routines/messagestore.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/messages.h"

using namespace orv;
using orv::routines::MessageStore;
using orv::schema::berichten;

namespace {

// Sets up four active users and one deleted user, with Bart as the reader, two minutes before
// midnight at the end of January so that month steps meet a shorter month.
class Messages : public test::DossierTest {
protected:
    void SetUp() override
    {
        DossierTest::SetUp();
        dossier->create({&berichten, &schema::users});
        for (const char* name : {"An", "Bart", "Chris", "Dirk", "Els"}) {
            data::Record u(schema::users);
            u.set(schema::users.us_naam, QString::fromLatin1(name));
            s().select(schema::users).appendRecord(u);
        }
        auto& users = s().select(schema::users);
        // Els was appended last, so the bottom row is hers.
        users.goBottom();
        users.remove(); // Els left the firm
        session::app().userName = QStringLiteral("Bart");
        at(QDate(2026, 1, 31), QTime(23, 58));
    }
    void TearDown() override
    {
        clock::reset();
        // The app object is shared by all tests in the process, so the reader and the message
        // dossier must not carry over.
        session::app().userName.clear();
        session::app().messageDossier.clear();
        DossierTest::TearDown();
    }
    static void at(const QDate& d, const QTime& t) { clock::set(QDateTime(d, t)); }
    // The rows for an addressee: "subject delivery-date shown" in the order written.
    QStringList rows(const QString& to)
    {
        QStringList out;
        auto& a = s().select(berichten);
        // Order -1 means no index: rows come back as they were written, which the expected lists
        // rely on.
        a.setOrder(-1);
        for (a.goTop(); !a.eof(); a.skip())
            if (text::trim(a[berichten.br_voor]) == to)
                out << a[berichten.br_onderwerp] + QLatin1Char(' ') + a[berichten.br_levdat].toString(Qt::ISODate)
                        + (a[berichten.br_getoond] ? QStringLiteral(" shown") : QString());
        return out;
    }
    // Counts the messages delivered until a poll finds nothing. The limit of 100 ends the loop if
    // a repeating message kept coming due.
    int polls(MessageStore& store)
    {
        int n = 0;
        while (store.leesbericht() && n < 100)
            ++n;
        return n;
    }
    // Stands for one user session; a second store within a test acts as another session.
    MessageStore store;
};

TEST_P(Messages, SendsToOneUserOrToEveryUser)
{
    // An empty addressee means one row for each user that is not deleted.
    const QString id = store.zendbericht("An", {}, "Vergadering", "Om tien uur", {}, {}, 0, 0);
    auto& a = s().select(berichten);
    a.setOrder(-1);
    QStringList to;
    QSet<QString> ids;
    for (a.goTop(); !a.eof(); a.skip()) {
        to << a[berichten.br_voor];
        ids << a[berichten.br_id];
        EXPECT_EQ(a[berichten.br_type], QStringLiteral("B"));
        EXPECT_EQ(a[berichten.br_datzend], QDate(2026, 1, 31));
        EXPECT_EQ(a[berichten.br_uurzend], QStringLiteral("23:58"));
        EXPECT_FALSE(a[berichten.br_getoond]);
        // A message without a repeat has zero as its month step.
        EXPECT_EQ(a[berichten.br_hhmaand], Decimal());
    }
    EXPECT_EQ(to, (QStringList {"An", "Bart", "Chris", "Dirk"})); // the sender too, not the deleted user
    // Each copy has an identifier of its own, and the one returned belongs to the last copy
    // written.
    EXPECT_EQ(ids.size(), 4);
    a.goBottom();
    EXPECT_EQ(a[berichten.br_id], id);
    EXPECT_EQ(id.size(), 10);
    EXPECT_TRUE(id.startsWith('_'));

    const QString longName = QStringLiteral("Bartholomeus Vermeer"); // 20 characters
    store.zendbericht("An", longName, "Lang", "");
    // The blank at the end is the separator from rows(); the delivery date after it is empty.
    EXPECT_EQ(rows(longName), QStringList {"Lang "});

    // A longer name is stored and found cut to the 20 characters of the table.
    store.zendbericht("An", longName + QStringLiteral("sch"), "Langer", "");
    EXPECT_EQ(rows(longName), (QStringList {"Lang ", "Langer "}));
    // The reader's name has 25 characters and the second addressee had 23. Both are cut to the
    // same 20, so both messages are found.
    session::app().userName = longName + QStringLiteral("schen");
    EXPECT_EQ(polls(store), 2);
}

TEST_P(Messages, DeliveredFromItsMomentOnceAndRepeatedFromItsDate)
{
    // Due at 23:59 while the clock stands at 23:58, so the first poll finds nothing.
    store.zendbericht("An", "Bart", "Straks", "", QDate(2026, 1, 31), "23:59");
    store.zendbericht("An", "Chris", "Niet voor Bart", "");
    EXPECT_FALSE(store.leesbericht());
    at(QDate(2026, 1, 31), QTime(23, 59));
    auto m = store.leesbericht();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->from, QStringLiteral("An"));
    EXPECT_EQ(m->subject, QStringLiteral("Straks"));
    EXPECT_FALSE(store.leesbericht());
    EXPECT_EQ(rows("Bart"), QStringList {"Straks 2026-01-31 shown"});

    // Monthly from 31 January: the last day of February, and on; 14 months rolls into the next year.
    store.zendbericht("An", "Bart", "Maand", "", QDate(2026, 1, 31), "08:00", 1, 0);
    // The last two arguments are the repeat in months and in days. Fourteen months from January
    // 2026 is March 2027, where day 31 exists and is kept.
    store.zendbericht("An", "Bart", "Jaar", "", QDate(2026, 1, 31), "08:00", 14, 0);
    // Weekly, three weeks behind: each missed week is delivered in this poll, the next one waits.
    store.zendbericht("An", "Bart", "Week", "", QDate(2026, 1, 17), "", 0, 7);
    // Daily without a date: delivered now, the next one tomorrow.
    store.zendbericht("An", "Bart", "Dag", "", {}, "", 0, 1);
    // The six are the month, year and day messages once each, and the weekly one for 17, 24 and 31
    // January. The next, 7 February, is not due yet.
    EXPECT_EQ(polls(store), 6);
    // Each delivery appends its successor, so the rows show the order of delivery: the daily
    // message was delivered before the week of 24 January, so 1 February stands ahead of 31
    // January.
    EXPECT_EQ(rows("Bart"),
              (QStringList {"Straks 2026-01-31 shown", "Maand 2026-01-31 shown", "Jaar 2026-01-31 shown",
                            "Week 2026-01-17 shown", "Dag  shown", "Maand 2026-02-28", "Jaar 2027-03-31",
                            "Week 2026-01-24 shown", "Dag 2026-02-01", "Week 2026-01-31 shown", "Week 2026-02-07"}));
}

TEST_P(Messages, ARowLockedByAnotherSessionWaitsForTheNextPoll)
{
    store.zendbericht("An", "Bart", "Week", "", QDate(2026, 1, 31), "", 0, 7);
    data::DataSession other(dossier->db);
    auto& theirs = other.select(berichten);
    theirs.goTop();
    ASSERT_TRUE(theirs.tryLock());
    // The poll passes over the locked row, leaving it unmarked and without a successor.
    EXPECT_FALSE(store.leesbericht());
    EXPECT_EQ(rows("Bart"), QStringList {"Week 2026-01-31"});

    // The other session delivered it meanwhile: it is not delivered a second time.
    theirs.set(berichten.br_getoond, true);
    theirs.unlock();
    // The row's shown mark has to be read afresh after the lock is gone. Only the session that
    // delivers writes the next week, so no second row appears here.
    EXPECT_FALSE(store.leesbericht());
    EXPECT_EQ(rows("Bart"), QStringList {"Week 2026-01-31 shown"});
}

TEST_P(Messages, BroadcastsOncePerSessionAndTheSessionSearch)
{
    store.sendsystemmessage("Herstart om twaalf uur");
    store.sendclose();
    store.zendbericht("An", "Bart", "Gewoon", "");
    auto m = store.leesbericht();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->from, QStringLiteral("_SYSTEEM"));
    EXPECT_EQ(m->subject, QStringLiteral("*MS"));
    EXPECT_EQ(m->text, QStringLiteral("Herstart om twaalf uur"));
    m = store.leesbericht(); // the close order waits behind the first broadcast; the user's message comes
    ASSERT_TRUE(m);
    EXPECT_EQ(m->subject, QStringLiteral("Gewoon"));
    // A new store still gets the broadcast that the first one has already received.
    MessageStore otherSession;
    EXPECT_EQ(otherSession.leesbericht()->subject, QStringLiteral("*MS"));

    const QString first = store.askid();
    store.sendid(first);
    const QString second = store.askid(); // marks the answer to the first search delivered
    store.sendid(second);
    store.removesystemmessages();
    // Clearing up leaves the row to _SYSTEEM that was already marked shown, and no row addressed
    // to all (*).
    EXPECT_EQ(rows("_SYSTEEM"), QStringList {"*ID  shown"});
    EXPECT_TRUE(rows("*").isEmpty());
    EXPECT_NE(first, second);
}

TEST_P(Messages, AMissingMessageDossierFallsBackToTheOwnTable)
{
    session::App& app = session::app();
    // The name is given without its extension; the store adds it, as the check on
    // app.messageDossier shows.
    app.messageDossier = QStringLiteral("GEDEELD");
    app.programFolder = QStringLiteral("/nergens");
    // With a resolver that finds nothing and a program folder that does not exist, the shared
    // dossier cannot be located.
    data::Dossiers::setResolver([](const QString&) { return QString(); });
    QStringList shown;
    auto old = session::setMessageHook([&](const session::MessageRequest& r) {
        shown << r.text;
        return 1;
    });
    MessageStore own;
    // The message is still written, to the table of the own dossier, and the user is told once.
    own.zendbericht("An", "Bart", "Hier", "");
    // The hooks refer to things local to this test, so they are put back before the checks, which
    // may leave early.
    session::setMessageHook(old);
    data::Dossiers::setResolver(nullptr);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Berichten bestand niet gevonden : ")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("GEDEELD.DOS")));
    EXPECT_EQ(app.messageDossier, QStringLiteral("GEDEELD.DOS"));
    EXPECT_EQ(rows("Bart"), QStringList {"Hier "});
}

INSTANTIATE_TEST_SUITE_P(Engines, Messages, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
