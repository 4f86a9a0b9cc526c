/*
 * Builds the archive search window and drives its two searches, by criteria over the archive log
 * or by free text in the store. The controls write into one shared record of criteria, except for
 * the customer and supplier codes, which sit in two separate strings. A search reads those values,
 * asks for a cursor of rows and hands it to a grid, and the session owns that cursor from then on.
 * Opening a row passes the hidden id of the current record to the store. The init step must
 * succeed before a search or an open, because both dereference the store connector it creates.
 */
#include "archive/searchform.h"

#include "archive/search.h"
#include "framework/keyinput.h"
#include "platform/base/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/messages.h"
#include "routines/printers.h"
#include "schema/customers.h"
#include "schema/logs.h"
#include "schema/numbering.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace orv::archive {

using namespace ui::layout;
using framework::keyBox;
using session::sv;
using session::sysvar;

namespace {

// Bound to the same object that bind compares addresses with, so fields named through F are
// recognised as belonging to sel.
const ArchiveFields& F = archiveFields();
const QString kKeywords = QStringLiteral("QryIndexKey");
const QString kFree = QStringLiteral("sqlFreeSearch");

// The kinds that belong to customers and to suppliers.
const QStringList& customerKinds()
{
    // Both documentTypeChanged and relationTypeChecked rely on this list, while AKF and AKN are
    // tested by name as the supplier kinds. A new kind offered in the constructor must be added to
    // one side: otherwise choosing it empties the relation type and brings up the message about an
    // invalid combination.
    static const QStringList k {QStringLiteral("VKF"), QStringLiteral("VKN"), QStringLiteral("LVB"),
                                QStringLiteral("IVF"), QStringLiteral("WKF"), QStringLiteral("RTB"),
                                QStringLiteral("ORD")};
    return k;
}

// Whether the counter row ORD asks for archiving.
bool ordersArchived(data::DataSession& session)
{
    // The state is saved before the order changes and the seek moves the row, so the order of
    // these lines matters.
    auto& n = session.select(schema::nrpx);
    data::SavedState keep(n);
    n.setOrder(schema::nrpx.NrCod);
    // The field is read only after the seek has found the row, so a missing ORD row counts as not
    // archived.
    return n.seek(QStringLiteral("ORD"), true) && n[schema::nrpx.nr_quorvel_output];
}

} // namespace

