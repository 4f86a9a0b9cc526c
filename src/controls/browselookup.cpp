/*
 * Builds a lookup dialog from a BrowseLookupDef and lets the user find one row of its table.
 * init() opens the table in a data session of the form's own, buildOrder() sets filter, order and
 * columns, and position() moves to the typed text. Typing only repositions; a new order or user
 * filter rebuilds first and positions after that. The constructor makes the controls, but area_
 * and table_ are null until init() has run. accept() and cancel() both set result and the group
 * before they close. The definitions at the end reach callers through the form registry.
 */
#include "controls/browselookup.h"

#include "controls/baseform.h"
#include "controls/filter.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/script/data_context.h"
#include "platform/ui/messages.h"
#include "session/app.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orv::controls {

// Dialog takes def.name before def is moved into def_, because a base is initialised ahead of the
// members. The body has to read def_, since def has been moved from by then.
BrowseLookup::BrowseLookup(BrowseLookupDef def) : Dialog(def.name), def_(std::move(def))
{
    setCaption(def_.caption);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    using namespace ui::layout;
    build(Column {
        Widget([this](QWidget* parent) {
            auto* top = new QWidget(parent);
            auto* row = new QHBoxLayout(top);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(16);
            auto* left = new QVBoxLayout;
            auto* label = new QLabel(QStringLiteral("Opzoekstring"), top);
            search_ = addText(top, QStringLiteral("Zoekstring"));
            search_->edit()->setMinimumWidth(search_->edit()->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 30);
            label->setBuddy(search_->edit());
            left->addWidget(label);
            left->addWidget(search_->widget());
            left->addStretch(1);
            row->addLayout(left);
            auto* box = new QGroupBox(QStringLiteral("Opzoekvolgorde"), top);
            auto* opts = new QHBoxLayout(box);
            options_ = new QButtonGroup(box);
            int i = 0;
            for (const auto& o : def_.orders) {
                auto* b = new QRadioButton(o.caption, box);
                // The radio buttons take no focus, so the search box keeps it; handleKey() steps
                // the rows only while that box has the focus.
                b->setFocusPolicy(Qt::NoFocus);
                // The button ids count from 0 in the sequence of def_.orders, which lets order()
                // use the checked id as an index.
                options_->addButton(b, i++);
                opts->addWidget(b);
            }
            if (auto* first = options_->button(0))
                first->setChecked(true);
            // idClicked follows a click and not setChecked(), so setOrder() can check a button
            // without being called again from here.
            QObject::connect(options_, &QButtonGroup::idClicked, box, [this](int id) {
                setOrder(id);
                search_->edit()->setFocus();
            });
            row->addWidget(box);
            row->addStretch(1);
            return top;
        }),
        Widget([this](QWidget* parent) {
            grid_ = new ui::Grid(parent);
            grid_->setObjectName(QStringLiteral("OpzList"));
            grid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            grid_->rowsHint = 15;
            return grid_;
        }),
        okCancel(true),
    });
    grid_->onDoubleClick = [this] { buttons()->pressOk(); };
    // textEdited follows the user's typing and not setText(). init() can therefore fill the box
    // before an order is built, and has to call position() itself.
    QObject::connect(search_->edit(), &QLineEdit::textEdited, search_->edit(), [this] { position(); });
}

// The grid has to go here by hand. session_, which owns the area, is destroyed with the members
// right after this body, while the child widgets would go only later, in the QWidget destructor.
BrowseLookup::~BrowseLookup()
{
    delete grid_; // its model reads the area
}

bool BrowseLookup::init()
{
    if (!openRight(*this))
        return false;
    table_ = dossierTable(def_.table);
    if (!table_)
        return false;
    session::App& app = session::app();
    // The rows are read in a session of the form's own: the caller's areas keep their order and filter.
    session_ = std::make_unique<data::DataSession>(app.databasePtr());
    area_ = &session_->select(*table_);
    // With the parameters "AB" and "G1" alone, the search text is "AB", groep_ is "G1", filter
    // becomes ".T." and userFilter stays empty.
    const std::vector<Value>& args = parameters;
    groep_ = argumentGiven(args, 1) ? text::trim(args[1].text()) : QString();
    filter = argumentGiven(args, 4) ? text::trim(args[4].text()) : QStringLiteral(".T.");
    userFilter = argumentGiven(args, 5) ? text::trim(args[5].text()) : QString();
    result = Value(QString());
    // Only trailing blanks are cut; leading ones stay part of the text that is sought.
    search_->edit()->setText(argumentGiven(args, 0) ? text::trimRight(args[0].text()) : QString());
    search_->edit()->setCursorPosition(search_->edit()->text().size());
    // This comes before position(), which needs the filter and the order that are set here.
    buildOrder();
    position();
    adjustSize();
    return true;
}

