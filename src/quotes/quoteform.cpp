/*
 * Builds the entry form of a quote: header pages, and two detail grids for rubrics and lines held
 * by one DocumentBody. A change on the current line takes one path: lineRecord copies it, a rule
 * changes the copy, applyPrice prices it at the header's rates and putLine writes the differences
 * back. A new labour rate reaches the stored lines later, in showLines. Compositions hang on a
 * line by od_link; a deletion notes the links first and drops the compositions afterwards. For a
 * new quote the note of entry is dropped inside a transaction and released only after it.
 */
#include "quotes/quoteform.h"

#include "controls/postcode.h"
#include "documents/entries.h"
#include "framework/actionmenu.h"
#include "framework/codecombo.h"
#include "framework/detailgrid.h"
#include "framework/document.h"
#include "framework/keyinput.h"
#include "framework/pageframe.h"
#include "masterdata/articles/prices.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "quotes/fields.h"
#include "quotes/quotelines.h"
#include "quotes/rows.h"
#include "routines/numbering.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/quotes.h"
#include "schema/shell.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <map>

namespace orv::quotes {

using namespace ui::layout;
using data::Record;
using framework::DetailGrid;
using framework::LineController;
using schema::f_ofdpx;
using schema::f_ofhpx;
using schema::f_ofrpx;

namespace {

// The rows of a table as the items of a drop-down, by their shown text.
std::vector<ui::ComboBox::Item> itemsOf(data::DataSession& s, const data::TableDef& table, const data::TextField& shown,
                                        const data::TextField& code, bool upper, int width = 0)
{
    data::Query q(s.database());
    auto t = q.from(table);
    q.orderBy(t.col(shown));
    std::vector<ui::ComboBox::Item> items;
    for (const Record& r : storedRows(q, t, table)) {
        // Only trailing blanks go from the shown text, while the code loses both, so that the
        // item's value matches a trimmed code. Upper case comes before the cut to width; a width
        // of 0 leaves the text whole.
        QString text = text::trimRight(r[shown]);
        if (upper)
            text = text.toUpper();
        if (width > 0)
            text = text.left(width);
        items.push_back({text, Value(text::trim(r[code]))});
    }
    return items;
}

std::function<void(ui::Control&)> wide(int chars)
{
    // The count is captured by value, because the returned function runs after this call has
    // ended. The width follows the control's own font: wide(20) with characters of 7 pixels on
    // average gives 20 * 7 + 40 = 180.
    return [chars](ui::Control& c) {
        c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * chars + 40);
    };
}

// A description of a few lines that does not grow with the page.
void fewLines(ui::Control& c)
{
    c.widget()->setMaximumHeight(c.widget()->fontMetrics().lineSpacing() * 3 + 12);
}

void tip(ui::Control& c, const char* text)
{
    c.widget()->setToolTip(QString::fromUtf8(text));
}

// A sale price or an amount shown in cents, as the clerk reads it; the field keeps its own decimals.
ui::GridColumn inCents(const data::NumField& field, const QString& caption)
{
    // Built once and kept for the whole run, because the column holds a pointer to its definition.
    // The copies differ from the table's own definitions in the decimals alone, so the field
    // itself keeps its precision.
    static const std::map<QString, data::FieldDef> shown = [] {
        std::map<QString, data::FieldDef> defs;
        for (const data::NumField* f : {&f_ofdpx.od_vkp, &f_ofdpx.od_prijs}) {
            data::FieldDef d = f->def();
            d.decimals = 2;
            defs.emplace(d.name, d);
        }
        return defs;
    }();
    ui::GridColumn c = ui::GridColumn::of(field).withCaption(caption);
    // at() throws std::out_of_range for a field other than od_vkp and od_prijs: another column in
    // cents must first be added to the list above.
    c.def = &shown.at(field.def().name);
    return c;
}

void showInCents(ui::Control& c)
{
    if (auto* box = dynamic_cast<ui::TextBox*>(&c))
        box->decimals = 2;
}

// framePages and the Page entries in the constructor must use the same names, which is why both
// take them from here.
const QString rubricsPageName = QStringLiteral("rubrieken");
const QString linesPageName = QStringLiteral("detail");

} // namespace

// The current line as a record of the line table, to hand to the rules.
namespace {
// A detached copy, filled by field index, so shown must have its fields in the order of f_ofdpx.
// The rules change this copy, and nothing reaches the current line until putLine takes it.
Record lineRecord(const Record& shown)
{
    Record r(f_ofdpx);
    for (int i = 0; i < f_ofdpx.fieldCount(); ++i)
        r.load(i, shown.value(i));
    return r;
}
} // namespace