// The order of the steps matters: the session must exist before ordersArchived and the key boxes
// use it, and build must run before the grids are wired up, because it creates them.
SearchForm::SearchForm() : FormWindow(QStringLiteral("kivdigitaal_archief_zoeken")), sel(archiveFields())
{
    setCaption(QStringLiteral("Digitaal archief"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    // Method 1 is the keyword search. These three starting values agree with what the search code
    // expects: a customer relation and an operator from the offered list.
    sel.set(F.sel_methode, Decimal(1));
    sel.set(F.sel_relatietypevalue, QStringLiteral("Klant"));
    sel.set(F.sel_operator, QStringLiteral(">="));

    // The document types on offer, by the workstation's switches.
    const auto& s = sysvar();
    // A switch that is off keeps its kinds out of the list altogether. Invoices and credit notes
    // share one switch, so AKF and AKN come and go together, as do VKF and VKN.
    if (s[sv.digitaal_archief_aankoopfacturen])
        sel_doctypes.insert(sel_doctypes.end(),
                            {{QStringLiteral("Aankoopfactuur"), QStringLiteral("AKF")},
                             {QStringLiteral("Aankoopcreditnota"), QStringLiteral("AKN")}});
    if (s[sv.digitaal_archief_leveringsbons])
        sel_doctypes.emplace_back(QStringLiteral("Leveringsbon"), QStringLiteral("LVB"));
    if (s[sv.digitaal_archief_retourbons])
        sel_doctypes.emplace_back(QStringLiteral("Retourbon"), QStringLiteral("RTB"));
    if (s[sv.digitaal_archief_verkoopfacturen])
        sel_doctypes.insert(sel_doctypes.end(),
                            {{QStringLiteral("Verkoopfactuur"), QStringLiteral("VKF")},
                             {QStringLiteral("Verkoopcreditnota"), QStringLiteral("VKN")}});
    if (s[sv.digitaal_archief_interventiefiche])
        sel_doctypes.emplace_back(QStringLiteral("Interventiefiche"), QStringLiteral("IVF"));
    if (s[sv.digitaal_archief_werkfiche])
        sel_doctypes.emplace_back(QStringLiteral("Werkfiche"), QStringLiteral("WKF"));
    // Orders have no switch among the workstation's settings here; the counter table decides.
    if (ordersArchived(*session_))
        sel_doctypes.emplace_back(QStringLiteral("Order"), QStringLiteral("ORD"));
    // The caption is what the user sees and the code is what lands in sel: picking "Leveringsbon"
    // stores "LVB".
    std::vector<ui::ComboBox::Item> types;
    for (const auto& [caption, code] : sel_doctypes)
        types.push_back({caption, Value(code)});
    // The values 1 and 2 are the ones chooseMethod and own_zoeken test. Without the user switch
    // the free-text choice is missing from the option group, though its page is still built.
    std::vector<ui::ComboBox::Item> methods {{QStringLiteral("Opzoeken via keywords"), Value(Decimal(1))}};
    if (s[sv.digitaal_archief_user])
        methods.push_back({QStringLiteral("Vrij opzoeken"), Value(Decimal(2))});
    // Caption and value are the same text, so sel holds the operator as shown and dateOperator can
    // read it back.
    std::vector<ui::ComboBox::Item> operators;
    for (const QString& op : dateOperatorChoices())
        operators.push_back({op, Value(op)});

    // Attached to criteria whose change makes the listed rows out of date, so that a list is not
    // taken for the answer to newer criteria.
    const auto reset = [this] { own_resetgrid(); };
    // The factory runs later, when a parent widget exists. Capturing the reference parameter by
    // reference reaches the member itself, so keywords_ and free_ are filled in even though this
    // lambda's own call has long ended.
    const auto grid = [](ui::Grid*& into) {
        return Widget([&into](QWidget* parent) {
            into = new ui::Grid(parent);
            into->rowsHint = 12;
            return into;
        });
    };
    // The relation row holds two key boxes in one place, one for customers and one for suppliers,
    // with opposite visibility conditions so that one of them shows at a time. Each writes its own
    // string, and own_zoeken picks the string by the same test.
    Node keywordsPage = Column {
        Form {
            {"Type document",
             ui::combo(F.sel_documenttype, types)
                 .allowEmpty()
                 .editState(0)
                 .name(QStringLiteral("cboDocTypevalue"))
                 .onChange([this] { documentTypeChanged(); })},
            {"Relatie",
             Row {ui::combo(F.sel_relatietypevalue,
                            {{QStringLiteral("Klant"), Value(QStringLiteral("Klant"))},
                             {QStringLiteral("Leverancier"), Value(QStringLiteral("Leverancier"))}})
                      .allowEmpty()
                      .editState(0)
                      .name(QStringLiteral("cboRelatieType"))
                      .onChange([this] {
                          // The check comes first because it may put the relation type back, and
                          // the refresh then shows the key box that goes with the final type.
                          relationTypeChecked();
                          refreshControls();
                      }),
                  keyBox(schema::klpx.kl_cod, schema::klpx.code, *session_, sel_relatievalue)
                      .zeroFill(6)
                      .lookup(QStringLiteral("serklt"))
                      .filterForm(QStringLiteral("filtklant"), QStringLiteral("klanten_search2"))
                      .dataForm(QStringLiteral("klanten"))
                      .editState(0)
                      .showOnlyIf([this] { return customerRelation(); })
                      .name(QStringLiteral("txtRelatieValue"))
                      .onChange([this] { relationChanged(); }),
                  keyBox(schema::lvpx.lv_cod, schema::lvpx.code, *session_, sel_leveranciervalue)
                      .zeroFill(6)
                      .lookup(QStringLiteral("serlev"))
                      .dataForm(QStringLiteral("leveran"))
                      .editState(0)
                      .showOnlyIf([this] { return !customerRelation(); })
                      .name(QStringLiteral("txtLeverancierValue"))
                      .onChange([this] { relationChanged(); }),
                  ui::text(F.sel_relatieomschrijving).readOnly().name(QStringLiteral("txtRelatieOmschrijving"))}},
            {"Document No",
             ui::text(F.sel_documentno).editState(0).name(QStringLiteral("txtDocumentNr")).onChange(reset)},
            {"Dagboek",
             ui::text(F.sel_dagboek).upper().editState(0).name(QStringLiteral("txtDagBoek")).onChange(reset)},
            {"Bedrag", ui::number(F.sel_bedrag).editState(0).name(QStringLiteral("txtBedrag")).onChange(reset)},
            {"Datum",
             Row {ui::combo(F.sel_operator, operators).editState(0).name(QStringLiteral("Kivcombo10")).onChange([this] {
                      // The refresh re-evaluates the visibility of the end date, which shows for
                      // the "between" operator alone.
                      refreshControls();
                  }),
                  ui::date(F.sel_datumvan).editState(0).name(QStringLiteral("txtDatumVan")).onChange(reset),
                  ui::date(F.sel_datumtot)
                      .editState(0)
                      .name(QStringLiteral("txtDatumTot"))
                      .showOnlyIf([this] { return dateOperator(sel[F.sel_operator]) == DateOperator::Between; })
                      .onChange(reset),
                  Stretch()}},
            {"Vrij zoeken",
             ui::text(F.sel_keysearchvalue).editState(0).name(QStringLiteral("txtZoekTerm1")).onChange(reset)},
        },
        grid(keywords_),
    };
    // The free-text page has a single criterion; the columns of its grid are set later by
    // showFree.
    Node freePage = Column {
        Form {
            {"Zoekterm", ui::text(F.sel_zoekterm1).editState(0).name(QStringLiteral("txtZoekTerm2")).onChange(reset)}},
        grid(free_),
    };
    build(Column {
        Row {ui::optionGroup(F.sel_methode, methods)
                 .editState(0)
                 .name(QStringLiteral("optZoekMethode"))
                 .onChange([this] { chooseMethod(method()); }),
             Stretch(),
             ui::button(QStringLiteral("GO"), [this] { own_zoeken(); }).editState(0).name(QStringLiteral("cmdZoeken")),
             ui::button(QStringLiteral("Reset"), [this] { own_reset(); }).editState(0).name(QStringLiteral("btnReset")),
             ui::button(QStringLiteral("Controlelijst"),
                        [] { ui::FormRegistry::instance().open(QStringLiteral("digitaal_archief_controlelijst")); })
                 .editState(0)
                 .editOnlyIf(
                     [] { return ui::FormRegistry::instance().has(QStringLiteral("digitaal_archief_controlelijst")); })
                 .name(QStringLiteral("cmdControleLijst")),
             ui::button(QStringLiteral("Lijst"),
                        [] { ui::FormRegistry::instance().open(QStringLiteral("digitaal_archief_print")); })
                 .editState(0)
                 .editOnlyIf([] { return ui::FormRegistry::instance().has(QStringLiteral("digitaal_archief_print")); })
                 .name(QStringLiteral("cmdLijst"))},
        Pages({Page(QStringLiteral("Opzoeken via keywords"), keywordsPage, QStringLiteral("page1")),
               Page(QStringLiteral("Vrij opzoeken"), freePage, QStringLiteral("page2"))},
              QStringLiteral("frmOpzoekMethode")),
        ui::label(QStringLiteral("Dubbel klikken op de bestandsnaam om het bestand te openen"))
            .name(QStringLiteral("Kivlabel2"))
            .configure([](ui::Control& c) {
                c.widget()->setToolTip(QStringLiteral("Rechts klikken om de keyvalue te wijzigen"));
            }),
    });
    // The tab bar is hidden so that the option group is the way to switch pages; otherwise the
    // visible page could differ from the method that own_zoeken and openCurrent go by.
    if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("frmOpzoekMethode"))) {
        tabs->tabBar()->hide();
        pages_ = tabs;
    }
    // Both grids share one handler, since openCurrent finds out from the method which grid to
    // read.
    for (ui::Grid* g : {keywords_, free_}) {
        g->onDoubleClick = [this] { openCurrent(); };
        g->onKey = [this](QKeyEvent* e) {
            // Key_Return is the main key and Key_Enter the one on the keypad; both open the
            // document, and other keys are reported as not handled.
            if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
                return false;
            openCurrent();
            return true;
        };
    }
    keywords_->headerClickSort = true;
    keywords_->sortAllowed = [] { return true; };
    // Passing null puts an empty result in place, so both grids have their columns before the
    // first search.
    showKeywords(nullptr);
    showFree(nullptr);
}

