/*
 * Runs a modal search window over one table, driven by a LookupDef. The constructor builds the
 * grid and wires its events, and init() then opens the table, reads the caller's arguments and
 * sets filter, columns and starting column. While the window is open, keys pass through gridKey()
 * to the TypeAhead, and update() keeps the caption and column_ in step with the grid. accept()
 * turns the current row into result and writes the session's group and search order, while
 * cancel() returns an empty string. Grid columns and typeAhead_->columns are parallel lists, so
 * one index serves both.
 */
#include "controls/lookup.h"

#include "controls/baseform.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/script/data_context.h"
#include "platform/ui/captions.h"
#include "platform/ui/messages.h"
#include "routines/register.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

namespace orv::controls {

namespace {
// init() gives this background to columns that have a usable order and kPlain to the others.
constexpr int kSearchable = 0xFFFF80; // light yellow: typing in the column searches
constexpr int kPlain = 0xFFFFFF;

data::Record& chosen()
{
    // One record for the whole process, created on first use. A later lookup confirmed with
    // returnRecord_ overwrites it, so a caller must read it before the next one.
    static data::Record r;
    return r;
}
} // namespace

const data::Record& chosenRecord()
{
    return chosen();
}

void keepChosenRecord(const data::Record& row)
{
    chosen() = row;
}

// The base class is initialised before def_, so def.name is still intact when Dialog reads it;
// only then is def moved from.
LookupForm::LookupForm(LookupDef def) : Dialog(def.name), def_(std::move(def))
{
    setCaption(def_.caption);
    setSizeable(true);
    buildForm();
}

LookupColumn lookupColumn(const char* field, const char* order, const char* caption)
{
    LookupColumn c;
    c.field = QString::fromLatin1(field);
    c.order = QString::fromLatin1(order);
    c.caption = QString::fromUtf8(caption);
    return c;
}

QComboBox* LookupForm::addChoice(const QString& label, const QString& name, std::function<void(const QString&)> chosen,
                                 QHBoxLayout** row)
{
    auto* line = new QWidget(this);
    auto* l = new QHBoxLayout(line);
    l->setContentsMargins(0, 0, 0, 0);
    if (!label.isEmpty())
        l->addWidget(new QLabel(label, line));
    auto* choice = new QComboBox(line);
    choice->setObjectName(name);
    // Focus comes by mouse click only, so Tab in the grid keeps moving between searchable columns.
    choice->setFocusPolicy(Qt::ClickFocus); // outside the Tab order
    l->addWidget(choice);
    if (row)
        *row = l;
    else
        l->addStretch(1);
    // Inserting at position 0 puts the row above the grid. A second choice added later lands above
    // the first.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, line);
    // Qt also emits this signal when the first item enters an empty box (index -1 to 0), so the
    // callback can run while the caller is still filling it. After clear() the index is -1 and the
    // callback gets an empty string.
    QObject::connect(choice, &QComboBox::currentIndexChanged, this,
                     [choice, chosen = std::move(chosen)](int i) { chosen(choice->itemData(i).toString()); });
    return choice;
}

void LookupForm::searchFirstColumn()
{
    if (!grid_)
        return;
    // Column 0 is the first column of the definition, which need not be the leftmost on screen
    // once the user has moved columns.
    grid_->setCurrentColumn(0);
    typeAhead().start(0);
    grid_->refreshGrid();
    grid_->setFocus();
}

LookupForm::~LookupForm()
{
    // The grid's model reads the area: it goes first.
    delete grid_;
}

void LookupForm::buildForm()
{
    build(ui::layout::Column {
        ui::layout::Widget([this](QWidget* parent) {
            grid_ = new ui::Grid(parent);
            grid_->setObjectName(QStringLiteral("kivbrowse1"));
            // The user's column order and widths are kept per workstation.
            grid_->saveLayout = true;
            grid_->view()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            grid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            return grid_;
        }),
        okCancel(false),
    });
    // Must exist before the handlers below can fire, because update() and gridKey() both
    // dereference it. No table is attached yet; init() does that.
    typeAhead_ = std::make_unique<TypeAhead>(*grid_);
    typeAhead_->update = [this] { update(); };
    grid_->onKey = [this](QKeyEvent* e) { return gridKey(e); };
    grid_->view()->setTabKeyNavigation(true); // Tab goes from column to column (see gridKey)
    grid_->onRowColChange = [this] { update(); };
    grid_->onDoubleClick = [this] { buttons()->pressOk(); };
}

bool LookupForm::init()
{
    session::App& app = session::app();
    ownCaptionTranslation = true;
    // Cleared on opening as well as in accept(), so a cancelled lookup leaves no order from an
    // earlier one.
    app.searchOrder.clear();
    // The caption is translated by the setting, and replaced by any text its key has.
    if (ui::translatingCaptions(true) && app.translateKey)
        if (const QString t = app.translateKey(name().toUpper() + QStringLiteral(".CAPTION"), def_.caption);
            !t.isEmpty())
            setCaption(t);
    // An unknown table ends the opening with false, before any session is created.
    table_ = dossierTable(def_.table);
    if (!table_)
        return false;
    session_ = std::make_unique<data::DataSession>(app.databasePtr());
    area_ = &session_->select(*table_);
    if (def_.baseName && session::sysvar()[session::sv.browsesearch_allowadjust]) {
        setSizeable(false);
        grid_->saveLayout = false;
    }

    const std::vector<Value>& args = parameters;
    returnRecord_ = argumentGiven(args, 6) && args[6].logical();
    // The text ".T." is a filter that lets every row through, so it does not count as a caller's
    // filter and the group stays in force.
    const bool filter2 = argumentGiven(args, 4) && text::trim(args[4].text()) != QLatin1String(".T.");
    // A filter of the caller replaces the group (the invoice lookups filter on the document kind).
    groep_ = filter2 || !argumentGiven(args, 1) ? QString() : text::trim(args[1].text());
    app.grFilt = groep_;
    // Taken after the translation above, since update() builds every later caption from this text.
    oldCaption_ = caption();

    // Argument 5 wins over argument 4. A leading "=" is dropped, so "=x>1" is applied as "x>1"; an
    // empty text or ".T." sets no filter.
    QString filter = argumentGiven(args, 5) ? args[5].text() : (argumentGiven(args, 4) ? args[4].text() : QString());
    filter = text::trim(filter);
    if (filter.startsWith(QLatin1Char('=')))
        filter.remove(0, 1);
    hasFilter_ = !filter.isEmpty() && filter != QLatin1String(".T.");
    if (hasFilter_)
        area_->setFilter(script::makeFilter(*area_, filter, std::make_shared<script::DataContext>(*session_)));

    // The columns, and how each searches.
    std::vector<ui::GridColumn> cols;
    const int groupField = def_.groupField.isEmpty() ? -1 : table_->fieldIndex(def_.groupField);
    typeAhead_->groupField = groupField;
    for (const auto& c : def_.columns) {
        const int f = table_->fieldIndex(c.field);
        if (f < 0)
            throw Error(ErrorKind::Missing, QStringLiteral("Veld %1 bestaat niet in %2").arg(c.field, table_->name()));
        ui::GridColumn g = ui::GridColumn::of(ui::FieldRef(table_, f));
        if (!c.caption.isEmpty())
            g.caption = c.caption;
        g.width = c.width;
        // A column whose named tag the table lacks is still shown, but plain and with an empty
        // SearchColumn order. Later code therefore only has to test whether order is empty.
        const bool searchable = !c.order.isEmpty() && (c.createIndex || table_->tagIndex(c.order) >= 0);
        g.background = searchable ? kSearchable : kPlain;
        cols.push_back(g);
        SearchColumn s;
        if (searchable)
            s.order = c.order;
        s.createIndex = c.createIndex;
        s.nullLeadPos = c.nullLeadPos;
        s.mask = c.mask;
        s.enterIsDown = c.enterIsDown;
        s.orderReverse = c.orderReverse;
        // The group is asked for when a seek needs it, not stored now, so an overridden
        // groupPrefix() can give a changing value.
        if (c.groupPrefix)
            s.group = [this] { return groupPrefix(); };
        // One entry is added per grid column, searchable or not, to keep the indexes of both lists
        // equal.
        typeAhead_->columns.push_back(s);
    }
    typeAhead_->exact = session::sysvar()[session::sv.browsetext_searchexact];
    grid_->setSource(*area_, std::move(cols));

    // Two-part keys: the rows of the group in force.
    if (groupField >= 0 && !groep_.isEmpty() && def_.groupRange) {
        for (const auto& s : typeAhead_->columns)
            if (!s.order.isEmpty() && !s.createIndex) {
                // Only the first column with an existing tag gets the range. The group is padded
                // to the field's width to match the key's first part: "A" in a field of width 3
                // becomes "A" and two blanks.
                typeAhead_->setKeyRange(s.order, text::padRight(groep_, table_->field(groupField).width), {});
                break;
            }
    }

    typeAhead_->searchText = argumentGiven(args, 0) ? text::upper(text::trimRight(args[0].text())) : QString();
    // The hook receives argument 1 as passed, even when a caller's filter has emptied groep_.
    setGroep(argumentGiven(args, 1) ? args[1] : Value());

    // The remembered column is a display position; the column standing there now is started.
    const int remembered = grid_->columnAt(rememberedColumn()) + 1;
    const bool changeGroup = argumentGiven(args, 3) && args[3].logical();
    const auto searchable = [this](int i) { return !typeAhead_->columns.at(static_cast<size_t>(i)).order.isEmpty(); };
    if (!groep_.isEmpty() && !filter2 && !changeGroup) {
        if (remembered > 0) {
            if (searchable(remembered - 1))
                startColumn(remembered - 1, true);
        } else {
            // With a group in force and nothing remembered, the leftmost column gets the focus but
            // no search is started on it.
            grid_->setCurrentColumn(grid_->columnAt(1));
            grid_->setFocus();
            grid_->refreshGrid();
        }
    } else if (remembered > 0 && !changeGroup) {
        if (searchable(remembered - 1)) {
            startColumn(remembered - 1, true);
            if (typeAhead_->columns.at(static_cast<size_t>(remembered - 1)).orderReverse)
                grid_->goTop();
        } else {
            ui::notice(QStringLiteral("create index"));
            startColumn(grid_->columnAt(1), true);
        }
    } else if (!def_.columns.empty()) {
        const int first = grid_->columnAt(1);
        grid_->setCurrentColumn(first);
        typeAhead_->start(first);
        grid_->setFocus();
    }
    // Done after the starting column is set, so that the last row is where the lookup ends up.
    if (def_.bottom)
        grid_->goBottom();
    // Sets caption and column_ once by hand, so accept() has a valid position even if the user
    // never moves.
    update();
    grid_->rowsHint = 18;
    grid_->updateGeometry();
    initVar();
    return true;
}

int LookupForm::rememberedColumn() const
{
    if (def_.regfrm.isEmpty())
        return 0;
    // Text that is no number gives 0, and so does a position beyond this definition's columns: a
    // stored 6 counts as nothing remembered in a lookup of five.
    const int n = text::trim(routines::RegRead(def_.regfrm, session::app().user)).toInt();
    return n >= 1 && n <= static_cast<int>(def_.columns.size()) ? n : 0;
}

void LookupForm::startColumn(int column, bool focus)
{
    grid_->setCurrentColumn(column);
    if (focus)
        grid_->setFocus();
    typeAhead_->start(column);
}

void LookupForm::update()
{
    // Starts from oldCaption_ so that search texts do not pile up: typing "AB" gives "Opzoeken
    // <AB>", not a second pair of brackets after the first.
    setCaption(oldCaption_ + QStringLiteral(" <") + typeAhead_->searchText + QLatin1Char('>'));
    column_ = grid_->displayPosition(grid_->currentColumn());
}

bool LookupForm::gridKey(QKeyEvent* e)
{
    // The keypad modifier is not tested, so Enter on the numeric keypad also counts as plain.
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    const int column = grid_->currentColumn();
    if (plain && e->key() == Qt::Key_Escape) {
        buttons()->pressCancel();
        return true;
    }
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        const SearchColumn* c = typeAhead_->column(column);
        if (c && c->enterIsDown) {
            // Enter moves one row down here. On the last row nothing moves, but the key is still
            // consumed, so the lookup is not confirmed by accident.
            const int row = grid_->currentRow();
            if (row + 1 < grid_->model()->rowCount())
                grid_->view()->setCurrentIndex(grid_->model()->index(row + 1, column));
            return true;
        }
        buttons()->pressOk();
        return true;
    }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        // Tab goes to the next column on screen that searches.
        const int step = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        // Walks display positions, not column indexes, to follow the order the user sees. It stops
        // at either edge without wrapping, and Tab is consumed even when no other searchable
        // column is found.
        for (int at = grid_->displayPosition(column) + step; grid_->columnAt(at) >= 0; at += step) {
            const int i = grid_->columnAt(at);
            if (i < static_cast<int>(typeAhead_->columns.size())
                && !typeAhead_->columns[static_cast<size_t>(i)].order.isEmpty()) {
                grid_->setCurrentColumn(i);
                break;
            }
        }
        return true;
    }
    return typeAhead_->key(column, *e);
}

