/*
 * Runs the inventory window and the dialog that adds lines to an inventory. The window has two
 * grids over two areas of one session, inv_koppen for the headers and inv_lijnen for the lines.
 * The link of the current header decides which lines are shown, and moving to another header sets
 * the range of the lines anew. The dialog works in a session of its own and receives the link as
 * it opens; the window shows the lines again after it closes.
 */
#include "stock/inventoryform.h"

#include "framework/keyinput.h"
#include "framework/properties.h"
#include "masterdata/articles/prices.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "platform/ui/icons.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "schema/articles.h"
#include "schema/counter.h"
#include "session/app.h"
#include "stock/fields.h"
#include "stock/inventory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace orv::stock {

using namespace ui::layout;
using namespace orv::schema;

namespace {

const ScreenFields& f = screenFields();

// The inventory whose lines the line dialog adds to, handed over as it opens.
QString& lineTarget()
{
    static QString link;
    return link;
}

} // namespace

InventoryForm::InventoryForm() : FormWindow(QStringLiteral("invent"))
{
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    setCaption(QStringLiteral("Inventaris (B)"));
    // `act` is the member function a click calls. `keys` decides whether Tab reaches the button;
    // without it a click leaves the focus where it was, for instance in a grid.
    auto picture = [this](QWidget* parent, const char* icon, const char* tip, const char* name,
                          void (InventoryForm::*act)(), bool keys) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(ui::icon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(QString::fromUtf8(tip));
        b->setFocusPolicy(keys ? Qt::TabFocus : Qt::NoFocus);
        QObject::connect(b, &QToolButton::clicked, this, [this, act] { (this->*act)(); });
        return b;
    };
    build(Row {
        Column {
            Widget([this](QWidget* parent) {
                list_ = new ui::Grid(parent);
                list_->setObjectName(QStringLiteral("inventarissen"));
                list_->rowsHint = 18;
                list_->setMinimumWidth(200);
                return list_;
            }),
            Widget([picture](QWidget* parent) {
                auto* bar = new QWidget(parent);
                auto* row = new QHBoxLayout(bar);
                row->setContentsMargins(0, 0, 0, 0);
                row->addWidget(
                    picture(bar, "new", "Nieuwe inventaris toevoegen", "nieuw", &InventoryForm::newInventory, false));
                row->addWidget(picture(bar, "delete", "Inventaris schrappen", "schrappen",
                                       &InventoryForm::deleteInventory, false));
                row->addWidget(picture(bar, "lines", "Nieuw artikel aan  inventaris toevoegen", "artikel",
                                       &InventoryForm::addLines, false));
                row->addWidget(picture(bar, "print", "Lijst afdrukken", "afdrukken", &InventoryForm::print, true));
                row->addStretch();
                return bar;
            }),
        },
        Column {
            Widget([this](QWidget* parent) {
                lines_ = new ui::Grid(parent);
                lines_->setObjectName(QStringLiteral("lijnen"));
                lines_->rowsHint = 18;
                lines_->setMinimumWidth(760);
                // typeAhead() answers true for a key it has used; any other key is left to the
                // grid.
                lines_->onKey = [this](QKeyEvent* e) { return typeAhead(e->key(), e->text()); };
                return lines_;
            }).grow(),
            Widget([this](QWidget* parent) {
                searchBox_ = new QLabel(parent);
                searchBox_->setObjectName(QStringLiteral("zoektekst"));
                searchBox_->setFrameShape(QFrame::StyledPanel);
                searchBox_->setMinimumWidth(260);
                return searchBox_;
            }),
        }
            .grow(),
    });
}

InventoryForm::~InventoryForm()
{
    // The grids go after the form's session: they call back no more.
    if (list_)
        list_->onRowColChange = {};
    if (lines_)
        lines_->onKey = {};
}