QuoteForm::QuoteForm() : DataForm(QStringLiteral("offerte"), f_ofhpx, f_ofhpx.ofcod)
{
    setCaption(QStringLiteral("Offertes"));
    setSizeable(true);
    lookupForm = QStringLiteral("opzof");
    printForm = QStringLiteral("prtofferte");
    printDoc = true;
    allowCopy = false;
    // A right click on the form itself does nothing; the boxes and the lines list keep their own.
    surfaceRightClick = false;

    // The body comes first: setupRubrics and setupLines reach their grids through it, and the
    // pages built further down lay those grids out.
    body_ = std::make_unique<framework::DocumentBody>(*this, &quoteSections(), quoteLines(), documents::Booking::never);
    body_->number = [this] { return number(); };
    body_->customer = [this] { return text::trim(record()[f_ofhpx.oh_klt]); };
    // A line holds something once it has an article, a text, a quantity, a price or a composition.
    body_->isBlank = [](const Record& l) { return isBlankLine(l) && text::trim(l[f_ofdpx.od_link]).isEmpty(); };
    setupRubrics();
    setupLines();
    pages_ = &addDetail<framework::PageFrame>(*this, QStringLiteral("pages"));
    // finishComposition runs before showLines, so that costs from an edited composition are on the
    // line before blank lines are dropped and prices worked out again.
    body_->framePages(*pages_, {.sections = rubricsPageName, .lines = linesPageName}, [this] {
        finishComposition();
        showLines();
    });

    build(Column {
        Row {
            Form {{"Offerte nummer", key(f_ofhpx.oh_nr).series(QStringLiteral("OFT")).zeroFill(8)}},
            Form {{"Naam", ui::readOnlyText(f_ofhpx.oh_naam1).name(QStringLiteral("kopnaam"))}},
            Form {{"Omschrijving", ui::readOnlyText(f_ofhpx.oh_oms).name(QStringLiteral("kopoms"))}},
            Stretch(),
        },
        Pages {
            Page(QStringLiteral("&Gegevens"), dataPage(), QStringLiteral("gegevens")),
            Page(QStringLiteral("&Klant"), customerPage(), QStringLiteral("klant")),
            Page(QStringLiteral("&Inleiding"), ui::memo(f_ofhpx.oh_begin, 12).letters(), QStringLiteral("inleiding")),
            Page(QStringLiteral("&Rubrieken"), rubricsPage(), rubricsPageName),
            Page(QStringLiteral("&Detail"), linesPage(), linesPageName),
            Page(QStringLiteral("&Slot"), closingPage(), QStringLiteral("slot")),
            Page(QStringLiteral("&Nota"), ui::memo(f_ofhpx.oh_nota, 12), QStringLiteral("nota")),
        },
    });

    const auto tips = [](DetailGrid& g, const char* what, const char* article) {
        if (QPushButton* b = g.newButton())
            b->setToolTip(QStringLiteral("Nieuw %1 toevoegen (CTRL -PgUp)").arg(QLatin1String(what)));
        if (QPushButton* b = g.deleteButton())
            b->setToolTip(QStringLiteral("Schrap %1 %2 (CTRL - DEL)").arg(QLatin1String(article), QLatin1String(what)));
        if (QPushButton* b = g.insertButton())
            b->setToolTip(QStringLiteral("Nieuw %1 tussenvoegen (CTRL - INS)").arg(QLatin1String(what)));
    };
    tips(rubrics(), "rubriek", "deze");
    tips(lines(), "lijn", "deze");

    if (ui::Grid* grid = lines().grid()) {
        QWidget* view = grid->view();
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(view, &QWidget::customContextMenuRequested, view,
                         [this, view](const QPoint& at) { lineMenu(view->mapToGlobal(at)); });
    }

    // The follow-up steps of a quote, offered while browsing; each gets the quote's number. A step whose
    // screen the program does not have is listed greyed.
    auto editing = [this] { return state() != ui::FormState::Browse; };
    auto number = [this] { return std::vector<Value> {Value(text::trim(shownKey()))}; };
    auto form = [this, editing, number](const char* caption, const char* name) {
        actions().addForm(QString::fromUtf8(caption), QString::fromLatin1(name), number, editing);
    };
    actions().addSeparator(editing);
    form("Prijsaanvr.", "OfPrAv");
    form("Wijzig Prav", "PrOffUpd");
    actions().addSeparator(editing);
    form("Overzicht", "PrtOffOvz");
    form("Ovz per Mat", "PrtOffMat");
    actions().addSeparator(editing);
    form("Maak project", "CopyOff");
    form("Cumulstaat", "UpdOff");
}

QuoteForm::~QuoteForm() = default;

QString QuoteForm::number() const
{
    return text::trim(record()[f_ofhpx.oh_nr]);
}

DetailGrid& QuoteForm::rubrics() const
{
    return body_->sections();
}

DetailGrid& QuoteForm::lines() const
{
    return body_->lines();
}

const Record& QuoteForm::line() const
{
    // The grids outlive the body while the form is destroyed: they then see a blank line.
    static const Record blank(f_ofdpx);
    return body_ ? body_->line() : blank;
}

