/*
 * The account form is mostly one definition that CodeForm works from, with overrides for the
 * starting values and the check before deletion. The lookup filters its list on the out-of-use
 * flag rk_rvl2, the same flag the form's first page edits. The print selects its rows into a
 * cursor of the session and then starts the list run. The names "serimp" and "prtreknr" tie the
 * three together, so each must stay the same on both sides.
 */
#include "masterdata/accounts.h"

#include "masterdata/codeforms.h"
#include "masterdata/codekey.h"
#include "masterdata/codetables.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "schema/bookkeeping.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace orv::masterdata {

using namespace orv::schema;
using namespace orv::ui::layout;
using ui::check;
using ui::text;

namespace {

// A check box over a number that stores 1 when ticked and 0 when not.
ui::ControlSpec flag(ui::FieldRef field, const QString& caption)
{
    // The check box works with logical values while the field holds a number, so the factory puts
    // a converting binding between them. Any number other than zero reads as ticked: a stored 2
    // shows a tick, and ticking again after clearing writes 1.
    ui::ControlSpec spec = check(field, caption);
    spec.factory([](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& s) -> std::unique_ptr<ui::Control> {
        // Shared, because the reading and the writing lambda both need the field's binding for as
        // long as the check box exists.
        std::shared_ptr<ui::Binding> number = form.bind(s.field());
        auto binding = std::make_unique<ui::FunctionBinding>(
            [number] { return Value(!number->read().number().isZero()); },
            [number](const Value& v) { number->write(Value(v.logical() ? 1 : 0)); });
        return std::make_unique<ui::CheckBox>(form, s.controlName(), std::move(binding), parent, s.checkText());
    });
    return spec;
}

QWidget* note(QWidget* parent, const char* text)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

CodeForm::Def accountsDef()
{
    // These four letters are tested again in the check at the end of the definition; a new class
    // has to be added in both places.
    const std::vector<ui::ComboBox::Item> fiscal {{QStringLiteral("Actief"), Value("A")},
                                                  {QStringLiteral("Passief"), Value("P")},
                                                  {QStringLiteral("Kost"), Value("K")},
                                                  {QStringLiteral("Opbrengst"), Value("O")}};
    // The blank first item lets an account go without a kind; the others come from the session's
    // code list.
    std::vector<ui::ComboBox::Item> kinds {{QString(), Value(QString())}};
    for (const auto& item : itemsOf(session::lists().aard))
        kinds.push_back(item);
    // A box for the code of another account in this same table, with that account's name beside
    // it. The depreciation page uses it twice.
    auto account = [](const data::TextField& f) {
        return Row {codeKey(f, rkpx, rkpx.code, QStringLiteral("serimp")).upper(),
                    codeName(f, rkpx, rkpx.code, rkpx.rk_oms)};
    };
    return {
        .name = "impu",
        .caption = "Rekeningnummers",
        .table = &rkpx,
        .index = rkpx.code,
        .key = CodeForm::Key {.label = "Rekeningnr", .field = rkpx.rk_cod, .mask = "!!!!!!"},
        .lookup = "serimp",
        .fields
        = {{"",
            Pages {Page(QStringLiteral("Algemeen"),
                        Form {{"Omschrijving", text(rkpx.rk_oms).upper()},
                              {"Omschrijving FR", text(rkpx.rk_omf).upper()},
                              {"Fiskale balans", ui::combo(rkpx.rk_fis, fiscal)},
                              {"Btw code",
                               Row {codeKey(rkpx.rk_btw_verkoop, btwvk, btwvk.code, QStringLiteral("serbtwv")).upper(),
                                    Widget([](QWidget* p) { return note(p, "(Bij boeken verkoopfacturen)"); })}},
                              {"Btw info",
                               Row {ui::combo(rkpx.rk_btwinfo, itemsOf(session::lists().tBtwInf)),
                                    Widget([](QWidget* p) { return note(p, "(Bij boeken aankoopfacturen)"); })}},
                              {"", check(rkpx.rk_rvl1, QStringLiteral("Gecentraliseerde afdruk gewenst?"))},
                              {"", check(rkpx.rk_rvl2, QStringLiteral("Buiten gebruik gesteld?"))},
                              {"", check(rkpx.rk_rvl3, QStringLiteral(" Werken met aantallen?"))},
                              {"", flag(rkpx.rk_rvn1, QStringLiteral("Overnemen naar Excel?"))}}),
                   Page(QStringLiteral("Belcotax"),
                        Form {{"Aard 281.50", ui::combo(rkpx.rk_rvc1, kinds)},
                              {"Omschrijving voordelen alle aard", text(rkpx.rk_rvc8)}}),
                   Page(QStringLiteral("Afschijvingen"),
                        Form {{"Afschrijvingsrekening (xxxxx9)", account(rkpx.rk_rvc2)},
                              {"Kostenrekening (6xxxxx)", account(rkpx.rk_rvc3)}})}}},
        .pageFrame = false,
        .check =
            [](const data::Record& r) {
                // An empty text means the record is accepted. A blank class matches none of the
                // letters, so it is refused too.
                const QString c = text::trim(r[rkpx.rk_fis]);
                return c == QLatin1String("O") || c == QLatin1String("K") || c == QLatin1String("A")
                        || c == QLatin1String("P")
                    ? QString()
                    : QStringLiteral("Code fiskale balans foutief ingebracht");
            },
        .recordObject = true};
}

} // namespace

