#include "sales/convert/takeoverform.h"

#include "framework/dataform.h"
#include "platform/base/text.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "sales/convert/convert.h"
#include "schema/sales.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

namespace orv::sales {

using namespace ui::layout;
using schema::f_hfpx;

namespace {

enum NoteField { Tick, Number, Date, Reference };

// The invoice form whose document the notes join.
framework::DataForm* invoiceForm()
{
    return dynamic_cast<framework::DataForm*>(ui::FormRegistry::instance().find(QStringLiteral("factuur")));
}

} // namespace

TakeOverForm::TakeOverForm() : Dialog(QStringLiteral("faktvzn"))
{
    setCaption(QStringLiteral("Fakturatie verzendnotas"));
    build(Column {
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("notas"));
            grid_->rowsHint = 12;
            return grid_;
        }),
        okCancel(true), // Enter takes the ticked notes over
    });
}

TakeOverForm::~TakeOverForm()
{
    delete grid_; // its model reads the cursor
}

bool TakeOverForm::init()
{
    framework::DataForm* invoice = invoiceForm();
    if (!invoice) {
        ui::showMessage(QStringLiteral("Open eerst de factuur of kredietnota waarin de leveringsbons komen"),
                        ui::MessageType::Information);
        return false;
    }
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("vwfaktvzn"));
    def->add(QStringLiteral("hl_sel"), data::FieldType::Logical);
    def->add(QStringLiteral("hl_nrl"), data::FieldType::Char, 8);
    def->add(QStringLiteral("hl_dat"), data::FieldType::Date);
    def->add(QStringLiteral("hl_ref"), data::FieldType::Char, 50);
    notes_ = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("vwfaktvzn"));
    NoteConversion conversion(invoice->dataSession());
    for (const OpenNote& n :
         conversion.openNotes(parameter(0).text(), parameter(1).text(), parameter(2).number(), parameter(3).text())) {
        notes_->append();
        notes_->setValue(Tick, Value(false));
        notes_->setValue(Number, Value(n.number));
        notes_->setValue(Date, Value(n.date));
        notes_->setValue(Reference, Value(n.reference));
    }
    notes_->acceptChanges();
    notes_->goTop();
    const data::TableDef& t = notes_->table();
    grid_->setSource(*notes_,
                     {ui::GridColumn::of({&t, Tick}).withCaption(QStringLiteral(" X")).withWidth(2).edit(),
                      ui::GridColumn::of({&t, Number}).withCaption(QStringLiteral("Nr Levnota")),
                      ui::GridColumn::of({&t, Date}).withCaption(QStringLiteral("Datum")),
                      ui::GridColumn::of({&t, Reference}).withCaption(QStringLiteral("Referentie klant"))});
    // The reference takes the width left, and every column shows without scrolling sideways.
    QHeaderView* header = grid_->view()->horizontalHeader();
    int width = 0;
    for (int c = 0; c < header->count(); ++c)
        width += header->sectionSize(c);
    header->setSectionResizeMode(Reference, QHeaderView::Stretch);
    grid_->view()->setMinimumWidth(width + grid_->view()->verticalScrollBar()->sizeHint().width() + 4);
    grid_->setFocus();
    return true;
}

void TakeOverForm::accept()
{
    QStringList ticked;
    for (const data::Record& r : notes_->rows())
        if (!r.deleted() && r.value(Tick).logical())
            ticked.append(text::trim(r.value(Number).text()));
    framework::DataForm* invoice = invoiceForm();
    // A new document is stored before it takes the notes over: the notes' headers go with the take-over,
    // and a document that was never stored would leave them nowhere when the program dies before its save.
    if (!ticked.isEmpty() && invoice && invoice->storeNew()) {
        // The lines the invoice form holds go first, so that the new lines follow the last one stored.
        for (const auto& detail : invoice->details())
            detail->store();
        const data::Record& document = invoice->record();
        const QString kind = text::trim(document[f_hfpx.hf_doc]);
        const QString number = text::trim(document[f_hfpx.hf_nr]);
        NoteConversion conversion(invoice->dataSession());
        const QStringList taken = conversion.takeOver(kind, number, ticked, text::trim(document[f_hfpx.hf_taal]));
        // The document has lines now: its header fields the lines depend on are locked.
        if (!taken.isEmpty()) {
            invoice->record().set(f_hfpx.hf_detail, true);
            invoice->refreshControls();
        }
        // The line pages read the document's lines again when they are shown next.
        for (const auto& detail : invoice->details())
            detail->requery(true);
    }
    requestClose();
}

} // namespace orv::sales
