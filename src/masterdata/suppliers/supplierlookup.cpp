#include "masterdata/suppliers/supplierlookup.h"

#include "platform/ui/grid.h"
#include "schema/suppliers.h"
#include "session/codelists.h"

#include <QBoxLayout>
#include <QComboBox>

namespace orv::masterdata::suppliers {

namespace {

controls::LookupColumn column(const char* field, const char* order, const char* caption)
{
    controls::LookupColumn c;
    c.field = QString::fromLatin1(field);
    c.order = QString::fromLatin1(order);
    c.caption = QString::fromUtf8(caption);
    return c;
}

controls::LookupDef lookupDefinition()
{
    controls::LookupDef d;
    d.name = QStringLiteral("serlev");
    d.caption = QStringLiteral("Opzoeken leveranciers");
    d.table = QStringLiteral("lvpx");
    d.returnKey = QStringLiteral("lv_cod");
    d.regfrm = QStringLiteral("SRLEV");
    auto number = column("lv_cod", "lvcod", "Nummer");
    number.nullLeadPos = 6;
    // The VAT number is searched through an order made when it is first searched.
    auto vat = column("lv_nbtw", "lv_nbtw", "Btw nummer");
    vat.createIndex = true;
    d.columns = {column("lv_opv", "opv", "Opvraagnaam"), number,
                 column("lv_tel", "", "Telefoon"),       column("lv_str", "", "Straat"),
                 column("lv_wpl", "", "Gemeente"),       vat};
    return d;
}

} // namespace

SupplierLookup::SupplierLookup() : LookupForm(lookupDefinition()) { }

void SupplierLookup::initVar()
{
    status_ = new QComboBox(this);
    status_->setObjectName(QStringLiteral("lv_lvstatus"));
    status_->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    for (const auto& row : session::lists().tlvstatus.rows())
        status_->addItem(row.text, row.code);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, status_);
    QObject::connect(status_, &QComboBox::currentIndexChanged, status_,
                     [this](int i) { setStatus(status_->itemData(i).toString()); });
    setStatus(QStringLiteral("G"));
}

void SupplierLookup::setStatus(const QString& status)
{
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
    area()->goTop();
    if (grid()) {
        // The first column searches again, with the focus.
        grid()->setCurrentColumn(0);
        typeAhead().start(0);
        grid()->refreshGrid();
        grid()->setFocus();
    }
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
