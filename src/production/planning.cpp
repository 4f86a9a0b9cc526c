/*
 * Lets the planned week and year of each open order be changed in a grid that shows the confirmed
 * week beside them. The constructor only builds the widgets; init() opens the orders under a name
 * in the application's data session and gives the grid its columns. The product name is no field
 * of the order but is computed per row, through a cache that lives as long as the form.
 */
#include "production/planning.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "platform/ui/layout.h"
#include "routines/scoped.h"
#include "schema/orders.h"
#include "session/app.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace orv::production {

using namespace ui::layout;
using schema::f_kbpx;
using schema::f_ordpx;

PlanningForm::PlanningForm() : Dialog(QStringLiteral("ordplan"))
{
    setCaption(QStringLiteral("Wijzigen planningstermijnen"));
    build(Column {
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("orders"));
            grid_->rowsHint = 18;
            return grid_;
        }),
        Widget([this](QWidget* p) {
            auto* w = new QWidget(p);
            auto* row = new QHBoxLayout(w);
            row->setContentsMargins(0, 0, 0, 0);
            auto* ok = new QPushButton(QStringLiteral("&Ok"), w);
            ok->setObjectName(QStringLiteral("ok"));
            connect(ok, &QPushButton::clicked, this, [this] { close(); });
            row->addStretch();
            row->addWidget(ok);
            return w;
        }),
    });
}

// The grid's name column calls back into this form and its cache, so the grid goes first, before
// the members are destroyed. Qt takes a deleted child off its parent, so it is not deleted twice.
PlanningForm::~PlanningForm()
{
    delete grid_;
}

// A product that is not found is cached too, with an empty name, so each code is sought once per
// form. The seek runs in a private area and leaves the position of other areas alone.
QString PlanningForm::switchName(const QString& product)
{
    const QString code = text::trim(product);
    if (auto it = names_.find(code); it != names_.end())
        return *it;
    routines::PrivateArea products(session::app().data(), f_kbpx);
    products->setOrder(f_kbpx.code.index);
    const QString name = products->seek(code, true) ? text::trim(products->current()[f_kbpx.kb_swtoms]) : QString();
    names_.insert(code, name);
    return name;
}

bool PlanningForm::init()
{
    // The orders still to deliver, by product: each planning week typed is written to its order at once.
    orders_ = &session::app().data().open(f_ordpx, QStringLiteral("vworbev"));
    orders_->setOrder(f_ordpx.keyboard2.index);
    orders_->goTop();
    ui::GridColumn name;
    name.name = QStringLiteral("kb_swtoms");
    name.caption = QStringLiteral("Switch omschrijving");
    name.width = 30;
    name.compute = [this](const data::Record& r) { return Value(switchName(r[f_ordpx.or_keyboard])); };
    auto year = [](const data::NumField& f, const char* caption) {
        ui::GridColumn c = ui::GridColumn::of(f).withCaption(QString::fromLatin1(caption));
        c.thousands = false;
        return c;
    };
    grid_->setSource(*orders_,
                     {ui::GridColumn::of(f_ordpx.or_keyboard).withCaption(QStringLiteral("Keyboard")), name,
                      ui::GridColumn::of(f_ordpx.or_cod).withCaption(QStringLiteral("Ordernr")),
                      ui::GridColumn::of(f_ordpx.or_saldo).withCaption(QStringLiteral("Saldo")),
                      ui::GridColumn::of(f_ordpx.or_bllevw).withCaption(QStringLiteral("bev wk")),
                      year(f_ordpx.or_bllevj, "bev jaar"),
                      ui::GridColumn::of(f_ordpx.or_actlevw).withCaption(QStringLiteral("plan wk")).edit(),
                      year(f_ordpx.or_actlevj, "plan jaar").edit()});
    // Sections count from 0, so 1 is the computed name column; the number must follow when columns
    // are moved.
    grid_->view()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return true;
}

} // namespace orv::production
