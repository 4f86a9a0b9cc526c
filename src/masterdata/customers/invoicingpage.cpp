// Page "Fakturatie": how the customer's delivery notes and invoices are made, its rates, the information
// shown when an order or invoice is entered, the postal-address customer, the extended invoicing names and
// the retention-of-title clause.
#include "framework/codecombo.h"
#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/pages.h"
#include "platform/base/text.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/sysvar.h"

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::klpx;

class InvoicingPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;

    Node layout() override
    {
        CustomerForm& f = form();
        const auto noClaims = [] { return !session::app().rodaxis; };
        const auto setting = [](const auto& v) { return [&v] { return bool(session::sysvar()[v]); }; };
        const auto& sv = session::sv;
        const auto& lists = session::lists();

        Group notes(QStringLiteral("Verzendnotas"),
                    Form {
                        {"", framework::codeList(klpx.kl_vznfak, lists.vznfak).allowEmpty()},
                        {"", framework::codeList(klpx.kl_vznpr, lists.vznpr).allowEmpty()},
                    });
        Group invoicing(QStringLiteral("Fakturatie"),
                        Form {
                            {"", framework::codeList(klpx.kl_fak, lists.fak).allowEmpty()},
                            {"Copies faktuur", Row {ui::spinner(klpx.kl_cop, Decimal(1), Decimal(100)), Stretch()}},
                        });
        Column left {
            notes,
            invoicing,
            Group(QStringLiteral("Prijzen"),
                  Form {
                      {"Tarief regiewerk", Row {ui::number(klpx.kl_regie), Stretch()}},
                      {"Km afstand heen", Row {ui::number(klpx.kl_km), Stretch()}},
                  })
                .when(noClaims),
            Stretch(),
        };

        const auto extra = setting(sv.kltextra);
        Form invoices {
            {"Info bij ingave order/factuur", ui::text(klpx.kl_rvc9).upper().when(noClaims)},
            {" ", ui::text(klpx.kl_rvc10).upper().when(noClaims)},
            {"Postadres",
             Row {f.keyOn(klpx.kl_postadres, klpx.code)
                      .lookup(QStringLiteral("serklt"))
                      .zeroFill(6)
                      .describe(QStringLiteral("postadres_naam"), QStringLiteral("kl_nam")),
                  framework::description().name(QStringLiteral("postadres_naam"))}
                 .when(setting(sv.postadres))},
            {"Uitgebreide Facturatiegegevens",
             ui::text(klpx.kl_namext).upper().onLeave([this] { form().refreshControls(); }).when(extra)},
            {" ", ui::text(klpx.kl_nam2).upper().name(QStringLiteral("kl_nam2_ext")).when(extra)},
            {" ", ui::text(klpx.kl_nam3).upper().when(extra)},
            {"Eigendomsclausule",
             Row {f.keyOn(klpx.kl_eigendom, schema::eigenvb.code)
                      .lookup(QStringLiteral("sereigen"))
                      .dataForm(QStringLiteral("eigenvb"))
                      .upper(),
                  Stretch()}},
        };
        return Row {left, Column {Group(QStringLiteral("Fakturen"), invoices), Stretch()}};
    }

    void activated() override { fillInvoicingName(); }
    void recordSelected() override { fillInvoicingName(); }

private:
    // An empty invoicing name takes the name.
    void fillInvoicingName()
    {
        data::Record& r = form().record();
        if (form().state() == ui::FormState::Edit && !form().searching() && text::trim(r[klpx.kl_namext]).isEmpty()
            && !text::trim(r[klpx.kl_nam]).isEmpty()) {
            r.set(klpx.kl_namext, r[klpx.kl_nam]);
            form().refreshControls();
        }
    }
};

} // namespace

std::unique_ptr<CustomerPage> makeInvoicingPage(CustomerForm& form)
{
    return std::make_unique<InvoicingPage>(form);
}

} // namespace orv::masterdata::customers
