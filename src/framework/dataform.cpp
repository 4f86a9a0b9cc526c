/*
 * Drives a form over one table through its states: browsing shows a row, a new record starts with
 * its key, and an edit ends in a save or an undo that leads back to browsing. With a record object
 * the controls write into record_, which reaches the table at the save; without one they write
 * into the area's current row. Moves end in showCurrent, which loads the record, the second table,
 * the lines and the controls. A stored row is edited under a lock taken in nvedit and released by
 * the save or undo. Errors that escape an action are shown in run.
 */
#include "framework/dataform.h"

#include "framework/actionmenu.h"
#include "framework/directsearch.h"
#include "framework/keyinput.h"
#include "framework/printaftersave.h"
#include "framework/recordcopy.h"
#include "framework/searchbyexample.h"
#include "framework/secondtable.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/script/expression.h"
#include "platform/ui/messages.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace orv::framework {

using ui::MessageType;
using ui::NavAction;
using ui::showMessage;

namespace {
const QString kLocked = QStringLiteral("Record wordt gewijzigd door een andere gebruiker !");
const QString kDeletedElsewhere = QStringLiteral("Dit record werd reeds door een andere gebruiker geschrapt");
const QString kStoredMeanwhile = QStringLiteral("Deze code werd intussen door een andere gebruiker bewaard");
const QString kKeyDeleted
    = QStringLiteral("Code geschrapt, code kan slechts opnieuw gebruikt worden na reorganisatie !");
} // namespace

DataForm::DataForm(QString name, const data::TableDef& table, const data::Tag& mainIndex, bool formfield)
    : FormWindow(std::move(name)), table_(&table), mainIndex_(mainIndex), formfield_(formfield), record_(table),
      recordOld_(table)
{
    // The form works in a data session of its own, which is also the owner under which its row
    // locks are released later. With table buffering, changes stay pending in the area until
    // commit writes them or revert drops them; the save, the undo and the delete below rely on
    // that.
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    area_ = &session_->select(table);
    area_->setBuffering(data::Buffering::Table);
    area_->setOrder(mainIndex_);
    setState(ui::FormState::Browse);
}

DataForm::~DataForm() = default;

QString DataForm::keyOf(const data::Record& r) const
{
    // Trailing blanks go, leading ones stay, since they are part of the key's text and it may be
    // sought again.
    return text::trimRight(data::keys::keyText(*table_, mainIndex_.def(), r));
}

void DataForm::setTable2(const data::TableDef& table2, const data::Tag& index2)
{
    // A form bound to its table is refused before anything is made, so secondTable_ stays null
    // there.
    if (!formfield_)
        throw Error(ErrorKind::Invalid, QStringLiteral("Een tweede tabel vraagt een formulier met recordobject"));
    secondTable_ = std::make_unique<SecondTable>(*this, table2, index2);
}

const data::TableDef* DataForm::table2() const
{
    return secondTable_ ? &secondTable_->table() : nullptr;
}

// Precondition: setTable2 has run. table2() tells whether there is a second table.
data::Record& DataForm::record2()
{
    return secondTable_->record();
}

const data::Record& DataForm::record2Old() const
{
    return secondTable_->recordOld();
}

bool DataForm::linktable2()
{
    return !secondTable_ || secondTable_->link();
}

// With a record object the key comes from record_ and so follows what was typed; otherwise it is
// that of the row on which the area stands.
QString DataForm::shownKey() const
{
    return keyOf(formfield_ ? record_ : area_->current());
}

void DataForm::noRights() const
{
    QString t = session::app().tr(QStringLiteral("_SYSTEEM.Geen rechten"), QString());
    showMessage(t.isEmpty() ? QStringLiteral("Geen rechten") : t, MessageType::Warning);
}

// The order decides who owns a field: the second table is asked first, then the details for a
// field of another table, and then the form's own table. What nobody claims, and a field that is
// not valid, goes to the base class.
std::unique_ptr<ui::Binding> DataForm::bind(const ui::FieldRef& field)
{
    if (secondTable_)
        if (auto b = secondTable_->bind(field))
            return b;
    if (field.valid() && field.table != table_)
        for (const auto& d : details_)
            if (auto b = d->bind(field))
                return b;
    if (!field.valid() || field.table != table_)
        return FormWindow::bind(field);
    const int i = field.index;
    const data::FieldDef* def = &field.def();
    // Reads and writes touch record_ alone. The area's row stays as it was read until nvsave
    // gathers the record into it.
    if (formfield_)
        return std::make_unique<ui::FunctionBinding>([this, i] { return record_.value(i); },
                                                     [this, i](const Value& v) { record_.setValue(i, v); }, def);
    // At the end of the table there is no row to read, so the field's blank value is shown. A
    // write goes into the area's pending row, and record_ is copied after it because position and
    // the save take the key from record_.
    return std::make_unique<ui::FunctionBinding>(
        [this, i] { return area_->eof() ? table_->field(i).blank() : area_->value(i); },
        [this, i](const Value& v) {
            area_->setValue(i, v);
            record_ = area_->current();
        },
        def);
}

KeySpec DataForm::key(ui::FieldRef field)
{
    return keySpec(field, nullptr);
}

KeySpec DataForm::key(ui::FieldRef field, const data::Tag& keyTag)
{
    return keySpec(field, &keyTag);
}

KeySpec DataForm::keySpec(ui::FieldRef field, const data::Tag* keyTag)
{
    // The settings are shared between the KeySpec returned here and the factory below. The factory
    // runs later, when the control is made, so settings added to the KeySpec in the meantime are
    // still applied.
    auto settings = std::make_shared<std::vector<std::function<void(KeyInput&)>>>();
    ui::ControlSpec spec = ui::text(field);
    // The factory gets the table and the tag number by value, so it does not depend on the
    // caller's tag object still being there when the control is made.
    const data::TableDef* table = keyTag ? keyTag->table : nullptr;
    const int tag = keyTag ? keyTag->index : -1;
    spec.factory([this, settings, table, tag](ui::FormWindow& form, QWidget* parent,
                                              const ui::ControlSpec& s) -> std::unique_ptr<ui::Control> {
        auto k
            = std::make_unique<KeyInput>(static_cast<DataForm&>(form), s.controlName(), form.bind(s.field()), parent);
        if (table) {
            // The code of another table, edited with the record.
            k->tableKey = table;
            k->mainIndex = tag;
            k->editWhen = ui::EditWhen::Edit;
        } else {
            // keyInput_ only points at the control, which belongs to the unique_ptr returned
            // below. Without a key tag the control is the form's own key box, on which nvnew,
            // acceptKey and printKey rely.
            k->masterKey = true;
            keyInput_ = k.get();
        }
        // Article codes are typed in capitals when the firm wants them so.
        if (k->keyTable().name() == QLatin1String("f_arpx") && session::msys()[session::ms.ms_artupper])
            k->upperCase = true;
        // The settings come last, so they can overrule the values set above, upperCase for
        // instance.
        for (const auto& apply : *settings)
            apply(*k);
        return k;
    });
    return KeySpec(spec, settings);
}

// ---------------------------------------------------------------- start and end

