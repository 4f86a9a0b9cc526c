/*
 * Shows the modal dialogs around letters: the editor of a letter definition, the tick lists for
 * event letters and reminders, and the log entry of a letter. The definition editor and the tick
 * lists hand their answer back through an outcome object shared with the calling function, which
 * reads it after exec returns. OK fills that object and Cancel empties it, so an empty outcome
 * means that nothing was chosen. The log screen has no outcome and writes straight into the row it
 * shares with its caller.
 */
#include "office/dialogs.h"

#include "office/letterform.h"

#include "office/tips.h"
#include "platform/data/area.h"
#include "platform/data/session.h"
#include "platform/ui/choices.h"
#include "platform/ui/messages.h"
#include "schema/claims.h"
#include "schema/letters.h"
#include "schema/translation.h"
#include "session/app.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace orv::office {

using namespace ui::layout;
using schema::autodocs;

namespace {

// The dialog's own values that are no field of a definition.
struct DefinitionValues : data::TableDef {
    // These fields serve as keys by which bind recognises the controls; no row of this table is
    // read or written here.
    DefinitionValues() : TableDef("kivaskfile_values", "Documentgegevens") { }
    data::TextField sjabloon = text("sjabloon", 250, "Sjabloon");
    data::TextField volgfile1 = text("volgfile1", 75, "Document");
    data::TextField volgfile2 = text("volgfile2", 75, "Document");
    data::TextField volgfile3 = text("volgfile3", 75, "Document");
    data::TextField herinnerfile = text("herinnerfile", 75, "Document");
};

// There has to be one instance, because bind recognises these fields by the address of their
// table.
const DefinitionValues& values()
{
    static const DefinitionValues v;
    return v;
}

// Reads a whole table into combo items: the field at index shown becomes the visible text, the one
// at index code the value. Without a database the list is empty, so the dialog can still be built.
std::vector<ui::RowSource::Item> rowsOf(const data::TableDef& table, int shown, int code)
{
    std::vector<ui::RowSource::Item> items;
    if (!session::app().hasDatabase())
        return items;
    data::DataSession s(session::app().databasePtr());
    auto& a = s.select(table);
    a.setOrder(-1);
    for (a.goTop(); !a.eof(); a.skip())
        items.push_back({a.current().value(shown).text().trimmed(), Value(a.current().value(code).text().trimmed())});
    return items;
}

std::vector<ui::RowSource::Item> itemsOf(const std::vector<TypeRow>& rows)
{
    std::vector<ui::RowSource::Item> items;
    for (const TypeRow& r : rows)
        items.push_back({r.name, Value(r.code)});
    return items;
}

ui::ControlSpec fileShown(const data::TextField& f)
{
    return ui::readOnlyText(f).configure([](ui::Control& c) { c.widget()->setMaximumWidth(200); });
}

} // namespace

