// Page "Speciale prijzen": the customer's special prices and discounts per article, each optionally
// limited by an end date. A line holds a price or a discount, not both; an article comes once per group.
// The lines are written row by row with the customer.
#include "framework/detailgrid.h"
#include "masterdata/codekey.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/lists.h"
#include "masterdata/customers/pages.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/prices.h"
#include "schema/articles.h"
#include "schema/customers.h"

#include <QPushButton>

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::f_oprpx;

// Edits the price lines through one DetailGrid, which the constructor registers with the form and
// sets up, layout() surrounds with the fields of the current line, and built() completes once the
// widgets exist. The rules between fields live in the controls: editOnlyIf keeps price and
// discount apart and fixes the group, and the validator on the article refuses duplicates.
class PricesPage : public CustomerPage {
public:
    explicit PricesPage(CustomerForm& f) : CustomerPage(f)
    {
        lines_ = &f.addDetail<framework::DetailGrid>(f, f_oprpx, QStringLiteral("vwspec_prijzen"));
        data::DataSession& s = f.dataSession();
        ui::GridColumn description;
        description.name = QStringLiteral("omschrijving");
        description.caption = QStringLiteral("Omschrijving");
        description.width = 30;
        // Computed from the line, not stored in it. The lookup key is the group padded to three
        // characters followed by the article: group "A" and article "X12" give "A  X12". Without
        // the padding a short group would shift the article within the key. A line without an
        // article shows an empty text and skips the lookup.
        description.compute = [&s](const data::Record& r) {
            const QString code = text::trim(r[f_oprpx.op_art]);
            if (code.isEmpty())
                return Value(QString());
            return Value(routines::getArtikel_Oms(s, text::padRight(text::trim(r[f_oprpx.op_grc]), 3) + code));
        };
        lines_->columns = {
            ui::GridColumn::of(f_oprpx.op_dat).withCaption(QStringLiteral("Datum")),
            ui::GridColumn::of(f_oprpx.op_art).withCaption(QStringLiteral("Artikel")).withWidth(16),
            description,
            ui::GridColumn::of(f_oprpx.op_prijs).withCaption(QStringLiteral("Prijs in euro")),
            ui::GridColumn::of(f_oprpx.op_kort).withCaption(QStringLiteral("Korting")),
            ui::GridColumn::of(f_oprpx.op_com).withCaption(QStringLiteral("Com")),
            ui::GridColumn::of(f_oprpx.op_einddatum).withCaption(QStringLiteral("Geldig tot")),
        };
        lines_->stretchColumn = 2;
        lines_->gridRows = 6;
        lines_->allowinsert = false;
        lines_->automaticEnter = false;
        auto& c = lines_->controller();
        // The customer's code is asked from the form at each call, not fixed here, because the
        // page is made once and then serves every customer loaded. setkey below writes the same
        // code into the line's op_klt, which ties the line to that customer.
        c.link({f_oprpx.op_klt}, [&f] { return std::vector<Value> {Value(f.code())}; });
        c.setkey = [&f](data::Record& r) {
            r.set(f_oprpx.op_klt, f.code());
            r.set(f_oprpx.op_dat, clock::today());
        };
        // Row by row, each stored line found by its record number.
        c.sqlupdate = true;
        // True for a line whose price, discount and Com are all zero. The article is not looked
        // at, so a line with only an article filled in counts as well.
        c.lastlinefilter = [](const data::Record& r) {
            return r[f_oprpx.op_prijs].isZero() && r[f_oprpx.op_kort].isZero() && r[f_oprpx.op_com].isZero();
        };
    }

    framework::DetailGrid* lines() override { return lines_; }

