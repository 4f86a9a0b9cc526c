/*
 * Shows code tables on the tabs of one form, each with a list of rows beside the fields of the
 * current row, plus one tab whose boxes write to the system settings. The controls are bound to
 * the position of a page's work area, so the shown row changes by moving the area and refreshing
 * the controls. Pending input therefore goes through writebuffer before a row is added, deleted or
 * left through the list. The constructor creates the pages before the controls, because bind looks
 * fields up among them; init then checks the rights and shows the first tab.
 */
#include "masterdata/paramet.h"

#include "masterdata/codeforms.h"
#include "masterdata/codekey.h"
#include "masterdata/codetables.h"
#include "masterdata/currency.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/translation.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv::masterdata {

using namespace orv::schema;
using namespace orv::ui::layout;
using ui::check;
using ui::memo;
using ui::text;

namespace {

// The names of the nine customer price categories, as fields for the boxes of the settings page.
struct PriceCategories : data::TableDef {
    PriceCategories() : TableDef("ms_pgk", "Prijscategorieën")
    {
        // The field names count from 1 and the arrays from 0: n = 1 gives ms_pgkvkoms1 in
        // shortName[0] and ms_pgkoms1 in name[0]. The names must match those of the settings,
        // since bind reads and writes a setting by the name of its field.
        for (int n = 1; n <= 9; ++n) {
            shortName[static_cast<size_t>(n - 1)]
                = text(QStringLiteral("ms_pgkvkoms%1").arg(n).toLatin1().constData(), 10);
            name[static_cast<size_t>(n - 1)] = text(QStringLiteral("ms_pgkoms%1").arg(n).toLatin1().constData(), 30);
        }
    }
    std::array<data::TextField, 9> shortName;
    std::array<data::TextField, 9> name;
};

// Hands out one shared definition. bind recognises the boxes of the settings by comparing a
// field's table with this address, so a second PriceCategories object would not be recognised
// there.
const PriceCategories& categories()
{
    static const PriceCategories c;
    return c;
}

// A box that takes `limit` characters as typed, but shows a longer stored text whole and keeps it while
// the user does not change it.
ui::ControlSpec shortText(ui::FieldRef field, int limit)
{
    // The limit is not given to the field itself, only to the handler below, so that loading a
    // longer stored text does not cut it.
    ui::ControlSpec spec = text(field).upper();
    spec.factory(
        [limit](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& s) -> std::unique_ptr<ui::Control> {
            auto box = std::make_unique<ui::TextBox>(form, s.controlName(), form.bind(s.field()), parent);
            ui::TextBox* raw = box.get();
            // textEdited comes from the user's typing and not from setText, so loading a record
            // never gets here and the setText below does not call the handler again.
            QObject::connect(raw->edit(), &QLineEdit::textEdited, raw->edit(), [raw, limit](const QString& typed) {
                // With limit 4 and "STUKKEN" stored, the whole word is shown. Removing the last
                // letter gives "STUKKE", which is longer than 4 and differs from the stored text,
                // so the box is cut to "STUK" with the cursor behind the K. Trailing blanks of the
                // stored value are trimmed first, or an unchanged text would count as different.
                const QString stored = text::trimRight(raw->binding().read().text());
                if (typed.size() > limit && typed != stored) {
                    raw->edit()->setText(typed.left(limit));
                    raw->edit()->setCursorPosition(limit);
                }
            });
            return box;
        });
    return spec;
}

QLabel* label(QWidget* parent, const QString& t, bool heading = false)
{
    auto* l = new QLabel(t, parent);
    if (heading) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

// ---------------------------------------------------------------- a table page

ParamPage::ParamPage(ParametForm& form, data::DataSession& session, const data::TableDef& t, int code, int shown,
                     QString n)
    : name(std::move(n)), table(t), area(session.open(t, name)), codeField(code), listField(shown), form_(form)
{
    area.setOrder(-1); // the order in which the rows were entered
}

// Fills the list again from the area and highlights the row the area stands on. Does nothing while
// the page has no list widget, which is the case until build has run. When the area is at its end
// no row is highlighted.
void ParamPage::requeryList()
{
    if (!list)
        return;
    // Taken before the loop moves the area; 0 stands for no current row.
    const qint64 current = area.eof() ? 0 : area.recno();
    // clear and setCurrentRow both make the list report a row change. The flag makes the handler
    // in listOf ignore these, or filling the list would itself write the buffer and select rows.
    filling_ = true;
    list->clear();
    int selected = -1;
    // The loop walks the same area the page's fields are bound to, so its state is saved before
    // the walk.
    data::SavedState keep(area);
    for (area.goTop(); !area.eof(); area.skip()) {
        auto* item = new QListWidgetItem(text::trimRight(area.value(listField).text()), list);
        // The record number travels with the item, so selectRow finds the record from the list
        // position without relying on the text, which may occur twice.
        item->setData(Qt::UserRole, area.recno());
        if (area.recno() == current)
            selected = list->count() - 1;
    }
    list->setCurrentRow(selected);
    filling_ = false;
}

// Makes a list row the current record: moves the area, sets the highlight, and then reloads the
// rates and the controls, which read from the area. An index outside the list is ignored, so
// callers may pass -1. It does not save pending input; the caller does that first.
void ParamPage::selectRow(int index)
{
    if (!list || index < 0 || index >= list->count())
        return;
    const qint64 recno = list->item(index)->data(Qt::UserRole).toLongLong();
    // Choosing the row that is already current keeps justAdded. Moving to another record clears
    // it, and from then on the row left behind no longer counts as new.
    if (recno != area.recno()) {
        area.goTo(recno);
        justAdded = 0;
    }
    filling_ = true;
    list->setCurrentRow(index);
    filling_ = false;
    if (rates)
        rates->reload();
    form_.refreshControls();
}

// Brings the page up to date when its tab is shown. An area at its end goes to the first row, and
// if the list still has no highlighted row the first one is selected. On an empty table both steps
// leave the area at its end and the fields blank.
void ParamPage::refresh()
{
    if (area.eof())
        area.goTop();
    requeryList();
    if (list && list->currentRow() < 0 && list->count() > 0)
        selectRow(0);
    if (rates)
        rates->reload();
    form_.refreshControls();
}

// Adds a row with a computed code and puts the cursor in its description. Returns false when the
// pending input is refused, when the database reports an error other than a duplicate key, or
// after twenty duplicates in a row.
bool ParamPage::newRow()
{
    // Input on the current row is written first, since appending moves the area and the controls
    // would then belong to the new row.
    if (!form_.writebuffer())
        return false;
    data::Database& db = area.database();
    // Another workstation may take the code meanwhile: the unique key refuses it, and the code is
    // computed again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The record is built anew in each attempt, with a freshly computed code. If another user
        // takes code 12 between nextCode and the append, the key is refused and the next round
        // computes again from the table as it then is.
        data::Record r(table);
        r.setValue(codeField, Value(nextCode(db, table, codeField)));
        // Lets a page fill in starting values beyond the code; the page of the work types uses it.
        if (setkey)
            setkey(r);
        try {
            data::Transaction tx(db);
            area.appendRecord(r);
            tx.commit();
        } catch (const Error& e) {
            // The refused row is dropped from the area before either the next attempt or the
            // message.
            area.revert();
            if (e.kind() == ErrorKind::DuplicateKey)
                continue;
            ui::showMessage(e.message(), ui::MessageType::Warning);
            return false;
        }
        justAdded = area.recno();
        requeryList();
        // The area runs in order of entry, so the new row is the last one in the list.
        selectRow(list ? list->count() - 1 : 0);
        // Set a second time because selectRow clears the mark when it has to move the area.
        justAdded = area.recno();
        // naam is the control name of the page's main field, given to addPage; a page whose name
        // matches no control simply leaves the focus where it is.
        if (ui::Control* c = form_.control(naam))
            form_.focusControl(c);
        return true;
    }
    return false;
}

// Deletes the current row after a question and a check on its use. Returns true only when the row
// is gone; a refusal by the user, the check or the database leaves it in place.
bool ParamPage::deleteRow()
{
    if (area.eof() || !form_.writebuffer())
        return false;
    const QString question = session::app().tr(QStringLiteral("_SYSTEEM.Wilt u zeker dit record schrappen"),
                                               QStringLiteral("Wilt u zeker deze detaillijn schrappen"));
    if (!ui::ask(question))
        return false;
    const QString code = text::trim(area.value(codeField).text());
    // A page with its own deleteRule replaces the general check by code. The rule returns true
    // when deletion is allowed, hence the negation, and it shows its own message, which is why the
    // general one is shown only for pages without a rule.
    const bool refused = deleteRule ? !deleteRule() : codeInUse(area.database(), table, code);
    if (refused) {
        if (!deleteRule)
            ui::showMessage(kStillReferenced, ui::MessageType::Warning);
        requeryList();
        return false;
    }
    // Remembered before the list is refilled, so that the highlight can stay at about the same
    // place.
    const int index = list ? list->currentRow() : 0;
    try {
        area.remove();
        area.commit();
    } catch (const Error& e) {
        area.revert();
        // A rule of the database can refuse without any text; the user then gets the general
        // message instead of an empty box.
        ui::showMessage(e.kind() == ErrorKind::RuleRefused && e.message().isEmpty() ? kStillReferenced : e.message(),
                        ui::MessageType::Warning);
        requeryList();
        return false;
    }
    justAdded = 0;
    // The area still stands on the deleted record, so it is moved to an existing row before the
    // list is built from it.
    area.goTop();
    requeryList();
    // The row that moved up into the gap is selected, or the new last one. Deleting index 4 of
    // five rows leaves indexes 0 to 3, so min(4, 3) selects 3. With no rows left there is nothing
    // to select, and the controls are refreshed directly so that they go blank.
    if (list && list->count() > 0)
        selectRow(std::min(index, list->count() - 1));
    else
        form_.refreshControls();
    return true;
}

// ---------------------------------------------------------------- the form

ParamPage& ParametForm::addPage(const data::TableDef& table, int codeField, int listField, const QString& name,
                                const QString& naam)
{
    // The vector holds pointers, so a page stays at its address when the vector grows. The
    // references returned here are kept by the constructor and by many callbacks and rely on that.
    pages_.push_back(std::make_unique<ParamPage>(*this, *session_, table, codeField, listField, name));
    pages_.back()->naam = naam;
    return *pages_.back();
}

// Builds the whole form in a fixed order: session, pages with their areas, rates panel,
// description of the tabs, and then build, which creates the widgets. Whatever needs a finished
// control, such as column widths and the editing condition, comes after build.
ParametForm::ParametForm() : FormWindow(QStringLiteral("paramet"))
{
    setCaption(QStringLiteral("Basisparameters"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    // With boek set, the units, work types, price categories, price groups and price-layout groups
    // are left out, so nine of the fourteen tabs remain. The four page pointers below then stay
    // null and may be used only inside a block that tests !boek.
    const bool boek = session::app().boek;

    ParamPage& landen = addPage(ldpx, ldpx.ld_cod.index, ldpx.ld_oms.index, "Page1", "ld_oms");
    ParamPage& types = addPage(ktpx, ktpx.kt_cod.index, ktpx.kt_oms.index, "Page2", "kt_oms");
    ParamPage& betaling = addPage(bwpx, bwpx.bw_cod.index, bwpx.bw_oms.index, "Page3", "bw_oms");
    ParamPage& levering = addPage(lwpx, lwpx.lw_cod.index, lwpx.lw_oms.index, "Page4", "lw_oms");
    ParamPage& agenten = addPage(agpx, agpx.ag_cod.index, agpx.ag_naam.index, "Page5", "ag_naam");
    ParamPage& titelsPage = addPage(titels, titels.ti_cod.index, titels.ti_omn.index, "Titels", "ti_omn");
    ParamPage& munten = addPage(mntpx, mntpx.mt_cod.index, mntpx.mt_munt.index, "Munten", "mt_munt");
    ParamPage* eenheden = nullptr;
    ParamPage* werk = nullptr;
    ParamPage* prijsgroepen = nullptr;
    ParamPage* prijsopmaak = nullptr;
    if (!boek) {
        eenheden = &addPage(f_ehpx, f_ehpx.eh_code.index, f_ehpx.eh_omn.index, "Eenheid", "eh_omn");
        werk = &addPage(f_werk, f_werk.wt_cod.index, f_werk.wt_oms.index, "Werk", "wt_oms");
        // A new work type starts with 1, which the "Soort" box shows as "Gewerkte uren".
        werk->setkey = [](data::Record& r) { r.set(f_werk.wt_type, 1); };
        prijsgroepen = &addPage(f_artpg, f_artpg.ap_cod.index, f_artpg.ap_oms.index, "Page11", "ap_oms");
        prijsopmaak = &addPage(f_proppx, f_proppx.pr_cod.index, f_proppx.pr_oms.index, "Page12", "pr_oms");
    }
    ParamPage& levtypes = addPage(ltpx, ltpx.lt_cod.index, ltpx.lt_oms.index, "Page13", "lt_oms");
    ParamPage& talen = addPage(taal, taal.tl_cod.index, taal.tl_oms.index, "talen", "tl_oms");

    // A currency is kept while anything refers to it by its key.
    munten.deleteRule = [&munten] {
        // Tests the key mt_cod and not the currency code the user sees. The message has to come
        // from here, because deleteRow stays silent when a page has its own rule.
        if (!currencyInUse(munten.area.database(), munten.area[mntpx.mt_cod]))
            return true;
        ui::showMessage(kStillReferenced, ui::MessageType::Warning);
        return false;
    };
    // The panel gets functions and not values, so it asks for the key and code of the current
    // currency when it needs them. An empty key tells it that the page has no row.
    rates_
        = std::make_unique<RatesPanel>([&munten] { return munten.area.eof() ? QString() : munten.area[mntpx.mt_cod]; },
                                       [&munten] { return munten.area[mntpx.mt_munt]; }, [] { return true; });
    // From here on selectRow and refresh of the currencies also reload the rates; the form keeps
    // ownership of the panel.
    munten.rates = rates_.get();

    // The list of a page, with the picture buttons that add and delete a row below it.
    auto listOf = [this](ParamPage& p, const QString& newTip, const QString& deleteTip) {
        // The function runs during build and only then sets p.list. The page must outlive the
        // widgets that capture it by reference.
        return Widget([this, &p, newTip, deleteTip](QWidget* parent) {
            auto* box = new QWidget(parent);
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            p.list = new QListWidget(box);
            p.list->setObjectName(QStringLiteral("namen"));
            p.list->setMinimumWidth(p.list->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
            p.list->setMaximumWidth(p.list->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
            p.list->setMinimumHeight(p.list->fontMetrics().height() * 16);
            l->addWidget(p.list, 1);
            p.list->installEventFilter(this); // the line keys work from the list too
            QObject::connect(p.list, &QListWidget::currentRowChanged, p.list, [this, &p](int row) {
                // Row changes made by the page itself and the loss of a current row (-1) are not
                // choices of the user.
                if (p.filling_ || row < 0)
                    return;
                // The list has already moved its highlight, but the area has not moved yet, so the
                // input still goes to the old row. If it is refused, refilling the list puts the
                // highlight back on that row.
                if (!writebuffer()) {
                    p.requeryList();
                    return;
                }
                p.selectRow(row);
            });
            auto* buttons = new QHBoxLayout;
            auto* add = new QPushButton(ui::icon(QStringLiteral("new")), QString(), box);
            add->setObjectName(QStringLiteral("btDtNew"));
            add->setToolTip(newTip);
            auto* remove = new QPushButton(ui::icon(QStringLiteral("delete")), QString(), box);
            remove->setObjectName(QStringLiteral("btDtDel"));
            remove->setToolTip(deleteTip);
            for (auto* b : {add, remove}) {
                // A click leaves the focus in the field being edited, so input is not written by
                // losing focus. newRow and deleteRow call writebuffer themselves for that reason.
                b->setFocusPolicy(Qt::NoFocus); // the mouse only
                buttons->addWidget(b);
            }
            buttons->addStretch(1);
            l->addLayout(buttons);
            QObject::connect(add, &QPushButton::clicked, add, [&p] { p.newRow(); });
            QObject::connect(remove, &QPushButton::clicked, remove, [&p] { p.deleteRow(); });
            return box;
        });
    };
    auto tablePage
        = [&](ParamPage& p, const QString& caption, const QString& newTip, const QString& deleteTip, Node fields) {
              // The page's name goes along as the name of the tab, and pageShown uses it to find
              // the ParamPage again.
              return Page(caption, Row {listOf(p, newTip, deleteTip), fields}, p.name);
          };
    // Gives a handler that refills the list after a field is changed, so that the list shows the
    // new description at once.
    auto requery = [](ParamPage& p) { return [&p] { p.requeryList(); }; };
    // A column heading as wide as the boxes under it (made wide once the boxes exist).
    auto heading = [this](const QString& caption, const QString& under) {
        return Widget([this, caption, under](QWidget* p) {
            QLabel* l = label(p, caption, true);
            // Remembers the label with the name of the control below it; the width is copied at
            // the end of the constructor.
            headings_.push_back({l, under});
            return l;
        });
    };

    // Page 1 to 7.
    Page pLanden = tablePage(
        landen, QStringLiteral("&Landen"), QStringLiteral("Nieuw land toevoegen (CTRL- PgUp)"),
        QStringLiteral("Schrap dit land (CTRL - DEL)"),
        Form {{"Landnaam", text(ldpx.ld_oms).onChange(requery(landen))},
              {"BTW code", text(ldpx.ld_btw).upper()},
              {"Oude Code", text(ldpx.ld_oud)},
              {"Eigendoms voorbehoud", memo(ldpx.ld_eigend)},
              {"",
               Group(QStringLiteral("Parameters fakturatie fiskale vertegenwoordiging"),
                     Form {{"Buitenlands BTW %", spin(ldpx.ld_btwpc, 0, 99)},
                           {"Imp.nr buitenlandse BTW",
                            Row {codeKey(ldpx.ld_imp, rkpx, rkpx.code, QStringLiteral("serimp")).upper(),
                                 dataButton(QStringLiteral("ld_imp"), rkpx, rkpx.code, QStringLiteral("impu")),
                                 codeName(ldpx.ld_imp, rkpx, rkpx.code, rkpx.rk_oms)}},
                           {"Af te drukken faktuurtekst", memo(ldpx.ld_omfak)}})}});
    Page pTypes = tablePage(
        types, QStringLiteral("&Klant types"), QStringLiteral("Nieuw klanttype  toevoegen (CTRL - PgUp)"),
        QStringLiteral("Schrap dit klanttype (CTRL - DEL)"),
        Form {{"Omschrijving", text(ktpx.kt_oms).onChange(requery(types))}, {"Oude Code", text(ktpx.kt_oud)}});
    Page pBetaling = tablePage(betaling, QStringLiteral("&Betalingsvw"),
                               QStringLiteral("Nieuw betalingsvoorwaarde toevoegen (CTRL - PgUp)"),
                               QStringLiteral("Schrap deze betalingsvoorwaarde (CTRL - DEL)"),
                               Form {{"Nederlands", memo(bwpx.bw_oms, 2).onChange(requery(betaling))},
                                     {"Frans", memo(bwpx.bw_omsf, 2)},
                                     {"Engels", memo(bwpx.bw_omse, 2)},
                                     {"Duits", memo(bwpx.bw_omsd, 2)},
                                     {"Periode", ui::combo(bwpx.bw_periode, itemsOf(session::lists().betaling))},
                                     {"Dagen", spin(bwpx.bw_dagen, 0, 999)},
                                     {"Vervaldag", spin(bwpx.bw_rvn1, 0, 999)},
                                     {"Oude Code", text(bwpx.bw_oud)}});
    Page pLevering = tablePage(levering, QStringLiteral("L&everingsvw"),
                               QStringLiteral("Nieuw leveringsvoorwaarde toevoegen (CTRL - PgUp)"),
                               QStringLiteral("Schrap deze leveringsvoorwaarde (CTRL - DEL)"),
                               Form {{"Nederlands", text(lwpx.lw_oms).onChange(requery(levering))},
                                     {"Frans", text(lwpx.lw_omsf)},
                                     {"Engels", text(lwpx.lw_omse)},
                                     {"Duits", text(lwpx.lw_omsd)}});
    Page pAgenten
        = tablePage(agenten, QStringLiteral("&Agenten"), QStringLiteral("Nieuwe agent toevoegen (CTRL - PgUp)"),
                    QStringLiteral("Schrap deze agent (CTRL - DEL)"),
                    Form {{"Naam", text(agpx.ag_naam).onChange(requery(agenten))},
                          {"Straat", text(agpx.ag_straat)},
                          {"Gemeente", postcode(agpx.ag_pnr, agpx.ag_wpl)},
                          {"Oude Code", text(agpx.ag_oud)},
                          {"Commissie", Row {spin(agpx.ag_rvn1, 0, 100), Widget([](QWidget* p) {
                                                 return label(p, QStringLiteral("%   (standaard voorstel bij klant)"));
                                             })}},
                          {"Email", text(agpx.ag_email)}});
    Page pTitels = tablePage(titelsPage, QStringLiteral("&Aanspreek Titels"),
                             QStringLiteral("Nieuwe titel  toevoegen (CTRL - PgUp)"),
                             QStringLiteral("Schrap deze titel (CTRL - DEL)"),
                             Form {{"Titel Nederlands", text(titels.ti_omn).onChange(requery(titelsPage))},
                                   {"Frans", text(titels.ti_omf)},
                                   {"Engels", text(titels.ti_ome)},
                                   {"Duits", text(titels.ti_omd)},
                                   {"Groetformule Ned", text(titels.ti_groetn).onChange(requery(titelsPage))},
                                   {"Groetformule Frans", text(titels.ti_groetf).onChange(requery(titelsPage))},
                                   {"Groetformule Engels", text(titels.ti_groete).onChange(requery(titelsPage))},
                                   {"Groetformule Duits", text(titels.ti_groetd).onChange(requery(titelsPage))}});
    Page pMunten = tablePage(
        munten, QStringLiteral("&Munten"), QStringLiteral("Nieuwe muntcode  toevoegen (CTRL - PgUp)"),
        QStringLiteral("Schrap deze munt (CTRL - DEL)"),
        Column {Form {{"Muntcode",
                       text(mntpx.mt_munt)
                           .upper()
                           .validate([this, &munten](const Value& v) -> QString {
                               // A code another currency holds: a currency just added goes
                               // again, another one keeps its previous code.
                               const QString code = text::upper(text::trim(v.text()));
                               // The entry is compared trimmed and in capitals, so " eur" counts
                               // as "EUR". An empty code or a page without a row is not checked
                               // for duplicates.
                               if (code.isEmpty() || munten.area.eof()
                                   || currenciesWithCode(munten.area.database(), code, munten.area.recno()).empty())
                                   return {};
                               ui::showMessage(QStringLiteral("Deze muntcode bestaat reeds, druk op "
                                                              "een toets ..."),
                                               ui::MessageType::Warning);
                               // The test for 0 is needed because 0 means that no row was just
                               // added. Equality with the current record then shows that the
                               // duplicate was typed in the new row and not in an older one.
                               if (munten.justAdded != 0 && munten.justAdded == munten.area.recno()) {
                                   munten.area.remove();
                                   munten.area.commit();
                                   munten.justAdded = 0;
                                   // The removed record was the current one, so the area goes to
                                   // an existing row before the list is read again; after that the
                                   // last remaining currency is selected.
                                   munten.area.goTop();
                                   munten.requeryList();
                                   if (munten.list->count() > 0)
                                       munten.selectRow(munten.list->count() - 1);
                               }
                               // The box shows the stored code again: nothing is written.
                               if (ui::Control* c = control(QStringLiteral("mt_munt")))
                                   c->load();
                               refreshControls();
                               return {};
                           })
                           .onChange(requery(munten))},
                      {"Muntnaam", text(mntpx.mt_oms)}},
                Widget([this](QWidget* parent) { return rates_->make(parent); })});

    // The order in this vector is the order of the tabs on the screen.
    std::vector<Page> all {pLanden, pTypes, pBetaling, pLevering, pAgenten, pTitels, pMunten};
    if (!boek) {
        all.push_back(tablePage(*eenheden, QStringLiteral("&Eenheden"),
                                QStringLiteral("Nieuwe eenheid  toevoegen (CTRL - PgUp)"),
                                QStringLiteral("Schrap deze eenheid (CTRL - DEL)"),
                                Form {{"Omschrijving", shortText(f_ehpx.eh_omn, 4).onChange(requery(*eenheden))},
                                      {"Frans", shortText(f_ehpx.eh_omf, 4)},
                                      {"Engels", shortText(f_ehpx.eh_ome, 4)},
                                      {"Duits", shortText(f_ehpx.eh_omd, 4)}}));
        all.push_back(tablePage(*werk, QStringLiteral("&Prestaties"),
                                QStringLiteral("Nieuw werktype  toevoegen (CTRL - PgUp)"),
                                QStringLiteral("Schrap dit werktype (CTRL - DEL)"),
                                Form {{"Omschrijving", text(f_werk.wt_oms).onChange(requery(*werk))},
                                      {"Soort",
                                       ui::combo(f_werk.wt_type,
                                                 {{QStringLiteral("Gewerkte uren"), Value(1)},
                                                  {QStringLiteral("Vergoede, niet gewerkte uren"), Value(2)},
                                                  {QStringLiteral("Niet vergoede uren"), Value(3)}})}}));

        // Page 10: the names of the price categories, kept in the settings.
        const PriceCategories& pc = categories();
        // labels and children run side by side: each label pushed needs exactly one child pushed
        // with it, or the captions shift against the boxes. The blank label keeps the row of
        // headings in step.
        Node grid(Node::Kind::Form);
        grid.labels.push_back(QStringLiteral(" ")); // the headings stand over the boxes
        grid.children.push_back(Row {heading(QStringLiteral("Verkorte oms."), QStringLiteral("ms_pgkvkoms1")),
                                     heading(QStringLiteral("Omschrijving"), QStringLiteral("ms_pgkoms1"))});
        for (size_t n = 0; n < 9; ++n) {
            grid.labels.push_back(QStringLiteral("Prijscategorie %1").arg(n + 1));
            grid.children.push_back(Row {text(pc.shortName[n]).upper(), text(pc.name[n]).upper()});
        }
        all.push_back(Page(QStringLiteral("&Prijsgroepen klanten"), grid, QStringLiteral("Page10")));

        // Page 11: the mark-ups of an article price group per category.
        Node rows(Node::Kind::Form);
        rows.labels.push_back(QStringLiteral("Omschrijving"));
        rows.children.push_back(text(f_artpg.ap_oms).upper().onChange(requery(*prijsgroepen)));
        rows.labels.push_back(QStringLiteral(" "));
        rows.children.push_back(Row {heading(QStringLiteral("Prijsgroep klant"), QStringLiteral("pgk_naam1")),
                                     heading(QStringLiteral("Verhoging"), QStringLiteral("ap_verh1")),
                                     heading(QStringLiteral("formule"), QStringLiteral("ap_for1"))});
        // The formula fields are separate members of the table, so they are gathered in an array
        // that the loop can index like verh.
        const std::array<data::TextField, 9> formulas {f_artpg.ap_for1, f_artpg.ap_for2, f_artpg.ap_for3,
                                                       f_artpg.ap_for4, f_artpg.ap_for5, f_artpg.ap_for6,
                                                       f_artpg.ap_for7, f_artpg.ap_for8, f_artpg.ap_for9};
        for (size_t n = 0; n < 9; ++n) {
            rows.labels.push_back(QString::number(n + 1));
            // The same setting already has an editable box on page 10 under its own field name.
            // This read-only copy gets another name, pgk_naam1 to pgk_naam9, so that looking up a
            // control by name can tell the two apart.
            rows.children.push_back(Row {text(pc.name[n]).readOnly().name(QStringLiteral("pgk_naam%1").arg(n + 1)),
                                         spin(f_artpg.verh[n], 0, 1000),
                                         ui::combo(formulas[n], itemsOf(session::lists().tformule))});
        }
        all.push_back(tablePage(*prijsgroepen, QStringLiteral("&Prijsgroepen artikels"),
                                QStringLiteral("Nieuwe prijsgroep toevoegen (CTRL - PgUp)"),
                                QStringLiteral("Schrap deze prijsgroep (CTRL - DEL)"), rows));

        // Page 12: the price-layout groups with their standard article.
        all.push_back(tablePage(
            *prijsopmaak, QStringLiteral("&Prijsopmaak groepen"),
            QStringLiteral("Nieuwe prijsopmaakgroep toevoegen (CTRL - PgUp)"),
            QStringLiteral("Schrap deze prijsopmaakgroep (CTRL - DEL)"),
            Form {{"Groepsomschrijving", text(f_proppx.pr_oms).onChange(requery(*prijsopmaak))},
                  {"Standaard Artikel",
                   Row {ui::combo(f_proppx.pr_grc, {}),
                        articleKey(f_proppx.pr_grc, f_proppx.pr_art).onChange([prijsopmaak, this] {
                            // The standard article's description follows the article.
                            data::DataSession s(session::app().databasePtr());
                            // The search runs in a session of its own, so it does not move an area
                            // the form is using.
                            auto& a = s.select(f_arpx);
                            a.setOrder(f_arpx.arcod);
                            // The article order is searched by group and article joined, with the
                            // group filled up to three characters: group "A1" and article "100"
                            // give "A1 100". Without the padding the article part would start at
                            // the wrong position.
                            const QString key = text::padRight(text::trim(prijsopmaak->area[f_proppx.pr_grc]), 3)
                                + text::trim(prijsopmaak->area[f_proppx.pr_art]);
                            const bool found
                                = !text::trim(prijsopmaak->area[f_proppx.pr_art]).isEmpty() && a.seek(key, true);
                            // An article that is empty or not found clears the description, so
                            // that the text of an earlier article does not stay behind. The value
                            // is set in the area directly, hence the refresh that follows.
                            prijsopmaak->area.set(f_proppx.pr_artoms, found ? a[f_arpx.ar_omn] : QString());
                            refreshControls();
                        })}},
                  {"Artikelomschrijving", memo(f_proppx.pr_artoms, 2)},
                  {"",
                   Buttons {{QStringLiteral("Definitie varianten"),
                             [prijsopmaak] {
                                 // Passes the key of the current group, so that the other form
                                 // knows whose variants to show.
                                 ui::FormRegistry::instance().open(QStringLiteral("propdef"),
                                                                   {Value(prijsopmaak->area[f_proppx.pr_cod])});
                             }}}},
                  {"", check(f_proppx.pr_gprijs, QStringLiteral("Prijs standaard artikel niet rekenen"))},
                  {"", check(f_proppx.pr_cummul, QStringLiteral("Cummuleren in totaallijn"))}}));
    }
    all.push_back(
        tablePage(levtypes, QStringLiteral("&Leverancier types"),
                  QStringLiteral("Nieuw leverancierstype toevoegen (CTRL - PgUp)"),
                  QStringLiteral("Schrap dit leverancierstype (CTRL - DEL)"),
                  Form {{"Omschrijving", text(ltpx.lt_oms).onChange(requery(levtypes))},
                        {"", check(ltpx.lt_nbest, QStringLiteral("Niet bestellen bij dit leverancierstype"))}}));
    all.push_back(tablePage(
        talen, QStringLiteral("&Talen"), QStringLiteral("Nieuwe taal toevoegen (CTRL - PgUp)"),
        QStringLiteral("Schrap deze taal (CTRL - DEL)"),
        Form {{"Omschrijving", text(taal.tl_oms).onChange(requery(talen))}, {"Taalcode", text(taal.tl_taal).upper()}}));

    Node pages(Node::Kind::Pages);
    pages.name = QStringLiteral("pages");
    for (const Page& p : all)
        pages.children.push_back(p);
    // build runs the widget functions above: it creates the lists, the headings and the rates
    // panel and binds the controls. Before this call p.list is null and no control can be found.
    build(Column {pages, Widget([this](QWidget* parent) {
                      auto* box = new QWidget(parent);
                      auto* l = new QHBoxLayout(box);
                      l->setContentsMargins(0, 0, 0, 0);
                      l->addStretch(1);
                      auto* okButton = new QPushButton(QStringLiteral("&Ok"), box);
                      okButton->setObjectName(QStringLiteral("btOk"));
                      // As with the list buttons, the focus stays in the field; ok writes the
                      // buffer itself.
                      okButton->setFocusPolicy(Qt::NoFocus);
                      okButton->setMinimumWidth(okButton->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 8);
                      l->addWidget(okButton);
                      QObject::connect(okButton, &QPushButton::clicked, okButton, [this] { ok(); });
                      return box;
                  })});
    // Found by the name given to the pages node above; the rest of the form reaches the tabs
    // through this pointer.
    tabs_ = findChild<QTabWidget*>(QStringLiteral("pages"));
    // Fourteen pages stand side by side in the width of a small screen.
    tabs_->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 4px 5px; margin-right: 0px; border: 1px solid #c3cad4; border-bottom: none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: #e9edf2; color: #3a4350; }"
        "QTabBar::tab:selected { background: #ffffff; color: #1f3864; }"
        "QTabBar::tab:hover:!selected { background: #f4f6f9; }"));
    QFont tabFont = tabs_->tabBar()->font();
    tabFont.setPointSizeF(tabFont.pointSizeF() * 0.92);
    tabs_->tabBar()->setFont(tabFont);
    // The form is as wide as they are, so that none hides behind the scroll arrows.
    tabs_->tabBar()->ensurePolished();
    // The hint is measured after the style and the smaller font are set, since both change it. A
    // hint of 1100 gives a minimum of 1108, while 1400 is held at 1320.
    tabs_->setMinimumWidth(std::min(tabs_->tabBar()->sizeHint().width() + 8, 1320));
    // A heading gets the larger of the minimum and the preferred width of its box. If no control
    // has that name, the label keeps its own width.
    for (const auto& [l, under] : headings_)
        if (ui::Control* c = control(under))
            l->setFixedWidth(std::max(c->widget()->minimumWidth(), c->widget()->sizeHint().width()));
    // The box is still empty, as init fills it later, so its width is taken from the font and not
    // from its items. Without the price-layout page there is no such control and the cast gives
    // null.
    if (auto* groups = dynamic_cast<ui::ComboBox*>(control(QStringLiteral("pr_grc"))))
        groups->combo()->setMinimumWidth(groups->combo()->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);

    // A field of a table page can be typed in only while the page has a row.
    for (const auto& c : controls()) {
        // A control belongs to a page when its field definition lies between the first and last
        // definition of that page's table, compared by address. The boxes of the price categories
        // lie in no such range and keep their own condition.
        for (const auto& p : pages_) {
            const data::FieldDef* f = c->field();
            if (f && f >= &p->table.fields().front() && f <= &p->table.fields().back()) {
                ParamPage* page = p.get();
                c->editOnlyIf = [page] { return !page->area.eof(); };
            }
        }
    }
}

ParametForm::~ParametForm() = default;

// Finds a page by name without regard to case. Gives null for an unknown name and also for
// "Page10", which is a tab without a table behind it.
ParamPage* ParametForm::page(const QString& name) const
{
    for (const auto& p : pages_)
        if (p->name.compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

// Connects a control to its value: price categories to the system settings, fields of a page's
// table to that page's area, and anything else to the base class. The table is recognised by its
// address, so the page must exist before its controls are built.
std::unique_ptr<ui::Binding> ParametForm::bind(const ui::FieldRef& field)
{
    if (field.valid() && field.table == &categories()) {
        const QString name = field.def().name;
        const data::FieldDef* def = &field.def();
        return std::make_unique<ui::FunctionBinding>([name] { return session::msys().value(name); },
                                                     [name, def](const Value& v) {
                                                         // The entry is first brought into the form the field
                                                         // prescribes and then put in capitals, whatever the
                                                         // control itself did with it.
                                                         session::msys().setValue(
                                                             name, Value(text::upper(def->normalise(v).text())));
                                                     },
                                                     def);
    }
    for (const auto& p : pages_) {
        if (field.valid() && field.table == &p->table) {
            data::WorkArea* area = &p->area;
            const int i = field.index;
            // The functions look at the area when they are called, so one binding follows the area
            // from row to row. At the end of the area reading gives the field's blank value and
            // writing is ignored, so an empty table shows empty boxes.
            return std::make_unique<ui::FunctionBinding>(
                [area, i] { return area->eof() ? area->table().field(i).blank() : area->value(i); },
                [area, i](const Value& v) {
                    if (!area->eof())
                        area->setValue(i, v);
                },
                &field.def());
        }
    }
    return FormWindow::bind(field);
}

// Checks the user's rights, fills the group box and shows the first page. Returns false after a
// message when the rights are absent or do not allow opening.
bool ParametForm::init()
{
    session::App& app = session::app();
    // The check is skipped for the maker, when permissions are switched off, and when no function
    // for the rights is set. The rights are looked up under the form's name in capitals,
    // "PARAMET".
    if (!app.maker && app.permissions && app.rightsOf) {
        const auto rights = app.rightsOf(name().toUpper());
        if (!rights) {
            ui::showMessage(QStringLiteral("Gebruikersrechten niet of verkeerd ingesteld !"), ui::MessageType::Warning);
            return false;
        }
        if (!rights->open) {
            ui::showMessage(app.tr(QStringLiteral("_SYSTEEM.Geen rechten"), QStringLiteral("Geen rechten")),
                            ui::MessageType::Warning);
            return false;
        }
    }
    // The article groups of the standard article, by name.
    if (auto* groups = dynamic_cast<ui::ComboBox*>(control(QStringLiteral("pr_grc")))) {
        // The list starts with an empty entry, so that a standard article can also be without a
        // group.
        std::vector<ui::ComboBox::Item> items {{QString(), Value(QString())}};
        auto& g = session_->select(f_grpx);
        g.setOrder(f_grpx.groms);
        // The user sees the description in capitals and the groups run in order of description,
        // but the value stored is the trimmed group code.
        for (g.goTop(); !g.eof(); g.skip())
            items.push_back({text::upper(text::trim(g[f_grpx.gr_oms])), Value(text::trim(g[f_grpx.gr_cod]))});
        groups->setItems(std::move(items));
    }
    // Connected only now, so that tab changes while the form is being built do not refresh
    // unfinished pages. The tab that is already current sends no signal, so it is handled by the
    // direct call below.
    QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { pageShown(index); });
    pageShown(tabs_->currentIndex());
    return true;
}

// Makes the page behind the shown tab the active one, on which the line actions work. The tab of
// the price categories has no such page: active_ becomes null and only the controls are refreshed.
void ParametForm::pageShown(int index)
{
    QWidget* shown = tabs_->widget(index);
    active_ = shown ? page(shown->objectName()) : nullptr;
    if (active_)
        active_->refresh();
    else
        refreshControls();
    // What navState allows depends on active_, so this follows after active_ is set.
    stateChanged();
}

// Selects a tab by name, without regard to case. Once init has made the connection, a change of
// tab runs pageShown; an unknown name leaves the current tab.
void ParametForm::showPage(const QString& name)
{
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->objectName().compare(name, Qt::CaseInsensitive) == 0)
            tabs_->setCurrentIndex(i);
}

// Writes the pending input, stores the system settings and then closes. The order matters: a box
// of the price categories that is still being edited reaches the settings only through
// writebuffer. Each step that is refused or fails leaves the form open.
void ParametForm::ok()
{
    if (!writebuffer())
        return;
    try {
        if (!session::storeSystemSettings(ui::ask))
            return;
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return;
    }
    requestClose();
}

// Lets go of the active page, so that line actions asked for during closing find no page.
void ParametForm::closing()
{
    active_ = nullptr;
}

// Leaving is possible in any state; the line actions are derived from the active page, which may
// be null.
ui::NavState ParametForm::navState() const
{
    ui::NavState s;
    s.set(ui::NavAction::Exit, true);
    ui::setLineFlags(s, active_);
    return s;
}

// Tests the action against navState first, so that a key is held to the same conditions as a
// button. After a line action the state is announced again, since adding or deleting a row can
// change what is allowed.
void ParametForm::perform(ui::NavAction action)
{
    if (!navState()[action])
        return;
    if (ui::isLineAction(action)) {
        ui::performLine(active_, action);
        stateChanged();
    } else if (action == ui::NavAction::Exit) {
        requestClose();
    }
}

bool ParametForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Ctrl must be held without Alt or Shift; Ctrl+Shift+Delete, for example, goes on to the base
    // class.
    if ((mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::ShiftModifier))) {
        if (key == Qt::Key_PageUp) {
            perform(ui::NavAction::LineNew);
            // The key counts as handled even when perform did nothing, so it does not go on to the
            // base class.
            return true;
        }
        if (key == Qt::Key_Delete) {
            perform(ui::NavAction::LineDelete);
            return true;
        }
    }
    return FormWindow::handleKey(key, mods);
}

} // namespace orv::masterdata