bool DataForm::init()
{
    // The order counts: the menu is set up while allowEdit, allowAdd and allowDelete still hold
    // what the form permits by design, the rights narrow them after that, and only then is a row
    // shown or a new record begun.
    for (const auto& d : details_)
        d->attach(*this);
    setupActions();
    session::App& app = session::app();
    // Rights are looked up under the form's name in capitals, unless the maker is working,
    // permissions are off or no source of rights is installed.
    if (!app.maker && app.permissions && app.rightsOf) {
        auto rights = app.rightsOf(name().toUpper());
        if (!rights) {
            showMessage(QStringLiteral("Gebruikersrechten niet of verkeerd ingesteld !"), MessageType::Warning);
            return false;
        }
        if (!rights->open) {
            noRights();
            return false;
        }
        // Rights can only take away: a form that has allowDelete off keeps it off when the group
        // may delete. groupAdd_ keeps the group's own right to add, apart from the form's choice.
        allowEdit = allowEdit && rights->edit;
        allowDelete = allowDelete && rights->remove;
        allowAdd = allowAdd && rights->add;
        groupAdd_ = rights->add;
    }
    const QString key = parameter(0).text();
    // A modal opening hands back the key shown; opened modally without a key it makes one record.
    const bool modal = parameter(1).logical();
    retKey_ = modal;
    creatieRecord_ = modal && text::trim(key).isEmpty();
    // The system setting can switch the search on but not off. A form opened to make a record
    // leaves the setting aside, since it goes to nvnew and not to a lookup.
    if (!autoSearch && !creatieRecord_)
        autoSearch = session::sysvar()[session::sv.dataform_autosearch];
    if (creatieRecord_ && !allowAdd) {
        noRights();
        return false;
    }
    if (!text::trim(key).isEmpty() && key != QLatin1String("-1")) {
        setNavOrder();
        area_->setOrder(mainIndex_);
        // The seek takes the nearest following key when the key itself is missing. With rows 10,
        // 20 and 30, the key 15 shows 20, and 35 runs past the end, so that goBottom shows 30.
        area_->seek(key, false);
        if (area_->eof())
            area_->goBottom();
        nvreread();
        if (parameter(4).logical())
            nvedit();
    } else if (key == QLatin1String("-1")) {
        // Opened with "-1": the form collects search values; a modal one hands back the key found. Only a
        // record-object form can: the others would type the values into a row.
        if (!formfield_)
            return false;
        nvgolast();
        // The caption says so until the search ends.
        oldCaption_ = caption();
        setCaption(caption() + QStringLiteral(" (Geef de zoekvoorwaarden in)"));
        nvsearch();
    } else if (autoSearch && !creatieRecord_ && !lookupForm.isEmpty() && !area_->eof()) {
        // The lookup comes first; the form opens only on a record chosen in it.
        area_->goBottom();
        if (!nvlocate())
            return false;
    } else {
        nvgolast();
    }
    // creatieRecord_ implies an empty key, so the branches for a given key, for "-1" and for the
    // lookup were not taken. The form is therefore still browsing, as nvnew demands.
    if (creatieRecord_)
        nvnew();
    return true;
}

bool DataForm::mayClose()
{
    // While a record is edited or a key is entered the form stays open: its locks, pending row and
    // drawn number must first be settled by nvsave or nvundo.
    return state() == ui::FormState::Browse || state() == ui::FormState::Free || state() == ui::FormState::Closing;
}

void DataForm::closeWith(const Value& key)
{
    // The result and its mark are set before the close is requested, because closing() would
    // otherwise put the shown key in the result's place.
    result = key;
    resultSet_ = true;
    requestClose();
}

void DataForm::closing()
{
    // A modal opening hands back the key shown, or nothing after a cancelled lookup.
    if (retKey_ && !resultSet_)
        result = canceled ? Value(QString()) : Value(text::trim(shownKey()));
    // The group last used is left in the application, where seekGroupKey and the lookups read it.
    if (tableGroep)
        session::app().groep = tableGroep();
    if (session_)
        session_->database().releaseAll(session_.get());
}

// ---------------------------------------------------------------- navigation

void DataForm::setNavOrder()
{
    // navIndex is negative until a lookup hands over the order in which the user searched; from
    // then on the form moves in that order. Seeks by key still switch to mainIndex_, so the moves
    // call this first.
    const int order = navIndex >= 0 ? navIndex : mainIndex_.index;
    if (area_->order() != order)
        area_->setOrder(order);
}

// known carries what the caller already learned from its move and saves a read. After a step
// forward, for instance, there is certainly a row before the current one, so nvgonext passes false
// for bof and leaves eof to be found out.
void DataForm::updateEnds(Ends known)
{
    // Whether there is a row before and after the current one, in the navigation order.
    if (area_->eof()) {
        nvBof_ = nvEof_ = true;
        nvTableEmpty_ = true;
        return;
    }
    nvTableEmpty_ = false;
    // A table is asked for the row beside the current one in the navigation order, whatever order the last
    // seek used, without moving.
    const int order = navIndex >= 0 ? navIndex : mainIndex_.index;
    if (auto* w = dynamic_cast<data::WorkArea*>(area_)) {
        const int was = w->order();
        w->setOrder(order);
        // One row is asked for on either side of the current record, and an empty answer means
        // that the record is the first or the last. The order found on entry is put back on both
        // ways out, also when a fetch throws.
        const data::Record here = w->current();
        try {
            nvBof_ = known.bof ? *known.bof : w->fetch(&here, 1, false, {0}).empty();
            nvEof_ = known.eof ? *known.eof : w->fetch(&here, 1, true, {0}).empty();
        } catch (...) {
            w->setOrder(was);
            throw;
        }
        w->setOrder(was);
        return;
    }
    // Other areas have to move to find out: one step back, return to the row, one step forward.
    // keep puts the area back as it was when the function ends.
    const qint64 here = area_->recno();
    data::SavedState keep(*area_);
    // The ends in the order the form moves in, whatever order the last seek used.
    setNavOrder();
    area_->skip(-1);
    nvBof_ = area_->bof();
    area_->goTo(here);
    area_->skip(1);
    nvEof_ = area_->eof();
}

void DataForm::nvreread()
{
    showCurrent(false, {});
}

// justRead says that the move has just read the row, which spares a second read. known goes on to
// updateEnds.
void DataForm::showCurrent(bool justRead, Ends known)
{
    if (directSearch_)
        directSearch_->clearText();
    if (oldCaption_) {
        setCaption(*oldCaption_);
        oldCaption_.reset();
    }
    // Standing past the last row of a table with rows, the form shows the last one. If the area is
    // still at its end after that there is no row, and record_ becomes a blank record.
    if (area_->eof() && !area_->bof())
        area_->goBottom();
    if (area_->eof()) {
        record_ = data::Record(*table_);
    } else {
        // The row is not read again while the area holds pending changes.
        if (!justRead && !area_->hasPending())
            area_->skip(0); // the freshest values
        record_ = area_->current();
    }
    if (secondTable_)
        secondTable_->load();
    // The ends must be known before refreshAll, since navState derives the buttons from nvBof_,
    // nvEof_ and nvTableEmpty_.
    updateEnds(known);
    // After an undo the lines are read again, even for the same record.
    requeryDetail(undoing_);
    refreshAll();
    // Comes last, so that the form's hook finds the record, its lines and the controls already on
    // the new row.
    recordSelected();
}

void DataForm::refreshAll()
{
    for (const auto& d : details_)
        d->refresh();
    updateActions();
    refreshControls();
    stateChanged();
}

// Brings the area back to the record on the screen before an action works on it. Outside browsing,
// or without a row, there is nothing to check and the answer is true. False means that the record
// was found neither by number nor by key and that the user has been told.
bool DataForm::position(bool reread)
{
    if (state() != ui::FormState::Browse || area_->eof())
        return true;
    // The shown row read again: it may have gone meanwhile. A row deleted elsewhere is still found; the action
    // tells the user itself. A step from a row still current goes on from its key, gone or not.
    const qint64 shown = record_.recno();
    if (!reread && shown > 0 && area_->recno() == shown)
        return true;
    if (shown > 0 && area_->goTo(shown))
        return true;
    // The record number leads nowhere, so the key of the shown record is tried, as an exact match
    // in the main index: the same code may stand in another row by now.
    const QString key = keyOf(record_);
    area_->setOrder(mainIndex_);
    if (!key.isEmpty() && area_->seek(key, true))
        return true;
    showMessage(QStringLiteral("Record werd niet gevonden"), MessageType::Warning);
    return false;
}

void DataForm::nvgofirst()
{
    setNavOrder();
    area_->goTop();
    // On the first row nothing precedes, so only the end is still to be found out.
    showCurrent(true, {true, std::nullopt});
}

void DataForm::nvgolast()
{
    setNavOrder();
    area_->goBottom();
    showCurrent(true, {std::nullopt, true});
}

void DataForm::nvgonext()
{
    setNavOrder();
    if (!position(false))
        return;
    // With rows A and B, a step from A shows B, and A is known to precede it. A step from B runs
    // past the end, so goBottom returns to B and the end is known.
    area_->skip(1);
    if (area_->eof()) {
        area_->goBottom();
        showCurrent(true, {std::nullopt, true});
        return;
    }
    showCurrent(true, {false, std::nullopt});
}

void DataForm::nvgoprev()
{
    setNavOrder();
    if (!position(false))
        return;
    area_->skip(-1);
    // Beginning and end at once mean that the table has no rows.
    if (area_->bof() && area_->eof()) {
        area_->goTop();
        showCurrent(true, {true, std::nullopt});
        return;
    }
    // Before the first row the area stands on the first one; else the row it came from follows.
    if (area_->bof())
        showCurrent(true, {true, std::nullopt});
    else
        showCurrent(true, {std::nullopt, false});
}

