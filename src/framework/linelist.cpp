/*
 * Shows the line table as rows of a QListWidget and keeps the list, the table's cursor and the
 * line controls in step. Each row carries its record number, which leads from a current or marked
 * row back to its line. A move in the list goes through rowChanged(), which moves the cursor and
 * refreshes the controls; the controller's refreshView hook goes the other way and rebuilds the
 * list. The rebuilding_ flag keeps that second path from setting off the first. The widget exists
 * only once the factory given in layout() has run, hence the checks on list_.
 */
#include "framework/linelist.h"

#include "framework/clipboard.h"
#include "framework/dataform.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/script/data_context.h"
#include "platform/script/script.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"

#include <QListWidget>

namespace orv::framework {

namespace {

// The list as a control of the form: it has its place in the focus order and is entered by Tab.
class ListControl final : public ui::Control {
public:
    ListControl(ui::FormWindow& form, QString name, QListWidget* list)
        : Control(form, std::move(name), std::make_unique<ui::ValueBinding>())
    {
        // The lines can be read in every state; what changes them asks for the record being edited.
        editState = 0;
        setWidget(list);
    }
    [[nodiscard]] std::optional<Value> displayed() const override { return Value(); }
    void display(const Value&) override { }

protected:
    void applyEditable(bool) override { }
    [[nodiscard]] QString checkDisplayed() const override { return {}; }
};

// A command on one line: the line's fields are variables of their own name, read and written in the line.
class LineContext final : public script::DataContext {
public:
    LineContext(data::DataSession& s, data::Cursor& lines) : DataContext(s), lines_(lines) { }
    std::optional<Value> variable(const QString& name) override
    {
        // A field of the line hides a variable of the same name in the base context; other names
        // fall through to it.
        if (const int f = lines_.table().fieldIndex(name); f >= 0)
            return lines_.value(f);
        return DataContext::variable(name);
    }
    void setVariable(const QString& name, const Value& value) override
    {
        if (const int f = lines_.table().fieldIndex(name); f >= 0)
            lines_.setValue(f, value);
        else
            DataContext::setVariable(name, value);
    }

private:
    // Held by reference, so the variables follow the cursor to whichever line it stands on.
    data::Cursor& lines_;
};

} // namespace

LineList::LineList(DataForm& form, const data::TableDef& basefile, const QString& name)
    : LineDetail(form, basefile, name)
{
    allownew = allowinsert = allowdelete = allowup = allowdown = true;
    lines_.formName = form.name();
    lines_.pushActive = [this] { return form_->writebuffer(); };
    lines_.focusFirstInput = [this] { focusFirstInput(); };
    // The rows come first, then the controls, so both show the line the cursor is on when the
    // controller calls.
    lines_.refreshView = [this] {
        rebuild();
        refreshLine();
    };
    lines_.stockQuestion = [this] { return form_->voorraadDelUpd; };
}

LineList::~LineList()
{
    // The list goes first: it shows the line table this block owns. The form around it is already partly
    // gone, so the row that changes as the list goes no longer reaches the form's hooks.
    if (list_)
        QObject::disconnect(list_, &QListWidget::currentRowChanged, nullptr, nullptr);
    // The QPointer is null if the widget has already gone with its parent, and deleting null does
    // nothing.
    delete list_.data();
}

ui::layout::Node LineList::layout(const ui::layout::Node& lineControls)
{
    using namespace ui::layout;
    ui::ControlSpec spec(ui::ControlSpec::Kind::Custom, ui::FieldRef());
    spec.name(name_ + QStringLiteral("_list"));
    // Runs when the control is made, not when layout() is called. The caller gets ownership of the
    // control; listControl_ only points to it.
    spec.factory([this](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& s) {
        list_ = new QListWidget(parent);
        list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list_->setUniformItemSizes(true);
        // With a font height of 16 and listRows at 8 this gives (16 + 4) * 8 + 6 = 166 pixels. A
        // later change of listRows has no effect on a list already made.
        list_->setMinimumHeight((list_->fontMetrics().height() + 4) * listRows + 6);
        list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 50);
        QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int) { rowChanged(); });
        auto c = std::make_unique<ListControl>(form, s.controlName(), list_);
        listControl_ = c.get();
        return c;
    });
    return Column {spec, lineControls};
}

