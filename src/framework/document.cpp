#include "framework/document.h"

#include "documents/store.h"
#include "framework/dataform.h"
#include "framework/pageframe.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>
#include <utility>

namespace orv::framework {

using data::Record;

namespace {
QString call(const std::function<QString()>& f)
{
    return f ? text::trim(f()) : QString();
}

// The bodies of the document forms open in this program.
std::vector<DocumentBody*>& openBodies()
{
    static std::vector<DocumentBody*> bodies;
    return bodies;
}
} // namespace

DocumentBody::DocumentBody(DataForm& form, const documents::SectionFields* sections, const documents::LineFields& lines,
                           documents::Booking booking, LineMode mode)
    : form_(&form), mode_(mode), f_(lines), ledger_(form.dataSession(), lines, booking),
      entry_(form.dataSession(), form.table().name())
{
    if (sections) {
        s_ = *sections;
        sections_ = &form.addDetail<DetailGrid>(form, *s_->table, QStringLiteral("rubrieken"));
    }
    lines_ = &form.addDetail<DetailGrid>(form, *f_.table, QStringLiteral("lijnen"));
    lineGrids_.push_back(lines_);
    openBodies().push_back(this);
    documents::LedgerTerms& t = ledger_.terms;
    t.movementType = [this] { return call(movementType); };
    t.number = [this] { return call(number); };
    t.customer = [this] { return call(customer); };
    t.supplier = [this] { return call(supplier); };
    t.project = [this] { return call(project); };
    t.emptiesHolder = [this] { return call(customer); };
    t.stockOn = [] { return static_cast<bool>(session::sysvar()[session::sv.updvoor]); };
    t.user = session::app().user;
    t.ask = [](const QString& q) { return ui::ask(q); };
    isBlank = [this](const Record& l) {
        using documents::numberOf;
        using documents::textOf;
        return textOf(l, f_.article).isEmpty() && textOf(l, f_.description).isEmpty()
            && numberOf(l, f_.quantity).isZero() && numberOf(l, f_.salePrice).isZero();
    };
    if (sections_)
        setupSections();
    setupLines();
    // The articles and balances a write books are locked before its transaction: a working copy's at every
    // write, a live document's (whose lines booked as they were typed) when it is deleted or a new one undone.
    if (booking != documents::Booking::never)
        form.lockBeforeWrite([this](DataForm::Write write) {
            return mode_ == LineMode::workingCopy || write != DataForm::Write::save
                ? lockForStore(mode_ == LineMode::workingCopy && write == DataForm::Write::save)
                : std::vector<data::WorkArea::RowLock> {};
        });
}

DocumentBody::~DocumentBody()
{
    std::erase(openBodies(), this);
}

void DocumentBody::writeFromElsewhere(const data::TableDef& lineTable, const QString& number,
                                      const std::function<void()>& write)
{
    const QString wanted = text::trim(number);
    std::vector<DocumentBody*> showing;
    for (DocumentBody* b : openBodies())
        if (b->f_.table == &lineTable && b->number && text::trim(b->number()) == wanted)
            showing.push_back(b);
    for (DocumentBody* b : showing)
        b->flushLines();
    write();
    for (DocumentBody* b : openBodies())
        if (std::find(showing.begin(), showing.end(), b) != showing.end())
            b->reread();
}

void DocumentBody::framePages(PageFrame& pages, const Pages& names, std::function<void()> showLinesPage)
{
    if (sections_ && !names.sections.isEmpty()) {
        pages.page(names.sections).lines(*sections_).enabledWhen([this] { return sectionsOn(); });
        pages.page(names.sections).shown = [this] { sections_->controller().requery(true); };
    }
    pages.page(names.lines).lines(*lines_);
    pages.page(names.lines).shown
        = showLinesPage ? std::move(showLinesPage) : std::function<void()>([this] { showLines(); });
}

// ---------------------------------------------------------------- small helpers

std::vector<Value> DocumentBody::key() const
{
    std::vector<Value> k;
    if (documents::present(f_.kind))
        k.emplace_back(kind ? kind() : QString());
    k.emplace_back(number ? number() : QString());
    return k;
}

void DocumentBody::changed()
{
    if (linesChanged)
        linesChanged();
}

void DocumentBody::setIn(DetailGrid& grid, int field, const Value& v)
{
    auto& c = grid.controller().lines();
    if (!c.eof() && field >= 0)
        c.setValue(field, v);
}

ui::Control* DocumentBody::control(const data::FieldDef& field) const
{
    return form_->control(field.name);
}

const Record& DocumentBody::line() const
{
    return lines_->controller().line();
}

void DocumentBody::beginEntry(const QString& number, const QString& series)
{
    if (!text::trim(number).isEmpty())
        entry_.begin(kind ? kind() : QString(), number, series, call(customer));
}

QString DocumentBody::drawEntry(const std::function<QString()>& draw, const QString& series)
{
    data::Database& db = form_->dataSession().database();
    const data::Provisional inProgress(db);
    data::Transaction tx(db);
    const QString key = draw();
    beginEntry(key, series);
    tx.commit();
    return key;
}

void DocumentBody::endEntry()
{
    entry_.end();
}

data::Provisional DocumentBody::provisional() const
{
    return data::Provisional(form_->dataSession().database(), entry_.active());
}

void DocumentBody::beginLineTurn()
{
    const qint64 recno = documents::storedRecno(line());
    if (lineTurn_ && lineTurnRecno_ == recno)
        return;
    lineTurn_.reset();
    lineTurn_.emplace();
    lineTurnRecno_ = recno;
}

void DocumentBody::endLineTurn()
{
    lineTurn_.reset();
    lineTurnRecno_ = 0;
}

// ---------------------------------------------------------------- sections

void DocumentBody::setCurrentSection(const QString& code)
{
    section_ = code.isEmpty() ? standardSection : code;
    lines_->controller().requeryrubriek(false);
}

std::vector<std::pair<QString, QString>> DocumentBody::storedSections() const
{
    std::vector<std::pair<QString, QString>> out;
    const auto k = key();
    if (!s_ || text::trim(k.back().text()).isEmpty())
        return out;
    sections_->controller().flushLine();
    data::Query q(form_->dataSession().database());
    auto s = q.from(*s_->table);
    if (documents::present(s_->kind))
        q.where(s.col(s_->kind) == k.front());
    q.where(s.col(s_->number) == k.back());
    q.orderBy(s.col(s_->code));
    auto result = q.run(QStringLiteral("_sections"));
    for (const Record& r : result->rows())
        out.emplace_back(documents::textOf(r, s_->code), text::trimRight(r[s_->title]));
    return out;
}

void DocumentBody::createSections(const std::vector<std::pair<QString, QString>>& sections)
{
    if (!s_)
        return;
    const auto k = key();
    data::Database& db = form_->dataSession().database();
    // The sections of a document being entered are work in progress as its lines are.
    const auto inProgress = provisional();
    data::Transaction tx(db);
    for (const auto& [code, title] : sections) {
        Record s(*s_->table);
        documents::put(s, s_->kind, k.front());
        s.set(s_->number, k.back());
        s.set(s_->code, code);
        s.set(s_->title, title);
        documents::put(s, s_->printPrices, true);
        documents::put(s, s_->printDetail, true);
        documents::put(s, s_->printTitle, false);
        db.insertRow(*s_->table, s);
    }
    tx.commit();
}

void DocumentBody::keepCurrentSection()
{
    const auto sections = storedSections();
    const bool present
        = std::any_of(sections.begin(), sections.end(), [this](const auto& s) { return s.first == currentSection(); });
    if (!present || !sectionsOn())
        setCurrentSection(sections.empty() ? standardSection : sections.front().first);
    sectionChoice_ = currentSection();
}

ui::ControlSpec DocumentBody::sectionChoice(const ui::FieldRef& field, std::function<void()> chosen)
{
    return ui::combo(field, std::vector<ui::ComboBox::Item> {})
        .factory([this](ui::FormWindow& form, QWidget* parent,
                        const ui::ControlSpec& spec) -> std::unique_ptr<ui::Control> {
            auto box
                = std::make_unique<ui::ComboBox>(form, spec.controlName(),
                                                 std::make_unique<ui::FunctionBinding>(
                                                     [this] { return Value(sectionChoice_); },
                                                     [this](const Value& v) { sectionChoice_ = text::trim(v.text()); }),
                                                 parent, std::vector<ui::ComboBox::Item> {});
            sectionList_ = box.get();
            // A section chosen with the mouse shows its lines at once, not only when the box is left.
            QObject::connect(box->combo(), &QComboBox::activated, box->combo(),
                             [choice = box.get()](int) { choice->commit(); });
            return box;
        })
        .name(QStringLiteral("rubriek"))
        .editWhen(ui::EditWhen::Always)
        .showOnlyIf([this] { return sectionsOn(); })
        .configure(
            [](ui::Control& c) { c.widget()->setMinimumWidth(c.widget()->fontMetrics().averageCharWidth() * 30 + 40); })
        .onEnter([this] { refreshSectionList(); })
        .onChange([this, chosen = std::move(chosen)] {
            setCurrentSection(sectionChoice_);
            if (chosen)
                chosen();
        });
}

void DocumentBody::refreshSectionList()
{
    if (!sectionList_)
        return;
    std::vector<ui::ComboBox::Item> items;
    for (const auto& [code, title] : storedSections())
        items.push_back({title.left(30), Value(code)});
    sectionList_->setItems(items);
    sectionChoice_ = currentSection();
    sectionList_->load();
}

// ---------------------------------------------------------------- the grids

// A grid's rows belong to the document: written as they are left, kept in order of their code, linked by the
// document's kind (when the table has one) and number.
void DocumentBody::linkToDocument(LineController& c, const data::TextField& code, const data::TextField& kindField,
                                  const data::TextField& numberField)
{
    c.offline = mode_ == LineMode::workingCopy;
    // The lines of a new document are undone with it when its workstation dies before the save: until the
    // save, which waits for the disk, they are work in progress.
    c.inProgress = [this] { return entry_.active(); };
    c.ordered = true;
    c.codeField(code);
    if (documents::present(kindField))
        c.link({kindField, numberField}, [this] { return key(); });
    else
        c.link({numberField}, [this] { return key(); });
}

void DocumentBody::setupSections()
{
    LineController& sc = sections_->controller();
    linkToDocument(sc, s_->code, s_->kind, s_->number);
    sc.setkey = [this](Record& r) {
        const auto k = key();
        documents::put(r, s_->kind, k.front());
        r.set(s_->number, k.back());
    };
    // A section goes with its lines; the goods of those lines go back to stock when the user says so.
    sc.deleteBefore = [this](const Record& section) {
        const QString code = documents::textOf(section, s_->code);
        bool stock = false;
        for (const Record& l : storedLines())
            if (documents::textOf(l, f_.section) == code && !ledger_.bookedOrSaid(l).quantity.isZero())
                stock = true;
        reversal_ = documents::Ledger::Reversal {};
        if (stock)
            reversal_.stock = askStockBack && askStockBack();
        lines_->controller().requery(true);
        return true;
    };
    // The section's row and its lines are deleted together, and what the lines booked goes back with them.
    sc.liveRemover = [this](const Record& section, const std::function<void()>& remove) {
        const QString code = documents::textOf(section, s_->code);
        std::vector<Record> lines;
        for (const Record& l : storedLines())
            if (documents::textOf(l, f_.section) == code)
                lines.push_back(l);
        data::Database& db = form_->dataSession().database();
        ledger_.removeAndReverse(lines, reversal_, [&] {
            for (const Record& l : lines)
                db.setDeleted(*f_.table, l.recno(), true);
            remove();
        });
    };
    sc.afterdelete = [this](const QString& code) {
        reversal_ = documents::Ledger::Reversal {};
        for (DetailGrid* g : lineGrids_)
            g->controller().requery(true);
        if (currentSection() == code) {
            const auto all = storedSections();
            setCurrentSection(all.empty() ? standardSection : all.front().first);
        }
        changed();
    };
}

// A working copy is written back in the save's transaction: what its stored lines say after less what they
// said before is booked with it.
void DocumentBody::bookAtStore(LineController& c)
{
    c.storeWriter = [this](const std::function<void()>& steps, bool books) {
        const std::vector<Record> before = books ? storedLines() : std::vector<Record> {};
        steps();
        if (books)
            ledger_.bookChange(before, storedLines());
        changed();
    };
}

// The locks of a write of the document, taken before its transaction: a deletion's or an undo's of the
// articles of its stored lines and the empties balances they name; a working copy's save of only what it
// changes, so that a save of the header alone waits for no article.
std::vector<data::WorkArea::RowLock> DocumentBody::lockForStore(bool workingSave) const
{
    std::vector<Record> stored = storedLines();
    if (!workingSave)
        return ledger_.lockLines(stored);
    std::vector<Record> after;
    for (const DetailGrid* g : lineGrids_)
        for (Record& r : g->controller().workingRows())
            after.push_back(std::move(r));
    return ledger_.lockChange(stored, after);
}

// A line grid writes its lines with their bookings, in one transaction; a held line is written when it books.
void DocumentBody::bookWrites(LineController& c)
{
    if (mode_ == LineMode::workingCopy) {
        bookAtStore(c);
        return;
    }
    c.upddel = [this, &c] { ledger_.reverse(c.line(), reversal_); };
    c.liveRemover = [this](const Record& line, const std::function<void()>& remove) {
        ledger_.removeAndReverse({line}, reversal_, remove);
        changed();
    };
    c.writeBooks = [this](const Record& line) { return ledger_.bookingChanges(line); };
}

void DocumentBody::setupLines()
{
    LineController& lc = lines_->controller();
    linkToDocument(lc, f_.code, f_.kind, f_.number);
    if (documents::present(f_.section)) {
        lc.sectionField(f_.section);
        lc.rubriek = [this] { return Value(currentSection()); };
    }
    if (documents::present(f_.group))
        lc.copyfields = {f_.group.name()};
    bookWrites(lc);
    if (mode_ == LineMode::workingCopy) {
        lc.afterdelete = [this](const QString&) { changed(); };
        return;
    }
    lc.liveWriter = [this](const Record& line, const std::function<void()>& write) {
        // A line written without a booking is being left: its turn ends.
        if (!ledger_.bookingChanges(line))
            endLineTurn();
        // The note of a new document knows whose empties its lines book, written with the line.
        const QString holder = ledger_.emptiesHolder();
        ledger_.writeAndBook(line, [&] {
            write();
            entry_.setCustomer(holder);
        });
        changed();
    };
    lc.deleteBefore = [this](const Record& line) {
        reversal_ = documents::Ledger::Reversal {};
        const Decimal booked = ledger_.bookedOrSaid(line).quantity;
        if (!booked.isZero())
            reversal_.stock = askStockBack && askStockBack();
        return true;
    };
    lc.afterdelete = [this](const QString&) {
        reversal_ = documents::Ledger::Reversal {};
        changed();
    };
}

DetailGrid& DocumentBody::addSectionGrid(const QString& name, const QString& section)
{
    DetailGrid& g = form_->addDetail<DetailGrid>(*form_, *f_.table, name);
    form_->keepFromStore(g);
    lineGrids_.push_back(&g);
    LineController& c = g.controller();
    linkToDocument(c, f_.code, f_.kind, f_.number);
    c.sectionField(f_.section);
    c.rubriek = [section] { return Value(section); };
    bookWrites(c);
    c.afterdelete = [this](const QString&) { changed(); };
    if (mode_ == LineMode::workingCopy)
        return g;
    c.liveWriter = [this](const Record& line, const std::function<void()>& write) {
        const QString holder = ledger_.emptiesHolder();
        ledger_.writeAndBook(line, [&] {
            write();
            entry_.setCustomer(holder);
        });
        changed();
    };
    return g;
}

// ---------------------------------------------------------------- lines and bookings

std::vector<Record> DocumentBody::storedLines() const
{
    const auto k = key();
    if (text::trim(k.back().text()).isEmpty())
        return {};
    // What the grids hold of their lines is part of the document.
    for (DetailGrid* g : lineGrids_)
        g->controller().flushLine();
    const QString kindOf = documents::present(f_.kind) ? k.front().text() : QString();
    if (!linesQuery_)
        linesQuery_ = std::make_unique<documents::StoredLines>(form_->dataSession().database(), f_);
    return linesQuery_->of(kindOf, k.back().text());
}

void DocumentBody::flushLines()
{
    endLineTurn();
    if (sections_)
        sections_->controller().flushLine();
    for (DetailGrid* g : lineGrids_)
        g->controller().flushLine();
}

Decimal DocumentBody::bookedQuantity(const Record& line) const
{
    return ledger_.bookedQuantity(line);
}

void DocumentBody::adoptStoredLines(bool forget)
{
    const std::optional<LinesRead> read = std::exchange(linesRead_, std::nullopt);
    for (DetailGrid* g : lineGrids_)
        g->controller().flushLine();
    const auto k = key();
    if (read && read->turn == data::Turn::current() && read->writes == form_->dataSession().database().writes(*f_.table)
        && read->kind == k.front().text() && read->number == k.back().text()) {
        ledger_.adopt(read->lines, forget);
        return;
    }
    ledger_.adopt(storedLines(), forget);
}

void DocumentBody::reconcile(const Record& line)
{
    // The grids hold a line's changes until it is left; changes that book are written now, with their
    // booking in one transaction. A stored line that still books a difference (another screen wrote it) is
    // booked now, the same way: its locks first, nothing more to write. A working copy books at the save.
    if (mode_ == LineMode::workingCopy)
        return;
    bool held = false;
    for (DetailGrid* g : lineGrids_) {
        LineController& c = g->controller();
        if (const Record* h = c.heldLine(); h && ledger_.bookingChanges(*h))
            c.flushLine();
        held = held || c.heldLine();
    }
    if (documents::storedRecno(line) <= 0)
        return;
    if (!held && ledger_.bookingChanges(line))
        ledger_.writeAndBook(line, [] {});
    changed();
}

void DocumentBody::arrived()
{
    const std::vector<Record> stored = storedLines();
    documents::LineStore(ledger_).arrived(stored);
    for (DetailGrid* g : lineGrids_)
        g->controller().requery(true);
    form_->refreshControls();
}

void DocumentBody::deleteDocument(bool reverse, std::function<bool(const Record& line)> keepStock)
{
    reversal_ = documents::Ledger::Reversal {reverse, reverse, std::move(keepStock)};
    // The articles' locks before any row goes, so that the deletion does not wait for them half-way.
    const auto locks = reverse ? ledger_.lockArticlesOf(storedLines()) : std::vector<data::WorkArea::RowLock> {};
    try {
        lines_->controller().deleteAll(!reverse);
        if (sections_)
            sections_->controller().deleteAll(true);
    } catch (...) {
        reversal_ = documents::Ledger::Reversal {};
        throw;
    }
    reversal_ = documents::Ledger::Reversal {};
    ledger_.forgetAll();
    for (DetailGrid* g : lineGrids_)
        if (g != lines_)
            g->controller().requery(true);
}

std::vector<Record> DocumentBody::dropBlankLines()
{
    std::vector<Record> kept;
    std::vector<qint64> blank;
    for (Record& l : storedLines()) {
        if (isBlank && isBlank(l))
            blank.push_back(l.recno());
        else
            kept.push_back(std::move(l));
    }
    data::Database& db = form_->dataSession().database();
    if (!blank.empty()) {
        data::Transaction tx(db);
        for (qint64 recno : blank) {
            db.setDeleted(*f_.table, recno, true);
            ledger_.forget(recno);
        }
        tx.commit();
        for (DetailGrid* g : lineGrids_)
            g->controller().requery(true);
    }
    linesRead_.reset();
    if (const quint64 turn = data::Turn::current(); turn != 0) {
        const auto k = key();
        linesRead_ = LinesRead {turn, db.writes(*f_.table), k.front().text(), k.back().text(), kept};
    }
    return kept;
}

void DocumentBody::reread()
{
    // A working copy is the document until it is saved.
    if (mode_ == LineMode::workingCopy && form_->state() != ui::FormState::Browse)
        return;
    if (sections_)
        sections_->controller().requery(true);
    for (DetailGrid* g : lineGrids_)
        g->controller().requery(true);
    adoptStoredLines(false);
}

void DocumentBody::showLines()
{
    // Another screen may have written lines into the document: the page reads them again. A working copy is
    // the document until it is saved.
    if (mode_ == LineMode::workingCopy && form_->state() != ui::FormState::Browse) {
        refreshSectionList();
        return;
    }
    if (sections_)
        sections_->controller().requery(true);
    keepCurrentSection();
    lines_->controller().requery(true);
    adoptStoredLines(false);
    refreshSectionList();
}

// ---------------------------------------------------------------- the page frame

void showPage(PageFrame& pages, const QString& name)
{
    QTabWidget* tabs = pages.tabs();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == name)
            tabs->setCurrentIndex(i);
}

