/*
 * Runs the letter form and the event letters of a claim over a LetterBook, which finds, changes
 * and merges the letters. The form keeps the chosen source, letter code and search text, while the
 * dossier and the toggles live in the book; bind() ties the controls to both. A change of source
 * or dossier reloads the letter list, and the letter buttons and letter commands end in produce()
 * or editLetter(), which call opendoc(). The order in init() matters: session, book, its
 * questions, settings and dossier, then the lists. runClaimEvents() sets up the same kind of book
 * without a form.
 */
#include "office/letterform.h"

#include "office/dialogs.h"
#include "office/tips.h"
#include "platform/data/area.h"
#include "platform/data/session.h"
#include "platform/ui/buttons.h"
#include "platform/ui/choices.h"
#include "platform/ui/messages.h"
#include "routines/host.h"
#include "schema/claims.h"
#include "schema/letters.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>

namespace orv::office {

using namespace ui::layout;

namespace {

// The form's own values: the dossier, the choices in the lists, the toggles and the search field.
struct LetterFormValues : data::TableDef {
    // These fields describe controls and are not read from a database table; LetterForm::bind()
    // supplies a getter and a setter for each.
    LetterFormValues() : TableDef("kivbrievenword_values", "Word automatisatie") { }
    data::TextField dossier = text("dossier", 6, "Dossier");
    data::TextField dossiernaam = text("dossiernaam", 60, "Schadelijder");
    data::TextField bron = text("bron", 30, "Gegevensbron");
    data::TextField brief = text("brief", 20, "Brief");
    data::BoolField alle = logical("alle", "Alle documenten ook tonen : Nederlands, Frans & basisdocument");
    data::BoolField toggleb = logical("toggleb", "B");
    data::BoolField togglel = logical("togglel", "L");
    data::TextField zoek = text("zoek", 20, "Zoek");
};

// One shared instance, made on first use. The layout and bind() must both use it, because bind()
// recognises the form's own fields by the address of this table.
const LetterFormValues& values()
{
    static const LetterFormValues v;
    return v;
}

// The configured program folder goes first; progdir() is the fallback when it is empty.
QString wordFolder()
{
    const session::App& a = session::app();
    const QString base = a.programFolder.isEmpty() ? a.progdir() : a.programFolder;
    return QDir(base).filePath(QStringLiteral("Word"));
}

// The hourglass while a letter is made.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. That is why the
    // class ties them to a scope and cannot be copied: a copy would restore twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Returns a reference to the stored function, so a caller can put another chooser in its place.
// The default one gives an empty string when the user cancels or selects nothing.
std::function<QString(const QString& caption, const QString& pattern)>& fileChooser()
{
    static std::function<QString(const QString&, const QString&)> choose = [](const QString& caption,
                                                                              const QString& pattern) {
        // Qt takes the patterns from between the parentheses, so caption and pattern become for
        // example "Word document (*.docx *.odt)".
        QFileDialog d(QApplication::activeWindow(), caption, session::app().progdir(),
                      caption + QStringLiteral(" (") + pattern + u')');
        d.setFileMode(QFileDialog::ExistingFile);
        d.setLabelText(QFileDialog::Accept, QStringLiteral("Importeren"));
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };
    return choose;
}

// Pairs of description and event code. The form's book and the one in runClaimEvents() both take
// this list, and the definition dialog receives it through prtEvents.
std::vector<std::pair<QString, QString>> claimEvents()
{
    return {{QStringLiteral("Bevestiging opdracht"), QStringLiteral("XBV")},
            {QStringLiteral("Afsluiting dossier"), QStringLiteral("XSL")},
            {QStringLiteral("Factuur"), QStringLiteral("XFA")},
            {QStringLiteral("Aanvraag wrakoffertes"), QStringLiteral("XWZ")},
            {QStringLiteral("Wrakoffertes ontvangen"), QStringLiteral("XOF")},
            {QStringLiteral("Nieuw dossier"), QStringLiteral("XND")},
            {QStringLiteral("Aanvraag betaling wrak"), QStringLiteral("BAV")},
            {QStringLiteral("Betaling wrak"), QStringLiteral("BET")}};
}

std::vector<TypeRow> letterDocumentTypes()
{
    return {{QStringLiteral("Brief"), QStringLiteral("B"), {}},
            {QStringLiteral("Verslag"), QStringLiteral("V"), {}},
            {QStringLiteral("Lijst"), QStringLiteral("L"), {}}};
}

// Only builds the controls and their handlers. The book does not exist until init() has run, so
// the handlers reach it through this at the moment they fire and must not be called earlier.
LetterForm::LetterForm(const QString& name) : Dialog(name)
{
    setCaption(QStringLiteral("Word automatisatie"));
    const LetterFormValues& v = values();
    auto action = [](const char* caption, const char* tooltip, std::function<void()> run) {
        return tip(ui::button(QString::fromUtf8(caption), std::move(run)).editWhen(ui::EditWhen::Always), tooltip);
    };
    // The condition is evaluated again on a refresh, so a control marked this way follows
    // advanced_ once setAdvanced() calls refreshControls().
    auto advancedOnly
        = [this](ui::ControlSpec spec) { return std::move(spec.showOnlyIf([this] { return advanced_; })); };
    build(Column {
        Form {
            {"Dossier",
             Row {ui::text(v.dossier)
                      .editWhen(ui::EditWhen::Always)
                      .digits()
                      .lookupForm(QStringLiteral("serdossier"))
                      .validate([](const Value& code) -> Refusal {
                          // An empty dossier is accepted, so the field can be cleared. Otherwise
                          // the code is padded as in setDossier(): "123" is looked up as "000123".
                          const QString c = code.text().trimmed();
                          if (c.isEmpty())
                              return {};
                          // A session of its own, closed when the check returns, so the lookup
                          // does not depend on the book or on tables the book has open.
                          data::DataSession s(session::app().databasePtr());
                          auto& a = s.select(schema::dossiers);
                          a.setOrder(schema::dossiers.code);
                          return a.seek(c.rightJustified(6, u'0'), true)
                              ? Refusal()
                              : Refusal::because(QStringLiteral("Dossier niet gevonden"));
                      }),
                  ui::readOnlyText(v.dossiernaam)}},
        },
        Row {
            Column {
                ui::label(QStringLiteral("Gegevensbronnen")),
                ui::listBox(v.bron, ui::RowSource::values({}), 14)
                    .name(QStringLiteral("lstGegevens"))
                    .editWhen(ui::EditWhen::Always)
                    .into(&sources_)
                    .configure([](ui::Control& c) { c.widget()->setMinimumWidth(220); }),
            },
            Column {
                ui::label(QStringLiteral("Documenten gebaseerd op gegevensbronnen (enkel documenten in de taal van het "
                                         "dossier of zonder taal !!)")),
                ui::listBox(v.brief, ui::RowSource::values({}), 14)
                    .name(QStringLiteral("lstDocumenten"))
                    .editWhen(ui::EditWhen::Always)
                    .into(&letters_)
                    .configure([](ui::Control& c) { c.widget()->setMinimumWidth(520); }),
            },
        },
        advancedOnly(ui::check(v.alle, QStringLiteral("Alle documenten ook tonen : Nederlands, Frans && basisdocument"))
                         .editWhen(ui::EditWhen::Always)
                         .onChange([this] { loaddocs(); })),
        Row {
            action("Print brief", "Document  samenvoegen en direct afdrukken (er wordt geen copy gemaakt)",
                   [this] { printLetter(); }),
            action("Dossierbrief", "Document samenvoegen, kopieren naar het dossier en wijzigen",
                   [this] { dossierLetter(); }),
            action("Print brief + C", "Document samenvoegen, kopieren naar het dossier en afdrukken",
                   [this] { printAndKeep(); }),
            action("Email + C",
                   "Document samenvoegen, kopieren naar het dossier en versturen via wijzigen. De betreffende e-mail "
                   "gegevens worden automatisch ingevuld.",
                   [this] { mailAndKeep(); }),
            tip(ui::check(v.toggleb, QStringLiteral("B")).editWhen(ui::EditWhen::Always),
                "Bestandsnaam laten wijzigen bij het maken van een dossierbrief"),
            tip(ui::check(v.togglel, QStringLiteral("L")).editWhen(ui::EditWhen::Always),
                "Toon het scherm met loggegevens en rappelbrief"),
            ui::label(QStringLiteral("Zoek")),
            ui::text(v.zoek)
                .upper()
                .editWhen(ui::EditWhen::Always)
                .lookupForm(QStringLiteral("wrddossierauto_brieven_search"))
                .lookupFilter([this] { return book_->searchFilter(); })
                .onChange([this] {
                    // The code is copied before the field is emptied, because the search below
                    // still needs it while the box is already blank for the next one.
                    const QString code = search_.trimmed().toUpper();
                    search_.clear();
                    if (ui::Control* box = control(QStringLiteral("zoek")))
                        box->display(Value(QString()));
                    if (code.isEmpty())
                        return;
                    // The definition is checked separately because document_search() without a
                    // command returns false for a found letter too, so its result cannot tell
                    // whether the letter exists.
                    if (book_->definition(code))
                        document_search(code);
                    else
                        ui::showMessage(QStringLiteral("Document niet gevonden"), ui::MessageType::Warning);
                    refreshControls();
                }),
            Stretch(),
            action("Afsluiten", "Scherm afsluiten", [this] { requestClose(); }),
        },
        Row {
            advancedOnly(action("Nieuwe bron", "Gegevenslijst toevoegen",
                                [this] {
                                    const QString name
                                        = ui::inputBox(QStringLiteral("Definitie gegevens Word automatisatie"),
                                                       QStringLiteral("Naam gegevensbron"));
                                    if (book_->newSource(name))
                                        loadedh();
                                })
                             .editOnlyIf([] { return ui::FormRegistry::instance().has(QStringLiteral("expdefvld")); })),
            advancedOnly(action("Wijzig data", "Instellen gegevens die kunnen naar Word geëxporteerd worden",
                                [this] {
                                    // The empty second parameter opens the screen without a source
                                    // chosen; a double click in the source list passes the
                                    // selected one. Sources may have changed there, so the list is
                                    // read again afterwards.
                                    ui::FormRegistry::instance().openModal(
                                        QStringLiteral("expdefvld"), {Value(book_->formName()), Value(QString())});
                                    loadedh();
                                })
                             .editOnlyIf([] { return ui::FormRegistry::instance().has(QStringLiteral("expdefvld")); })),
            advancedOnly(action("Nieuwe brief", "Document toevoegen",
                                [this] {
                                    if (book_->newLetter(selectedSource))
                                        showAdded();
                                })),
            advancedOnly(action("Importeer brief", "Document importeren",
                                [this] {
                                    const QString file = fileChooser()(QStringLiteral("Word document"),
                                                                       QStringLiteral("*.docx *.odt"));
                                    if (book_->importLetter(selectedSource, file))
                                        showAdded();
                                })),
            advancedOnly(action("Kopieer brief", "Bestaand document kopieren",
                                [this] {
                                    if (!lines_.empty() && book_->copyLetter(selectedSource, selectedCode))
                                        showAdded();
                                })),
            advancedOnly(action("Wijzig brief", "Document wijzigen en/of samenvoegen", [this] { editLetter(); })),
            advancedOnly(action("Verwijder brief", "Document verwijderen",
                                [this] {
                                    // The list is reloaded whatever the outcome. When the selected
                                    // letter is gone, loaddocs() moves the selection to the first
                                    // line, or to nothing in an empty list.
                                    if (!lines_.empty())
                                        book_->deleteLetter(selectedCode);
                                    loaddocs();
                                })),
            advancedOnly(action("Wijzig code", "Briefcode wijzigen",
                                [this] {
                                    // Once the old code is no longer in the list, loaddocs()
                                    // selects the first letter, not the renamed one.
                                    if (!lines_.empty() && book_->changeCode(selectedCode))
                                        loaddocs();
                                })),
        },
    });
    // Moving in a list chooses at once; a double click edits.
    QObject::connect(sources_->list(), &QListWidget::currentRowChanged, sources_->list(),
                     [this](int) { sources_->commit(); });
    // The list itself is the context object, so Qt drops the connection when the list is
    // destroyed.
    QObject::connect(letters_->list(), &QListWidget::currentRowChanged, letters_->list(),
                     [this](int) { letters_->commit(); });
    QObject::connect(sources_->list(), &QListWidget::itemDoubleClicked, sources_->list(), [this] {
        if (ui::FormRegistry::instance().has(QStringLiteral("expdefvld")))
            ui::FormRegistry::instance().openModal(QStringLiteral("expdefvld"),
                                                   {Value(book_->formName()), Value(selectedSource)});
    });
    // This edits the letter's definition through the book. The "Wijzig brief" button calls
    // LetterForm::editLetter() instead, which opens the document.
    QObject::connect(letters_->list(), &QListWidget::itemDoubleClicked, letters_->list(), [this] {
        if (!lines_.empty() && book_->editLetter(selectedSource, selectedCode))
            loaddocs();
    });
}

LetterForm::~LetterForm() = default;

// Gives each control its getter and setter. Getters that read the book test book_ first, so a
// control can be displayed before init() has made it; fields of other tables go to the base class.
std::unique_ptr<ui::Binding> LetterForm::bind(const ui::FieldRef& field)
{
    const LetterFormValues& v = values();
    if (field.table != &v)
        return Dialog::bind(field);
    // The pointer stays valid for the bindings because values() returns a static object.
    const data::FieldDef* def = &v.field(field.index);
    auto make = [def](std::function<Value()> get, std::function<void(const Value&)> set) {
        return std::make_unique<ui::FunctionBinding>(std::move(get), std::move(set), def);
    };
    const int i = field.index;
    // Entry goes through setDossier(), which pads the code and reloads the letters.
    if (i == v.dossier.index)
        return make([this] { return Value(book_ ? book_->dossier : QString()); },
                    [this](const Value& x) { setDossier(x.text()); });
    // Looked up again at each read, so the name follows the book's dossier without being stored.
    // The setter does nothing because the field only shows.
    if (i == v.dossiernaam.index)
        return make(
            [this]() -> Value {
                if (!book_ || book_->dossier.isEmpty())
                    return Value(QString());
                // The table is opened under its own alias, apart from any other use of dossiers in
                // this session, and closed again under that alias.
                auto& a = book_->session().open(schema::dossiers, QStringLiteral("_form_dossier"));
                a.setOrder(schema::dossiers.code);
                const QString name = a.seek(book_->dossier, true)
                    ? a.current()[schema::dossiers.ds_bschlnaam] + QStringLiteral(" - ")
                        + a.current()[schema::dossiers.ds_vmerk] + u' ' + a.current()[schema::dossiers.ds_vmodel]
                    : QString();
                // The name must be complete before this close, since it is put together from the
                // current record.
                book_->session().close(QStringLiteral("_form_dossier"));
                return Value(name);
            },
            [](const Value&) {});
    // Qt also signals a row change made by the program, so a commit can bring back the source
    // already chosen. Returning early then avoids loading the letters again for nothing.
    if (i == v.bron.index)
        return make([this] { return Value(selectedSource); },
                    [this](const Value& x) {
                        if (x.text() == selectedSource)
                            return;
                        selectedSource = x.text();
                        loaddocs();
                    });
    if (i == v.brief.index)
        return make([this] { return Value(selectedCode); }, [this](const Value& x) { selectedCode = x.text(); });
    if (i == v.alle.index)
        return make([this] { return Value(book_ && book_->allDocuments); },
                    [this](const Value& x) { book_->allDocuments = x.logical(); });
    if (i == v.toggleb.index)
        return make([this] { return Value(book_ && book_->askFileName); },
                    [this](const Value& x) { book_->askFileName = x.logical(); });
    if (i == v.togglel.index)
        return make([this] { return Value(book_ && book_->showLogScreen); },
                    [this](const Value& x) { book_->showLogScreen = x.logical(); });
    // Only the search field is left at this point. A new field in LetterFormValues needs its own
    // case above, or it would read and write search_.
    return make([this] { return Value(search_); }, [this](const Value& x) { search_ = x.text(); });
}

// Blank input clears the dossier and other codes are padded to six digits, so "4711" becomes
// "004711"; longer codes keep their length. The comparison comes after the padding, so retyping
// the same dossier in short form reloads nothing.
void LetterForm::setDossier(const QString& code)
{
    const QString c = code.trimmed().isEmpty() ? QString() : code.trimmed().rightJustified(6, u'0');
    if (!book_ || c == book_->dossier)
        return;
    book_->dossier = c;
    loaddocs();
}

// Connects the book's questions to real dialogs. The definition question keeps a reference to the
// book, so the book must stay at the same address for as long as its questions can be asked.
void installLetterQuestions(LetterBook& book)
{
    LetterBook::Questions& q = book.ask;
    // The book passes the prompt first and inputBox() takes the title first, hence the swapped
    // arguments.
    q.input = [](const QString& prompt, const QString& title, const QString& value) {
        return ui::inputBox(title, prompt, value);
    };
    q.fileName = [](const QString& proposal) {
        return ui::inputBox(QStringLiteral("Bestandsnaam"), QStringLiteral("Naam van het document"), proposal);
    };
    // prtEvents is read when the question is asked, so events assigned after installation still
    // count.
    q.definition = [&book](const QString& f1, const QString& f2, const data::Record& r, const QString& folder) {
        return askDefinition(f1, f2, book.prtEvents, r, folder);
    };
    q.editSource = [](const QString& form, const QString& source) {
        ui::FormRegistry::instance().openModal(QStringLiteral("expdefvld"), {Value(form), Value(source)});
    };
    q.chooseEvents = [](std::vector<EventLetter>& rows) { return chooseEventLetters(rows); };
    q.chooseReminders = [](std::vector<Reminder>& rows) { chooseReminders(rows); };
    // The screen works on a shared copy. The caller's row is overwritten only when the screen
    // started and ended with a true result, as LogScreen::accept() sets it; otherwise the edits
    // are dropped.
    q.logScreen = [](data::Record& row) {
        auto copy = std::make_shared<data::Record>(row);
        auto* d = new LogScreen(copy);
        if (d->start() && d->exec().logical())
            row = *copy;
    };
    q.status = [](const QString& text) {
        if (text.isEmpty())
            ui::clearNotice();
        else
            ui::notice(text, 0);
    };
}

// Runs queued events with the same events, document types and questions as the form. Without a
// database it returns and leaves the queue unprocessed.
void runClaimEvents(const EventQueue& queue, ClaimsLink* link)
{
    if (!session::app().hasDatabase())
        return;
    data::DataSession session(session::app().databasePtr());
    // The name must equal the one ClaimLetterForm passes to its base, so both work under the same
    // form name. The book is declared after the session it uses and is therefore destroyed first.
    ClaimLetters book(session, QStringLiteral("wrddossierauto"), wordFolder());
    book.prtEvents = claimEvents();
    book.typeDocument = letterDocumentTypes();
    installLetterQuestions(book);
    WaitCursor wait;
    book.doevents(queue, link);
}

// False means the form is not shown: there is no database, or the parameters asked for work that
// is finished here.
bool LetterForm::init()
{
    if (!session::app().hasDatabase())
        return false;
    // The book is built on this session, so the session has to exist first and must outlive it.
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    book_ = makeBook(*session_);
    installLetterQuestions(*book_);
    const session::Sysvar& s = session::sysvar();
    book_->askFileName = s.value(QStringLiteral("_word_toon_bestandsnaam_scherm")).logical();
    book_->showLogScreen = s.value(QStringLiteral("_word_toon_lograppel_scherm")).logical();
    // Assigned directly, so the parameter is not padded and no letters are loaded yet; the
    // branches below decide about loading.
    book_->dossier = parameter(0).text().trimmed();
    loadedh();
    // A letter code (with a command), or a reminder run, ends without showing the form.
    const QString code = parameter(3).text().trimmed();
    // A letter code takes precedence over the reminder flag in parameter 2. A known letter without
    // a recognised command falls through, and the form opens with that letter selected.
    if (!code.isEmpty()) {
        if (document_search(code, parameter(4).text()))
            return false;
        // An unknown letter: the letters show once a data source is chosen.
        if (!book_->definition(code)) {
            // loadedh() has already picked the first source, so that choice has to be undone here.
            selectedSource.clear();
            sources_->list()->setCurrentRow(-1);
        }
    } else if (parameter(2).logical()) {
        book_->printherinnering();
        return false;
    } else {
        loaddocs();
    }
    focusControl(book_->dossier.isEmpty() ? control(QStringLiteral("dossier")) : static_cast<ui::Control*>(letters_));
    return true;
}

bool LetterForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // A form without OK and Cancel: Esc closes it, as "Afsluiten" does.
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        requestClose();
        return true;
    }
    // F9 switches the advanced controls on and off; with a modifier the key goes to the base
    // class.
    if (key == Qt::Key_F9 && mods == Qt::NoModifier) {
        setAdvanced(!advanced_);
        return true;
    }
    return Dialog::handleKey(key, mods);
}

