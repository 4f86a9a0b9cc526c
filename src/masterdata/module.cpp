// The forms of the master data, by the names their callers and the menu open them with.
#include "masterdata/module.h"

#include "masterdata/accounts.h"
#include "masterdata/articles/module.h"
#include "masterdata/codeforms.h"
#include "masterdata/currency.h"
#include "masterdata/grouplist.h"
#include "masterdata/paramet.h"
#include "masterdata/propdef.h"
#include "masterdata/suppliers/module.h"
#include "platform/ui/form.h"

namespace orv::masterdata {

void registerForms()
{
    auto& r = ui::FormRegistry::instance();

    // One-table forms with a typed key: groepen, materiaal, kltypes, postnrs, leeg, transp, eigenvb,
    // sectors, routing, arttype, prodtype.
    for (const CodeForm::Def& def : typedCodeForms())
        r.add(def.name, [def] { return CodeForm::make(def); });
    // The article groups as a list with a choice of order.
    r.add(QStringLiteral("opzgrp"), [] { return std::make_unique<GroupList>(); });

    // The basic parameters one table at a time, keys drawn from a counter: basis_taal, basis_titels,
    // basis_leveringsvw, basis_klanttypes, basis_eenheden, basis_levtypes, basis_betalingsvw,
    // basis_agenten, basis_landen; and the currencies with their rates.
    for (const CodeForm::Def& def : drawnCodeForms())
        r.add(def.name, [def] { return CodeForm::make(def); });
    r.add(QStringLiteral("basis_munten"), [] { return std::make_unique<CurrencyForm>(); });
    r.add(QStringLiteral("koers"), [] { return std::make_unique<RateDialog>(); });

    // The chart of accounts, its lookup with the accounts' status and its print.
    r.add(QStringLiteral("impu"), [] { return std::make_unique<AccountsForm>(); });
    r.add(QStringLiteral("serimp"), [] { return std::make_unique<AccountLookup>(); });
    r.add(QStringLiteral("prtreknr"), [] { return std::make_unique<AccountsPrint>(); });

    // The basic parameters on one form, a page per table.
    r.add(QStringLiteral("paramet"), [] { return std::make_unique<ParametForm>(); });
    // The variants of the price-layout groups, from the page of the groups.
    r.add(QStringLiteral("propdef"), [] { return std::make_unique<VariantsForm>(); });

    registerArticleForms();
    suppliers::registerSupplierForms();
}

} // namespace orv::masterdata
