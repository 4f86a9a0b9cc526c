/*
 * Edits the lines of one article composition in a window, and turns a composition into an article
 * of its own. init() takes the composition code and its context from the opener's parameters and
 * loads the lines into a controller on the editor's own session; the grid and the input controls
 * both show that controller's current line. Moving, deleting, descending and saving first call
 * writebuffer() and stop when it refuses. Changed lines stay in the line table until save() stores
 * them and closes. openSub() opens the same form for a line's own composition, one level deep. The
 * dialog CompositionToArticle works on the application's session instead and writes a copied
 * composition and its new article in one transaction.
 */
#include "masterdata/articles/compositioneditor.h"

#include "framework/codecombo.h"
#include "masterdata/articles/prices.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/buttons.h"
#include "platform/ui/grid.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "routines/compositions.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace orv::masterdata {

using namespace ui::layout;
using schema::f_arpx;
using schema::f_sarpx;

namespace {

const QString kInvalid = QStringLiteral("Ongeldige invoer !");
const QString kNoGroup = QStringLiteral("Groepscode mag niet leeg gelaten worden");
const QString kDeletedCode
    = QStringLiteral("Code geschrapt, code kan slechts opnieuw gebruikt worden na reorganisatie !");

// The area is opened when the row source asks for it, not here. The lambda keeps a reference to
// the session, so the session must outlive every control fed from this source. Each caller passes
// its own alias, so that the order set here belongs to that caller's area.
ui::RowSource groupsOf(data::DataSession& s, const QString& alias)
{
    return ui::RowSource::table(
        [&s, alias]() -> data::Area* {
            auto& a = s.open(schema::f_grpx, alias);
            a.setOrder(schema::f_grpx.groms);
            return &a;
        },
        schema::f_grpx.gr_oms, schema::f_grpx.gr_cod);
}

// Units have no separate code: the text shown is also what the line or article stores, whereas the
// group source names a description and a code.
ui::RowSource unitsOf(data::DataSession& s, const QString& alias)
{
    return ui::RowSource::table(
        [&s, alias]() -> data::Area* {
            auto& a = s.open(schema::f_ehpx, alias);
            a.setOrder(schema::f_ehpx.omn);
            return &a;
        },
        schema::f_ehpx.eh_omn);
}

// Fits the text to exactly the width: "AB" at width 3 becomes "AB ", and "ABCD" is cut to "ABC".
QString padded(const QString& s, int width)
{
    return s.leftJustified(width, QLatin1Char(' '), true);
}

// The article of group and code; none when it does not exist (deleted ones included with `deleted`).
std::optional<data::Record> articleOf(data::DataSession& s, const QString& group, const QString& code,
                                      bool deleted = false)
{
    // An alias of its own keeps the order and position set here away from other areas on the same
    // table.
    auto& a = s.open(f_arpx, QStringLiteral("md_comp_arpx"));
    a.setOrder(f_arpx.arcod);
    // Showing deleted records is a setting of the whole session, so it is remembered and put back
    // before returning. With `deleted` false the deleted ones are hidden even if the session was
    // showing them.
    const bool was = s.showDeleted();
    s.setShowDeleted(deleted);
    // The key is the group at its full three positions followed by the code: group "AB" and code
    // "X1" seek "AB X1". Without the padding the code would start one position too early and the
    // seek would miss.
    const bool found = a.seek(padded(group, 3) + text::trimRight(code), true);
    std::optional<data::Record> r;
    if (found)
        r = a.current();
    s.setShowDeleted(was);
    return r;
}

// Takes the named buttons out of the Tab order, so that Tab runs through the input fields; a click
// still works. Names without a control, or whose control is no button, are passed over.
void mouseOnly(ui::FormWindow& f, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (auto* b = dynamic_cast<ui::Button*>(f.control(QString::fromLatin1(n))))
            b->button()->setFocusPolicy(Qt::NoFocus);
}

} // namespace

// ---------------------------------------------------------------- the editor

