#include "controls/orderlookup.h"

#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

#include <QBoxLayout>

namespace orv::controls {

namespace {

LookupColumn column(const char* field, const char* caption, const char* order = "")
{
    LookupColumn c;
    c.field = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.order = QString::fromLatin1(order);
    return c;
}

enum SearchColumns { Name = 0, Number = 1, Product = 3 };

} // namespace

LookupDef orderLookupDef()
{
    LookupDef d;
    d.name = QStringLiteral("serord");
    d.caption = QStringLiteral("Opzoeken orders");
    d.table = QStringLiteral("f_ordpx");
    d.returnKey = QStringLiteral("or_cod");
    d.regfrm = QStringLiteral("SERORD");
    d.baseName = true; // fixed when the setting browsesearch_allowadjust is on
    LookupColumn number = column("or_cod", "Nummer", "code2");
    number.nullLeadPos = 8;
    LookupColumn product = column("or_keyboard", "Keyboard", "keyboard2");
    product.mask = QStringLiteral("xx xx xxxx");
    d.columns = {column("or_klnaam", "Klantnaam", "klnaam2"),
                 number,
                 column("or_dat", "Datum"),
                 product,
                 column("or_afboek", "A"),
                 column("or_actlevw", "PlanW"),
                 column("or_actlevj", "PlanJ"),
                 column("or_bllevw", "Bev W"),
                 column("or_bllevj", "Bev J"),
                 column("or_besteld", "Besteld"),
                 column("or_saldo", "Saldo"),
                 column("or_ref", "Referentie")};
    return d;
}

OrderLookup::OrderLookup() : LookupForm(orderLookupDef())
{
    // The check box goes under the orders.
    QWidget* box = grid()->parentWidget();
    auto* outer = qobject_cast<QBoxLayout*>(box->layout());
    openBox_ = ui::addControl<ui::CheckBox>(
        *this, box, QStringLiteral("openstaand"),
        std::make_unique<ui::FunctionBinding>([this] { return Value(openOnly_); },
                                              [this](const Value& v) { openOnly_ = v.logical(); }),
        QStringLiteral("Enkel openstaande"));
    openBox_->onChange = [this] { applyOpenOnly(); };
    outer->insertWidget(outer->indexOf(grid()) + 1, openBox_->widget());
}

void OrderLookup::initVar()
{
    applyOpenOnly();
}

void OrderLookup::applyOpenOnly()
{
    auto& columns = typeAhead().columns;
    if (columns.size() <= Product)
        return;
    columns[Name].order = openOnly_ ? QStringLiteral("klnaam2") : QStringLiteral("klnaam");
    columns[Number].order = openOnly_ ? QStringLiteral("code2") : QStringLiteral("code");
    columns[Product].order = openOnly_ ? QStringLiteral("keyboard2") : QStringLiteral("keyboard");
    grid()->setCurrentColumn(Name);
    // The search goes on in the list, once the box has been left.
    QMetaObject::invokeMethod(
        grid(), [g = grid()] { g->setFocus(); }, Qt::QueuedConnection);
    typeAhead().start(Name);
}

} // namespace orv::controls
