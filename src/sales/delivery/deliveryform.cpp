#include "sales/delivery/deliveryform.h"

#include "framework/actionmenu.h"
#include "framework/keyinput.h"
#include "framework/pageframe.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/messages.h"
#include "routines/currency.h"
#include "routines/numbering.h"
#include "sales/convert/convert.h"
#include "sales/settings.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "session/systemsettings.h"

#include <QLabel>
#include <QTabWidget>

namespace orv::sales {

using namespace ui::layout;
using data::Record;
using schema::f_dlpx;
using schema::f_hlpx;
using session::ms;
using session::msys;

namespace {
bool setting(const session::BoolSetting& s)
{
    return msys()[s];
}
const QString kStockBack = QStringLiteral("Artikels terug in voorraad brengen ?");
} // namespace

DeliveryNoteForm::DeliveryNoteForm() : DataForm(QStringLiteral("levbon"), f_hlpx, f_hlpx.code)
{
    setCaption(QStringLiteral("Leveringsbons"));
    setSizeable(true);
    lookupForm = QStringLiteral("serlevb");
    printForm = QStringLiteral("prtlvb");
    autoPrint = true;
    printDoc = true;
    allowCopy = false;
    firstFieldFocus = QStringLiteral("hl_klt");

    core_ = std::make_unique<DocumentCore>(*this, DocumentTables::deliveryNote());
    DocumentCore& c = *core_;
    c.number = [this] { return text::trim(record()[f_hlpx.hl_nrl]); };
    c.customer = [this] { return text::trim(record()[f_hlpx.hl_klt]); };
    c.project = [this] { return text::trim(record()[f_hlpx.hl_pj]); };
    c.movementType = [] { return QStringLiteral("L"); };
    // A weight line books its pieces: nothing when its weight is typed, its pieces when it goes.
    c.weightsInPieces = [] { return true; };
    c.emptiesOn = [] { return setting(ms.ms_leeggoed); };
    c.emptiesDefaults = [this](Record& l) { emptiesDefaults(l); };
    c.emptiesItem = [this](const QString& code) -> std::optional<std::pair<QString, Decimal>> {
        auto& a = dataSession().select(schema::f_lgpx);
        a.setOrder(schema::f_lgpx.code);
        if (!a.seek(code, true))
            return std::nullopt;
        const auto price = routines::PrMunt(dataSession(), priceSettings().currency, record()[f_hlpx.hl_dat],
                                            text::trim(record()[f_hlpx.hl_mnt]), a.current()[schema::f_lgpx.lg_bedbef]);
        return std::pair {text::trimRight(a.current()[schema::f_lgpx.lg_oms]), price.value_or(Decimal(0))};
    };
    c.askStockBack = [] { return ui::ask(kStockBack); };
    setupGrids();

    pages_ = &addDetail<framework::PageFrame>(*this, QStringLiteral("pages"));
    pages_->page(QStringLiteral("rubrieken")).lines(c.sections()).enabledWhen([] { return setting(ms.ms_rub); });
    pages_->page(QStringLiteral("detail")).lines(c.lines());
    pages_->page(QStringLiteral("leeggoed")).lines(c.empties(), true).enabledWhen([] {
        return setting(ms.ms_leeggoed);
    });
    pages_->page(QStringLiteral("rubrieken")).shown = [this] { core_->sections().controller().requery(true); };
    pages_->page(QStringLiteral("detail")).shown = [this] { showLines(); };
    pages_->page(QStringLiteral("leeggoed")).shown = [this] {
        core_->empties().controller().requery(true);
        core_->adoptStoredLines(false);
    };

    build(Column {
        Row {
            Widget([](QWidget* parent) {
                auto* title = new QLabel(QStringLiteral("Levering"), parent);
                title->setObjectName(QStringLiteral("titel"));
                QFont f = title->font();
                f.setBold(true);
                f.setPointSizeF(f.pointSizeF() * 1.3);
                title->setFont(f);
                return title;
            }),
            Form {{"Nummer", key(f_hlpx.hl_nrl)}},
            Form {{"Naam", ui::readOnlyText(f_hlpx.hl_naam)}},
            // The printed mark may be changed on a stored note; a new one is not printed yet.
            ui::check(f_hlpx.hl_afd, QStringLiteral("Afgedrukt")).editOnlyIf([this] { return !creating(); }),
            Stretch(),
        },
        Pages {
            Page(QStringLiteral("Klant"), customerPage(), QStringLiteral("klant")),
            Page(QStringLiteral("Rubrieken"), sectionsPage(), QStringLiteral("rubrieken")),
            Page(QStringLiteral("Detail"), linesPage(), QStringLiteral("detail")),
            Page(QStringLiteral("Leeggoed"), emptiesPage(), QStringLiteral("leeggoed")),
        },
    });
    keyInput()->zeroFill = 8;
    keyInput()->series = QStringLiteral("LVB");

    auto browsing = [this] { return status() != 1; };
    actions().addSeparator(browsing);
    actions().add(
        QStringLiteral("Aanmaken factuur"), [this] { createInvoice(); }, browsing);
    actions().addForm(
        QStringLiteral("lijst"), QStringLiteral("prtlvbop"), [] { return std::vector<Value> {}; },
        [this] { return status() != 1 || !ui::FormRegistry::instance().has(QStringLiteral("prtlvbop")); });
}

DeliveryNoteForm::~DeliveryNoteForm() = default;

const Record& DeliveryNoteForm::line() const
{
    // The grids outlive the core while the form is destroyed: they then see a blank line.
    static const Record blank(f_dlpx);
    return core_ ? core_->lines().controller().line() : blank;
}

const Record& DeliveryNoteForm::emptiesLine() const
{
    static const Record blank(f_dlpx);
    return core_ ? core_->empties().controller().line() : blank;
}

void DeliveryNoteForm::setLine(const QString& field, const Value& v)
{
    auto& c = core_->lines().controller().lines();
    if (!c.eof())
        c.setValue(c.table().fieldIndex(field), v);
}

void DeliveryNoteForm::setEmptiesLine(const QString& field, const Value& v)
{
    auto& c = core_->empties().controller().lines();
    if (!c.eof())
        c.setValue(c.table().fieldIndex(field), v);
}

std::unique_ptr<ui::Binding> DeliveryNoteForm::bind(const ui::FieldRef& field)
{
    // The empties page edits lines of the same table as the line page, through its own grid.
    if (bindEmpties_ && field.table == &f_dlpx)
        return core_->empties().bind(field);
    return DataForm::bind(field);
}

void DeliveryNoteForm::showPage(const QString& name)
{
    QTabWidget* tabs = pages_->tabs();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == name)
            tabs->setCurrentIndex(i);
}

