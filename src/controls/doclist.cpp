/*
 * Shows the rows of one table whose link field equals the first parameter, and opens the chosen
 * one in another form. init() checks the right and the table, runs the query into a cursor, gives
 * that to the grid and finally finds out whether the target form exists. Enter, double click and
 * OK all end in accept(), which reads the key from the cursor's current row. What differs between
 * the lists is held in DocumentListDef alone.
 */
#include "controls/doclist.h"

#include "framework/properties.h"
#include "platform/base/error.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"
#include "routines/files.h"
#include "routines/register.h"
#include "session/app.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

namespace orv::controls {

using namespace ui::layout;

DocumentList::DocumentList(DocumentListDef def) : Dialog(def.name), def_(std::move(def))
{
    setCaption(def_.caption);
    build(Column {
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->rowsHint = 12;
            grid_->onDoubleClick = [this] { accept(); };
            grid_->onKey = [this](QKeyEvent* e) {
                // Enter in the list opens the row, as a double click does; true reports the key as
                // handled.
                if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                    accept();
                    return true;
                }
                return false;
            };
            return grid_;
        }),
        okCancel(true),
    });
}

// session_ owns the cursor and is destroyed right after this body, ahead of the child widgets. The
// grid is deleted first so that it does not outlive its rows.
DocumentList::~DocumentList()
{
    delete grid_; // its model reads the cursor
}

bool DocumentList::init()
{
    if (!framework::mayOpen(name()))
        return false;
    session::App& app = session::app();
    session_ = std::make_unique<data::DataSession>(app.databasePtr());
    const data::TableDef* table = session_->database().dictionary().find(def_.table);
    // A table may be known to the dictionary and still be absent from the database. Both cases
    // stop here, before a query is built on it.
    if (!table || !session_->database().tableExists(*table))
        throw Error(ErrorKind::Missing, QStringLiteral("Tabel %1 bestaat niet").arg(def_.table));

    data::Query q(session_->database());
    auto t = q.from(*table);
    // The fields are selected in the sequence of def_.fields, so column i of the result is field
    // i. The headings and widths below rely on that.
    for (const QString& f : def_.fields)
        q.select(t.col(f));
    // The key value is a parameter of the query, whatever it holds.
    q.where(t.col(def_.link) == data::Param(QStringLiteral("key")));
    q.bind(QStringLiteral("key"), parameter(0));
    rows_ = &session_->addCursor(q.run(routines::UniqueFileName(QStringLiteral("doc"))));
    rows_->goTop();

    std::vector<ui::GridColumn> columns;
    const data::TableDef& result = rows_->table();
    for (int i = 0; i < static_cast<int>(def_.fields.size()) && i < result.fieldCount(); ++i) {
        auto c = ui::GridColumn::of({&result, i});
        // Columns beyond the given headings keep the caption from the field. An empty heading does
        // replace it, as over the first column of "docfact".
        if (i < def_.headings.size())
            c.caption = def_.headings.at(i);
        columns.push_back(c);
    }
    grid_->setSource(*rows_, std::move(columns));
    // The designed widths, widened where the screen's font needs more room for a heading or a value, and
    // a list wide enough to show every column.
    QTableView* view = grid_->view();
    const std::vector<int> w = widths();
    int total = 0;
    for (int i = 0; i < static_cast<int>(w.size()); ++i) {
        // The cast is needed because QTableView makes sizeHintForColumn() protected, while it is
        // public in the base class. A designed width of 75 with a heading that needs 90 gives 90.
        // A value that needs 500 widens the column to 300 at most, but a designed width above 300
        // is kept.
        const int fit = std::min(300,
                                 std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(i),
                                          view->horizontalHeader()->sectionSizeHint(i)));
        view->setColumnWidth(i, std::max(w[static_cast<size_t>(i)], fit));
        total += view->columnWidth(i);
    }
    grid_->setMinimumWidth(std::min(1200, total + view->verticalScrollBar()->sizeHint().width() + 40));
    view->setFocus();
    // The documents' own form may belong to a part of the program that is not there yet.
    routines::FormHost* host = routines::formHost();
    canOpen_ = host && host->exists(def_.docForm);
    buttons()->ok()->setEnabled(canOpen_);
    return true;
}

std::vector<int> DocumentList::widths() const
{
    // Widths from the definition win. Otherwise a field of 10 characters gets 80 pixels, and
    // before init() has made the cursor the result is empty.
    if (!def_.widths.empty())
        return def_.widths;
    std::vector<int> out;
    if (rows_)
        for (int i = 0; i < static_cast<int>(def_.fields.size()) && i < rows_->table().fieldCount(); ++i)
            out.push_back(rows_->table().field(i).width * 8);
    return out;
}

void DocumentList::accept()
{
    // The test is repeated here because Enter and the double click call accept() directly, past
    // the disabled OK button.
    if (!canOpen_)
        return;
    // At the end of the rows, as in an empty list, no document opens but the list still closes.
    if (rows_ && !rows_->eof()) {
        const Value key = rows_->current().value(def_.keyField);
        if (def_.docType.isEmpty()) {
            if (!key.isEmpty())
                routines::DoForm(def_.docForm, key);
        } else {
            const Value kind = rows_->current().value(def_.docType);
            if (!kind.isEmpty())
                routines::DoForm(def_.docForm, key, kind);
        }
    }
    requestClose();
}

// fields, widths and headings go together by position, so a field added to one list needs its
// entry in the other two at the same place. "docord" gives neither widths nor headings and takes
// both from the table's fields.
std::vector<DocumentListDef> customerDocumentLists()
{
    DocumentListDef lvb;
    lvb.name = QStringLiteral("doclvb");
    lvb.table = QStringLiteral("f_hlpx");
    lvb.fields = {"hl_nrl", "hl_dat", "hl_ref", "hl_keyboard", "hl_bonnr"};
    lvb.link = QStringLiteral("hl_klt");
    lvb.keyField = QStringLiteral("hl_nrl");
    lvb.docForm = QStringLiteral("levbon");
    lvb.widths = {70, 75, 200, 100, 200};
    lvb.headings = {"Bonnr", "Datum", "Referentie", "Keyboards", "Orders"};

    DocumentListDef ord;
    ord.name = QStringLiteral("docord");
    ord.caption = QStringLiteral("Openstaande orders");
    ord.table = QStringLiteral("f_ordpx");
    ord.fields = {"or_cod", "or_dat", "or_ref"};
    ord.link = QStringLiteral("or_klt");
    ord.keyField = QStringLiteral("or_cod");
    ord.docForm = QStringLiteral("order");

    DocumentListDef fact;
    fact.name = QStringLiteral("docfact");
    fact.table = QStringLiteral("f_hfpx");
    fact.fields = {"hf_doc", "hf_nr", "hf_dat", "hf_ref", "hf_keyboard", "hf_order"};
    fact.link = QStringLiteral("hf_klt");
    fact.keyField = QStringLiteral("hf_nr");
    // Of the three lists only this one names a kind, so accept() passes two values to "factuur".
    fact.docType = QStringLiteral("hf_doc");
    fact.docForm = QStringLiteral("factuur");
    fact.widths = {15, 75, 75, 200, 100, 100};
    // "Factuur" stands over the kind and the number.
    fact.headings = {"", "Factuur", "Datum", "Referentie", "Keyboard", "Order"};
    return {lvb, ord, fact};
}

} // namespace orv::controls
