/*
 * Checks two kinds of form control against an SQLite database made in a temporary directory: a box
 * that shows and saves the last number of a series, and combo boxes filled from a code list and
 * from the table of VAT codes. The fixture registers the tables, opens the database and makes it
 * the application's before a test builds its form, since the controls are given no database when
 * they are made. The tests then work through the form and, behind its back, through sessions of
 * their own, and compare what the boxes show with what the tables hold.
 */
#include "driver.h"

#include "framework/codecombo.h"
#include "framework/lastnumber.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "schema/codes.h"
#include "schema/numbering.h"
#include "session/app.h"
#include "session/codelists.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace orv;
using namespace orv::ui::layout;
using orv::test::Driver;
using schema::btwcodes;
using schema::nrpx;

namespace {

class ChoicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dict.add(nrpx);
        dict.add(btwcodes);
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("c.db")), dict);
        db->updateAll();
        session::app().setDatabase(db);
    }
    // Runs before the members are destroyed, so the application gives up the database while the
    // temporary directory still exists.
    void TearDown() override { session::app().closeDatabase(); }

    // Reads through a session of its own, so the answer comes from the table and not from the
    // form. A missing row gives -1, which keeps it apart from a row that stands at 0.
    qint64 stored(const QString& series)
    {
        data::DataSession s(db);
        auto& a = s.select(nrpx);
        a.setOrder(nrpx.NrCod);
        return a.seek(series, true) ? a[nrpx.nr_laatste].toInt() : -1;
    }
    // The series must have its row already. If it is missing, the assertion leaves this helper
    // only and the calling test runs on.
    void setStored(const QString& series, qint64 n)
    {
        data::DataSession s(db);
        auto& a = s.select(nrpx);
        a.setOrder(nrpx.NrCod);
        ASSERT_TRUE(a.seek(series, true));
        a.set(nrpx.nr_laatste, Decimal(n));
    }

    // Declared before db and so destroyed after it.
    QTemporaryDir dir;
    data::Dictionary dict;
    std::shared_ptr<data::Database> db;
    Driver drive;
};

TEST_F(ChoicesTest, TheLastNumberIsWrittenOnlyWhenNoNumberWasDrawnSinceItWasLoaded)
{
    ui::FormWindow f(QStringLiteral("nummers"));
    f.build(Form {{"Laatste factuur", framework::lastNumber(QStringLiteral("FAK"))}});
    auto* last = dynamic_cast<framework::LastNumber*>(f.control(QStringLiteral("kivlastnumber")));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(stored(QStringLiteral("FAK")), 0); // the master row is made at once
    EXPECT_EQ(last->edit()->text(), QStringLiteral("0"));
    EXPECT_TRUE(last->saveButton()->isEnabled());

    Driver::activate(f);
    last->edit()->setFocus();
    drive.type(f, QStringLiteral("250"));
    last->saveButton()->click();
    EXPECT_EQ(stored(QStringLiteral("FAK")), 250);

    // Another workstation draws 251 and 252 meanwhile: saving 100 would hand them out again.
    setStored(QStringLiteral("FAK"), 252);
    last->edit()->setFocus();
    drive.type(f, QStringLiteral("100"));
    // The box was last saved at 250 while the row now stands at 252, so the save is refused and
    // the box takes over the stored number.
    drive.expectMessage("het laatste nummer van FAK is nu 252");
    EXPECT_FALSE(last->save());
    drive.verifyMessages();
    EXPECT_EQ(stored(QStringLiteral("FAK")), 252);
    EXPECT_EQ(last->edit()->text(), QStringLiteral("252"));
    drive.type(f, QStringLiteral("300"));
    EXPECT_TRUE(last->save()); // from the value now shown
    EXPECT_EQ(stored(QStringLiteral("FAK")), 300);

    // Without a series: 0 and no save.
    last->setSeries(QString());
    EXPECT_EQ(last->edit()->text(), QStringLiteral("0"));
    EXPECT_FALSE(last->saveButton()->isEnabled());
}

TEST_F(ChoicesTest, CodeListsAndVatCodesFillComboBoxes)
{
    {
        data::DataSession s(db);
        auto& a = s.select(btwcodes);
        for (auto [code, oms, sel] :
             {std::tuple {"2", "21 procent", true}, {"0", "Vrijgesteld", true}, {"9", "Oud tarief", false}}) {
            data::Record r(btwcodes);
            r.set(btwcodes.btw_code, QString::fromLatin1(code));
            r.set(btwcodes.btw_omsn, QString::fromLatin1(oms));
            r.set(btwcodes.btw_sel, sel);
            a.appendRecord(r);
        }
    }
    ui::FormWindow f(QStringLiteral("keuzes"));
    f.build(Form {{"Taal", framework::codeList(btwcodes.btw_omsf, session::lists().talen)},
                  {"BTW", framework::vatCombo(btwcodes.btw_code)}});
    auto* vat = dynamic_cast<ui::ComboBox*>(f.control(QStringLiteral("btw_code")));
    auto* taal = dynamic_cast<ui::ComboBox*>(f.control(QStringLiteral("btw_omsf")));
    ASSERT_TRUE(vat && taal);
    // Three codes are stored, but the one with btw_sel false is left out. The rest follow their
    // description and not their code, which would put 0 before 2.
    ASSERT_EQ(vat->combo()->count(), 2);
    EXPECT_EQ(vat->combo()->itemText(0), QStringLiteral("21 procent"));
    EXPECT_EQ(vat->combo()->itemText(1), QStringLiteral("Vrijgesteld"));
    vat->combo()->setCurrentIndex(1);
    // Choosing by text yields the code: row 1 is "Vrijgesteld", stored under 0.
    EXPECT_EQ(vat->displayed()->text(), QStringLiteral("0"));
    EXPECT_EQ(taal->combo()->count(), session::lists().talen.size());
    taal->setValue(session::lists().talen.row(1).code);
    EXPECT_EQ(taal->combo()->currentText(), session::lists().talen.row(1).text.trimmed());
}

} // namespace