// The members of a class are destroyed before its base class deletes the child widgets. Without
// these explicit deletes the grids would still exist when the session and its cursors are gone.
SearchForm::~SearchForm()
{
    // The grids read their rows from the session: they go first.
    delete keywords_;
    delete free_;
}

std::unique_ptr<ui::Binding> SearchForm::bind(const ui::FieldRef& field)
{
    // The criteria live in sel rather than in a session table, so their fields are recognised by
    // the address of their table; other fields take the usual route.
    if (field.table == &archiveFields())
        return bindTo(sel, field);
    return FormWindow::bind(field);
}

bool SearchForm::init()
{
    // The document folder: the temporary folder while none is set or it is gone.
    const QString folder = text::trim(sysvar()[sv.digitaal_archief_directory]);
    // The test for an empty text is needed on its own: a QDir made from an empty path means the
    // working directory, which exists, so documents would end up there. The replacement is written
    // back to the setting because documentFolder reads it again at each opening.
    if (folder.isEmpty() || !QDir(folder).exists())
        sysvar().set(sv.digitaal_archief_directory, session::app().tempFolder);
    // Without a connector the form refuses to start, which is why the searches and openCurrent use
    // the pointer without testing it.
    digitaal_archief = ArchiveConnector::create();
    if (!digitaal_archief)
        return false;
    chooseMethod(1);
    return true;
}

