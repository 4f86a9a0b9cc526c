/*
 * Prints a run of documents to a printer, the screen or a file, one report run per document. The
 * form fills a list or a number range; on OK one copy of the layout is made, and for every number
 * afdruk() comes first and, when it returns true, printdoc() runs that layout over the session's
 * current area. The choices made in the form (printer, tray, copies, page range, output, path)
 * live in members that the controls write and printdoc() reads. File output gathers over the
 * documents of one OK in written_, which must be cleared before and after that loop.
 */
#include "printing/docrange.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/files/dbf.h"
#include "platform/report/engine.h"
#include "platform/report/layout_file.h"
#include "platform/report/output.h"
#include "platform/report/script_bridge.h"
#include "platform/ui/controls.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"
#include "printing/config.h"
#include "printing/prepare.h"
#include "printing/preview_form.h"
#include "printing/printers.h"
#include "printing/printform.h"
#include "printing/prsetup.h"
#include "printing/widgets.h"
#include "routines/numbering.h"
#include "routines/registry.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace orv::printing {

using namespace ui::layout;
using schema::f_usset;

namespace {

// Blank input stays empty, which the rest of the form reads as no number. Anything else goes
// through NullLead at width 8, because addDocs() compares numbers as text: "00000009" sorts before
// "00000010", whereas "9" would sort after "10".
QString eightDigits(const QString& typed)
{
    const QString t = text::trim(typed);
    return t.isEmpty() ? t : routines::NullLead(t, 8);
}

// Maps a cursor field to a dBASE field for writeFile(). Widths are forced into the range given
// here, so a Char field of width 300 becomes 254 and one of width 0 becomes 1. Types without a
// width here keep the default of dbf::Field.
dbf::Field dbfField(const data::FieldDef& f)
{
    dbf::Field out;
    // A dBASE field name holds at most ten characters; two names that agree in their first ten
    // come out the same.
    out.name = f.name.left(10);
    switch (f.type) {
    case data::FieldType::Char:
        out.type = dbf::FieldType::Character;
        out.width = std::clamp(f.width, 1, 254);
        break;
    case data::FieldType::Numeric:
        out.type = dbf::FieldType::Numeric;
        out.width = std::clamp(f.width, 1, 20);
        out.decimals = f.decimals;
        break;
    case data::FieldType::Integer:
        out.type = dbf::FieldType::Numeric;
        // Eleven positions hold the longest 32-bit value, -2147483648, sign included.
        out.width = 11;
        break;
    case data::FieldType::Logical:
        out.type = dbf::FieldType::Logical;
        break;
    case data::FieldType::Date:
        out.type = dbf::FieldType::Date;
        break;
    case data::FieldType::DateTime:
        out.type = dbf::FieldType::DateTime;
        break;
    case data::FieldType::Memo:
    case data::FieldType::Blob:
        out.type = dbf::FieldType::Memo;
        break;
    }
    return out;
}

// The pages as plain text: the lines of each page in reading order, a column per two millimetres, the
// pages separated by a form feed.
QStringList textPages(const report::Document& d)
{
    QStringList pages;
    for (const report::Page& page : d.pages) {
        // The ordered map yields the lines from top to bottom. Texts at 10.1 and 10.2 mm both
        // round to key 20 and share a line, while 10.3 mm rounds to 21 and starts a new one. Only
        // tops that carry text get a key, so vertical white space gives no blank lines. The
        // pointers refer to items of the document and are used only while it is alive.
        std::map<int, std::vector<const report::TextItem*>> lines; // by the line's top in half millimetres
        for (const auto& item : page.items)
            if (const auto* t = std::get_if<report::TextItem>(&item))
                lines[static_cast<int>(std::lround(t->box.top() * 2))].push_back(t);
        QStringList out;
        for (auto& [top, items] : lines) {
            std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->box.left() < b->box.left(); });
            QString line;
            for (const report::TextItem* t : items) {
                int column = static_cast<int>(std::lround(t->box.left() / 2));
                // A right-aligned text is placed by its end: a right edge at 100 mm is column 50,
                // so a text of eight characters starts at column 42. The max keeps a text longer
                // than its column from getting a negative start.
                if (t->style.align == report::Align::Right)
                    column = std::max(0, static_cast<int>(std::lround(t->box.right() / 2)) - int(t->text.size()));
                // When the line has already reached the column, the text is not cut or overlaid
                // but follows after one space, so everything after it may stand further right than
                // its own column.
                if (line.size() < column)
                    line += QString(column - line.size(), u' ');
                else if (!line.isEmpty())
                    line += u' ';
                line += t->text;
            }
            out << text::trimRight(line);
        }
        pages << out.join(QStringLiteral("\r\n"));
    }
    return pages;
}

} // namespace