CompositionEditor::CompositionEditor()
    : FormWindow(QStringLiteral("artdetl")),
      session_(std::make_unique<data::DataSession>(session::app().databasePtr())),
      lines_(std::make_unique<framework::LineController>(*session_, f_sarpx, QStringLiteral("vwartdetail")))
{
    setCaption(QStringLiteral("Artikeldetail"));
    // The controller is built on *session_, so session_ has to be declared before lines_ in the
    // class: members are initialised in the order of declaration, whatever the initialiser list
    // says.
    auto& l = *lines_;
    l.offline = true;
    l.ordered = true;
    l.codeField(f_sarpx.sar_lnr);
    // The lines are those whose sar_cod equals code_. The lambda reads code_ when it is called, so
    // init() must set it before the first requery; setkey gives new lines the same code, without
    // which they would fall outside the composition.
    l.link({f_sarpx.sar_cod}, [this] { return std::vector<Value> {Value(code_)}; });
    l.setkey = [this](data::Record& r) { r.set(f_sarpx.sar_cod, code_); };
    l.pushActive = [this] { return writebuffer(); };
    l.focusFirstInput = [this] { focusLine(); };
    l.refreshView = [this] { refreshLines(); };
    // A last line without article, text, quantity or price is dropped at the save.
    l.lastlinefilter = [](const data::Record& r) {
        // Group, unit and surcharge are not looked at: a last line that holds nothing but those
        // still counts as empty.
        return text::trim(r[f_sarpx.sar_art]).isEmpty() && text::trim(r[f_sarpx.sar_omn]).isEmpty()
            && r[f_sarpx.sar_aant].isZero() && r[f_sarpx.sar_akp].isZero();
    };

    // On a line with an article the group and the purchase price follow from that article, so
    // their controls stay closed until the article code is emptied. The lambda is copied into the
    // controls' conditions and so may outlive this constructor.
    auto hasArticle = [this] { return hasLine() && !text::trim(line()[f_sarpx.sar_art]).isEmpty(); };
    auto gridNode = Widget([this](QWidget* parent) {
        grid_ = new ui::Grid(parent);
        grid_->setObjectName(QStringLiteral("lijnen"));
        grid_->setSource(lines_->lines(),
                         {ui::GridColumn::of(f_sarpx.sar_omn).withCaption(QStringLiteral("Omschrijving")),
                          ui::GridColumn::of(f_sarpx.sar_aant).withCaption(QStringLiteral("Aantal")),
                          ui::GridColumn::of(f_sarpx.sar_vke).withCaption(QStringLiteral("Per")),
                          ui::GridColumn::of(f_sarpx.sar_akp).withCaption(QStringLiteral("Akp")),
                          ui::GridColumn::of(f_sarpx.sar_toeb).withCaption(QStringLiteral("Toebehoren"))});
        // The grid takes the focus by a click, not by Tab.
        grid_->view()->setFocusPolicy(Qt::ClickFocus);
        grid_->view()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        grid_->rowsHint = 10;
        // While the controller requeries or stores, the current row can change without the user
        // having moved; showing the line then would fill the controls from a passing state.
        grid_->onRowColChange = [this] {
            if (!lines_->isrequerying() && !lines_->issaving())
                showLine();
        };
        return grid_;
    });

    build(Column {
        Form {{"Artikel", ui::label(QStringLiteral(" ")).name(QStringLiteral("header"))}},
        gridNode,
        Row {
            Form {
                {"Groep",
                 ui::combo(f_sarpx.sar_grc, groupsOf(*session_, QStringLiteral("md_comp_groups")))
                     .allowEmpty()
                     .editOnlyIf([this, hasArticle] { return hasLine() && !hasArticle(); })
                     .onLeave([this] { refreshLines(); })},
                {"Art",
                 ui::text(f_sarpx.sar_art)
                     .upper()
                     .editOnlyIf([this] { return hasLine(); })
                     .validate([this](const Value& v) { return checkArticle(v); })
                     .lookup([this] { lookupArticle(); })
                     .onChange([this] { articleChosen(); })},
                {"Omschrijving", ui::text(f_sarpx.sar_omn).editOnlyIf([this] { return hasLine(); }).onLeave([this] {
                     refreshLines();
                 })},
            },
            Form {
                {"Aantal", ui::number(f_sarpx.sar_aant).editOnlyIf([this] { return hasLine(); }).onLeave([this] {
                     refreshLines();
                 })},
                {"Per",
                 ui::combo(f_sarpx.sar_vke, unitsOf(*session_, QStringLiteral("md_comp_units")))
                     .allowEmpty()
                     .editOnlyIf([this] { return hasLine(); })},
                {"Akp", ui::number(f_sarpx.sar_akp).editOnlyIf([this, hasArticle] {
                     // The price can be typed on a free text line only: an article brings its own
                     // price, and a line with a composition of its own under sar_link is closed as
                     // well.
                     return hasLine() && !hasArticle() && text::trim(line()[f_sarpx.sar_link]).isEmpty();
                 })},
                {"Toebehoren",
                 ui::number(f_sarpx.sar_toeb).editOnlyIf([this] { return hasLine() && !line()[f_sarpx.sar_sam]; })},
            },
            Column {ui::button(QStringLiteral("&Ok"), [this] { nextLine(); }).name(QStringLiteral("ok")), Stretch {}},
        },
        Row {
            ui::button(QStringLiteral("Nieuw"), [this] { newLine(); }).name(QStringLiteral("nieuw")),
            ui::button(QStringLiteral("Invoegen"), [this] { insertLine(); }).name(QStringLiteral("invoegen")),
            ui::button(QStringLiteral("Schrappen"), [this] { deleteLine(); }).name(QStringLiteral("schrappen")),
            ui::button(QStringLiteral("Omhoog"), [this] { lineUp(); }).name(QStringLiteral("omhoog")),
            ui::button(QStringLiteral("Omlaag"), [this] { lineDown(); }).name(QStringLiteral("omlaag")),
            ui::button(QStringLiteral("..."), [this] { openSub(); })
                .name(QStringLiteral("sub"))
                .showOnlyIf([this] { return nested_; })
                .editOnlyIf([this] { return hasLine(); }),
            ui::button(QStringLiteral(".X."), [this] { deleteSub(); })
                .name(QStringLiteral("subdel"))
                .showOnlyIf([this] { return nested_ && hasLine() && !text::trim(line()[f_sarpx.sar_link]).isEmpty(); }),
            ui::label(QStringLiteral("Samenstelling")).name(QStringLiteral("book")).showOnlyIf([this] {
                return nested_ && hasLine() && !text::trim(line()[f_sarpx.sar_link]).isEmpty();
            }),
            Stretch {},
            ui::button(QStringLiteral("&Bewaren"), [this] { save(); }).name(QStringLiteral("bewaar")),
        },
    });
    const std::pair<const char*, const char*> tips[] = {
        {"nieuw", "Nieuw lijn toevoegen (CTRL - PgUp)"},
        {"invoegen", "Nieuw lijn tussenvoegen (CTRL - INS)"},
        {"schrappen", "Schrap deze lijn (CTRL - DEL)"},
        {"omhoog", "Eén lijn omhoog"},
        {"omlaag", "Eén lijn omlaag"},
        {"bewaar", "bewaar wijzigingen en verlaat scherm "},
        {"sub", "Onderliggende detail wijzigen"},
        {"subdel", "Onderliggende detail schrappen"},
    };
    // The tips need fromUtf8 because of the accented letter in "Eén"; read as Latin-1 its two
    // bytes would show as two characters. The control names are plain ASCII.
    for (const auto& [n, tip] : tips)
        if (auto* b = dynamic_cast<ui::Button*>(control(QString::fromLatin1(n))))
            b->button()->setToolTip(QString::fromUtf8(tip));
    // The button "ok" is left out on purpose of this list: it keeps its place in the Tab order, so
    // that a line can be finished from the keyboard.
    mouseOnly(*this, {"nieuw", "invoegen", "schrappen", "omhoog", "omlaag", "sub", "subdel", "bewaar"});
}

