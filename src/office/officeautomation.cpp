/*
 * Drives a screen on which the user picks a data source, a document type and a letter, then edits,
 * merges or prints it. The screen members hold the selection: the list boxes write into them
 * through bind(), and documents_read() rebuilds the library and the lists from them. The button
 * methods change the library and then call documents_read() again, so the lists follow what is
 * stored. document_open() collects name, options and records through dialogs and hooks before it
 * hands everything to the mail merge. A concrete screen calls buildScreen() in its constructor;
 * init() then relies on the list boxes made there.
 */
#include "office/officeautomation.h"

#include "office/customerletters.h"
#include "office/letterform.h"
#include "office/letters.h"
#include "office/tips.h"
#include "platform/data/session.h"
#include "platform/ui/choices.h"
#include "platform/ui/messages.h"
#include "routines/files.h"
#include "schema/customers.h"
#include "session/app.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

namespace orv::office {

using namespace ui::layout;

namespace {

// Gives the controls their width, type and label. The values themselves live in members of the
// screens and dialogs, which bind() connects to these fields.
struct AutomationValues : data::TableDef {
    AutomationValues() : TableDef("kivofficeautomation_values", "Office Automation") { }
    data::TextField bron = text("bron", 30, "Gegevensbron");
    data::TextField type = text("type", 20, "Documenttype");
    data::TextField brief = text("brief", 20, "Brief");
    // The properties of a letter and the merge options.
    data::TextField code = text("code", 20, "Code");
    data::TextField bestand = text("bestand", 200, "Bestandsnaam");
    data::NumField copies = number("copies", 2, 0, "Aantal copies");
    data::TextField opmerking = memo("opmerking", "Opmerking");
    // The customers' selection page.
    data::TextField vanklant = text("vanklant", 6, "Van klant");
    data::TextField totklant = text("totklant", 6, "Tot klant");
    data::TextField taal = text("taal", 1, "Taal");
};

// One instance serves all screens, because the bind() methods recognise their own fields by the
// address of this table. A second instance would fail that test and its fields would go to
// Dialog::bind.
const AutomationValues& values()
{
    static const AutomationValues v;
    return v;
}

// Pairs a getter and a setter with the definition of field i. The address of that field is handed
// on, so the table has to outlive the control; values() gives one that does.
std::unique_ptr<ui::Binding> binding(const data::TableDef& t, int i, std::function<Value()> get,
                                     std::function<void(const Value&)> set)
{
    return std::make_unique<ui::FunctionBinding>(std::move(get), std::move(set), &t.field(i));
}

// Shows the text and returns false, so that init() and documents_save() can report and fail in a
// single return. The button methods ignore the result.
bool stop(const QString& text)
{
    ui::showMessage(text, ui::MessageType::Stop);
    return false;
}

} // namespace

// No controls are built here, since the pages come from the derived class. The pure virtual hooks
// cannot be called from this constructor either; init() calls initvar_user() later.
OfficeAutomation::OfficeAutomation(const QString& name) : Dialog(name)
{
    setCaption(QStringLiteral("Office Automation"));
}

OfficeAutomation::~OfficeAutomation() = default;

// Lays out the lists, the concrete screen's pages and the buttons. The lists start empty: into()
// stores their pointers, and init() and documents_read() fill them through those.
void OfficeAutomation::buildScreen(ui::layout::Node selections)
{
    const AutomationValues& v = values();
    auto action = [](const char* caption, std::function<void()> run) {
        return ui::button(QString::fromUtf8(caption), std::move(run)).editWhen(ui::EditWhen::Always);
    };
    // The condition reads the flag whenever it is evaluated, so handleKey() only has to flip the
    // flag and refresh the controls.
    auto advancedOnly
        = [this](ui::ControlSpec spec) { return std::move(spec.showOnlyIf([this] { return show_advanced_options; })); };
    build(Column {
        Row {
            Column {
                ui::label(QStringLiteral("Gegevensbron")),
                ui::listBox(v.bron, ui::RowSource::values({}), 3)
                    .name(QStringLiteral("lstDatasource"))
                    .editWhen(ui::EditWhen::Always)
                    .into(&sources_),
                ui::label(QStringLiteral("Documenttype")),
                Row {
                    ui::listBox(v.type, ui::RowSource::values({}), 4)
                        .name(QStringLiteral("lstDocumentTypes"))
                        .editWhen(ui::EditWhen::Always)
                        .into(&types_),
                    tip(action("+", [this] { addDocumentType(); }), "Documenttype toevoegen")
                        .configure([](ui::Control& c) { c.widget()->setMaximumWidth(36); }),
                },
                ui::label(QStringLiteral("Brieven")),
                ui::listBox(v.brief, ui::RowSource::values({}), 10)
                    .name(QStringLiteral("lstDocuments"))
                    .editWhen(ui::EditWhen::Always)
                    .into(&letters_)
                    .configure([](ui::Control& c) { c.widget()->setMinimumWidth(300); }),
            },
            Column {
                std::move(selections),
                Stretch(),
            },
            Column {
                advancedOnly(tip(action("Nieuwe brief", [this] { newLetter(); }), "Document toevoegen")),
                advancedOnly(action("Importeer brief", [this] { importLetter(); })),
                advancedOnly(action("Kopieer brief", [this] { copyLetter(); })),
                advancedOnly(action("Verwijder brief", [this] { deleteLetter(); })),
                Stretch(),
            },
        },
        Row {
            action("Wijzig brief", [this] { document_open(EditMainDocument, false); }),
            action("Aanmaken", [this] { document_open(MergeAndOpen, false); }),
            action("Print", [this] { document_open(MergeAndPrint, false); }),
            action("Print + C", [this] { document_open(MergeAndPrint, true); }),
            Stretch(),
            action("Afsluiten", [this] { requestClose(); }),
        },
    });
    // Moving through a list commits at once, so the setters in bind() run without the list losing
    // the focus. The signal also comes when code moves the current row, as a refill can do.
    for (ui::ListBox* l : {sources_, types_, letters_})
        QObject::connect(l->list(), &QListWidget::currentRowChanged, l->list(), [l](int) { l->commit(); });
    QObject::connect(letters_->list(), &QListWidget::itemDoubleClicked, letters_->list(), [this] { editEntry(); });
    // One selection page per data source, without tabs: the data source chooses the page.
    if (auto* tabs = findChild<QTabWidget*>()) {
        tabs->tabBar()->hide();
        tabs->setDocumentMode(true);
        // Stays null when the selections hold no tab widget; showPage() then does nothing.
        pages_ = tabs;
    }
}

// Answers for the three lists and leaves other fields to Dialog::bind. Picking a source or type
// reloads the letters, while picking a letter just records its code.
std::unique_ptr<ui::Binding> OfficeAutomation::bind(const ui::FieldRef& field)
{
    const AutomationValues& v = values();
    if (field.table != &v)
        return Dialog::bind(field);
    const int i = field.index;
    if (i == v.bron.index)
        return binding(
            v, i, [this] { return Value(sel_datasource); },
            [this](const Value& x) {
                // An unchanged value has to stop here: documents_read() refills the lists, which
                // can commit the same value again and would otherwise start another reload.
                if (x.text() == sel_datasource || x.text().isEmpty())
                    return;
                // The source is set before the reload because the library folder is derived from
                // it. Clearing the type lets documents_read() choose the first type of the new
                // library.
                sel_datasource = x.text();
                selectedType.clear();
                documents_read();
                showPage();
            });
    if (i == v.type.index)
        return binding(
            v, i, [this] { return Value(selectedType); },
            [this](const Value& x) {
                if (x.text() == selectedType)
                    return;
                selectedType = x.text();
                documents_read();
            });
    // The code alone identifies the letter; document_selected() looks up the entry when an action
    // needs it.
    if (i == v.brief.index)
        return binding(
            v, i, [this] { return Value(selectedCode); }, [this](const Value& x) { selectedCode = x.text(); });
    return Dialog::bind(field);
}

// Each data source has its own folder below the automation's folder: code KLANTEN with source
// Klanten gives @Office/KLANTEN/Klanten under the program folder.
QString OfficeAutomation::get_automation_document_datasource_path() const
{
    return QDir(automation_document_path).filePath(sel_datasource.trimmed());
}

// Returns false after a message when the data sources, the automation code or the archive folder
// are missing. initvar_user() has to run first, as it supplies the first two.
bool OfficeAutomation::init()
{
    initvar_user();
    if (tDatasources.empty())
        return stop(QStringLiteral("tDatasources niet ingevuld"));
    // The first source is selected to begin with. The second half of the pair is the name used for
    // folders and hooks, the first half is what the list shows.
    sel_datasource = tDatasources.front().second;
    if (automation_code.trimmed().isEmpty())
        return stop(QStringLiteral("Automation code niet ingevuld"));
    const session::App& a = session::app();
    const QString base = a.programFolder.isEmpty() ? a.progdir() : a.programFolder;
    automation_document_path = QDir(base).filePath(QStringLiteral("@Office/") + automation_code.trimmed());
    // Creates the folder with any missing parents; an existing folder is left as it is.
    QDir().mkpath(automation_document_path);
    automation_archief_path = parameter(1).text().trimmed();
    if (automation_archief_path.isEmpty())
        return stop(QStringLiteral("Geen archief path meegegeven"));
    input_record_code = parameter(0).text().trimmed().isEmpty() ? QStringLiteral("mijn testje") : parameter(0).text();
    std::vector<ui::RowSource::Item> items;
    for (const auto& [text, name] : tDatasources)
        items.push_back({text, Value(name)});
    sources_->source() = ui::RowSource::values(std::move(items));
    sources_->requeryList();
    // Comes after the document path and the data source are set, because documents_read() builds
    // the library folder from both.
    documents_read();
    showPage();
    focusControl(letters_);
    return true;
}

bool OfficeAutomation::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // A form without OK and Cancel: Esc closes it, as "Afsluiten" does.
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        requestClose();
        return true;
    }
    // F9 shows or hides the buttons that create, import, copy and delete letters.
    if (key == Qt::Key_F9 && mods == Qt::NoModifier) {
        show_advanced_options = !show_advanced_options;
        refreshControls();
        return true;
    }
    return Dialog::handleKey(key, mods);
}

