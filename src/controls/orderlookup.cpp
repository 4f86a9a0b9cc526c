/*
 * Defines the columns of the order lookup and lets a check box switch three of them between two
 * sets of order tags. The constructor hands the definition to the base form and puts the box under
 * the grid. The opening of the form and a change of the box both end in applyOpenOnly, which
 * rewrites the tags and restarts the search on the name column. openOnly_ is the state that ties
 * them together: the box's binding writes it and applyOpenOnly reads it.
 */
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

// Positions in the column list of orderLookupDef. Position 2 is the date, which has no order tag
// there and is left alone by the check box. Moving a column in that list means changing the number
// here too.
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
    // The long texts are cut to a width that lets the twelve columns fit the screen.
    LookupColumn name = column("or_klnaam", "Klantnaam", "klnaam2");
    name.width = 28;
    LookupColumn reference = column("or_ref", "Referentie");
    reference.width = 22;
    auto narrow = [](LookupColumn c, int chars) {
        c.width = chars;
        return c;
    };
    d.columns = {name,
                 number,
                 column("or_dat", "Datum"),
                 product,
                 narrow(column("or_afboek", "A"), 3),
                 narrow(column("or_actlevw", "PlanW"), 6),
                 narrow(column("or_actlevj", "PlanJ"), 6),
                 narrow(column("or_bllevw", "Bev W"), 6),
                 narrow(column("or_bllevj", "Bev J"), 6),
                 narrow(column("or_besteld", "Besteld"), 10),
                 narrow(column("or_saldo", "Saldo"), 10),
                 reference};
    return d;
}

OrderLookup::OrderLookup() : LookupForm(orderLookupDef())
{
    // The check box goes under the orders.
    QWidget* box = grid()->parentWidget();
    // The grid's parent must be laid out by a QBoxLayout, the kind that can insert a widget at a
    // given position.
    auto* outer = qobject_cast<QBoxLayout*>(box->layout());
    openBox_ = ui::addControl<ui::CheckBox>(
        *this, box, QStringLiteral("openstaand"),
        std::make_unique<ui::FunctionBinding>([this] { return Value(openOnly_); },
                                              [this](const Value& v) { openOnly_ = v.logical(); }),
        QStringLiteral("Enkel openstaande"));
    openBox_->onChange = [this] { applyOpenOnly(); };
    // With the grid at position 2 the box goes to 3, and whatever stood there moves one down.
    outer->insertWidget(outer->indexOf(grid()) + 1, openBox_->widget());
}

void OrderLookup::initVar()
{
    // openOnly_ starts as true and the definition already names the open orders' tags, so on
    // opening this mainly selects the name column and starts the search.
    applyOpenOnly();
}

void OrderLookup::applyOpenOnly()
{
    auto& columns = typeAhead().columns;
    // Product is the highest position used below, so at least four columns are needed. With fewer,
    // neither the tags nor the search are touched.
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