QString BrowseLookup::combinedFilter() const
{
    // Each filter is a whole: an OR in one cannot let through rows that the other refuses.
    const QString user = text::trim(userFilter);
    const QString fixed = text::trim(filter);
    // An empty text and ".T." both count as no filter. User filter "a = 1 OR b = 2" with fixed
    // filter "c = 3" gives "(a = 1 OR b = 2) AND (c = 3)"; without the brackets the AND would bind
    // to "b = 2" alone.
    const bool hasUser = !user.isEmpty() && user != QLatin1String(".T.");
    const bool hasFixed = !fixed.isEmpty() && fixed != QLatin1String(".T.");
    if (hasUser && hasFixed)
        return QLatin1Char('(') + user + QStringLiteral(") AND (") + fixed + QLatin1Char(')');
    if (hasUser)
        return user;
    if (hasFixed)
        return fixed;
    return QStringLiteral(".T.");
}

int BrowseLookup::order() const
{
    // checkedId() is -1 when no button is checked; the first order is taken then.
    return std::max(0, options_->checkedId());
}

void BrowseLookup::setOrder(int option)
{
    // An option without a button leaves the checked one as it is, and the current order is simply
    // built again.
    if (auto* b = options_->button(option))
        b->setChecked(true);
    buildOrder();
    position();
}

void BrowseLookup::buildOrder()
{
    if (def_.orders.empty())
        return;
    ui::notice(QStringLiteral("Even geduld. Bestand wordt opgebouwd ..."));
    const BrowseOrder& o = def_.orders.at(static_cast<size_t>(order()));
    std::vector<ui::GridColumn> cols;
    for (const QString& c : o.columns) {
        const int f = table_->fieldIndex(c);
        if (f < 0)
            throw Error(ErrorKind::Missing, QStringLiteral("Veld %1 bestaat niet in %2").arg(c, table_->name()));
        ui::GridColumn g = ui::GridColumn::of(ui::FieldRef(table_, f));
        // Long names take no more room than the grid has for them.
        if (table_->field(f).type == data::FieldType::Char && table_->field(f).width > 30)
            g.width = 30;
        cols.push_back(g);
    }
    const QString combined = combinedFilter();
    // Without a filter the table's own order serves. clearFilter() drops what an earlier build
    // left on the area, as when the user blanks a filter set before.
    if (combined == QLatin1String(".T.")) {
        area_->clearFilter();
        area_->setOrder(o.tag);
    } else {
        // A filtered lookup orders through an order of the open form alone, on the option's field.
        data::TagDef tag;
        // The prefix keeps the private order's name apart from the tag of the table: "grcod"
        // becomes "opz_grcod".
        tag.name = QStringLiteral("opz_") + o.tag;
        // An option that names no field is ordered on its first column.
        const int f = table_->fieldIndex(o.field.isEmpty() ? o.columns.value(0) : o.field);
        // With upper set, the keys are upper-cased just as position() upper-cases the typed text.
        tag.segments.push_back(data::Segment {f, o.upper});
        const int own = area_->addTemporaryOrder(tag);
        area_->setFilter(script::makeFilter(*area_, combined, std::make_shared<script::DataContext>(*session_)));
        area_->setOrder(own);
    }
    // The move to the top comes after filter and order, so that it lands on the first row under
    // both before the grid takes the area.
    area_->goTop();
    grid_->setSource(*area_, std::move(cols));
    // The minimum width only grows, so the grid does not become narrower when the next order has
    // smaller columns.
    grid_->setMinimumWidth(std::max(grid_->minimumWidth(), grid_->sizeHint().width()));
    ui::clearNotice();
}

void BrowseLookup::position()
{
    // The first row at or after the typed text, upper-cased, in the chosen order.
    const QString typed = text::upper(search_->edit()->text());
    if (area_->order() >= 0) {
        area_->seek(typed, false);
    } else if (!def_.zoekVeld.isEmpty()) {
        // Without an order there is no key to seek, so the rows are read from the top until
        // zoekVeld starts with the typed text. When no row matches, the area is left at the end.
        const int f = table_->fieldIndex(def_.zoekVeld);
        for (area_->goTop(); !area_->eof(); area_->skip())
            if (text::upper(area_->value(f).text()).startsWith(typed))
                break;
    }
    grid_->refreshGrid();
}

bool BrowseLookup::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Arrows with Ctrl, Alt or Shift, and keys pressed outside the search box, go on to Dialog.
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (plain && focusedControl() == search_ && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // The arrows step the rows from the search string; the ends stay where they are.
        const qint64 here = area_->recno();
        area_->skip(key == Qt::Key_Up ? -1 : 1);
        if (area_->eof() || area_->bof()) {
            if (here > 0)
                area_->goTo(here);
            else
                area_->goTop();
        }
        grid_->refreshGrid();
        return true;
    }
    return Dialog::handleKey(key, mods);
}

