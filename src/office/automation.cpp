/*
 * Keeps two lists for each combination of form and list number: variables with their expression,
 * type and length in autoexp, and document files in autodocs. The free functions read and write
 * the rows, and the two dialogs work on copies in memory. AutomationVariables loads its lines in
 * init(), edits them through bindings that follow the selected line, and writes them back together
 * in accept(). AutomationDocuments shows file names and gets new ones through askDefinition(). In
 * both, current_ is the selected row, or -1 when the list is empty, and showLines() has to follow
 * each change to the list.
 */
#include "office/automation.h"

#include "office/dialogs.h"
#include "office/letterform.h"
#include "platform/data/area.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/ui/choices.h"
#include "routines/files.h"
#include "schema/letters.h"
#include "session/app.h"

#include <QDir>
#include <QListWidget>

namespace orv::office {

using namespace ui::layout;
using schema::autodocs;
using schema::autoexp;

namespace {

// Describes the fields behind the controls of both dialogs, with their widths and captions. It is
// not opened as a table here: the values themselves come from the functions given to the bindings.
struct VariableValues : data::TableDef {
    VariableValues() : TableDef("kivautoexp_values", "Automation variables") { }
    data::TextField lijn = text("lijn", 50, "Variabelen");
    data::TextField var = text("var", 50, "Variabele");
    data::TextField expr = text("expr", 100, "Expressie");
    data::TextField type = text("type", 1, "Type");
    data::NumField len = number("len", 3, 0, "Lengte");
    data::NumField dec = number("dec", 1, 0, ".");
    data::TextField doc = text("doc", 50, "Documenten");
};

const VariableValues& values()
{
    // Built at first use and then shared. The bind() methods recognise its fields by the address
    // of this object, so a second instance would not be recognised.
    static const VariableValues v;
    return v;
}

bool sameForm(const data::Record& r, const data::TextField& f, const QString& form)
{
    // Both sides are trimmed, so a blank-padded field equals the plain name; upper and lower case
    // still differ.
    return r[f].trimmed() == form.trimmed();
}

// The line buttons take the focus only from a mouse click: their keys are Ctrl+PgUp and Ctrl+Del.
ui::ControlSpec lineButton(const char* caption, const char* tip, std::function<void()> run)
{
    // The tip is captured as a QString of its own, so the configure step does not depend on the
    // caller's pointer.
    return ui::button(QString::fromUtf8(caption), std::move(run))
        .editWhen(ui::EditWhen::Always)
        .configure([t = QString::fromUtf8(tip)](ui::Control& c) {
            c.widget()->setToolTip(t);
            c.widget()->setFocusPolicy(Qt::ClickFocus);
        });
}

} // namespace

// Reads the whole table from top to end and keeps the rows where both form and list number match.
// The result has the order of that scan; without a match it is empty.
std::vector<AutomationVariable> loadAutomationVariables(data::DataSession& s, const QString& form, int list)
{
    std::vector<AutomationVariable> out;
    auto& a = s.open(autoexp, QStringLiteral("_autoexp_load"));
    a.setOrder(-1);
    for (a.goTop(); !a.eof(); a.skip()) {
        const data::Record& r = a.current();
        if (!sameForm(r, autoexp.ae_form, form) || r[autoexp.ae_listnr].toInt() != list)
            continue;
        // Copies into plain strings and ints, so the lines remain usable after the area is closed.
        out.push_back({r[autoexp.ae_var].trimmed(), r[autoexp.ae_expr].trimmed(), r[autoexp.ae_type].trimmed(),
                       static_cast<int>(r[autoexp.ae_len].toInt()), static_cast<int>(r[autoexp.ae_dec].toInt())});
    }
    s.close(QStringLiteral("_autoexp_load"));
    return out;
}

// Replaces the list as a whole and does not match old lines with new ones: the rows of this form
// and list go first, then the lines are appended in their order. Other lists are not touched, and
// an empty vector simply clears this one.
void saveAutomationVariables(data::DataSession& s, const QString& form, int list,
                             const std::vector<AutomationVariable>& lines)
{
    // Opened before the first removal and committed after the last append, so both belong to one
    // transaction.
    data::Transaction tx(s.database());
    auto& a = s.open(autoexp, QStringLiteral("_autoexp_save"));
    a.setOrder(-1);
    // The scan goes on after a removal, so it relies on skip() moving correctly from a row that
    // has just been removed.
    for (a.goTop(); !a.eof(); a.skip())
        if (sameForm(a.current(), autoexp.ae_form, form) && a.current()[autoexp.ae_listnr].toInt() == list)
            a.remove();
    for (const AutomationVariable& l : lines) {
        data::Record r(autoexp);
        r.set(autoexp.ae_form, form.trimmed());
        r.set(autoexp.ae_listnr, Decimal(list));
        // The name is brought to one form whatever the caller passes: " naam " is stored as
        // "NAAM". The type gets the same treatment, while the expression keeps its case.
        r.set(autoexp.ae_var, l.var.trimmed().toUpper());
        r.set(autoexp.ae_expr, l.expr.trimmed());
        r.set(autoexp.ae_type, l.type.trimmed().toUpper());
        r.set(autoexp.ae_len, Decimal(l.len));
        r.set(autoexp.ae_dec, Decimal(l.dec));
        a.appendRecord(r);
    }
    s.close(QStringLiteral("_autoexp_save"));
    tx.commit();
}

QStringList automationDocuments(data::DataSession& s, const QString& form, int list)
{
    QStringList out;
    auto& a = s.open(autodocs, QStringLiteral("_autodocs_list"));
    a.setOrder(-1);
    // Same scan as for the variables, but only the trimmed file name of each match is kept. A
    // matching row with a blank name still gives an entry.
    for (a.goTop(); !a.eof(); a.skip())
        if (sameForm(a.current(), autodocs.ad_form, form) && a.current()[autodocs.ad_listnr].toInt() == list)
            out.append(a.current()[autodocs.ad_file].trimmed());
    s.close(QStringLiteral("_autodocs_list"));
    return out;
}

// --- the variables editor ---

AutomationVariables::AutomationVariables() : Dialog(QStringLiteral("kivautoexp"))
{
    setCaption(QStringLiteral("Automation variables"));
    const VariableValues& v = values();
    // Asked by each of the five edit controls, so that nothing can be typed while there is no line
    // to hold it.
    auto onLine = [this] { return current_ >= 0; };
    build(Column {
        Row {
            ui::listBox(v.lijn, ui::RowSource::values({}), 12)
                .name(QStringLiteral("lstVariabelen"))
                .editWhen(ui::EditWhen::Always)
                .into(&names_),
            Column {
                Form {
                    {"Variabele", ui::text(v.var).upper().editWhen(ui::EditWhen::Always).editOnlyIf(onLine)},
                    {"Expressie", ui::memo(v.expr, 3).editWhen(ui::EditWhen::Always).editOnlyIf(onLine)},
                    {"Type",
                     ui::combo(v.type,
                               {{QStringLiteral("Character"), Value(QStringLiteral("C"))},
                                {QStringLiteral("Numeric"), Value(QStringLiteral("N"))},
                                {QStringLiteral("Date"), Value(QStringLiteral("D"))},
                                {QStringLiteral("Memo"), Value(QStringLiteral("M"))}})
                         .editWhen(ui::EditWhen::Always)
                         .editOnlyIf(onLine)},
                    {"Lengte",
                     Row {
                         ui::spinner(v.len, Decimal(0), Decimal(999)).editWhen(ui::EditWhen::Always).editOnlyIf(onLine),
                         ui::spinner(v.dec, Decimal(0), Decimal(9)).editWhen(ui::EditWhen::Always).editOnlyIf(onLine)}},
                },
                Row {
                    lineButton("Nieuwe lijn", "Nieuw lijn toevoegen (CTRL - PgUp)", [this] { newLine(); }),
                    lineButton("Schrap lijn", "Schrap deze lijn (CTRL - DEL)", [this] { deleteLine(); }),
                },
            },
        },
        okCancel(),
    });
    // Connected after build(), because that is what fills names_.
    QObject::connect(names_->list(), &QListWidget::currentRowChanged, names_->list(), [this](int row) {
        // writebuffer() runs while current_ still points to the old line, so pending text ends up
        // in the line it was typed for. Row -1, which the list reports when nothing is selected,
        // and the row already current are passed over.
        if (row >= 0 && row != current_ && writebuffer()) {
            current_ = row;
            refreshControls();
        }
    });
}

bool AutomationVariables::init()
{
    if (!session::app().hasDatabase())
        return false;
    form_ = parameter(0).text().trimmed();
    list_ = static_cast<int>(parameter(1).number().toInt());
    // This session serves only the loading. From here on the dialog works on lines_, and accept()
    // opens a session of its own.
    data::DataSession s(session::app().databasePtr());
    lines_ = loadAutomationVariables(s, form_, list_);
    current_ = lines_.empty() ? -1 : 0;
    showLines();
    return true;
}

void AutomationVariables::showLines()
{
    std::vector<ui::RowSource::Item> items;
    // Each item has its index as value and not its name, so two lines with the same name, or
    // several new ones, remain distinct. The last binding in bind() returns the same index text.
    for (size_t i = 0; i < lines_.size(); ++i)
        items.push_back(
            {lines_[i].var.isEmpty() ? QStringLiteral("(nieuw)") : lines_[i].var, Value(QString::number(i))});
    names_->source() = ui::RowSource::values(std::move(items));
    names_->requeryList();
    // The row is set from current_ here and not chosen by the user, so the list's signals are held
    // back until the end of this method.
    const QSignalBlocker block(names_->list());
    names_->list()->setCurrentRow(current_);
    refreshControls();
}

// Gives each control functions that look up the current line at the moment they are called. One
// binding therefore serves whichever line is selected, and a refresh is enough after a change of
// line.
std::unique_ptr<ui::Binding> AutomationVariables::bind(const ui::FieldRef& field)
{
    const VariableValues& v = values();
    if (field.table != &v)
        return Dialog::bind(field);
    const int i = field.index;
    // The pointer is for immediate use only: adding or erasing a line can move the elements of
    // lines_. Outside the range, as with -1, it is null.
    auto line = [this]() -> AutomationVariable* {
        return current_ >= 0 && current_ < static_cast<int>(lines_.size()) ? &lines_[static_cast<size_t>(current_)]
                                                                           : nullptr;
    };
    auto make = [&](std::function<Value(const AutomationVariable&)> get,
                    std::function<void(AutomationVariable&, const Value&)> set) {
        // The functions copy line, get and set because they outlive this call; v may stay a
        // reference, as it is static. Without a line, reading gives the field's blank value and
        // writing does nothing.
        return std::make_unique<ui::FunctionBinding>(
            [line, get, i, &v] { return line() ? get(*line()) : v.field(i).blank(); },
            [this, line, set](const Value& x) {
                if (AutomationVariable* l = line()) {
                    set(*l, x);
                    // A write may have changed the name, so the list is built again to show it.
                    showLines();
                }
            },
            &v.field(i));
    };
    if (i == v.var.index)
        return make([](const AutomationVariable& l) { return Value(l.var); },
                    [](AutomationVariable& l, const Value& x) { l.var = x.text().trimmed().toUpper(); });
    // The expression is edited in a memo, and the cut at 100 characters keeps it within the width
    // declared for expr.
    if (i == v.expr.index)
        return make([](const AutomationVariable& l) { return Value(l.expr); },
                    [](AutomationVariable& l, const Value& x) { l.expr = x.text().left(100); });
    if (i == v.type.index)
        return make([](const AutomationVariable& l) { return Value(l.type); },
                    [](AutomationVariable& l, const Value& x) { l.type = x.text(); });
    if (i == v.len.index)
        return make([](const AutomationVariable& l) { return Value(Decimal(l.len)); },
                    [](AutomationVariable& l, const Value& x) { l.len = static_cast<int>(x.number().toInt()); });
    if (i == v.dec.index)
        return make([](const AutomationVariable& l) { return Value(Decimal(l.dec)); },
                    [](AutomationVariable& l, const Value& x) { l.dec = static_cast<int>(x.number().toInt()); });
    // Left for the list box: it reads the index of the selected line, and writing does nothing
    // because the selection arrives through the row signal.
    return std::make_unique<ui::FunctionBinding>([this] { return Value(QString::number(current_)); },
                                                 [](const Value&) {}, &v.field(i));
}

void AutomationVariables::newLine()
{
    // Has to come before current_ moves, or text still being typed for the old line would be
    // written into the new one.
    if (!writebuffer())
        return;
    // The new line has no name yet, so showLines() lists it as "(nieuw)". It exists only in memory
    // until accept().
    lines_.push_back({});
    current_ = static_cast<int>(lines_.size()) - 1;
    showLines();
    focusControl(control(QStringLiteral("var")));
}

void AutomationVariables::deleteLine()
{
    if (current_ < 0 || current_ >= static_cast<int>(lines_.size()))
        return;
    lines_.erase(lines_.begin() + current_);
    // With three lines, deleting index 2 moves to 1, and deleting index 0 stays at 0, now the
    // former second line. Deleting the only line gives -1, the state for an empty list.
    current_ = std::min(current_, static_cast<int>(lines_.size()) - 1);
    showLines();
}

bool AutomationVariables::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // The modifiers have to be exactly Ctrl: with Shift added, the key goes to the base class.
    if (mods == Qt::ControlModifier && key == Qt::Key_PageUp) {
        newLine();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Delete) {
        deleteLine();
        return true;
    }
    return Dialog::handleKey(key, mods);
}

