/*
 * Runs the invoice form, which also serves credit notes: kind_ is "F" or "K" and decides the
 * number series, the filter, the captions and the sign of the empties. Sections, lines and empties
 * are left to the DocumentCore, which asks the form for its header through callbacks. Lines are
 * written and booked while the user edits, before the header is saved, so the form has to undo or
 * follow them itself when an entry is given up. linesChanged_ and linesPrint_ help it see whether
 * the lines moved, and emptiesHolder_ whose balance holds the empties.
 */
#include "sales/invoice/invoiceform.h"

#include "framework/actionmenu.h"
#include "framework/keyinput.h"
#include "framework/pageframe.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "platform/ui/messages.h"
#include "routines/currency.h"
#include "routines/numbering.h"
#include "sales/lines.h"
#include "sales/module.h"
#include "sales/settings.h"
#include "sales/undone.h"
#include "schema/codes.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace orv::sales {

using namespace ui::layout;
using data::Record;
using schema::f_dfpx;
using schema::f_hfpx;
using session::ms;
using session::msys;

namespace {
bool setting(const session::BoolSetting& s)
{
    return msys()[s];
}
} // namespace

// Sets the form up as for invoices; init then replaces what depends on the kind. The core has to
// exist before setupLines and build, because the pages, their grids and bind() all reach through
// core_.
InvoiceForm::InvoiceForm() : DataForm(QStringLiteral("factuur"), f_hfpx, f_hfpx.code)
{
    setCaption(QStringLiteral("Facturen"));
    setSizeable(true);
    lookupForm = QStringLiteral("serfact");
    printForm = QStringLiteral("prtfak");
    printDoc = true; // the print action starts the range on the document shown
    filter = QStringLiteral("hf_doc = 'F'");
    allowCopy = false;

    core_ = std::make_unique<DocumentCore>(*this, invoiceSections(), invoiceLines());
    DocumentCore& c = *core_;
    c.bindHeader(invoiceHeader());
    c.kind = [this] { return kind_; };
    // While editing, the customer chosen last counts, so an emptied or half-typed code does not
    // send empties to another balance. Otherwise the stored header decides.
    c.emptiesCustomer = [this] {
        return state() == ui::FormState::Edit && !emptiesHolder_.isEmpty() ? emptiesHolder_
                                                                           : text::trim(record()[f_hfpx.hf_klt]);
    };
    c.movementType = [this] { return kind_; };
    c.emptiesNegated = [this] { return kind_ == QLatin1String("K"); };
    c.weightsInPieces = [] { return setting(ms.ms_hoev); };
    c.emptiesOn = [] { return setting(ms.ms_leeggoed); };
    c.linesChanged = [this] { linesChanged_ = true; };
    c.askStockBack = [] { return ui::ask(QStringLiteral("Artikels terug in voorraad brengen ?")); };
    setupLines();

    pages_ = &addDetail<framework::PageFrame>(*this, QStringLiteral("pages"));
    c.framePages(*pages_, [this] { showLines(); });
    // The closing page can be opened only while editing, which is also the only state in which
    // showClosing computes.
    pages_->page(kClosingPage).enabledWhen([this] { return state() == ui::FormState::Edit; });
    pages_->page(kClosingPage).shown = [this] { showClosing(); };

    build(Column {
        Row {
            documentTitle(QStringLiteral("Factuur")),
            Form {{"Nummer", key(f_hfpx.hf_nr)}},
            Form {{"Naam", ui::readOnlyText(f_hfpx.hf_naam)}},
            Form {{"Tarief regie", ui::readOnlyText(f_hfpx.hf_regie)}},
        },
        Pages {
            Page(QStringLiteral("Klant"), customerPage(), kCustomerPage),
            Page(QStringLiteral("Rubrieken"), sectionsPage(), kSectionsPage),
            Page(QStringLiteral("Detail"), linesPage(), kLinesPage),
            Page(QStringLiteral("Leeggoed"), emptiesPage(), kEmptiesPage),
            Page(QStringLiteral("Afsluiting"), closingPage(), kClosingPage),
        },
    });
    // Numbers are keys of eight digits: 123 becomes "00000123". init pads a requested number to
    // the same width.
    keyInput()->zeroFill = 8;
    keyInput()->tableGroep = [this] { return kind_; };
    // The section grid's buttons speak of sections.
    for (auto [button, tip] : {std::pair {c.sections().newButton(), "Nieuw rubriek toevoegen (CTRL -PgUp)"},
                               {c.sections().deleteButton(), "Schrap deze rubriek (CTRL - DEL)"},
                               {c.sections().insertButton(), "Nieuw rubriek tussenvoegen (CTRL - INS)"}})
        if (button)
            button->setToolTip(QString::fromUtf8(tip));

    actions().addSeparator([this] { return state() == ui::FormState::Browse; });
    actions().add(
        QStringLiteral("Overnemen Lvb  "), [this] { copyFrom(QStringLiteral("faktvzn"), false); },
        [this] { return state() == ui::FormState::Browse; },
        [] { return ui::FormRegistry::instance().has(QStringLiteral("faktvzn")); });
    actions().add(
        QStringLiteral("Overnemen Order"), [this] { copyFrom(QStringLiteral("vznord"), true); },
        [this] { return state() == ui::FormState::Browse; },
        [] { return ui::FormRegistry::instance().has(QStringLiteral("vznord")); });
    actions().addForm(
        QStringLiteral("Kontante Facturen"), QStringLiteral("prtkfak"), [] { return std::vector<Value> {}; },
        [this] {
            return state() != ui::FormState::Browse || !ui::FormRegistry::instance().has(QStringLiteral("prtkfak"));
        });
}