// Members are destroyed before the base class, so a grid left to its parent widget could still
// exist after lines_ is gone. Deleting it here also removes it from its Qt parent, which therefore
// does not delete it again.
CompositionEditor::~CompositionEditor()
{
    delete grid_; // it reads the line table that the controller owns
}

// Fields of the line table are bound to the controller's current line, so that the controls edit
// the same data as the grid shows; what the controller does not bind falls through to the form's
// ordinary binding.
std::unique_ptr<ui::Binding> CompositionEditor::bind(const ui::FieldRef& field)
{
    if (field.valid() && field.table == &f_sarpx)
        if (auto b = lines_->bind(field))
            return b;
    return FormWindow::bind(field);
}

// Parameters in order: composition code, heading, language, price date, document kind, document
// number, quantity, and "N" to forbid a deeper level. openSub() fills the same list, so the two
// must change together. A blank code refuses the form.
bool CompositionEditor::init()
{
    code_ = text::trimRight(parameter(0).text());
    if (text::trim(code_).isEmpty())
        return false;
    const QString lang = text::trim(parameter(2).text()).toUpper();
    language_ = lang.isEmpty() ? QStringLiteral("N") : lang;
    // Anything but a date value leaves priceDate_ invalid, and articleChosen() then takes other
    // price fields.
    priceDate_ = parameter(3).type() == ValueType::Date ? parameter(3).date() : QDate();
    docKind_ = parameter(4).text();
    docNr_ = parameter(5).text();
    const Value q = parameter(6);
    // A missing or zero quantity counts as 1, so that the product passed on to a sub-composition
    // is not wiped out by it.
    quantity_ = q.type() == ValueType::Number && !q.number().isZero() ? q.number() : Decimal(1);
    nested_ = text::trim(parameter(7).text()).toUpper() != QStringLiteral("N");
    if (auto* c = dynamic_cast<ui::Label*>(control(QStringLiteral("header"))))
        c->setText(text::trimRight(parameter(1).text()));
    // Needs code_, set above, because the controller's link reads it.
    lines_->requery(true);
    lines_->lines().goTop();
    return true;
}

