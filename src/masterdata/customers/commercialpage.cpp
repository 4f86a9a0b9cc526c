// Page "Data": the customer's discounts, commission, delivery and payment terms, default delivery address,
// price group, type and subtype, and the commercial switches.
#include "framework/codecombo.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/interests.h"
#include "masterdata/customers/lists.h"
#include "masterdata/customers/pages.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "routines/scoped.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::klpx;

// Binds its controls straight to the customer record. The lists for subtype and delivery address
// depend on the customer shown, so layout() leaves them empty and recordSelected() fills them;
// choosing another type refills the subtypes during the edit.
class CommercialPage : public CustomerPage {
public:
    using CustomerPage::CustomerPage;

    Node layout() override
    {
        CustomerForm& f = form();
        data::DataSession& s = f.dataSession();
        const auto noClaims = [] { return !session::app().rodaxis; };
        // The payment terms use this test: they can be edited only when customers are not kept by
        // another application.
        auto free = [] { return !CustomerForm::keptElsewhere(); };
        // Made from text because a binary floating-point number cannot hold 0.01 exactly. The two
        // discounts run from 0 to 99 in this step and the commission from 0 to 100; the matrix
        // code gets no step of its own.
        const Decimal step = Decimal::of("0.01");

        Form discount {
            {"% korting kontant", ui::spinner(klpx.kl_kkon, Decimal(0), Decimal(99), step)},
            {"% documentkorting", ui::spinner(klpx.kl_kort, Decimal(0), Decimal(99), step)},
            {"Code kortingsmatrix", ui::spinner(klpx.kl_kortcode, Decimal(0), Decimal(20)).when([] {
                 return bool(session::sysvar()[session::sv.kortmatrix]);
             })},
        };

        // Both payment combos read the same table of terms, but the second, on kl_rvc5, appears
        // only with the setting ms_twbet. The delivery address starts without items because its
        // choices belong to one customer.
        Form terms {
            {"Levering",
             ui::combo(klpx.kl_lvw, tableItems(s, schema::lwpx, schema::lwpx.lw_oms, schema::lwpx.lw_cod, true))
                 .allowEmpty()},
            {"Betaling",
             Row {ui::combo(klpx.kl_bvw, tableItems(s, schema::bwpx, schema::bwpx.bw_oms, schema::bwpx.bw_cod, true))
                      .allowEmpty()
                      .editOnlyIf(free),
                  ui::combo(klpx.kl_rvc5, tableItems(s, schema::bwpx, schema::bwpx.bw_oms, schema::bwpx.bw_cod, true))
                      .allowEmpty()
                      .showOnlyIf([] { return bool(session::msys()[session::ms.ms_twbet]); })}},
            {"Leveradres", ui::combo(klpx.kl_rvc6, std::vector<ui::ComboBox::Item> {}).allowEmpty()},
            {"Prijsgroep", framework::codeList(klpx.kl_prijsgroep, session::lists().tpgk).allowEmpty().when(noClaims)},
        };

        // Static, so that the filter below can use it without a capture.
        static const auto& kt = schema::ktpx;
        // One table holds both types and subtypes: a row with a blank kt_rvc1 is a type, any other
        // row is a subtype of the type whose code stands there. A row with "03" in that field is
        // thus left out of this list and offered as a subtype once the customer has type "03".
        Form kind {
            {"Type",
             ui::combo(klpx.kl_typ,
                       tableItems(s, kt, kt.kt_oms, kt.kt_cod, true,
                                  [](const data::Record& r) { return text::trim(r[kt.kt_rvc1]).isEmpty(); }))
                 .allowEmpty()
                 .onChange([this] { typeChosen(); })},
            {"Subtype", ui::combo(klpx.kl_typ2, std::vector<ui::ComboBox::Item> {}).allowEmpty()},
            {"Oud klantnr", ui::text(klpx.kl_oudnr).when(noClaims)},
            {"Nr domiciliering", ui::text(klpx.kl_rvc7)},
        };

        Column checks {
            ui::check(klpx.kl_form, QStringLiteral("Afdrukken formule 'Voor waar en echt ...'")),
            ui::check(klpx.kl_rvl1, QStringLiteral("Geen klantenkaart bijhouden")),
            ui::check(klpx.kl_wissel, QStringLiteral("Opmaak wisselbrieven")).when(noClaims),
            ui::check(klpx.kl_rvl4, QStringLiteral("Promotie ontvangen")).when(noClaims),
            ui::check(klpx.kl_switch, QStringLiteral("Klant met switchprijzen")),
            interestButton([this] { return std::optional<QString>(form().record()[klpx.kl_intresses]); },
                           [this](const QString& flags) {
                               // The flags go into the record being edited, not to the database,
                               // so they are stored or dropped with the rest of the customer.
                               form().record().set(klpx.kl_intresses, flags);
                               form().refreshControls();
                           }),
        };

        Column left {
            Group(QStringLiteral("Korting"), discount),
            // The form shows the agent on page "Dossier opties"; the commission stays here.
            Group(QStringLiteral("Vertegenwoordiger"),
                  Form {{"", Row {ui::spinner(klpx.kl_kom, Decimal(0), Decimal(100), step), Stretch()}}})
                .when(noClaims),
            Group(QStringLiteral("Voorwaarden"), terms),
            Stretch(),
        };
        return Row {left, Column {Group(QStringLiteral("Soort"), kind), checks, Stretch()}};
    }

