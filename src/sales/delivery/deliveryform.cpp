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
#include "sales/undone.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "session/systemsettings.h"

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
    printAfterSave();
    printDoc = true;
    allowCopy = false;
    firstFieldFocus = f_hlpx.hl_klt.name();

    core_ = std::make_unique<DocumentCore>(*this, deliverySections(), deliveryLines());
    DocumentCore& c = *core_;
    c.bindHeader(deliveryHeader());
    c.movementType = [] { return QStringLiteral("L"); };
    // A weight line books its pieces: nothing when its weight is typed, its pieces when it goes.
    c.weightsInPieces = [] { return true; };
    c.emptiesOn = [] { return setting(ms.ms_leeggoed); };
    c.askStockBack = [] { return ui::ask(kStockBack); };
    setupGrids();

    pages_ = &addDetail<framework::PageFrame>(*this, QStringLiteral("pages"));
    c.framePages(*pages_, [this] { showLines(); });

    build(Column {
        Row {
            documentTitle(QStringLiteral("Levering")),
            Form {{"Nummer", key(f_hlpx.hl_nrl)}},
            Form {{"Naam", ui::readOnlyText(f_hlpx.hl_naam)}},
            // The printed mark may be changed on a stored note; a new one is not printed yet.
            ui::check(f_hlpx.hl_afd, QStringLiteral("Afgedrukt")).editOnlyIf([this] { return !creating(); }),
            Stretch(),
        },
        Pages {
            Page(QStringLiteral("Klant"), customerPage(), kCustomerPage),
            Page(QStringLiteral("Rubrieken"), sectionsPage(), kSectionsPage),
            Page(QStringLiteral("Detail"), linesPage(), kLinesPage),
            Page(QStringLiteral("Leeggoed"), emptiesPage(), kEmptiesPage),
        },
    });
    keyInput()->zeroFill = 8;
    keyInput()->series = QStringLiteral("LVB");

    auto browsing = [this] { return state() != ui::FormState::Browse; };
    actions().addSeparator(browsing);
    actions().add(
        QStringLiteral("Aanmaken factuur"), [this] { createInvoice(); }, browsing);
    actions().addForm(
        QStringLiteral("lijst"), QStringLiteral("prtlvbop"), [] { return std::vector<Value> {}; },
        [this] {
            return state() != ui::FormState::Browse || !ui::FormRegistry::instance().has(QStringLiteral("prtlvbop"));
        });
}

DeliveryNoteForm::~DeliveryNoteForm() = default;

const Record& DeliveryNoteForm::line() const
{
    // The grids outlive the core while the form is destroyed: they then see a blank line.
    static const Record blank(f_dlpx);
    return core_ ? core_->lines().controller().line() : blank;
}

std::unique_ptr<ui::Binding> DeliveryNoteForm::bind(const ui::FieldRef& field)
{
    // The empties page edits lines of the same table as the line page, through its own grid.
    if (core_->bindsEmpties(field))
        return core_->empties().bind(field);
    return DataForm::bind(field);
}

void DeliveryNoteForm::showPage(const QString& name)
{
    sales::showPage(*pages_, name);
}

bool DeliveryNoteForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    return cyclePages(*this, *pages_, key, mods) || DataForm::handleKey(key, mods);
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

QString DeliveryNoteForm::drawKey()
{
    return core_->drawEntry([this] { return DataForm::drawKey(); }, keyInput()->series);
}

void DeliveryNoteForm::giveBackKey(const QString& key)
{
    // A drawn number goes back with its note, to be handed out again before the next: the series keeps no
    // gap, whatever was drawn after it.
    data::Transaction tx(dataSession().database());
    if (const qint64 n = text::trim(key).toLongLong(); n > 0 && !keyInput()->series.isEmpty())
        routines::ReturnNumber(dataSession(), keyInput()->series, n);
    core_->entry().drop();
    tx.commit();
    core_->entry().released();
}

void DeliveryNoteForm::onCreate()
{
    core_->beginEntry(text::trim(record()[f_hlpx.hl_nrl]), keyInput()->series);
    // Rows an earlier note of this number left behind are not this note's.
    {
        const auto inProgress = core_->provisional();
        routines::CleanDoc(dataSession(), QStringLiteral("L"), text::trim(record()[f_hlpx.hl_nrl]));
    }
    core_->createSections(setting(ms.ms_leeggoed));
    core_->reread();
    core_->setCurrentSection(kStandardSection);
    showPage(kCustomerPage);
}

bool DeliveryNoteForm::storeViews()
{
    // A saved document takes its note of entry away in the save's own transaction.
    if (!DataForm::storeViews())
        return false;
    core_->entry().drop();
    return true;
}

void DeliveryNoteForm::afterSave()
{
    core_->entry().released();
}

void DeliveryNoteForm::afterUndo(bool created)
{
    if (created)
        core_->endEntry();
}

Refusal DeliveryNoteForm::controleData()
{
    return Refusal::ifMessage(core_->checkHeader());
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

bool DeliveryNoteForm::beforeUndo()
{
    if (!creating())
        return true;
    // A new note that is undone goes with everything booked for its lines, in the undo's transaction.
    std::vector<Record> ordered;
    for (const Record& l : core_->storedLines())
        if (!text::trim(l[f_dlpx.dl_ordernr]).isEmpty())
            ordered.push_back(l);
    if (!ordered.empty() && ordersUndone())
        ordersUndone()(dataSession(), ordered);
    core_->deleteDocument(true);
    return true;
}

void DeliveryNoteForm::requeryDetail(bool force)
{
    DataForm::requeryDetail(force);
    core_->adoptStoredLines(true);
    core_->keepCurrentSection();
}

bool DeliveryNoteForm::createInvoice(bool older)
{
    if (state() != ui::FormState::Browse || area().eof())
        return false;
    const QString note = text::trim(record()[f_hlpx.hl_nrl]);
    if (note.isEmpty())
        return false;
    NoteConversion conversion(dataSession());
    conversion.ask = [](const QString& q) { return ui::ask(q); };
    bool print = false;
    std::optional<QString> invoice;
    try {
        // What the line page still holds of the note is stored first: the invoice takes the lines as they stand.
        core_->flushLines();
        invoice = conversion.createInvoice(note, &print, older);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return false;
    }
    // The form goes on to the next note (it stays on the last one).
    if (invoice)
        nvgonext();
    else
        nvreread();
    if (invoice && ui::FormRegistry::instance().has(QStringLiteral("factuur")))
        ui::FormRegistry::instance().open(QStringLiteral("factuur"),
                                          {Value(QStringLiteral("F")), Value(*invoice), Value(print)});
    return invoice.has_value();
}

} // namespace orv::sales