bool InventoryForm::init()
{
    // Without permission init() stops before an area is opened or a grid filled.
    if (!framework::mayOpen(name()))
        return false;
    data::WorkArea& headers = session_->open(f_ivhpx, QStringLiteral("inv_koppen"));
    headers.setOrder(f_ivhpx.code.index);
    headers.goTop();
    list_->setSource(headers,
                     {ui::GridColumn::of(f_ivhpx.ivh_dat).withCaption(QStringLiteral("Datum")),
                      ui::GridColumn::of(f_ivhpx.ivh_tijd).withCaption(QStringLiteral("Tijd"))});
    list_->onRowColChange = [this] { showLines(); };
    // The other methods find this area by its name, so it must be open before setLineColumns() or
    // showLines() runs.
    data::WorkArea& lines = session_->open(f_ivdpx, QStringLiteral("inv_lijnen"));
    lines.setOrder(f_ivdpx.code.index);
    setLineColumns();
    auto* header = lines_->view()->horizontalHeader();
    QObject::connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        // Columns count from 0 in the order setLineColumns() gives: 1 is the article, 2 the
        // description. Clicks on other headings change nothing. A change of that order must be
        // followed here and in typeAhead().
        if (column == 1)
            sortBy(f_ivdpx.Link.index);
        else if (column == 2)
            sortBy(f_ivdpx.Oms.index);
    });
    showLines();
    return true;
}

QString InventoryForm::currentLink() const
{
    // An empty result means that no inventory is current, for instance when there are none yet.
    // showLines() then shows an empty grid, and deleting or adding lines does nothing.
    data::Area* a = list_->area();
    if (!a || a->eof())
        return {};
    return text::trim(a->current()[f_ivhpx.ivh_link]);
}

void InventoryForm::setLineColumns()
{
    data::Area& lines = *session_->find(QStringLiteral("inv_lijnen"));
    // The same two columns show either the book pair or the \"W\" pair. They are editable, so what
    // is typed goes to the pair on view and the other keeps its figures.
    const ui::FieldRef quantity = w_ ? ui::FieldRef(f_ivdpx.ivd_waant) : ui::FieldRef(f_ivdpx.ivd_aant);
    const ui::FieldRef price = w_ ? ui::FieldRef(f_ivdpx.ivd_wakp) : ui::FieldRef(f_ivdpx.ivd_akp);
    lines_->setSource(lines,
                      {ui::GridColumn::of(f_ivdpx.ivd_grc).withCaption(QStringLiteral("Groep")),
                       ui::GridColumn::of(f_ivdpx.ivd_art).withCaption(QStringLiteral("Artikel")).withWidth(14),
                       ui::GridColumn::of(f_ivdpx.ivd_oms).withCaption(QStringLiteral("Omschrijving")).withWidth(34),
                       ui::GridColumn::of(quantity).withCaption(QStringLiteral("Aantal")).edit(),
                       ui::GridColumn::of(price).withCaption(QStringLiteral("Ak. Prijs")).edit()});
}

void InventoryForm::showLines()
{
    const QString link = currentLink();
    data::Area& lines = *session_->find(QStringLiteral("inv_lijnen"));
    // The search text belongs to the inventory it was typed in and is dropped when another comes
    // on view, but not when the same one is merely shown again.
    if (link != shownLink_) {
        shownLink_ = link;
        search_.clear();
        searchBox_->clear();
    }
    // Both ends of the range are the link, which leaves the lines of this inventory only. Without
    // one, a key is used that no link from inventoryLink() can match, since those begin with an
    // underscore.
    lines.setRange(link.isEmpty() ? QStringLiteral("\x01") : link, link.isEmpty() ? QStringLiteral("\x01") : link);
    lines.goTop();
    lines_->refreshGrid();
}

void InventoryForm::sortBy(int tag)
{
    data::Area& lines = *session_->find(QStringLiteral("inv_lijnen"));
    if (lines.order() != tag)
        search_.clear();
    // The order is changed first; showLines() then sets the range again under it and goes to the
    // first line.
    lines.setOrder(tag);
    showLines();
}

bool InventoryForm::typeAhead(int key, const QString& typed)
{
    // Typing searches only from the description column. Elsewhere the grid gets its keys, which
    // the editable quantity and price need.
    if (lines_->currentColumn() != 2)
        return false;
    const bool del = key == Qt::Key_Delete;
    const bool back = key == Qt::Key_Backspace;
    // Keys without text, such as the arrows, and control characters, such as Enter or Tab, go back
    // to the grid. Backspace yields a control character too, which is why it is recognised by its
    // key code first.
    if (!del && !back && (typed.isEmpty() || typed.at(0).unicode() < 32))
        return false;
    data::Area& lines = *session_->find(QStringLiteral("inv_lijnen"));
    // A search needs the lines in order of description. Coming from another order, it starts with
    // an empty text.
    if (lines.order() != f_ivdpx.Oms.index) {
        search_.clear();
        lines.setOrder(f_ivdpx.Oms.index);
    }
    // Delete empties the search text and Backspace takes off its last character, which on an empty
    // text changes nothing. Other input is added in upper case: b and then o make BO.
    if (del)
        search_.clear();
    else if (back)
        search_.chop(1);
    else
        search_ += text::upper(typed);
    searchBox_->setText(search_);
    // The key is the link at its full ten characters followed by the search text, so _0ABCDEFGH
    // with BO seeks _0ABCDEFGHBO. The seek need not match exactly; when it runs past the end, the
    // last line is taken.
    lines.seek(text::padRight(currentLink(), 10) + search_, false);
    if (lines.eof())
        lines.goBottom();
    lines_->refreshGrid();
    return true;
}

