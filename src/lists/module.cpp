/*
 * Enters each list screen in the shared form registry under the name by which it is asked for,
 * paired with a function that builds a new form, so registering creates no form. ConsultationList
 * serves two names: its flag is false for the notes of conlevb and true for the invoices of
 * confact.
 */
#include "lists/module.h"

#include "lists/forms.h"
#include "platform/ui/form.h"

namespace orv::lists {

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("prtstat2"), [] { return std::make_unique<SalesStatisticsPrint>(); });
    r.add(QStringLiteral("prtart2"), [] { return std::make_unique<ArticleListPrint>(); });
    r.add(QStringLiteral("prtprijs"), [] { return std::make_unique<VariantPricePrint>(); });
    r.add(QStringLiteral("prthist"), [] { return std::make_unique<InvoiceHistoryPrint>(); });
    r.add(QStringLiteral("prtbew2"), [] { return std::make_unique<MovementListPrint>(); });
    r.add(QStringLiteral("prtbew"), [] { return std::make_unique<ArticleMovementPrint>(); });
    r.add(QStringLiteral("prtartst"), [] { return std::make_unique<ArticleAnalysisPrint>(); });
    r.add(QStringLiteral("bewart"), [] { return std::make_unique<ArticleMovements>(); });
    r.add(QStringLiteral("conlevb"), [] { return std::make_unique<ConsultationList>(false); });
    r.add(QStringLiteral("confact"), [] { return std::make_unique<ConsultationList>(true); });
}

} // namespace orv::lists