// Pages are matched to sources by position, so the concrete screen must list both in the same
// order. A source beyond the last page leaves the current page showing.
void OfficeAutomation::showPage()
{
    auto* tabs = dynamic_cast<QTabWidget*>(pages_);
    if (!tabs)
        return;
    for (size_t i = 0; i < tDatasources.size(); ++i)
        if (tDatasources[i].second == sel_datasource && static_cast<int>(i) < tabs->count())
            tabs->setCurrentIndex(static_cast<int>(i));
}

// Replaces the library with a newly read one and refills the type and letter lists. References
// obtained from library() before this call are no longer valid after it.
void OfficeAutomation::documents_read()
{
    library_ = std::make_unique<LetterLibrary>(get_automation_document_datasource_path());
    // A failed read is reported, but the lists are still rebuilt, so they match the new library
    // and not the one it replaced.
    if (!library_->read())
        ui::showMessage(library_->error(), ui::MessageType::Stop);
    std::vector<ui::RowSource::Item> types;
    // The list shows the trimmed type but keeps the library's own text as the value, since
    // selectedType goes back to lettersOf() in that form.
    for (const QString& t : library_->documentTypes)
        types.push_back({t.trimmed(), Value(t)});
    // A type that was already chosen is kept; the first one is taken only when none is.
    if (selectedType.isEmpty() && !library_->documentTypes.isEmpty())
        selectedType = library_->documentTypes.first();
    types_->source() = ui::RowSource::values(std::move(types));
    std::vector<ui::RowSource::Item> letters;
    bool stillThere = false;
    for (const LibraryEntry& e : library_->lettersOf(selectedType)) {
        letters.push_back({e.file, Value(e.code)});
        stillThere = stillThere || e.code == selectedCode;
    }
    // The selection survives as long as its letter is listed. With A, B and C listed and B
    // selected, removing B selects A; without letters the code becomes empty. This must precede
    // the move of the vector below, which front() still reads.
    if (!stillThere)
        selectedCode = letters.empty() ? QString() : letters.front().code.text();
    letters_->source() = ui::RowSource::values(std::move(letters));
    types_->requeryList();
    letters_->requeryList();
    // Comes last, when the type, the code and both list sources are settled.
    refreshControls();
}