void LookupForm::accept()
{
    session::App& app = session::app();
    app.searchOrder.clear();
    if (!def_.regfrm.isEmpty() && column_ != 0) {
        QString order;
        // column_ is a display position and is turned back into a column index first. A
        // createIndex order was never checked against the table's tags, so it is not handed to the
        // caller.
        if (const SearchColumn* c = typeAhead_->column(grid_->columnAt(column_)); c && !c->createIndex)
            order = c->order;
        // Stored right-aligned in ten characters, so 3 becomes nine blanks and "3";
        // rememberedColumn() trims it again.
        routines::RegSet(def_.regfrm, app.user, text::padLeft(QString::number(column_), 10));
        if (!order.isEmpty() && !def_.noReturnOrder)
            app.searchOrder = order;
    }
    if (returnRecord_) {
        keepChosenRecord(area_->current());
        // At end of file there is no row to return, so the result is an empty string, as after
        // cancel().
        result = area_->eof() ? Value(QString()) : Value(static_cast<long long>(area_->recno()));
    } else {
        const int f = table_->fieldIndex(def_.returnKey);
        result = area_->eof() || f < 0 ? Value(QString()) : area_->value(f);
    }
    const int groupField = def_.groupField.isEmpty() ? -1 : table_->fieldIndex(def_.groupField);
    // The chosen row's own group takes precedence; without a group field or a row, the group the
    // lookup was opened with is kept.
    app.groep = groupField >= 0 && !area_->eof() ? text::trimRight(area_->value(groupField).text()) : groep_;
    requestClose();
}

void LookupForm::cancel()
{
    result = Value(QString());
    requestClose();
}

} // namespace orv::controls
