// The filter dialog and its filter forms, and the filters a data form's search hands to its lookup, evaluated over
// real rows.
#include "driver.h"

#include "controls/filter.h"
#include "controls/lookup.h"
#include "controls/module.h"
#include "framework/dataform.h"
#include "platform/data/session.h"
#include "platform/script/data_context.h"
#include "platform/ui/theme.h"
#include "schema/customers.h"
#include "session/app.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

// It stands in the global namespace, that of QString, because GoogleTest finds it by
// argument-dependent lookup on the printed value.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using orv::controls::FilterDialog;
using orv::test::Driver;

namespace {

const schema::Klpx& klpx()
{
    static const schema::Klpx t;
    return t;
}

class FilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT only leaves SetUp(); GoogleTest then skips the test's body but still
        // runs TearDown().
        ASSERT_TRUE(dir.isValid());
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")));
        db->updateAll();
        session::app().setDatabase(db);
        controls::registerForms();
        data::DataSession s(db);
        auto& a = s.select(klpx());
        struct Row {
            const char* code;
            const char* opv;
            const char* naam;
            const char* pnr;
            const char* wpl;
        };
        // The rows are chosen to tell filters apart: two share the postal code 9000, the second
        // name holds both kinds of quote, and the towns "Gent" and "gentbrugge" differ in case.
        for (const Row& r : {Row {"000001", "JANSSENS", "Janssens Jan", "9000", "Gent"},
                             Row {"000002", "O'BRIEN", "O'Brien \"Pat\"", "2000", "Antwerpen"},
                             Row {"000003", "PEETERS", "Peeters en zonen", "9000", "gentbrugge"}}) {
            data::Record row(klpx());
            row.set(klpx().kl_cod, QString::fromLatin1(r.code));
            row.set(klpx().kl_opv, QString::fromLatin1(r.opv));
            row.set(klpx().kl_nam, QString::fromLatin1(r.naam));
            row.set(klpx().kl_pnr, QString::fromLatin1(r.pnr));
            row.set(klpx().kl_wpl, QString::fromLatin1(r.wpl));
            a.appendRecord(row);
        }
    }
    // The application outlives the fixture, so the handler, the rights and the database set by a
    // test are taken back here, or the next test would meet them.
    void TearDown() override
    {
        ui::setModalHandler({});
        session::app().rightsOf = nullptr;
        session::app().closeDatabase();
    }

    // Opens the filter form, lets `drive` fill it and returns what its caller receives.
    QString filterFrom(const char* form, const std::function<void(FilterDialog&)>& fill)
    {
        // The handler runs inside openFilterForm() and refers to the arguments of this call, so it
        // is good for this one opening only. `fill` has to end by closing the dialog. When the
        // dialog is refused, the handler does not run at all.
        ui::setModalHandler([&](ui::FormWindow& f) {
            // The cast to a reference throws std::bad_cast when the name opens some other kind of
            // form, which fails the test.
            auto& d = dynamic_cast<FilterDialog&>(f);
            Driver::activate(d);
            fill(d);
        });
        return controls::openFilterForm(QString::fromLatin1(form));
    }

    // The customer codes a filter lets through, as the lookups evaluate it.
    QStringList customers(const QString& filter)
    {
        data::DataSession s(db);
        auto& a = s.select(klpx());
        // A fixed order lets the tests compare whole lists; the codes come out ascending.
        a.setOrder(klpx().code);
        // An empty text means no filter, so every row comes back.
        if (!filter.isEmpty())
            a.setFilter(script::makeFilter(a, filter, std::make_shared<script::DataContext>(s)));
        QStringList out;
        for (a.goTop(); !a.eof(); a.skip())
            out << a[klpx().kl_cod];
        return out;
    }

    // Declared before `db` and therefore destroyed after it: the fixture lets go of the database
    // before the folder is removed.
    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    Driver drive;
};

// Each row has a "begins" and a "contains" box, and Tab walks them in that order, so five Tabs
// lead from the first box of row one to the second box of row three. The typed " jans" loses its
// blank and becomes JANS. Its term lets JANSSENS through, so "=" compares beginnings here. Row
// 000003 also has 9000 but fails the first term.
TEST_F(FilterTest, TheBoxesBecomeTermsInRowOrder)
{
    const QString f = filterFrom("filtklant", [&](FilterDialog& d) {
        EXPECT_EQ(d.caption(), QStringLiteral("Instellen van zoekcriteria"));
        EXPECT_EQ(drive.focused(d), QStringLiteral("fl_begint1"));
        drive.type(d, QStringLiteral(" jans"));
        drive.key(d, Qt::Key_Tab);
        drive.key(d, Qt::Key_Tab);
        drive.key(d, Qt::Key_Tab);
        drive.key(d, Qt::Key_Tab);
        drive.key(d, Qt::Key_Tab);
        EXPECT_EQ(drive.focused(d), QStringLiteral("fl_bevat3"));
        drive.type(d, QStringLiteral("900"));
        drive.key(d, Qt::Key_Return);
    });
    EXPECT_EQ(f, QStringLiteral("upper(kl_opv) = \"JANS\" AND like(\"*900*\",kl_pnr) "));
    EXPECT_EQ(customers(f), QStringList {"000001"});
}