void AutomationVariables::accept()
{
    // A refused value keeps the dialog open with nothing saved. This method is the only place
    // where the dialog writes its lines to the table.
    if (!writebuffer())
        return;
    data::DataSession s(session::app().databasePtr());
    saveAutomationVariables(s, form_, list_, lines_);
    requestClose();
}

// --- the report list ---

AutomationDocuments::AutomationDocuments() : Dialog(QStringLiteral("kivautodocs"))
{
    setCaption(QStringLiteral("Definitie Word rapporten"));
    const VariableValues& v = values();
    build(Column {
        ui::listBox(v.doc, ui::RowSource::values({}), 12)
            .name(QStringLiteral("docs"))
            .editWhen(ui::EditWhen::Always)
            .into(&list_box_)
            .configure([](ui::Control& c) { c.widget()->setMinimumWidth(360); }),
        Row {
            lineButton("Nieuwe lijn", "Nieuw lijn toevoegen (CTRL - PgUp)", [this] { newLine(); }),
            lineButton("Schrap lijn", "Schrap deze lijn (CTRL - DEL)", [this] { deleteLine(); }),
            Stretch(),
            ui::button(QStringLiteral("Afsluiten"), [this] { requestClose(); }).editWhen(ui::EditWhen::Always),
        },
    });
    // The row is taken over as it comes, including -1. No pending input has to be written first,
    // because the documents are selected here and not edited.
    QObject::connect(list_box_->list(), &QListWidget::currentRowChanged, list_box_->list(),
                     [this](int row) { current_ = row; });
}