std::unique_ptr<ui::Binding> QuoteForm::bind(const ui::FieldRef& field)
{
    // A field of the rubric or line table binds through its own grid, anything else through the
    // header form. Tables are compared by address, so the field must point at the very table
    // object the controller uses. Without a body the base form takes the field.
    if (body_)
        for (DetailGrid* g : {&rubrics(), &lines()})
            if (field.table == &g->controller().basefile())
                return g->bind(field);
    return DataForm::bind(field);
}

// ---------------------------------------------------------------- new quote, save, undo, delete

void QuoteForm::initValues()
{
    auto& m = session::msys();
    Record& r = record();
    r.set(f_ofhpx.oh_uurkost, m[session::ms.ms_uurkost]);
    r.set(f_ofhpx.oh_vastekost, m[session::ms.ms_vastekost]);
    r.set(f_ofhpx.oh_kmkost, m[session::ms.ms_kmkost]);
    r.set(f_ofhpx.oh_mnt, m[session::ms.ms_munt]);
    // The same sum as QuoteRates::labourRate, kept in the header for display; while the distance
    // is still 0 it equals the hourly cost.
    r.set(f_ofhpx.oh_netuurkost,
          Decimal(r[f_ofhpx.oh_uurkost]) + Decimal(r[f_ofhpx.oh_kmkost]) * r[f_ofhpx.oh_afst] * 2);
    // A new quote has no customer yet: its texts are Dutch until one is chosen.
    r.set(f_ofhpx.oh_taal, QStringLiteral("N"));
    r.set(f_ofhpx.oh_dat, clock::today());
}

QString QuoteForm::drawKey()
{
    return body_->drawEntry([this] { return DataForm::drawKey(); }, keyInput()->series);
}

void QuoteForm::giveBackKey(const QString& key)
{
    // The number's return and the removal of the note of entry stand or fall together in one
    // transaction. released() waits for the commit, since a failed commit would leave the note in
    // place.
    data::Transaction tx(dataSession().database());
    DataForm::giveBackKey(key);
    body_->entry().drop();
    tx.commit();
    body_->entry().released();
}

void QuoteForm::onCreate()
{
    body_->beginEntry(number(), keyInput()->series);
    // Rows an earlier quote of this number left behind are not this quote's.
    {
        data::Transaction tx(dataSession().database());
        deleteQuoteLines(dataSession(), number());
        tx.commit();
    }
    body_->reread();
    framework::showPage(*pages_, QStringLiteral("gegevens"));
}

bool QuoteForm::beforeSave()
{
    dropBlankLines();
    return true;
}

bool QuoteForm::storeViews()
{
    // A saved quote takes its note of entry away in the save's own transaction.
    body_->flushLines();
    if (!DataForm::storeViews())
        return false;
    body_->entry().drop();
    return true;
}

void QuoteForm::afterSave()
{
    // The second half of what storeViews began: drop() ran within the save's transaction, and
    // released() may run only once that save has gone through.
    body_->entry().released();
}

bool QuoteForm::beforeUndo()
{
    // The line still being typed is written first, so that afterUndo deletes it with the rest and
    // it is not stored after them.
    body_->flushLines();
    // Noted now, because the record need not hold this number any more in afterUndo. It stays
    // empty for an existing quote, and afterUndo then deletes nothing.
    undone_ = creating() ? number() : QString();
    return true;
}

void QuoteForm::afterUndo(bool created)
{
    // A new quote leaves no rubrics, lines or compositions behind.
    if (created && !undone_.isEmpty()) {
        data::Transaction tx(dataSession().database());
        deleteQuoteLines(dataSession(), undone_);
        tx.commit();
        // The entry ends only after the commit: were the delete to throw, the entry would still be
        // open along with its rows.
        body_->endEntry();
        body_->reread();
    }
    undone_.clear();
}

void QuoteForm::deleteDetails(bool noStockUpdate)
{
    // The rubrics and lines go with their compositions, in the header's transaction.
    (void)noStockUpdate;
    deleteQuoteLines(dataSession(), number());
    body_->reread();
}

void QuoteForm::closing()
{
    if (state() == ui::FormState::Edit) {
        try {
            // An Error in storing the last line is shown and does not keep the form open;
            // dropBlankLines is then skipped, while the cleaning up below still runs.
            body_->flushLines();
            dropBlankLines();
        } catch (const Error& e) {
            ui::showMessage(e.message(), ui::MessageType::Warning);
        }
    }
    // Kept links can stem from an edit that has already ended, so this runs in any state. Lines
    // pasted from them lose nothing, since the paste commands call ownComposition to give the new
    // line a copy of its own.
    for (const QString& link : keptForPaste_)
        routines::LinkDel(dataSession(), link);
    keptForPaste_.clear();
    DataForm::closing();
}

void QuoteForm::dropBlankLines()
{
    // Flushed first, so that what was just typed in the current line counts when the body looks
    // for blank lines.
    body_->flushLines();
    body_->dropBlankLines();
}