bool CompositionEditor::hasLine() const
{
    return !lines_->lines().eof();
}

data::Record CompositionEditor::line() const
{
    return lines_->line();
}

// Writes to the current line in the line table, not to the database. Without a current line, or
// for a field the line table lacks, nothing happens.
void CompositionEditor::setLine(const data::FieldDef& f, const Value& v)
{
    const int i = lines_->lines().table().fieldIndex(f.name);
    if (i >= 0 && hasLine())
        lines_->lines().setValue(i, v);
}

// For use after a change to the line data: the grid is redrawn first, then the controls are filled
// from the line that is current.
void CompositionEditor::refreshLines()
{
    if (grid_)
        grid_->refreshGrid();
    showLine();
}

void CompositionEditor::showLine()
{
    refreshControls();
    // The controls of a line show the line now current, the focused one too.
    for (const auto& c : controls())
        if (lines_->ownsBinding(&c->binding()))
            c->refresh(ui::Control::Typed::Replaced);
}

// A free line starts at the group, because the group chosen there decides where the article code
// is looked up. Once an article is filled in the group is closed, so the focus goes to the article
// code.
void CompositionEditor::focusLine()
{
    const bool free = hasLine() && text::trim(line()[f_sarpx.sar_art]).isEmpty();
    if (auto* c = control(free ? QStringLiteral("sar_grc") : QStringLiteral("sar_art")))
        if (c->editable())
            focusControl(c);
}