bool AutomationDocuments::init()
{
    if (!session::app().hasDatabase())
        return false;
    form_ = parameter(0).text().trimmed();
    list_ = static_cast<int>(parameter(1).number().toInt());
    data::DataSession s(session::app().databasePtr());
    docs_ = automationDocuments(s, form_, list_);
    // The first document is selected, or none when the list is empty.
    current_ = docs_.isEmpty() ? -1 : 0;
    showLines();
    return true;
}

void AutomationDocuments::showLines()
{
    // The file name serves as both text and value, in agreement with what bind() returns for the
    // selected row.
    std::vector<ui::RowSource::Item> items;
    for (const QString& d : docs_)
        items.push_back({d, Value(d)});
    list_box_->source() = ui::RowSource::values(std::move(items));
    list_box_->requeryList();
    const QSignalBlocker block(list_box_->list());
    list_box_->list()->setCurrentRow(current_);
}

std::unique_ptr<ui::Binding> AutomationDocuments::bind(const ui::FieldRef& field)
{
    const VariableValues& v = values();
    if (field.table != &v)
        return Dialog::bind(field);
    // Any field of values() gives the selected file name, or an empty text without a selection.
    // Writes are ignored, as the list box only shows and selects.
    return std::make_unique<ui::FunctionBinding>(
        [this] { return Value(current_ >= 0 && current_ < docs_.size() ? docs_[current_] : QString()); },
        [](const Value&) {}, &v.field(field.index));
}

