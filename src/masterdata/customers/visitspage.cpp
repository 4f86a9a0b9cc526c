// Page "Bezoeken": the visits paid to the customer, with the customer's visit interval and its switch to
// keep no visits. Saving the customer raises its date of the latest visit to the latest visit kept;
// deleting visits never lowers it.
#include "framework/detailgrid.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/lists.h"
#include "masterdata/customers/pages.h"
#include "masterdata/customers/timeboxes.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/ui/grid.h"
#include "routines/records.h"
#include "schema/codes.h"
#include "schema/customers.h"

#include <QPushButton>

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::bezoeken;
using schema::klpx;

// The constructor sets up the detail lines before layout and built use them. The grid, the key of
// new lines and the walk in beforeSave all work on the one controller behind lines_.
class VisitsPage : public CustomerPage {
public:
    explicit VisitsPage(CustomerForm& f) : CustomerPage(f)
    {
        // The form hands back a reference to the detail; the page keeps its address and never
        // deletes it.
        lines_ = &f.addDetail<framework::DetailGrid>(f, bezoeken, QStringLiteral("vwbezoeken"));
        data::DataSession& s = f.dataSession();
        ui::GridColumn agent;
        agent.name = QStringLiteral("agent");
        agent.caption = QStringLiteral("Agent");
        agent.width = 20;
        // The visit stores only the agent's code, so the name is looked up for each row as it is
        // computed. A blank code gives an empty text without a lookup. The session is captured by
        // reference and must outlive the grid.
        agent.compute = [&s](const data::Record& r) {
            const QString code = text::trim(r[bezoeken.bz_agent]);
            if (code.isEmpty())
                return Value(QString());
            return Value(text::trim(routines::GetDataField(s, QStringLiteral("agpx"), QStringLiteral("agcod"),
                                                           Value(code), QStringLiteral("ag_naam"))
                                        .text()));
        };
        lines_->columns = {ui::GridColumn::of(bezoeken.bz_datum).withCaption(QStringLiteral("Datum")),
                           ui::GridColumn::of(bezoeken.bz_van).withCaption(QStringLiteral("Van")),
                           ui::GridColumn::of(bezoeken.bz_tot).withCaption(QStringLiteral("Tot")), agent,
                           ui::GridColumn::of(bezoeken.bz_info).withCaption(QStringLiteral("Opmerking")).withWidth(40)};
        // Columns count from 0: date 0, from 1, to 2, agent 3, remark 4. The index has to move
        // along when a column is added before the remark.
        lines_->stretchColumn = 4;
        lines_->gridRows = 5;
        lines_->allowinsert = false;
        lines_->automaticEnter = false;
        auto& c = lines_->controller();
        c.codeField(bezoeken.bz_det);
        c.ordered = true;
        // The code is asked from the form on each call, so the link follows the customer shown
        // instead of the one present when the page was made.
        c.link({bezoeken.bz_klant}, [&f] { return std::vector<Value> {Value(f.code())}; });
        // Gives a visit the customer's code, without which the link above would not find it again,
        // and proposes today as its date.
        c.setkey = [&f](data::Record& r) {
            r.set(bezoeken.bz_klant, f.code());
            r.set(bezoeken.bz_datum, clock::today());
        };
    }

    framework::DetailGrid* lines() override { return lines_; }

    Node layout() override
    {
        data::DataSession& s = form().dataSession();
        const auto& ag = schema::agpx;
        Form line {
            {"Datum", ui::date(bezoeken.bz_datum)},
            {"Agent", ui::combo(bezoeken.bz_agent, tableItems(s, ag, ag.ag_naam, ag.ag_cod, true)).allowEmpty()},
            {"Van",
             Row {freeTimeBox(bezoeken.bz_van), ui::label(QStringLiteral("Tot")), freeTimeBox(bezoeken.bz_tot),
                  Stretch()}},
            {"Opmerking", ui::memo(bezoeken.bz_info, 2).configure([](ui::Control& c) {
                 // Limits the memo to three text lines plus 16 pixels for its surroundings: with a
                 // line spacing of 15 that is 15 * 3 + 16 = 61.
                 if (QWidget* w = c.widget())
                     w->setMaximumHeight(w->fontMetrics().lineSpacing() * 3 + 16);
             })},
        };
        return Column {
            Row {ui::check(klpx.kl_rvl5, QStringLiteral("Geen bezoekopvolging bijhouden")), Stretch()},
            Row {ui::label(QStringLiteral("Regelmaat van bezoek: om de")),
                 ui::spinner(klpx.kl_dagen, Decimal(0), Decimal(999)).name(QStringLiteral("kl_dagen2")),
                 ui::label(QStringLiteral("dagen")), Stretch()},
            lines_->layout(line),
        };
    }

    void built() override
    {
        // The grid may grow to twice its smallest suggested height, so a hint of 80 allows 160.
        // Grid and buttons are each tested, as any of them may be absent.
        if (ui::Grid* g = lines_->grid())
            g->setMaximumHeight(g->minimumSizeHint().height() * 2);
        if (QPushButton* b = lines_->newButton())
            b->setToolTip(QStringLiteral("Nieuw bezoek toevoegen (CTRL - PgUp)"));
        if (QPushButton* b = lines_->deleteButton())
            b->setToolTip(QStringLiteral("Schrap dit bezoek (CTRL - DEL)"));
    }

    // Works on the record in memory, so the new date goes along with the save that follows. It
    // never refuses that save.
    bool beforeSave() override
    {
        // The latest visit kept raises the customer's date of the latest visit, never lowers it.
        data::Cursor& l = lines_->controller().lines();
        // The walk below ends past the last line, so the current position is noted first and put
        // back afterwards; otherwise the user's selected visit would be lost.
        const qint64 here = l.recno();
        // Starting from the stored date is what prevents lowering: with 10 March stored and visits
        // on 5 and 12 March the result is 12 March, and with only the visit of 5 March it stays 10
        // March.
        QDate latest = form().record()[klpx.kl_bezocht];
        for (l.goTop(); !l.eof(); l.skip()) {
            const QDate d = l.current()[bezoeken.bz_datum];
            // Visits without a valid date are passed over. When the customer has no date yet, the
            // first valid one is taken whatever it is.
            if (d.isValid() && (!latest.isValid() || d > latest))
                latest = d;
        }
        if (here > 0)
            l.goTo(here);
        // With neither a stored date nor a dated visit the field is left untouched.
        if (latest.isValid())
            form().record().set(klpx.kl_bezocht, latest);
        return true;
    }

private:
    framework::DetailGrid* lines_ = nullptr;
};

} // namespace

std::unique_ptr<CustomerPage> makeVisitsPage(CustomerForm& form)
{
    return std::make_unique<VisitsPage>(form);
}

} // namespace orv::masterdata::customers