bool DataForm::goTo(const QString& key)
{
    // The state is looked at again because nvsave also returns true when it ran a search by
    // example instead of a save; the form need not be browsing after that.
    if (state() == ui::FormState::Edit && (!nvsave() || state() == ui::FormState::Edit))
        return false;
    if (state() == ui::FormState::NewKey)
        return false;
    area_->setOrder(mainIndex_);
    // True says that the form could move, not that this key exists: a missing key shows the
    // nearest following row, and one past the end shows the last row.
    area_->seek(key, false);
    if (area_->eof())
        area_->goBottom();
    nvreread();
    return true;
}

// ---------------------------------------------------------------- edit

bool DataForm::nvedit()
{
    // The refusals come before the lock: the form's right to edit, its own veto in beforeEdit, the
    // user's permission, and a row that can still be found. What fails after the lock was taken
    // must unlock before it returns, or the row stays closed to others.
    undoing_ = false;
    if (!allowEdit) {
        noRights();
        return false;
    }
    // A form that refuses to edit its record has told the user why.
    if (!beforeEdit())
        return false;
    if (!permisEdit.isEmpty() && session::app().perUser && !session::app().perUser(permisEdit, true)) {
        noRights();
        return false;
    }
    if (area_->eof())
        return false;
    if (!position()) {
        nvreread();
        return false;
    }
    if (!area_->tryLock()) {
        showMessage(kLocked, MessageType::Information);
        return false;
    }
    // The row is read again under the lock: what is edited is what is stored.
    if (area_->isDeleted()) {
        area_->unlock();
        showMessage(kDeletedElsewhere, MessageType::Warning);
        nvreread();
        return false;
    }
    // editRec_ remembers the row, because the area may be moved while the user edits; nvsave and
    // nvundo go back to this number. recordOld_ keeps the values as they were before the edit.
    editRec_ = area_->recno();
    record_ = area_->current();
    recordOld_ = record_;
    // The second table must join the edit as well. If its part cannot be found, the first table's
    // lock is given back and the form keeps browsing.
    if (secondTable_ && !secondTable_->beginEdit()) {
        area_->unlock();
        showMessage(QStringLiteral("Deel van het record werd niet teruggevonden"), MessageType::Warning);
        nvreread();
        return false;
    }
    // The lines are read again by force, now that the record is locked. The state changes before
    // the hook and the refresh, so both meet a form in edit, and the focus comes last because
    // focusFirstField asks the control whether it is editable.
    requeryDetail(true);
    setState(ui::FormState::Edit);
    afterEdit();
    refreshAll();
    focusFirstField();
    return true;
}

void DataForm::focusFirstField()
{
    // The form's first field of an edit, or the first one that can be edited.
    if (!firstFieldFocus.isEmpty())
        if (ui::Control* c = control(firstFieldFocus); c && c->editable() && c->shown()) {
            focusControl(c);
            return;
        }
    focusNext();
}

// Starts a new record but stores nothing itself: the form enters NewKey and waits for a key, and
// acceptKey leads on to Edit. The answer is false without the right to add, outside browsing, or
// when a drawn key that should be accepted at once did not lead to an edit.
bool DataForm::nvnew()
{
    if (!allowAdd) {
        noRights();
        return false;
    }
    if (state() != ui::FormState::Browse)
        return false;
    // newRec_ is set before beforeNew, so that the hook can tell that a new record is coming.
    // editRec_ at 0 says that no row belongs to it yet.
    newRec_ = true;
    undoing_ = false;
    editRec_ = 0;
    beforeNew();
    record_ = data::Record(*table_);
    recordOld_ = record_;
    template_.reset();
    if (secondTable_)
        secondTable_->beginNew();
    if (copyTemplate && formfield_)
        template_ = templateRecord();
    // The template fills record_, while recordOld_ stays the blank record. acceptKey starts from
    // template_ again, so it is kept until the save or the undo.
    if (template_)
        record_ = *template_;
    if (secondTable_)
        secondTable_->blankNew();
    drawnKey_.clear();
    setState(ui::FormState::NewKey);
    refreshAll();
    bool ok = true;
    if (keyInput_) {
        // The proposal is remembered in drawnKey_, so that the number can be given back when the
        // user picks an existing record or undoes the new one.
        drawnKey_ = drawKey();
        keyInput_->edit()->setText(drawnKey_);
        // With acceptDrawn the user does not confirm the number. A refusal with a text is shown
        // here; the form then stays in NewKey and the user can type another key.
        if (keyInput_->acceptDrawn && !drawnKey_.isEmpty()) {
            if (const Refusal refused = acceptKey(drawnKey_); !refused.message().isEmpty())
                showMessage(refused.message(), MessageType::Warning);
            if (state() == ui::FormState::Edit)
                focusFirstField();
            ok = state() == ui::FormState::Edit;
        } else {
            focusControl(keyInput_);
            keyInput_->edit()->selectAll();
        }
    }
    afterNew();
    return ok;
}

std::optional<data::Record> DataForm::templateRecord()
{
    // The row whose key is all nines, as wide as the key; its key fields are not taken over.
    const auto& segs = mainIndex_.def().segments;
    if (segs.empty())
        return std::nullopt;
    const int keyField = segs.back().field;
    // The width is that of the key box's zero fill, or else of the last key field. A zero fill of
    // 6 looks for 999999, a field of width 8 without zero fill for 99999999.
    const int width = keyInput_ && keyInput_->zeroFill > 0 ? keyInput_->zeroFill : table_->field(keyField).width;
    data::SavedState keep(*area_);
    area_->setOrder(mainIndex_);
    const QString nines(width, QLatin1Char('9'));
    // The template must match exactly; the next key would be an ordinary record. keep returns the
    // area to its former row and order, found or not.
    if (!area_->seek(keyInput_ ? keyInput_->fullKey(nines) : nines, true))
        return std::nullopt;
    data::Record r(*table_);
    r.copyByName(area_->current());
    // The key fields are emptied, otherwise the new record would begin with the template's nines.
    for (const auto& seg : segs)
        r.setValue(seg.field, table_->field(seg.field).blank());
    if (secondTable_)
        secondTable_->readTemplate(keyInput_ ? keyInput_->fullKey(nines) : nines);
    for (int i = 0; i < table_->fieldCount(); ++i)
        if (table_->field(i).type == data::FieldType::Char)
            r.setValue(i, text::trimRight(r.value(i).text()));
    return r;
}

QString DataForm::drawKey()
{
    return keyInput_ ? drawFree() : QString();
}

QString DataForm::drawFree()
{
    // A key that a row holds, a deleted one too, is no proposal: the next number is drawn.
    data::SavedState keep(*area_);
    data::DataSession& s = *session_;
    const bool showDeleted = s.showDeleted();
    // showDeleted belongs to the data session and not to the area, so keep does not restore it and
    // it is set back by hand below.
    s.setShowDeleted(true);
    area_->setOrder(mainIndex_);
    QString key;
    // If the series gives 41, 42 and 43, while a row holds 41 and a deleted row holds 42, the
    // third turn proposes 43. An empty draw ends the search at once. After 1000 held numbers the
    // key is empty, and the user gets an empty key box.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        key = keyInput_->draw();
        if (key.isEmpty() || !area_->seek(keyInput_->fullKey(key), true))
            break;
        key.clear();
    }
    s.setShowDeleted(showDeleted);
    return key;
}

