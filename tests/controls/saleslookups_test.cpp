/*
 * Opens lookup forms modally on a small SQLite database and drives them with typed keys and
 * clicks, checking the row they land on and the value they hand back. A test passes its steps as a
 * callback to open, which installs a modal handler; the callback runs while openModal is still
 * busy, so checks on the form belong inside it. The callbacks end with Return or Escape, and the
 * returned value is checked after that. SetUp must come first, as it gives the session its
 * database and registers the forms.
 */
#include "driver.h"

#include "controls/module.h"
#include "controls/orderlookup.h"
#include "platform/data/session.h"
#include "schema/logs.h"
#include "schema/orders.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QTableView>
#include <QTemporaryDir>

using namespace orv;
using namespace orv::schema;
using orv::controls::LookupForm;
using orv::controls::OrderLookup;
using orv::test::Driver;

namespace {

class SalesLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("s.db")));
        db->updateAll();
        session::app().setDatabase(db);
        session::app().user = QStringLiteral("JAN");
        controls::registerForms();
        // Number 00000123 exists under both F and K with different names, so a seek that ignores
        // the kind can be told from one that respects it.
        for (auto [kind, number, name] : {std::tuple {"F", "00000123", "Bakkerij Peeters"},
                                          {"K", "00000123", "Slagerij Maes"},
                                          {"K", "00000124", "Bakkerij Peeters"}})
            add(f_hfpx, {{"hf_doc", kind}, {"hf_nr", number}, {"hf_naam", name}});
        // Two products start with "AB CD " and differ only in their digits, and the second of
        // these orders is the only done one; the order test relies on both.
        for (auto [number, name, product, done] : {std::tuple {"00000001", "Aannemer Claes", "AB CD 0001", false},
                                                   {"00000002", "Bouwbedrijf Dierckx", "AB CD 0002", true},
                                                   {"00000003", "Dakwerken Evers", "XY ZZ 0003", false}})
            add(f_ordpx, {{"or_cod", number}, {"or_klnaam", name}, {"or_keyboard", product}, {"or_afboek", done}});
    }
    // The handler is cleared here as well because an exception inside a callback skips the
    // clearing at the end of open, and the handler refers to locals of that call.
    void TearDown() override
    {
        ui::setModalHandler({});
        session::app().closeDatabase();
    }
    void add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
    {
        data::Record r(table);
        for (const auto& [field, value] : values)
            r.setValue(QString::fromLatin1(field), value);
        db->insertRow(table, r);
    }
    // type_identity_t keeps F from being deduced from the lambda, so F is LookupForm unless the
    // caller names another form, and the lambda can convert to std::function.
    template <class F = LookupForm>
    Value open(const QString& name, std::vector<Value> args, const std::function<void(std::type_identity_t<F>&)>& work)
    {
        ui::setModalHandler([&](ui::FormWindow& f) {
            // A cast to a reference throws std::bad_cast when the registered form is of another
            // type, so a wrong form cannot go on unnoticed.
            auto& form = dynamic_cast<F&>(f);
            Driver::activate(form);
            work(form);
        });
        Value r = ui::FormRegistry::instance().openModal(name, std::move(args));
        ui::setModalHandler({});
        return r;
    }
    // Reads the field from the form's data area, so it can also check fields without knowing their
    // grid column.
    static QString current(LookupForm& f, const char* field)
    {
        return f.area()->value(QString::fromLatin1(field)).text();
    }

    // Declared before db and so destroyed after it: the directory is removed once the fixture has
    // let go of its share of the database.
    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    Driver drive;
};

TEST_F(SalesLookupTest, TheInvoiceLookupSeeksTheNumberWithinTheKindItIsOpenedWith)
{
    const Value r = open(QStringLiteral("serfact"), {Value(QString()), Value(QStringLiteral("K"))}, [&](LookupForm& f) {
        EXPECT_EQ(f.grid()->view()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("P"));
        // Typing seeks in the current column, so the column is chosen before the keys are sent.
        f.grid()->setCurrentColumn(0);
        // The digits are filled up with zeros to the stored width: 123 finds 00000123, and of the
        // two rows with that number the one of kind K.
        drive.type(f, QStringLiteral("123"));
        EXPECT_EQ(current(f, "hf_doc"), QStringLiteral("K"));
        EXPECT_EQ(current(f, "hf_naam"), QStringLiteral("Slagerij Maes"));
        drive.key(f, Qt::Key_Return);
    });
    EXPECT_EQ(r.text(), QStringLiteral("00000123"));
    // Cancel hands back nothing.
    const Value none = open(QStringLiteral("serfact"), {Value(QString()), Value(QStringLiteral("F"))},
                            [&](LookupForm& f) { drive.key(f, Qt::Key_Escape); });
    EXPECT_TRUE(none.text().isEmpty());
}