bool QuoteForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    return framework::cyclePages(*this, *pages_, key, mods) || DataForm::handleKey(key, mods);
}

// ---------------------------------------------------------------- the header pages

Node QuoteForm::dataPage()
{
    data::DataSession& s = dataSession();
    // Distance, hourly cost and kilometre cost make up the labour rate, so leaving one of them
    // recalculates it. The fixed-cost percentage has no such hook, because labourRate does not use
    // it.
    auto cost = [this](const data::NumField& f) { return ui::number(f).onLeave([this] { hourCost(); }); };
    return Row {
        Form {
            {"Omschrijving", ui::text(f_ofhpx.oh_oms).onChange([this] { refreshControls(); })},
            {"Datum Creatie", ui::date(f_ofhpx.oh_dat)},
            {"Indienen tegen", ui::text(f_ofhpx.oh_tegen)},
            {"Afstand werf", Row {cost(f_ofhpx.oh_afst), ui::label(QStringLiteral("KM Heen")), Stretch()}},
            {"Dosssierbeheerder",
             ui::combo(f_ofhpx.oh_beheer,
                       itemsOf(s, schema::users, schema::users.us_naam, schema::users.us_init, false))
                 .allowEmpty()
                 .configure(wide(20))},
            {"Agent",
             ui::combo(f_ofhpx.oh_vtw, itemsOf(s, schema::agpx, schema::agpx.ag_naam, schema::agpx.ag_cod, false))
                 .allowEmpty()
                 .configure(wide(30))},
        },
        Form {
            {"Netto Uurkost", cost(f_ofhpx.oh_uurkost)},
            {"% vaste kost", ui::spinner(f_ofhpx.oh_vastekost, Decimal(0), Decimal(100))},
            {"KM Kost", cost(f_ofhpx.oh_kmkost)},
            {"Totale uurkost", ui::readOnlyText(f_ofhpx.oh_netuurkost).configure(showInCents)},
        },
        Stretch(),
    };
}

void QuoteForm::hourCost()
{
    Record& r = record();
    const QuoteRates rates = ratesOf(r);
    // Compared first, so that merely tabbing through a box changes neither the record nor the
    // screen. With 40 an hour and 0.50 a km, going from 30 to 40 km raises the rate from 70 to 80.
    // The lines are not priced anew here but in showLines.
    if (rates.labourRate() != Decimal(r[f_ofhpx.oh_netuurkost])) {
        r.set(f_ofhpx.oh_netuurkost, rates.labourRate());
        refreshControls();
    }
}

Node QuoteForm::customerPage()
{
    // Name and address can be typed only while no customer code is filled in; with one they come
    // from the customer's row. Contact person and language stay open either way.
    auto free = [this] { return text::trim(record()[f_ofhpx.oh_klt]).isEmpty(); };
    return Column {
        Form {{"Code klant",
               key(f_ofhpx.oh_klt, schema::klpx.code)
                   .lookup(QStringLiteral("serklt"))
                   .filterForm(QStringLiteral("filtklant"))
                   .zeroFill(6)
                   .with([](framework::KeyInput& k) { k.upperCase = true; })
                   .onChange([this] { takeCustomer(); })}},
        Group(QStringLiteral("Offertegegevens"),
              Form {
                  // The two name lines one under the other, in the column of the fields.
                  {"Naam",
                   Column {ui::text(f_ofhpx.oh_naam1).editOnlyIf(free).onChange([this] { refreshControls(); }),
                           ui::text(f_ofhpx.oh_naam2).editOnlyIf(free)}},
                  {"Straat", ui::text(f_ofhpx.oh_straat).editOnlyIf(free)},
                  {"Tel", ui::text(f_ofhpx.oh_tel).editOnlyIf(free)},
                  {"Fax", ui::text(f_ofhpx.oh_fax).editOnlyIf(free)},
                  {"Gemeente", controls::postalCode(f_ofhpx.oh_pnr, f_ofhpx.oh_wpl, {ui::EditWhen::Edit, free, false})},
                  {"Kontaktpersoon", ui::text(f_ofhpx.oh_kontakt)},
                  {"Taalcode", framework::codeList(f_ofhpx.oh_taal, session::lists().talen)},
              }),
        Stretch(),
    };
}

