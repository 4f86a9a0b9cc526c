// The lookups with a search string and a choice of order.
#include "driver.h"

#include "controls/browselookup.h"
#include "controls/filter.h"
#include "controls/module.h"
#include "platform/data/session.h"
#include "platform/ui/theme.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/purchasing.h"
#include "session/app.h"

#include <QApplication>

#include <QTemporaryDir>

// It is inline because the article lookup's test defines the same function: linked into one
// program, two ordinary definitions would clash.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using orv::controls::BrowseLookup;
using orv::test::Driver;

namespace {

// A fresh SQLite file for each test, with groups for the lookup by code or description and
// purchase orders for the filters.
class BrowseLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        schema::allTables();
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")));
        db->updateAll();
        session::app().setDatabase(db);
        controls::registerForms();
        data::DataSession s(db);
        // The two orders differ: by code the descriptions run Verf, Borstels, Lijm, Ladders; by
        // description Borstels, Ladders, Lijm, Verf. Two of them begin with an L, which the search
        // and the filter form use.
        for (auto [c, o] : {std::pair {"A01", "Verf"}, {"B01", "Borstels"}, {"B02", "Lijm"}, {"C01", "Ladders"}}) {
            data::Record r(schema::f_grpx);
            r.set(schema::f_grpx.gr_cod, QString::fromLatin1(c));
            r.set(schema::f_grpx.gr_oms, QString::fromLatin1(o));
            s.select(schema::f_grpx).appendRecord(r);
        }
        struct Order {
            const char* nr;
            const char* lev;
            const char* ref;
        };
        // The supplier Yvonne occurs in two spellings with different references, so one row tests
        // the filter on the reference and the other the comparison without regard to case.
        for (const Order& o : {Order {"00000001", "Xavier", "R1"}, Order {"00000002", "Yvonne", "R2"},
                               Order {"00000003", "yvonne", "R1"}, Order {"00000004", "Zeno", "R1"}}) {
            data::Record r(schema::f_bshpx);
            r.set(schema::f_bshpx.bh_nr, QString::fromLatin1(o.nr));
            r.set(schema::f_bshpx.bh_levnaam, QString::fromLatin1(o.lev));
            r.set(schema::f_bshpx.bh_ref, QString::fromLatin1(o.ref));
            s.select(schema::f_bshpx).appendRecord(r);
        }
    }
    void TearDown() override
    {
        ui::setModalHandler({});
        // The application object is shared by the tests, so a rights function left here would also
        // decide which forms later tests may open.
        session::app().rightsOf = nullptr;
        session::app().closeDatabase();
    }

    // Opens the named lookup and lets the steps drive it from inside the modal handler. If the
    // form is refused, the handler is not called and the steps do not run. The handler holds
    // references to this call's arguments, so it must not be used after the call returns.
    Value open(const char* name, std::vector<Value> args, const std::function<void(BrowseLookup&)>& drive)
    {
        ui::setModalHandler([&](ui::FormWindow& f) {
            auto& l = dynamic_cast<BrowseLookup&>(f);
            Driver::activate(l);
            drive(l);
        });
        return ui::FormRegistry::instance().openModal(QString::fromLatin1(name), std::move(args));
    }
    // Reads the work area and not the grid, so it tells which record the lookup stands on.
    static QString current(BrowseLookup& l, int field) { return l.area()->value(field).text(); }
    // Gives the first column, which depends on the order: codes or numbers at first, descriptions
    // or supplier names after setOrder(1).
    static QStringList rows(BrowseLookup& l)
    {
        QStringList out;
        for (const QString& r : l.grid()->visibleTexts())
            out << r.section(QStringLiteral(" | "), 0, 0);
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    Driver drive;
};

