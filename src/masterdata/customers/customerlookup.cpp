/*
 * Shows the customers in a grid and narrows them to the status chosen in a combo box. Choosing a
 * status runs showStatus, which starts again from the caller's filter, gives the searching columns
 * the index tags of that status, adds a row test where the tags do not suffice, and repeats the
 * search typed so far. The form works on an area that may already carry a filter: initVar keeps
 * that filter before a status is applied, and accept and cancel put it back. A line under the grid
 * follows the current row.
 */
#include "masterdata/customers/customerlookup.h"

#include "platform/base/text.h"
#include "platform/data/area.h"
#include "platform/ui/grid.h"
#include "schema/customers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/sysvar.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace orv::masterdata::customers {

using schema::klpx;

namespace {

// Background of a column that has an index tag under the status shown; kPlain marks a searching
// column that has none there.
constexpr int kSearchable = 0xFFFF80;
constexpr int kPlain = 0xFFFFFF;

// The columns that search: lookup name, number, VAT number.
constexpr int kColumns[] = {0, 1, 5};

// How one status is shown: tags[i] is the index tag for the column at kColumns[i], and an empty
// tag means that column cannot be searched under this status.
struct StatusTags {
    const char* tags[3];
    bool filtered; // the rows are limited to the status by a filter
};

// G, P and B have tags of their own and need no filter, but P and B can be searched by lookup name
// only. Other codes share the general tags; of these R, N, T and 1 are narrowed by a filter, while
// A shows the rows as they come. So "R" gives opv, code, btw with filtered true, and "A" the same
// tags with filtered false.
StatusTags tagsOf(const QString& code)
{
    if (code == u"G")
        return {{"opv2", "code2", "btw2"}, false};
    if (code == u"P")
        return {{"opv3", "", ""}, false};
    if (code == u"B")
        return {{"opv4", "", ""}, false};
    return {{"opv", "code", "btw"}, code == u"R" || code == u"N" || code == u"T" || code == u"1"};
}

controls::LookupColumn column(const char* field, const char* order, const char* caption)
{
    controls::LookupColumn c;
    c.field = QString::fromLatin1(field);
    c.order = QString::fromLatin1(order);
    c.caption = QString::fromUtf8(caption);
    return c;
}

// The positions in d.columns must agree with kColumns: lookup name at 0, number at 1, VAT number
// at 5. The orders given here are the tags of status G, the one initVar selects.
controls::LookupDef customerLookupDef()
{
    controls::LookupDef d;
    d.name = QStringLiteral("serklt");
    d.caption = QStringLiteral("Opzoeken klanten");
    d.table = QStringLiteral("klpx");
    d.returnKey = QStringLiteral("kl_cod");
    d.regfrm = QStringLiteral("SRKLT");
    controls::LookupColumn number = column("kl_cod", "code2", "Nummer");
    number.nullLeadPos = 6;
    controls::LookupColumn town = column("kl_wpl", "", "Gemeente");
    town.width = 24;
    controls::LookupColumn street = column("kl_str", "", "Straat");
    street.width = 24;
    controls::LookupColumn phone = column("kl_tel", "", "Telefoon");
    phone.width = 16;
    d.columns = {
        column("kl_opv", "opv2", "Opvraagnaam"), number, phone, street, town, column("kl_nbtw", "btw2", "BTW-Nummer"),
        column("kl_datv", "", "Laatste VK")};
    return d;
}

} // namespace

CustomerLookup::CustomerLookup() : LookupForm(customerLookupDef())
{
    auto* row = new QWidget(this);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Soort klant"), row));
    status_ = new QComboBox(row);
    status_->setObjectName(QStringLiteral("Klant_Status"));
    status_->setFocusPolicy(Qt::ClickFocus); // outside the Tab order
    status_->setMinimumContentsLength(22);
    l->addWidget(status_);
    l->addStretch(1);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, row);
    // The info text of the current customer, under the grid.
    info_ = new QLineEdit(this);
    info_->setObjectName(QStringLiteral("txtinfo"));
    info_->setReadOnly(true);
    info_->setFocusPolicy(Qt::NoFocus);
    // The info line goes right below the grid when the grid sits in a box layout; otherwise it
    // goes below the status row, at position 1 of the form's own layout.
    QWidget* under = grid() ? grid()->parentWidget() : nullptr;
    if (auto* column = qobject_cast<QBoxLayout*>(under ? under->layout() : nullptr))
        column->insertWidget(column->indexOf(grid()) + 1, info_);
    else if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(1, info_);
    QObject::connect(status_, &QComboBox::currentIndexChanged, this,
                     [this](int i) { showStatus(status_->itemData(i).toString()); });
}

