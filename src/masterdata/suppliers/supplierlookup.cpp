/*
 * Sets up the lookup form for the supplier table and narrows its work area by status. The
 * constructor hands the base class the definition with the columns; initVar adds the status list
 * and starts on "G", and later choices come back through setStatus. The filter sits on the work
 * area rather than on the form, so cancel takes it off again.
 */
#include "masterdata/suppliers/supplierlookup.h"

#include "platform/ui/grid.h"
#include "schema/suppliers.h"
#include "session/codelists.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace orv::masterdata::suppliers {

namespace {

using controls::lookupColumn;

controls::LookupDef lookupDefinition()
{
    controls::LookupDef d;
    d.name = QStringLiteral("serlev");
    d.caption = QStringLiteral("Opzoeken leveranciers");
    d.table = QStringLiteral("lvpx");
    d.returnKey = QStringLiteral("lv_cod");
    d.regfrm = QStringLiteral("SRLEV");
    auto number = lookupColumn("lv_cod", "lvcod", "Nummer");
    number.nullLeadPos = 6;
    // The VAT number is searched through an order made when it is first searched.
    auto vat = lookupColumn("lv_nbtw", "lv_nbtw", "Btw nummer");
    vat.createIndex = true;
    d.columns = {lookupColumn("lv_opv", "opv", "Opvraagnaam"), number,
                 lookupColumn("lv_tel", "", "Telefoon"),       lookupColumn("lv_str", "", "Straat"),
                 lookupColumn("lv_wpl", "", "Gemeente"),       vat};
    return d;
}

} // namespace

SupplierLookup::SupplierLookup() : LookupForm(lookupDefinition()) { }

void SupplierLookup::initVar()
{
    status_ = addChoice({}, QStringLiteral("lv_lvstatus"), [this](const QString& code) { setStatus(code); });
    // The first item added to an empty combo box becomes current and signals it; blocked until the
    // end of this method, that cannot set a status while the list is being filled.
    const QSignalBlocker quiet(status_);
    for (const auto& row : session::lists().tlvstatus.rows())
        status_->addItem(row.text, row.code);
    setStatus(QStringLiteral("G"));
}

void SupplierLookup::setStatus(const QString& status)
{
    // Without a work area there is nothing to filter, and the call has no effect.
    if (!area())
        return;
    const int f = schema::lvpx.lv_lvstatus.index;
    if (status == QLatin1String("G"))
        area()->setFilter(data::Filter::predicate([f](const data::Record& r) {
            const QString s = r.value(f).text().trimmed();
            return s.isEmpty() || s == QLatin1String("G");
        }));
    else if (status == QLatin1String("B"))
        area()->setFilter(data::Filter::predicate(
            [f](const data::Record& r) { return r.value(f).text().trimmed() == QLatin1String("B"); }));
    else
        area()->clearFilter();
    // The row that was current may not meet the new filter, so the list starts again from its
    // first row.
    area()->goTop();
    searchFirstColumn();
}

void SupplierLookup::accept()
{
    LookupForm::accept();
}

void SupplierLookup::cancel()
{
    if (area())
        area()->clearFilter();
    LookupForm::cancel();
}

} // namespace orv::masterdata::suppliers