TEST_F(BrowseLookupTest, TypingStandsOnTheFirstRowAtOrAfterTheText)
{
    const auto& g = schema::f_grpx;
    // A value that differs from the "ZZ" passed below, so that the check at the end shows that the
    // lookup wrote it.
    session::app().groep = QStringLiteral("?");
    const Value r = open("opzgrp", {Value("b"), Value("ZZ")}, [&](BrowseLookup& l) {
        EXPECT_EQ(l.caption(), QStringLiteral("Opzoeken groepscodes"));
        EXPECT_EQ(current(l, g.gr_cod.index), QStringLiteral("B01")); // the text it was opened with
        // The typed text replaces the "b" from the opening. Added to it, "bb02" would sort after
        // B02 and the lookup would stand on C01.
        drive.type(l, QStringLiteral("b02"));
        EXPECT_EQ(current(l, g.gr_cod.index), QStringLiteral("B02"));
        drive.key(l, Qt::Key_Down);
        drive.key(l, Qt::Key_Down); // at the end it stays
        EXPECT_EQ(current(l, g.gr_cod.index), QStringLiteral("C01"));
        l.setOrder(1); // by description
        EXPECT_EQ(rows(l), (QStringList {"Borstels", "Ladders", "Lijm", "Verf"}));
        // Both Ladders and Lijm begin with an L; the first in the order wins.
        drive.type(l, QStringLiteral("L"));
        EXPECT_EQ(current(l, g.gr_oms.index), QStringLiteral("Ladders"));
        // The first Up goes from Ladders to Borstels, the second has nowhere to go.
        drive.key(l, Qt::Key_Up);
        drive.key(l, Qt::Key_Up); // at the start it stays
        EXPECT_EQ(current(l, g.gr_oms.index), QStringLiteral("Borstels"));
        drive.key(l, Qt::Key_Return);
    });
    // The result is the code of the row, also when the list is ordered by description.
    EXPECT_EQ(r.text(), QStringLiteral("B01"));
    EXPECT_EQ(session::app().groep, QStringLiteral("ZZ")); // handed back, never used to restrict

    const Value none = open("opzgrp", {}, [&](BrowseLookup& l) { drive.key(l, Qt::Key_Escape); });
    // Escape gives an empty text and not an empty Value.
    EXPECT_EQ(none, Value(QString()));
}

// The caller's filter and the user's are each a whole: an OR in one lets no row through that the other refuses.
TEST_F(BrowseLookupTest, BothFiltersHoldEachAsAWhole)
{
    // The fifth and sixth arguments are filters. Order 1 (Xavier, R1) and order 3 (yvonne, R1)
    // pass both; order 2 has R2 and Zeno fails the names. AND binds tighter than OR, so joined
    // without parentheses the text would read as (R1 and Xavier) or Yvonne and let order 2
    // through.
    const Value r = open(
        "opzbst",
        {{}, {}, {}, {}, Value("bh_ref = 'R1'"), Value("upper(bh_levnaam) = 'XAVIER' OR upper(bh_levnaam) = 'YVONNE'")},
        [&](BrowseLookup& l) {
            EXPECT_EQ(rows(l), (QStringList {"00000001", "00000003"}));
            l.setOrder(1); // by supplier, upper-cased: the same rows
            EXPECT_EQ(rows(l), (QStringList {"Xavier", "yvonne"}));
            // Order 2 is also a Yvonne but is filtered out, so the search can only stand on order
            // 3.
            drive.type(l, QStringLiteral("y"));
            drive.key(l, Qt::Key_Return);
        });
    EXPECT_EQ(r.text(), QStringLiteral("00000003"));
    // Without filters the order is the table's own.
    open("opzbst", {}, [&](BrowseLookup& l) {
        EXPECT_EQ(rows(l).size(), 4);
        // With no filter at all the combined filter is the constant for true, not an empty text.
        EXPECT_EQ(l.combinedFilter(), QStringLiteral(".T."));
        drive.key(l, Qt::Key_Escape);
    });
}

