// A record kept in two tables joined one to one by its key: read, made, edited and deleted together.
#include "driver.h"

#include "framework/dataform.h"
#include "platform/data/session.h"
#include "session/app.h"

#include <QTemporaryDir>

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::Driver;

namespace {

// Drives one form over two tables that share a key and checks that reading, making, editing and
// deleting treat their rows as one record. The fixture stores article A1 in both tables and A2
// only in the first, so a complete and a half record are both at hand. The steps of the test build
// on each other in one form, and after each write the second table is read back through a separate
// session.
struct Artikel : data::TableDef {
    Artikel() : TableDef("tst_t2art", "Artikels") { }
    data::TextField code = text("ta_cod", 6, "Code");
    data::TextField oms = text("ta_oms", 30, "Omschrijving");
    data::Tag byCode = uniqueTag("code", {code});
};
// The rest of an article: the same key on a tag of the same name.
struct ArtikelExtra : data::TableDef {
    ArtikelExtra() : TableDef("tst_t2extra", "Artikels, vervolg") { }
    data::TextField code = text("tx_cod", 6, "Code");
    data::TextField lev = text("tx_lev", 6, "Leverancier");
    data::DateTimeField created = dateTime("created");
    // Three characters, which the user name TST set by the fixture just fills.
    data::TextField createdUser = text("created_user", 3);
    data::Tag byCode = uniqueTag("code", {code});
};

const Artikel& art()
{
    static const Artikel t;
    return t;
}
const ArtikelExtra& extra()
{
    static const ArtikelExtra t;
    return t;
}

class ArtikelForm : public DataForm {
public:
    ArtikelForm() : DataForm(QStringLiteral("tst_t2artikels"), art(), art().byCode)
    {
        setCaption(QStringLiteral("Artikels"));
        // The second table is named before build, which places one of its fields on the form.
        setTable2(extra(), extra().byCode);
        // Only the first table's code is a field here; the form itself must copy the key into a
        // new second row.
        build(Form {
            {"Code", key(art().code)},
            {"Omschrijving", ui::text(art().oms)},
            {"Leverancier", ui::text(extra().lev)},
        });
    }
};

class Table2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dict.add(art());
        dict.add(extra());
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), dict);
        db->updateAll();
        session::app().setDatabase(db);
        // This name is expected back as the creation stamp of a row made through the form.
        session::app().user = QStringLiteral("TST");
        data::DataSession s(db);
        for (auto [c, o, l] : {std::tuple {"A1", "Bout", "LEV1"}, {"A2", "Moer", ""}}) {
            data::Record r(art());
            r.set(art().code, QString::fromLatin1(c));
            r.set(art().oms, QString::fromLatin1(o));
            s.select(art()).appendRecord(r);
            // An empty supplier means no second row at all, which is how A2 becomes a half record.
            if (*l) {
                data::Record x(extra());
                x.set(extra().code, QString::fromLatin1(c));
                x.set(extra().lev, QString::fromLatin1(l));
                s.select(extra()).appendRecord(x);
            }
        }
    }
    void TearDown() override { session::app().closeDatabase(); }
    // The code and the supplier of every row of the second table.
    QStringList extras()
    {
        data::DataSession s(db);
        auto& a = s.select(extra());
        // Read in key order, so the result can be compared with a fixed list.
        a.setOrder(extra().byCode);
        QStringList out;
        // A row without a creating user ends in a space, as in "A1 LEV2 ".
        for (a.goTop(); !a.eof(); a.skip())
            out << a[extra().code] + QLatin1Char(' ') + a[extra().lev] + QLatin1Char(' ') + a[extra().createdUser];
        return out;
    }

    QTemporaryDir dir;
    data::Dictionary dict;
    std::shared_ptr<data::Database> db;
    Driver drive;
};

TEST_F(Table2Test, BothTablesAreReadMadeEditedAndDeletedTogether)
{
    ArtikelForm f;
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    // A2 has no second row: shown blank, and not edited.
    EXPECT_EQ(drive.text(f, "ta_oms"), QStringLiteral("Moer"));
    EXPECT_EQ(drive.text(f, "tx_lev"), QString());
    // F6 on A2 must be refused with this message, and the form stays in Browse.
    drive.expectMessage("Deel van het record werd niet teruggevonden");
    drive.key(f, Qt::Key_F6);
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    // Ctrl+Left goes to the previous record, from A2 to A1.
    drive.key(f, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(drive.text(f, "tx_lev"), QStringLiteral("LEV1"));

    // Edited: both rows written.
    drive.key(f, Qt::Key_F6);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    drive.click(f, "tx_lev");
    drive.type(f, QStringLiteral("LEV2"));
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    // The user stays blank: the fixture stored A1 without one, and an edit doesn't fill in the
    // creation stamp.
    EXPECT_EQ(extras(), QStringList({"A1 LEV2 "}));

    // Made: the second row takes the key, and the creation stamps.
    drive.key(f, Qt::Key_F5);
    drive.type(f, QStringLiteral("A3"));
    drive.key(f, Qt::Key_Return);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    drive.type(f, QStringLiteral("Ring"));
    drive.key(f, Qt::Key_Tab);
    drive.type(f, QStringLiteral("LEV3"));
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    // A2 still has no second row; working on other records doesn't create one.
    EXPECT_EQ(extras(), QStringList({"A1 LEV2 ", "A3 LEV3 TST"}));

    // Deleted: both rows go.
    drive.expectMessage("schrappen", ui::AnswerYes);
    // The form is still on A3 after the save, so that is the record F7 deletes. A1 must keep its
    // second row.
    drive.key(f, Qt::Key_F7);
    EXPECT_EQ(extras(), QStringList({"A1 LEV2 "}));
    drive.verifyMessages();
}

} // namespace