// Needs a library, so documents_read() must have run. A failure shows the library's own error
// text.
bool OfficeAutomation::documents_save()
{
    if (library_->save())
        return true;
    return stop(library_->error());
}

// Gives nothing before the first read or when the code is unknown. The entry is returned as a
// copy, so it stays usable after documents_read() has replaced the library.
std::optional<std::pair<QString, LibraryEntry>> OfficeAutomation::document_selected() const
{
    const LibraryEntry* e = library_ ? library_->find(selectedCode) : nullptr;
    if (!e)
        return std::nullopt;
    return std::pair {library_->path(*e), *e};
}

bool OfficeAutomation::editProperties(LibraryEntry& e)
{
    // The dialog works on a copy, so Cancel leaves the caller's entry untouched. Sharing the copy
    // keeps it readable here after the dialog has closed.
    auto shared = std::make_shared<LibraryEntry>(e);
    auto* d = new FileProperties(shared);
    // A dialog that does not start counts as cancelled. exec() yields true when
    // FileProperties::accept() has set the result.
    if (!d->start() || !d->exec().logical())
        return false;
    e = *shared;
    return true;
}

void OfficeAutomation::newLetter()
{
    if (selectedType.isEmpty()) {
        stop(QStringLiteral("Selecteer eerste een documenttype"));
        return;
    }
    // The code is generated before the dialog opens, so the user sees it there and may change it.
    // A new letter starts without a file name and with one copy.
    LibraryEntry e {LetterLibrary::newCode(), QString(), 1, selectedType};
    if (!editProperties(e))
        return;
    if (const QString refused = library_->addNew(e); !refused.isEmpty())
        stop(refused);
    // Selects the new letter for the reload; documents_read() falls back to the first letter if
    // the library does not list this code.
    selectedCode = e.code.toUpper();
    documents_read();
}

