/*
 * Searches the document store in two ways and opens what is found. The constructor builds the
 * controls and both grids, init connects to the store, and own_getindexen decides from the stored
 * index names which criteria are shown. go then runs the keyword or the free text search, which
 * fills a fresh cursor and hands it to its grid. For the keyword list the document bytes stay in
 * keyResult_; the cursor's "row" column links a line to them, so the two have to change together.
 * A change to a typed value, a date or a relation code empties both lists.
 */
#include "archive/oldsearchform.h"

#include "archive/search.h"
#include "framework/keyinput.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "schema/customers.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimeZone>

namespace orv::archive {

using namespace ui::layout;
using framework::keyBox;
using session::sv;
using session::sysvar;

namespace {

// Controls built on these fields are tied to sel: bind recognises them by the address of this
// table.
const ArchiveFields& F = archiveFields();
// Alias of the keyword list's cursor. replaceRows closes an open cursor of the same alias, so the
// session holds one such list at a time.
const QString kDocuments = QStringLiteral("SqlIndexKeysResult");
const QString kChangeTip = QStringLiteral("Rechts klikken om de keyvalue te wijzigen");

// The hints carry the tip of the value labels beside them.
void hintTip(ui::Control& c)
{
    c.widget()->setToolTip(kChangeTip);
}
const QString kFree = QStringLiteral("SqlResult");

// Holds a line of the keyword list without the document's bytes. "row" is the position of the same
// document in keyResult_; the other columns carry the names under which own_quordelykeywords reads
// them from the store's result.
std::unique_ptr<data::Cursor> documentCursor(const QString& alias)
{
    auto def = std::make_unique<data::CursorDef>(alias);
    def->add(QStringLiteral("id"), data::FieldType::Char, 20);
    def->add(QStringLiteral("filename"), data::FieldType::Char, 80);
    def->add(QStringLiteral("extension"), data::FieldType::Char, 20);
    def->add(QStringLiteral("datum"), data::FieldType::Char, 30);
    def->add(QStringLiteral("fileindexid"), data::FieldType::Char, 20);
    def->add(QStringLiteral("utctimestamp"), data::FieldType::Char, 30);
    def->add(QStringLiteral("row"), data::FieldType::Numeric, 10);
    return std::make_unique<data::Cursor>(std::move(def), alias);
}

// Needs no link to kept bytes as the keyword list does: openFreeDocument fetches the document
// again by its id.
std::unique_ptr<data::Cursor> freeCursor(const QString& alias)
{
    auto def = std::make_unique<data::CursorDef>(alias);
    def->add(QStringLiteral("id"), data::FieldType::Char, 20);
    def->add(QStringLiteral("filename"), data::FieldType::Char, 80);
    def->add(QStringLiteral("datum_creatie"), data::FieldType::Char, 30);
    return std::make_unique<data::Cursor>(std::move(def), alias);
}

// Swaps the cursor under a grid for a new one with the same alias and returns the one now in the
// session. The order of the steps keeps the grid from pointing at a closed cursor.
data::Cursor& replaceRows(data::DataSession& session, ui::Grid& grid, std::unique_ptr<data::Cursor> rows,
                          const QString& caption)
{
    const QString alias = rows->alias();
    // The grid has to let go of the old cursor before the close below ends it, so it is first
    // pointed at the new rows, still without columns.
    grid.setSource(*rows, {});
    if (session.find(alias))
        session.close(alias);
    data::Cursor& c = session.addCursor(std::move(rows));
    // Only the file name becomes a column; the other fields stay in the cursor for the methods
    // that open a document or read its index values.
    grid.setSource(c,
                   {ui::GridColumn::of(ui::FieldRef(&c.table(), c.table().fieldIndex(QStringLiteral("filename"))))
                        .withCaption(caption)
                        .withWidth(60)});
    c.goTop();
    grid.refreshGrid();
    return c;
}

// A label whose right click runs an action.
class ValueLabel : public QLabel {
public:
    // An empty rightClick is allowed: the click then does nothing.
    ValueLabel(QWidget* parent, std::function<void()> rightClick) : QLabel(parent), rightClick_(std::move(rightClick))
    { }

protected:
    void contextMenuEvent(QContextMenuEvent*) override
    {
        // Taking the event here replaces the menu that a label could show by itself.
        if (rightClick_)
            rightClick_();
    }

private:
    std::function<void()> rightClick_;
};

} // namespace

// Builds the whole form before the store is known: the conditions for showing a control are
// lambdas over the show flags, which own_getindexen sets later from init. The grids and index
// labels come into being inside build, so everything that uses them follows it.
OldSearchForm::OldSearchForm() : FormWindow(QStringLiteral("old_kivquorvel")), sel(archiveFields())
{
    setCaption(QStringLiteral("QuorvelSearch"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    // The form starts on the keyword method with customers as the relation, so both option
    // controls have a value before the first refresh.
    sel.set(F.sel_methode, Decimal(1));
    sel.set(F.sel_relatietypevalue, QStringLiteral("Klant"));

    const auto& s = sysvar();
    // A kind is offered only when its setting is on. The second text is the code that the search
    // looks for in the "Document type" index; the first is only shown.
    if (s[sv.quorvelzendnota])
        sel_doctypes.emplace_back(QStringLiteral("Zendnota"), QStringLiteral("ZND"));
    if (s[sv.quorvelfacturen])
        sel_doctypes.emplace_back(QStringLiteral("Aankoopfacturen"), QStringLiteral("AKF"));
    if (s[sv.quorvelkredietnota])
        sel_doctypes.emplace_back(QStringLiteral("Kredietnota's"), QStringLiteral("AKN"));
    if (s[sv.quorvelleveringsbons])
        sel_doctypes.emplace_back(QStringLiteral("Leveringsbons"), QStringLiteral("LVB"));
    if (s[sv.quorvelvkpfacturen])
        sel_doctypes.emplace_back(QStringLiteral("Verkoopsfacturen"), QStringLiteral("VKF"));
    std::vector<ui::ComboBox::Item> types;
    for (const auto& [caption, code] : sel_doctypes)
        types.push_back({caption, Value(code)});
    // The dossier folders beside the open one.
    const QString programFolder = session::app().programFolder;
    // Without a program folder the current directory is searched. Only directories count, sorted
    // by name.
    for (const QString& d : QDir(programFolder.isEmpty() ? QDir::currentPath() : programFolder)
                                .entryList({QStringLiteral("*.DOS"), QStringLiteral("*.dos")}, QDir::Dirs, QDir::Name))
        sel_dossier << d;
    std::vector<ui::ComboBox::Item> dossiers;
    for (const QString& d : sel_dossier)
        dossiers.push_back({d, Value(d)});
    std::vector<ui::ComboBox::Item> operators;
    for (const QString& op : dateOperatorChoices())
        operators.push_back({op, Value(op)});
    const std::vector<ui::ComboBox::Item> exact {{QStringLiteral("Bevat"), Value(Decimal(1))},
                                                 {QStringLiteral("Begint met"), Value(Decimal(2))},
                                                 {QStringLiteral("Eindigt met"), Value(Decimal(3))},
                                                 {QStringLiteral("Exact match"), Value(Decimal(4))}};
    // Only empties the lists and the index labels. The Reset button runs the member reset()
    // instead, which clears the criteria too.
    const auto reset = [this] { own_resetgrid(); };

    // Seven rows of free criteria, each shown while an index name stands for it.
    const auto criterion = [this, exact, reset](int n) {
        // Asked again at a refresh, not fixed here: sel_combovalue is still empty while the form
        // is built. With three index names found, rows 0 to 2 are shown and 3 to 6 stay hidden.
        const auto shown = [this, n] { return n < static_cast<int>(sel_combovalue.size()); };
        // The index names are set once the store was asked.
        return Row {ui::combo(F.crit_name[n], std::vector<ui::ComboBox::Item> {})
                        .allowEmpty()
                        .editState(0)
                        .showOnlyIf(shown)
                        .name(QStringLiteral("Kivcombo%1").arg(n + 1)),
                    ui::combo(F.crit_exact[n], exact)
                        .allowEmpty()
                        .editState(0)
                        .showOnlyIf(shown)
                        .name(QStringLiteral("cboExact%1").arg(n + 1)),
                    ui::text(F.crit_value[n])
                        .editState(0)
                        .showOnlyIf(shown)
                        .name(QStringLiteral("Kivtextbox%1").arg(n + 1))
                        .onChange(reset)};
    };
    // The captions stand for the fixed index names; which of these lines can be seen depends on
    // the flags from own_getindexen. The customer and supplier key boxes share one place, and
    // customerRelation() picks the one shown.
    Node keywords = Form {
        {"Maatschappij",
         ui::combo(F.sel_firma, dossiers)
             .allowEmpty()
             .editState(0)
             .editOnlyIf([this] { return companyChoice; })
             .showOnlyIf([this] { return showCompany; })
             .name(QStringLiteral("cboMaatschappijValue"))},
        {"Type document",
         ui::combo(F.sel_documenttype, types)
             .allowEmpty()
             .editState(0)
             .showOnlyIf([this] { return showType; })
             .name(QStringLiteral("cboDocTypevalue"))
             .onChange([this] { documentTypeChanged(); })},
        {"Relatie",
         Row {ui::combo(F.sel_relatietypevalue,
                        {{QStringLiteral("Klant"), Value(QStringLiteral("Klant"))},
                         {QStringLiteral("Leverancier"), Value(QStringLiteral("Leverancier"))}})
                  .allowEmpty()
                  .editState(0)
                  .showOnlyIf([this] { return showRelation; })
                  .name(QStringLiteral("cboDerdenType"))
                  .onChange([this] { refreshControls(); }),
              keyBox(schema::klpx.kl_cod, schema::klpx.code, *session_, sel_derdenvalue)
                  .zeroFill(6)
                  .lookup(QStringLiteral("serklt"))
                  .filterForm(QStringLiteral("filtklant"), QStringLiteral("klanten_search2"))
                  .dataForm(QStringLiteral("klanten"))
                  .editState(0)
                  .showOnlyIf([this] { return showRelation && customerRelation(); })
                  .name(QStringLiteral("txtDerdenValue"))
                  .onChange([this] { relationChanged(); }),
              keyBox(schema::lvpx.lv_cod, schema::lvpx.code, *session_, sel_leveranciervalue)
                  .zeroFill(6)
                  .lookup(QStringLiteral("serlev"))
                  .dataForm(QStringLiteral("leveran"))
                  .editState(0)
                  .showOnlyIf([this] { return showRelation && !customerRelation(); })
                  .name(QStringLiteral("txtLeverancierValue"))
                  .onChange([this] { relationChanged(); }),
              ui::text(F.sel_relatieomschrijving)
                  .readOnly()
                  .showOnlyIf([this] { return showRelation; })
                  .name(QStringLiteral("txtDerdenOmschrijving"))}},
        {"Datum",
         Row {ui::combo(F.sel_operator, operators)
                  .allowEmpty()
                  .editState(0)
                  .showOnlyIf([this] { return showDate; })
                  .name(QStringLiteral("Kivcombo10"))
                  .onChange([this] { refreshControls(); }),
              ui::date(F.sel_datumvan)
                  .editState(0)
                  .showOnlyIf([this] { return showDate; })
                  .name(QStringLiteral("Kivtextbox11"))
                  .onChange(reset),
              ui::date(F.sel_datumtot)
                  .editState(0)
                  .showOnlyIf([this] { return showDate && dateOperator(sel[F.sel_operator]) == DateOperator::Between; })
                  .name(QStringLiteral("Kivtextbox12"))
                  .onChange(reset),
              Stretch()}},
        {"Criteria",
         Column {criterion(0), criterion(1), criterion(2), criterion(3), criterion(4), criterion(5), criterion(6)}},
        {"Vrije ingave",
         ui::text(F.sel_keysearchvalue).editState(0).name(QStringLiteral("txtZoekTerm1")).onChange(reset)},
    };
    // The free page has its own term and its own grid, so either method can fill its list without
    // touching the cursor of the other.
    Node freePage = Column {
        Form {
            {"Zoekterm", ui::text(F.sel_zoekterm1).editState(0).name(QStringLiteral("txtZoekTerm2")).onChange(reset)}},
        Widget([this](QWidget* parent) {
            free_ = new ui::Grid(parent);
            free_->rowsHint = 8;
            return free_;
        }),
        ui::label(QStringLiteral("Rechts klikken op de bestandsnaam om het bestand te openen"))
            .name(QStringLiteral("Kivlabel2"))
            .configure(hintTip),
    };
    // The option group and the GO button serve both pages; the document grid and the index labels
    // stand below the pages.
    build(Column {
        Row {ui::optionGroup(F.sel_methode,
                             {{QStringLiteral("Opzoeken via keywords"), Value(Decimal(1))},
                              {QStringLiteral("Vrij opzoeken"), Value(Decimal(2))}})
                 .editState(0)
                 .name(QStringLiteral("optZoekMethode"))
                 .onChange([this] { chooseMethod(method()); }),
             Stretch(),
             ui::button(QStringLiteral("GO"), [this] { go(); }).editState(0).name(QStringLiteral("cmdZoeken")),
             ui::button(QStringLiteral("Reset"), [this] { this->reset(); })
                 .editState(0)
                 .name(QStringLiteral("btnReset")),
             ui::button(QStringLiteral("Lijst"),
                        [] { ui::FormRegistry::instance().open(QStringLiteral("quorvelprint")); })
                 .editState(0)
                 .editOnlyIf([] { return ui::FormRegistry::instance().has(QStringLiteral("quorvelprint")); })
                 .name(QStringLiteral("cmdLijst"))},
        Pages({Page(QStringLiteral("Opzoeken via keywords"), keywords, QStringLiteral("page1")),
               Page(QStringLiteral("Vrij opzoeken"), freePage, QStringLiteral("page2"))},
              QStringLiteral("frmOpzoekMethode")),
        Row {Widget([this](QWidget* parent) {
                 // documents_ is set only when build makes this widget, and the destructor deletes
                 // it explicitly.
                 documents_ = new ui::Grid(parent);
                 documents_->rowsHint = 10;
                 return documents_;
             }),
             Widget([this](QWidget* parent) {
                 auto* box = new QWidget(parent);
                 auto* g = new QGridLayout(box);
                 g->setContentsMargins(0, 0, 0, 0);
                 // Names and values are appended in the same pass, so position n means the same
                 // index row in names_, in values_ and in the n that the right click hands to
                 // own_changeindex.
                 for (int n = 0; n < indexRows; ++n) {
                     auto* name = new QLineEdit(box);
                     name->setReadOnly(true);
                     name->setObjectName(QStringLiteral("Kivtextbox%1").arg(n + 1));
                     auto* value = new ValueLabel(box, [this, n] { own_changeindex(n); });
                     value->setObjectName(QStringLiteral("Kivlabel%1").arg(n + 1));
                     value->setToolTip(kChangeTip);
                     // Room for about thirty characters, so that the column keeps a width while
                     // the labels are still empty.
                     value->setMinimumWidth(value->fontMetrics().horizontalAdvance(u'x') * 30);
                     g->addWidget(name, n, 0);
                     g->addWidget(value, n, 1);
                     names_.push_back(name);
                     values_.push_back(value);
                 }
                 g->setRowStretch(indexRows, 1);
                 return box;
             })},
        ui::label(QStringLiteral("Rechts klikken op de bestandsnaam om het bestand te openen"))
            .name(QStringLiteral("Kivlabel10"))
            .configure(hintTip),
    });
    // The option group chooses the method, so the tabs are hidden: a click on a tab would switch
    // the page without setting sel_methode, and go() would run the other search.
    if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("frmOpzoekMethode"))) {
        tabs->tabBar()->hide();
        pages_ = tabs;
    }
    // Gives a grid its two ways to open a document. The position of the right click is ignored;
    // the methods called work on the current row of the grid's cursor.
    const auto opening = [this](ui::Grid* grid, std::function<void()> open) {
        // With this policy Qt emits customContextMenuRequested; under the default policy the
        // signal would not come.
        grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(grid->view(), &QWidget::customContextMenuRequested, this, [open](const QPoint&) { open(); });
        grid->onKey = [open](QKeyEvent* e) {
            // Both the Return key and the Enter key of the number pad count. False leaves other
            // keys to the grid, such as the arrows that move through the list.
            if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
                return false;
            open();
            return true;
        };
    };
    opening(documents_, [this] { openKeywordDocument(); });
    opening(free_, [this] { openFreeDocument(); });
    documents_->onRowColChange = [this] { own_getindexinfo(); };
    // A click on the row that is already current changes no row, so the click asks for the index
    // values as well, with its own status text.
    QObject::connect(documents_->view(), &QAbstractItemView::clicked, this,
                     [this] { own_getindexinfo(QStringLiteral("index info verzamelen")); });
    // Both grids get an empty cursor with its column at once, so that later code finds a source
    // even before the first search.
    showDocuments(nullptr);
    showFree(nullptr);
}

OldSearchForm::~OldSearchForm()
{
    // The grids go before the members do: session_ owns the cursors they show, and the base class
    // would delete its child widgets only after session_ is gone.
    delete documents_;
    delete free_;
}

std::unique_ptr<ui::Binding> OldSearchForm::bind(const ui::FieldRef& field)
{
    // The search fields belong to the record sel and to no open table, so they are told apart by
    // the address of their table definition. Other fields go the usual way of the base class.
    if (field.table == &archiveFields())
        return bindTo(sel, field);
    return FormWindow::bind(field);
}

// The connector has to exist before own_getindexen asks the store for its names. Without one the
// form reports failure and digitaal_archief stays null.
bool OldSearchForm::init()
{
    digitaal_archief = ArchiveConnector::create();
    if (!digitaal_archief)
        return false;
    own_getindexen();
    chooseMethod(1);
    return true;
}

QString OldSearchForm::documentFolder() const
{
    // Opened documents are written to the folder from the settings, or to the program's temp
    // folder when that setting is blank.
    const QString folder = text::trim(sysvar()[sv.quorveldirectory]);
    return folder.isEmpty() ? session::app().tempFolder : folder;
}

bool OldSearchForm::customerRelation() const
{
    // Letter case and surrounding blanks do not count. Anything else, an empty choice included, is
    // treated as a supplier.
    return text::lower(text::trim(sel[F.sel_relatietypevalue])) == u"klant";
}

void OldSearchForm::chooseMethod(int m)
{
    // Writing the method back lets init and the option group share this path: go() later reads it
    // through method(). Method 2 shows page index 1, any other value page index 0.
    sel.set(F.sel_methode, Decimal(m));
    if (auto* tabs = qobject_cast<QTabWidget*>(pages_))
        tabs->setCurrentIndex(m == 2 ? 1 : 0);
    refreshControls();
}

// Turns the index names in the store into criteria. Four known names switch on controls of their
// own, the rest fill the free criteria rows. If the query fails or no name is offered, it returns
// before it changes a flag or list.
void OldSearchForm::own_getindexen()
{
    StoreRows names;
    if (!digitaal_archief->sqlexec(QStringLiteral("SELECT DISTINCT name FROM fileindex ORDER BY name"), names))
        return;
    // Keeps the order of the query, by name, so the free criteria are listed in that order too.
    const auto offered = offeredIndexes(*session_, names);
    if (offered.empty())
        return;
    const auto& s = sysvar();
    // With all five kinds switched off the type list would be empty. The index "Document type"
    // then fails its test below and falls through to the free criteria, where its value can be
    // typed.
    const bool anyKind = s[sv.quorvelzendnota] || s[sv.quorvelfacturen] || s[sv.quorvelkredietnota]
        || s[sv.quorvelleveringsbons] || s[sv.quorvelvkpfacturen];
    sel_combovalue.clear();
    showDate = false;
    for (const auto& [caption, name] : offered) {
        const QString n = text::lower(text::trim(name));
        if (n == u"maatschappij") {
            showCompany = true;
            companyChoice = s[sv.quorveldossierkeuze];
            // Without a free choice of dossier the search is tied to the open one; the control
            // only shows it.
            if (!companyChoice)
                sel.set(F.sel_firma, session::app().dossier);
        } else if (n == u"datum") {
            showDate = true;
        } else if (n == u"document type" && anyKind) {
            showType = true;
        } else if (n == u"derde" && s[sv.quorvelderden]) {
            // With quorvelderden off, "derde" is not lost: it reaches the last branch and becomes
            // a free criterion.
            showRelation = true;
        } else if (static_cast<int>(sel_combovalue.size()) < criteria) {
            // There are seven criteria rows, so further names are left out once seven are taken.
            sel_combovalue.emplace_back(caption, name);
        }
    }
    // The criteria lists offer the names found.
    std::vector<ui::ComboBox::Item> items;
    for (const auto& [caption, name] : sel_combovalue)
        items.push_back({caption, Value(name)});
    // The lists were built without items, since the names were not known then. The cast gives null
    // when no combo box has that name, and the row is skipped.
    for (int n = 0; n < criteria; ++n)
        if (auto* c = dynamic_cast<ui::ComboBox*>(control(QStringLiteral("Kivcombo%1").arg(n + 1))))
            c->setItems(items);
    // Where no choice is allowed, the list of dossier folders is replaced by the open dossier
    // alone, the value that sel_firma was given above.
    if (auto* c = dynamic_cast<ui::ComboBox*>(control(QStringLiteral("cboMaatschappijValue"))); c && !companyChoice)
        c->setItems({{session::app().dossier, Value(session::app().dossier)}});
    refreshControls();
}

void OldSearchForm::showDocuments(std::unique_ptr<data::Cursor> rows)
{
    // Null stands for an empty list. keyResult_ is emptied with it, as its rows would otherwise
    // outlast the lines that refer to them. A caller that passes rows has to set keyResult_
    // itself.
    if (!rows) {
        rows = documentCursor(kDocuments);
        keyResult_.clear();
    }
    replaceRows(*session_, *documents_, std::move(rows), QStringLiteral("Document"));
    // The new cursor has another current row, or none, so the labels of the previous document have
    // to go.
    own_getindexinfo();
}

void OldSearchForm::showFree(std::unique_ptr<data::Cursor> rows)
{
    if (!rows)
        rows = freeCursor(kFree);
    replaceRows(*session_, *free_, std::move(rows), QStringLiteral("Document naam"));
}

// Runs when a search value changes, so that results of the old value do not stay beside the new
// one.
void OldSearchForm::own_resetgrid()
{
    showDocuments(nullptr);
    showFree(nullptr);
    clearIndexRows();
}

void OldSearchForm::clearIndexRows()
{
    for (int n = 0; n < indexRows; ++n) {
        names_[static_cast<size_t>(n)]->clear();
        values_[static_cast<size_t>(n)]->clear();
    }
}

// Also used after an index value was changed, to repeat the search with the same criteria.
void OldSearchForm::go()
{
    // If writebuffer reports failure, nothing is searched and the lists stay as they are.
    if (!writebuffer())
        return;
    showFree(nullptr);
    ui::notice(QStringLiteral("Bezig met opzoeken..."));
    if (method() == 2)
        own_quorvelfreetextsearch();
    else
        own_quordelykeywords();
    ui::notice(QStringLiteral("klaar met opzoeken"));
    (method() == 2 ? free_ : documents_)->setFocus();
}

// Builds one condition per filled criterion, lets the store find the documents and then filters
// them by date here. Controls that are hidden add no condition, even if their field still holds a
// value.
void OldSearchForm::own_quordelykeywords()
{
    showDocuments(nullptr);
    std::vector<IndexCondition> conditions;
    const QString firm = text::trim(sel[F.sel_firma]);
    // The index "Maatschappij" holds only the first 8 characters of the dossier, so the folder
    // name is cut likewise: DEMO2024.DOS is searched as DEMO2024.
    if (showCompany && !firm.isEmpty())
        conditions.push_back({QStringLiteral("Maatschappij"), {matchPattern(firm.left(8), Match::Contains)}});
    const QString kind = text::trim(sel[F.sel_documenttype]);
    if (showType && !kind.isEmpty())
        conditions.push_back({QStringLiteral("Document type"), {matchPattern(kind, Match::Contains)}});
    // Only the code of the relation type now chosen counts; a code left in the other box is
    // ignored.
    const QString relation = text::trim(customerRelation() ? sel_derdenvalue : sel_leveranciervalue);
    if (showRelation && !relation.isEmpty())
        conditions.push_back(relationCondition(relation, sel[F.sel_relatieomschrijving]));
    for (int n = 0; n < criteria && n < static_cast<int>(sel_combovalue.size()); ++n) {
        const QString value = text::trim(sel[F.crit_value[n]]);
        if (value.isEmpty())
            continue;
        // The numbers 1 to 4 from the list are cast straight to Match, so the list and that type
        // have to keep the same numbering. An empty choice falls outside the range and searches
        // with Contains.
        const int how = static_cast<int>(sel[F.crit_exact[n]].toInt());
        conditions.push_back({text::trim(sel[F.crit_name[n]]),
                              {matchPattern(value, how >= 1 && how <= 4 ? static_cast<Match>(how) : Match::Contains)}});
    }
    StoreRows found;
    // A failed search leaves the list empty, as it was emptied at the start.
    if (!digitaal_archief->keysearch(conditions, found, sel[F.sel_keysearchvalue]))
        return;
    // Dates are compared here and not in the query. Without an operator or a valid first date no
    // row is dropped; with Between and no valid end date storeDateMatches refuses every row.
    const auto op = dateOperator(sel[F.sel_operator]);
    const QDate from = sel[F.sel_datumvan];
    auto rows = documentCursor(kDocuments);
    StoreRows kept;
    kept.columns = found.columns;
    for (size_t i = 0; i < found.size(); ++i) {
        if (op && from.isValid()
            && !storeDateMatches(found.text(i, QStringLiteral("datum")), *op, from, sel[F.sel_datumtot]))
            continue;
        data::Record r(rows->table());
        for (const char* c : {"id", "filename", "extension", "datum", "fileindexid", "utctimestamp"})
            r.setValue(QString::fromLatin1(c), Value(found.text(i, QString::fromLatin1(c))));
        // The number is the position in kept, taken before the row is added there. If the second
        // of three found rows is dropped by its date, the first gets 0 and the third gets 1, not
        // 2.
        r.setValue(QStringLiteral("row"), Value(Decimal(static_cast<long long>(kept.size()))));
        rows->addRow(std::move(r));
        kept.rows.push_back(found.rows[i]);
    }
    showDocuments(std::move(rows));
    // Goes with the rows just shown; their "row" values count in kept, not in found.
    keyResult_ = std::move(kept);
    own_getindexinfo();
}

void OldSearchForm::own_quorvelfreetextsearch()
{
    StoreRows found;
    // The dossier limits the search only when the store offers that index. A failure leaves the
    // list that go() has already emptied.
    if (!digitaal_archief->getfilenames(sel[F.sel_zoekterm1], found, showCompany ? sel[F.sel_firma] : QString(), false))
        return;
    auto rows = freeCursor(kFree);
    for (size_t i = 0; i < found.size(); ++i) {
        data::Record r(rows->table());
        for (const char* c : {"id", "filename", "datum_creatie"})
            r.setValue(QString::fromLatin1(c), Value(found.text(i, QString::fromLatin1(c))));
        rows->addRow(std::move(r));
    }
    showFree(std::move(rows));
}

// Fills the index labels for the current row of the keyword list. They are cleared first, so an
// empty list or a failed query leaves them blank and not with the values of another document.
void OldSearchForm::own_getindexinfo(const QString& status)
{
    clearIndexRows();
    auto* rows = dynamic_cast<data::Cursor*>(documents_->area());
    if (!rows || rows->rowCount() == 0 || rows->eof())
        return;
    ui::notice(status);
    StoreRows info;
    const bool ran = digitaal_archief->getfilenamesindexkeys(rows->current().value(QStringLiteral("id")).text(), info);
    ui::clearNotice();
    if (!ran)
        return;
    // One of the nine rows is kept for the last change. Twelve index values give eight shown
    // values and the change in the ninth row; three values put it in the fourth.
    const int shown = std::min<int>(static_cast<int>(info.size()), indexRows - 1);
    for (int n = 0; n < shown; ++n) {
        names_[static_cast<size_t>(n)]->setText(text::trim(info.text(static_cast<size_t>(n), QStringLiteral("name"))));
        const QString value = info.text(static_cast<size_t>(n), QStringLiteral("data"));
        // A value can run over several lines, while a label shows only the first.
        values_[static_cast<size_t>(n)]->setText(text::trim(value.section(u'\n', 0, 0)));
    }
    if (!info.empty()) {
        names_[static_cast<size_t>(shown)]->setText(QStringLiteral("Laatste wijziging"));
        // The time is taken from the last index row. Its first 19 characters leave out fractions
        // of a second; the rest is read as UTC and shown in local time. In a zone one hour ahead,
        // 2024-03-01 12:30:00.123 becomes 01/03/2024 13:30:00.
        QDateTime at = QDateTime::fromString(info.text(info.size() - 1, QStringLiteral("utctimestamp")).left(19),
                                             QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        at.setTimeZone(QTimeZone::utc());
        values_[static_cast<size_t>(shown)]->setText(at.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    }
}

std::pair<QString, QString> OldSearchForm::indexRow(int n) const
{
    // A number outside the index rows makes at() throw.
    return {names_.at(static_cast<size_t>(n))->text(), values_.at(static_cast<size_t>(n))->text()};
}

void OldSearchForm::own_changeindex(int row)
{
    auto* rows = dynamic_cast<data::Cursor*>(documents_->area());
    const QString name = names_.at(static_cast<size_t>(row))->text();
    // Only a value of the chosen document can be changed; the last-change line is none.
    if (!rows || rows->rowCount() == 0 || rows->eof() || name.isEmpty() || name == u"Laatste wijziging")
        return;
    // The dialog gets the index name, the value as the label shows it, and the id of the document,
    // in this order.
    ui::FormRegistry::instance().openModal(QStringLiteral("kivdigitaalarchiefkeychange"),
                                           {Value(name), Value(values_.at(static_cast<size_t>(row))->text()),
                                            Value(rows->current().value(QStringLiteral("id")).text())});
    // On Yes the whole search runs again; otherwise list and labels keep what they showed before
    // the dialog.
    if (ui::showMessage(QStringLiteral("Scherm opnieuw laden ?"), ui::MessageType::YesNo,
                        QStringLiteral("Ophalen data ?"))
        == ui::AnswerYes)
        go();
}

void OldSearchForm::openKeywordDocument()
{
    auto* rows = dynamic_cast<data::Cursor*>(documents_->area());
    if (!rows || rows->rowCount() == 0 || rows->eof())
        return;
    // The link back to the bytes: "row" was counted while the list was filled. The check below
    // catches a number beyond what is kept.
    const auto i = static_cast<size_t>(rows->current().value(QStringLiteral("row")).number().toInt());
    if (i >= keyResult_.size())
        return;
    ui::notice(QStringLiteral("Openen document....."));
    QString file = text::trim(keyResult_.text(i, QStringLiteral("filename")));
    const QString extension = text::trim(keyResult_.text(i, QStringLiteral("extension")));
    // The extension is added only where the name lacks it. "nota" with "pdf" or ".pdf" becomes
    // "nota.pdf", while "nota.PDF" with "pdf" stays as it is. The second test covers an extension
    // stored with its point, where the first would look for two points.
    if (!extension.isEmpty() && !file.endsWith(u'.' + extension, Qt::CaseInsensitive) && !file.endsWith(extension))
        file += extension.startsWith(u'.') ? extension : u'.' + extension;
    ui::clearNotice();
    // No value means that the stored name cannot serve as a file name; nothing is written then.
    const auto name = safeDocumentName(file);
    if (!name) {
        ui::showMessage(QStringLiteral("Problemen tijdens het terug zetten van het document !"));
        return;
    }
    // The bytes came with the search result, so opening needs no second query.
    digitaal_archief->opendoc(keyResult_.bytes(i, QStringLiteral("data")), QDir(documentFolder()).filePath(*name));
}

void OldSearchForm::openFreeDocument()
{
    auto* rows = dynamic_cast<data::Cursor*>(free_->area());
    if (!rows || rows->rowCount() == 0 || rows->eof())
        return;
    // This list holds no bytes, so the document is read from the store by its id; the name serves
    // for the file to write.
    openStoredDocument(*digitaal_archief, rows->current().value(QStringLiteral("id")).text(),
                       rows->current().value(QStringLiteral("filename")).text(), documentFolder());
}

void OldSearchForm::documentTypeChanged()
{
    const QString kind = text::trim(sel[F.sel_documenttype]);
    // Dispatch notes, delivery notes and sales invoices go to customers, the purchase kinds come
    // from suppliers. The refresh at the end then swaps the key box to match.
    if (kind == u"ZND" || kind == u"LVB" || kind == u"VKF")
        sel.set(F.sel_relatietypevalue, QStringLiteral("Klant"));
    else if (kind == u"AKF" || kind == u"AKN")
        sel.set(F.sel_relatietypevalue, QStringLiteral("Leverancier"));
    else
        sel.set(F.sel_relatietypevalue, QString());
    refreshControls();
}

void OldSearchForm::relationChanged()
{
    // Stays empty when the code is blank or not found, which wipes the description of the previous
    // relation. relationCondition then searches by the code alone.
    QString name;
    if (customerRelation()) {
        auto& k = session_->select(schema::klpx);
        data::SavedState keep(k);
        // The seek looks up a code, so the order by code has to be set first.
        k.setOrder(schema::klpx.code);
        if (!text::trim(sel_derdenvalue).isEmpty() && k.seek(text::trim(sel_derdenvalue), true))
            name = k[schema::klpx.kl_nam];
    } else {
        auto& l = session_->select(schema::lvpx);
        data::SavedState keep(l);
        l.setOrder(schema::lvpx.code);
        if (!text::trim(sel_leveranciervalue).isEmpty() && l.seek(text::trim(sel_leveranciervalue), true))
            name = l[schema::lvpx.lv_nam];
    }
    sel.set(F.sel_relatieomschrijving, text::trim(name));
    own_resetgrid();
    refreshControls();
}

void OldSearchForm::reset()
{
    own_resetgrid();
    for (int n = 0; n < criteria; ++n) {
        sel.set(F.crit_name[n], QString());
        sel.set(F.crit_value[n], QString());
        sel.set(F.crit_exact[n], Decimal());
    }
    sel.set(F.sel_documenttype, QString());
    sel.set(F.sel_relatietypevalue, QString());
    sel.set(F.sel_keysearchvalue, QString());
    sel_derdenvalue.clear();
    sel_leveranciervalue.clear();
    sel.set(F.sel_relatieomschrijving, QString());
    // A fixed dossier is kept: own_getindexen set it once from init, and clearing it here would
    // let the next search run over all dossiers.
    if (companyChoice)
        sel.set(F.sel_firma, QString());
    sel.set(F.sel_datumvan, QDate());
    sel.set(F.sel_datumtot, QDate());
    sel.set(F.sel_operator, QString());
    refreshControls();
}

} // namespace orv::archive
