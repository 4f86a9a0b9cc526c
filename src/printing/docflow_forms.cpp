/*
 * Runs the windows in which paper kinds are named and tied to a printer and tray, and in which a
 * document code gets its flow of paper kinds. Both editors load their rows in init, let the user
 * change them in memory, and write them to the tables when OK calls store. PaperKindEditor asks
 * for names through InputBox and for printers through choose. FlowEditor keeps a row's data in the
 * roles of its list item, which FlowRowDialog edits in place. Both work on the session they are
 * given, or on the application's when that is null.
 */
#include "printing/docflow_forms.h"

#include "printing/docflow.h"
#include "printing/environment.h"
#include "printing/printers.h"
#include "printing/printform.h"
#include "schema/printing.h"
#include "session/app.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv::printing {

using schema::prtdef;

namespace {

// A new identifier of a paper kind: an underscore and nine letters and digits.
QString uniqueId()
{
    static const QString chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString id = QStringLiteral("_");
    // With the underscore this makes ten characters, the width to which the key lookups pad an
    // identifier.
    for (int i = 0; i < 9; ++i)
        id += chars[QRandomGenerator::global()->bounded(static_cast<int>(chars.size()))];
    return id;
}

// Builds the button row at the foot of a form. An empty cancel leaves OK as the only button. The
// row itself is the context of the connections, so they end when it is destroyed.
QWidget* okCancel(QWidget* parent, const std::function<void()>& ok, const std::function<void()>& cancel)
{
    auto* box = new QWidget(parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 8, 0, 0);
    l->addStretch(1);
    auto* okButton = new QPushButton(QStringLiteral("OK"), box);
    okButton->setObjectName(QStringLiteral("ok"));
    okButton->setDefault(true);
    okButton->setMinimumWidth(90);
    QObject::connect(okButton, &QPushButton::clicked, box, ok);
    l->addWidget(okButton);
    if (cancel) {
        auto* c = new QPushButton(QStringLiteral("Annuleren"), box);
        c->setObjectName(QStringLiteral("cancel"));
        c->setMinimumWidth(90);
        QObject::connect(c, &QPushButton::clicked, box, cancel);
        l->addWidget(c);
    }
    return box;
}

// The "*SYSTEEM" rows of the paper kinds in table order: identifier and name.
std::vector<std::pair<QString, QString>> paperKinds(data::DataSession& session)
{
    std::vector<std::pair<QString, QString>> out;
    auto& a = session.select(prtdef);
    data::SavedState keep(a);
    a.clearFilter();
    a.setOrder(-1);
    // Walks the whole table and keeps the rows of the system user. The stored user is padded to
    // 15, as systemUser gives it, so missing trailing spaces do not matter.
    for (a.goTop(); !a.eof(); a.skip(1))
        if (a[prtdef.prt_user].leftJustified(15) == systemUser())
            out.emplace_back(a[prtdef.prt_id], a[prtdef.prt_naam].trimmed());
    return out;
}

} // namespace

// ---------------------------------------------------------------- InputBox

InputBox::InputBox(const QString& prompt, const QString& title, const QString& text)
    : FormWindow(QStringLiteral("inputbox"))
{
    setCaption(title);
    using namespace ui::layout;
    build(Column {Widget([this, prompt, text](QWidget* parent) {
        auto* box = new QWidget(parent);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(prompt, box));
        edit = new QLineEdit(text, box);
        edit->setObjectName(QStringLiteral("answer"));
        edit->setMinimumWidth(320);
        l->addWidget(edit);
        l->addWidget(okCancel(
            box, [this] { confirm(); }, [this] { requestClose(); }));
        return box;
    })});
    // Set before the box is shown: Annuleren only closes, so this empty text is then the answer.
    result = Value(QString());
}

void InputBox::confirm()
{
    // An answer of spaces alone trims to the same empty text that cancelling gives.
    result = Value(edit->text().trimmed());
    requestClose();
}