// An empty code is accepted, which is how a line becomes free text again. Any other code must
// exist, undeleted, within the line's group.
Refusal CompositionEditor::checkArticle(const Value& v)
{
    const QString code = text::trim(v.text());
    if (code.isEmpty())
        return {};
    // The group combo stores its choice when it is left, before the article is typed.
    if (articleOf(*session_, line()[f_sarpx.sar_grc], code))
        return {};
    // With the setting, the lookup opens at once for a code that is refused.
    if (session::msys()[session::ms.ms_browse])
        QMetaObject::invokeMethod(
            this, [this] { lookupArticle(); }, Qt::QueuedConnection);
    return Refusal::because(kInvalid);
}

void CompositionEditor::lookupArticle()
{
    if (!hasLine())
        return;
    auto& app = session::app();
    const Value chosen = ui::FormRegistry::instance().openModal(
        QStringLiteral("serart"), {Value(line()[f_sarpx.sar_art]), Value(line()[f_sarpx.sar_grc])});
    const QString code = text::trimRight(chosen.text());
    if (code.isEmpty())
        return;
    // The lookup returns the code alone and the group comes from app.groep, so the line takes
    // both: the article may have been picked from another group than the one typed. Both must be
    // set before articleChosen(), which finds the article by them.
    setLine(f_sarpx.sar_grc.def(), Value(text::trimRight(app.groep)));
    setLine(f_sarpx.sar_art.def(), Value(code));
    articleChosen();
}

// Copies the article's data into the line, so the line keeps its own text, unit and price. An
// empty or unknown article clears text, unit, sub-composition and the sar_sam flag, but leaves the
// price and quantity as they were.
void CompositionEditor::articleChosen()
{
    if (!hasLine())
        return;
    const data::Record l = line();
    const auto art = text::trim(l[f_sarpx.sar_art]).isEmpty()
        ? std::nullopt
        : articleOf(*session_, l[f_sarpx.sar_grc], l[f_sarpx.sar_art]);
    if (art) {
        const data::Record& a = *art;
        // This local name does not disturb text::trim() below: before :: the language looks up
        // namespaces and types, not variables. "N" and any language not tested here keep the
        // values read from ar_omn and ar_nve.
        QString text = a[f_arpx.ar_omn];
        QString unit = a[f_arpx.ar_nve];
        if (language_ == QStringLiteral("F")) {
            text = a[f_arpx.ar_omf];
            unit = a[f_arpx.ar_fve];
        } else if (language_ == QStringLiteral("E")) {
            text = a[f_arpx.ar_ome];
            unit = a[f_arpx.ar_eve];
        } else if (language_ == QStringLiteral("D")) {
            text = a[f_arpx.ar_omd];
            unit = a[f_arpx.ar_dve];
        }
        setLine(f_sarpx.sar_omn.def(), Value(text));
        setLine(f_sarpx.sar_vke.def(), Value(unit));
        // True when the article is itself composed; the surcharge control is closed for such a
        // line.
        setLine(f_sarpx.sar_sam.def(), Value(!text::trim(a[f_arpx.ar_link]).isEmpty()));
        // What counts is whether a date was given, not which one. With a date the line takes
        // ar_akp together with surcharge and sar_mon; without one it takes ar_gak and the other
        // two stay untouched.
        if (priceDate_.isValid()) {
            setLine(f_sarpx.sar_akp.def(), Value(a[f_arpx.ar_akp]));
            setLine(f_sarpx.sar_toeb.def(), Value(a[f_arpx.ar_prtoe]));
            setLine(f_sarpx.sar_mon.def(), Value(a[f_arpx.ar_mont]));
        } else {
            setLine(f_sarpx.sar_akp.def(), Value(a[f_arpx.ar_gak]));
        }
    } else {
        setLine(f_sarpx.sar_omn.def(), Value(QString()));
        setLine(f_sarpx.sar_link.def(), Value(QString()));
        setLine(f_sarpx.sar_vke.def(), Value(QString()));
        setLine(f_sarpx.sar_sam.def(), Value(false));
    }
    setLine(f_sarpx.sar_afddet.def(), Value(true));
    refreshLines();
}