void QuoteForm::takeCustomer()
{
    const QString code = text::trim(record()[f_ofhpx.oh_klt]);
    if (code.isEmpty()) {
        refreshControls(); // the address may be typed again
        return;
    }
    data::Query q(dataSession().database());
    auto k = q.from(schema::klpx);
    q.where(k.col(schema::klpx.kl_cod) == Value(code));
    const auto found = storedRows(q, k, schema::klpx);
    // For a code without a customer row nothing is copied, and the header keeps what it had.
    if (found.empty())
        return;
    const Record& c = found.front();
    Record& r = record();
    using schema::klpx;
    r.set(f_ofhpx.oh_naam1, text::trimRight(c[klpx.kl_nam]));
    r.set(f_ofhpx.oh_naam2, text::trimRight(c[klpx.kl_nam2]));
    r.set(f_ofhpx.oh_straat, text::trimRight(c[klpx.kl_str]));
    r.set(f_ofhpx.oh_pnr, text::trim(c[klpx.kl_pnr]));
    r.set(f_ofhpx.oh_wpl, text::trimRight(c[klpx.kl_wpl]));
    r.set(f_ofhpx.oh_tel, text::trim(c[klpx.kl_tel]));
    r.set(f_ofhpx.oh_fax, text::trim(c[klpx.kl_fax]));
    // The customer's language replaces the Dutch default; articleChosen passes it to takeArticle
    // for articles chosen from now on, and lines already there are not touched.
    r.set(f_ofhpx.oh_taal, text::trim(c[klpx.kl_t]));
    refreshControls();
}

Node QuoteForm::closingPage()
{
    return Column {
        Form {
            {"Afsluitende tekst", ui::memo(f_ofhpx.oh_slot, 8).letters()},
            {"Omschrijving totaal", ui::text(f_ofhpx.oh_omstotaal)},
            {"Omschrijving korting", ui::text(f_ofhpx.oh_omskort)},
            {"Bedrag", ui::number(f_ofhpx.oh_bedkor)},
            {"%", ui::spinner(f_ofhpx.oh_perkor, Decimal(0), Decimal(100))},
        },
        Stretch(),
    };
}

// ---------------------------------------------------------------- rubrics

void QuoteForm::setupRubrics()
{
    DetailGrid& g = rubrics();
    g.columns = {ui::GridColumn::of(f_ofrpx.or_oms).withCaption(QStringLiteral("Rubrieken"))};
    g.stretchColumn = 0;
    g.gridRows = 8;
    g.automaticEnter = false;
    // A rubric goes with its lines, and they with their compositions.
    LineController& c = g.controller();
    // The hook already set on the controller is kept and called from the new one; assigning
    // without it would lose the rule that was there. An empty hook counts as consent.
    auto before = c.deleteBefore;
    c.deleteBefore = [this, before](const Record& rubric) {
        // The links must be collected before the deletion, while the rubric's lines can still be
        // read. The list is emptied first, because a deletion refused below leaves its links in
        // it.
        pendingLinks_.clear();
        for (const Record& l : body_->storedLines())
            if (text::trim(l[f_ofdpx.od_rnr]) == text::trim(rubric[f_ofrpx.or_rnr])
                && !text::trim(l[f_ofdpx.od_link]).isEmpty())
                pendingLinks_.push_back(text::trim(l[f_ofdpx.od_link]));
        return !before || before(rubric);
    };
    auto after = c.afterdelete;
    c.afterdelete = [this, after](const QString& code) {
        if (after)
            after(code);
        dropPendingCompositions();
    };
}

void QuoteForm::dropPendingCompositions()
{
    // A line copied before it was deleted still pastes with its composition: that stays until the form closes.
    const auto buffered = lines().controller().bufferedLines();
    for (const QString& link : pendingLinks_) {
        // The buffered record is read through its own table's field index, found by name, as its
        // layout need not match f_ofdpx. With links A and B pending and A in the buffer, A moves
        // to keptForPaste_ and B is deleted at once.
        const bool copied = std::any_of(buffered.begin(), buffered.end(), [&](const Record& b) {
            return text::trim(b.value(b.table()->fieldIndex(f_ofdpx.od_link.name())).text()) == link;
        });
        if (copied)
            keptForPaste_.push_back(link);
        else
            routines::LinkDel(dataSession(), link);
    }
    pendingLinks_.clear();
}

Node QuoteForm::rubricsPage()
{
    return rubrics().layout(Row {
        Form {
            {"Omschrijving", ui::text(f_ofrpx.or_oms).onLeave([this] { rubrics().grid()->refreshGrid(); })},
            {"Ref. plan", ui::text(f_ofrpx.or_ref)},
            {"Omschrijving totaal", ui::text(f_ofrpx.or_omstot)},
            {"", ui::check(f_ofrpx.or_afdtot, QStringLiteral("Afdruk totaal"))},
        },
        Stretch(),
    });
}

// ---------------------------------------------------------------- lines

bool QuoteForm::noRubric() const
{
    return body_->storedSections().empty();
}

