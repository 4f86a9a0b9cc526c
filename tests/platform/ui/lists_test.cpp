/*
 * Drives two list pickers and checks what each hands back. The two-list picker is worked through
 * its buttons, reading both lists after a move. The tick list is checked first through its static
 * matching of a selection text against rows, then as a modal dialog whose script acts on the form
 * while the pick call waits. Its answer is read once that call returns.
 */
#include "sheet.h"

#include "platform/ui/lists.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace orv;
using namespace orv::ui;
using orv::test::Driver;
using orv::test::ModalScript;

namespace {

TEST(MoveList, MovesTheMarkedItemsInTheirOrderAndAllAtOnce)
{
    MoveList m;
    m.setItems({"A", "B", "C", "D", "E"});
    for (int i : {1, 2, 3})
        m.source()->item(i)->setSelected(true);
    m.button(QStringLiteral(">"))->click();
    EXPECT_EQ(m.chosen(), (QStringList {"B", "C", "D"}));
    EXPECT_EQ(m.available(), (QStringList {"A", "E"}));
    // Moves everything without any marking. The returning items go behind A and E, so the starting
    // order does not come back.
    m.button(QStringLiteral("<<"))->click();
    EXPECT_EQ(m.available(), (QStringList {"A", "E", "B", "C", "D"}));
    EXPECT_TRUE(m.chosen().isEmpty());
    m.button(QStringLiteral("<<"))->click(); // nothing to move
    m.button(QStringLiteral(">>"))->click();
    EXPECT_EQ(m.chosen().size(), 5);
    EXPECT_TRUE(m.available().isEmpty());
}

TEST(MultiSelect, TicksWholeCodesOnlyAndHandsBackItsFormat)
{
    const std::vector<MultiSelect::Row> rows {
        {"Twintig", "000020"}, {"Veertig", "000040"}, {"Tweehonderd", "000200"},
        {"Vier", "000004"},    {"Lang", "ABCDEFGH"},
    };
    struct Case {
        const char* selection;
        bool list;
        std::vector<bool> ticked;
    };
    // In 000020000040 the text 000200 starts at offset 1 and 000004 at offset 5, both across code
    // boundaries. The quoted 0000200 holds 000020 and 000200, but a list item has to match a code
    // in full.
    const Case cases[] = {
        // The codes one after another: 000200 and 000004 stand inside the text but not as codes.
        {"000020000040", false, {true, true, false, false, false}},
        {"000040ABCDEFGH", false, {false, true, false, false, true}}, // a long code kept whole
        {"'000020','000004'", true, {true, false, false, true, false}},
        {"'0000200'", true, {false, false, false, false, false}},
        {"", false, {false, false, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiSelect::tickedBy(rows, QString::fromLatin1(c.selection), c.list), c.ticked) << c.selection;

    Driver drive;
    // Keeps an accepted empty selection apart from a cancelled dialog, which gives no value.
    std::optional<QString> result;
    {
        // The script must exist before the pick call, which blocks until the dialog closes.
        ModalScript script([&](FormWindow& f) {
            auto& m = static_cast<MultiSelect&>(f);
            m.grid()->setFocus();
            // Row 4 is the eight-character code; plus acts on the current row.
            m.grid()->setCurrentCell(4, 1);
            drive.key(f, Qt::Key_Plus); // ticks the long code
            drive.key(f, Qt::Key_Return);
        });
        result = MultiSelect::pick(rows, false, QStringLiteral("000020000040"));
    }
    EXPECT_EQ(result, QStringLiteral("000020000040ABCDEFGH"));
    {
        ModalScript script([&](FormWindow& f) {
            auto& m = static_cast<MultiSelect&>(f);
            m.setTicked(0, false);
            m.setTicked(3, true);
            m.accept();
        });
        result = MultiSelect::pick(rows, true, QStringLiteral("'000020','000040'"));
    }
    EXPECT_EQ(result, QStringLiteral("'000040','000004'")); // in the order of the rows
    {
        ModalScript script([&](FormWindow& f) {
            static_cast<MultiSelect&>(f).setTicked(1, false);
            static_cast<MultiSelect&>(f).accept();
        });
        result = MultiSelect::pick(rows, false, QStringLiteral("000040"));
    }
    EXPECT_EQ(result, QString()); // nothing ticked: an empty text
    {
        // Escape drops the answer even though 000040 came in ticked.
        ModalScript script([&](FormWindow& f) { drive.key(f, Qt::Key_Escape); });
        result = MultiSelect::pick(rows, false, QStringLiteral("000040"));
    }
    EXPECT_EQ(result, std::nullopt);
}

} // namespace
