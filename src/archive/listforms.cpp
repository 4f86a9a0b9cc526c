/*
 * Feeds two list forms with cursors worked out from the document store. Each ok() takes the
 * choices from sel after writebuffer(), gathers its rows, adds them to the session as a cursor,
 * selects it and calls listRun(), then closes it. CheckListPrint compares the logged documents
 * with the store through the ArchiveConnector made in init(), so init() has to come before ok().
 * NumberListPrint opens a connection of its own for each run and passes the index rows through the
 * functions of numbering.h.
 */
#include "archive/listforms.h"

#include "archive/checklist.h"
#include "archive/numbering.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "session/app.h"

namespace orv::archive {

using namespace ui::layout;

namespace {

const ArchiveFields& F = archiveFields();

} // namespace

// ---------------------------------------------------------------- the check list

CheckListPrint::CheckListPrint() : ListPrintForm(QStringLiteral("digitaal_archief_controlelijst")), sel(archiveFields())
{
    rapport = QStringLiteral("digitaal_archief_ontbrekende_documenten");
    headerlijst = true;
    setMinimumWidth(680);
    std::vector<ui::ComboBox::Item> operators;
    for (const QString& op : dateOperatorChoices())
        operators.push_back({op, Value(op)});
    // The second date shows only for a "between" operator. That condition has to be evaluated
    // again when the operator changes, which is why the operator box calls refreshControls().
    listTypes = {
        {QStringLiteral("Controle lijst digitaal archief"),
         Column {
             Form {{"Datum",
                    Row {ui::combo(F.sel_operator, operators)
                             .editWhen(ui::EditWhen::Always)
                             .name(QStringLiteral("cboOperator"))
                             .onChange([this] { refreshControls(); }),
                         ui::date(F.sel_datumvan).editWhen(ui::EditWhen::Always).name(QStringLiteral("sel_datumvan")),
                         ui::date(F.sel_datumtot)
                             .editWhen(ui::EditWhen::Always)
                             .name(QStringLiteral("sel_datumtot"))
                             .showOnlyIf([this] { return dateOperator(sel[F.sel_operator]) == DateOperator::Between; }),
                         Stretch()}}},
             Stretch()}}};
    sortOrders
        = {QStringLiteral("Document type"), QStringLiteral("datum"), QStringLiteral("Derde"), QStringLiteral("Bedrag")};
    sel.set(F.sel_operator, QStringLiteral("<="));
    sel.set(F.sel_datumvan, clock::today());
    sel.set(F.sel_datumtot, clock::today());
}

// Fields of archiveFields() live in this form's sel; those of other tables must still reach
// ListPrintForm::bind, which knows nothing of sel.
std::unique_ptr<ui::Binding> CheckListPrint::bind(const ui::FieldRef& field)
{
    if (field.table == &archiveFields())
        return bindTo(sel, field);
    return ListPrintForm::bind(field);
}

bool CheckListPrint::init()
{
    // Made before the base init(), so the form stops early without a connection string. create()
    // has then already shown its message, and none is added here.
    digitaal_archief = ArchiveConnector::create();
    if (!digitaal_archief || !ListPrintForm::init())
        return false;
    setCaption(QStringLiteral("Controle lijst digitaal archief"));
    return true;
}

bool CheckListPrint::ok()
{
    if (!writebuffer())
        return false;
    CheckSelection s;
    s.from = sel[F.sel_datumvan];
    s.to = sel[F.sel_datumtot];
    // An operator text that dateOperator() does not recognise counts as on or before. The order is
    // held to the four entries of sortOrders: 0 becomes 1 and 9 becomes 4.
    s.op = dateOperator(sel[F.sel_operator]).value_or(DateOperator::OnOrBefore);
    s.order = std::clamp(volgorde, 1, 4);
    auto logged = loggedDocuments(session(), s);
    // Two outcomes look alike here: no value means the lookup failed and ends the run, while an
    // empty list means no key is missing. The empty list skips the question and still goes on to
    // listRun().
    const auto missing = missingKeys(*digitaal_archief, *logged);
    if (!missing) {
        ui::showMessage(QStringLiteral("Fout tijdens het opzoeken van de gegevens ?"), ui::MessageType::Stop);
        return false;
    }
    if (!missing->isEmpty()
        && ui::showMessage(missingQuestion(*missing), ui::MessageType::YesNo, QStringLiteral("Lijst afdrukken ?"))
            != ui::AnswerYes)
        return false;
    // Built from both results, so logged and missing must still be alive here. The cursor is
    // selected before listRun(), and closed afterwards only if the session still finds its alias.
    data::Cursor& rows = session().addCursor(missingDocuments(*logged, *missing));
    session().select(rows.alias());
    const bool printed = listRun();
    if (session().find(QStringLiteral("sqlKeyFound")))
        session().close(QStringLiteral("sqlKeyFound"));
    return printed;
}

// ---------------------------------------------------------------- the number lists

NumberListPrint::NumberListPrint() : ListPrintForm(QStringLiteral("quorvelprint")), sel(archiveFields())
{
    rapport = QStringLiteral("quorvel_ontbrekendenummers");
    headerlijst = true;
    setMinimumWidth(680);
    // Both list types put this group on the same field, sel_doctype, so a kind chosen under one
    // also holds under the other. Only the control names differ.
    const auto kinds = [](const char* name) {
        return Column {Form {{"Documenten",
                              ui::optionGroup(F.sel_doctype,
                                              {{QStringLiteral("Aankoop facturen"), Value(Decimal(1))},
                                               {QStringLiteral("Zendnota's"), Value(Decimal(2))},
                                               {QStringLiteral("Verkoopfacturen"), Value(Decimal(3))},
                                               {QStringLiteral("Leveringsbons"), Value(Decimal(4))}},
                                              true)
                                  .editWhen(ui::EditWhen::Always)
                                  .name(QString::fromLatin1(name))}},
                       Stretch()};
    };
    listTypes = {{QStringLiteral("Openstaande nummeringen"), kinds("sel_doctype1")},
                 {QStringLiteral("Overzicht documenten"), kinds("sel_doctype2")}};
    sel.set(F.sel_doctype, Decimal(1));
}

std::unique_ptr<ui::Binding> NumberListPrint::bind(const ui::FieldRef& field)
{
    if (field.table == &archiveFields())
        return bindTo(sel, field);
    return ListPrintForm::bind(field);
}

bool NumberListPrint::init()
{
    if (text::trim(session::app().sqlConnectionString).isEmpty()) {
        ui::showMessage(QStringLiteral("Geen digitaal_archief connectie string in de kiv.ini file"));
        return false;
    }
    if (!ListPrintForm::init())
        return false;
    setCaption(QStringLiteral("Nummering documenten digitaal archief"));
    return true;
}

bool NumberListPrint::ok()
{
    if (!writebuffer())
        return false;
    const session::App& app = session::app();
    std::unique_ptr<data::Connection> store;
    try {
        store = data::openConnection(storeTarget(app.sqlConnectionString, app.programFolder));
    } catch (const Error&) {
        ui::showMessage(QStringLiteral("Fout tijdens de connectie met de sqldatabase !"), ui::MessageType::Stop,
                        QStringLiteral("SqlConnectie error"));
        return false;
    }
    StoreRows index;
    try {
        // The option number is turned into the stored kind code first: 3, for example, reads the
        // index rows of the "VKF" documents.
        readKindIndex(*store, numberingKind(static_cast<int>(sel[F.sel_doctype].toInt())), index);
    } catch (const Error&) {
        ui::showMessage(QStringLiteral("Fout tijdens het opvragen van de gegevens !"), ui::MessageType::Stop,
                        QStringLiteral("Sql Probleem"));
        return false;
    }
    // The rows are in index by now, so the connection is given up before the list runs instead of
    // staying open during printing.
    store.reset();
    if (index.empty()) {
        ui::showMessage(QStringLiteral("Niets af te drukken !"), ui::MessageType::Stop,
                        QStringLiteral("Geen gegevens gevonden !"));
        return false;
    }
    // numberGaps() compares each document with the one before it, so the ordering has to come
    // first.
    const auto ordered = orderedNumbering(documentsOf(index));
    // List 2 is the overview; any other value gives the gaps. Report and alias switch together.
    // The gaps can be empty although index is not, as with the numbers 5, 6 and 7, and listRun()
    // is then called on an empty cursor.
    const bool missing = lijst != 2;
    rapport = missing ? QStringLiteral("quorvel_ontbrekendenummers") : QStringLiteral("quorvel_overzichtnummering");
    const QString alias = missing ? QStringLiteral("QryMissing") : QStringLiteral("QryCheck");
    session().addCursor(numberingCursor(missing ? numberGaps(ordered) : ordered, alias));
    session().select(alias);
    const bool printed = listRun();
    // A run adds just one of these two, so each is looked up before it is closed.
    for (const char* a : {"QryMissing", "QryCheck"})
        if (session().find(QString::fromLatin1(a)))
            session().close(QString::fromLatin1(a));
    return printed;
}

} // namespace orv::archive