// Takes the key typed or drawn: a key that exists opens its record, an unknown one begins a new
// record in Edit. An empty Refusal means that the key was dealt with, one with a text leaves the
// message to the caller, and a silent one says that the user has already been told or has
// declined.
Refusal DataForm::acceptKey(const QString& key)
{
    if (key.isEmpty())
        return Refusal::because(QStringLiteral("Ongeldige invoer !"));
    if (keyInput_ && keyInput_->tableGroep && text::trim(keyInput_->tableGroep()).isEmpty()) {
        showMessage(QStringLiteral("Groepscode mag niet leeg gelaten worden"), MessageType::Information);
        return Refusal::silent();
    }
    if (keyInput_ && keyInput_->setKey)
        keyInput_->setKey();
    data::SavedState keep(*area_);
    area_->setOrder(mainIndex_);
    const QString full = keyInput_ ? keyInput_->fullKey(key) : key;
    // keep is dismissed on a hit, so that the area stays on the row found; editExisting shows and
    // locks the row on which the area stands.
    if (area_->seek(full, true)) {
        keep.dismiss();
        editExisting(key);
        return {};
    }
    // Where the index does not count deleted rows, such a key is free and this second search is
    // not needed.
    if (mainIndex_.def().unique == data::TagDef::Unique::AlsoDeleted) {
        // A key that only a deleted row holds cannot be stored before the table is packed.
        data::DataSession& s = *session_;
        const bool showDeleted = s.showDeleted();
        s.setShowDeleted(true);
        const bool held = area_->seek(full, true);
        s.setShowDeleted(showDeleted);
        if (held)
            return Refusal::because(kKeyDeleted);
    }
    keep.dismiss();
    const QString drawn = drawnKey_;
    // The record starts afresh from the template or blank, so that nothing of a key tried earlier
    // remains in it.
    record_ = template_ ? *template_ : data::Record(*table_);
    // The key's fields come from the key text, split over the main index's segments.
    auto split = data::keys::split(*table_, mainIndex_.def(), full);
    // Segments and values run in step: for a key of group and number the first value goes into the
    // group's field and the second into the number's.
    for (size_t i = 0; i < split.values.size(); ++i)
        record_.setValue(mainIndex_.def().segments[i].field, split.values[i]);
    if (secondTable_)
        secondTable_->blank(full);
    // A record object is not written yet: its row comes into being in storeNew or nvsave. The key
    // is only registered, together with the number that was drawn.
    if (formfield_) {
        if (keyInput_)
            keyInput_->registerTyped(key, drawn);
    } else {
        // A form bound to the table appends the row at once; the unique index decides.
        try {
            // The seek above found no such key, but another workstation can store it before this
            // append. That is why the duplicate error is handled below as an ordinary outcome.
            data::Transaction tx(session_->database());
            area_->appendRecord(record_);
            area_->commit();
            tx.commit();
        } catch (const Error& e) {
            // The row is dropped, with its lock: nothing of it stays pending for a later commit.
            area_->revert();
            session_->database().releaseAll(session_.get());
            if (e.kind() == ErrorKind::DuplicateKey) {
                // Another workstation stored the key meanwhile: its record is edited (with its lock).
                area_->setOrder(mainIndex_);
                if (area_->seek(full, true)) {
                    editExisting(key);
                    return {};
                }
                // The index refuses the key and yet no visible row has it, so a deleted row holds
                // it.
                return Refusal::because(kKeyDeleted);
            }
            QString msg = e.message();
            if (e.kind() == ErrorKind::RuleRefused)
                msg.remove(QLatin1Char('"'));
            showMessage(msg, MessageType::Warning);
            return Refusal::silent();
        }
        // The appended row is locked and its number kept; from here on it is treated like a stored
        // row being edited, with creatie_ to tell nvundo that it must go again.
        area_->tryLock();
        editRec_ = area_->recno();
        record_ = area_->current();
        // The question comes after the row is committed: no transaction stays open while the user
        // thinks, and the key is already held against other workstations.
        if (session::app().bevcre && !ui::ask(QStringLiteral("Code bestaat niet, wenst u ze aan te maken"))) {
            // Removed for good, so that the key and its number can be used again.
            try {
                session_->database().deleteRowForGood(*table_, editRec_);
            } catch (const Error& e) {
                showMessage(e.message(), MessageType::Warning);
            }
            area_->revert();
            session_->database().releaseAll(session_.get());
            // Back to no row: nvundo deletes the row in editRec_ only above 0. The state is still
            // NewKey, so another key can be typed.
            editRec_ = 0;
            area_->setOrder(mainIndex_);
            record_ = data::Record(*table_);
            return Refusal::silent();
        }
        // In a form bound to its table the key is registered only now, after the append succeeded
        // and the user did not decline it.
        if (keyInput_)
            keyInput_->registerTyped(key, drawn);
    }
    // If 000043 was drawn and accepted, it stays in drawnKey_ and nvundo can give it back. If
    // 000050 was typed instead, drawnKey_ becomes empty and the undo gives nothing back.
    drawnKey_ = key == drawn ? drawn : QString();
    // creatie_ and the state are set before the hooks run. The key input's starting values come
    // before those of the form, so the form has the last word, and the lines are read after both.
    creatie_ = true;
    setState(ui::FormState::Edit);
    if (keyInput_ && keyInput_->initValues)
        keyInput_->initValues();
    initValues();
    requeryDetail(true);
    onCreate();
    refreshAll();
    return {};
}

// To be called after the failed append was reverted, as both callers do, so that the search meets
// other rows and not the refused one. When neither a visible nor a deleted row has the key, the
// error's own text remains.
QString DataForm::duplicateText(const QString& key, const Error& e)
{
    // Who holds the key: a record stored meanwhile by another workstation, or a deleted one.
    data::SavedState keep(*area_);
    area_->setOrder(mainIndex_);
    if (area_->seek(key, true))
        return kStoredMeanwhile;
    data::DataSession& s = *session_;
    const bool showDeleted = s.showDeleted();
    s.setShowDeleted(true);
    const bool held = area_->seek(key, true);
    s.setShowDeleted(showDeleted);
    return held ? kKeyDeleted : e.message();
}

// Stores the new record of a record-object form ahead of its save, at most once. True also means
// that there was nothing to do; false means that the row was refused, the user was told and the
// record is still as typed.
bool DataForm::storeNew()
{
    if (!creatie_ || !formfield_ || storedNew_ || state() != ui::FormState::Edit)
        return true;
    try {
        data::Transaction tx(session_->database());
        // The stamps go on a copy; record_ gets its own in nvsave, which still counts the record
        // as new.
        data::Record stamped = record_;
        stamp(stamped, true);
        area_->appendRecord(stamped);
        area_->commit();
        tx.commit();
    } catch (const Error& e) {
        area_->revert();
        showMessage(e.kind() == ErrorKind::DuplicateKey ? duplicateText(keyOf(record_), e) : e.message(),
                    MessageType::Warning);
        return false;
    }
    area_->tryLock();
    editRec_ = area_->recno();
    // With storedNew_ set, nvsave updates the row in editRec_ and does not append a second one.
    // creatie_ stays true, so an undo removes the row for good.
    storedNew_ = true;
    return true;
}

void DataForm::editExisting(const QString& key)
{
    // An existing record: edit it, with its lock. A drawn number that was not used goes back.
    if (!drawnKey_.isEmpty() && drawnKey_ != key)
        giveBackKey(drawnKey_);
    drawnKey_.clear();
    // Browse comes before nvedit, because position checks the row only in that state.
    setState(ui::FormState::Browse);
    creatie_ = false;
    storedNew_ = false;
    newRec_ = false;
    nvreread();
    // Refused (no edit right, locked elsewhere): the record is shown, browsing.
    if (!nvedit())
        nvreread();
}

void DataForm::giveBackKey(const QString& key)
{
    // Only a number from a series can go back, and only when a function for it has been installed;
    // otherwise nothing happens.
    if (keyInput_ && !keyInput_->series.isEmpty() && KeyInput::giveBackNumber)
        KeyInput::giveBackNumber(keyInput_->series, key);
}

// ---------------------------------------------------------------- save

void DataForm::stamp(data::Record& r, bool created) const
{
    const QString user = session::app().user;
    const QDateTime now = clock::now();
    // Fields are looked up by name, so a table without one of these columns is stamped as far as
    // it can be.
    auto set = [&](const char* field, const Value& v) {
        int i = r.table()->fieldIndex(QString::fromLatin1(field));
        if (i >= 0)
            r.setValue(i, v);
    };
    if (created) {
        set("created", now);
        set("created_user", user);
    } else {
        set("updated", now);
        set("updated_user", user);
    }
}

bool DataForm::checkMandatory()
{
    // The first shown mandatory control without a value gets the message and the focus, and the
    // rest waits for the next try. The value is read through the binding, so what is being typed
    // must have been written first; nvsave calls writebuffer for that.
    for (const auto& c : controls()) {
        if (!c->mandatory || !c->shown())
            continue;
        if (c->binding().read().isEmpty()) {
            QString t = session::app().tr(QStringLiteral("_SYSTEEM.VERPLICHT VELD NIET INGEVOERD"), QString());
            if (t.isEmpty())
                t = QStringLiteral("Verplicht veld niet ingevoerd");
            showMessage(c->caption.isEmpty() ? t : t + QStringLiteral(" : ") + c->caption, MessageType::Warning);
            focusControl(c.get());
            return false;
        }
    }
    return true;
}

