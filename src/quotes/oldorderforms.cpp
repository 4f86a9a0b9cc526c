/*
 * Gives the older customer orders their three dialogs and leaves the order work to OlderOrders,
 * ordersBetween() and pickNote(). The take-over dialog lists matching orders in a cursor of its
 * own and hands the ticked numbers to takeOver(), with the open note or invoice as target and in
 * that document's data session. The purge dialog makes a single call on the default session. The
 * pick note dialog turns its range into order numbers and prints one run for each, through a
 * temporary cursor.
 */
#include "quotes/oldorderforms.h"

#include "framework/dataform.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "quotes/oldorders.h"
#include "quotes/quoteprintform.h"
#include "routines/numbering.h"
#include "routines/scoped.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/quotes.h"
#include "schema/sales.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace orv::quotes {

using namespace ui::layout;
using namespace schema;

namespace {

// Positions of the cursor fields and of the grid columns alike, so this list, the def->add() calls
// in init() and the column list have to change together.
enum OrderField { Tick, Number, Date, Reference };

// Null both when no form of that name is found and when the one found is not a DataForm, so one
// test is enough.
framework::DataForm* formNamed(const QString& name)
{
    return dynamic_cast<framework::DataForm*>(ui::FormRegistry::instance().find(name));
}

} // namespace

// ---------------------------------------------------------------- vznord

OrderTakeOverForm::OrderTakeOverForm() : Dialog(QStringLiteral("vznord"))
{
    setCaption(QStringLiteral("Leveringsbon uit order"));
    build(Column {
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("orders"));
            grid_->rowsHint = 12;
            return grid_;
        }),
        ui::label(QStringLiteral("Click de  'X' aan om een klantenorder over te nemen. Een order wordt altijd volledig "
                                 "overgenomen, dus ook\nhet volledige aantal, en niet het 'te leveren' aantal !!!")),
        okCancel(true),
    });
}

// Members are destroyed before the base class deletes its child widgets, so without this the grid
// would outlive orders_ for a moment. Deleting it here also takes it off its parent.
OrderTakeOverForm::~OrderTakeOverForm()
{
    delete grid_; // its model reads the cursor
}

bool OrderTakeOverForm::fromInvoice() const
{
    return parameter(4).type() == ValueType::Logical && parameter(4).logical();
}

bool OrderTakeOverForm::init()
{
    // The target has to be open first, since its data session reads the orders now and takes them
    // over later.
    framework::DataForm* document = formNamed(fromInvoice() ? QStringLiteral("factuur") : QStringLiteral("levbon"));
    if (!document) {
        ui::showMessage(QStringLiteral("Open eerst de leveringsbon of factuur waarin de orders komen"),
                        ui::MessageType::Information);
        return false;
    }
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("vwVznOrd"));
    def->add(QStringLiteral("ho_sel"), data::FieldType::Logical);
    def->add(QStringLiteral("ho_nr"), data::FieldType::Char, 8);
    def->add(QStringLiteral("ho_dat"), data::FieldType::Date);
    def->add(QStringLiteral("ho_ref"), data::FieldType::Char, 30);
    orders_ = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("vwVznOrd"));
    // The parameters are customer, currency, fiscal rate and agent, in the order openOrders()
    // takes them.
    OlderOrders older(document->dataSession());
    for (const OlderOrder& o :
         older.openOrders(parameter(0).text(), parameter(1).text(), parameter(2).number(), parameter(3).text())) {
        orders_->append();
        orders_->setValue(Tick, Value(false));
        orders_->setValue(Number, Value(o.number));
        orders_->setValue(Date, Value(o.date));
        orders_->setValue(Reference, Value(o.reference));
    }
    orders_->acceptChanges();
    orders_->goTop();
    const data::TableDef& t = orders_->table();
    grid_->setSource(*orders_,
                     {ui::GridColumn::of({&t, Tick}).withCaption(QStringLiteral(" X")).withWidth(2).edit(),
                      ui::GridColumn::of({&t, Number}).withCaption(QStringLiteral("Klantorder")),
                      ui::GridColumn::of({&t, Date}).withCaption(QStringLiteral("Datum")),
                      ui::GridColumn::of({&t, Reference}).withCaption(QStringLiteral("Referentie klant"))});
    QHeaderView* header = grid_->view()->horizontalHeader();
    // The widths are summed before the last column is set to stretch, because from then on its
    // width follows the view instead of its content.
    int width = 0;
    for (int c = 0; c < header->count(); ++c)
        width += header->sectionSize(c);
    header->setSectionResizeMode(Reference, QHeaderView::Stretch);
    grid_->view()->setMinimumWidth(width + grid_->view()->verticalScrollBar()->sizeHint().width() + 4);
    grid_->setFocus();
    return true;
}