QString SearchForm::documentFolder() const
{
    return text::trim(sysvar()[sv.digitaal_archief_directory]);
}

bool SearchForm::customerRelation() const
{
    // Everything except "leverancier" counts as a customer, including an empty type, which is what
    // documentTypeChanged leaves when no document type is chosen.
    return text::lower(text::trim(sel[F.sel_relatietypevalue])) != u"leverancier";
}

void SearchForm::chooseMethod(int m)
{
    // The value is stored as well as the page switched, because init calls this directly, without
    // a click on the option group.
    sel.set(F.sel_methode, Decimal(m));
    if (auto* tabs = qobject_cast<QTabWidget*>(pages_))
        tabs->setCurrentIndex(m == 2 ? 1 : 0);
    refreshControls();
}

namespace {

// Shows the rows in the grid in place of the ones it shows: the grid lets go of the old rows first.
data::Cursor& replaceRows(data::DataSession& session, ui::Grid& grid, std::unique_ptr<data::Cursor> rows,
                          std::vector<ui::GridColumn> columns)
{
    // The alias is read first because the pointer is given away below. Old and new rows carry the
    // same alias, so the old cursor must be closed before the new one is added, and the grid must
    // have left the old one before that.
    const QString alias = rows->alias();
    grid.setSource(*rows, {});
    if (session.find(alias))
        session.close(alias);
    // Moving the pointer does not move the cursor itself, so the grid's source stays valid while
    // ownership passes to the session.
    data::Cursor& c = session.addCursor(std::move(rows));
    grid.setSource(c, std::move(columns));
    c.goTop();
    grid.refreshGrid();
    return c;
}

ui::GridColumn column(const data::Cursor& c, const char* field, const char* caption, int width = 0)
{
    // The column is looked up by name in the cursor's own table, so the names given by the callers
    // must match the columns of the result.
    auto col = ui::GridColumn::of(ui::FieldRef(&c.table(), c.table().fieldIndex(QString::fromLatin1(field))))
                   .withCaption(QString::fromUtf8(caption));
    if (width > 0)
        col.withWidth(width);
    return col;
}

} // namespace

void SearchForm::showKeywords(std::unique_ptr<data::Cursor> rows)
{
    if (!rows)
        rows = keywordCursor(kKeywords);
    // The reference is taken before the move: the order in which arguments are evaluated is not
    // fixed, so reading through rows inside the call could meet an emptied pointer. The column
    // al_id is not shown, but openCurrent needs it in the rows.
    const data::Cursor& c = *rows;
    replaceRows(*session_, *keywords_, std::move(rows),
                {column(c, "al_document_datum", "Datum"), column(c, "al_document_type", "Type", 6),
                 column(c, "al_document_nr", "Nummer", 12), column(c, "relatie", "Relatie"),
                 column(c, "al_bedrag", "Bedrag")});
}

