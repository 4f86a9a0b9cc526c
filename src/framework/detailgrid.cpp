/*
 * Shows the lines of a record in a grid, with command buttons and an OK button around the controls
 * in which the current line is typed. New, insert, delete and next are passed to lines_, which
 * calls back through the hooks set in the constructor. A row change in the grid arrives in
 * rowChanged(), which shows the line's controls again. The widgets of layout() must exist before
 * attach() runs, because attach() extends the OK button and picks the first input. Each button
 * calls writebuffer() first, and a refusal there stops its command.
 */
#include "framework/detailgrid.h"

#include "framework/dataform.h"
#include "platform/base/error.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace orv::framework {

namespace {

// The OK button after the controls of a line: a control, so that it has its place in the focus order.
class OkButton final : public ui::Control {
public:
    OkButton(ui::FormWindow& form, QString name, QWidget* parent)
        : Control(form, std::move(name), std::make_unique<ui::ValueBinding>())
    {
        button_ = new QPushButton(QStringLiteral("Ok"), parent);
        button_->setToolTip(QStringLiteral("Lijn bevestigen"));
        // In a Qt dialog an auto-default button can be pressed by an Enter typed in another
        // control, which would confirm the line unasked.
        button_->setAutoDefault(false);
        setWidget(button_);
    }
    [[nodiscard]] std::optional<Value> displayed() const override { return Value(); }
    void display(const Value&) override { }
    [[nodiscard]] QPushButton* button() const { return button_; }

protected:
    void applyEditable(bool editable) override { button_->setEnabled(editable); }
    [[nodiscard]] QString checkDisplayed() const override { return {}; }

private:
    QPushButton* button_;
};

QString caption(const char* key, const char* dutch)
{
    return session::app().tr(QString::fromLatin1(key), QString::fromUtf8(dutch));
}

} // namespace

DetailGrid::DetailGrid(DataForm& form, const data::TableDef& basefile, const QString& name)
    : LineDetail(form, basefile, name)
{
    allownew = allowinsert = allowdelete = allowup = allowdown = true;
    lines_.offline = true;
    lines_.ordered = true;
    lines_.formName = form.name();
    lines_.pushActive = [this] { return form_->writebuffer(); };
    lines_.focusFirstInput = [this] { focusFirstInput(); };
    lines_.refreshView = [this] { refreshView(); };
    lines_.lineEdited = [this] {
        if (grid_)
            grid_->refreshCurrentRow();
    };
    lines_.stockQuestion = [this] { return form_->voorraadDelUpd; };
    // The member is read at the moment of the call, so a hook set after construction works, and
    // clearing it in the destructor silences lines_ as well.
    lines_.changeline = [this] {
        if (changeline)
            changeline();
    };
}

DetailGrid::~DetailGrid()
{
    // The widgets go first: they read the line table this block owns. The form around it is already
    // partly gone, so the row that changes as the grid goes no longer reaches the form's hooks.
    changeline = nullptr;
    if (grid_)
        grid_->onRowColChange = nullptr;
    // Deleting null does nothing, which covers a block whose layout was never built.
    delete grid_.data();
    delete buttons_.data();
}

ui::layout::Node DetailGrid::layout(const ui::layout::Node& lineControls)
{
    using namespace ui::layout;
    ui::ControlSpec ok(ui::ControlSpec::Kind::Custom, ui::FieldRef());
    ok.name(name_ + QStringLiteral("_ok"));
    ok.factory([this](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& spec) {
        auto b = std::make_unique<OkButton>(form, spec.controlName(), parent);
        QObject::connect(b->button(), &QPushButton::clicked, b->button(), [this] {
            // The typed value has to be in the line before nextLine() leaves it; when it is
            // refused, the line stays current.
            if (form_->writebuffer())
                nextLine();
        });
        // ok_ only points at the button; ownership goes to the caller with the returned pointer.
        ok_ = b.get();
        return b;
    });
    return Column {
        Widget([this](QWidget* parent) { return makeGrid(parent); }),
        lineControls,
        Row {Widget([this](QWidget* parent) { return makeButtons(parent); }), ok},
    };
}

QWidget* DetailGrid::makeGrid(QWidget* parent)
{
    grid_ = new ui::Grid(parent);
    grid_->setObjectName(name_ + QStringLiteral("_grid"));
    grid_->setSource(lines_.lines(), columns);
    // The grid is read and clicked; the keyboard goes through the line's own controls.
    grid_->view()->setFocusPolicy(Qt::ClickFocus);
    // A valid stretchColumn goes before shareWidth. With four columns 0 to 3 are valid, while -1
    // or 4 falls through to shareWidth.
    if (stretchColumn >= 0 && stretchColumn < static_cast<int>(columns.size()))
        grid_->view()->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    else if (shareWidth)
        grid_->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const int row = grid_->fontMetrics().height() + 8;
    // Room for one row more than gridRows: a font height of 16 gives rows of 24, so five grid rows
    // ask for 24 * 6 + 4 = 148 pixels.
    grid_->setMinimumHeight(row * (gridRows + 1) + 4);
    // Set after setSource(), so that filling the grid does not yet reach rowChanged().
    grid_->onRowColChange = [this] { rowChanged(); };
    return grid_;
}