// Writes the record with its second table and lines in one transaction and returns to browsing.
// False leaves the form as it was, still in edit if it was there. noCheck skips the data and
// mandatory checks and goes on after a failed writebuffer, but beforeSave can still refuse.
bool DataForm::nvsave(bool noCheck)
{
    if (state() != ui::FormState::Edit)
        return false;
    // In search by example the form holds search values and no record, so saving means searching
    // and nothing is written.
    if (setFilter) {
        nvsavefilter(1);
        return true;
    }
    Busy busy(*this);
    if (!writebuffer() && !noCheck)
        return false;
    if (!noCheck) {
        if (const Refusal refused = controleData()) {
            if (!refused.isSilent())
                showMessage(refused.message(), MessageType::Warning);
            return false;
        }
        if (!checkMandatory())
            return false;
    }
    // Both hooks run before the locks and the transaction, so a question asked in them keeps
    // nobody waiting.
    if (!beforeSave())
        return false;
    eventSave();
    // Kept aside because creatie_ is cleared after the commit, while the choice between
    // afterCreate and afterSave, and the print step, still need it.
    const bool wasNew = creatie_;
    const quint64 writesBefore = session_->database().writes(*table_);
    try {
        // locks is declared before tx and therefore destroyed after it: the row locks last until
        // the transaction has ended, whether by commit or by an error.
        const auto locks = takeWriteLocks(Write::save);
        data::Transaction tx(session_->database());
        if (formfield_) {
            stamp(record_, creatie_);
            if (secondTable_)
                secondTable_->store(creatie_);
            if (creatie_ && !storedNew_) {
                area_->appendRecord(record_);
            } else {
                // The area may have moved since the edit began, so it returns to the row by
                // number. If the row is gone the save stops, instead of writing the values into
                // some other row.
                if (!area_->goTo(editRec_))
                    throw Error(ErrorKind::Missing, kDeletedElsewhere);
                area_->gather(record_);
            }
        } else {
            // The typed values already stand in the pending row; taking the current record and
            // gathering it again adds the stamps without losing them.
            area_->goTo(editRec_);
            data::Record stamped = area_->current();
            stamp(stamped, creatie_);
            area_->gather(stamped);
        }
        area_->commit();
        // The lines are stored in the same transaction, so a refused line takes the record back as
        // well. A false answer becomes an error without text, which rolls back without showing a
        // message.
        if (!storeViews())
            throw Error(ErrorKind::Cancelled, QString());
        tx.commit();
    } catch (const Error& e) {
        // The record stays as typed, with its lock, and its lines as edited; nothing was written.
        area_->revert();
        if (secondTable_)
            secondTable_->revert();
        detailsNotStored();
        if (!e.message().isEmpty())
            showMessage(e.kind() == ErrorKind::DuplicateKey && wasNew ? duplicateText(keyOf(record_), e) : e.message(),
                        MessageType::Warning);
        return false;
    }
    const qint64 recno = area_->recno();
    session_->database().releaseAll(session_.get());
    creatie_ = false;
    storedNew_ = false;
    newRec_ = false;
    drawnKey_.clear();
    template_.reset();
    setState(ui::FormState::Browse);
    area_->goTo(recno);
    // A table that the save wrote is read again by that step: the row stands as stored.
    showCurrent(dynamic_cast<data::WorkArea*>(area_) && session_->database().writes(*table_) != writesBefore, {});
    if (wasNew)
        afterCreate();
    else
        afterSave();
    if (printAfterSave_)
        printAfterSave_->saved(wasNew);
    autoEvents();
    // A form opened to make one record, or to hand back a key, is done.
    if (creatieRecord_ || retKey_)
        closeWith(Value(text::trim(keyOf(record_))));
    return true;
}

QString DataForm::printKey() const
{
    // The key box's value, with the key input's group before it when the print form wants it.
    QString key = keyInput_ ? text::trim(keyInput_->binding().read().text()) : text::trim(shownKey());
    if (printDocGroep && keyInput_ && keyInput_->tableGroep)
        key = keyInput_->tableGroep() + key;
    return key;
}

RecordCopy& DataForm::recordCopy()
{
    if (!recordCopy_)
        recordCopy_ = std::make_unique<RecordCopy>(*this);
    return *recordCopy_;
}

DirectSearch& DataForm::directSearch()
{
    // Made on the first call. While directSearch_ is null the form has no direct search, and
    // nvDirectSearch, showCurrent and handleKey pass over it.
    if (!directSearch_)
        directSearch_ = std::make_unique<DirectSearch>(*this);
    return *directSearch_;
}

bool DataForm::nvDirectSearch()
{
    return directSearch_ && directSearch_->seek();
}

PrintAfterSave& DataForm::printAfterSave()
{
    if (!printAfterSave_)
        printAfterSave_ = std::make_unique<PrintAfterSave>(*this);
    return *printAfterSave_;
}

// Takes back an edit or a new record. Outside Edit and NewKey it asks the form to close instead.
// False means that the user declined, a hook refused or the undo failed.
bool DataForm::nvundo(bool ask)
{
    if (state() != ui::FormState::Edit && state() != ui::FormState::NewKey) {
        requestClose();
        return true;
    }
    if (setFilter) {
        // Leaves search-by-example without searching.
        searchByExample().leave();
        if (retKey_)
            closeWith(Value(QString()));
        return true;
    }
    if (ask) {
        QString q = session::app().tr(QStringLiteral("_SYSTEEM.UPDATE12"),
                                      QStringLiteral("wenst u zeker wijzigingen ongedaan te maken ?"));
        if (showMessage(q, MessageType::YesNo) != ui::AnswerYes) {
            afterUndo(false);
            return false;
        }
    }
    // A new record counts as such from NewKey on, before any key was accepted, because a number
    // may have been drawn by then.
    const bool wasNew = creatie_ || state() == ui::FormState::NewKey;
    // What the undo of a new record books back, its locks first; given up, the record stays as it is.
    std::vector<data::WorkArea::RowLock> locks;
    try {
        if (wasNew)
            locks = takeWriteLocks(Write::undoNew);
    } catch (const Error& e) {
        showMessage(e.message(), MessageType::Warning);
        return false;
    }
    // The undo of a new record is one transaction: what its lines booked goes back, its rows go and its number
    // is given back wholly, or nothing of it is undone and the record stays as it is.
    undoing_ = true;
    try {
        std::optional<data::Transaction> whole;
        // Undoing the edit of a stored record only drops pending changes, so there is no
        // transaction for it.
        if (wasNew)
            whole.emplace(session_->database());
        // A refusal leaves without commit, so that what the hook wrote in the transaction is
        // rolled back with it.
        if (!beforeUndo()) {
            undoing_ = false;
            return false;
        }
        if (creatie_ && formfield_ && storedNew_ && editRec_ > 0) {
            // Stored before its save: removed for good, its key free again; the form's undo sees to its lines.
            session_->database().deleteRowForGood(*table_, editRec_);
        }
        if (creatie_ && !formfield_ && editRec_ > 0) {
            // A row that was never saved is removed for good, so that its key can be used again.
            deleteDetails(false);
            session_->database().deleteRowForGood(*table_, editRec_);
        }
        // The drawn number goes back while the record's locks still say that it is being entered.
        if (wasNew && !drawnKey_.isEmpty())
            giveBackKey(drawnKey_);
        if (whole)
            whole->commit();
    } catch (const Error& e) {
        undoing_ = false;
        // Nothing was undone: the lines are shown as they are stored.
        requeryDetail(true);
        showMessage(e.message(), MessageType::Warning);
        return false;
    }
    storedNew_ = false;
    // Only after the commit are the pending changes dropped and the locks released, so a failed
    // undo leaves the record typed and locked.
    area_->revert();
    if (secondTable_)
        secondTable_->undone();
    session_->database().releaseAll(session_.get());
    drawnKey_.clear();
    creatie_ = false;
    newRec_ = false;
    setState(ui::FormState::Browse);
    if (wasNew) {
        if (creatie_ || state() == ui::FormState::Browse)
            area_->goBottom();
    } else if (editRec_ > 0) {
        area_->goTo(editRec_);
    }
    // undoing_ is still true here, and showCurrent passes it on as the force to read the lines
    // again, even though the record may be the same.
    nvreread();
    for (const auto& c : controls())
        c->load();
    undoing_ = false;
    template_.reset();
    afterUndo(wasNew);
    // A form opened to make one record closes; the record it abandoned is no answer.
    if (creatieRecord_)
        closeWith(wasNew ? Value(QString()) : Value(text::trim(shownKey())));
    return true;
}