// Giving either template folder means a new letter is being made; with both empty an existing
// definition is edited. The dialog works on its own copy of the record, and the caller sees the
// changes only through outcome after OK.
DefinitionDialog::DefinitionDialog(const QString& folder1, const QString& folder2,
                                   std::vector<std::pair<QString, QString>> events, const data::Record& record,
                                   const QString& documentFolder, std::shared_ptr<Outcome> outcome)
    : Dialog(QStringLiteral("kivaskfile")), creating_(!folder1.isEmpty() || !folder2.isEmpty()), folder1_(folder1),
      folder2_(folder2), documentFolder_(documentFolder), events_(std::move(events)), record_(record),
      outcome_(std::move(outcome))
{
    setCaption(QStringLiteral("Documentgegevens"));
    // Without a close button in the title bar, the user is led to OK or Cancel, which both settle
    // the outcome.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // The spinner for the copies starts at 1, so a definition with 0 copies is raised to 1 before
    // the controls are built.
    if (record_[autodocs.ad_copies].isZero())
        record_.set(autodocs.ad_copies, Decimal(1));
    // Kept as it was at opening, so that accept can tell the letter's own document from one that
    // belongs to another letter.
    oldFile_ = record_[autodocs.ad_file];
    int proposed = -1;
    // An existing letter already has its document, so templates are gathered only for a new one.
    // Otherwise proposed stays -1 and template_ stays empty.
    if (creating_)
        templates_ = letterTemplates(folder1_, documentFolder_, folder2_, &proposed);
    if (proposed >= 0)
        template_ = templates_[static_cast<size_t>(proposed)].path;
    std::vector<ui::RowSource::Item> eventItems;
    for (const auto& [name, code] : events_)
        eventItems.push_back({name, Value(code)});
    std::vector<ui::RowSource::Item> templateItems;
    for (const LetterTemplate& t : templates_)
        templateItems.push_back({t.name, Value(t.path)});
    const DefinitionValues& v = values();
    // Makes the entry box for another letter's code. A blank is accepted, as these letters are
    // optional; any other code must be found in autodocs, or the box refuses it.
    auto followUp = [](const data::TextField& f) {
        return ui::text(f)
            .upper()
            .editWhen(ui::EditWhen::Always)
            .lookupForm(QStringLiteral("wrddossierauto_brieven_search"))
            .validate([](const Value& code) -> Refusal {
                if (code.text().trimmed().isEmpty())
                    return {};
                data::DataSession s(session::app().databasePtr());
                auto& a = s.select(autodocs);
                a.setOrder(autodocs.code);
                return a.seek(code.text().trimmed(), true) ? Refusal()
                                                           : Refusal::because(QStringLiteral("Onbekende briefcode"));
            });
    };
    // Every combo of this dialog allows an empty choice, so an event, language, type or profile
    // can be taken away again.
    auto combo = [](ui::FieldRef f, std::vector<ui::RowSource::Item> items) {
        return ui::combo(f, ui::RowSource::values(std::move(items)))
            .allowEmpty()
            .editWhen(ui::EditWhen::Always)
            .configure([](ui::Control& c) { c.widget()->setMinimumWidth(220); });
    };
    build(Column {
        Row {
            Form {
                {"Bestandscode", ui::text(autodocs.ad_code).upper().editWhen(ui::EditWhen::Always).editOnlyIf([this] {
                     // The code is typed only while creating; for an existing definition it is
                     // fixed.
                     return creating_;
                 })},
                {"Sneltoets", ui::text(autodocs.ad_sneltoets).upper().editWhen(ui::EditWhen::Always)},
                {"Bestandsnaam", ui::text(autodocs.ad_file).editWhen(ui::EditWhen::Always)},
                {"Omschrijving",
                 Row {ui::memo(autodocs.ad_oms, 3).editWhen(ui::EditWhen::Always),
                      tip(ui::button(QStringLiteral("Veld"), [this] { pickField(); })
                              .editWhen(ui::EditWhen::Always)
                              .editOnlyIf([] { return ui::FormRegistry::instance().has(QStringLiteral("expdefvld")); }),
                          "Een veld van de gegevens invoegen")}},
                {"Koppel aan gebeurtenis", combo(autodocs.ad_event, eventItems)},
                {"",
                 ui::check(autodocs.ad_eventauto,
                           QStringLiteral("Automatisch uitvoeren als deze gebeurtenis zich voordoet"))
                     .editWhen(ui::EditWhen::Always)},
                {"",
                 ui::check(autodocs.ad_log, QStringLiteral("Gebeurtenissen event wegschrijven in logging dossier"))
                     .editWhen(ui::EditWhen::Always)},
                {"Taal",
                 combo(autodocs.ad_taal, rowsOf(schema::taal, schema::taal.tl_oms.index, schema::taal.tl_taal.index))},
                {"Type document", combo(autodocs.ad_typedoc, itemsOf(letterDocumentTypes())).onChange([this] {
                     // A kind of list chosen earlier would otherwise stay in the record after the
                     // type changed from L to something else. The refresh also makes the list
                     // combo follow its edit condition.
                     if (record_[autodocs.ad_typedoc].trimmed() != QLatin1String("L"))
                         record_.set(autodocs.ad_typelijst, QString());
                     refreshControls();
                 })},
                {"Lijstgegevens", combo(autodocs.ad_typelijst, {}).editOnlyIf([this] {
                     return record_[autodocs.ad_typedoc].trimmed() == QLatin1String("L");
                 })},
            },
            Form {
                {"Vervolgbrief 1", Row {followUp(autodocs.ad_volgdoc1), fileShown(v.volgfile1)}},
                {"Vervolgbrief 2", Row {followUp(autodocs.ad_volgdoc2), fileShown(v.volgfile2)}},
                {"Vervolgbrief 3", Row {followUp(autodocs.ad_volgdoc3), fileShown(v.volgfile3)}},
                {"",
                 ui::optionGroup(autodocs.ad_volgtype,
                                 {{QStringLiteral("Vervolgbrieven apart afdrukken"), Value(Decimal(1))},
                                  {QStringLiteral("Vervolgbrieven bij deze brief kopieren"), Value(Decimal(2))}},
                                 true)
                     .editWhen(ui::EditWhen::Always)},
                {"Herinneringsbrief", Row {followUp(autodocs.ad_herinnerdoc), fileShown(v.herinnerfile)}},
                {"Herinneringstermijn",
                 Row {ui::spinner(autodocs.ad_herinnertermijn, Decimal(0), Decimal(999)).editWhen(ui::EditWhen::Always),
                      ui::label(QStringLiteral("dagen"))}},
                {"Aantal copies",
                 ui::spinner(autodocs.ad_copies, Decimal(1), Decimal(99)).editWhen(ui::EditWhen::Always)},
                {"Email profiel",
                 combo(autodocs.ad_emailprofiel,
                       rowsOf(schema::email_profielen, schema::email_profielen.ep_oms.index,
                              schema::email_profielen.ep_code.index))},
                {"Sjabloon", combo(v.sjabloon, templateItems).editOnlyIf([this] { return creating_; })},
            },
        },
        okCancel(),
    });
}