void OrderTakeOverForm::accept()
{
    QStringList ticked;
    for (const data::Record& r : orders_->rows())
        if (!r.deleted() && r.value(Tick).logical())
            ticked.append(text::trim(r.value(Number).text()));
    const bool invoice = fromInvoice();
    framework::DataForm* document = formNamed(invoice ? QStringLiteral("factuur") : QStringLiteral("levbon"));
    // A new document is stored before the orders join it: their headers go with the take-over.
    if (!ticked.isEmpty() && document && document->storeNew()) {
        // The lines the form holds go first, so that the orders follow the last line stored.
        for (const auto& detail : document->details())
            detail->store();
        const data::Record& h = document->record();
        TargetDocument target;
        if (invoice) {
            // An invoice names its own kind, and releaseReservation() treats K apart.
            // TargetDocument takes the project before the customer.
            target = {text::trim(h[f_hfpx.hf_doc]), text::trim(h[f_hfpx.hf_nr]), text::trim(h[f_hfpx.hf_pj]),
                      text::trim(h[f_hfpx.hf_klt])};
        } else {
            target = {QStringLiteral("L"), text::trim(h[f_hlpx.hl_nrl]), text::trim(h[f_hlpx.hl_pj]),
                      text::trim(h[f_hlpx.hl_klt])};
        }
        OlderOrders older(document->dataSession());
        older.ask = [](const QString& q) { return ui::ask(q); };
        const QStringList taken = older.takeOver(target, ticked);
        // takeOver() may skip every ticked order, so the detail flag is set only when at least one
        // came through.
        if (!taken.isEmpty()) {
            if (invoice)
                document->record().set(f_hfpx.hf_detail, true);
            else
                document->record().set(f_hlpx.hl_detail, true);
            document->refreshControls();
        }
    }
    // The line pages read the document's lines again when they are shown next.
    if (document)
        for (const auto& detail : document->details())
            detail->requery(true);
    requestClose();
}

// ---------------------------------------------------------------- cleanord

PurgeOrdersForm::PurgeOrdersForm() : Dialog(QStringLiteral("cleanord"))
{
    setCaption(QStringLiteral("Uitzuiveren van klantenorders"));
    build(Column {
        ui::label(QStringLiteral("Alle orders waarvan alle detaillijnen zijn uitgeleverd worden verwijderd")),
        okCancel(true),
    });
}

void PurgeOrdersForm::accept()
{
    // The number of purged orders is not shown; an order locked elsewhere stays until a next run.
    ui::notice(QStringLiteral("Even geduld. Bezig met orders te controleren .."));
    OlderOrders(routines::defaultSession()).purgeDelivered();
    ui::notice(QString());
    requestClose();
}

// ---------------------------------------------------------------- prtmag

PickNotePrint::PickNotePrint() : PrintForm(QStringLiteral("prtmag"))
{
    setCaption(QStringLiteral("Afdrukken Magazijnbons"));
    rapport = QStringLiteral("magbon");
    bestandscode = QStringLiteral("MAG");
}

bool PickNotePrint::init()
{
    // Zeros fill the number to 8 positions, so 123 becomes 00000123. An empty parameter has to
    // stay empty, so it is cleared after the filling. The range starts as that single order.
    vanbon = routines::NullLead(text::trim(parameter(0).text()), 8);
    if (text::trim(parameter(0).text()).isEmpty())
        vanbon.clear();
    totbon = vanbon;
    return PrintForm::init();
}

ui::layout::Node PickNotePrint::selections()
{
    const auto box = [this](QString& value, const char* name) {
        return framework::keyBox(f_hopx.ho_nr, f_hopx.code, session(), value)
            .zeroFill(8)
            .name(QString::fromLatin1(name));
    };
    return Form {{"Van bon", box(vanbon, "vanbon")}, {"Tot bon", box(totbon, "totbon")}};
}