InvoiceForm::~InvoiceForm() = default;

// Gives the current line of the line grid, by reference: it follows the grid, so copy it to keep a
// line across a move.
const Record& InvoiceForm::line() const
{
    // The grids outlive the core while the form is destroyed: they then see a blank line.
    static const Record blank(f_dfpx);
    return core_ ? core_->lines().controller().line() : blank;
}

const Record& InvoiceForm::emptiesLine() const
{
    static const Record blank(f_dfpx);
    return core_ ? core_->empties().controller().line() : blank;
}

std::unique_ptr<ui::Binding> InvoiceForm::bind(const ui::FieldRef& field)
{
    // The empties page edits lines of the same table as the line page, through its own grid.
    if (core_->bindsEmpties(field))
        return core_->empties().bind(field);
    return DataForm::bind(field);
}

void InvoiceForm::showPage(const QString& name)
{
    // The namespace is needed: inside the class the plain name finds this method, not the helper.
    // The same goes for focusPage.
    sales::showPage(*pages_, name);
}

void InvoiceForm::focusPage()
{
    sales::focusPage(*this, *pages_);
}

bool InvoiceForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // The page keys are tried first; a key that turned no page goes on to the base form.
    return cyclePages(*this, *pages_, key, mods) || DataForm::handleKey(key, mods);
}

// ---------------------------------------------------------------- opening and closing

bool InvoiceForm::init()
{
    // Opened with (kind, number, print): "F" invoices, any other kind the credit notes.
    kind_ = parameter(0).text().trimmed() == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("K");
    const bool invoices = kind_ == QLatin1String("F");
    QString number;
    // A parameter that is missing or not a text leaves the number empty, and the form opens as
    // usual without searching.
    if (parameter(1).type() == ValueType::Text)
        number = text::trim(parameter(1).text());
    const bool print = parameter(2).logical();
    lastInvoiceKind() = kind_;
    setCaption(invoices ? QStringLiteral("Facturen") : QStringLiteral("Kredietnota's"));
    if (auto* t = findChild<QLabel*>(QStringLiteral("titel")))
        t->setText(invoices ? QStringLiteral("Factuur") : QStringLiteral("Kredietnota"));
    // The series must match the kind: drawKey, onCreate and giveBackKey use it to draw a number,
    // note it and hand it back.
    keyInput()->series = invoices ? QStringLiteral("FAK") : QStringLiteral("KDN");
    navIndex = invoices ? f_hfpx.FactNr.index : f_hfpx.Krediet.index;
    filter = QStringLiteral("hf_doc = '%1'").arg(kind_);
    keyInput()->tableGroepOpzform = [this] { return kind_; };
    keyInput()->filter = filter;
    // A document asked for is shown without the lookup that may open first otherwise.
    if (!number.isEmpty())
        number = routines::NullLead(number, 8);
    // The base form gets one key in place of the three parameters, kind and number together, such
    // as "F00000123". This has to be done before DataForm::init reads them.
    parameters.clear();
    if (!number.isEmpty())
        parameters.emplace_back(kind_ + number);
    if (!DataForm::init())
        return false;
    if (!number.isEmpty()) {
        // The document, or the nearest following one of the kind, or the last.
        data::Query q(dataSession().database());
        auto h = q.from(f_hfpx);
        q.where(h.col(f_hfpx.hf_doc) == Value(kind_)).where(h.col(f_hfpx.hf_nr) >= Value(number));
        q.orderBy(h.col(f_hfpx.hf_nr));
        auto found = q.run(QStringLiteral("_near"));
        // Asked for 00000120 when only 00000118 and 00000123 exist, the form shows 00000123. If
        // 00000118 is the last one, nothing follows and nvgolast shows that.
        if (!found->rows().empty())
            goTo(kind_ + found->rows().front()[f_hfpx.hf_nr]);
        else
            nvgolast();
        // Only the document asked for is printed, not a neighbour shown in its place.
        if (print && text::trim(record()[f_hfpx.hf_nr]) == number
            && ui::FormRegistry::instance().has(QStringLiteral("prtfak")))
            ui::FormRegistry::instance().open(QStringLiteral("prtfak"), {Value(number), Value(true)});
    }
    return true;
}