DefinitionDialog::~DefinitionDialog() = default;

bool DefinitionDialog::init()
{
    // The cursor starts in the first box that can be filled in: the code for a new letter, the
    // file name for an existing one, whose code is locked.
    focusControl(control(creating_ ? QStringLiteral("ad_code") : QStringLiteral("ad_file")));
    return true;
}

// Finds the file name that is shown beside a follow-up or reminder code. A blank code, an unknown
// code or a missing database gives an empty text. It reads the stored definitions, not the record
// being edited.
QString DefinitionDialog::fileOf(const QString& code) const
{
    if (code.trimmed().isEmpty() || !session::app().hasDatabase())
        return {};
    data::DataSession s(session::app().databasePtr());
    auto& a = s.select(autodocs);
    a.setOrder(autodocs.code);
    return a.seek(code.trimmed(), true) ? a.current()[autodocs.ad_file].trimmed() : QString();
}

// Connects the controls to three sources: the dialog's own values, the fields of the edited
// record, and the base class for any other table. The bindings capture this, so they must not
// outlive the dialog.
std::unique_ptr<ui::Binding> DefinitionDialog::bind(const ui::FieldRef& field)
{
    const DefinitionValues& v = values();
    if (field.table == &v) {
        if (field.index == v.sjabloon.index)
            return std::make_unique<ui::FunctionBinding>([this] { return Value(template_); },
                                                         [this](const Value& x) { template_ = x.text(); },
                                                         &v.field(field.index));
        // Pairs each shown file name with the code field it is derived from. The reminder is the
        // last branch and takes whatever is left, so a new field in DefinitionValues needs its own
        // test above it.
        const data::TextField* of = field.index == v.volgfile1.index ? &autodocs.ad_volgdoc1
            : field.index == v.volgfile2.index                       ? &autodocs.ad_volgdoc2
            : field.index == v.volgfile3.index                       ? &autodocs.ad_volgdoc3
                                                                     : &autodocs.ad_herinnerdoc;
        // The name is looked up at each read, so it follows the code in the record. Writing does
        // nothing, because the name is derived and has no place of its own.
        return std::make_unique<ui::FunctionBinding>([this, of] { return Value(fileOf(record_[*of])); },
                                                     [](const Value&) {}, &v.field(field.index));
    }
    if (field.table != &autodocs)
        return Dialog::bind(field);
    const int i = field.index;
    return std::make_unique<ui::FunctionBinding>([this, i] { return record_.value(i); },
                                                 [this, i](const Value& x) {
                                                     // Other controls depend on this field, such as the
                                                     // file names beside the codes and the list combo
                                                     // that is open only for type L, so every write is
                                                     // followed by a refresh.
                                                     record_.setValue(i, x);
                                                     refreshControls();
                                                 },
                                                 &autodocs.field(i));
}