bool PickNotePrint::ok()
{
    if (!writebuffer())
        return false;
    // An empty start is refused because ordersBetween() would pad it like a number; an empty end
    // means the start alone.
    if (text::trim(vanbon).isEmpty())
        return false;
    values.insert(QStringLiteral("AfdDat"), Value(clock::today()));
    values.insert(QStringLiteral("AfdArt"), Value(Decimal(1)));
    values.insert(QStringLiteral("AfdPr"), Value(true));
    values.insert(QStringLiteral("pv_form"), Value(false));
    values.insert(QStringLiteral("sel_vanfak"), Value(vanbon));
    values.insert(QStringLiteral("sel_totfak"), Value(totbon));
    // The form must stay open until the last order is printed, so the wish to close is put aside
    // here and carried out after the loop.
    const bool keepOpen = sluiten;
    sluiten = false;
    bool made = false;
    for (const QString& number : ordersBetween(session(), vanbon, totbon)) {
        const std::vector<PickRow> rows = pickNote(session(), number);
        if (rows.empty())
            continue; // a number without order prints nothing
        values.insert(QStringLiteral("FakNr"), Value(number));
        routines = textsIn(rows.front().language);
        // The order gives the customer and the customer gives the country, so the areas are placed
        // in this sequence. Rows exist only when pickNote() found the header, so the first step
        // has a record to stand on.
        standOn(f_hopx, f_hopx.code, number);
        const QString customer = text::trim(session().find(f_hopx.name())->current()[f_hopx.ho_klt]);
        standOn(klpx, klpx.code, customer);
        standOn(ldpx, ldpx.ldcod, text::trim(session().find(klpx.name())->current()[klpx.kl_lnd]));
        auto def = std::make_unique<data::CursorDef>(QStringLiteral("fakt2"));
        using data::FieldType;
        def->add(QStringLiteral("FK_RNR"), FieldType::Char, 6);
        // Holds a line code of 6 positions followed by a component number, as pickNote() builds
        // it.
        def->add(QStringLiteral("FK_DET"), FieldType::Char, 12);
        def->add(QStringLiteral("FK_ROMS"), FieldType::Char, 50);
        def->add(QStringLiteral("FK_OMSTOT"), FieldType::Char, 50);
        def->add(QStringLiteral("FK_AFDDET"), FieldType::Logical);
        def->add(QStringLiteral("FK_Munt"), FieldType::Char, 3);
        def->add(QStringLiteral("FK_Taal"), FieldType::Char, 1);
        def->add(QStringLiteral("FK_GRO"), FieldType::Char, 3);
        def->add(QStringLiteral("FK_ART"), FieldType::Char, 25);
        def->add(QStringLiteral("FK_AfdPr"), FieldType::Logical);
        def->add(QStringLiteral("FK_BackOrder"), FieldType::Numeric, 12, 2);
        def->add(QStringLiteral("FK_Btw"), FieldType::Char, 1);
        def->add(QStringLiteral("FK_Kort"), FieldType::Numeric, 6, 2);
        def->add(QStringLiteral("FK_AfdHf"), FieldType::Logical);
        def->add(QStringLiteral("FK_LNR"), FieldType::Char, 6);
        def->add(QStringLiteral("FK_DOMS"), FieldType::Char, 200);
        def->add(QStringLiteral("FK_AANT"), FieldType::Numeric, 12, 2);
        def->add(QStringLiteral("FK_VKE"), FieldType::Char, 4);
        def->add(QStringLiteral("FK_PRIJS"), FieldType::Numeric, 13, 3);
        def->add(QStringLiteral("FK_TOTPRIJS"), FieldType::Numeric, 13, 3);
        def->add(QStringLiteral("FK_KLEIN"), FieldType::Logical);
        auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("fakt2"));
        for (const PickRow& r : rows) {
            data::Record rec(cursor->table());
            // Filled by position: the 21 values must follow the def->add() calls one for one, as
            // setValue() gets just an index. Blank texts and zeros keep the places of fields that
            // get no value here, such as FK_PRIJS.
            const std::vector<Value> v {Value(r.section),     Value(r.line),        Value(r.sectionTitle),
                                        Value(QString()),     Value(r.printDetail), Value(QString()),
                                        Value(r.language),    Value(r.group),       Value(r.article),
                                        Value(r.printPrices), Value(Decimal()),     Value(r.vat),
                                        Value(r.discount),    Value(r.printTitle),  Value(QString()),
                                        Value(r.description), Value(r.quantity),    Value(r.unit),
                                        Value(Decimal()),     Value(Decimal()),     Value(r.small)};
            for (size_t i = 0; i < v.size(); ++i)
                rec.setValue(static_cast<int>(i), v[i]);
            cursor->addRow(rec);
        }
        cursor->goTop();
        data::Cursor& c = session().addCursor(std::move(cursor));
        // printRun() stands first so that it is called for every order; the other way round, one
        // success would make the rest skip printing.
        made = printRun(c) || made;
        // Closed before the next order, which adds a cursor under the same name.
        session().close(QStringLiteral("fakt2"));
    }
    sluiten = keepOpen;
    if (sluiten)
        requestClose();
    return made;
}

} // namespace orv::quotes