// "Filter Instellen" on a lookup that names a filter form: OK narrows the rows, OK with blank boxes removes the
// user's filter again, Cancel leaves the filter as it was.
TEST_F(BrowseLookupTest, TheFilterFormSetsAndRemovesTheUsersFilter)
{
    auto& forms = ui::FormRegistry::instance();
    forms.add(QStringLiteral("tst_filtgrp"), [] {
        // The row ties a box to an upper-cased expression, so the small letters typed below match
        // Lijm and Ladders.
        return std::make_unique<controls::FilterDialog>(
            QStringLiteral("tst_filtgrp"), std::vector<controls::FilterRow> {{"&Omschrijving", "upper(gr_oms)"}});
    });
    controls::BrowseLookupDef def;
    def.name = QStringLiteral("tst_opzgrp");
    def.table = QStringLiteral("f_grpx");
    def.returnKey = QStringLiteral("gr_cod");
    def.orders
        = {{QStringLiteral("&Groepscode"), {"gr_cod", "gr_oms"}, QStringLiteral("grcod"), QStringLiteral("gr_cod")}};
    def.filterForm = QStringLiteral("tst_filtgrp");
    // The factory keeps its own copy of the definition, because the registry lives longer than
    // this local.
    forms.add(def.name, [def] { return std::make_unique<BrowseLookup>(def); });

    QString typed; // what the filter form gets; empty: its boxes stay blank
    bool cancel = false;
    std::function<void(BrowseLookup&)> work;
    // One handler serves both windows. setUserFilter() opens the filter form while the lookup is
    // still being driven, so the handler is entered a second time inside work(); the type of the
    // form decides which part runs.
    ui::setModalHandler([&](ui::FormWindow& f) {
        if (auto* filter = dynamic_cast<controls::FilterDialog*>(&f)) {
            Driver::activate(*filter);
            drive.type(*filter, typed);
            drive.key(*filter, cancel ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        auto& l = dynamic_cast<BrowseLookup&>(f);
        Driver::activate(l);
        work(l);
    });
    work = [&](BrowseLookup& l) {
        typed = QStringLiteral("l");
        l.setUserFilter();
        // The filter looks at the start of the description: Borstels also contains an l, but B01
        // is not in the list.
        EXPECT_EQ(rows(l), (QStringList {"B02", "C01"})); // Lijm, Ladders
        typed = QStringLiteral("v");
        // Had this been accepted, only A01 (Verf) would be left. The unchanged rows show that
        // Cancel threw the "v" away.
        cancel = true;
        l.setUserFilter();
        EXPECT_EQ(rows(l), (QStringList {"B02", "C01"}));
        // OK with a blank box is how the user's filter is removed, so the combined filter is ".T."
        // again and all four groups are back.
        typed.clear();
        cancel = false;
        l.setUserFilter();
        EXPECT_EQ(l.combinedFilter(), QStringLiteral(".T."));
        EXPECT_EQ(rows(l), (QStringList {"A01", "B01", "B02", "C01"}));
        drive.key(l, Qt::Key_Escape);
    };
    forms.openModal(def.name);
}

TEST_F(BrowseLookupTest, ItDoesNotOpenWithoutTheRightToOpen)
{
    session::app().rightsOf = [](const QString& form) -> std::optional<session::FormRights> {
        session::FormRights r;
        // The form is asked for as "opzpn", but the rights function receives its name in capitals.
        // A comparison with small letters would refuse nothing.
        r.open = form != QLatin1String("OPZPN");
        return r;
    };
    bool opened = false;
    // Announced before the opening, since the message comes during openModal; verifyMessages()
    // then checks that it was shown.
    drive.expectMessage("Geen rechten");
    const Value r = open("opzpn", {}, [&](BrowseLookup&) { opened = true; });
    drive.verifyMessages();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(r.text().isEmpty());
}

// ORV_SCREENSHOT=/tmp/shot ./test_controls --gtest_filter='*Picture*'
TEST_F(BrowseLookupTest, Picture)
{
    const QByteArray out = qgetenv("ORV_SCREENSHOT");
    if (out.isEmpty())
        GTEST_SKIP();
    ui::theme::apply(*qApp);
    open("opzbst", {}, [&](BrowseLookup& l) {
        // Seven zeros are the start of each number, so the search stands on 00000001.
        drive.type(l, QStringLiteral("0000000"));
        Driver::settle();
        l.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-opzbst.png"));
        drive.key(l, Qt::Key_Escape);
    });
}

} // namespace