void LetterForm::setAdvanced(bool on)
{
    advanced_ = on;
    refreshControls();
}

// Rebuilds the source list and keeps the selected source if it still exists, else takes the first,
// or none when there are no sources. It does not call loaddocs() itself, so init() does that
// separately.
void LetterForm::loadedh()
{
    const QStringList names = book_->dataSources();
    std::vector<ui::RowSource::Item> items;
    for (const QString& n : names)
        items.push_back({n, Value(n)});
    sources_->source() = ui::RowSource::values(std::move(items));
    if (!names.contains(selectedSource))
        selectedSource = names.isEmpty() ? QString() : names.first();
    sources_->requeryList();
    refreshControls();
}

// Rebuilds the letter list for the selected source; without a source the list is empty. Callers
// that want a particular letter selected must set selectedCode afterwards.
void LetterForm::loaddocs()
{
    const size_t before = lines_.size();
    const QString keep = selectedCode;
    lines_ = selectedSource.isEmpty() ? std::vector<LetterLine> {} : book_->letters(selectedSource);
    std::vector<ui::RowSource::Item> items;
    for (const LetterLine& l : lines_)
        items.push_back({l.event.isEmpty() ? l.doc : l.doc + QStringLiteral("   \u2013 ") + l.event, Value(l.code)});
    letters_->source() = ui::RowSource::values(std::move(items));
    const bool stillThere
        = std::any_of(lines_.begin(), lines_.end(), [&](const LetterLine& l) { return l.code == keep; });
    // The selection survives only if the number of letters is unchanged and the code is still
    // listed. With five letters before and six after, the first is selected even though the old
    // one is still there, which is why showAdded() chooses again.
    if (!(lines_.size() == before && stillThere))
        selectedCode = lines_.empty() ? QString() : lines_.front().code;
    letters_->requeryList();
    refreshControls();
}

