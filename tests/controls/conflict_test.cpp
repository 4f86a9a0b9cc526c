/*
 * Makes two sessions change the same postal code record and checks how the conflict dialog settles
 * it. settle() buffers a change in one session, writes another through a second session, lets the
 * commit fail and then has the dialog answered with Return or Escape. It returns the town that a
 * fresh read finds in the table.
 */
#include "dossier.h"

#include "controls/conflict.h"
#include "framework/conflict.h"
#include "platform/base/error.h"
#include "schema/codes.h"

#include <QTableWidget>

using namespace orv;
using orv::controls::UpdateConflict;
using orv::schema::popx;

namespace {

class ConflictTest : public test::DossierTest {
protected:
    void SetUp() override
    {
        DossierTest::SetUp();
        data::Record r(popx);
        r.set(popx.po_num, QStringLiteral("9000"));
        r.set(popx.po_nam, QStringLiteral("Gent"));
        data().select(popx).appendRecord(r);
    }
    // This workstation changes the town, another one the town and the French name meanwhile: the save
    // meets a conflict, which the dialog settles.
    QString settle(bool update, const QString& typed, const QString& theirs)
    {
        data::DataSession mine(db);
        data::WorkArea& a = mine.select(popx);
        a.setBuffering(data::Buffering::Row);
        a.goTop();
        a.set(popx.po_nam, typed);
        {
            // The other session does not buffer, so its values are stored without a commit. They
            // must be in the table before a.commit(), or there is no conflict.
            data::DataSession other(db);
            data::WorkArea& b = other.select(popx);
            b.goTop();
            b.set(popx.po_nam, theirs);
            b.set(popx.po_namf, theirs);
        }
        try {
            a.commit();
            ADD_FAILURE() << "no conflict";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Conflict);
        }
        int shown = 0;
        ui::setModalHandler([&](ui::FormWindow& f) {
            ++shown;
            auto& d = dynamic_cast<UpdateConflict&>(f);
            test::Driver::activate(d);
            EXPECT_EQ(d.caption(), QStringLiteral("Update Conflict"));
            // One row for each differing field: the town and the French name. Column 1 holds this
            // workstation's value, column 2 the stored one.
            EXPECT_EQ(d.grid()->rowCount(), 2);
            EXPECT_EQ(d.grid()->item(0, 1)->text(), typed);
            EXPECT_EQ(d.grid()->item(0, 2)->text(), theirs);
            picture(d, QStringLiteral("conflict"));
            drive.key(d, update ? Qt::Key_Return : Qt::Key_Escape);
        });
        framework::settleUpdateConflict(a);
        ui::setModalHandler({});
        EXPECT_EQ(shown, 1);
        // Either answer must leave nothing buffered.
        EXPECT_FALSE(a.hasPending());
        auto& check = data().select(popx);
        check.goTop();
        return check[popx.po_nam];
    }
};

TEST_F(ConflictTest, UpdateStoresTheTypedValuesRevertTakesTheStoredRow)
{
    EXPECT_EQ(settle(true, "Gent-centrum", "Gand"), QStringLiteral("Gent-centrum"));
    // Starts from the record the first call left, with Gent-centrum as town.
    EXPECT_EQ(settle(false, "Gent-zuid", "Ghent"), QStringLiteral("Ghent"));
}

} // namespace