    // The lists that hang on the customer shown: its subtypes and its stored delivery addresses.
    void recordSelected() override
    {
        // Runs for each customer selected, and for a new one through the form's onCreate();
        // without it the choices of the customer shown before would remain.
        fill("kl_typ2", subtypes());
        fill("kl_rvc6", addresses());
    }

private:
    void fill(const char* name, std::vector<ui::ComboBox::Item> items)
    {
        // A control that is absent, or is no combo box, gives a null pointer here and the items
        // are dropped without a message.
        if (auto* c = dynamic_cast<ui::ComboBox*>(form().control(QString::fromLatin1(name))))
            c->setItems(std::move(items));
    }

    // The subtypes of the customer's type.
    std::vector<ui::ComboBox::Item> subtypes()
    {
        // A customer without a type gets no subtypes. Without this early return the blank type
        // would match the blank kt_rvc1 of the main types, and the filter would offer all of those
        // as subtypes.
        const QString type = text::trim(form().record()[klpx.kl_typ]);
        if (type.isEmpty())
            return {};
        const auto& kt = schema::ktpx;
        return readItems(form().dataSession(), kt, kt.kt_oms, kt.kt_cod, true,
                         [&type, &kt](const data::Record& r) { return text::trim(r[kt.kt_rvc1]) == type; });
    }

    // The stored delivery addresses of the customer: an address added in this edit comes after its save.
    std::vector<ui::ComboBox::Item> addresses()
    {
        // Walks the address index from the first entry of the customer and stops at the first row
        // of another customer or at the end of the table. A customer without a code yet has no
        // stored addresses, so nothing is read.
        const auto& ka = schema::f_kapx;
        std::vector<ui::ComboBox::Item> items;
        const QString code = form().code();
        if (code.isEmpty())
            return items;
        routines::PrivateArea a(form().dataSession(), ka);
        a->setOrder(ka.adres);
        // A record with only the customer filled in yields the index key, of which the first 6
        // characters are the customer number. For customer "000123" the seek starts at "000123",
        // whatever address code follows it.
        data::Record from(ka);
        from.set(ka.ka_ref, code);
        for (a->seek(a->keyOf(ka.adres, from).left(6), false); !a->eof() && text::trim(a->current()[ka.ka_ref]) == code;
             a->skip()) {
            // The text joins name, street and town. The value loses only its trailing blanks, so
            // leading blanks in an address code are kept.
            const data::Record& r = a->current();
            items.push_back({QStringLiteral("%1  %2  %3")
                                 .arg(text::trim(r[ka.ka_nam]), text::trim(r[ka.ka_str]), text::trim(r[ka.ka_gem])),
                             Value(text::trimRight(r[ka.ka_cod]))});
        }
        // The index order is not the order of the texts, hence the sort; addresses with the same
        // text keep their index order.
        std::stable_sort(items.begin(), items.end(), [](const auto& x, const auto& y) { return x.text < y.text; });
        return items;
    }

    // Reacts only to a choice made while editing, so that filling in the control or searching does
    // not wipe a stored subtype.
    void typeChosen()
    {
        if (form().state() != ui::FormState::Edit || form().searching())
            return;
        // The old subtype belongs to the former type, so it is cleared before the list is
        // replaced. The refresh comes last and shows the empty field against the new list.
        form().record().set(klpx.kl_typ2, QString());
        fill("kl_typ2", subtypes());
        form().refreshControls();
    }
};

} // namespace

// The page works on the form it is given and must not outlive it; the form keeps its pages in
// pages_.
std::unique_ptr<CustomerPage> makeCommercialPage(CustomerForm& form)
{
    return std::make_unique<CommercialPage>(form);
}

} // namespace orv::masterdata::customers