// Lets the user pick a field of the form the letter belongs to and inserts it in the description
// at the cursor, in square brackets: picking "naam" inserts "[naam]". An empty answer from the
// picker leaves the text alone.
void DefinitionDialog::pickField()
{
    const Value picked = ui::FormRegistry::instance().openModal(
        QStringLiteral("expdefvld"), {Value(record_[autodocs.ad_form]), Value(QStringLiteral("select"))});
    const QString name = picked.text().trimmed();
    if (name.isEmpty())
        return;
    auto* box = dynamic_cast<ui::EditBox*>(control(QStringLiteral("ad_oms")));
    if (!box)
        return;
    QTextCursor c = box->edit()->textCursor();
    c.insertText(u'[' + name + u']');
    // textCursor gives a copy, so it is set back to place the visible cursor behind the inserted
    // text.
    box->edit()->setTextCursor(c);
    box->commit();
}

// Hands over the definition only when checkDefinition has no objection. On a refusal the dialog
// stays open with what was typed.
void DefinitionDialog::accept()
{
    const QString refused = checkDefinition(
        record_, creating_,
        [](const QString& code) {
            // Runs only for a new letter with a code filled in, since checkDefinition tests those
            // two first; editing an existing letter does not open a session here.
            data::DataSession s(session::app().databasePtr());
            auto& a = s.select(autodocs);
            a.setOrder(autodocs.code);
            return a.seek(code, true);
        },
        documentFolder_, oldFile_);
    if (!refused.isEmpty()) {
        ui::showMessage(refused, ui::MessageType::Warning);
        // The check may have changed the record, for instance the file name, and the controls must
        // show that.
        refreshControls();
        return;
    }
    outcome_->record = record_;
    outcome_->templatePath = template_.trimmed();
    requestClose();
}

void DefinitionDialog::cancel()
{
    // Without a record the outcome reads as cancelled, whatever was edited in the dialog's own
    // copy.
    outcome_->record.reset();
    requestClose();
}

// Runs the definition dialog and returns the record with the chosen template path, or nothing when
// it did not start or was cancelled. The outcome is shared, so it can be read after exec without
// touching the dialog.
std::optional<LetterBook::Questions::Definition> askDefinition(const QString& folder1, const QString& folder2,
                                                               const std::vector<std::pair<QString, QString>>& events,
                                                               const data::Record& record,
                                                               const QString& documentFolder)
{
    auto outcome = std::make_shared<DefinitionDialog::Outcome>();
    auto* d = new DefinitionDialog(folder1, folder2, events, record, documentFolder, outcome);
    if (!d->start()) {
        // A dialog that did not start never reaches exec, so it is disposed of here.
        d->deleteLater();
        return std::nullopt;
    }
    d->exec();
    if (!outcome->record)
        return std::nullopt;
    return LetterBook::Questions::Definition {*outcome->record, outcome->templatePath};
}

// --- tick lists ---

