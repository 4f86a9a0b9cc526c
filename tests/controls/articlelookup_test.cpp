// The article lookup: a group list beside the articles of the group.
#include "driver.h"

#include "controls/articlelookup.h"
#include "controls/module.h"
#include "platform/data/session.h"
#include "platform/ui/theme.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "session/app.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

// GoogleTest finds this by argument-dependent lookup, so it has to be in the global namespace,
// where QString is declared. Failed comparisons then show the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using orv::controls::ArticleLookup;
using orv::test::Driver;

namespace {

// Each test gets its own SQLite file in a temporary folder, with three groups and four articles.
// C01 has no articles.
class ArticleLookupTest : public ::testing::Test {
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
        // Only the first element names its type. The braces after it are converted to that pair,
        // which the compiler could not deduce from them alone.
        for (auto [c, o] : {std::pair {"A01", "Verf"}, {"B01", "Borstels"}, {"C01", "Ladders"}}) {
            data::Record r(schema::f_grpx);
            r.set(schema::f_grpx.gr_cod, QString::fromLatin1(c));
            r.set(schema::f_grpx.gr_oms, QString::fromLatin1(o));
            s.select(schema::f_grpx).appendRecord(r);
        }
        struct Art {
            const char* grc;
            const char* cod;
            const char* omn;
        };
        // B1 is stored before B2, yet "Borstel plat" sorts before "Borstel rond". A list in order
        // of code or of entry would therefore fail the tests.
        for (const Art& a : {Art {"A01", "V1", "Verf wit"}, Art {"A01", "V2", "Verf zwart"},
                             Art {"B01", "B1", "Borstel rond"}, Art {"B01", "B2", "Borstel plat"}}) {
            data::Record r(schema::f_arpx);
            r.set(schema::f_arpx.ar_grc, QString::fromLatin1(a.grc));
            r.set(schema::f_arpx.ar_cod, QString::fromLatin1(a.cod));
            r.set(schema::f_arpx.ar_omn, QString::fromLatin1(a.omn));
            s.select(schema::f_arpx).appendRecord(r);
        }
    }
    // The handler refers to locals of the last open(), so it is removed before anything else can
    // open a form.
    void TearDown() override
    {
        ui::setModalHandler({});
        session::app().closeDatabase();
    }

    // Opens "serart" with the handler in place of a user: it activates the lookup and runs the
    // steps, after which openModal gives the result. A form of another type makes the cast throw.
    // The parameter hides the member drive in here; the steps written in the tests use the member.
    Value open(std::vector<Value> args, const std::function<void(ArticleLookup&)>& drive)
    {
        ui::setModalHandler([&](ui::FormWindow& f) {
            auto& l = dynamic_cast<ArticleLookup&>(f);
            Driver::activate(l);
            drive(l);
        });
        return ui::FormRegistry::instance().openModal(QStringLiteral("serart"), std::move(args));
    }
    // The code is the second column, and section() counts from 0: "x | B1 | y" gives "B1".
    static QStringList articles(ArticleLookup& l)
    {
        QStringList out;
        for (const QString& r : l.grid()->visibleTexts())
            out << r.section(QStringLiteral(" | "), 1, 1);
        return out;
    }

    // Members are destroyed in reverse order, so db lets go of the database before dir removes the
    // folder with its file.
    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    Driver drive;
};

TEST_F(ArticleLookupTest, OpenedWithAGroupItShowsThatGroupsArticles)
{
    // The group is the second argument; the first is left empty.
    const Value r = open({{}, Value("B01")}, [&](ArticleLookup& l) {
        EXPECT_EQ(l.currentGroup(), QStringLiteral("B01"));
        EXPECT_EQ(articles(l), (QStringList {"B2", "B1"})); // by description: plat, rond
        drive.key(l, Qt::Key_Down);
        drive.key(l, Qt::Key_Return);
    });
    // Down went from B2, the first row, to B1.
    EXPECT_EQ(r.text(), QStringLiteral("B1"));
    EXPECT_EQ(session::app().groep, QStringLiteral("B01"));

    // A caller that asks for the whole row still receives the code.
    const Value code = open({{}, Value("A01"), {}, {}, {}, {}, Value(true)},
                            [&](ArticleLookup& l) { drive.key(l, Qt::Key_Return); });
    // Return without moving takes the first row: "Verf wit" comes before "Verf zwart".
    EXPECT_EQ(code.text(), QStringLiteral("V1"));
}

TEST_F(ArticleLookupTest, TypingInTheGroupListJumpsToAGroupAndTabGoesToTheArticles)
{
    const Value r = open({}, [&](ArticleLookup& l) {
        EXPECT_EQ(l.currentGroup(), QStringLiteral("A01")); // the first group
        EXPECT_EQ(articles(l), (QStringList {"V1", "V2"}));
        l.groups()->setFocus();
        // "bo" can only match the description Borstels, since the code B01 has a 0 after its B.
        // The articles follow the group without a further key.
        drive.type(l, QStringLiteral("bo"));
        EXPECT_EQ(l.currentGroup(), QStringLiteral("B01"));
        EXPECT_EQ(articles(l), (QStringList {"B2", "B1"}));
        drive.key(l, Qt::Key_Tab);
        EXPECT_TRUE(l.grid()->view()->hasFocus());
        // Leaving the group list has cleared its search text.
        EXPECT_EQ(l.groupSearch().searchText, QString());
        // Brand and price are not searched: Tab skips them.
        drive.key(l, Qt::Key_Tab);
        drive.key(l, Qt::Key_Tab);
        EXPECT_EQ(l.grid()->currentColumn(), 2);
        drive.key(l, Qt::Key_Tab);
        // Column 2 is the last stop: another Tab stays there.
        EXPECT_EQ(l.grid()->currentColumn(), 2);
        drive.key(l, Qt::Key_Return);
    });
    // The Tabs changed the column but not the row, so Return still takes the first article.
    EXPECT_EQ(r.text(), QStringLiteral("B2"));
}

TEST_F(ArticleLookupTest, Picture)
{
    const QByteArray out = qgetenv("ORV_SCREENSHOT");
    // Without the variable the test is skipped, so a normal run writes no picture. Its value is
    // the start of the file name, to which "-serart.png" is added.
    if (out.isEmpty())
        GTEST_SKIP();
    ui::theme::apply(*qApp);
    open({{}, Value("B01")}, [&](ArticleLookup& l) {
        Driver::settle();
        l.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-serart.png"));
        drive.key(l, Qt::Key_Escape);
    });
}

} // namespace