// ---------------------------------------------------------------- the document's life

void InvoiceForm::initValues()
{
    // Costs, account, VAT code and commission are copied from the settings, so a later change
    // there does not alter this document. Currency and language are starting values, which
    // takeOverCustomer replaces with the customer's.
    Record& r = record();
    r.set(f_hfpx.hf_uurkost, msys()[ms.ms_uurkost]);
    r.set(f_hfpx.hf_vastekost, msys()[ms.ms_vastekost]);
    r.set(f_hfpx.hf_kmkost, msys()[ms.ms_kmkost]);
    r.set(f_hfpx.hf_mnt, QStringLiteral("BEF"));
    r.set(f_hfpx.hf_taal, QStringLiteral("N"));
    r.set(f_hfpx.hf_dat, clock::today());
    r.set(f_hfpx.hf_datc, clock::today());
    r.set(f_hfpx.hf_stimp, msys()[ms.ms_imp]);
    r.set(f_hfpx.hf_stbtw, msys()[ms.ms_btwcode]);
    r.set(f_hfpx.hf_stkom, msys()[ms.ms_kom]);
    // With this mark off, the header fields that lines depend on are open.
    r.set(f_hfpx.hf_detail, false);
    r.set(f_hfpx.hf_fisk, false);
    r.set(f_hfpx.hf_doc, kind_);
    // Keeps the part before the first "#": "PC1#user" gives "PC1", and a name without "#" stays
    // whole.
    r.set(f_hfpx.hf_pc, session::app().workstation.section(QLatin1Char('#'), 0, 0));
    r.set(f_hfpx.hf_bet, Decimal(1));
}

void InvoiceForm::afterNew()
{
    // The number is typed with the header in view.
    showPage(kCustomerPage);
}

QString InvoiceForm::drawKey()
{
    // The base form still draws the number. The core wraps the drawing with the series, so that
    // the note of entry knows where the number belongs.
    return core_->drawEntry([this] { return DataForm::drawKey(); }, keyInput()->series);
}

void InvoiceForm::giveBackKey(const QString& key)
{
    // A drawn number goes back with its note, to be handed out again before the next: the series keeps no
    // gap, whatever was drawn after it.
    data::Transaction tx(dataSession().database());
    // Only a positive number with a known series can go back, but the note is dropped in either
    // case.
    if (const qint64 n = text::trim(key).toLongLong(); n > 0 && !keyInput()->series.isEmpty())
        routines::ReturnNumber(dataSession(), keyInput()->series, n);
    core_->entry().drop();
    tx.commit();
    // Told after the commit, so the entry does not count as released while its note could still be
    // rolled back.
    core_->entry().released();
}

// Prepares the new document once its number is known: note the entry, clear old rows, create the
// sections, read them. Cleaning must come before createSections, or it would take the new sections
// away.
void InvoiceForm::onCreate()
{
    core_->beginEntry(text::trim(record()[f_hfpx.hf_nr]), keyInput()->series);
    // Rows an earlier document of this number left behind are not this document's.
    {
        // Held to the end of this block only, around the cleaning.
        const auto inProgress = core_->provisional();
        routines::CleanDoc(dataSession(), kind_, text::trim(record()[f_hfpx.hf_nr]));
    }
    core_->createSections(setting(ms.ms_leeggoed));
    // The grids must have read the new sections before one of them can be made current.
    core_->reread();
    core_->setCurrentSection(kStandardSection);
    linesChanged_ = false;
    linesPrint_.clear();
    emptiesHolder_.clear();
    showPage(kCustomerPage);
}