TickList::TickList(const QString& name, const QString& caption, QStringList headers, std::vector<QStringList> rows,
                   int tickColumns, std::vector<std::vector<bool>> ticks,
                   std::shared_ptr<std::vector<std::vector<bool>>> outcome)
    : Dialog(name), tickColumns_(tickColumns), outcome_(std::move(outcome))
{
    setCaption(caption);
    build(Column {
        Widget([&](QWidget* p) {
            // The headers count the tick columns as well as the text columns, while rows holds
            // only the texts. build runs this function at once, which is why it may use the
            // constructor's arguments by reference and why grid_ is set for the lines after it.
            grid_ = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(headers.size()), p);
            grid_->setObjectName(QStringLiteral("grid"));
            grid_->setHorizontalHeaderLabels(headers);
            grid_->verticalHeader()->setVisible(false);
            grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
            // This stops typing in the cells; the boxes can still be ticked, because that depends
            // on the item's own flag.
            grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            for (int r = 0; r < static_cast<int>(rows.size()); ++r)
                for (int c = 0; c < static_cast<int>(headers.size()); ++c) {
                    auto* item = new QTableWidgetItem;
                    // The first tickColumns_ columns are boxes that take their state from ticks,
                    // so ticks needs an entry for every row and tick column.
                    if (c < tickColumns_) {
                        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                        item->setCheckState(ticks[static_cast<size_t>(r)][static_cast<size_t>(c)] ? Qt::Checked
                                                                                                  : Qt::Unchecked);
                    } else {
                        // The texts start after the boxes: with 3 tick columns, grid column 3
                        // shows text 0. A row with too few texts gives empty cells, as value
                        // returns an empty string past the end.
                        item->setText(rows[static_cast<size_t>(r)].value(c - tickColumns_));
                    }
                    grid_->setItem(r, c, item);
                }
            grid_->resizeColumnsToContents();
            grid_->horizontalHeader()->setStretchLastSection(true);
            grid_->setMinimumSize(760, 320);
            // Starts on the first cell so the keyboard works at once; an empty grid has no cell to
            // go to.
            if (grid_->rowCount() > 0)
                grid_->setCurrentCell(0, 0);
            return grid_;
        }),
        okCancel(),
    });
    buttons()->ok()->setText(QStringLiteral("Ok"));
    // Space ticks the cell under the cursor; the arrows move between the ticks and the rows.
    grid_->setFocusPolicy(Qt::StrongFocus);
    buttons()->cancel()->setText(QStringLiteral("Annuleren"));
}

// Row and column count from 0 and must lie inside the grid. The column should be below
// tickColumns_, since accept reads back only those.
void TickList::setTick(int row, int column, bool on)
{
    grid_->item(row, column)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Writes one entry per grid row, in the order the rows were given, with one value per tick column.
// Callers match the entries to their own rows by position, so the grid must keep that order.
void TickList::accept()
{
    outcome_->clear();
    for (int r = 0; r < grid_->rowCount(); ++r) {
        std::vector<bool> t;
        for (int c = 0; c < tickColumns_; ++c)
            t.push_back(grid_->item(r, c)->checkState() == Qt::Checked);
        outcome_->push_back(t);
    }
    result = Value(true);
    requestClose();
}

// The emptied outcome is what the callers recognise as cancelled, because its size no longer
// matches their rows.
void TickList::cancel()
{
    outcome_->clear();
    result = Value(false);
    requestClose();
}

// Asks which event letters to print and sets print in the given rows. It returns false, leaving
// the rows as they were, when the dialog does not start or is cancelled. With no rows the sizes
// are both 0 and the result is true.
bool chooseEventLetters(std::vector<EventLetter>& rows)
{
    std::vector<QStringList> shown;
    std::vector<std::vector<bool>> ticks;
    for (const EventLetter& r : rows) {
        // The description may run over several lines; it is folded to one line of at most 60
        // characters to fit the grid.
        shown.push_back({r.dossier, r.event, r.oms.simplified().left(60), r.doc});
        // The boxes start from the print value each row already has.
        ticks.push_back({r.print});
    }
    auto outcome = std::make_shared<std::vector<std::vector<bool>>>();
    auto* d = new TickList(QStringLiteral("kivautoeventselect"), QStringLiteral("Uit te voeren events"),
                           {QStringLiteral("Afdrukken"), QStringLiteral("Dossier"), QStringLiteral("Gebeurtenis"),
                            QStringLiteral("Omschrijving"), QStringLiteral("Document")},
                           shown, 1, ticks, outcome);
    if (!d->start())
        return false;
    d->exec();
    if (outcome->size() != rows.size())
        return false;
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].print = (*outcome)[i][0];
    return true;
}