// The data session is made only when a database is open. Without one the form can still be built,
// and session() throws at the first use that needs data.
DocRangePrintForm::DocRangePrintForm(QString name, QWidget* parent) : FormWindow(std::move(name), parent)
{
    setCaption(QStringLiteral("Afdruk documenten"));
    if (session::app().hasDatabase())
        session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
}

DocRangePrintForm::~DocRangePrintForm() = default;

data::DataSession& DocRangePrintForm::session() const
{
    if (!session_)
        throw Error(ErrorKind::Missing, QStringLiteral("Geen dossier geopend"));
    return *session_;
}

// Gives the customer text of a document number for the description beside a number box. An empty
// number, a form without a document table or key, and a number that is not found all give an empty
// text. The order change and the seek are done with a SavedState held on the area.
QString DocRangePrintForm::customerOf(const QString& number)
{
    if (!documents || number.isEmpty() || tablekey.isEmpty())
        return {};
    data::WorkArea& a = session().select(*documents);
    data::SavedState keep(a);
    a.setOrder(tablekey);
    if (!a.seek(number, true))
        return {};
    return text::trim(a.value(docklant).text());
}

// Sets the starting values first and builds the controls after, because the controls take their
// initial text, checked state and enabled state from those members.
bool DocRangePrintForm::init()
{
    vannr = eightDigits(parameter(0).text());
    // Without a second parameter the range is the single document of the first.
    totnr = parameter(1).text().trimmed().isEmpty() ? vannr : eightDigits(parameter(1).text());
    path = session::sysvar()[session::sv.filepath].trimmed();

    // The printer of this workstation for the code; the default printer, one copy and its tray otherwise.
    auto& p = printers();
    noPrinter_ = p.installed().isEmpty();
    bool found = false;
    if (!bestandscode.trimmed().isEmpty() && session_) {
        data::WorkArea& u = session().select(f_usset);
        data::SavedState keep(u);
        u.setOrder(f_usset.code);
        // The key is the workstation followed by the code in capitals, padded to three characters:
        // "fa" is sought as "FA ". A row with a blank printer counts as not found, so the defaults
        // below apply.
        if (u.seek(machine() + bestandscode.trimmed().toUpper().leftJustified(3), true)
            && !u[f_usset.uss_set1].trimmed().isEmpty()) {
            pprinter = u[f_usset.uss_set1].trimmed();
            // A stored count of 0 or less becomes one copy.
            pcopies = std::max(1, static_cast<int>(u[f_usset.uss_copies].toInt()));
            plade = static_cast<int>(u[f_usset.uss_lade].toInt());
            found = true;
        }
    }
    if (!found) {
        pprinter = p.defaultPrinter();
        pcopies = 1;
        const int tray = pprinter.isEmpty() ? 1 : p.defaultTray(pprinter);
        // Only a default tray from 1 to 3 is taken over; a driver answer such as 4 or 0 becomes
        // tray 1. The tray stored for the workstation above is used as it stands.
        plade = tray >= 1 && tray <= 3 ? tray : 1;
    }
    // Must come before build(), which checks the radio button that belongs to output and disables
    // the printer button.
    if (noPrinter_)
        output = Screen;

    // Makes one number row: the box, the optional button to the document's form and the read-only
    // description. value is a reference to vannr or totnr; the handlers capture the member itself
    // through it, so they stay valid after this function returns and for as long as the form
    // lives.
    const auto numberBox = [this](const QString& name, QString& value, QWidget* parent) {
        auto* row = new QWidget(parent);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        auto* box = addControl<ui::TextBox>(
            *this, row, name,
            std::make_unique<ui::FunctionBinding>([&value] { return Value(value); },
                                                  [&value](const Value& v) { value = eightDigits(v.text()); }));
        box->edit()->setMaxLength(8);
        box->edit()->setMaximumWidth(box->edit()->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 10 + 16);
        auto* description = new QLineEdit(row);
        // These object names are searched for with findChild at the end of init() and in
        // addDocs(); a change here has to be made there too.
        description->setObjectName(name == u"vandoc" ? QStringLiteral("vanoms") : QStringLiteral("totoms"));
        description->setReadOnly(true);
        description->setFocusPolicy(Qt::NoFocus);
        // The binding has already changed the typed text through eightDigits(), so the box is
        // loaded again to show the stored form before the customer is looked up with it.
        box->onChange = [this, box, description, &value] {
            box->load();
            description->setText(customerOf(value));
        };
        box->onLookup = [this, box, &value] {
            if (opzform.isEmpty())
                return;
            const Value chosen = ui::FormRegistry::instance().openModal(opzform);
            if (!chosen.text().trimmed().isEmpty()) {
                value = eightDigits(chosen.text());
                box->load();
            }
        };
        l->addWidget(box->widget());
        if (!dataform.isEmpty()) {
            // The document of the number on its own form; a copy of that form already open makes way.
            auto* data = new QToolButton(row);
            data->setObjectName(name + QStringLiteral("data"));
            data->setIcon(ui::icon(QStringLiteral("form")));
            data->setToolTip(QStringLiteral("Gegevens"));
            data->setFocusPolicy(Qt::NoFocus);
            data->setEnabled(ui::FormRegistry::instance().has(dataform));
            QObject::connect(data, &QToolButton::clicked, this, [this, box, &value] {
                // The button takes no focus, so a number still being typed has not left its box
                // yet. It is committed first; if that fails, or no number is left, nothing opens.
                if (!box->commit() || value.isEmpty())
                    return;
                auto& registry = ui::FormRegistry::instance();
                if (ui::FormWindow* open = registry.find(dataform)) {
                    open->requestClose();
                    // If the open form is still registered after the request to close, the new one
                    // is not opened and the user's work in the old one stays.
                    if (registry.find(dataform))
                        return;
                }
                registry.openModal(dataform, {Value(value), Value(true)});
            });
            l->addWidget(data);
        }
        l->addWidget(description, 1);
        return row;
    };

    build(Column {
        Widget([this](QWidget* p) {
            auto* box = new QGroupBox(QStringLiteral("Afdrukken naar"), p);
            auto* l = new QHBoxLayout(box);
            outputs_ = new QButtonGroup(box);
            for (const auto& [id, caption] : {std::pair {int(Printer), QStringLiteral("&Printer")},
                                              std::pair {int(Screen), QStringLiteral("&Scherm")},
                                              std::pair {int(File), QStringLiteral("&Bestand")}}) {
                auto* b = new QRadioButton(caption, box);
                outputs_->addButton(b, id);
                l->addWidget(b);
            }
            l->addStretch(1);
            // Checking the button from code does not emit idClicked, so output changes only when
            // the user picks a button.
            outputs_->button(output)->setChecked(true);
            outputs_->button(Printer)->setEnabled(!noPrinter_);
            QObject::connect(outputs_, &QButtonGroup::idClicked, this, [this](int id) { output = id; });
            return box;
        }),
        Widget([this, numberBox](QWidget* p) {
            auto* printer = new QWidget(p);
            auto* pl = new QHBoxLayout(printer);
            pl->setContentsMargins(0, 0, 0, 0);
            printerBox_ = new QLineEdit(noPrinter_ ? QStringLiteral("Geen") : pprinter, printer);
            printerBox_->setReadOnly(true);
            printerBox_->setFocusPolicy(Qt::NoFocus);
            auto* choose = new QToolButton(printer);
            choose->setText(QStringLiteral("..."));
            choose->setEnabled(!noPrinter_);
            choose->setFocusPolicy(Qt::NoFocus);
            QObject::connect(choose, &QToolButton::clicked, this, [this] { setupPrinter(); });
            pl->addWidget(printerBox_, 1);
            pl->addWidget(choose);

            auto* folder = new QWidget(p);
            auto* fl = new QHBoxLayout(folder);
            fl->setContentsMargins(0, 0, 0, 0);
            auto* pathBox = addControl<ui::TextBox>(
                *this, folder, QStringLiteral("path"),
                std::make_unique<ui::FunctionBinding>([this] { return Value(path); },
                                                      [this](const Value& v) { path = v.text().trimmed(); }));
            // Lifts the width limit so that the path can take the stretch of its row.
            pathBox->edit()->setMaximumWidth(QWIDGETSIZE_MAX);
            auto* browse = new QToolButton(folder);
            browse->setText(QStringLiteral("..."));
            browse->setFocusPolicy(Qt::NoFocus);
            QObject::connect(browse, &QToolButton::clicked, this, [this] { chooseFolder(); });
            fl->addWidget(pathBox->widget(), 1);
            fl->addWidget(browse);

            auto* file = addControl<ui::TextBox>(
                *this, p, QStringLiteral("prtfile"),
                std::make_unique<ui::FunctionBinding>([this] { return Value(prtfile); },
                                                      [this](const Value& v) { prtfile = v.text().trimmed(); }));
            file->upperCase = true;
            file->edit()->setMaxLength(12);
            file->edit()->setMaximumWidth(file->edit()->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 13);
            return fieldGrid(p,
                             {{QStringLiteral("Afdrukken op"), printer},
                              {QStringLiteral("Path"), folder},
                              {QStringLiteral("Bestand"), file->widget()},
                              {QStringLiteral("Van nummer"), numberBox(QStringLiteral("vandoc"), vannr, p)},
                              {QStringLiteral("Tot nummer"), numberBox(QStringLiteral("totdoc"), totnr, p)}});
        }),
        Widget([this](QWidget* p) {
            docs_ = new QTreeWidget(p);
            docs_->setObjectName(QStringLiteral("docs"));
            docs_->setColumnCount(3);
            docs_->setHeaderLabels({QStringLiteral("Nummer"), QStringLiteral("Datum"), QStringLiteral("Klant")});
            docs_->setRootIsDecorated(false);
            docs_->setMinimumSize(460, 160);
            docs_->installEventFilter(this);
            return docs_;
        }),
        Widget([this](QWidget* p) {
            auto* row = new QWidget(p);
            auto* l = new QHBoxLayout(row);
            l->setContentsMargins(0, 0, 0, 0);
            auto* add = new QPushButton(QStringLiteral("Documen&ten Toevoegen aan de lijst"), row);
            add->setObjectName(QStringLiteral("AddDocs"));
            add->setFocusPolicy(Qt::NoFocus);
            QObject::connect(add, &QPushButton::clicked, this, [this] { addDocs(); });
            auto* okButton = new QPushButton(QStringLiteral("&Ok"), row);
            okButton->setFocusPolicy(Qt::NoFocus);
            // The button takes no focus, so the last edited box may still hold text that is not
            // stored. ok() reads the members and therefore runs only after writebuffer() has
            // succeeded.
            QObject::connect(okButton, &QPushButton::clicked, this, [this] {
                if (writebuffer())
                    ok();
            });
            auto* cancel = new QPushButton(QStringLiteral("&Cancel"), row);
            cancel->setFocusPolicy(Qt::NoFocus);
            QObject::connect(cancel, &QPushButton::clicked, this, [this] { requestClose(); });
            l->addWidget(add);
            l->addStretch(1);
            l->addWidget(okButton);
            l->addWidget(cancel);
            return row;
        }),
    });
    // The first descriptions are set by hand from the starting numbers; later ones follow from
    // onChange of the boxes.
    refreshControls();
    if (auto* d = findChild<QLineEdit*>(QStringLiteral("vanoms")))
        d->setText(customerOf(vannr));
    if (auto* d = findChild<QLineEdit*>(QStringLiteral("totoms")))
        d->setText(customerOf(totnr));
    return true;
}