bool CompositionEditor::newLine()
{
    const bool added = lines_->newLine();
    refreshLines();
    focusLine();
    return added;
}

bool CompositionEditor::insertLine()
{
    const bool added = lines_->insertLine();
    refreshLines();
    focusLine();
    return added;
}

// The typed input is written first, so that a refused value stops the deletion before the question
// is asked.
bool CompositionEditor::deleteLine()
{
    if (!writebuffer() || !hasLine())
        return false;
    if (ui::showMessage(QStringLiteral("Wilt u zeker dit record schrappen"), ui::MessageType::YesNo) != ui::AnswerYes)
        return false;
    const bool gone = lines_->deleteLine(true);
    refreshLines();
    return gone;
}

void CompositionEditor::lineUp()
{
    if (!writebuffer())
        return;
    lines_->previousLine();
    refreshLines();
}

// The input must be in the line before the position changes, or it could end up with the next
// line; a refusal keeps the user where he is.
void CompositionEditor::lineDown()
{
    if (!writebuffer())
        return;
    lines_->nextLine();
    refreshLines();
    focusLine();
}

void CompositionEditor::nextLine()
{
    lineDown();
}

// A line without a sub-composition gets a new code here, before the second editor opens, since
// that editor refuses a blank code. On a nested editor the call does nothing.
void CompositionEditor::openSub()
{
    if (!nested_ || !writebuffer() || !hasLine())
        return;
    QString link = text::trim(line()[f_sarpx.sar_link]);
    if (link.isEmpty()) {
        link = newCompositionCode(*session_);
        setLine(f_sarpx.sar_link.def(), Value(link));
        setLine(f_sarpx.sar_afddet.def(), Value(true));
        setLine(f_sarpx.sar_afdpr.def(), Value(true));
    }
    // Shows the new code's effect, the label and the delete button, before the modal window covers
    // the editor.
    refreshLines();
    const data::Record l = line();
    // The quantity is multiplied down: 10 of the whole with 2.5 on this line opens the
    // sub-composition for 25. A line quantity of 0 gives 0, which init() there reads as 1. An
    // empty value stands for a missing price date, so both levels choose their prices in the same
    // way.
    ui::FormRegistry::instance().openModal(
        QStringLiteral("artdetl"),
        {Value(link), Value(l[f_sarpx.sar_omn]), Value(language_), priceDate_.isValid() ? Value(priceDate_) : Value(),
         Value(docKind_), Value(docNr_), Value(quantity_ * l[f_sarpx.sar_aant]), Value(QStringLiteral("N"))});
}

void CompositionEditor::deleteSub()
{
    if (!writebuffer() || !hasLine())
        return;
    const QString link = text::trim(line()[f_sarpx.sar_link]);
    if (link.isEmpty())
        return;
    if (ui::showMessage(QStringLiteral("Wilt u zeker de detailrecords te schrappen"), ui::MessageType::YesNo)
        != ui::AnswerYes)
        return;
    routines::LinkDel(*session_, link);
    setLine(f_sarpx.sar_link.def(), Value(QString()));
    refreshLines();
}

// A refusal by either step leaves the window open and saved_ unchanged. saved_ is set before
// requestClose(), so that it already holds when the closing starts.
bool CompositionEditor::save()
{
    if (!writebuffer())
        return false;
    if (!lines_->storeview())
        return false;
    saved_ = true;
    requestClose();
    return true;
}

ui::NavState CompositionEditor::navState() const
{
    ui::NavState s;
    ui::setLineFlags(s, this);
    return s;
}

void CompositionEditor::perform(ui::NavAction action)
{
    ui::performLine(this, action);
}