// ---------------------------------------------------------------- the form

AccountsForm::AccountsForm() : CodeForm(accountsDef())
{
    printForm = QStringLiteral("prtreknr");
    directSearch();
    buildForm();
}

void AccountsForm::initValues()
{
    // The class is worked out from the number already in the record, so rk_cod must be filled
    // before this runs.
    record().set(rkpx.rk_kop, QStringLiteral("N"));
    record().set(rkpx.rk_cen, QStringLiteral("N"));
    record().set(rkpx.rk_fis, fiscalClassOf(record()[rkpx.rk_cod]));
}

bool AccountsForm::mayDelete()
{
    // The message appears only when the account is found in use; an unused one returns true
    // without a word.
    if (!accountInUse(dataSession().database(), shownKey(), session::msys()[session::ms.ms_lbj]))
        return true;
    ui::showMessage(QStringLiteral("Dit rekeningnummer wordt nog gebruikt en \nkan niet geschrapt worden!"),
                    ui::MessageType::Information);
    return false;
}

// ---------------------------------------------------------------- the lookup

namespace {

controls::LookupDef accountLookupDef()
{
    controls::LookupDef d;
    d.name = QStringLiteral("serimp");
    d.caption = QStringLiteral("Opzoeken imputatienummers");
    d.table = QStringLiteral("rkpx");
    d.returnKey = QStringLiteral("rk_cod");
    d.regfrm = QStringLiteral("SRIMP");
    controls::LookupColumn name;
    name.field = QStringLiteral("rk_oms");
    name.order = QStringLiteral("oms");
    name.caption = QStringLiteral("Naam");
    controls::LookupColumn number;
    number.field = QStringLiteral("rk_cod");
    number.order = QStringLiteral("code");
    number.caption = QStringLiteral("Nummer");
    // The name must stay first: showStatus ends with a search on the first column and counts on it
    // being the name.
    d.columns = {name, number};
    return d;
}

} // namespace

AccountLookup::AccountLookup() : LookupForm(accountLookupDef())
{
    status_ = addChoice(QStringLiteral("Status"), QStringLiteral("status"),
                        [this](const QString& code) { showStatus(code); });
    // The first item added to an empty combo box becomes the current one, which would set off the
    // change handler while the form is still being constructed.
    const QSignalBlocker quiet(status_);
    status_->addItem(QStringLiteral("Courante"), QStringLiteral("C"));
    status_->addItem(QStringLiteral("Buiten gebruik"), QStringLiteral("B"));
    status_->addItem(QStringLiteral("Alle"), QStringLiteral("A"));
}

void AccountLookup::initVar()
{
    // The combo box already stands on its first item, "C", so this call does not move it and sets
    // the filter directly.
    showStatus(QStringLiteral("C"));
}

void AccountLookup::showStatus(const QString& code)
{
    // Without an open area there is nothing to filter or search.
    if (!area())
        return;
    // A call from code first moves the combo box, and the change handler then calls this method
    // again. With the box on "C" and code "B", index 1 differs from 0, so the box moves; in the
    // nested call both are 1 and the filter is set. The return keeps the outer call from filtering
    // and searching a second time.
    const int index = status_->findData(code);
    if (index >= 0 && index != status_->currentIndex()) {
        status_->setCurrentIndex(index); // shows the status through the change handler
        return;
    }
    // Only "A" and "B" are told apart here. Any other code, even one the combo box does not have,
    // gives outOfUse false and so shows the accounts in use.
    if (code == QLatin1String("A"))
        area()->clearFilter();
    else
        area()->setFilter(data::Filter::predicate(
            [outOfUse = code == QLatin1String("B")](const data::Record& r) { return r[rkpx.rk_rvl2] == outOfUse; },
            code == QLatin1String("B") ? QStringLiteral("rk_rvl2") : QStringLiteral("!rk_rvl2")));
    // The name column searches again, in name order.
    searchFirstColumn();
}

// ---------------------------------------------------------------- the print

AccountsPrint::AccountsPrint() : ListPrintForm(QStringLiteral("prtreknr"))
{
    rapport = QStringLiteral("rekplan");
    listTypes = {{QStringLiteral("Rekeningplan")}};
}

bool AccountsPrint::ok()
{
    data::Query q(session().database());
    auto t = q.from(rkpx);
    // The length is taken after trimming, so the blanks that fill up the field do not count: "61"
    // is left out and "610" is printed.
    q.where([](const data::Record& r) { return text::trim(r[rkpx.rk_cod]).size() > 2; }).orderBy(t.col(rkpx.rk_cod));
    // The cursor is handed to the session and set on its first row before the list run starts.
    data::Cursor& cursor = session().addCursor(q.run(QStringLiteral("crreknrs")));
    cursor.goTop();
    return listRun();
}

} // namespace orv::masterdata