// Asks for each reminder whether to print, mail or remove it. Nothing is returned: after OK the
// three flags of every row are overwritten, and after Cancel they keep the values they came in
// with.
void chooseReminders(std::vector<Reminder>& rows)
{
    std::vector<QStringList> shown;
    std::vector<std::vector<bool>> ticks;
    for (const Reminder& r : rows) {
        shown.push_back({r.dossier, r.brief, r.schadelijder, r.hersteller, r.vmerk + u' ' + r.vmodel});
        // All boxes start empty whatever the flags of the row say, so nothing is printed, mailed
        // or removed unless it is ticked here.
        ticks.push_back({false, false, false});
    }
    auto outcome = std::make_shared<std::vector<std::vector<bool>>>();
    auto* d = new TickList(QStringLiteral("perherinnerselect"), QStringLiteral("Herinneringen"),
                           {QStringLiteral("Afdrukken"), QStringLiteral("Mailen"), QStringLiteral("Schrappen"),
                            QStringLiteral("Dossier"), QStringLiteral("Brief"), QStringLiteral("Schadelijder"),
                            QStringLiteral("Hersteller"), QStringLiteral("Voertuig")},
                           shown, 3, ticks, outcome);
    if (!d->start())
        return;
    d->exec();
    if (outcome->size() != rows.size())
        return;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The positions 0, 1 and 2 follow the first three headings, Afdrukken, Mailen and
        // Schrappen; moving a heading means moving these too.
        rows[i].print = (*outcome)[i][0];
        rows[i].mail = (*outcome)[i][1];
        rows[i].remove = (*outcome)[i][2];
    }
}

// --- the log screen ---

LogScreen::LogScreen(std::shared_ptr<data::Record> row) : Dialog(QStringLiteral("doslog_brief")), row_(std::move(row))
{
    using schema::doslog;
    // The row is shared with the caller, and the dossier and document are shown only to identify
    // it; the other three fields can be edited.
    setCaption(QStringLiteral("Logging dossier"));
    build(Column {
        Form {
            {"Dossier", ui::text(doslog.dl_dossier).readOnly()},
            {"Document", ui::text(doslog.dl_file).readOnly()},
            {"Omschrijving", ui::memo(doslog.dl_oms, 4).editWhen(ui::EditWhen::Always)},
            {"Herinneringsbrief", ui::text(doslog.dl_herinnerdoc).upper().editWhen(ui::EditWhen::Always)},
            {"Herinneringsdatum", ui::date(doslog.dl_herinnerdat).editWhen(ui::EditWhen::Always)},
        },
        okCancel(),
    });
}

// Every edit goes directly into the shared row through its field index, without a copy in between,
// so the caller's row changes before the dialog is closed. Fields of other tables are left to the
// base class.
std::unique_ptr<ui::Binding> LogScreen::bind(const ui::FieldRef& field)
{
    if (field.table != &schema::doslog)
        return Dialog::bind(field);
    const int i = field.index;
    return std::make_unique<ui::FunctionBinding>([this, i] { return row_->value(i); },
                                                 [this, i](const Value& v) { row_->setValue(i, v); },
                                                 &schema::doslog.field(i));
}

} // namespace orv::office