QWidget* DetailGrid::makeButtons(QWidget* parent)
{
    buttons_ = new QWidget(parent);
    auto* l = new QHBoxLayout(buttons_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    auto make = [&](const QString& text, const char* tip, std::function<void()> run) {
        auto* b = new QPushButton(text, buttons_);
        b->setToolTip(QString::fromUtf8(tip));
        // The focus stays in the control being typed in, so the writebuffer() call in the click
        // still finds it there.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, b, [this, run] {
            if (!form_->writebuffer())
                return;
            // A refusal thrown by a line command is shown here, since an exception must not leave
            // a slot into Qt's event loop.
            try {
                run();
            } catch (const Error& e) {
                ui::showMessage(e.message(), ui::MessageType::Warning);
            }
        });
        l->addWidget(b);
        return b;
    };
    btNew_ = make(QStringLiteral("&") + caption("DETAIL.TOEVOEGEN", "Toevoegen"), "Nieuw lijn toevoegen (CTRL - PgUp)",
                  [this] { newLine(); });
    btDel_ = make(QStringLiteral("&") + caption("DETAIL.VERWIJDEREN", "Verwijderen"), "Schrap deze lijn (CTRL - DEL)",
                  [this] { deleteLine(); });
    btIns_ = make(caption("DETAIL.INVOEGEN", "Invoegen"), "Nieuw lijn tussenvoegen (CTRL - INS)",
                  [this] { insertLine(); });
    if (moveButtons) {
        btUp_ = make(caption("DETAIL.OMHOOG", "Omhoog"), "Eén lijn omhoog", [this] { previousLine(); });
        btDown_ = make(caption("DETAIL.OMLAAG", "Omlaag"), "Eén lijn omlaag", [this] { nextLine(); });
    }
    return buttons_;
}

void DetailGrid::attach(DataForm& form)
{
    if (ok_) {
        // The earlier condition is copied first and then called from the new one, so a condition
        // set in the layout keeps working; reading ok_->showOnlyIf inside the lambda would call
        // itself without end.
        auto shown = ok_->showOnlyIf;
        ok_->showOnlyIf = [this, shown] { return allownew && (!shown || shown()); };
        auto entered = ok_->onEnter;
        ok_->onEnter = [this, entered] {
            okEntered();
            if (entered)
                entered();
        };
    }
    adoptLineControls(form);
    // Only after adoptLineControls(), which fills owned_; without line controls there is no first
    // input and focusFirstInput() does nothing.
    firstInput_ = owned_.empty() ? nullptr : owned_.front();
}

void DetailGrid::refresh()
{
    const ui::FormState st = form_->state();
    // Not while search values are typed: the lines are no search values.
    const bool edit = st == ui::FormState::Edit && !form_->setFilter;
    // In Free the new, delete and insert buttons work but up and down do not; in Edit all work,
    // unless search values are being typed.
    const bool on = edit || st == ui::FormState::Free;
    for (auto [b, flag] : {std::pair {btNew_, allownew}, {btDel_, allowdelete}, {btIns_, allowinsert}}) {
        if (!b)
            continue;
        b->setEnabled(on);
        b->setVisible(flag);
    }
    for (QPushButton* b : {btUp_, btDown_})
        if (b)
            b->setEnabled(edit);
    // Leaving Edit resets the offer, so the next new record can get its first line automatically
    // again.
    if (st != ui::FormState::Edit)
        firstLineOffered_ = false;
}

void DetailGrid::refreshView()
{
    // What was typed is stored before any line operation: every control shows its line again, once: the
    // grid standing on its row again has shown it already, unless it was reading or saving its lines.
    const quint64 shown = linesShown_;
    if (grid_)
        grid_->refreshGrid();
    // If linesShown_ was 7 and the grid's refresh led through rowChanged() to showLine(), it is
    // now 8 and nothing is repeated. While lines_ is requerying or saving, rowChanged() returns
    // early, the count stays 7 and the controls are refreshed here.
    if (linesShown_ == shown)
        showLine();
    if (ok_)
        ok_->refresh();
}

void DetailGrid::showLine()
{
    for (ui::Control* c : owned_)
        c->refresh(ui::Control::Typed::Replaced);
    ++linesShown_;
}

