/*
 * Shows the exchange rates of a currency and lets the user add and delete them. The panel reads
 * its rows through ratesOf() and keeps their record numbers beside the table, so that a delete
 * finds its record. Adding goes through enterRate(); on OK the dialog leaves the date and rate in
 * the shared rateEntry(). The form owns the panel and gives it callbacks for the key, the code and
 * the permission, so the panel stores no currency itself. A detail without data to save makes the
 * panel reload when the form requeries or refreshes.
 */
#include "masterdata/currency.h"

#include "masterdata/codetables.h"
#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "schema/codes.h"
#include "session/app.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orv::masterdata {

using namespace orv::schema;
using namespace orv::ui::layout;

// ---------------------------------------------------------------- the rate-entry dialog

RateDialog::RateDialog() : Dialog(QStringLiteral("koers"))
{
    setCaption(QStringLiteral("Ingave Koers"));
    build(Column {
        Form {
            {"Muntcode", ui::text(mntpx.mt_munt).readOnly()},
            {"Datum", ui::date(koersen.ks_dat).editWhen(ui::EditWhen::Always)},
            {"Koers", ui::number(koersen.ks_coef2).editWhen(ui::EditWhen::Always)},
        },
        okCancel(false),
    });
}

// The rights are looked up under the form name in capitals. A missing entry refuses the dialog
// just as one without the open right does; a maker, or a session without permissions or a rights
// lookup, skips the check.
bool RateDialog::init()
{
    session::App& app = session::app();
    if (!app.maker && app.permissions && app.rightsOf) {
        const auto rights = app.rightsOf(name().toUpper());
        if (!rights || !rights->open)
            return false;
    }
    // The values go into the bindings first and refreshControls() then brings them on screen.
    // Parameter 1 is the code shown; parameter 0, the key, is not needed until accept().
    control(QStringLiteral("mt_munt"))->binding().write(Value(text::trim(parameter(1).text())));
    control(QStringLiteral("ks_dat"))->binding().write(Value(clock::today()));
    refreshControls();
    focusControl(control(QStringLiteral("ks_dat")));
    return true;
}

void RateDialog::accept()
{
    // When the buffer is refused the dialog stays open and rateEntry() keeps what it held.
    if (!writebuffer())
        return;
    RateEntry& e = rateEntry();
    e.key = text::trim(parameter(0).text());
    e.date = control(QStringLiteral("ks_dat"))->binding().read().date();
    e.euro = control(QStringLiteral("ks_coef2"))->binding().read().number();
    // The entry is shared by all uses of the dialog, so this field is cleared too; otherwise a
    // value from earlier could travel along with the new rate.
    e.bef = Decimal();
    result = Value(e.euro);
    requestClose();
}

// ---------------------------------------------------------------- the rates of a currency

RatesPanel::RatesPanel(std::function<QString()> key, std::function<QString()> code, std::function<bool()> allowed)
    : key_(std::move(key)), code_(std::move(code)), allowed_(std::move(allowed))
{ }