QString LineList::textOf(const data::Record& line) const
{
    // A rowText hook replaces the default text altogether.
    if (rowText)
        return rowText(line);
    // The text fields of the stored table, the line code first.
    const data::TableDef& t = lines_.basefile();
    QStringList parts;
    if (const int d = t.fieldIndex(lines_.detail); d >= 0)
        parts << text::trim(line.value(d).text());
    // Empty fields are left out and the line code is not repeated: code "A1", name "Jan" and an
    // empty street give "A1  Jan".
    for (int i = 0; i < t.fieldCount(); ++i)
        if (t.field(i).type == data::FieldType::Char && t.field(i).name != lines_.detail)
            if (const QString v = text::trim(line.value(i).text()); !v.isEmpty())
                parts << v;
    return parts.join(QStringLiteral("  "));
}

void LineList::rebuild()
{
    if (!list_)
        return;
    const data::Cursor& table = lines_.lines();
    // Clearing and refilling the list changes its current row; without the flag rowChanged() would
    // move the cursor while the rows are being read.
    rebuilding_ = true;
    list_->clear();
    int current = -1;
    for (qint64 i = 0; i < table.rowCount(); ++i) {
        const data::Record& r = table.rows()[static_cast<size_t>(i)];
        if (r.deleted())
            continue;
        auto* item = new QListWidgetItem(textOf(r), list_);
        // Record numbers count from 1 and deleted records get no row, so list positions and record
        // numbers drift apart: with record 2 of 3 deleted, rows 0 and 1 carry 1 and 3.
        item->setData(Qt::UserRole, i + 1);
        if (!table.eof() && table.recno() == i + 1)
            current = list_->count() - 1;
    }
    // In this selection mode setCurrentRow() also marks the row, so after a rebuild the current
    // line is the one marked.
    if (current >= 0)
        list_->setCurrentRow(current);
    rebuilding_ = false;
}

void LineList::showCurrent()
{
    // The list stands on the current line without changing which rows are marked.
    if (!list_ || lines_.lines().eof())
        return;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->data(Qt::UserRole).toLongLong() == lines_.lines().recno()) {
            rebuilding_ = true;
            list_->setCurrentItem(list_->item(i), QItemSelectionModel::NoUpdate);
            rebuilding_ = false;
            return;
        }
}

QStringList LineList::texts() const
{
    QStringList out;
    if (list_)
        for (int i = 0; i < list_->count(); ++i)
            out << list_->item(i)->text();
    return out;
}

std::vector<qint64> LineList::marked() const
{
    std::vector<qint64> out;
    if (list_)
        for (int i = 0; i < list_->count(); ++i)
            if (list_->item(i)->isSelected())
                out.push_back(list_->item(i)->data(Qt::UserRole).toLongLong());
    return out;
}

void LineList::mark(const std::vector<int>& rows)
{
    if (!list_)
        return;
    list_->clearSelection();
    // Numbers outside the list are passed over: {1, 3, 9} on a list of five rows marks the first
    // and the third.
    for (int r : rows)
        if (r >= 1 && r <= list_->count())
            list_->item(r - 1)->setSelected(true);
}

bool LineList::editing() const
{
    // Lines change only while the record is edited under its lock (or on a form without records).
    const ui::FormState st = form_->state();
    return (st == ui::FormState::Edit && !form_->setFilter) || st == ui::FormState::Free;
}

void LineList::deleteSelected()
{
    // The state is tested first, so writebuffer() is not called when lines may not change; if it
    // fails, nothing is deleted.
    if (!editing() || !form_->writebuffer())
        return;
    lines_.deleteRows(marked());
    if (list_)
        list_->clearSelection();
}

void LineList::copySelected()
{
    lines_.copyLines(marked());
    if (list_)
        list_->clearSelection();
}

bool LineList::copyToClipboard(const QString& type)
{
    const bool made = copyClipboard(lines_, type, marked());
    // The marks stay when no item was made, so the same rows can be tried again.
    if (made && list_)
        list_->clearSelection();
    return made;
}

int LineList::pasteFromClipboard(const QString& type)
{
    return editing() ? pasteClipboard(lines_, type) : 0;
}

void LineList::paste()
{
    if (editing())
        lines_.pasteLine();
}

void LineList::pasteNew()
{
    if (editing())
        lines_.pasteLineNew();
}