void DetailGrid::focusFirstInput()
{
    // noFocus_ is set by newLine() and insertLine() when autoselectfirstfield is off, as lines_
    // can ask for the focus while it adds the line.
    if (noFocus_ || !firstInput_)
        return;
    // takeStandardGroup() comes last, so it is tried only for an input that can be typed in; when
    // it returns true the focus is not moved here.
    if (firstInput_->editable() && firstInput_->shown() && !takeStandardGroup(*form_, *firstInput_))
        form_->focusControl(firstInput_);
}

void DetailGrid::rowChanged()
{
    if (lines_.isrequerying() || lines_.issaving())
        return;
    showLine();
    if (changeline)
        changeline();
}

void DetailGrid::okEntered()
{
    // From now on the line commands of the toolbar and the menu reach this block.
    form_->setPageControl(this);
    if (autocreatefirstline && !firstLineOffered_) {
        // Set before the conditions are tested, so the first line is offered once per edit;
        // entering the button again with no lines does not create another.
        firstLineOffered_ = true;
        if (form_->creating() && lines_.lines().rowCount() == 0) {
            // Put off until the focus change has been handled. addfirstline() tests the conditions
            // again, because they may have changed by then.
            QTimer::singleShot(0, ok_->widget(), [this] { addfirstline(); });
            return;
        }
    }
    // Tabbing out of the last field of a line confirms it.
    if (!automaticEnter || !session::sysvar()[session::sv.datadetailautomaticenter] || !allownew
        || form_->lastKey() != Qt::Key_Tab || QApplication::mouseButtons() != Qt::NoButton)
        return;
    // The mouse test above matters because lastKey() may still be Tab when the button is clicked:
    // the click handler already calls nextLine(), and a second call here would move one line too
    // far.
    QPointer<QWidget> button = ok_->widget();
    QTimer::singleShot(0, button, [this, button] {
        // By the time this runs the focus may have moved on or the edit may have ended, and then
        // the line must not be confirmed.
        if (!button || !button->hasFocus() || form_->state() != ui::FormState::Edit)
            return;
        try {
            nextLine();
        } catch (const Error& e) {
            ui::showMessage(e.message(), ui::MessageType::Warning);
        }
    });
}

void DetailGrid::requery(bool force)
{
    // Stepping through records behind a hidden page reads nothing; an edit or undo (forced) reads at once.
    if (readWhenShown && !force && form_->state() == ui::FormState::Browse && grid_ && grid_->window()
        && !grid_->isVisibleTo(grid_->window())) {
        // Remembered for pageShown(), which makes up for the skipped read.
        putOff_ = true;
        return;
    }
    // Any real read settles the postponed one, so pageShown() does not read the same lines twice.
    putOff_ = false;
    lines_.requery(force);
    // Called here because rowChanged() ignores row changes while lines_ is requerying.
    if (changeline)
        changeline();
}

void DetailGrid::pageShown()
{
    if (!putOff_)
        return;
    // Not forced, and no longer put off now that the grid is visible in its window; the controls
    // are then shown from the lines read.
    requery(false);
    refreshView();
}

void DetailGrid::upddeleteall()
{
    const int qty = lines_.lines().table().fieldIndex(lines_.updatefield);
    if (qty < 0 || !lines_.updatefieldproc)
        return;
    data::SavedState keep(lines_.lines());
    // Books each remaining line back with the opposite sign: a quantity of 5 is passed as -5.
    // Lines already deleted are skipped, and without the quantity field or the procedure nothing
    // is booked.
    for (const data::Record& r : lines_.lines().rows())
        if (!r.deleted())
            lines_.updatefieldproc(-r.value(qty).number(), r);
}

void DetailGrid::addfirstline()
{
    if (autocreatefirstline && form_->creating() && lines_.lines().rowCount() == 0)
        newLine();
}

bool DetailGrid::newLine()
{
    // A refusal ends the command before anything changes, and newAfter is then not called.
    if (newBefore && !newBefore())
        return false;
    noFocus_ = !autoselectfirstfield;
    const bool added = lines_.newLine();
    noFocus_ = false;
    // Runs whether or not a line was added; the return value tells which.
    if (newAfter)
        newAfter();
    return added;
}

bool DetailGrid::insertLine()
{
    if (insertBefore && !insertBefore())
        return false;
    // Must be set before the call, since lines_ can reach focusFirstInput() from inside it.
    noFocus_ = !autoselectfirstfield;
    const bool added = lines_.insertLine();
    noFocus_ = false;
    return added;
}

bool DetailGrid::deleteLine()
{
    return lines_.deleteLine(false);
}

bool DetailGrid::nextLine()
{
    // The OK button, the automatic Tab and the down button all come through here, so downBefore
    // can hold back each of them.
    if (downBefore && !downBefore())
        return false;
    const bool moved = lines_.nextLine();
    // Also called when there was no move, so the hook cannot take a new current line for granted.
    if (downAfter)
        downAfter();
    return moved;
}

} // namespace orv::framework