void OfficeAutomation::importLetter()
{
    const QString file = fileChooser()(QStringLiteral("Word document"), QStringLiteral("*.docx *.odt"));
    if (file.isEmpty())
        return;
    // Proposes the name of the chosen file without its last extension: "offerte.v2.docx" becomes
    // "offerte.v2".
    LibraryEntry e {LetterLibrary::newCode(), QFileInfo(file).completeBaseName(), 1, selectedType};
    if (!editProperties(e))
        return;
    if (const QString refused = library_->importFile(e, file); !refused.isEmpty())
        stop(refused);
    documents_read();
}

void OfficeAutomation::copyLetter()
{
    const auto chosen = document_selected();
    if (!chosen) {
        stop(QStringLiteral("Document niet gevonden"));
        return;
    }
    // The new entry takes over type and copies but needs its own code. The name gets a prefix, so
    // "Offerte" is proposed as "Kopie Offerte".
    LibraryEntry e = chosen->second;
    e.code = LetterLibrary::newCode();
    e.file = QStringLiteral("Kopie ") + e.file;
    if (!editProperties(e))
        return;
    // The source is addressed through the untouched chosen entry, because e now carries the code
    // of the copy.
    if (const QString refused = library_->copy(chosen->second.code, e); !refused.isEmpty())
        stop(refused);
    documents_read();
}

void OfficeAutomation::deleteLetter()
{
    const auto chosen = document_selected();
    if (!chosen) {
        stop(QStringLiteral("Document niet gevonden"));
        return;
    }
    // The question names the file with its extension, taken from the path and not from the entry.
    // Any answer but Yes leaves the letter alone.
    const QString question = QStringLiteral("Wenst u zeker het document <%1> definitief te verwijderen ?")
                                 .arg(QFileInfo(chosen->first).fileName());
    if (ui::showMessage(question, ui::MessageType::YesNo) != ui::AnswerYes)
        return;
    if (const QString refused = library_->remove(chosen->second.code); !refused.isEmpty())
        stop(refused);
    documents_read();
}