void AutomationDocuments::newLine()
{
    // Carries a fresh unique code, the form and the list number into the definition dialog, so the
    // answer already belongs to this list.
    data::Record blank(autodocs);
    blank.set(autodocs.ad_code, routines::UniqueFileName(QStringLiteral("_")).toUpper());
    blank.set(autodocs.ad_form, form_);
    blank.set(autodocs.ad_listnr, Decimal(list_));
    blank.set(autodocs.ad_volgtype, Decimal(1));
    const session::App& a = session::app();
    // For a form "klant" this gives "Word/klant" under the program folder, with progdir() taking
    // its place when none is set. The templates are looked for in "@templates" below it.
    const QString word
        = QDir(a.programFolder.isEmpty() ? a.progdir() : a.programFolder).filePath(QStringLiteral("Word/") + form_);
    const auto answer = askDefinition(word + QStringLiteral("/@templates"), QString(), {}, blank, word);
    // No answer, or one without a file name, leaves the list and the selection as they were.
    if (!answer || answer->record[autodocs.ad_file].trimmed().isEmpty())
        return;
    docs_.append(answer->record[autodocs.ad_file].trimmed());
    // The new name is at the end, so the selection goes to the last row: with two documents
    // present, the third gets index 2.
    current_ = static_cast<int>(docs_.size()) - 1;
    showLines();
}

void AutomationDocuments::deleteLine()
{
    if (current_ < 0 || current_ >= docs_.size())
        return;
    docs_.removeAt(current_);
    // The selection stays at the same index, or moves up when the last one went: with two
    // documents, deleting index 1 leaves 0, and deleting the remaining one leaves -1.
    current_ = std::min(current_, static_cast<int>(docs_.size()) - 1);
    showLines();
}

bool AutomationDocuments::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // The same keys as in the variables editor, again only with Ctrl alone; everything else goes
    // to the base class.
    if (mods == Qt::ControlModifier && key == Qt::Key_PageUp) {
        newLine();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Delete) {
        deleteLine();
        return true;
    }
    return Dialog::handleKey(key, mods);
}

} // namespace orv::office