int LineList::updateLine()
{
    if (!editing() || updatescreen.isEmpty() || !form_->writebuffer())
        return 0;
    // Taken before the modal form opens, as record numbers, so the command runs on the rows that
    // were marked when it was asked for.
    const std::vector<qint64> rows = marked();
    const QString command = text::trim(ui::FormRegistry::instance().openModal(updatescreen).text());
    if (command.isEmpty() || rows.empty())
        return 0;
    data::Cursor& table = lines_.lines();
    // Zero stands for no current line, since record numbers start at 1.
    const qint64 current = table.eof() ? 0 : table.recno();
    int done = 0;
    try {
        // Parsed once for all rows; a command that does not parse ends in the handler below before
        // any line is touched.
        const script::Script run = script::Script::parse(command);
        for (qint64 recno : rows) {
            // A record that cannot be reached is skipped and not counted.
            if (!table.goTo(recno))
                continue;
            LineContext context(lines_.session(), table);
            run.run(context);
            if (updatecalc)
                updatecalc();
            ++done;
        }
    } catch (const Error& e) {
        // An error ends the run but undoes nothing here: if the third of five lines fails, the
        // first two keep their changes and 2 is returned.
        ui::showMessage(e.message(), ui::MessageType::Warning);
    }
    // The loop left the cursor on the last line it reached; it goes back before the rebuild, which
    // takes the current row from it.
    if (current > 0)
        table.goTo(current);
    rebuild();
    refreshLine();
    if (list_)
        list_->clearSelection();
    return done;
}

void LineList::attach(DataForm& form)
{
    // Needs the list control to exist already, so the layout must be built before attach() for the
    // list to make this detail active on entry.
    if (listControl_) {
        auto entered = listControl_->onEnter;
        listControl_->onEnter = [this, entered] {
            form_->setPageControl(this);
            if (entered)
                entered();
        };
    }
    adoptLineControls(form, [this](ui::Control& c) {
        // What is typed shows in the line's row at once.
        auto changed = c.onChange;
        c.onChange = [this, changed] {
            // The earlier handler runs first, so the row's text includes whatever it changed in
            // the line.
            if (changed)
                changed();
            if (list_ && list_->currentItem() && !lines_.lines().eof())
                list_->currentItem()->setText(textOf(lines_.lines().current()));
        };
    });
}

void LineList::refresh()
{
    if (listControl_)
        listControl_->refresh();
}

void LineList::refreshLine()
{
    for (ui::Control* c : owned_)
        c->refresh(ui::Control::Typed::Replaced);
}

void LineList::rowChanged()
{
    // Rows that change while the controller requeries or saves are not moves by the user, and must
    // not shift its cursor.
    if (rebuilding_ || !list_ || lines_.isrequerying() || lines_.issaving())
        return;
    QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    // The cursor moves first, because both the controls and the changeline hook work on the
    // current line.
    lines_.lines().goTo(item->data(Qt::UserRole).toLongLong());
    refreshLine();
    if (lines_.changeline)
        lines_.changeline();
}

void LineList::focusFirstInput()
{
    for (ui::Control* c : owned_)
        if (c->editable() && c->shown()) {
            // The standard group gets the first chance; the control itself is focused only when
            // that returns false.
            if (!takeStandardGroup(*form_, *c))
                form_->focusControl(c);
            return;
        }
}

void LineList::requery(bool force)
{
    lines_.requery(force);
    rebuild();
    refreshLine();
}

bool LineList::newLine()
{
    const bool added = lines_.newLine();
    // The new line is the list's last row.
    if (added && list_ && list_->count() > 0) {
        // Under the flag only the list moves; rowChanged() does not run, so neither goTo() nor the
        // changeline hook follows from here.
        rebuilding_ = true;
        list_->setCurrentRow(list_->count() - 1);
        rebuilding_ = false;
    }
    return added;
}

bool LineList::insertLine()
{
    const bool added = lines_.insertLine();
    showCurrent();
    return added;
}

bool LineList::deleteLine()
{
    return lines_.deleteLine(false);
}

void LineList::previousLine()
{
    // The row above; on the first row the list stays.
    if (!list_ || list_->currentRow() <= 0)
        return;
    // Done without the flag, so rowChanged() takes the cursor along.
    list_->setCurrentRow(list_->currentRow() - 1);
}

bool LineList::nextLine()
{
    // The hook can refuse before anything is written, and a failed write keeps the list where it
    // is.
    if (lines_.downBefore && !lines_.downBefore())
        return false;
    if (!form_->writebuffer())
        return false;
    // The row below, or a new line after the last one.
    if (list_ && list_->currentRow() >= 0 && list_->currentRow() < list_->count() - 1) {
        list_->setCurrentRow(list_->currentRow() + 1);
        return true;
    }
    return newLine();
}

} // namespace orv::framework