void SearchForm::showFree(std::unique_ptr<data::Cursor> rows)
{
    if (!rows)
        rows = freeTextCursor(kFree);
    // As in showKeywords, the reference outlives the move because the cursor stays where it is.
    // The store id cr_id_sql stays out of sight and is read by openCurrent.
    const data::Cursor& c = *rows;
    replaceRows(*session_, *free_, std::move(rows),
                {column(c, "cr_filename", "Document", 30), column(c, "cr_datum", "Datum"),
                 column(c, "cr_soort", "Type"), column(c, "cr_nummer", "Nummer", 10),
                 column(c, "cr_naam", "Relatie", 30)});
}

void SearchForm::own_resetgrid()
{
    // Results that no longer fit the criteria go.
    showKeywords(nullptr);
    showFree(nullptr);
}

void SearchForm::own_zoeken()
{
    // The criteria are read from sel after this call, and a refusal ends the search before
    // anything shown has changed.
    if (!writebuffer())
        return;
    ui::notice(QStringLiteral("Bezig met opzoeken..."));
    if (method() == 2) {
        auto rows = freeTextSearch(*session_, *digitaal_archief, sel[F.sel_zoekterm1], QString(),
                                   sel[F.sel_toonvoorbeeld], kFree);
        // A null result means the store failed; the rows already listed then stay, unlike in the
        // keyword branch, which empties its grid beforehand.
        if (rows)
            showFree(std::move(rows));
    } else {
        KeywordCriteria k;
        k.documentType = text::trim(sel[F.sel_documenttype]);
        k.relationType = sel[F.sel_relatietypevalue];
        // The code in the hidden key box is ignored. With type "Leverancier" the supplier code is
        // used, even if a customer code was typed earlier and is still held.
        k.relation = text::trim(customerRelation() ? sel_relatievalue : sel_leveranciervalue);
        k.documentNo = sel[F.sel_documentno];
        k.journal = text::trim(sel[F.sel_dagboek]);
        k.amount = sel[F.sel_bedrag];
        k.from = sel[F.sel_datumvan];
        k.to = sel[F.sel_datumtot];
        k.op = sel[F.sel_operator];
        k.fullText = sel[F.sel_keysearchvalue];
        // A document type or a relation code is required: an amount of 100 with nothing else is
        // refused. The notice is cleared here because this return skips the closing one.
        if (!searchable(k)) {
            ui::clearNotice();
            ui::showMessage(QStringLiteral("Geef een selectie in"), ui::MessageType::Information);
            return;
        }
        // The old rows go before the query runs, so they are not on view during the search or
        // after a failure.
        showKeywords(nullptr);
        auto rows = keywordSearch(*session_, *digitaal_archief, k, kKeywords);
        // A failed store query has said so already; the list stays empty.
        if (rows && rows->rowCount() == 0)
            ui::showMessage(QStringLiteral("Geen resultaten gevonden"), ui::MessageType::Stop);
        // The row count had to be read before this move. A null pointer is fine here, as
        // showKeywords turns it into an empty result.
        showKeywords(std::move(rows));
    }
    ui::notice(QStringLiteral("klaar met opzoeken"));
}

void SearchForm::own_reset()
{
    // The search method is left alone, so the user stays on the same page. Both relation codes are
    // cleared below, since the hidden one would come back into use when the type changes.
    own_resetgrid();
    sel.set(F.sel_documenttype, QString());
    sel.set(F.sel_relatietypevalue, QStringLiteral("Klant"));
    sel.set(F.sel_keysearchvalue, QString());
    sel_relatievalue.clear();
    sel_leveranciervalue.clear();
    sel.set(F.sel_relatieomschrijving, QString());
    sel.set(F.sel_datumvan, QDate());
    sel.set(F.sel_datumtot, QDate());
    sel.set(F.sel_dagboek, QString());
    sel.set(F.sel_documentno, QString());
    // The relation type and the operator return to the constructor's starting values rather than
    // to empty.
    sel.set(F.sel_operator, QStringLiteral(">="));
    sel.set(F.sel_bedrag, Decimal());
    sel.set(F.sel_zoekterm1, QString());
    sel.set(F.sel_toonvoorbeeld, false);
    refreshControls();
}