// Every widget hangs under the group box, which deletes them, so the pointers kept here are only
// borrowed. The box is also the context of the connections, which end with it; the panel must stay
// alive as long as the buttons can be clicked.
QWidget* RatesPanel::make(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Koersen"), parent);
    auto* row = new QHBoxLayout(box);
    list_ = new QTableWidget(0, 2, box);
    list_->setObjectName(QStringLiteral("koersen"));
    list_->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Koers tov Eur")});
    list_->verticalHeader()->hide();
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list takes the focus by mouse only and the buttons below not at all, so the Tab key
    // passes through the form's fields without stopping here.
    list_->setFocusPolicy(Qt::ClickFocus);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setColumnWidth(0, list_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 34);
    list_->setMinimumHeight(list_->fontMetrics().height() * 7);
    row->addWidget(list_, 1);
    auto* buttons = new QVBoxLayout;
    add_ = new QPushButton(QStringLiteral("Koers Toevoegen"), box);
    add_->setObjectName(QStringLiteral("btKoersToevoegen"));
    delete_ = new QPushButton(QStringLiteral("Koers Schrappen"), box);
    delete_->setObjectName(QStringLiteral("btKoersSchrappen"));
    for (auto* b : {add_, delete_}) {
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    QObject::connect(add_, &QPushButton::clicked, box, [this] { addRate(); });
    QObject::connect(delete_, &QPushButton::clicked, box, [this] { deleteRate(); });
    return box;
}

// Does nothing until make() has built the table. Without a key or a database it shows an empty
// list and runs no query.
void RatesPanel::reload()
{
    if (!list_)
        return;
    const QString key = text::trim(key_());
    const std::vector<Rate> rates = key.isEmpty() || !session::app().hasDatabase()
        ? std::vector<Rate> {}
        : ratesOf(session::app().database(), key);
    // Remembered before the row count changes, since shrinking the table can move the current row.
    const int selected = list_->currentRow();
    list_->setRowCount(static_cast<int>(rates.size()));
    // The index in recnos_ is the table row; deleteRate() relies on it, so both are filled in the
    // same loop.
    recnos_.clear();
    for (int i = 0; i < static_cast<int>(rates.size()); ++i) {
        const Rate& r = rates[static_cast<size_t>(i)];
        recnos_.push_back(r.recno);
        list_->setItem(i, 0, new QTableWidgetItem(dates::toDmy(r.date, true)));
        auto* rate = new QTableWidgetItem(ui::formatNumber(r.euro, koersen.ks_coef2.def().decimals, true));
        rate->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list_->setItem(i, 1, rate);
    }
    // Keeps the selection near its place: after deleting row 4 of rows 0 to 4, four rates remain
    // and clamp(4, 0, 3) selects row 3. With no earlier selection the row is -1, which becomes 0,
    // the newest rate.
    if (!rates.empty())
        list_->setCurrentCell(std::clamp(selected, 0, static_cast<int>(rates.size()) - 1), 0);
    const bool allowed = !key.isEmpty() && allowed_();
    add_->setEnabled(allowed);
    delete_->setEnabled(allowed && !rates.empty());
}

// Checks the key and the permission again, because the method is public and can be called without
// the button. The list is read again whether or not a rate was stored.
void RatesPanel::addRate()
{
    const QString key = text::trim(key_());
    if (key.isEmpty() || !allowed_())
        return;
    enterRate(session::app().database(), key, code_());
    reload();
}

void RatesPanel::deleteRate()
{
    // Gives -1 when there is no table or no selected row, and the range check below then ends the
    // method before recnos_ is indexed.
    const int row = list_ ? list_->currentRow() : -1;
    if (row < 0 || row >= static_cast<int>(recnos_.size()) || !allowed_())
        return;
    if (!ui::ask(QStringLiteral("Wenst u zeker deze koers te schrappen?")))
        return;
    // The namespace is needed: inside the class the plain name finds the member without arguments,
    // which hides the function that takes a database.
    masterdata::deleteRate(session::app().database(), recnos_[static_cast<size_t>(row)]);
    reload();
}

// ---------------------------------------------------------------- the currency form

namespace {

CodeForm::Def currencyDef()
{
    return {.name = "basis_munten",
            .caption = "Munten",
            .table = &mntpx,
            .index = mntpx.mntcod,
            .key = CodeForm::Key {.label = "Code", .field = mntpx.mt_cod, .series = "MNT"},
            .lookup = "basis_munten_search",
            .fields = {{"Muntcode", ui::text(mntpx.mt_munt).upper()}, {"Muntnaam", ui::text(mntpx.mt_oms)}},
            .check =
                [](const data::Record& r) {
                    // An empty result lets the save go on. A blank code is not compared with other
                    // currencies.
                    if (text::trim(r[mntpx.mt_munt]).isEmpty())
                        return QString();
                    // The record's own number is left out of the search, so a currency saved with
                    // its code unchanged does not collide with itself.
                    return currenciesWithCode(session::app().database(), r[mntpx.mt_munt], r.recno()).empty()
                        ? QString()
                        : QStringLiteral("Deze muntcode bestaat reeds, druk op een toets ...");
                },
            .allowDelete = false};
}

} // namespace

// The rate list follows the record shown and the form's state.
class CurrencyForm::Refresh : public framework::Detail {
public:
    // store() and deleteAll() stay empty because rates are written and deleted at once by the
    // panel's buttons, not with the save of the form.
    explicit Refresh(RatesPanel& panel) : panel_(panel) { }
    void requery(bool) override { panel_.reload(); }
    void store() override { }
    void deleteAll(bool) override { }
    void refresh() override { panel_.reload(); }

private:
    RatesPanel& panel_;
};

// The callbacks are asked again at each reload, so they follow the form's state. In an empty table
// outside Edit the key is empty, which clears the list and disables both buttons.
CurrencyForm::CurrencyForm()
    : CodeForm(currencyDef()),
      rates_([this] { return tableEmpty() && state() != ui::FormState::Edit ? QString() : shownKey(); },
             [this] { return record()[mntpx.mt_munt]; },
             // Rates belong to saved currencies: none while a currency is being made.
             [this] { return !creating() && state() != ui::FormState::NewKey && !tableEmpty(); })
{
    addDetail<Refresh>(rates_);
    // The table exists only once the layout has called make(); a reload from the detail before
    // that returns at once.
    buildForm(Widget([this](QWidget* parent) { return rates_.make(parent); }));
}

} // namespace orv::masterdata