// The comma expressions report the key as handled whatever the action returned, so a refused
// deletion does not pass the key on to the form.
bool CompositionEditor::handleKey(int key, Qt::KeyboardModifiers mods)
{
    const bool ctrl = mods & Qt::ControlModifier;
    if (ctrl && key == Qt::Key_PageUp)
        return newLine(), true;
    if (ctrl && key == Qt::Key_Insert)
        return insertLine(), true;
    if (ctrl && key == Qt::Key_Delete)
        return deleteLine(), true;
    return FormWindow::handleKey(key, mods);
}

// ---------------------------------------------------------------- composition to article

namespace {

// Field definitions for the dialog's controls, giving them type, width and decimals. The dialog
// opens no area on it: accept() reads the controls and fills an article record.
struct Link2ArtValues : data::TableDef {
    Link2ArtValues() : TableDef("link2art", "Copieer Samengesteld artikels") { }
    data::TextField grc = text("grc", 3, "Groep");
    data::TextField art = text("art", 26, "Atikel");
    data::TextField oms = text("oms", 42, "Oms.");
    data::TextField lev = text("lev", 6, "Leverancier");
    data::TextField levnam = text("levnam", 50, "Naam");
    data::TextField btw = text("btw", 1, "Btwpercent");
    data::TextField mat = text("mat", 3, "Materiaalgroep");
    data::BoolField voorraad = logical("voorraad", "Bijhouden voorraad");
    data::NumField koper = number("koper", 10, 3, "Gewicht Koper");
    data::TextField eenh = text("eenh", 6, "Per");
};

// One instance, built at the first call and kept until the program ends, so references to its
// fields stay valid for the controls.
const Link2ArtValues& link2art()
{
    static const Link2ArtValues v;
    return v;
}

} // namespace

CompositionToArticle::CompositionToArticle() : Dialog(QStringLiteral("link2art"))
{
    setCaption(QStringLiteral("Copieer Samengesteld artikels"));
    const auto& v = link2art();
    auto& db = session::app().data();
    auto materials = ui::RowSource::table(
        [&db]() -> data::Area* {
            auto& a = db.open(schema::f_mapx, QStringLiteral("md_l2a_mapx"));
            a.setOrder(schema::f_mapx.matcod);
            return &a;
        },
        schema::f_mapx.ma_oms, schema::f_mapx.ma_cod);
    // Works on what the control displays. A code of digits alone is filled up to six positions,
    // "123" to "000123", while "A12" stays as typed. An empty or unknown code shows an empty name,
    // so the name of an earlier supplier does not remain.
    auto supplierName = [this] {
        QString name;
        if (auto* c = control(QStringLiteral("lev")))
            if (auto shown = c->displayed()) {
                QString code = text::trim(shown->text());
                bool digits = !code.isEmpty();
                for (QChar ch : code)
                    digits = digits && ch.isDigit();
                if (digits)
                    code = code.rightJustified(6, QLatin1Char('0'));
                c->display(Value(code));
                auto& s = session::app().data();
                auto& a = s.open(schema::lvpx, QStringLiteral("md_l2a_lvpx"));
                a.setOrder(schema::lvpx.lvcod);
                if (!code.isEmpty() && a.seek(code, true))
                    name = text::trim(a[schema::lvpx.lv_nam]);
            }
        if (auto* n = control(QStringLiteral("levnam")))
            n->display(Value(name));
    };
    build(Column {
        Form {
            {"Groep",
             ui::combo(v.grc, groupsOf(db, QStringLiteral("md_l2a_groups"))).allowEmpty().name(QStringLiteral("grc"))},
            {"Atikel", ui::text(v.art).upper().name(QStringLiteral("art"))},
            {"Oms.", ui::text(v.oms).upper().name(QStringLiteral("oms"))},
            {"Leverancier",
             Row {ui::text(v.lev)
                      .upper()
                      .lookupForm(QStringLiteral("serlev"))
                      .name(QStringLiteral("lev"))
                      .onLeave(supplierName),
                  ui::readOnlyText(v.levnam).name(QStringLiteral("levnam"))}},
            {"Btwpercent", framework::vatCombo(v.btw).name(QStringLiteral("btw"))},
            {"Materiaalgroep", ui::combo(v.mat, materials).allowEmpty().name(QStringLiteral("mat"))},
            {"", ui::check(v.voorraad, QStringLiteral("Bijhouden voorraad     ")).name(QStringLiteral("voorraad"))},
            {"Gewicht Koper",
             Row {ui::number(v.koper).name(QStringLiteral("koper")), ui::label(QStringLiteral("KG / KM"))}},
            {"Per",
             ui::combo(v.eenh, unitsOf(db, QStringLiteral("md_l2a_units"))).allowEmpty().name(QStringLiteral("eenh"))},
        },
        okCancel(),
    });
}