void QuoteForm::setupLines()
{
    DetailGrid& g = lines();
    g.columns = {
        ui::GridColumn::of(f_ofdpx.od_oms).withCaption(QStringLiteral("Omschrijving")).withWidth(30),
        ui::GridColumn::of(f_ofdpx.od_aant).withCaption(QStringLiteral("Aantal")),
        ui::GridColumn::of(f_ofdpx.od_vke).withCaption(QStringLiteral("Per")),
        inCents(f_ofdpx.od_vkp, QStringLiteral("VKP")),
        inCents(f_ofdpx.od_prijs, QStringLiteral("Bedrag")),
    };
    g.stretchColumn = 0;
    g.gridRows = 7;
    g.moveButtons = true;
    // No line before the quote has a rubric, whichever command asks for one.
    const auto refused = [this] {
        if (!noRubric())
            return false;
        ui::showMessage(refusedLine, ui::MessageType::Information);
        return true;
    };
    // The hooks answer whether to go on, refused() whether to stop, hence the negation. With no
    // rubric the user gets the message and no line is made.
    g.newBefore = [refused] { return !refused(); };
    g.insertBefore = [refused] { return !refused(); };
    LineController& c = g.controller();
    c.downBefore = [refused] { return !refused(); };
    // A deleted line takes its composition copy with it.
    auto before = c.deleteBefore;
    // Here one link at most is pending, unlike for a rubric, but the order is the same: noted
    // before the deletion, dropped after it by the shared method.
    c.deleteBefore = [this, before](const Record& l) {
        pendingLinks_.clear();
        if (const QString link = text::trim(l[f_ofdpx.od_link]); !link.isEmpty())
            pendingLinks_.push_back(link);
        return !before || before(l);
    };
    auto after = c.afterdelete;
    c.afterdelete = [this, after](const QString& code) {
        if (after)
            after(code);
        dropPendingCompositions();
    };
    // The next line starts at its group when it has no article, else at its article.
    g.downAfter = [this] {
        const bool article = !text::trim(line()[f_ofdpx.od_art]).isEmpty();
        // With an article on the line the group box is locked, so the focus goes to the article
        // box instead. When control() finds no such box, the focus is not moved.
        if (ui::Control* d = control(article ? f_ofdpx.od_art.name() : f_ofdpx.od_grc.name()))
            focusControl(d);
    };
}

Node QuoteForm::linesPage()
{
    data::DataSession& s = dataSession();
    auto noArticle = [this] { return text::trim(line()[f_ofdpx.od_art]).isEmpty(); };
    // With a group the line takes an article, without one a code typed freely: the two boxes show
    // in turn.
    auto group = [this] { return !text::trim(line()[f_ofdpx.od_grc]).isEmpty(); };
    // With a composition the purchase price, accessories and minutes are taken from it by
    // costsFromComposition, so those boxes are locked against typing. Quantity and mark-ups stay
    // open.
    auto plain = [this] { return !hasComposition(); };
    auto costBox = [this](const data::NumField& f) { return ui::number(f).onChange([this] { recompute(); }); };
    auto refreshList = [this] { lines().grid()->refreshGrid(); };
    // Another rubric: what was left blank at the end of the one shown goes first.
    ui::ControlSpec rubricChoice = body_
                                       ->sectionChoice(f_ofrpx.or_rnr,
                                                       [this] {
                                                           dropBlankLines();
                                                           refreshControls();
                                                       })
                                       .name(QStringLiteral("offerterubriek"));
    return Column {
        Form {{"Offerte Rubriek", rubricChoice}},
        lines().layout(Row {
            Form {
                {"Groep",
                 ui::combo(f_ofdpx.od_grc,
                           itemsOf(s, schema::f_grpx, schema::f_grpx.gr_oms, schema::f_grpx.gr_cod, true))
                     .allowEmpty()
                     .editOnlyIf(noArticle)
                     .onChange(refreshList)},
                {"Artikel",
                 key(f_ofdpx.od_art, schema::f_arpx.arcod)
                     .lookup(QStringLiteral("serart"))
                     .filterForm(QStringLiteral("filtart"))
                     .with([this](framework::KeyInput& k) {
                         k.upperCase = true;
                         k.tableGroep = [this] { return text::trim(line()[f_ofdpx.od_grc]); };
                     })
                     .showOnlyIf(group)
                     .onChange([this] { articleChosen(); })},
                {"Code", ui::text(f_ofdpx.od_trefcode).upper().showOnlyIf([group] { return !group(); })},
                {"Omschrijving", ui::memo(f_ofdpx.od_oms, 2).configure(fewLines).onLeave(refreshList)},
                {"Aantal", costBox(f_ofdpx.od_aant).onLeave(refreshList)},
                {"Per",
                 ui::combo(f_ofdpx.od_vke,
                           itemsOf(s, schema::f_ehpx, schema::f_ehpx.eh_omn, schema::f_ehpx.eh_omn, false))
                     .allowEmpty()
                     .allowInput()},
            },
            Form {
                {"Aankoopprijs", costBox(f_ofdpx.od_akp).editOnlyIf(plain)},
                {"Toebehoren", costBox(f_ofdpx.od_toeb).editOnlyIf(plain)},
                {"Montage", costBox(f_ofdpx.od_mont).editOnlyIf(plain)},
                {"Mat",
                 ui::combo(f_ofdpx.od_mat,
                           itemsOf(s, schema::f_mapx, schema::f_mapx.ma_oms, schema::f_mapx.ma_cod, true))
                     .allowEmpty()
                     .onChange([this] { materialChosen(); })},
                {"Verhogingen",
                 Row {costBox(f_ofdpx.od_verhmat), costBox(f_ofdpx.od_verhtoe),
                      costBox(f_ofdpx.od_verhwer).name(QStringLiteral("od_verhwer"))}},
                {"VKP", ui::readOnlyText(f_ofdpx.od_vkp).configure(showInCents)},
                {"",
                 Row {ui::button(QStringLiteral("..."), [this] { editComposition(); })
                          .name(QStringLiteral("samenstelling"))
                          .configure([](ui::Control& c) { tip(c, "Onderliggende detail wijzigen"); })
                          .tabStopOnlyIf([] { return false; }),
                      ui::button(QStringLiteral(".X."), [this] { deleteComposition(); })
                          .name(QStringLiteral("schrapsamenstelling"))
                          .configure([](ui::Control& c) { tip(c, "Onderliggende detail schrappen"); })
                          .showOnlyIf([this] { return hasComposition(); })
                          .tabStopOnlyIf([] { return false; }),
                      ui::button(QStringLiteral("Artikel"), [this] { compositionToArticle(); })
                          .name(QStringLiteral("naarartikel"))
                          .configure([](ui::Control& c) { tip(c, "Copieer detail naar artikel"); })
                          .showOnlyIf([this] { return hasComposition(); })
                          .tabStopOnlyIf([] { return false; }),
                      // The mark of a line that has a composition, as on the article form.
                      ui::label(QStringLiteral("Samenstelling")).name(QStringLiteral("book")).showOnlyIf([this] {
                          return hasComposition();
                      }),
                      Stretch()}},
                // Side by side, so that the cost boxes keep their height while a composition shows them.
                {"",
                 Row {ui::check(f_ofdpx.od_afd, QStringLiteral("Afdruk onderl. detail"))
                          .showOnlyIf([this] { return hasComposition(); })
                          .tabStopOnlyIf([] { return false; }),
                      ui::check(f_ofdpx.od_prijzen, QStringLiteral("Afdruk onderl.  prijzen"))
                          .showOnlyIf([this] { return hasComposition(); })
                          .tabStopOnlyIf([] { return false; }),
                      Stretch()}},
            },
        }),
    };
}