bool DataForm::nvdelete(bool noQuestion)
{
    if (state() != ui::FormState::Browse || area_->eof())
        return false;
    // During an undo the right to delete is not asked, since the user takes back an own entry; the
    // permission per user is.
    if ((!allowDelete && !undoing_)
        || (!permisEdit.isEmpty() && session::app().perUser && !session::app().perUser(permisEdit, true))) {
        noRights();
        return false;
    }
    // The shown record is gone: nothing else is deleted in its place.
    if (!position()) {
        nvreread();
        return false;
    }
    if (area_->isDeleted()) {
        showMessage(kDeletedElsewhere, MessageType::Warning);
        return false;
    }
    if (!area_->tryLock()) {
        showMessage(kLocked, MessageType::Information);
        return false;
    }
    // Releases the session's locks on each way out from here on: a refusal, an error, or the end
    // after the next record was shown.
    struct Release {
        DataForm* f;
        ~Release() { f->session_->database().releaseAll(f->session_.get()); }
    } release {this};
    // Looked at a second time because another workstation can delete the row between the first
    // look and the lock.
    if (area_->isDeleted()) {
        showMessage(kDeletedElsewhere, MessageType::Warning);
        return false;
    }
    if (!noQuestion) {
        QString q = session::app().tr(QStringLiteral("_SYSTEEM.Wilt u zeker dit record schrappen"), QString());
        if (q.isEmpty())
            q = QStringLiteral("Wilt u zeker dit record schrappen");
        if (showMessage(q, MessageType::YesNo) != ui::AnswerYes)
            return false;
    }
    if (!beforeDelete())
        return false;
    // Asked before the transaction: nobody is asked while one is open.
    bool noStock = false;
    if (voorraadDelUpd && !noQuestion)
        noStock = showMessage(QStringLiteral("Wenst u de goederen terug in voorraad te brengen ?"), MessageType::YesNo)
            != ui::AnswerYes;
    const qint64 recno = area_->recno();
    try {
        const auto locks = takeWriteLocks(Write::remove);
        data::Transaction tx(session_->database());
        // The lines go before the record to which they belong. Deleting them may move the area,
        // hence the return to the record's number.
        deleteDetails(noStock);
        area_->goTo(recno);
        data::Record stamped = area_->current();
        int i = table_->fieldIndex(QStringLiteral("deleted"));
        int j = table_->fieldIndex(QStringLiteral("deleted_user"));
        // Who and when are written before the removal, so that the deleted row, which stays until
        // the table is packed, carries them.
        if (i >= 0)
            area_->setValue(i, clock::now());
        if (j >= 0)
            area_->setValue(j, session::app().user);
        area_->remove();
        area_->commit();
        if (secondTable_)
            secondTable_->remove();
        tx.commit();
    } catch (const Error& e) {
        area_->revert();
        if (secondTable_)
            secondTable_->revert();
        detailsNotStored();
        // A rule that refuses without a text is taken to mean that other records still refer to
        // this one.
        showMessage(e.kind() == ErrorKind::RuleRefused && e.message().isEmpty()
                        ? QStringLiteral("Record heeft nog referentie's. Het kan niet worden geschrapt !")
                        : e.message(),
                    MessageType::Warning);
        return false;
    }
    // The deleted row still marks the place from which to step on. With 10, 20 and 30, deleting 20
    // shows 30, and deleting 30 runs past the end and shows 20.
    setNavOrder();
    area_->goTo(recno);
    area_->skip(1);
    if (area_->eof())
        area_->goBottom();
    nvreread();
    return true;
}

bool DataForm::nvcopy(bool noQuestion)
{
    return recordCopy().copy(noQuestion);
}

bool DataForm::seekGroupKey(const QString& key)
{
    // Two-part keys: the group, padded to its segment, goes before the key.
    QString full = key;
    const auto& segs = mainIndex_.def().segments;
    // With a group segment of width 3, group A and key 000012, "A  000012" is sought. Without the
    // padding the number would slide into the group's part of the key.
    if (tableGroep && segs.size() > 1)
        full = text::padRight(session::app().groep, table_->field(segs.front().field).width) + key;
    area_->setOrder(mainIndex_);
    return area_->seek(full, false);
}

// True only when a record was chosen; init does not open a form whose first lookup returns false.
// canceled is set for a lookup closed without a key, and closing then hands back an empty result.
bool DataForm::nvlocate()
{
    canceled = false;
    if (state() != ui::FormState::Browse)
        return false;
    bool chosen = false;
    if (!lookupForm.isEmpty()) {
        session::App& app = session::app();
        app.groep = tableGroep ? tableGroep() : QString();
        Value r;
        {
            // keep ends with this block, before the order is set and the key sought; ending later
            // it would undo both.
            data::SavedState keep(*area_);
            r = ui::FormRegistry::instance().openModal(
                lookupForm,
                {Value(QString()), Value(app.groep), Value(false), Value(!app.groep.isEmpty()), Value(filter)});
        }
        area_->setOrder(mainIndex_);
        // The lookup hands back the order of the column the user searched in: the form browses in it.
        if (!app.searchOrder.isEmpty()) {
            // An order that this table does not know leaves navIndex as it was. searchOrder is
            // emptied after use, so that a later lookup does not find an old answer in it.
            const int tag = table().tagIndex(app.searchOrder);
            if (tag >= 0)
                navIndex = tag;
            app.searchOrder.clear();
        }
        const QString key = text::trimRight(r.text());
        if (!text::trim(key).isEmpty()) {
            chosen = true;
            seekGroupKey(key);
        } else {
            canceled = true;
        }
    }
    // A key that has gone meanwhile shows the record with the nearest following key.
    nvreread();
    return chosen;
}

void DataForm::nvlocatealt()
{
    canceled = false;
    if (state() != ui::FormState::Browse || lookupFormAlt.isEmpty())
        return;
    session::App& app = session::app();
    app.groep = tableGroep ? tableGroep() : QString();
    Value r;
    {
        data::SavedState keep(*area_);
        r = ui::FormRegistry::instance().openModal(lookupFormAlt);
    }
    const QString key = text::trimRight(r.text());
    if (!text::trim(key).isEmpty()) {
        // The group is read after the lookup has closed, so a group chosen there counts. Unlike
        // seekGroupKey, this looks only at the number of segments and not at tableGroep.
        QString full = key;
        const auto& segs = mainIndex_.def().segments;
        if (segs.size() > 1)
            full = text::padRight(app.groep, table_->field(segs.front().field).width) + key;
        area_->setOrder(mainIndex_);
        area_->seek(full, false);
    } else {
        canceled = true;
    }
    nvreread();
}

// A null text means that no filter was given and one must be asked for; an empty text that is not
// null counts as a filter given and goes straight to the lookup.
void DataForm::nvfiltloc(const QString& given)
{
    canceled = false;
    if (state() != ui::FormState::Browse)
        return;
    QString filterText = given;
    QString form = lookupForm;
    if (given.isNull()) {
        if (!filterForm.isEmpty()) {
            // A filter form that does not open answers as if cancelled.
            const Value r = ui::FormRegistry::instance().openModal(filterForm);
            filterText = r.isNull() ? QStringLiteral("EXIT") : r.text();
            if (filterText == QLatin1String("EXIT"))
                return;
            if (!filterLookupForm.isEmpty())
                form = filterLookupForm;
        } else if (formfield_ && !setFilter) {
            nvsearch();
            return;
        } else {
            filterText = QString();
        }
    } else if (!filterLookupForm.isEmpty()) {
        form = filterLookupForm;
    }
    if (form.isEmpty())
        return;
    session::App& app = session::app();
    app.groep.clear();
    Value r;
    {
        data::SavedState keep(*area_);
        r = ui::FormRegistry::instance().openModal(
            form, {Value(QString()), Value(app.groep), Value(false), Value(true), Value(QString()), Value(filterText)});
    }
    // The order the user searched in is thrown away here, so the form keeps its navigation order,
    // unlike after nvlocate.
    app.searchOrder.clear();
    const QString key = text::trimRight(r.text());
    if (text::trim(key).isEmpty()) {
        canceled = true;
        return;
    }
    if (seekGroupKey(key))
        nvreread();
}