bool CompositionToArticle::init()
{
    // The proposed description is cut to 42 characters, the width of the field, and can still be
    // changed.
    if (auto* c = control(QStringLiteral("oms")))
        c->display(Value(text::trim(parameter(1).text()).toUpper().left(42)));
    if (auto* c = control(QStringLiteral("voorraad")))
        c->display(Value(true));
    for (const auto& c : controls())
        c->commit();
    return true;
}

// Checks group, code and existence in turn, then creates the article; each failure shows its
// message and leaves the dialog open with the input intact.
void CompositionToArticle::accept()
{
    auto value = [this](const char* n) {
        auto* c = control(QString::fromLatin1(n));
        return c && c->displayed() ? *c->displayed() : Value();
    };
    const QString group = text::trim(value("grc").text());
    // Trimmed and cut once here, so that the existence checks, the new record and the result all
    // use the same code.
    const QString code = text::trim(value("art").text()).left(25);
    if (group.isEmpty()) {
        ui::showMessage(kNoGroup, ui::MessageType::Warning);
        return;
    }
    if (code.isEmpty()) {
        ui::showMessage(kInvalid, ui::MessageType::Warning);
        return;
    }
    auto& s = session::app().data();
    if (articleOf(s, group, code)) {
        ui::showMessage(QStringLiteral("Artikel bestaat reeds"), ui::MessageType::Information);
        return;
    }
    // Live articles were ruled out just above, so a hit here is a deleted record that still
    // occupies the code.
    if (articleOf(s, group, code, true)) {
        ui::showMessage(kDeletedCode, ui::MessageType::Warning);
        return;
    }
    const routines::CompositionSettings settings = compositionSettings();
    try {
        // The copy and the article belong together: if the insert fails after the copy, nothing is
        // committed. On an error tx is destroyed before the handler runs, so the message does not
        // wait inside the transaction.
        data::Transaction tx(s.database());
        // The article refers to the copy's code, not to the source composition, so that later
        // changes to one do not reach the other.
        const QString link = routines::LinkCopy(s, settings, parameter(0).text());
        data::Record r(f_arpx);
        r.set(f_arpx.ar_grc, group);
        r.set(f_arpx.ar_cod, code);
        // The one description and the one unit serve for both the first language and the second;
        // the fields for the other two languages are not filled here.
        r.set(f_arpx.ar_omn, value("oms").text());
        r.set(f_arpx.ar_omf, value("oms").text());
        r.set(f_arpx.ar_nve, value("eenh").text());
        r.set(f_arpx.ar_fve, value("eenh").text());
        r.set(f_arpx.ar_btw, value("btw").text());
        r.set(f_arpx.ar_lev, value("lev").text());
        r.set(f_arpx.ar_koper, value("koper").number());
        r.set(f_arpx.ar_mat, value("mat").text());
        r.set(f_arpx.ar_voorraad, value("voorraad").logical());
        r.set(f_arpx.ar_bvkp, true);
        r.set(f_arpx.ar_link, link);
        s.database().insertRow(f_arpx, r);
        tx.commit();
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return;
    }
    // The opener receives the code without the group. It is set after the commit, so a failed
    // attempt leaves no new code behind.
    result = Value(code);
    requestClose();
}

} // namespace orv::masterdata