bool QuoteForm::hasComposition() const
{
    return !text::trim(line()[f_ofdpx.od_link]).isEmpty();
}

void QuoteForm::showLines()
{
    dropBlankLines();
    // The labour rate is read anew: a distance or an hourly cost changed meanwhile gives every line its price.
    if (state() == ui::FormState::Edit) {
        data::Transaction tx(dataSession().database());
        repriceQuoteLines(dataSession(), number(), ratesOf(record()));
        tx.commit();
    }
    // Comes after the commit, so that the lines shown carry the new prices. Outside Edit no prices
    // are worked out, and the stored ones appear.
    body_->showLines();
    if (ui::Grid* grid = lines().grid())
        grid->refreshGrid();
    refreshControls();
}

void QuoteForm::putLine(const Record& changed)
{
    data::Cursor& cursor = lines().controller().lines();
    if (cursor.eof())
        return;
    // Fields that did not change are skipped, so putting back an equal line sets nothing through
    // the cursor. The refresh follows in any case, because what is shown or locked depends on
    // fields such as od_link and od_art.
    for (int i = 0; i < f_ofdpx.fieldCount(); ++i)
        if (changed.value(i) != cursor.value(i))
            cursor.setValue(i, changed.value(i));
    refreshControls();
    if (ui::Grid* grid = lines().grid())
        grid->refreshGrid();
}

void QuoteForm::recompute()
{
    if (lines().controller().lines().eof())
        return;
    Record l = lineRecord(line());
    applyPrice(l, ratesOf(record()));
    putLine(l);
}

void QuoteForm::articleChosen()
{
    Record l = lineRecord(line());
    // The article fills the copy, with the header's language and date passed along; applyPrice
    // must follow, since it works from the costs then on the line, and putLine comes last, to
    // bring both steps to the line in one go.
    takeArticle(dataSession(), masterdata::compositionSettings(), l, text::trim(record()[f_ofhpx.oh_taal]),
                record()[f_ofhpx.oh_dat]);
    applyPrice(l, ratesOf(record()));
    putLine(l);
}

void QuoteForm::materialChosen()
{
    Record l = lineRecord(line());
    takeMaterial(dataSession(), l);
    applyPrice(l, ratesOf(record()));
    putLine(l);
}