void BrowseLookup::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    QAction* entry = menu.addAction(QStringLiteral("Filter Instellen"));
    // exec() gives null when the menu is dismissed, which does not equal entry.
    if (menu.exec(e->globalPos()) == entry)
        setUserFilter();
}

void BrowseLookup::setUserFilter()
{
    if (def_.filterForm.isEmpty())
        return;
    const QString r = openFilterForm(def_.filterForm);
    // "EXIT" is the filter form's Cancel and leaves the filter in force. An empty text is an
    // answer too: it clears userFilter, and the rebuild below shows the rows of the fixed filter
    // alone.
    if (r == QLatin1String("EXIT"))
        return;
    userFilter = text::trim(r);
    buildOrder();
    position();
}

void BrowseLookup::accept()
{
    const int f = table_->fieldIndex(def_.returnKey);
    // At the end of the rows, or with a return key the table lacks, the result is the empty text,
    // the same as after Cancel.
    result = area_->eof() || f < 0 ? Value(QString()) : Value(text::trimRight(area_->value(f).text()));
    session::app().groep = groep_;
    requestClose();
}

void BrowseLookup::cancel()
{
    result = Value(QString());
    // The group is written on Cancel as well, so the caller finds the group it passed whichever
    // button closed the form.
    session::app().groep = groep_;
    requestClose();
}

namespace {

BrowseOrder option(const char* caption, QStringList columns, const char* tag, const char* field, bool upper = false)
{
    return {QString::fromUtf8(caption), std::move(columns), QString::fromLatin1(tag), QString::fromLatin1(field),
            upper};
}

void add(BrowseLookupDef d)
{
    // The factory keeps its own copy of the definition and hands a further copy to each form,
    // whose constructor moves from it. Capturing by reference would leave the factory with a dead
    // parameter.
    ui::FormRegistry::instance().add(d.name, [d] { return std::make_unique<BrowseLookup>(d); });
}

} // namespace

// The braces fill BrowseLookupDef by position: name, caption, table, return key, orders, filter
// form, zoekVeld. A member added in the middle of the struct shifts them all. These lookups leave
// the last two empty, so "Filter Instellen" does nothing here and positioning relies on the order.
void registerBrowseLookups()
{
    add({QStringLiteral("opzgrp"),
         QStringLiteral("Opzoeken groepscodes"),
         QStringLiteral("f_grpx"),
         QStringLiteral("gr_cod"),
         {option("&Groepscode", {"gr_cod", "gr_oms"}, "grcod", "gr_cod"),
          option("O&mschrijving", {"gr_oms", "gr_cod"}, "groms", "gr_oms")},
         {},
         {}});
    add({QStringLiteral("opzof"),
         QStringLiteral("Opzoeken offertes"),
         QStringLiteral("f_ofhpx"),
         QStringLiteral("oh_nr"),
         {option("&Nummer offerte", {"oh_nr", "oh_naam1", "oh_oms"}, "ofcod", "oh_nr"),
          option("&Klantnaam", {"oh_naam1", "oh_nr", "oh_oms"}, "klantnaam", "oh_naam1")},
         {},
         {}});
    add({QStringLiteral("opzbst"),
         QStringLiteral("Opzoeken Bestellingen"),
         QStringLiteral("f_bshpx"),
         QStringLiteral("bh_nr"),
         {option("&Nummer", {"bh_nr", "bh_levnaam", "bh_dat", "bh_ref"}, "bhnr", "bh_nr"),
          option("&Leverancier", {"bh_levnaam", "bh_nr", "bh_dat", "bh_ref"}, "levnaam", "bh_levnaam", true)},
         {},
         {}});
    add({QStringLiteral("opzus"),
         QStringLiteral("Opzoeken uursoorten"),
         QStringLiteral("f_uspx"),
         QStringLiteral("us_cod"),
         {option("Omschrijving", {"us_oms", "us_cod"}, "oms", "us_oms")},
         {},
         {}});
    add({QStringLiteral("opzpn"),
         QStringLiteral("Opzoeken Personeel"),
         QStringLiteral("f_pnpx"),
         QStringLiteral("pn_code"),
         {option("&Naam ", {"pn_naam", "pn_code", "pn_adres", "pn_wpl", "pn_tel"}, "naam", "pn_naam"),
          option("&Code persooneel", {"pn_code", "pn_naam", "pn_adres", "pn_wpl", "pn_tel"}, "perscode", "pn_code")},
         {},
         {}});
}

} // namespace orv::controls