bool InventoryForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Ctrl+F switches between the two pairs of figures and goes no further; other keys keep their
    // usual meaning in the window.
    if (key == Qt::Key_F && mods == Qt::ControlModifier) {
        switchFigures();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

void InventoryForm::switchFigures()
{
    w_ = !w_;
    setCaption(w_ ? QStringLiteral("Inventaris (W)") : QStringLiteral("Inventaris (B)"));
    // The grid gets its new columns first, then showLines() sets the range and fills it again.
    setLineColumns();
    showLines();
}

void InventoryForm::newInventory()
{
    if (!ui::ask(QStringLiteral("Wenst u zeker een nieuwe inventaris aan te maken")))
        return;
    // The snapshot goes through every article in stock, so a notice stands while it runs; the
    // empty text afterwards takes it away.
    ui::notice(QStringLiteral("Even geduld. Bezig met overboeken .."));
    const QString link = createInventory(*session_, masterdata::currencySettings(), clock::now());
    ui::notice(QString());
    data::Area& headers = *session_->find(QStringLiteral("inv_koppen"));
    // The new header can be sought by its link only in the link order. Its record number is then
    // used to return to it once the order of the list is restored.
    headers.setOrder(f_ivhpx.link.index);
    headers.seek(link, true);
    const qint64 recno = headers.recno();
    headers.setOrder(f_ivhpx.code.index);
    headers.goTo(recno);
    list_->refreshGrid();
    // Called directly, so the lines on view match the new header without relying on the grid to
    // report a change of row.
    showLines();
}

void InventoryForm::deleteInventory()
{
    const QString link = currentLink();
    // The question is asked only when there is an inventory to delete.
    if (link.isEmpty() || !ui::ask(QStringLiteral("Wenst u zeker deze inventaris te schrappen")))
        return;
    // The qualifier is needed: inside the class the plain name means this member function, not the
    // one that does the deleting.
    stock::deleteInventory(*session_, link);
    data::Area& headers = *session_->find(QStringLiteral("inv_koppen"));
    // The header that was current is gone, so the list starts again at its first one. If none is
    // left, the link is empty and the lines grid empties too.
    headers.goTop();
    list_->refreshGrid();
    showLines();
}

void InventoryForm::addLines()
{
    const QString link = currentLink();
    if (link.isEmpty())
        return;
    // The link travels both ways, as the form's parameter and through lineTarget(), which the
    // dialog falls back on when the parameter is blank.
    lineTarget() = link;
    ui::FormRegistry::instance().openModal(QStringLiteral("invart"), {Value(link)});
    // The dialog wrote through its own session, so the lines are positioned and drawn again here.
    showLines();
}

void InventoryForm::print()
{
    ui::FormRegistry::instance().open(QStringLiteral("prtinv"), {Value(currentLink())});
}

// ---------------------------------------------------------------- invart

InventoryLineDialog::InventoryLineDialog() : Dialog(QStringLiteral("invart")), sel(screenFields())
{
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    setCaption(QStringLiteral("Verbruikslijn toevoegen"));
    build(Column {
        ui::label(QStringLiteral("Lijnen toevoegen")).name(QStringLiteral("titel")),
        Form {
            {"Artikel",
             Row {
                 always(ui::combo(f.groep, groupList()).allowEmpty().configure(wide(24)).name(QStringLiteral("groep"))),
                 framework::keyBox(f_arpx.ar_cod, f_arpx.arcod, *session_, article)
                     .lookup(QStringLiteral("serart"))
                     .filterForm(QStringLiteral("filtart"))
                     .with([this](framework::KeyInput& k) {
                         k.upperCase = true;
                         k.tableGroep = [this] { return text::trim(sel[f.groep]); };
                         k.setGroep = [this](const QString& g) {
                             // The group is written to the record behind the combo box, so the
                             // controls must be refreshed to show it.
                             sel.set(f.groep, g);
                             refreshControls();
                         };
                         k.retGroep = true;
                         k.allowInvalidInput = true; // an unknown code is taken as typed
                     })
                     .onChange([this] { articleChosen(); })
                     .name(QStringLiteral("artikel"))}},
            {"Omschrijving", always(ui::text(f.oms).name(QStringLiteral("oms")))},
            {"Aantal", always(ui::number(f.invaant).name(QStringLiteral("aantal")))},
            {"Aankoopprijs", always(ui::number(f.invakp).name(QStringLiteral("akp")))},
            {"Merk", always(ui::text(f.merk).name(QStringLiteral("merk")))},
        },
        Buttons {{QStringLiteral("OK"), [this] { accept(); }},
                 {QStringLiteral("Annuleren"), [this] { requestClose(); }},
                 {QStringLiteral("Nieuwe Lijn"), [this] { nextLine(); }}},
    });
}

InventoryLineDialog::~InventoryLineDialog() = default;

std::unique_ptr<ui::Binding> InventoryLineDialog::bind(const ui::FieldRef& field)
{
    // The screen fields are one shared object, recognised by its address; their values live in
    // this dialog's own sel.
    if (field.table == &screenFields())
        return bindTo(sel, field);
    return Dialog::bind(field);
}

bool InventoryLineDialog::init()
{
    link_ = text::trim(parameter(0).text());
    if (link_.isEmpty())
        link_ = lineTarget();
    // An article chosen through the lookup (F2) is added without the test for a second line of it.
    if (ui::Control* c = control(QStringLiteral("artikel")); c && c->focusWidget()) {
        // The filter sits on the article box alone, so keys pressed in the other boxes do not
        // touch looked_.
        c->focusWidget()->installEventFilter(this);
    }
    focusControl(control(QStringLiteral("groep")));
    return true;
}

bool InventoryLineDialog::eventFilter(QObject* watched, QEvent* e)
{
    // Each key press in the box decides anew: F2 sets the flag, and a letter typed after it clears
    // it again. The event is passed on in either case, so the box still receives its key.
    if (e->type() == QEvent::KeyPress)
        looked_ = static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2;
    return Dialog::eventFilter(watched, e);
}

void InventoryLineDialog::articleChosen()
{
    // Only trailing blanks go: a code may begin with one.
    const QString group = text::trimRight(sel[f.groep]);
    const QString code = text::trimRight(article);
    if (code.isEmpty())
        return;
    // A typed article that is already in the inventory ends the dialog without a line being added.
    if (!looked_ && holdsArticle(session_->database(), link_, group, code)) {
        ui::showMessage(QStringLiteral("Dit artikel komt reeds voor in de inventaris !"), ui::MessageType::Warning);
        requestClose();
        return;
    }
    // An unknown code gets a blank proposal with price 0, which replaces what these boxes held,
    // and the user fills them in. The quantity is left alone.
    const InventoryProposal p = proposeLine(*session_, group, code);
    sel.set(f.oms, p.description);
    sel.set(f.merk, p.brand);
    sel.set(f.invakp, p.price);
    refreshControls();
}

bool InventoryLineDialog::append()
{
    // Nothing is added when writebuffer() refuses or no inventory is known. accept() and
    // nextLine() then leave the dialog open with what was typed.
    if (!writebuffer() || link_.isEmpty())
        return false;
    InventoryLine l;
    l.group = text::trimRight(sel[f.groep]);
    l.code = text::trimRight(article);
    l.description = text::trim(sel[f.oms]);
    l.brand = text::trim(sel[f.merk]);
    l.quantity = sel[f.invaant];
    l.price = sel[f.invakp];
    // The figures go into both pairs: 5 pieces at 2.50 are stored as 5 in ivd_aant and ivd_waant,
    // and as 2.50 in ivd_akp and ivd_wakp.
    addInventoryLine(*session_, link_, l);
    return true;
}

void InventoryLineDialog::accept()
{
    if (append())
        requestClose();
}

void InventoryLineDialog::nextLine()
{
    if (!append())
        return;
    // The dialog stays open for the next line with every box emptied, the group included. Text
    // fields take an empty string and the numbers a zero Decimal, hence the separate steps.
    for (auto field : {f.groep, f.oms, f.merk})
        sel.set(field, QString());
    sel.set(f.invaant, Decimal());
    sel.set(f.invakp, Decimal());
    article.clear();
    // The next article is tested for a second line again unless it too is looked up with F2.
    looked_ = false;
    refreshControls();
    focusControl(control(QStringLiteral("groep")));
}

} // namespace orv::stock