// Esc and Enter are dealt with here and reported as handled; other keys go on to FormWindow. Esc
// empties the result, Enter does the same as OK.
bool InputBox::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (key == Qt::Key_Escape) {
        result = Value(QString());
        requestClose();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        confirm();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

// Shows the box modally and returns the trimmed answer. An empty string means cancelled, left
// blank or not started, and the callers here stop on it.
QString InputBox::ask(const QString& prompt, const QString& title, const QString& text)
{
    InputBox box(prompt, title, text);
    if (!box.start())
        return {};
    return box.exec().text();
}

// ---------------------------------------------------------------- PaperKindEditor

PaperKindEditor::PaperKindEditor(data::DataSession* session)
    : FormWindow(QStringLiteral("kivprtdef")), session_(session)
{
    setCaption(QStringLiteral("Definitie papiersoorten & fysische printers"));
}

// Inside the class, data:: still names the namespace although this method has the same name,
// because a name in front of :: is never looked up as a function.
data::DataSession& PaperKindEditor::data() const
{
    return session_ ? *session_ : session::app().data();
}

// The text shown in the list: "Brief", "P1" and 2 give "Brief op P1, lade 2"; with a blank printer
// it is "Brief (niet gedefineerd)" and the tray is left out.
QString PaperKindEditor::dspnaam(const QString& name, const QString& printer, int tray)
{
    if (printer.trimmed().isEmpty())
        return name.trimmed() + QStringLiteral(" (niet gedefineerd)");
    return name.trimmed() + QStringLiteral(" op ") + printer.trimmed() + QStringLiteral(", lade ")
        + QString::number(tray);
}

// Merges two sets of rows: the system rows say which paper kinds there are, and this workstation's
// row, if it has a printer, supplies the name, printer and tray. A kind without one keeps the
// system name, an empty printer and tray 0.
bool PaperKindEditor::init()
{
    user = machine();
    rows.clear();
    for (const auto& [id, naam] : paperKinds(data())) {
        Row r {id, naam, {}, 0, {}};
        if (const auto mine = paperKindPrinter(data(), user, id)) {
            auto& a = data().select(prtdef);
            data::SavedState keep(a);
            a.setOrder(prtdef.code);
            // paperKindPrinter gives only the printer and tray, so the row is sought again for its
            // name. user is joined without padding here, so it has to be 15 characters wide
            // already for the key to line up.
            if (a.seek(user + id.leftJustified(10), true))
                r.naam = a[prtdef.prt_naam].trimmed();
            r.printer = mine->printer;
            r.lade = mine->tray;
        }
        r.dspnaam = dspnaam(r.naam, r.printer, r.lade);
        rows.push_back(r);
    }
    using namespace ui::layout;
    build(Column {Widget([this](QWidget* parent) {
        auto* box = new QWidget(parent);
        auto* g = new QGridLayout(box);
        g->setContentsMargins(0, 0, 0, 0);
        lstPrinters = new QListWidget(box);
        lstPrinters->setObjectName(QStringLiteral("lstPrinters"));
        lstPrinters->setMinimumSize(420, 220);
        // The list spans grid rows 0 to 4. The buttons take rows 0 to 3 beside it, and the stretch
        // on row 4 absorbs spare height, so they stay together at the top.
        g->addWidget(lstPrinters, 0, 0, 5, 1);
        const std::tuple<const char*, const char*, std::function<void()>> buttons[] = {
            {"Toevoegen", "", [this] { add(); }},
            {"Verwijderen", "", [this] { removeSelected(); }},
            {"Hernoem", "", [this] { rename(); }},
            {"Toewijzen", "Toewijzen fysische printer aan papiersoort", [this] { assign(); }},
        };
        int row = 0;
        for (const auto& [text, tip, action] : buttons) {
            auto* b = new QPushButton(QString::fromUtf8(text), box);
            // The object name is the button text in lower case, such as "toevoegen", so changing
            // the text changes the name too.
            b->setObjectName(QString::fromUtf8(text).toLower());
            b->setToolTip(QString::fromUtf8(tip));
            QObject::connect(b, &QPushButton::clicked, box, action);
            g->addWidget(b, row++, 1);
        }
        g->setRowStretch(4, 1);
        g->addWidget(okCancel(
                         box, [this] { store(); }, [this] { requestClose(); }),
                     5, 0, 1, 2);
        return box;
    })});
    // lstPrinters is created while the form is built, so filling it has to come after build.
    fill();
    return true;
}

void PaperKindEditor::fill()
{
    // Read before clear, which loses the current row.
    const int at = lstPrinters->currentRow();
    lstPrinters->clear();
    for (const Row& r : rows)
        lstPrinters->addItem(r.dspnaam);
    // Keeps the choice at the same row number or the nearest one: after removing the last of three
    // rows, 2 becomes 1, and without a choice -1 becomes 0. The test is needed because std::clamp
    // may not get an upper bound below the lower one.
    if (!rows.empty())
        lstPrinters->setCurrentRow(std::clamp(at, 0, static_cast<int>(rows.size()) - 1));
}

// Asks for a printer and then shows its page setup. The tray is the DEFAULTSOURCE number from the
// environment text, or the printer's default tray when there is no such number. nullopt means that
// no printer was chosen, and the callers then leave their rows as they were.
std::optional<std::pair<QString, int>> PaperKindEditor::choose()
{
    auto& p = printers();
    const auto chosen = p.choosePrinter(this, p.current);
    if (!chosen)
        return std::nullopt;
    // Takes effect at once, not when the editor stores: the next call hands this printer to
    // choosePrinter, even if the editor was cancelled in between.
    p.current = *chosen;
    QString environment;
    p.pageSetup(this, *chosen, environment);
    return std::pair {*chosen,
                      settingNumber(environment, QStringLiteral("DEFAULTSOURCE")).value_or(p.defaultTray(*chosen))};
}

void PaperKindEditor::add()
{
    const QString name = InputBox::ask(QStringLiteral("Geef de naam voor de printer & papierbak"),
                                       QStringLiteral("Toevoegen printer & papierlade"));
    if (name.isEmpty())
        return;
    const auto chosen = choose();
    if (!chosen)
        return;
    // The empty identifier marks the kind as new; store gives it one and then writes its rows.
    rows.push_back({{}, name, chosen->first, chosen->second, dspnaam(name, chosen->first, chosen->second)});
    fill();
    // fill holds on to the old choice, so the new row is chosen after it.
    lstPrinters->setCurrentRow(static_cast<int>(rows.size()) - 1);
}

void PaperKindEditor::removeSelected()
{
    // The list shows rows in the same order, so the row number is also the index into rows. It is
    // -1 when nothing is chosen.
    const int i = lstPrinters->currentRow();
    if (i < 0 || i >= static_cast<int>(rows.size()))
        return;
    rows.erase(rows.begin() + i);
    fill();
}

void PaperKindEditor::rename()
{
    const int i = lstPrinters->currentRow();
    if (i < 0 || i >= static_cast<int>(rows.size()))
        return;
    Row& r = rows[static_cast<size_t>(i)];
    // The box opens with the present name, and an empty answer leaves the row unchanged.
    const QString name = InputBox::ask(QStringLiteral("Geef de naam voor de printer & papierbak"),
                                       QStringLiteral("Toevoegen printer & papierlade"), r.naam);
    if (name.isEmpty())
        return;
    r.naam = name;
    // The list shows dspnaam and nothing else, so it has to be made again after a change of name,
    // printer or tray.
    r.dspnaam = dspnaam(r.naam, r.printer, r.lade);
    fill();
}

void PaperKindEditor::assign()
{
    const int i = lstPrinters->currentRow();
    if (i < 0 || i >= static_cast<int>(rows.size()))
        return;
    // The row is touched only after choose has returned a printer, so breaking off there keeps the
    // old printer and tray.
    const auto chosen = choose();
    if (!chosen)
        return;
    Row& r = rows[static_cast<size_t>(i)];
    r.printer = chosen->first;
    r.lade = chosen->second;
    r.dspnaam = dspnaam(r.naam, r.printer, r.lade);
    fill();
}

// Writes the rows in one transaction. A new kind gets two rows, one for this workstation and one
// for the system user. A known kind has its name updated in the system row. Its workstation row is
// updated when there is one, and otherwise added only if a printer has been assigned, so a kind
// still without a printer gets no row for this workstation.
void PaperKindEditor::store()
{
    auto& a = data().select(prtdef);
    data::SavedState keep(a);
    a.setOrder(prtdef.code);
    const auto record = [&](const QString& who, const Row& r, bool system) {
        data::Record rec(prtdef);
        rec.set(prtdef.prt_user, who);
        rec.set(prtdef.prt_id, r.id);
        rec.set(prtdef.prt_naam, r.naam);
        // Printer and tray belong to a workstation, so the system row is written with an empty
        // printer and tray 0.
        rec.set(prtdef.prt_printer, system ? QString() : r.printer);
        rec.set(prtdef.prt_lade, system ? 0 : r.lade);
        rec.set(prtdef.prt_dspnaam, r.dspnaam);
        return rec;
    };
    data::Transaction t(data().database());
    for (Row& r : rows) {
        if (r.id.isEmpty()) {
            // Has to come before both record calls, which copy the identifier into the two rows
            // and so tie them together.
            r.id = uniqueId();
            a.appendRecord(record(user, r, false));
            a.appendRecord(record(systemUser(), r, true));
            continue;
        }
        if (a.seek(systemUser() + r.id.leftJustified(10), true)) {
            a.set(prtdef.prt_naam, r.naam);
            a.commit();
        }
        if (a.seek(user + r.id.leftJustified(10), true)) {
            a.set(prtdef.prt_naam, r.naam);
            a.set(prtdef.prt_printer, r.printer);
            a.set(prtdef.prt_lade, r.lade);
            a.set(prtdef.prt_dspnaam, r.dspnaam);
            a.commit();
        } else if (!r.printer.trimmed().isEmpty()) {
            a.appendRecord(record(user, r, false));
        }
    }
    t.commit();
    requestClose();
}

// ---------------------------------------------------------------- FlowEditor

FlowEditor::FlowEditor(QString code, data::DataSession* session)
    : FormWindow(QStringLiteral("kivprinterdocsetup")), printCode(std::move(code)), session_(session)
{
    setCaption(QStringLiteral("Instelling documentstroom document"));
}

data::DataSession& FlowEditor::data() const
{
    return session_ ? *session_ : session::app().data();
}

// "Brief" with 2 copies gives "Brief (2 copies, hoofd)" with the header flag and "Brief (2
// copies)" without it.
QString FlowEditor::listText(const QString& name, int copies, bool header)
{
    return name + QStringLiteral(" (%1 copies").arg(copies)
        + (header ? QStringLiteral(", hoofd)") : QStringLiteral(")"));
}

bool FlowEditor::init()
{
    // A code given to the constructor replaces the form's parameters, so either way the code is
    // read from parameter 0 and gets trimmed and put in upper case.
    if (!printCode.isEmpty())
        parameters = {Value(printCode)};
    printCode = parameter(0).text().trimmed().toUpper();
    using namespace ui::layout;
    build(Column {Widget([this](QWidget* parent) {
        auto* box = new QWidget(parent);
        auto* g = new QGridLayout(box);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Gedefineerde papiersoorten"), box), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Document afdrukken op papiersoort"), box), 0, 2);
        lstSystemPrinters = new QListWidget(box);
        lstSystemPrinters->setObjectName(QStringLiteral("lstSystemPrinters"));
        lstSystemPrinters->setMinimumSize(240, 220);
        lstDocumentPrinters = new QListWidget(box);
        lstDocumentPrinters->setObjectName(QStringLiteral("lstDocumentPrinters"));
        lstDocumentPrinters->setMinimumSize(280, 220);
        // Dragging a row changes the flow's order: store reads the items from top to bottom and
        // storeFlow numbers them from 1.
        lstDocumentPrinters->setDragDropMode(QAbstractItemView::InternalMove);
        QObject::connect(lstDocumentPrinters, &QListWidget::itemDoubleClicked, box,
                         [this](QListWidgetItem* item) { editRow(item); });
        g->addWidget(lstSystemPrinters, 1, 0, 4, 1);
        g->addWidget(lstDocumentPrinters, 1, 2, 4, 1);
        auto* add = new QPushButton(QStringLiteral(">>"), box);
        add->setObjectName(QStringLiteral("add"));
        auto* remove = new QPushButton(QStringLiteral("<<"), box);
        remove->setObjectName(QStringLiteral("remove"));
        QObject::connect(add, &QPushButton::clicked, box, [this] { addSelected(); });
        QObject::connect(remove, &QPushButton::clicked, box, [this] { removeSelected(); });
        g->addWidget(add, 2, 1);
        g->addWidget(remove, 3, 1);
        g->setRowStretch(4, 1);
        g->addWidget(okCancel(
                         box, [this] { store(); }, [this] { requestClose(); }),
                     5, 0, 1, 3);
        return box;
    })});

    // Names by identifier, used below to label the flow rows and to tell which kinds still exist.
    QHash<QString, QString> names;
    for (const auto& [id, naam] : paperKinds(data())) {
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(naam, lstSystemPrinters);
        item->setData(IdRole, id);
        names.insert(id, naam);
    }
    if (lstSystemPrinters->count() > 0)
        lstSystemPrinters->setCurrentRow(0);
    // The name stored in the flow row is not used; the label is made from the kind's present
    // system name. A row whose kind is gone shows " (verwijderd!)" but keeps its identifier,
    // copies and flag, so store writes it back.
    for (const FlowRow& r : loadFlow(data(), printCode)) {
        const bool known = names.contains(r.id);
        auto* item = new QListWidgetItem(known ? listText(names.value(r.id), r.copies, r.printheader)
                                               : QStringLiteral(" (verwijderd!)"),
                                         lstDocumentPrinters);
        item->setData(IdRole, r.id);
        // Held as text, and the readers convert it with toString().toInt(), so text that is not a
        // number would count as 0.
        item->setData(CopiesRole, QString::number(r.copies));
        item->setData(HeaderRole, r.printheader);
        item->setData(NameRole, names.value(r.id));
    }
    return true;
}

