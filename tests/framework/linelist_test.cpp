// Lines in a list box: rows marked by the keyboard are deleted or copied at once, and the Detail keys move
// through the rows and add a line after the last.
#include "doc_tables.h"
#include "driver.h"

#include "framework/dataform.h"
#include "framework/linelist.h"
#include "platform/ui/theme.h"

#include <QApplication>

#include <QListWidget>

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::DocDossier;
using orv::test::docHeader;
using orv::test::docLine;
using orv::test::Driver;

namespace {

// A document form with one header row and one list of lines. The offline flag picks how the lines
// reach the store: true keeps a working copy until the document is saved, false writes each change
// at once.
class ListDocument : public DataForm {
public:
    // In live mode upddel keeps a reference to d, so the dossier has to outlive the form.
    ListDocument(const DocDossier& d, bool offline)
        : DataForm(QStringLiteral("tst_lijstdoc"), docHeader(), docHeader().byNr)
    {
        setCaption(QStringLiteral("Documenten"));
        firstFieldFocus = QStringLiteral("d_klt");
        lines = &addDetail<LineList>(*this, docLine(), QStringLiteral("lijnen"));
        // The tests compare rows by this text: line number, article and quantity without decimals,
        // so number 000020 with article A and quantity 1 reads "000020 A 1".
        lines->rowText = [](const data::Record& l) {
            return QStringLiteral("%1 %2 %3").arg(l[docLine().det], l[docLine().art], l[docLine().aant].toString(0));
        };
        LineController& lc = lines->controller();
        lc.offline = offline;
        // Ordered lines get their own number in l_det. With 000060 as the last one, the next line
        // added becomes 000080.
        lc.ordered = true;
        lc.detail = QStringLiteral("l_det");
        // Both this link and setkey below read the number from the header record when they are
        // called, not when the form is built, so they follow the document on screen.
        lc.link({QStringLiteral("l_nr")}, [this] { return std::vector<Value> {record()[docHeader().nr]}; });
        lc.setkey = [this](data::Record& l) { l.set(docLine().nr, record()[docHeader().nr]); };
        if (offline) {
            orv::test::bookStockOnStore(lc, d);
        } else {
            // Live lines are written at once: a deleted line gives its goods back as it goes.
            lc.upddel = [this, &d] {
                // The controller must still stand on the line being deleted here. Deleting the row
                // "000040 B 2" books -2 on article B.
                const data::Record& l = lines->controller().line();
                d.book(l[docLine().art], -l[docLine().aant]);
            };
        }
        build(Column {
            Form {{"Document", key(docHeader().nr)}, {"Klant", ui::text(docHeader().klant)}},
            lines->layout(Form {{"Artikel", ui::text(docLine().art).upper()}, {"Aantal", ui::number(docLine().aant)}}),
        });
    }
    LineList* lines = nullptr;
};

// Each TEST_P below runs twice, with true for the working copy and false for live lines, and has
// to hold for both unless it checks GetParam().
class LineListTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        data::Record h(docHeader());
        h.set(docHeader().nr, QStringLiteral("00000001"));
        h.set(docHeader().klant, QStringLiteral("000010"));
        d.db->insertRow(docHeader(), h);
        // The three quantities differ, so a row text also shows when a quantity ended up on the
        // wrong line.
        for (auto [det, art, aant] : {std::tuple {"000020", "A", 1}, {"000040", "B", 2}, {"000060", "C", 3}})
            d.storeLine(QStringLiteral("00000001"), QString(), QString::fromLatin1(det), QString::fromLatin1(art),
                        Decimal(aant));
    }
    std::unique_ptr<ListDocument> open()
    {
        // The form refers to the fixture's dossier. Tests keep it in a local variable, so it is
        // destroyed before the fixture is.
        auto f = std::make_unique<ListDocument>(d, GetParam());
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(f->start());
        Driver::activate(*f);
        return f;
    }
    // Edits the document and marks the first two rows with the keyboard.
    void editAndMarkTwo(ListDocument& f)
    {
        drive.key(f, Qt::Key_F6);
        ASSERT_EQ(f.state(), ui::FormState::Edit);
        ASSERT_EQ(drive.focused(f), QStringLiteral("d_klt"));
        drive.key(f, Qt::Key_Tab);
        ASSERT_EQ(drive.focused(f), QStringLiteral("lijnen_list"));
        // Home puts the list on its first row, so that Shift+Down marks rows 1 and 2 whatever row
        // was current before.
        drive.key(f, Qt::Key_Home);
        drive.key(f, Qt::Key_Down, Qt::ShiftModifier);
        // marked() counts rows from 1, whereas currentRow() of the list widget counts from 0. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(f.lines->marked(), std::vector<qint64>({1, 2}));
    }
    QStringList storedCodes()
    {
        QStringList out;
        // Records flagged as deleted are skipped, so a line that was removed does not count as
        // stored.
        for (const auto& l : d.storedLines(QStringLiteral("00000001")))
            if (!l.deleted())
                out << l[docLine().det] + QLatin1Char(' ') + l[docLine().art];
        return out;
    }

    DocDossier d;
    Driver drive;
};