// Runs on a double-click in the letter list. Without a selected letter it ends silently, unlike
// the buttons, which show a message.
void OfficeAutomation::editEntry()
{
    const auto chosen = document_selected();
    if (!chosen)
        return;
    LibraryEntry e = chosen->second;
    if (!editProperties(e))
        return;
    // The entry is looked up by its old code, as the dialog may have changed it. After success the
    // selection moves to the new code so the letter stays selected; after a refusal the old code
    // remains.
    if (const QString refused = library_->update(chosen->second.code, e); !refused.isEmpty())
        stop(refused);
    else
        selectedCode = e.code.trimmed().toUpper();
    documents_read();
}

void OfficeAutomation::addDocumentType()
{
    const QString typed = ui::inputBox(QStringLiteral("Type"), QStringLiteral("Documenttype"));
    if (typed.trimmed().isEmpty())
        return;
    if (const QString refused = library_->addDocumentType(typed); !refused.isEmpty()) {
        stop(refused);
        return;
    }
    // Selects the new type in upper case, padded to the 20 characters of the type field: "offerte"
    // becomes "OFFERTE" followed by 13 spaces.
    selectedType = typed.trimmed().toUpper().leftJustified(20);
    documents_read();
}

// Does nothing unless a concrete screen overrides it. document_open() calls it after a successful
// run that made a new document.
void OfficeAutomation::document_log(const QString&, const QString&, int, const QString&) { }

// Everything that can fail a check or be cancelled comes before the busy state, so an early return
// has no cursor or merge settings to undo.
void OfficeAutomation::document_open(int action, bool copy)
{
    if (!writebuffer())
        return;
    const auto chosen = document_selected();
    if (!chosen) {
        ui::showMessage(QStringLiteral("Document niet gevonden"), ui::MessageType::Stop);
        return;
    }
    const LibraryEntry& entry = chosen->second;
    // At least one copy is requested: the spinner and the library entry allow 0, which becomes 1
    // here and again after the options dialog.
    int copies = std::max(1, entry.copies);
    QString newDocument;
    QString remark;
    // "Aanmaken" and "Print + C" keep a new document, so they need a name and options. Plain
    // printing and editing skip this block and leave newDocument empty.
    if (action == MergeAndOpen || copy) {
        const QString asked = select_merge_name(sel_datasource, entry);
        // Only the name is cleaned of unsuitable characters; the folder is taken from the path as
        // the hook gave it. The extension comes from the letter itself.
        QString name = QFileInfo(asked).completeBaseName();
        routines::validFileName(name);
        const QString folder = QFileInfo(asked).path();
        // A letter made twice in one second, or under a name in use, does not replace the other document.
        newDocument = freePath(QDir(folder).absolutePath(), name, letterExtensionOf(chosen->first));
        // Shared with the dialog, so the answers can still be read once it has closed. ok stays
        // false unless accept() ran, and closing the dialog in another way therefore cancels the
        // whole action.
        auto choice = std::make_shared<MergeOptions::Choice>();
        choice->copies = copies;
        auto* d = new MergeOptions(choice);
        if (!d->start())
            return;
        d->exec();
        if (!choice->ok)
            return;
        copies = std::max(1, choice->copies);
        remark = choice->remark;
        // Puts the remark on the clipboard, replacing what was there. An empty remark leaves the
        // clipboard as it was.
        if (QClipboard* c = QApplication::clipboard(); c && !remark.isEmpty())
            c->setText(remark);
    }
    if (chosen->first.isEmpty()) {
        ui::showMessage(QStringLiteral("Document ongeldig"), ui::MessageType::Stop);
        return;
    }
    std::optional<files::MergeTable> data;
    // Editing the letter merges nothing and needs no records. Otherwise an empty result from the
    // hook ends the action here.
    if (action != EditMainDocument) {
        data = select_data(sel_datasource);
        if (!data)
            return;
    }
    Busy busy(*this);
    // Qt stacks override cursors, so this call needs the matching restore below. A return added in
    // between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The mailmerge member is reused for each action, so its settings are filled in anew. The mail
    // fields are emptied as well, or values from an earlier use would remain.
    mailmerge.leaveWordOpen = false;
    mailmerge.cAppTitle = QStringLiteral("Kiv");
    mailmerge.cDocName = chosen->first;
    mailmerge.nTemplate = 1;
    mailmerge.data = data ? *data : files::MergeTable {};
    mailmerge.action = action;
    mailmerge.printCopies = copies;
    mailmerge.mergeDoc = newDocument;
    mailmerge.word_logpath.clear();
    mailmerge.email_to = mailmerge.email_cc = mailmerge.email_bcc = mailmerge.email_subject = mailmerge.email_body
        = QString();
    const bool ok = mailmerge.makeOutput();
    QApplication::restoreOverrideCursor();
    if (ok && !newDocument.isEmpty())
        document_log(sel_datasource, QFileInfo(newDocument).fileName(), action, remark);
}