// Puts the chosen kind at the end of the flow with 1 copy and no header, then opens the dialog on
// it. The row is in the list by then, so closing the dialog without Ok keeps it with these values.
// The same kind may be added more than once.
void FlowEditor::addSelected()
{
    QListWidgetItem* kind = lstSystemPrinters->currentItem();
    if (!kind)
        return;
    auto* item = new QListWidgetItem(kind->text(), lstDocumentPrinters);
    item->setData(IdRole, kind->data(IdRole));
    item->setData(CopiesRole, QStringLiteral("1"));
    item->setData(HeaderRole, false);
    // The bare name is kept apart from the label, so the dialog can rebuild the label without
    // adding one suffix after another.
    item->setData(NameRole, kind->text());
    lstDocumentPrinters->setCurrentItem(item);
    FlowRowDialog dialog(item, true);
    if (dialog.start())
        dialog.exec();
}

void FlowEditor::removeSelected()
{
    // takeItem hands ownership back to the caller, so the item has to be deleted here.
    if (QListWidgetItem* item = lstDocumentPrinters->currentItem())
        delete lstDocumentPrinters->takeItem(lstDocumentPrinters->row(item));
}

void FlowEditor::editRow(QListWidgetItem* item)
{
    if (!item)
        return;
    FlowRowDialog dialog(item, false);
    if (dialog.start())
        dialog.exec();
}