void InvoiceForm::afterEdit()
{
    // A document that is edited must be printed again before it goes to the bookkeeping.
    record().set(f_hfpx.hf_afd, QString());
    // The starting point of the edit: the lines as they are now, and the customer whose balance
    // holds their empties. beforeSave, beforeUndo and afterUndo build on these values.
    linesChanged_ = false;
    linesPrint_ = totalsPrint();
    emptiesHolder_ = text::trim(record()[f_hfpx.hf_klt]);
    refreshControls();
}

Refusal InvoiceForm::controleData()
{
    // An empty message lets the save go on; any other text refuses it and is shown as the reason.
    return Refusal::ifMessage(core_->checkHeader());
}

bool InvoiceForm::beforeSave()
{
    // Kept for afterSave, which opens the print form only for a document that was new.
    printAfterOpen_ = creating();
    // Blank lines go first, so that the totals are computed over the lines that stay.
    const std::vector<Record> stored = core_->dropBlankLines();
    // The stored totals follow the lines and the discounts, also when the closing page was not shown.
    const bool discounts = compare(record()[f_hfpx.hf_glkort], recordOld()[f_hfpx.hf_glkort]) != 0
        || compare(record()[f_hfpx.hf_kkon], recordOld()[f_hfpx.hf_kkon]) != 0;
    // Totals are worked out for a new document, a changed discount or changed lines. An edit of
    // just the customer's reference keeps the stored totals.
    if (creating() || discounts || linesDiffer(stored))
        computeTotals(stored);
    return true;
}

// If the base form cannot store its views, the note stays, and the entry can still be undone.
bool InvoiceForm::storeViews()
{
    // A saved document takes its note of entry away in the save's own transaction.
    if (!DataForm::storeViews())
        return false;
    core_->entry().drop();
    return true;
}

void InvoiceForm::afterSave()
{
    core_->entry().released();
    linesChanged_ = false;
    linesPrint_.clear();
    const QString number = text::trim(record()[f_hfpx.hf_nr]);
    if (printAfterOpen_ && ui::FormRegistry::instance().has(QStringLiteral("prtfak"))) {
        std::vector<Value> args {Value(number)};
        // Under ms_afdcrea the print form gets a second argument, true; otherwise only the number.
        if (setting(ms.ms_afdcrea))
            args.emplace_back(true);
        ui::FormRegistry::instance().open(QStringLiteral("prtfak"), args);
    }
    printAfterOpen_ = false;
}

// The answer is kept for deleteDetails. "No" does not stop the deletion: it only leaves the stock
// as it is.
bool InvoiceForm::beforeDelete()
{
    reverseOnDelete_ = ui::ask(QStringLiteral("Artikels terug in voorraad brengen ?"));
    return true;
}

void InvoiceForm::deleteDetails(bool noStockUpdate)
{
    // Sections and lines go with the header, in its transaction.
    core_->deleteDocument(!noStockUpdate && reverseOnDelete_);
    reverseOnDelete_ = false;
}

// Takes back what was booked before the undo. For an existing document only the empties move,
// since its changed lines stay; a new document loses its lines, and the notes and orders they came
// from are told first.
bool InvoiceForm::beforeUndo()
{
    if (!creating()) {
        // The header is read again with its former customer: the empties go back to that customer (their
        // balances locked before the move's own transaction).
        const QString stored = text::trim(recordOld()[f_hfpx.hf_klt]);
        // Stored customer 000012, changed to 000034 while editing: the empties move from 000034
        // back to 000012. Nothing moves when the customer is unchanged or no stored one exists.
        if (state() == ui::FormState::Edit && !emptiesHolder_.isEmpty() && emptiesHolder_ != stored
            && !stored.isEmpty()) {
            try {
                core_->customerChanged(emptiesHolder_, stored);
            } catch (const Error& e) {
                // A failed move stops the undo. The holder is not cleared, so the user can try
                // again from the same state.
                ui::showMessage(e.message(), ui::MessageType::Warning);
                return false;
            }
        }
        emptiesHolder_.clear();
        return true;
    }
    // A new document that is undone goes with everything booked for its lines, in the undo's transaction.
    const auto fromNote = [](const Record& l) { return !text::trim(l[f_dfpx.df_bonnr]).isEmpty(); };
    // The lines are gathered before deleteDocument removes them. A line with both a delivery note
    // and an order number counts as a note's line only.
    std::vector<Record> copied;
    for (const Record& l : core_->storedLines())
        if (fromNote(l))
            copied.push_back(l);
    if (!copied.empty() && takeOverUndone)
        takeOverUndone(dataSession(), copied);
    std::vector<Record> ordered;
    for (const Record& l : core_->storedLines())
        if (!fromNote(l) && !text::trim(l[f_dfpx.df_ordernr]).isEmpty())
            ordered.push_back(l);
    if (!ordered.empty() && ordersUndone())
        ordersUndone()(dataSession(), ordered);
    // Stock is put back, except for the lines fromNote picks: their stock was booked by the
    // delivery note, which keeps it.
    core_->deleteDocument(true, fromNote);
    return true;
}