SearchByExample& DataForm::searchByExample()
{
    if (!searchByExample_)
        searchByExample_ = std::make_unique<SearchByExample>(*this);
    return *searchByExample_;
}

void DataForm::nvsearch()
{
    searchByExample().start();
}

QString DataForm::makefilter()
{
    return searchByExample().makefilter();
}

// how is 1 to search, 2 to print and 3 to export, as the menu entries pass it. Nothing happens
// before a search by example was started.
void DataForm::nvsavefilter(int how)
{
    if (searchByExample_)
        searchByExample_->nvsavefilter(how);
}

void DataForm::nvwordauto()
{
    if (wordautoForm.isEmpty() || state() != ui::FormState::Browse || !position())
        return;
    ui::FormRegistry::instance().open(wordautoForm, {Value(shownKey())});
}

void DataForm::nvimportexport()
{
    if (state() != ui::FormState::Browse)
        return;
    const auto& tag = mainIndex_.def();
    // The receiving form gets the first field of the main index as key field, and an empty series
    // when there is no key box.
    const QString keyField = tag.segments.empty() ? QString() : table_->field(tag.segments.front().field).name;
    ui::FormRegistry::instance().open(QStringLiteral("importexport"),
                                      {Value(table_->name()), Value(keyField), Value(tag.name),
                                       Value(keyInput_ ? keyInput_->series : QString()), Value("STANDAARD")});
}

void DataForm::nvprint(const QString& filterText)
{
    if (printForm.isEmpty() || state() != ui::FormState::Browse || nvTableEmpty_)
        return;
    {
        data::SavedState keep(*area_);
        // The shown record is gone: nothing is printed in its place.
        if (!position()) {
            // The area must not return to its former place, because nvreread goes on from where
            // position left it.
            keep.dismiss();
            nvreread();
            return;
        }
        // Set on each print, also when empty, so that the filter of an earlier print does not stay
        // behind.
        session::app().printFilter = filterText;
        // A filter goes to the print form in the application's hand-over value; a document by its key;
        // otherwise the print form offers its own selection.
        if (printDoc && filterText.isEmpty())
            ui::FormRegistry::instance().open(printForm, {Value(printKey())});
        else
            ui::FormRegistry::instance().open(printForm);
    }
    nvreread();
}

// ---------------------------------------------------------------- detail data

void DataForm::requeryDetail(bool force)
{
    for (const auto& d : details_)
        d->requery(force);
}

bool DataForm::storeViews()
{
    // Details listed in notStored_ are passed over here and in deleteDetails alike. A detail that
    // cannot be stored has to throw to stop the save, since nothing else is looked at.
    for (const auto& d : details_)
        if (std::find(notStored_.begin(), notStored_.end(), d.get()) == notStored_.end())
            d->store();
    return true;
}

std::vector<data::WorkArea::RowLock> DataForm::takeWriteLocks(Write write) const
{
    // If one source throws, the locks gathered so far go with the vector, so the caller holds
    // either the whole set or nothing.
    std::vector<data::WorkArea::RowLock> locks;
    for (const auto& take : writeLocks_)
        for (auto& l : take(write))
            locks.push_back(std::move(l));
    return locks;
}

void DataForm::deleteDetails(bool noStockUpdate)
{
    for (const auto& d : details_)
        if (std::find(notStored_.begin(), notStored_.end(), d.get()) == notStored_.end())
            d->deleteAll(noStockUpdate);
}

void DataForm::detailsNotStored()
{
    for (const auto& d : details_)
        d->storeFailed();
}

void DataForm::setPageControl(ui::DetailLines* lines)
{
    // The line buttons follow this pointer through navState, so the toolbar is told when another
    // set of lines becomes current.
    if (pageControl == lines)
        return;
    pageControl = lines;
    stateChanged();
}

// ---------------------------------------------------------------- toolbar, menu and keys

ActionMenu& DataForm::actions()
{
    if (!actions_)
        actions_ = std::make_unique<ActionMenu>(this);
    return *actions_;
}

void DataForm::setupActions()
{
    // Which entries exist follows what the form permits by design, before the group's rights are
    // applied: a refused operation then says so itself.
    ActionMenu& menu = actions();
    // The entries are placed once; a second call would put them in the menu twice.
    if (actionsPlaced_)
        return;
    actionsPlaced_ = true;
    const QString lang = session::app().language;
    auto t = [&lang](const char* key) { return ActionMenu::caption(QString::fromLatin1(key), lang); };
    auto notBrowsing = [this] { return state() != ui::FormState::Browse; };
    auto act = [this](NavAction a) { return [this, a] { run(a); }; };
    auto registered = [](const QString* form) { return [form] { return ui::FormRegistry::instance().has(*form); }; };
    std::vector<ActionMenu::Entry> standard;
    // An entry with an empty caption stands for something the form does not offer. The third
    // member tells when the entry does not apply, and the last one asks whether the form it opens
    // is registered.
    standard.push_back({allowEdit ? t("ACTIES.EDITEREN") : QString(), act(NavAction::Edit), notBrowsing, {}});
    standard.push_back({t("ACTIES.BEWAREN"),
                        act(NavAction::Save),
                        [this] { return state() != ui::FormState::Edit || setFilter; },
                        {}});
    // The same caption serves twice: this entry runs the search by example while its values are
    // typed, the later one opens the lookup while browsing.
    standard.push_back({t("ACTIES.OPZOEKEN"),
                        [this] { nvsavefilter(1); },
                        [this] { return state() != ui::FormState::Edit || !setFilter; },
                        {}});
    standard.push_back({t("ACTIES.AFDRUKKEN"),
                        [this] { nvsavefilter(2); },
                        [this] {
                            return state() != ui::FormState::Edit || !setFilter || !searchByExample_
                                || !searchByExample_->allowPrintFilter;
                        },
                        {}});
    standard.push_back({t("ACTIES.EXPORT"),
                        [this] { nvsavefilter(3); },
                        [this] {
                            return state() != ui::FormState::Edit || !setFilter || !searchByExample_
                                || !searchByExample_->allowExportFilter;
                        },
                        {}});
    standard.push_back({ActionMenu::separator, {}, notBrowsing, {}});
    standard.push_back({allowAdd ? t("ACTIES.TOEVOEGEN") : QString(), act(NavAction::New), notBrowsing, {}});
    standard.push_back({allowCopy ? t("ACTIES.COPIEREN") : QString(), act(NavAction::Copy), notBrowsing, {}});
    standard.push_back({allowDelete ? t("ACTIES.SCHRAPPEN") : QString(), act(NavAction::Delete), notBrowsing, {}});
    // Finding is offered only to a form that has a lookup to find with.
    standard.push_back({lookupForm.isEmpty() ? QString() : t("ACTIES.OPZOEKEN"), act(NavAction::Locate), notBrowsing,
                        registered(&lookupForm)});
    standard.push_back({printForm.isEmpty() ? QString() : t("ACTIES.AFDRUKKEN"), act(NavAction::Print), notBrowsing,
                        registered(&printForm)});
    standard.push_back({wordautoForm.isEmpty() ? QString() : t("ACTIES.WORDAUTO"), [this] { nvwordauto(); },
                        notBrowsing, registered(&wordautoForm)});
    standard.push_back({ActionMenu::separator, {}, notBrowsing, {}});
    // Static, because the entry keeps a pointer to this name long after the function has returned.
    static const QString importExport = QStringLiteral("importexport");
    standard.push_back({allowImportExport && importExportEnabled ? t("ACTIES.IMPORT/EXPORT") : QString(),
                        [this] { nvimportexport(); }, notBrowsing, registered(&importExport)});
    standard.push_back({t("ACTIES.AFSLUITEN"), act(NavAction::Exit), notBrowsing, {}});
    menu.prepend(std::move(standard));
    menu.beforePopup = [this] {
        if (state() == ui::FormState::Browse)
            position();
        stateChanged();
    };
    // The button stands at the foot of the form, on the right.
    if (!layout())
        new QVBoxLayout(this);
    // Only a box layout can take the button's row; in a form with another kind of layout the
    // button is not placed here.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 4, 0, 0);
        row->addStretch(1);
        row->addWidget(menu.button());
        box->addLayout(row);
    }
    updateActions();
}

void DataForm::updateActions()
{
    // While a key is entered the button is off. There is nothing to do before the menu has been
    // made.
    if (actions_)
        actions_->button()->setEnabled(state() == ui::FormState::Free || state() == ui::FormState::Browse
                                       || state() == ui::FormState::Edit);
}