// --- the two small dialogs ---

FileProperties::FileProperties(std::shared_ptr<LibraryEntry> entry)
    : Dialog(QStringLiteral("kivofficeautomation_file_properties")), entry_(std::move(entry))
{
    // The fields edit the shared entry directly through bind(). The spinner's limit of 99 fits the
    // two digits of the copies field.
    setCaption(QStringLiteral("Document eigenschappen"));
    const AutomationValues& v = values();
    build(Column {
        Form {
            {"Code", ui::text(v.code).upper().editWhen(ui::EditWhen::Always)},
            {"Bestandsnaam", ui::text(v.bestand).editWhen(ui::EditWhen::Always).configure([](ui::Control& c) {
                 c.widget()->setMinimumWidth(360);
             })},
            {"Aantal copies", ui::spinner(v.copies, Decimal(0), Decimal(99)).editWhen(ui::EditWhen::Always)},
        },
        okCancel(),
    });
}

std::unique_ptr<ui::Binding> FileProperties::bind(const ui::FieldRef& field)
{
    const AutomationValues& v = values();
    if (field.table != &v)
        return Dialog::bind(field);
    const int i = field.index;
    if (i == v.code.index)
        return binding(
            v, i, [this] { return Value(entry_->code); }, [this](const Value& x) { entry_->code = x.text(); });
    if (i == v.bestand.index)
        return binding(
            v, i, [this] { return Value(entry_->file); }, [this](const Value& x) { entry_->file = x.text(); });
    // Serves the copies, but also catches any other field of this table. A field added to the form
    // needs its own branch above.
    return binding(
        v, i, [this] { return Value(Decimal(entry_->copies)); },
        [this](const Value& x) { entry_->copies = static_cast<int>(x.number().toInt()); });
}

// A blank name keeps the dialog open and puts the focus back on the name. The result is set just
// for a valid entry, which is how editProperties() tells OK from Cancel.
void FileProperties::accept()
{
    if (entry_->file.trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("Bestandsnaam mag niet leeg zijn"), ui::MessageType::Stop);
        focusControl(control(QStringLiteral("bestand")));
        return;
    }
    result = Value(true);
    requestClose();
}

// The caller puts the letter's number of copies into the choice beforehand, so the spinner opens
// with that value.
MergeOptions::MergeOptions(std::shared_ptr<Choice> choice)
    : Dialog(QStringLiteral("kivofficeautomation_merge_options")), choice_(std::move(choice))
{
    setCaption(QStringLiteral("Opties samenvoegen"));
    const AutomationValues& v = values();
    build(Column {
        Form {
            {"Aantal copies", ui::spinner(v.copies, Decimal(0), Decimal(99)).editWhen(ui::EditWhen::Always)},
            {"Opmerking", ui::memo(v.opmerking, 4).editWhen(ui::EditWhen::Always).configure([](ui::Control& c) {
                 c.widget()->setMinimumWidth(360);
             })},
        },
        okCancel(),
    });
}

std::unique_ptr<ui::Binding> MergeOptions::bind(const ui::FieldRef& field)
{
    const AutomationValues& v = values();
    if (field.table != &v)
        return Dialog::bind(field);
    const int i = field.index;
    if (i == v.copies.index)
        return binding(
            v, i, [this] { return Value(Decimal(choice_->copies)); },
            [this](const Value& x) { choice_->copies = static_cast<int>(x.number().toInt()); });
    // Serves the remark and any further field of this table, so a new field needs a test before
    // this point.
    return binding(
        v, i, [this] { return Value(choice_->remark); }, [this](const Value& x) { choice_->remark = x.text(); });
}

