// The interest picker: the labels in order with their ticks; OK writes every position, Cancel gives back
// what it was given.
#include "fixture.h"

#include "masterdata/customers/interests.h"

#include <QTreeWidget>

using namespace orv;
using orv::masterdata::customers::InterestPicker;

namespace {

// Puts three interest labels in the session and runs the picker on a string with one flag per
// position. The rows are sorted by label, so a row number differs from the position it stands for,
// and the result is checked by position.
class Interests : public test::CustomerDossier {
protected:
    // The list is as long as the flag string. Positions other than 0, 2 and 5 have an empty label
    // and get no row.
    void SetUp() override
    {
        CustomerDossier::SetUp();
        QStringList labels(session::App::interestCount);
        labels[0] = QStringLiteral("Verwarming");
        labels[2] = QStringLiteral("Badkamers en sanitair voor renovatie");
        labels[5] = QStringLiteral("Airco");
        session::app().interests = labels;
    }
    // The labels live in the shared session and would otherwise reach the next test.
    void TearDown() override
    {
        session::app().interests.clear();
        CustomerDossier::TearDown();
    }
    // The flags are handed over as a parameter before start(), which has to find them there.
    std::unique_ptr<InterestPicker> picker(const QString& flags)
    {
        auto p = std::make_unique<InterestPicker>();
        p->parameters = {Value(flags)};
        EXPECT_TRUE(p->start());
        test::Driver::activate(*p);
        return p;
    }
};

TEST_P(Interests, OkWritesEveryPositionAndCancelKeepsTheString)
{
    // Position 2 set, and a position without a label set too.
    auto p = picker(QStringLiteral("0010001"));
    // Counting from 0, positions 2 and 6 are set. Sorted, the rows are Airco (5), Badkamers (2)
    // and Verwarming (0).
    QTreeWidget* list = p->list();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Airco"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Badkamers en sanitai")) << "cut to 20 characters";
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
    drive.key(*p, Qt::Key_Space); // ticks Airco
    p->accept();
    const QString chosen = p->result.text();
    ASSERT_EQ(chosen.size(), session::App::interestCount);
    // Position 2 stays, 5 is ticked and 6 is lost for want of a row: 0010001 becomes 0010010.
    EXPECT_EQ(chosen.left(7), QStringLiteral("0010010")) << "the unlabelled position is cleared";
    EXPECT_EQ(chosen.count(QLatin1Char('1')), 2);

    auto again = picker(QString());
    drive.key(*again, Qt::Key_Space);
    drive.key(*again, Qt::Key_Escape);
    EXPECT_EQ(again->result.text(), QString()) << "cancelled: the string it was given";
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Interests, ::testing::Values(std::string("sqlite")));

} // namespace