// Brings the header in step with lines that were changed before an edit was undone. A new document
// only ends its entry, and without changed lines nothing is written.
void InvoiceForm::afterUndo(bool created)
{
    if (created)
        core_->endEntry();
    if (created || state() != ui::FormState::Browse || area().eof())
        return;
    const std::vector<Record> stored = core_->storedLines();
    if (!linesDiffer(stored))
        return;
    // The lines changed while editing stay as they were written and booked: the header follows them.
    linesChanged_ = false;
    linesPrint_.clear();
    // Computed into the record with the header's restored discounts, then copied field by field
    // into the table.
    computeTotals(stored);
    const bool lines = !stored.empty();
    try {
        data::Transaction tx(dataSession().database());
        // If another workstation holds the header, nothing is written, and the reread below shows
        // the stored totals again.
        if (area().tryLock()) {
            area().setValue(f_hfpx.hf_totex.index, record()[f_hfpx.hf_totex]);
            area().setValue(f_hfpx.hf_totbtw.index, record()[f_hfpx.hf_totbtw]);
            area().setValue(f_hfpx.hf_totin.index, record()[f_hfpx.hf_totin]);
            // The undo brought back the mark that afterEdit cleared. It has to go again, as the
            // printed document no longer matches the lines.
            area().setValue(f_hfpx.hf_afd.index, Value(QString()));
            if (lines)
                area().setValue(f_hfpx.hf_detail.index, Value(true));
            area().commit();
        }
        tx.commit();
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
    }
    // Reached after an error too, so no lock of this session stays behind. The reread then
    // replaces the computed values with what the table really holds.
    dataSession().database().releaseAll(&dataSession());
    nvreread();
}

// The base form reads the details first; then the core takes over the stored lines and returns to
// the section that was current.
void InvoiceForm::requeryDetail(bool force)
{
    DataForm::requeryDetail(force);
    core_->adoptStoredLines(true);
    core_->keepCurrentSection();
}

// Looks up how many decimals the document's currency is shown with; computeTotals rounds by it. An
// empty or unknown currency code gives 2.
int InvoiceForm::decimals() const
{
    data::DataSession& s = dataSession();
    auto& m = s.select(schema::mntpx);
    m.setOrder(schema::mntpx.mntcod);
    if (m.seek(text::trim(record()[f_hfpx.hf_mnt]), true))
        return screenDecimals(text::trim(m.current()[schema::mntpx.mt_munt]));
    return 2;
}

void InvoiceForm::copyFrom(const QString& form, bool order)
{
    if (state() != ui::FormState::Edit || !ui::FormRegistry::instance().has(form))
        return;
    // Pending input is written first, so that the other form finds the document as it stands on
    // screen. If that fails, nothing is opened.
    if (!writebuffer())
        return;
    // The other form takes these by position: customer, currency, fiscal VAT rate, agent, and true
    // as a fifth for orders.
    std::vector<Value> args {record()[f_hfpx.hf_klt], record()[f_hfpx.hf_mnt], record()[f_hfpx.hf_fiskbtw],
                             record()[f_hfpx.hf_agent]};
    if (order)
        args.emplace_back(true);
    ui::FormWindow* w = ui::FormRegistry::instance().open(form, args);
    // This form may be closed while the other is still open. The guarded pointer is then null and
    // reread does nothing.
    QPointer<InvoiceForm> self(this);
    auto reread = [self] {
        if (!self)
            return;
        self->linesChanged_ = true;
        self->core_->reread();
        self->showLines();
    };
    // A form that did not open, or has already closed, will not call onClosed any more, so the
    // lines are read at once.
    if (!w || w->closed()) {
        reread();
        return;
    }
    // A handler set earlier is kept and runs before the lines are read again.
    auto before = w->onClosed;
    w->onClosed = [before, reread](ui::FormWindow& f) {
        if (before)
            before(f);
        reread();
    };
}

} // namespace orv::sales