    Node layout() override
    {
        data::DataSession& s = form().dataSession();
        const auto& gr = schema::f_grpx;
        // Fetches the current line at each call; a reference kept from here would not follow the
        // user to another line.
        auto line = [this] { return lines_->controller().line(); };
        auto refresh = [this] { form().refreshControls(); };
        Form left {
            {"Datum", ui::date(f_oprpx.op_dat)},
            {"Groep",
             ui::combo(f_oprpx.op_grc, tableItems(s, gr, gr.gr_oms, gr.gr_cod, true)).allowEmpty().editOnlyIf([line] {
                 // The group is fixed as soon as the line has an article. The duplicate check runs
                 // on the article field only, so a group changed afterwards would get past it. To
                 // change the group, the article has to be cleared first.
                 return text::trim(line()[f_oprpx.op_art]).isEmpty();
             })},
            {"Artikel", articleKey(f_oprpx.op_grc, f_oprpx.op_art).upper().onChange([this] {
                 // The description column depends on the article, so the grid is redrawn; the
                 // refresh of the controls then locks or frees the group.
                 lines_->grid()->refreshGrid();
                 form().refreshControls();
             })},
            {"Geldig tot", ui::date(f_oprpx.op_einddatum)},
        };
        // Price and discount lock each other: with a price of 12.50 the discount cannot be edited
        // until the price is back at zero, and the other way round. Each change refreshes the
        // controls so that the other field follows at once.
        Form right {
            {"Prijs in euro",
             ui::number(f_oprpx.op_prijs)
                 .editOnlyIf([line] { return line()[f_oprpx.op_kort].isZero(); })
                 .onChange(refresh)},
            {"Korting",
             ui::number(f_oprpx.op_kort)
                 .editOnlyIf([line] { return line()[f_oprpx.op_prijs].isZero(); })
                 .onChange(refresh)},
            {"Com", ui::number(f_oprpx.op_com)},
        };
        return lines_->layout(Row {left, right, Stretch()});
    }

    void built() override
    {
        if (ui::Grid* g = lines_->grid())
            g->setMaximumHeight(g->minimumSizeHint().height() * 2);
        if (QPushButton* b = lines_->newButton())
            b->setToolTip(QStringLiteral("Nieuwe speciale prijs toevoegen (CTRL - PgUp)"));
        if (QPushButton* b = lines_->deleteButton())
            b->setToolTip(QStringLiteral("Schrap deze speciale prijs (CTRL - DEL)"));
        // An article comes once per group: typed or picked, a second line for it is refused.
        if (ui::Control* art = form().control(QStringLiteral("op_art"))) {
            // The validator already on the control is kept and asked first; its refusal stands,
            // and the duplicate check only sees values it accepted.
            auto known = art->validator;
            art->validator = [this, known](const Value& v) -> Refusal {
                if (known)
                    if (Refusal r = known(v))
                        return r;
                if (!duplicate(text::trim(v.text())))
                    return {};
                ui::showMessage(QStringLiteral("Artikel komt reeds voor"), ui::MessageType::Information);
                // Silent, because the message has just been shown here.
                return Refusal::silent();
            };
        }
    }

private:
    // Whether another line than the current one holds the current line's group and this article.
    [[nodiscard]] bool duplicate(const QString& article) const
    {
        if (article.isEmpty())
            return false;
        data::Cursor& l = lines_->controller().lines();
        // The search walks the same cursor that the grid and the fields use, so the position is
        // noted here and restored at the end.
        const qint64 here = l.recno();
        const QString group = text::trim(l.current()[f_oprpx.op_grc]);
        const QString wanted = text::upper(article);
        bool found = false;
        // The current line is left out by its record number; otherwise entering its own article
        // again would count as a duplicate. The walk stops after the first match.
        for (l.goTop(); !l.eof() && !found; l.skip())
            found = l.recno() != here && text::trim(l.current()[f_oprpx.op_grc]) == group
                && text::trim(l.current()[f_oprpx.op_art]) == wanted;
        if (here > 0)
            l.goTo(here);
        return found;
    }

    framework::DetailGrid* lines_ = nullptr;
};

} // namespace

std::unique_ptr<CustomerPage> makePricesPage(CustomerForm& form)
{
    return std::make_unique<PricesPage>(form);
}

} // namespace orv::masterdata::customers