void SearchForm::openCurrent()
{
    if (method() == 2) {
        // The cast gives null when the grid's source is not a cursor. Together with the tests for
        // no rows and for the end of the rows, this makes a double click on an empty grid do
        // nothing.
        auto* rows = dynamic_cast<data::Cursor*>(free_->area());
        if (!rows || rows->rowCount() == 0 || rows->eof())
            return;
        const data::Record& r = rows->current();
        openStoredDocument(*digitaal_archief, r.value(QStringLiteral("cr_id_sql")).text(),
                           r.value(QStringLiteral("cr_filename")).text(), documentFolder());
        return;
    }
    auto* rows = dynamic_cast<data::Cursor*>(keywords_->area());
    if (!rows || rows->rowCount() == 0 || rows->eof())
        return;
    // Keyword rows come from the log and are opened by log id, while free-text rows carry the
    // store's own id and file name.
    openLoggedDocument(*digitaal_archief, rows->current().value(QStringLiteral("al_id")).text(), documentFolder());
}

void SearchForm::documentTypeChanged()
{
    // The kind decides the relation type: AKF gives "Leverancier", LVB gives "Klant", and an empty
    // or unlisted kind empties it.
    const QString kind = text::trim(sel[F.sel_documenttype]);
    if (kind == u"AKF" || kind == u"AKN")
        sel.set(F.sel_relatietypevalue, QStringLiteral("Leverancier"));
    else if (customerKinds().contains(kind))
        sel.set(F.sel_relatietypevalue, QStringLiteral("Klant"));
    else
        sel.set(F.sel_relatietypevalue, QString());
    // The check must follow the assignment, as it judges the new pair. A pair set from the two
    // known groups passes silently, an empty kind is accepted at once, and an unlisted kind gets
    // the message.
    relationTypeChecked();
    own_resetgrid();
    refreshControls();
}

// Tells whether document type and relation type go together, and corrects the relation type when
// they contradict each other. The callers here ignore the result and rely on the corrected value
// in sel.
bool SearchForm::relationTypeChecked()
{
    const QString kind = text::trim(sel[F.sel_documenttype]);
    if (kind.isEmpty())
        return true;
    const QString type = text::trim(sel[F.sel_relatietypevalue]);
    // Example: kind LVB with "Leverancier" brings the message and sets the type back to "Klant".
    // The next test is the mirror image, turning AKF with "Klant" into "Leverancier".
    if (type == u"Leverancier" && kind != u"AKF" && kind != u"AKN") {
        ui::showMessage(QStringLiteral("Verkeerde derde - document relatie !"), ui::MessageType::Stop);
        sel.set(F.sel_relatietypevalue, QStringLiteral("Klant"));
        return false;
    }
    if (type == u"Klant" && !customerKinds().contains(kind)) {
        ui::showMessage(QStringLiteral("Verkeerde derde - document relatie !"), ui::MessageType::Stop);
        sel.set(F.sel_relatietypevalue, QStringLiteral("Leverancier"));
        return false;
    }
    // An empty type is reported but not filled in, so the user has to choose.
    if (type.isEmpty()) {
        ui::showMessage(QStringLiteral("Ongeldige combinatie tussen document- en klanttype !"), ui::MessageType::Stop,
                        QStringLiteral("Document type aanpassen !"));
        return false;
    }
    return true;
}

void SearchForm::relationChanged()
{
    // Stays empty when the code is blank or not found, which clears the description of the
    // previous relation. The typed code itself is kept and is still used by the search.
    QString name;
    if (customerRelation()) {
        auto& k = session_->select(schema::klpx);
        // Saved before the order is set and the seek moves the row, since the lookup needs the
        // table in code order.
        data::SavedState keep(k);
        k.setOrder(schema::klpx.code);
        if (!text::trim(sel_relatievalue).isEmpty() && k.seek(text::trim(sel_relatievalue), true))
            name = k[schema::klpx.kl_nam];
    } else {
        auto& l = session_->select(schema::lvpx);
        data::SavedState keep(l);
        l.setOrder(schema::lvpx.code);
        if (!text::trim(sel_leveranciervalue).isEmpty() && l.seek(text::trim(sel_leveranciervalue), true))
            name = l[schema::lvpx.lv_nam];
    }
    sel.set(F.sel_relatieomschrijving, text::trim(name));
    // The rows listed belong to the previous relation, so they go as soon as the code changes.
    own_resetgrid();
    refreshControls();
}

bool SearchForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // F9 counts only without modifiers; combinations such as Shift+F9 go on to the base form.
    if (key == Qt::Key_F9 && mods == Qt::NoModifier) {
        routines::kivDigitaalArchiefOpties();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

} // namespace orv::archive