TEST_P(LineListTest, MarkedRowsAreDeletedAtOnceAndTheirGoodsGoBackToStock)
{
    auto f = open();
    EXPECT_EQ(f->lines->texts(), QStringList({"000020 A 1", "000040 B 2", "000060 C 3"}));
    // Browsing, nothing goes.
    f->lines->mark({1, 2});
    f->lines->deleteSelected();
    EXPECT_EQ(f->lines->texts().size(), 3);

    editAndMarkTwo(*f);
    f->lines->deleteSelected();
    // The row that stays keeps its number 000060; lines are not renumbered after a deletion.
    EXPECT_EQ(f->lines->texts(), QStringList({"000060 C 3"}));
    EXPECT_TRUE(f->lines->marked().empty());
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(storedCodes(), QStringList({"000060 C"}));
    // The two modes book the returned goods by different hooks, but stock must match the stored
    // lines in both.
    EXPECT_EQ(d.storedQuantities(), d.stock());
    drive.verifyMessages();
}

TEST_P(LineListTest, MarkedRowsAreCopiedAndTheDetailKeysWalkTheRows)
{
    auto f = open();
    editAndMarkTwo(*f);
    f->lines->copySelected();
    EXPECT_TRUE(f->lines->marked().empty());
    f->lines->pasteNew();
    // The copies go after the last row in the order they were marked and number on from 000060 in
    // steps of 20: A becomes 000080 and B 000100.
    EXPECT_EQ(f->lines->texts(), QStringList({"000020 A 1", "000040 B 2", "000060 C 3", "000080 A 1", "000100 B 2"}));
    // The last pasted row is current: index 4 of five rows, counted from 0.
    EXPECT_EQ(f->lines->list()->currentRow(), 4);
    // Ctrl+Up and Ctrl+Down go through the rows; past the last one a line is added and typed in.
    drive.key(*f, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(f->lines->list()->currentRow(), 3);
    EXPECT_EQ(drive.text(*f, "l_art"), QStringLiteral("A"));
    drive.key(*f, Qt::Key_Down, Qt::ControlModifier);
    drive.key(*f, Qt::Key_Down, Qt::ControlModifier);
    // The first Ctrl+Down went from row 3 to row 4, the last one; the second found no next row and
    // added row 5.
    EXPECT_EQ(f->lines->list()->currentRow(), 5);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("l_art"));
    drive.type(*f, "d");
    drive.key(*f, Qt::Key_Tab);
    drive.type(*f, "4");
    drive.key(*f, Qt::Key_Tab);
    // Tab out of the quantity completes the line. The typed "d" shows as "D" because the article
    // field is built with upper().
    EXPECT_EQ(f->lines->texts().back(), QStringLiteral("000120 D 4"));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(storedCodes(), QStringList({"000020 A", "000040 B", "000060 C", "000080 A", "000100 B", "000120 D"}));
    // Live lines are stored as they are made; their stock is the document's own hooks' business.
    if (GetParam())
        EXPECT_EQ(d.storedQuantities(), d.stock());
    drive.verifyMessages();
}

TEST_P(LineListTest, ACommandChosenForTheMarkedRowsChangesEachOfThem)
{
    ui::FormRegistry::instance().add(QStringLiteral("tst_lijnbewerking"), [] {
        return std::make_unique<ui::FormWindow>(QStringLiteral("tst_lijnbewerking"));
    });
    // The script has to exist before updateLine() opens the screen, since it answers that modal
    // form from inside the call.
    test::ModalScript asked([](ui::FormWindow& f) {
        // The result is a text with one assignment on each line, worked out per marked row:
        // quantity 1 becomes 2 and 2 becomes 4, while unmarked row C keeps 3.
        f.result = Value("l_aant = l_aant * 2\nl_oms = 'verdubbeld'");
        f.requestClose();
    });
    auto f = open();
    f->lines->updatescreen = QStringLiteral("tst_lijnbewerking");
    int computed = 0;
    // updatecalc runs once for each changed row, so two marked rows give a count of 2.
    f->lines->updatecalc = [&] { ++computed; };
    editAndMarkTwo(*f);
    EXPECT_EQ(f->lines->updateLine(), 2);
    EXPECT_EQ(computed, 2);
    EXPECT_EQ(f->lines->texts(), QStringList({"000020 A 2", "000040 B 4", "000060 C 3"}));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    QStringList oms;
    for (const auto& l : d.storedLines(QStringLiteral("00000001")))
        oms << l[docLine().oms];
    EXPECT_EQ(oms, QStringList({"verdubbeld", "verdubbeld", "lijn 000060"}));
    // The live branch of ListDocument sets only upddel, which a changed quantity does not go
    // through, so stock is compared for the working copy alone.
    if (GetParam())
        EXPECT_EQ(d.storedQuantities(), d.stock());
}

INSTANTIATE_TEST_SUITE_P(Modes, LineListTest, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? std::string("workingCopy") : std::string("live");
});

} // namespace

namespace {

// Makes a picture rather than a check, and is skipped unless ORV_SCREENSHOT is set. The variable
// is a path prefix: "shot" gives "shot-linelist.png".
TEST(LineListPicture, Picture)
{
    const QByteArray out = qgetenv("ORV_SCREENSHOT");
    if (out.isEmpty())
        GTEST_SKIP();
    ui::theme::apply(*qApp);
    DocDossier d;
    data::Record h(docHeader());
    h.set(docHeader().nr, QStringLiteral("00000001"));
    d.db->insertRow(docHeader(), h);
    for (auto [det, art] : {std::pair {"000020", "BOUT"}, {"000040", "MOER"}, {"000060", "RING"}})
        d.storeLine(QStringLiteral("00000001"), QString(), QString::fromLatin1(det), QString::fromLatin1(art),
                    Decimal(5));
    ListDocument f(d, true);
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    Driver drive;
    drive.key(f, Qt::Key_F6);
    drive.key(f, Qt::Key_Tab);
    drive.key(f, Qt::Key_Down, Qt::ShiftModifier);
    Driver::settle();
    f.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-linelist.png"));
}

} // namespace