void DeliveryNoteForm::focusPage()
{
    QTabWidget* tabs = pages_->tabs();
    if (!tabs)
        return;
    // The control that stands first on the page, top to bottom and left to right.
    QWidget* pageWidget = tabs->currentWidget();
    ui::Control* first = nullptr;
    QPoint best;
    for (const auto& c : controls()) {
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
        focusControl(first);
}

bool DeliveryNoteForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    const bool ctrl = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    QTabWidget* tabs = pages_->tabs();
    if (ctrl && tabs && status() != 3 && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        if (!writebuffer())
            return true;
        const int step = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier) ? -1 : 1;
        const int n = tabs->count();
        for (int i = 1; i < n; ++i) {
            const int next = ((tabs->currentIndex() + step * i) % n + n) % n;
            if (tabs->isTabEnabled(next)) {
                tabs->setCurrentIndex(next);
                focusPage();
                break;
            }
        }
        return true;
    }
    return DataForm::handleKey(key, mods);
}

// ---------------------------------------------------------------- the note's life

bool DeliveryNoteForm::init()
{
    bool print = false;
    if (parameter(0).type() == ValueType::Text && text::trim(parameter(0).text()) == QLatin1String("L")
        && parameter(1).type() == ValueType::Text) {
        print = parameter(2).logical();
        parameters = {Value(routines::NullLead(text::trim(parameter(1).text()), 8))};
    }
    if (!DataForm::init())
        return false;
    const QString number = parameters.empty() ? QString() : text::trim(parameter(0).text());
    if (print && !number.isEmpty() && text::trim(record()[f_hlpx.hl_nrl]) == number
        && ui::FormRegistry::instance().has(printForm))
        ui::FormRegistry::instance().open(printForm, {Value(number), Value(true)});
    return true;
}