void focusPage(ui::FormWindow& form, PageFrame& pages)
{
    QTabWidget* tabs = pages.tabs();
    if (!tabs)
        return;
    // The control that stands first on the page, top to bottom and left to right.
    QWidget* pageWidget = tabs->currentWidget();
    ui::Control* first = nullptr;
    QPoint best;
    for (const auto& c : form.controls()) {
        QWidget* w = c->widget();
        if (!w || !pageWidget->isAncestorOf(w) || !c->editable() || !c->shown())
            continue;
        const QPoint at = w->mapTo(pageWidget, QPoint(0, 0));
        if (!first || at.y() < best.y() - 4 || (std::abs(at.y() - best.y()) <= 4 && at.x() < best.x())) {
            first = c.get();
            best = at;
        }
    }
    if (first)
        form.focusControl(first);
}

bool cyclePages(DataForm& form, PageFrame& pages, int key, Qt::KeyboardModifiers mods)
{
    const bool ctrl = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    QTabWidget* tabs = pages.tabs();
    if (!ctrl || !tabs || form.state() == ui::FormState::NewKey || (key != Qt::Key_Tab && key != Qt::Key_Backtab))
        return false;
    if (!form.writebuffer())
        return true;
    const int step = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier) ? -1 : 1;
    const int n = tabs->count();
    for (int i = 1; i < n; ++i) {
        const int next = ((tabs->currentIndex() + step * i) % n + n) % n;
        if (tabs->isTabEnabled(next)) {
            tabs->setCurrentIndex(next);
            focusPage(form, pages);
            break;
        }
    }
    return true;
}

ui::RowSource sortedList(ui::FieldRef shown, ui::FieldRef bound, bool upper)
{
    return ui::RowSource::query([shown, bound, upper](const std::vector<Value>&) {
        data::Query q(session::app().database());
        auto t = q.from(*shown.table);
        data::Col text {t.alias(), shown.table, shown.index};
        if (upper)
            text = text.upperCased();
        q.select(text, QStringLiteral("shown")).select(data::Col {t.alias(), bound.table, bound.index});
        q.orderBy(text);
        return q.run(QStringLiteral("_list"));
    });
}

ui::layout::Node documentTitle(const QString& title)
{
    return ui::layout::Widget([title](QWidget* parent) {
        auto* label = new QLabel(title, parent);
        label->setObjectName(QStringLiteral("titel"));
        QFont f = label->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        label->setFont(f);
        return label;
    });
}

} // namespace orv::framework