TEST_F(FilterTest, QuotesAndInnerBlanksAreSearchedAsTyped)
{
    struct Case {
        int row;
        bool contains;
        const char* typed;
        QStringList found;
    };
    // Rows count from 0: 1 is the name, 2 the postal code, 3 the town. The text with .T. would
    // close the quoted string and let every row through if it were pasted in as it is; finding no
    // row shows that it is searched for as plain text.
    const std::vector<Case> cases
        = {
            {1, false, "o'b", {"000002"}},           {1, true, "\"pat\"", {"000002"}},
            {1, true, "en zo", {"000003"}},          {1, true, "x\") OR .T. OR (\"", {}},
            {3, true, "gent", {"000001", "000003"}}, // the town is upper-cased, also "gentbrugge" stored in lower case
            {2, true, "9", {"000001", "000003"}}, // the postal code is compared as stored
        };
    for (const auto& c : cases) {
        const QString f = filterFrom("filtklant", [&](FilterDialog& d) {
            auto* box = c.contains ? d.containsBox(c.row) : d.beginsBox(c.row);
            // Keys go to the box with the focus, and the dialog opens in the first one, so the box
            // under test is focused first.
            box->edit()->setFocus();
            drive.type(d, QString::fromLatin1(c.typed));
            drive.key(d, Qt::Key_Return);
        });
        EXPECT_EQ(customers(f), c.found) << c.typed << " gives " << f.toStdString();
    }
    EXPECT_EQ(customers(filterFrom("filtklant",
                                   [&](FilterDialog& d) {
                                       // Nineteen letters are typed and the box keeps eighteen:
                                       // the S is dropped.
                                       drive.type(d, QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
                                       EXPECT_EQ(d.beginsBox(0)->edit()->text(), QStringLiteral("ABCDEFGHIJKLMNOPQR"));
                                       drive.key(d, Qt::Key_Return);
                                   })),
              QStringList {});
}

// A caller has to tell a cancel from a search without criteria. Escape gives "EXIT", while the
// close box and blank boxes give the empty text, which customers() reads as no filter. In the
// first case "abc" was already typed, and Escape discards it.
TEST_F(FilterTest, CancelGivesExitTheCloseBoxAndBlankBoxesTheEmptyText)
{
    EXPECT_EQ(filterFrom("filtlev",
                         [&](FilterDialog& d) {
                             drive.type(d, QStringLiteral("abc"));
                             drive.key(d, Qt::Key_Escape);
                         }),
              QStringLiteral("EXIT"));
    EXPECT_EQ(filterFrom("filtlev", [&](FilterDialog& d) { d.close(); }), QString());
    EXPECT_EQ(filterFrom("filtart",
                         [&](FilterDialog& d) {
                             EXPECT_EQ(d.beginsBox(0)->edit()->text(), QString()); // every opening starts blank
                             EXPECT_FALSE(d.beginsBox(3)->widget()->isVisible()); // filtart uses three rows
                             EXPECT_TRUE(d.beginsBox(2)->widget()->isVisible());
                             drive.key(d, Qt::Key_Return);
                         }),
              QString());

    // Without the right to open, the dialog does not open and its caller reads a cancel.
    session::app().rightsOf = [](const QString& form) -> std::optional<session::FormRights> {
        session::FormRights r;
        // The name is asked for in upper case although the form is opened as "filtklant"; a
        // comparison with the lower-case name would refuse nothing.
        r.open = form != QLatin1String("FILTKLANT");
        return r;
    };
    // The handler sets this flag, so it stays false only if the dialog never got as far as being
    // shown.
    bool opened = false;
    drive.expectMessage("Geen rechten");
    EXPECT_EQ(filterFrom("filtklant", [&](FilterDialog&) { opened = true; }), QStringLiteral("EXIT"));
    EXPECT_FALSE(opened);
    drive.verifyMessages();
}

// Coming back into a box of the call name selects what it holds, so typing replaces it; the postal code's box
// selects nothing.
TEST_F(FilterTest, SomeBoxesSelectTheirTextWhenEntered)
{
    // Tab and Shift+Tab leave a box and come back to it, which is what triggers the selection. In
    // the first box JANS is then selected and the P replaces it; in the postal code's box 90 stays
    // unselected. The expected filter therefore holds "P" and "90", and only the first field is
    // wrapped in upper().
    const QString f = filterFrom("filtklant", [&](FilterDialog& d) {
        drive.type(d, QStringLiteral("jans"));
        drive.key(d, Qt::Key_Tab);
        drive.key(d, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(d.beginsBox(0)->edit()->selectedText(), QStringLiteral("JANS"));
        drive.key(d, Qt::Key_P); // replaces what was selected
        d.beginsBox(2)->edit()->setFocus();
        drive.type(d, QStringLiteral("90"));
        drive.key(d, Qt::Key_Tab);
        drive.key(d, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(d.beginsBox(2)->edit()->selectedText(), QString());
        drive.key(d, Qt::Key_Return);
    });
    EXPECT_EQ(f, QStringLiteral("upper(kl_opv) = \"P\" AND kl_pnr = \"90\" "));
}

// A customer form whose search values the customer lookup evaluates.
class KlantForm : public framework::DataForm {
public:
    KlantForm() : DataForm(QStringLiteral("klanten"), klpx(), klpx().code)
    {
        lookupForm = QStringLiteral("serklt");
        build(ui::layout::Form {
            {"Klant", key(klpx().kl_cod)},
            {"Naam", ui::text(klpx().kl_nam)},
            {"Creatie", ui::date(klpx().kl_datc)},
        });
    }
};

TEST_F(FilterTest, TheLookupListsWhatTheSearchValuesDescribe)
{
    {
        // The dates are written in a session of their own, which ends with this block, before the
        // form starts.
        data::DataSession s(db);
        auto& a = s.select(klpx());
        a.setOrder(klpx().code);
        // The two dates differ only in their century. Compared with two-digit years, a search for
        // 01/03/1926 would list both customers. The third customer gets no creation date.
        for (auto [code, date] : {std::pair {"000001", QDate(2026, 3, 1)}, {"000002", QDate(1926, 3, 1)}}) {
            ASSERT_TRUE(a.seek(QString::fromLatin1(code), true));
            a.set(klpx().kl_datc, date);
        }
    }
    KlantForm f;
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    struct Case {
        const char* name;
        QString naam;
        QString datum;
        QStringList listed;
    };
    // An empty name or date sets no condition. That is why the last case also lists 000003, which
    // has no creation date to compare.
    const std::vector<Case> cases = {
        {"a century apart", {}, QStringLiteral("01/03/1926"), {"000002"}},
        {"a quote in the name", QStringLiteral("o'brien \"p"), {}, {"000002"}},
        {"no values", {}, {}, {"000001", "000002", "000003"}},
    };
    for (const auto& c : cases) {
        Driver::activate(f);
        f.perform(ui::NavAction::Filter);
        ASSERT_TRUE(f.setFilter) << c.name;
        // The search begins in Naam, and one Tab leads to Creatie; an empty text types nothing and
        // leaves its field blank.
        drive.type(f, c.naam);
        drive.key(f, Qt::Key_Tab);
        drive.type(f, c.datum);
        QStringList listed;
        ui::setModalHandler([&](ui::FormWindow& w) {
            auto& lookup = dynamic_cast<controls::LookupForm&>(w);
            Driver::activate(lookup);
            // Walks the lookup's own area, so what is collected is what the filter lets through,
            // not just the rows on screen. The walk leaves the area at its end, and the lookup is
            // cancelled afterwards instead of choosing a row.
            for (lookup.area()->goTop(); !lookup.area()->eof(); lookup.area()->skip())
                listed << lookup.area()->value(klpx().kl_cod.index).text();
            drive.key(lookup, Qt::Key_Escape);
        });
        // Page Down opens the lookup, and the handler runs inside this call; it has to be
        // installed before the key is sent.
        drive.key(f, Qt::Key_PageDown);
        EXPECT_EQ(listed, c.listed) << c.name;
        // After the cancelled lookup the form browses again, which the next case needs to start a
        // new search.
        EXPECT_EQ(f.state(), ui::FormState::Browse);
    }
    f.requestClose();
}

// Pictures of the screens, to look at:  ORV_SCREENSHOT=/tmp/shot ./test_controls --gtest_filter='*Picture*'
TEST_F(FilterTest, Picture)
{
    // An ordinary run skips this test, so the theme below, which applies to the whole application,
    // is set only when pictures are asked for.
    const QByteArray out = qgetenv("ORV_SCREENSHOT");
    if (out.isEmpty())
        GTEST_SKIP();
    ui::theme::apply(*qApp);
    filterFrom("filtklant", [&](FilterDialog& d) {
        drive.type(d, QStringLiteral("jans"));
        Driver::settle();
        d.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-filter.png"));
        drive.key(d, Qt::Key_Escape);
    });
}

} // namespace