ui::NavState DataForm::navState() const
{
    // The toolbar's rules: of the rights only editing is looked at here; new and delete refuse
    // themselves with the no-rights message.
    ui::NavState s;
    const ui::FormState st = state();
    const bool browsing = st == ui::FormState::Browse;
    s.set(NavAction::First, browsing && !nvBof_);
    s.set(NavAction::Previous, browsing && !nvBof_);
    s.set(NavAction::Next, browsing && !nvEof_);
    s.set(NavAction::Last, browsing && !nvEof_);
    // The form must be registered as well as named, otherwise the button would lead nowhere.
    s.set(NavAction::Locate,
          browsing && !nvTableEmpty_ && !lookupForm.isEmpty() && ui::FormRegistry::instance().has(lookupForm));
    s.set(NavAction::Filter, browsing && !nvTableEmpty_ && formfield_);
    s.set(NavAction::New, browsing);
    s.set(NavAction::Edit, browsing && allowEdit && !nvTableEmpty_);
    s.set(NavAction::Delete, browsing && !nvTableEmpty_);
    s.set(NavAction::Copy, browsing && allowCopy && !nvTableEmpty_);
    s.set(NavAction::Save, st == ui::FormState::Edit);
    // A form bound to the table that edits a stored record can only save.
    s.set(NavAction::Undo, st == ui::FormState::NewKey || (st == ui::FormState::Edit && (formfield_ || creatie_)));
    // A print form that is not there (yet) leaves printing off.
    s.set(NavAction::Print,
          browsing && !printForm.isEmpty() && !nvTableEmpty_ && ui::FormRegistry::instance().has(printForm));
    s.set(NavAction::Exit, browsing);
    // Lines are worked on only while the record is edited under its lock, not while searching.
    ui::setLineFlags(s, st == ui::FormState::Edit && !setFilter ? pageControl : nullptr);
    return s;
}

void DataForm::perform(NavAction action)
{
    // The way in for the keys: an action whose button is off does nothing. The menu calls run
    // directly, since its entries carry their own conditions.
    if (!navState()[action])
        return;
    run(action);
}

void DataForm::run(NavAction action)
{
    // A value being typed is stored first, exactly as if the user had left the field.
    if (action != NavAction::Undo && !writebuffer())
        return;
    Busy busy(*this);
    try {
        if (ui::isLineAction(action)) {
            if (state() == ui::FormState::Edit && !setFilter)
                ui::performLine(pageControl, action);
        } else {
            switch (action) {
            case NavAction::First:
                nvgofirst();
                break;
            case NavAction::Previous:
                nvgoprev();
                break;
            case NavAction::Next:
                nvgonext();
                break;
            case NavAction::Last:
                nvgolast();
                break;
            case NavAction::Locate:
                nvlocate();
                break;
            case NavAction::Filter:
                nvsearch();
                break;
            case NavAction::New:
                nvnew();
                break;
            case NavAction::Edit:
                nvedit();
                break;
            case NavAction::Save:
                nvsave();
                break;
            case NavAction::Undo:
                nvundo();
                break;
            case NavAction::Delete:
                nvdelete();
                break;
            case NavAction::Copy:
                nvcopy();
                break;
            case NavAction::Print:
                nvprint();
                break;
            case NavAction::Exit:
                requestClose();
                break;
            default:
                break;
            }
        }
    } catch (const Error& e) {
        // An error ends here as a message, and the button and toolbar are brought up to date below
        // all the same, since the action may have changed the state before it failed.
        showMessage(e.message(), MessageType::Warning);
    }
    updateActions();
    stateChanged();
}

// True means that the key was used up, also where its action was not possible at that moment;
// false or the base class's answer lets it go on.
bool DataForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Shift+Tab can arrive as Tab with Shift held down and is recorded as Backtab, so that the
    // direction can be read from lastKey_ alone.
    lastKey_ = key == Qt::Key_Tab && (mods & Qt::ShiftModifier) ? int(Qt::Key_Backtab) : key;
    // The keys of the Detail menu: Ctrl+PgUp new, Ctrl+Ins insert, Ctrl+Del delete, Ctrl+End save,
    // Ctrl+Up and Ctrl+Down previous and next, Ctrl+Home enter again; only while editing.
    if ((mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::ShiftModifier))
        && state() == ui::FormState::Edit) {
        static const std::pair<int, NavAction> lineKeys[] = {
            {Qt::Key_PageUp, NavAction::LineNew},    {Qt::Key_Insert, NavAction::LineInsert},
            {Qt::Key_Delete, NavAction::LineDelete}, {Qt::Key_End, NavAction::LineSave},
            {Qt::Key_Up, NavAction::LineUp},         {Qt::Key_Down, NavAction::LineDown},
            {Qt::Key_Home, NavAction::LineReenter},
        };
        for (const auto& [k, action] : lineKeys)
            if (k == key) {
                perform(action);
                return true;
            }
    }
    const bool plain = !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    const ui::FormState st = state();
    switch (key) {
    case Qt::Key_F2:
        if (st == ui::FormState::Browse && (mods & Qt::ControlModifier)) {
            // This way does not pass through run, so it stores the value being typed and marks the
            // form busy itself.
            if (!writebuffer())
                return true;
            Busy busy(*this);
            nvfiltloc();
            stateChanged();
            return true;
        }
        if (st == ui::FormState::Browse) {
            perform(NavAction::Locate);
            return true;
        }
        break;
    case Qt::Key_F3:
        if (st == ui::FormState::Browse && plain) {
            perform(NavAction::Print);
            return true;
        }
        break;
    case Qt::Key_PageDown:
        if (plain) {
            // PageDown without modifiers saves an edit and is swallowed in the other states.
            if (st == ui::FormState::Edit)
                perform(NavAction::Save);
            return true;
        }
        break;
    case Qt::Key_Escape:
        if (plain) {
            if (st == ui::FormState::Edit || st == ui::FormState::NewKey)
                perform(NavAction::Undo);
            return true; // Esc does not close a browsing data form
        }
        break;
    case Qt::Key_F5:
        if (plain) {
            if (st == ui::FormState::Browse)
                perform(NavAction::New);
            return true;
        }
        break;
    case Qt::Key_F6:
    case Qt::Key_PageUp:
        if (plain && st == ui::FormState::Browse) {
            perform(NavAction::Edit);
            return true;
        }
        // F6 is used up in every state, but PageUp travels on when it did not start an edit, so
        // that the focused control can still use it.
        if (key == Qt::Key_F6)
            return true;
        break;
    case Qt::Key_F7:
        if (plain && st == ui::FormState::Browse) {
            perform(NavAction::Delete);
            return true;
        }
        break;
    case Qt::Key_Home:
        // While editing, Ctrl+Home and Ctrl+End were already taken by the line keys above, so here
        // they can only mean the first and last record.
        if ((mods & Qt::ControlModifier) && st == ui::FormState::Browse) {
            perform(NavAction::First);
            return true;
        }
        break;
    case Qt::Key_End:
        if ((mods & Qt::ControlModifier) && st == ui::FormState::Browse) {
            perform(NavAction::Last);
            return true;
        }
        break;
    case Qt::Key_Left:
        if ((mods & Qt::ControlModifier) && st == ui::FormState::Browse) {
            perform(NavAction::Previous);
            return true;
        }
        break;
    case Qt::Key_Right:
        if ((mods & Qt::ControlModifier) && st == ui::FormState::Browse) {
            perform(NavAction::Next);
            return true;
        }
        break;
    default:
        break;
    }
    // Comes after the switch, so the keys handled there keep their meaning during a search by
    // example.
    if (st == ui::FormState::Edit && setFilter && (mods & Qt::ControlModifier) && searchByExample_
        && searchByExample_->compareMark(key, mods))
        return true;
    if (key == Qt::Key_F2 && (mods & Qt::ControlModifier) && st != ui::FormState::Browse) {
        // Ctrl+F2 in a key input: its lookup through the filter form.
        if (auto* k = dynamic_cast<KeyInput*>(focusedControl()); k && k->editable()) {
            k->lookup(true);
            return true;
        }
    }
    // The direct search gets only what nothing above has used, and still goes before the base
    // class.
    if (directSearch_ && directSearch_->key(key, mods))
        return true;
    return FormWindow::handleKey(key, mods);
}

} // namespace orv::framework