void QuoteForm::editComposition()
{
    if (state() != ui::FormState::Edit || lines().controller().lines().eof() || !writebuffer())
        return;
    Record l = lineRecord(line());
    // startComposition works on the copy and gives the link. The copy goes back and is flushed
    // before the form opens, so that the stored line is up to date while its composition is being
    // edited.
    const QString link = startComposition(dataSession(), l);
    putLine(l);
    lines().controller().flushLine();
    // Names the line by quote, rubric and line number, because the cursor may stand elsewhere by
    // the time the costs are fetched.
    compositionMark_ = Mark {number(), text::trim(l[f_ofdpx.od_rnr]), text::trim(l[f_ofdpx.od_lnr])};
    ui::FormRegistry::instance().openModal(
        QStringLiteral("artdetl"),
        {Value(link), Value(l[f_ofdpx.od_oms]), Value(record()[f_ofhpx.oh_taal]), Value(record()[f_ofhpx.oh_dat])});
    finishComposition();
}

void QuoteForm::finishComposition()
{
    if (!compositionMark_)
        return;
    // Copied and cleared before any work, so that a refresh or requery below that leads back here
    // finds no mark.
    const Mark mark = *compositionMark_;
    compositionMark_.reset();
    // Only the line whose composition was edited takes its costs from it.
    const Record& l = line();
    if (mark.quote != number() || text::trim(l[f_ofdpx.od_rnr]) != mark.rubric
        || text::trim(l[f_ofdpx.od_lnr]) != mark.line) {
        // What was typed on the current line is stored first, because the requery below reads the
        // rows anew.
        lines().controller().flushLine();
        data::Query q(dataSession().database());
        auto t = q.from(f_ofdpx);
        q.where(t.col(f_ofdpx.od_nr) == Value(mark.quote) && t.col(f_ofdpx.od_rnr) == Value(mark.rubric)
                && t.col(f_ofdpx.od_lnr) == Value(mark.line));
        for (Record stored : storedRows(q, t, f_ofdpx)) {
            const Record before = stored;
            costsFromComposition(dataSession(), masterdata::compositionSettings(), stored, record()[f_ofhpx.oh_dat]);
            applyPrice(stored, ratesOf(record()));
            data::Transaction tx(dataSession().database());
            dataSession().database().updateRow(f_ofdpx, stored, &before);
            tx.commit();
        }
        lines().controller().requery(true);
        return;
    }
    // The marked line is the current one, so it goes through the cursor by putLine; writing the
    // table directly would pass by what the grid holds.
    Record changed = lineRecord(l);
    costsFromComposition(dataSession(), masterdata::compositionSettings(), changed, record()[f_ofhpx.oh_dat]);
    applyPrice(changed, ratesOf(record()));
    putLine(changed);
}

void QuoteForm::deleteComposition()
{
    if (state() != ui::FormState::Edit || !hasComposition())
        return;
    if (ui::showMessage(QStringLiteral("Wilt u zeker de detailrecords te schrappen"), ui::MessageType::YesNo)
        != ui::AnswerYes)
        return;
    Record l = lineRecord(line());
    // dropComposition works on the copy. Once putLine brings back a line without a link, its
    // refresh hides the composition buttons and unlocks the cost boxes.
    dropComposition(dataSession(), l);
    putLine(l);
}

void QuoteForm::lineMenu(const QPoint& at)
{
    LineController& c = lines().controller();
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu has to live on the heap, and it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editing = state() == ui::FormState::Edit;
    QAction* copy = menu->addAction(QStringLiteral("Copieren  lijn"), [&c] { c.copyLines(); });
    // Copying needs only a line and so works while browsing too; the two paste items also ask for
    // Edit and a filled buffer.
    copy->setEnabled(!c.lines().eof());
    // A pasted line gets a copy of its own of the composition it points at.
    const auto owned = [this] {
        // The pasted line is now the current one and still carries the link of the line it was
        // copied from. Two lines sharing a link would lose the composition together, as deleting
        // either one can drop it, so ownComposition comes directly after the paste and the line is
        // flushed with its result.
        Record l = lineRecord(line());
        ownComposition(dataSession(), masterdata::compositionSettings(), l);
        putLine(l);
        lines().controller().flushLine();
    };
    QAction* before = menu->addAction(QStringLiteral("Invoegen  lijn"), [this, &c, owned] {
        // The menu items do not look at the rubrics when they are enabled, so the check is made at
        // the click; unlike the hooks in setupLines it gives no message.
        if (noRubric())
            return;
        c.pasteLine();
        owned();
    });
    QAction* after = menu->addAction(QStringLiteral("Toevoegen lijn"), [this, &c, owned] {
        if (noRubric())
            return;
        c.pasteLineNew();
        owned();
    });
    before->setEnabled(editing && c.bufferOk());
    after->setEnabled(editing && c.bufferOk());
    menu->popup(at);
}

void QuoteForm::compositionToArticle()
{
    if (state() != ui::FormState::Edit || !hasComposition())
        return;
    // The opened form gets the link and the description. Nothing is read back here afterwards, so
    // this method leaves the quote line as it is.
    ui::FormRegistry::instance().openModal(QStringLiteral("link2art"),
                                           {Value(text::trim(line()[f_ofdpx.od_link])), Value(line()[f_ofdpx.od_oms])});
}

} // namespace orv::quotes