void DeliveryNoteForm::initValues()
{
    Record& r = record();
    r.set(f_hlpx.hl_uurkost, msys()[ms.ms_uurkost]);
    r.set(f_hlpx.hl_vastekost, msys()[ms.ms_vastekost]);
    r.set(f_hlpx.hl_kmkost, msys()[ms.ms_kmkost]);
    r.set(f_hlpx.hl_mnt, QStringLiteral("BEF"));
    r.set(f_hlpx.hl_taal, QStringLiteral("N"));
    r.set(f_hlpx.hl_dat, clock::today());
    r.set(f_hlpx.hl_stimp, msys()[ms.ms_imp]);
    r.set(f_hlpx.hl_stbtw, msys()[ms.ms_btwcode]);
    r.set(f_hlpx.hl_stkom, msys()[ms.ms_kom]);
    r.set(f_hlpx.hl_detail, false);
    r.set(f_hlpx.hl_fisk, false);
}

void DeliveryNoteForm::onCreate()
{
    // Rows an earlier note of this number left behind are not this note's.
    routines::CleanDoc(dataSession(), QStringLiteral("L"), text::trim(record()[f_hlpx.hl_nrl]));
    auto section = [this](const QString& code, const QString& title) {
        Record s(schema::f_rlpx);
        s.set(schema::f_rlpx.rl_lnr, record()[f_hlpx.hl_nrl]);
        s.set(schema::f_rlpx.rl_rnr, code);
        s.set(schema::f_rlpx.rl_oms, title);
        s.set(schema::f_rlpx.rl_afdpr, true);
        s.set(schema::f_rlpx.rl_afddet, true);
        s.set(schema::f_rlpx.rl_afdhf, false);
        data::Transaction tx(dataSession().database());
        dataSession().database().insertRow(schema::f_rlpx, s);
        tx.commit();
    };
    section(kStandardSection, QStringLiteral("Standaardrubriek"));
    if (setting(ms.ms_leeggoed))
        section(kEmptiesSection, QStringLiteral("Leeggoed"));
    core_->reread();
    core_->setCurrentSection(kStandardSection);
    showPage(QStringLiteral("klant"));
}

QString DeliveryNoteForm::controleData()
{
    if (text::trim(record()[f_hlpx.hl_klt]).isEmpty())
        return QStringLiteral("Er dient een klant te worden ingevuld");
    if (text::trim(record()[f_hlpx.hl_mnt]).isEmpty())
        return QStringLiteral("Er dient een muntcode te worden ingevuld");
    return {};
}

bool DeliveryNoteForm::beforeSave()
{
    // The rate of the note's currency on its date, kept with the note.
    if (const auto rate = routines::PrMuntCoef(dataSession(), priceSettings().currency, record()[f_hlpx.hl_dat],
                                               text::trim(record()[f_hlpx.hl_mnt])))
        record().set(f_hlpx.hl_omr, *rate);
    core_->dropBlankLines();
    return true;
}

bool DeliveryNoteForm::beforeDelete()
{
    reverseOnDelete_ = ui::ask(kStockBack);
    return true;
}

void DeliveryNoteForm::deleteDetails(bool noStockUpdate)
{
    // Sections and lines go with the header, in its transaction.
    core_->deleteDocument(!noStockUpdate && reverseOnDelete_);
    reverseOnDelete_ = false;
}

void DeliveryNoteForm::beforeUndo()
{
    if (!creating())
        return;
    // A new note that is undone goes with everything booked for its lines.
    try {
        data::Transaction tx(dataSession().database());
        core_->deleteDocument(true);
        tx.commit();
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
    }
}

void DeliveryNoteForm::requeryDetail(bool force)
{
    DataForm::requeryDetail(force);
    core_->adoptStoredLines(true);
    const auto sections = core_->storedSections();
    bool present = false;
    for (const auto& s : sections)
        present = present || s.first == core_->currentSection();
    if (!present || !setting(ms.ms_rub))
        core_->setCurrentSection(sections.empty() ? kStandardSection : sections.front().first);
    sectionChoice_ = core_->currentSection();
}

void DeliveryNoteForm::createInvoice()
{
    if (status() != 1 || area().eof())
        return;
    const QString note = text::trim(record()[f_hlpx.hl_nrl]);
    if (note.isEmpty())
        return;
    NoteConversion conversion(dataSession());
    conversion.ask = [](const QString& q) { return ui::ask(q); };
    bool print = false;
    std::optional<QString> invoice;
    try {
        invoice = conversion.createInvoice(note, &print);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return;
    }
    nvreread();
    if (invoice && ui::FormRegistry::instance().has(QStringLiteral("factuur")))
        ui::FormRegistry::instance().open(QStringLiteral("factuur"),
                                          {Value(QStringLiteral("F")), Value(*invoice), Value(print)});
}

} // namespace orv::sales