// The list again, on the letter just added (the list is sorted by name, so it may lie anywhere).
void LetterForm::showAdded()
{
    loaddocs();
    // If the added letter is not among the lines shown, the choice made by loaddocs() stands.
    if (std::any_of(lines_.begin(), lines_.end(), [&](const LetterLine& l) { return l.code == book_->lastAdded(); }))
        selectedCode = book_->lastAdded();
    refreshControls();
}

// Selects a letter together with its source and runs the command, if there is one. True means a
// command was recognised, not that a letter was made, since produce() may still stop; false covers
// both an unknown letter and a missing or unrecognised command.
bool LetterForm::document_search(const QString& code, const QString& command)
{
    const std::optional<data::Record> d = book_->definition(code);
    if (!d)
        return false;
    selectedSource = (*d)[schema::autodocs.ad_listnaam].trimmed();
    sources_->requeryList();
    loaddocs();
    // Set after loaddocs(), which could otherwise replace it. The code is kept even when the list
    // does not show the letter.
    selectedCode = (*d)[schema::autodocs.ad_code].trimmed();
    refreshControls();
    // At most one command runs, tested in the order P, D, C, E and in either case: "pd" prints and
    // does not also make a dossier letter.
    const QString c = command.toUpper();
    if (c.contains(u'P'))
        printLetter();
    else if (c.contains(u'D'))
        dossierLetter();
    else if (c.contains(u'C'))
        printAndKeep();
    else if (c.contains(u'E'))
        mailAndKeep();
    else
        return false;
    return true;
}

