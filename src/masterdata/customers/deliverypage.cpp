// Page "Levering": the customer's delivery addresses, a list of their names beside the fields of the one
// chosen. They are written with the customer, row by row: only what changed.
#include "controls/postcode.h"
#include "framework/codecombo.h"
#include "framework/detailgrid.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/lists.h"
#include "masterdata/customers/pages.h"
#include "platform/ui/grid.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/codelists.h"
#include "session/sysvar.h"

#include <QPushButton>

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::f_kapx;
using schema::klpx;

class DeliveryPage : public CustomerPage {
public:
    explicit DeliveryPage(CustomerForm& f) : CustomerPage(f)
    {
        lines_ = &f.addDetail<framework::DetailGrid>(f, f_kapx, QStringLiteral("vwkadres"));
        lines_->columns = {ui::GridColumn::of(f_kapx.ka_nam).withCaption(QStringLiteral("Leveringsadressen"))};
        lines_->stretchColumn = 0;
        lines_->gridRows = 5;
        lines_->allowinsert = false;
        lines_->automaticEnter = false;
        auto& c = lines_->controller();
        c.codeField(f_kapx.ka_cod);
        c.link({f_kapx.ka_ref}, [&f] { return std::vector<Value> {Value(f.code())}; });
        c.setkey = [&f](data::Record& r) { r.set(f_kapx.ka_ref, f.code()); };
        // Row by row: deleted rows deleted, changed fields written, new rows inserted.
        c.sqlupdate = true;
        c.sqlupdatenewfields = true;
        c.detmainindex = QStringLiteral("adres");
    }

    framework::DetailGrid* lines() override { return lines_; }

    Node layout() override
    {
        data::DataSession& s = form().dataSession();
        Form fields {
            {"Naam", ui::text(f_kapx.ka_nam).onLeave([this] { lines_->grid()->refreshGrid(); })},
            {"Straat", ui::text(f_kapx.ka_str)},
            {"Gemeente", controls::postalCode(f_kapx.ka_pnr, f_kapx.ka_gem)},
            {"Land",
             ui::combo(f_kapx.ka_lnd, tableItems(s, schema::ldpx, schema::ldpx.ld_oms, schema::ldpx.ld_cod, true))
                 .allowEmpty()},
            {"Telefoon", ui::text(f_kapx.ka_tel)},
            {"Fax", ui::text(f_kapx.ka_fax)},
            {"Taal", framework::codeList(f_kapx.ka_taal, session::lists().talen).allowEmpty().when([this] {
                 return form().switches().showTaalLeveradres;
             })},
            {"Opmerking", ui::text(f_kapx.ka_opm)},
            {"Babelway",
             ui::text(f_kapx.ka_babelway).upper().when([] { return bool(session::sysvar()[session::sv.babelway]); })},
        };
        return lines_->layout(fields);
    }

    void built() override
    {
        // The list asks no more room than its rows: the page then fits a window of 1366x768, and grows with
        // a larger window up to twice that.
        if (ui::Grid* g = lines_->grid())
            g->setMaximumHeight(g->minimumSizeHint().height() * 2);
        if (QPushButton* b = lines_->newButton())
            b->setToolTip(QStringLiteral("Nieuw leveringsadres toevoegen (CTRL - PgUp)"));
        if (QPushButton* b = lines_->deleteButton())
            b->setToolTip(QStringLiteral("Schrap dit leveringsadres (CTRL - DEL)"));
    }

private:
    framework::DetailGrid* lines_ = nullptr;
};

} // namespace

std::unique_ptr<CustomerPage> makeDeliveryPage(CustomerForm& form)
{
    return std::make_unique<DeliveryPage>(form);
}

} // namespace orv::masterdata::customers