TEST_F(SalesLookupTest, TheOrderLookupShowsOpenOrdersUntilTheBoxIsCleared)
{
    const Value r = open<OrderLookup>(QStringLiteral("serord"), {}, [&](OrderLookup& f) {
        EXPECT_TRUE(f.openOnly());
        EXPECT_EQ(f.grid()->model()->rowCount(), 2); // the done order is not there
        drive.click(f, QStringLiteral("openstaand"));
        drive.key(f, Qt::Key_Tab); // back to the orders
        Driver::settle();
        EXPECT_FALSE(f.openOnly());
        // Order 00000002, stored with or_afboek true, joins the two open ones.
        EXPECT_EQ(f.grid()->model()->rowCount(), 3);
        // The product column puts the blanks of its mask in: ABCD seeks "AB CD ".
        f.grid()->setCurrentColumn(3);
        drive.type(f, QStringLiteral("abcd"));
        EXPECT_EQ(f.typeAhead().searchText, QStringLiteral("AB CD "));
        EXPECT_EQ(current(f, "or_cod"), QStringLiteral("00000001"));
        // These digits continue the search text already there: "AB CD " becomes "AB CD 0002". The
        // row found is the done order, which can be reached only because the box was cleared
        // before.
        drive.type(f, QStringLiteral("0002"));
        EXPECT_EQ(current(f, "or_cod"), QStringLiteral("00000002"));
        EXPECT_LE(f.sizeHint().width(), 1366) << "the twelve columns fit the screen";
        drive.key(f, Qt::Key_Return);
    });
    EXPECT_EQ(r.text(), QStringLiteral("00000002"));
}

// The delivery-note lookup searches by name, by number with the digits zero-filled and by description.
TEST_F(SalesLookupTest, TheDeliveryNoteLookupSearchesNameNumberAndDescription)
{
    for (auto [number, name, text] : {std::tuple {"00000001", "Bakkerij Peeters", "Levering werf"},
                                      {"00000002", "Slagerij Maes", "Tweede levering"},
                                      {"00000012", "Aannemer Claes", "Afhaling"}})
        add(f_hlpx, {{"hl_nrl", number}, {"hl_naam", name}, {"hl_oms", text}});
    const Value r = open(QStringLiteral("serlevb"), {}, [&](LookupForm& f) {
        EXPECT_EQ(f.grid()->view()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Klantnaam"));
        f.grid()->setCurrentColumn(1);
        // Zero-filled, 2 becomes 00000002, so the row 00000012, which also ends in 2, is not
        // taken.
        drive.type(f, QStringLiteral("2"));
        EXPECT_EQ(current(f, "hl_nrl"), QStringLiteral("00000002"));
        f.grid()->setCurrentColumn(4);
        // The seek ignores case, as "afh" finds "Afhaling". Each of the three seeks moves to
        // another row than the one before, so a seek that does nothing would show.
        drive.type(f, QStringLiteral("afh"));
        EXPECT_EQ(current(f, "hl_nrl"), QStringLiteral("00000012"));
        f.grid()->setCurrentColumn(0);
        drive.type(f, QStringLiteral("sla"));
        EXPECT_EQ(current(f, "hl_nrl"), QStringLiteral("00000002"));
        drive.key(f, Qt::Key_Return);
    });
    EXPECT_EQ(r.text(), QStringLiteral("00000002"));
}

// With the setting that lets lookups be adjusted, the lookups that keep the base's name stay fixed and keep
// no column layout, while the history lookup, named on its own, may be adjusted; without it all may.
TEST_F(SalesLookupTest, OnlyTheHistoryLookupIsAdjustedUnderTheSetting)
{
    add(f_hlpx, {{"hl_nrl", "00000001"}, {"hl_naam", "Bakkerij Peeters"}});
    for (const bool setting : {true, false}) {
        session::sysvar().set(session::sv.browsesearch_allowadjust, setting);
        for (const char* name : {"serfact", "serlevb", "serord", "serfact2"}) {
            // Copied out of the callback because the form can be inspected only while it is open;
            // the checks follow once it has closed.
            bool sizeable = false;
            bool layout = false;
            open(QString::fromLatin1(name), {}, [&](LookupForm& f) {
                sizeable = f.sizeable();
                layout = f.grid()->saveLayout;
                drive.key(f, Qt::Key_Escape);
            });
            // With the setting on, only serfact2 gives true; with it off, all four names do.
            const bool adjustable = !setting || QLatin1String(name) == QLatin1String("serfact2");
            EXPECT_EQ(sizeable, adjustable) << name << " " << setting;
            EXPECT_EQ(layout, adjustable) << name << " " << setting;
        }
    }
    // The settings belong to the session and this fixture does not reset them, so the test leaves
    // the value off for those that follow.
    session::sysvar().set(session::sv.browsesearch_allowadjust, false);
}

} // namespace