// The shared path of the four letter buttons. Pending input is written first, because it may
// change the dossier or letter used below; the checks and the file name question come before the
// busy state and the hourglass.
void LetterForm::produce(int type, bool withCopy)
{
    if (!writebuffer() || selectedCode.isEmpty())
        return;
    if (book_->dossier.isEmpty()) {
        ui::showMessage(QStringLiteral("Kies eerst een dossier"), ui::MessageType::Warning);
        focusControl(control(QStringLiteral("dossier")));
        return;
    }
    QString name;
    if (withCopy) {
        const auto line
            = std::find_if(lines_.begin(), lines_.end(), [&](const LetterLine& l) { return l.code == selectedCode; });
        // The proposal comes from the letter's title in the list, or from its code when
        // document_search() chose a letter the list does not hold.
        name = LetterBook::copyName(line != lines_.end() ? line->doc : selectedCode);
        if (book_->askFileName)
            name = book_->ask.fileName(name).trimmed();
        // An empty name, for example from a cleared input box, abandons the letter before anything
        // is merged.
        if (name.isEmpty())
            return;
    }
    // Both guards end with the scope, so they are released on an early exit from opendoc() by
    // exception as well.
    Busy busy(*this);
    WaitCursor wait;
    book_->opendoc(type, selectedCode, name);
}

void LetterForm::printLetter()
{
    // Without a copy no file name is asked for, and opendoc() receives an empty one.
    produce(MergeAndPrint, false);
}

void LetterForm::dossierLetter()
{
    produce(MergeAndOpen, true);
}

void LetterForm::printAndKeep()
{
    produce(MergeAndPrint, true);
}

void LetterForm::mailAndKeep()
{
    produce(MergeAndShowMail, true);
}

// Unlike produce(), this needs no dossier and passes no copy name, so a letter can be opened for
// editing before a dossier is chosen.
void LetterForm::editLetter()
{
    if (!writebuffer() || selectedCode.isEmpty())
        return;
    Busy busy(*this);
    book_->opendoc(MergeAndOpen, selectedCode);
}

ClaimLetterForm::ClaimLetterForm() : LetterForm(QStringLiteral("wrddossierauto")) { }

// Called from init() once the session exists. The questions are not installed here, as init() does
// that for whatever book it gets.
std::unique_ptr<LetterBook> ClaimLetterForm::makeBook(data::DataSession& session)
{
    auto book = std::make_unique<ClaimLetters>(session, name(), wordFolder());
    book->prtEvents = claimEvents();
    book->typeDocument = letterDocumentTypes();
    return book;
}

} // namespace orv::office