void MergeOptions::accept()
{
    // document_open() reads this flag instead of the dialog's result.
    choice_->ok = true;
    requestClose();
}

// --- the customers' letters ---

CustomerLetterLibrary::CustomerLetterLibrary() : OfficeAutomation(QStringLiteral("klantbrieven"))
{
    setCaption(QStringLiteral("Brieven klanten"));
    const AutomationValues& v = values();
    // One page suffices because there is one data source. The language list stores a single
    // letter, such as F for "Frans", which fits the one-character field.
    buildScreen(Pages {
        Page {QStringLiteral("Klanten"),
              Group {QStringLiteral("Selectie klanten"),
                     Form {
                         {"Van klant", ui::text(v.vanklant).editWhen(ui::EditWhen::Always).digits()},
                         {"Tot klant", ui::text(v.totklant).editWhen(ui::EditWhen::Always).digits()},
                         {"Taal",
                          ui::combo(v.taal,
                                    {{QStringLiteral("Alle talen"), Value(QString())},
                                     {QStringLiteral("Nederlands"), Value(QStringLiteral("N"))},
                                     {QStringLiteral("Frans"), Value(QStringLiteral("F"))},
                                     {QStringLiteral("Engels"), Value(QStringLiteral("E"))},
                                     {QStringLiteral("Duits"), Value(QStringLiteral("D"))}})
                              .editWhen(ui::EditWhen::Always)},
                     }}},
    });
}

bool CustomerLetterLibrary::init()
{
    // The letters made are kept in the dossier's letters folder unless the opener names another.
    if (parameter(1).text().trimmed().isEmpty()) {
        // Makes room for the archive folder without shortening a longer list: no parameters become
        // two, three stay three. This has to precede the base init(), which refuses an empty
        // archive path.
        parameters.resize(std::max<size_t>(parameters.size(), 2));
        parameters[1] = Value(QDir(session::app().progdir()).filePath(QStringLiteral("Brieven")));
    }
    return OfficeAutomation::init();
}

// The code names the folder of the letters, and the second text of the pair names both the
// subfolder and the source passed to the hooks.
void CustomerLetterLibrary::initvar_user()
{
    automation_code = QStringLiteral("KLANTEN");
    tDatasources = {{QStringLiteral("Klanten"), QStringLiteral("Klanten")}};
}

// Handles the three selection fields of its own page, then leaves the lists to the base class.
std::unique_ptr<ui::Binding> CustomerLetterLibrary::bind(const ui::FieldRef& field)
{
    const AutomationValues& v = values();
    if (field.table == &v && field.index == v.vanklant.index)
        return binding(
            v, field.index, [this] { return Value(from_); }, [this](const Value& x) { from_ = x.text(); });
    if (field.table == &v && field.index == v.totklant.index)
        return binding(
            v, field.index, [this] { return Value(to_); }, [this](const Value& x) { to_ = x.text(); });
    if (field.table == &v && field.index == v.taal.index)
        return binding(
            v, field.index, [this] { return Value(language_); }, [this](const Value& x) { language_ = x.text(); });
    return OfficeAutomation::bind(field);
}

// The source name is ignored, as there is just one. The customers are read anew for each action
// with the range and language then on the page. An empty selection is reported here, so
// document_open() can stop without a further message.
std::optional<files::MergeTable> CustomerLetterLibrary::select_data(const QString&)
{
    data::DataSession s(session::app().databasePtr());
    files::MergeTable t = customerMergeData(s, {from_, to_, language_}, QDate::currentDate());
    if (t.rows.empty()) {
        ui::showMessage(QStringLiteral("Geen klanten in deze selectie"), ui::MessageType::Warning);
        return std::nullopt;
    }
    return t;
}

QString CustomerLetterLibrary::select_merge_name(const QString&, const LibraryEntry& letter)
{
    // The archive folder is created before a name in it is returned, as document_open() looks for
    // a free path there.
    QDir().mkpath(automation_archief_path);
    return QDir(automation_archief_path)
        .filePath(LetterBook::copyName(letter.file) + letterExtensionOf(library().path(letter)));
}

} // namespace orv::office