// Rebuilds the flow from the items and replaces the stored one. The label, including its copies
// suffix, is saved as the row's name. An empty list leaves the code without a flow.
void FlowEditor::store()
{
    std::vector<FlowRow> rows;
    for (int i = 0; i < lstDocumentPrinters->count(); ++i) {
        const QListWidgetItem* item = lstDocumentPrinters->item(i);
        rows.push_back({item->data(IdRole).toString(), item->data(CopiesRole).toString().toInt(),
                        item->data(HeaderRole).toBool(), item->text()});
    }
    storeFlow(data(), printCode, rows);
    requestClose();
}

// ---------------------------------------------------------------- FlowRowDialog

FlowRowDialog::FlowRowDialog(QListWidgetItem* item, bool isNew)
    : FormWindow(QStringLiteral("kivprinterdocinstel")), item_(item), new_(isNew)
{
    setCaption(QStringLiteral("Instellingen afdruk"));
}

// For an existing row the fields start from the item's roles; for a new one they keep their
// initial values. item_ belongs to the list and has to stay there while the dialog is open.
bool FlowRowDialog::init()
{
    if (!new_) {
        copies = item_->data(FlowEditor::CopiesRole).toString().toInt();
        printheader = item_->data(FlowEditor::HeaderRole).toBool();
    }
    using namespace ui::layout;
    build(Column {Widget([this](QWidget* parent) {
        auto* box = new QWidget(parent);
        auto* f = new QFormLayout(box);
        f->setContentsMargins(0, 0, 0, 0);
        copiesBox = new QSpinBox(box);
        copiesBox->setObjectName(QStringLiteral("copies"));
        // Set before the value, because a spin box limits setValue to its range and starts out
        // with 0 to 99: 150 copies would become 99. With 0 copies, spreadCopies gives the row
        // nothing.
        copiesBox->setRange(0, 9999);
        copiesBox->setValue(copies);
        f->addRow(QStringLiteral("Aantal copies"), copiesBox);
        headerBox = new QCheckBox(QStringLiteral("Afdruk van hoofdgegevens"), box);
        headerBox->setObjectName(QStringLiteral("printheader"));
        headerBox->setChecked(printheader);
        f->addRow(headerBox);
        auto* ok = new QPushButton(QStringLiteral("&Ok"), box);
        ok->setObjectName(QStringLiteral("ok"));
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, box, [this] { confirm(); });
        f->addRow(ok);
        return box;
    })});
    return true;
}

// Writes the choices back to the item; closing the dialog any other way leaves the row as it was.
// The table is not changed until FlowEditor::store runs.
void FlowRowDialog::confirm()
{
    copies = copiesBox->value();
    printheader = headerBox->isChecked();
    item_->setData(FlowEditor::CopiesRole, QString::number(copies));
    item_->setData(FlowEditor::HeaderRole, printheader);
    item_->setText(FlowEditor::listText(item_->data(FlowEditor::NameRole).toString(), copies, printheader));
    requestClose();
}

} // namespace orv::printing
