// A firm that keeps no article groups: a new line takes the standard group and starts in the field after it.
#include "driver.h"

#include "framework/dataform.h"
#include "framework/detailgrid.h"
#include "platform/data/session.h"
#include "platform/ui/grid.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QTemporaryDir>

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::Driver;

namespace {

// The head table of the document form. The unique tag on the number serves as the key by which the
// form finds a record.
struct Kop : data::TableDef {
    Kop() : TableDef("tst_agkop", "Documenten") { }
    data::TextField nr = text("ak_nr", 6, "Nummer");
    data::Tag byNr = uniqueTag("ak_nr", {nr});
};
// The lines of a document: al_nr repeats the number of the head, and al_det is given to the grid
// as the field of the line number.
struct Lijn : data::TableDef {
    Lijn() : TableDef("tst_aglijn", "Lijnen") { }
    data::TextField nr = text("al_nr", 6, "Nummer");
    data::TextField det = text("al_det", 6, "Lijn");
    data::TextField grp = text("al_grp", 3, "Groep");
    data::TextField art = text("al_art", 10, "Artikel");
};
// The article groups, under the name the program gives their table.
struct Groepen : data::TableDef {
    Groepen() : TableDef("f_grpx", "Artikelgroepen") { }
    data::TextField cod = text("gr_cod", 3, "Groep");
    data::Tag byCod = uniqueTag("gr_cod", {cod});
};
const Kop& kop()
{
    // Made on first use and kept until the program ends. Each call returns the same object, so the
    // fields and addresses that the dictionary and the form take from it stay valid.
    static const Kop t;
    return t;
}
const Lijn& lijn()
{
    static const Lijn t;
    return t;
}
const Groepen& groepen()
{
    static const Groepen t;
    return t;
}

// A document with a grid of lines, in which the group stands before the article. That order
// matters to the test, which looks at the field where a new line starts.
class Document : public DataForm {
public:
    Document() : DataForm(QStringLiteral("tst_agdoc"), kop(), kop().byNr)
    {
        lines = &addDetail<DetailGrid>(*this, lijn(), QStringLiteral("lijnen"));
        lines->columns = {ui::GridColumn::of(lijn().grp), ui::GridColumn::of(lijn().art)};
        lines->controller().detail = QStringLiteral("al_det");
        // Ties the lines to the document by al_nr. The function reads the number when it is
        // called, so it follows the record that the form is on.
        lines->controller().link({QStringLiteral("al_nr")}, [this] { return std::vector<Value> {record()[kop().nr]}; });
        build(Column {
            Form {{"Nummer", key(kop().nr)}},
            lines->layout(Form {
                {"Groep",
                 ui::combo(lijn().grp,
                           ui::RowSource::table([this] { return &dataSession().select(groepen()); }, groepen().cod))},
                {"Artikel", ui::text(lijn().art)},
            }),
        });
    }
    DetailGrid* lines = nullptr;
};

TEST(ArticleGroups, WithoutThemANewLineTakesTheStandardGroupAndStartsAfterIt)
{
    // Declared before db and therefore destroyed after it, when the database file is no longer
    // held by this test.
    QTemporaryDir dir;
    data::Dictionary dict;
    for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {&kop(), &lijn(), &groepen()})
        dict.add(*t);
    auto db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), dict);
    db->updateAll();
    session::app().setDatabase(db);
    // With two groups on file, finding STD in the line shows that the standard group was taken and
    // not just the one row there is.
    for (const char* g : {"STD", "HOU"}) {
        data::Record r(groepen());
        r.set(groepen().cod, QString::fromLatin1(g));
        db->insertRow(groepen(), r);
    }
    // The standard group is set for both rounds. The first round thus shows that it is not filled
    // in while the firm does keep groups.
    session::msys().set(session::ms.ms_stgr, QStringLiteral("STD"));
    Driver drive;
    for (bool noGroups : {false, true}) {
        session::app().geenGrc = noGroups;
        Document f;
        ASSERT_TRUE(f.start());
        Driver::activate(f);
        drive.key(f, Qt::Key_F5);
        // Both rounds use the same database and the number is unique, so each needs its own.
        drive.type(f, noGroups ? QStringLiteral("2") : QStringLiteral("1"));
        drive.key(f, Qt::Key_Return);
        ASSERT_EQ(f.state(), ui::FormState::Edit);
        // Makes the grid the target of the page keys: Ctrl+PageUp then starts a new line in it.
        // PageDown further on saves and brings the form back to Browse.
        f.setPageControl(f.lines);
        drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(drive.focused(f), noGroups ? QStringLiteral("al_art") : QStringLiteral("al_grp")) << noGroups;
        EXPECT_EQ(f.lines->controller().line()[lijn().grp], noGroups ? QStringLiteral("STD") : QString()) << noGroups;
        drive.key(f, Qt::Key_PageDown);
        EXPECT_EQ(f.state(), ui::FormState::Browse);
    }
    // These settings outlive the test, so they are put back before the database is closed.
    session::app().geenGrc = false;
    session::msys().set(session::ms.ms_stgr, QStringLiteral("   "));
    session::app().closeDatabase();
}

} // namespace