bool DocRangePrintForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        requestClose();
        return true;
    }
    // Delete belongs to the list only while it has the focus, so that it keeps editing text in the
    // boxes. Without a current row the index is -1, which removeDoc() ignores.
    if (key == Qt::Key_Delete && docs_ && docs_->hasFocus()) {
        removeDoc(docs_->indexOfTopLevelItem(docs_->currentItem()));
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

// Rebuilds the rows in the order of curDocs. removeDoc() uses the row index as the index into that
// vector, so the tree must not be sorted and has to be refilled after each change of the list.
void DocRangePrintForm::showList()
{
    docs_->clear();
    if (!curDocs)
        return;
    for (const Document& d : *curDocs)
        docs_->addTopLevelItem(new QTreeWidgetItem({d.nr, d.dat.toString(QStringLiteral("dd/MM/yyyy")), d.klant}));
}

// Adds the documents of the number range to the list and empties the boxes for a next range. Once
// this has run, curDocs has a value, and ok() prints from the list and no longer from the range,
// even if no document was found.
void DocRangePrintForm::addDocs()
{
    if (!curDocs)
        curDocs.emplace();
    if (documents && !vannr.isEmpty()) {
        const QString low = vannr;
        const QString high = totnr.isEmpty() ? vannr : totnr;
        data::WorkArea& a = session().select(*documents);
        data::SavedState keep(a);
        // The whole area is walked in whatever order it has, which is why a number outside the
        // range is skipped and does not end the loop. With 00000010 to 00000012 the bounds
        // themselves are included; an empty upper number means the lower one alone.
        for (a.goTop(); !a.eof(); a.skip(1)) {
            const QString nr = text::trim(a.value(doccode).text());
            if (nr < low || nr > high)
                continue;
            // Overlapping ranges may be added one after the other; a number already listed is not
            // taken twice and so is not printed twice.
            if (std::any_of(curDocs->begin(), curDocs->end(), [&](const Document& d) { return d.nr == nr; }))
                continue;
            curDocs->push_back({nr, a.value(docdat).date(), text::trim(a.value(docklant).text())});
        }
    }
    showList();
    vannr.clear();
    totnr.clear();
    refreshControls();
    for (const char* n : {"vanoms", "totoms"})
        if (auto* d = findChild<QLineEdit*>(QString::fromLatin1(n)))
            d->clear();
    focusControl(control(QStringLiteral("vandoc")));
}

void DocRangePrintForm::removeDoc(int index)
{
    if (!curDocs || index < 0 || index >= static_cast<int>(curDocs->size()))
        return;
    curDocs->erase(curDocs->begin() + index);
    showList();
}

// The first and last page to print, from the choice in the printer set-up. No first page means
// everything as 1 to 9999, whatever tot holds; van 3 with tot 0 gives 3 to 999, and van 3 with tot
// 5 gives 3 to 5.
std::pair<int, int> DocRangePrintForm::pageRange() const
{
    if (van <= 0)
        return {1, 9999};
    if (tot > 0)
        return {van, tot};
    return {van, 999};
}

// Writes one document to the chosen file, where the name decides the kind: DBF anywhere in it
// gives a table, otherwise XLS gives a sheet, otherwise it is text. Table and sheet take the raw
// rows of the current area; only the text uses the pages of the document. Each call rewrites the
// whole file from all that written_ has gathered, so documents of 3 and 2 rows leave 3 rows after
// the first call and 5 after the second.
bool DocRangePrintForm::writeFile(const report::Document& document)
{
    const QString name = prtfile.trimmed().toUpper();
    data::Area* cursor = session().current();
    const auto failed = [](const QString& target, const QString& why) {
        ui::showMessage(QStringLiteral("Error tijdens aanmaken ") + target + QStringLiteral(" : ") + why,
                        ui::MessageType::Stop);
        return false;
    };
    const bool table = name.contains(QStringLiteral("DBF"));
    const bool sheet = !table && name.contains(QStringLiteral("XLS"));
    if (table || sheet) {
        if (!cursor)
            return false;
        const QString target = path.isEmpty() ? QDir::current().filePath(name) : QDir(path).filePath(name);
        // The first document fixes the columns for the whole file. A different target starts
        // afresh, so rows gathered for one file never end up in another.
        if (!written_ || written_->file != target) {
            written_ = Written {};
            written_->file = target;
            for (int i = 0; i < cursor->table().fieldCount(); ++i) {
                written_->fields << cursor->table().field(i).name;
                written_->defs.push_back(cursor->table().field(i));
            }
        }
        // The rows of this document join those of the documents before it in this OK.
        data::SavedState keep(*cursor);
        for (cursor->goTop(); !cursor->eof(); cursor->skip(1)) {
            std::vector<Value> row;
            for (const QString& f : written_->fields) {
                // Columns are matched by name, not position, since the area of a later document
                // may be laid out differently. A column it lacks gets an empty value, which keeps
                // every row as long as the field list.
                const int i = cursor->table().fieldIndex(f);
                row.push_back(i >= 0 ? cursor->current().value(i) : Value());
            }
            written_->rows.push_back(std::move(row));
        }
        try {
            if (table) {
                std::vector<dbf::Field> fields;
                for (const data::FieldDef& f : written_->defs)
                    fields.push_back(dbfField(f));
                dbf::Writer w(target, fields);
                for (const auto& row : written_->rows)
                    w.append(row);
                w.close();
                return true;
            }
            report::Layout layout;
            layout.name = QFileInfo(target).fileName();
            layout.page.paper = QStringLiteral("custom");
            layout.page.left = layout.page.right = 0;
            // Each column takes 40 mm, with cells of 38 mm leaving a gap of 2. The page grows with
            // them: six fields make 240 mm, while five would need 200 and get the minimum of 210.
            layout.page.width = std::max(210.0, 40.0 * written_->fields.size());
            report::Band title, detail;
            title.kind = report::BandKind::Title;
            detail.kind = report::BandKind::Detail;
            title.height = detail.height = 5;
            for (int i = 0; i < written_->fields.size(); ++i) {
                report::Element head;
                head.content = written_->fields[i];
                head.x = 40.0 * i;
                head.width = 38;
                head.height = 4;
                head.label = QStringLiteral("text ") + head.content;
                title.elements.push_back(head);
                // The detail cell copies the place and size of its heading, so both stay in one
                // column; its content, the field name, then serves as the field to print.
                report::Element field = head;
                field.kind = report::ElementKind::Field;
                field.label = QStringLiteral("field ") + head.content;
                detail.elements.push_back(field);
            }
            layout.bands = {title, detail};
            report::MemoryRowSource rows(written_->fields, written_->rows);
            report::RunData data;
            data.rows = &rows;
            report::XlsxOutput out(target);
            QString error;
            if (!report::print(layout, data, out, {}, nullptr, &error))
                return failed(target, error);
            return true;
        } catch (const Error& e) {
            return failed(target, e.message());
        }
    }
    // A text of the pages, in the current folder whatever the path says.
    const QString target = QDir::current().filePath(name.isEmpty() ? QStringLiteral("Output") : name);
    if (!written_ || written_->file != target) {
        written_ = Written {};
        written_->file = target;
    }
    written_->text += textPages(document);
    // QSaveFile replaces the target only at commit(), so a failed open or a short write leaves the
    // file of the previous document in place. The size is compared with the encoded bytes, not
    // with the text.
    QSaveFile f(target);
    const QByteArray bytes = text::toCp1252(written_->text.join(QStringLiteral("\r\n\f")) + QStringLiteral("\r\n"));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return failed(target, f.errorString());
    return true;
}

// Prints the document whose rows are in the session's current area, which is why ok() calls
// afdruk() first. The layout copy is prepared in the file, then loaded, run into pages in memory
// and sent to the output. False means that this document was not delivered; ok() still goes on
// with the next.
bool DocRangePrintForm::printdoc()
{
    data::Area* cursor = session().current();
    if (!cursor)
        return false;
    const int n = copies.value_or(pcopies);
    // These three calls work on the layout file, so they must come before loadPreparedLayout()
    // reads it. Labels skip the title and closing text.
    if (!RapSetPRT(layoutCopy_, pprinter, n, plade, printheader, false, 0, {}, output == Printer))
        return false;
    if (!labels && changetitel && !RapSetTitel(layoutCopy_, titelNB))
        return false;
    if (!labels && changeslot && !RapSetSlot(layoutCopy_, slot, slotNB))
        return false;
    const auto [first, last] = pageRange();

    // Finding the last record moves the cursor, so the starting record is remembered and the
    // position set again before the run; otherwise the report would begin at the last row.
    const qint64 current = cursor->recno();
    cursor->goBottom();
    const qint64 lastRecord = cursor->recno();
    if (gotop)
        cursor->goTop();
    else
        cursor->goTo(current);

    report::Document document;
    try {
        report::Layout layout = loadPreparedLayout(layoutCopy_);
        // A summary keeps its detail bands but strips them of elements and height, so the rows
        // print nothing of their own.
        if (summary) {
            for (report::Band& b : layout.bands) {
                if (b.kind == report::BandKind::Detail) {
                    b.elements.clear();
                    b.height = 0;
                }
            }
        }
        report::AreaRowSource rows(*cursor);
        report::RunData data;
        data.rows = &rows;
        data.alias = cursor->alias();
        // The order sets the precedence: the values of the form replace general ones of the same
        // name, and the four set after them replace both.
        data.values = runValues();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            data.values.insert(it.key(), it.value());
        data.values.insert(QStringLiteral("PV_LastRec"), Value(lastRecord));
        data.values.insert(QStringLiteral("PV_Copie"), Value(1));
        data.values.insert(QStringLiteral("PnPages"), Value(0));
        data.values.insert(QStringLiteral("TotPages"), Value(0));
        report::ScriptEvaluator evaluator;
        // What the layout's expressions call may read, not write.
        const routines::ReadOnlyScope readOnly(QFileInfo(layoutCopy_).fileName());
        // The page total is known only after a complete run, so the layout runs twice. The first
        // run sees 0 in both names and only counts; the second prints with the result. The count
        // is made without the page range, so pages 3 to 4 of a report of 10 still show 10 as the
        // total.
        if (pagbereken) {
            report::PageCounter counted;
            report::Engine(&evaluator).run(layout, data, counted);
            data.values.insert(QStringLiteral("PnPages"), Value(counted.pages));
            data.values.insert(QStringLiteral("TotPages"), Value(counted.pages));
        }
        report::RunOptions options;
        // Labels ignore the chosen page range.
        options.firstPage = labels ? 1 : first;
        options.lastPage = labels ? 9999 : last;
        report::Engine(&evaluator).run(layout, data, document, options);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return false;
    }

    switch (output) {
    case Printer: {
        report::PrinterOptions o;
        o.printer = pprinter.isEmpty() ? printers().defaultPrinter() : pprinter;
        o.tray = plade;
        o.copies = n;
        QString error;
        if (!printers().print(document, o, &error)) {
            ui::showMessage(error, ui::MessageType::Warning);
            return false;
        }
        return true;
    }
    case Screen: {
        PreviewForm preview(document, this);
        preview.exec();
        return true;
    }
    case File:
        return writeFile(document);
    default:
        return false;
    }
}

// Prints everything asked for and then asks the form to close, also when a document failed; the
// result tells whether all went well. Only a failure to copy the layout leaves the form open.
bool DocRangePrintForm::ok()
{
    Busy busy(*this);
    // This OK's own copy of the layout; the dossier's layout stays as it is.
    QString failed;
    layoutCopy_ = copyLayout(layoutFileName(rapport.trimmed(), labels), tempFolder(), &failed);
    if (layoutCopy_.isEmpty()) {
        ui::showMessage(QStringLiteral("Error tijdens kopieren rapport : ") + failed, ui::MessageType::Stop);
        return false;
    }
    // Cleared here so that file output starts empty for this OK, and again after the loop so that
    // the gathered rows and pages are not kept.
    written_.reset();
    bool all = true;
    if (curDocs) {
        for (const Document& d : *curDocs)
            if (afdruk(d.nr))
                all = printdoc() && all;
        curDocs.reset();
    } else if (!vannr.isEmpty()) {
        const qint64 from = vannr.toLongLong();
        const qint64 to = totnr.isEmpty() ? from : totnr.toLongLong();
        // Without a list the range is counted through by number, without a look at the document
        // table: 8 to 10 offers 00000008, 00000009 and 00000010 to afdruk(), whose answer decides
        // which are printed.
        for (qint64 nr = from; nr <= to; ++nr)
            if (afdruk(routines::NullLead(QString::number(nr), 8)))
                all = printdoc() && all;
    }
    written_.reset();
    requestClose();
    return all;
}

// Opens the printer set-up with the present choices and takes over its answer. An empty answer
// changes nothing. After a choice copies has a value and goes before pcopies in printdoc(): with 2
// set for the workstation and 3 chosen here, 3 are printed.
void DocRangePrintForm::setupPrinter()
{
    PrinterSetupDialog dialog;
    dialog.parameters
        = {Value(rapport), Value(pprinter), Value(copies.value_or(pcopies)), Value(plade), Value(van), Value(tot)};
    if (!dialog.start())
        return;
    const Value chosen = dialog.exec();
    if (chosen.text().trimmed().isEmpty())
        return;
    pprinter = chosen.text().trimmed();
    const PrinterChoice& c = lastPrinterChoice();
    copies = c.copies;
    plade = c.lade;
    van = c.van;
    tot = c.tot;
    printerBox_->setText(pprinter);
}

// Stores the chosen folder in the platform's notation with one separator at the end; a drive root
// that already ends in one gets no second. Cancelling gives an empty name and leaves the path as
// it was.
void DocRangePrintForm::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Selecteer een directory"), path);
    if (folder.isEmpty())
        return;
    path = QDir::toNativeSeparators(folder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    refreshControls();
}

} // namespace orv::printing