void CustomerLookup::initVar()
{
    // Taken before a status filter is set, because showStatus, accept and cancel go back to
    // exactly this filter.
    callerFilter_ = area() ? area()->filter() : data::Filter {};
    // Clearing and filling the combo changes its index, which would run showStatus while the list
    // is still incomplete.
    const QSignalBlocker quiet(status_);
    status_->clear();
    for (const auto& r : session::lists().tklstatus.rows())
        status_->addItem(text::trimRight(r.text), text::trim(r.code));
    status_->addItem(QStringLiteral("Gewoon + Prospect"), QStringLiteral("1"));
    status_->addItem(session::app().language == u"F" ? QStringLiteral("Tous clients") : QStringLiteral("Alle klanten"),
                     QStringLiteral("A"));
    status_->setCurrentIndex(status_->findData(QStringLiteral("G")));
    // The handler already on the grid is kept and runs first; replacing it outright would cut off
    // whoever set it.
    const auto previous = grid()->onRowColChange;
    grid()->onRowColChange = [this, previous] {
        if (previous)
            previous();
        showInfo();
    };
    if (session::app().boek && session::sysvar()[session::sv.klanten_show_all])
        showStatus(QStringLiteral("A"));
    showInfo();
}

void CustomerLookup::showStatus(const QString& code)
{
    if (!area())
        return;
    // A code that is in the list but not selected only moves the combo, whose handler calls this
    // method again with the index now equal. A code that is not in the list gives -1 and is
    // applied directly, with the combo left as it was.
    const int index = status_->findData(code);
    if (index >= 0 && index != status_->currentIndex()) {
        status_->setCurrentIndex(index); // comes back through the change handler
        return;
    }
    // Starting from the caller's filter keeps statuses from piling up: going from R to N would
    // otherwise ask for both and show nothing.
    area()->setFilter(callerFilter_);
    const StatusTags t = tagsOf(code);
    std::vector<ui::GridColumn> cols = grid()->model()->columns();
    for (int i = 0; i < 3; ++i) {
        const auto c = static_cast<size_t>(kColumns[i]);
        typeAhead().columns.at(c).order = QString::fromLatin1(t.tags[i]);
        cols.at(c).background = *t.tags[i] ? kSearchable : kPlain;
    }
    grid()->model()->setColumns(std::move(cols));
    if (t.filtered) {
        const bool ordinaryOrProspect = code == u"1";
        const std::function<bool(const data::Record&)> inStatus = [code, ordinaryOrProspect](const data::Record& r) {
            const QString s = text::trim(r[klpx.kl_klstatus]);
            return ordinaryOrProspect ? s == u"G" || s == u"P" : s == code;
        };
        // The caller's filter, if any, and the status.
        data::Filter f = callerFilter_;
        // Copied first, because f.residual is overwritten by a function that still calls the old
        // one; an empty std::function must not be called, hence the test. Without a caller's
        // filter, status R leaves a filter that passes only rows with status R and whose text is
        // "kl_klstatus".
        const auto residual = f.residual;
        f.residual = [residual, inStatus](const data::Record& r) { return (!residual || residual(r)) && inStatus(r); };
        if (f.full) {
            const auto full = f.full;
            f.full = [full, inStatus](const data::Record& r) { return full(r) && inStatus(r); };
        } else if (f.sql.isEmpty()) {
            f.full = inStatus;
        }
        f.text = f.text.isEmpty() ? QStringLiteral("kl_klstatus") : f.text + QStringLiteral(" + kl_klstatus");
        area()->setFilter(std::move(f));
    }
    // The text typed so far is sought again and stays, also when no row of this status begins with it.
    const QString typed = typeAhead().searchText;
    grid()->setCurrentColumn(0);
    typeAhead().start(0);
    typeAhead().searchText = typed;
    setCaption(oldCaption() + QStringLiteral(" <") + typed + QLatin1Char('>'));
    grid()->refreshGrid();
    grid()->setFocus();
    showInfo();
}

void CustomerLookup::showInfo()
{
    // At the end of the file there is no current customer, for instance when a status has no rows,
    // so the text of the previous one is wiped.
    if (!area() || area()->eof())
        info_->clear();
    else
        info_->setText(text::trimRight(area()->current()[klpx.kl_rvc9]));
}

void CustomerLookup::accept()
{
    // The chosen row stays current when the filter goes.
    const qint64 at = area() && !area()->eof() ? area()->recno() : 0;
    LookupForm::accept();
    if (area()) {
        area()->setFilter(callerFilter_);
        if (at)
            area()->goTo(at);
    }
}

void CustomerLookup::cancel()
{
    if (area())
        area()->setFilter(callerFilter_);
    LookupForm::cancel();
}

} // namespace orv::masterdata::customers
